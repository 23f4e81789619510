# Binding editor, display, audio, hotkeys, input, identity and solar pages,
# assist tools, the mods screens and the network-play chat pieces. They
# install themselves before main; the anchor keeps them in every program.
target_sources(launcher_screens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/screens2_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens2_install.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_editor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_editor_consoles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkeys_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assist_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mods_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mods_screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_chat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_lobby.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_players.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_room.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_room_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/netplay_frame.cpp)
target_link_options(launcher_screens INTERFACE "LINKER:-u,launcher_screens2_anchor")
