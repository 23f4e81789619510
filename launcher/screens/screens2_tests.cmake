# Tests of the second-half screens (included from tests/CMakeLists.txt).
vxm_test(screens2_tests
  SOURCES s2_fixture.cpp s2_logic_test.cpp s2_mods_test.cpp s2_netplay_test.cpp s2_pages_test.cpp s2_overlay_test.cpp s2_lobby_test.cpp s2_consoles_test.cpp s2_players_test.cpp s2_room_test.cpp s2_dialogs_test.cpp s2_routing_test.cpp s2_editor_test.cpp s2_system_test.cpp
  LIBS launcher_screens_testkit launcher_screens launcher_core launcher_bindings)
if(TARGET screens2_tests)
  target_include_directories(screens2_tests PRIVATE ${CMAKE_SOURCE_DIR})
endif()

# The launcher window with the game's mod list, for the screenshot tests.
if(TARGET runtime_adapter)
  add_executable(screens2_demo ${CMAKE_CURRENT_LIST_DIR}/tests/screens2_demo.cpp)
  # The runtime libraries call each other (the execution core reaches the
  # bus through the hardware library), so they are linked as one group.
  target_link_libraries(screens2_demo PRIVATE launcher_screens_testkit launcher_screens launcher_core
    "-Wl,--start-group" runtime_adapter runtime_exec $<TARGET_NAME_IF_EXISTS:runtime_hardware> "-Wl,--end-group")
endif()

if(TARGET screens2_demo)
  vxm_test(screens2_window_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/s2_window_test.cpp
    LIBS launcher_window_shots launcher_core)
  if(TARGET screens2_window_tests)
    target_compile_definitions(screens2_window_tests PRIVATE VXM_SCREENS2_DEMO="$<TARGET_FILE:screens2_demo>")
    add_dependencies(screens2_window_tests screens2_demo)
  endif()
endif()

# The network-play pieces over a service of our own.
vxm_test(netplay_pieces_tests
  SOURCES s2_fixture.cpp s2_netplay_pieces_test.cpp s2_netplay_frame_test.cpp
  LIBS launcher_screens_testkit launcher_screens launcher_core launcher_bindings)
if(TARGET netplay_pieces_tests)
  target_include_directories(netplay_pieces_tests PRIVATE ${CMAKE_SOURCE_DIR})
endif()

# The network-play screens with a service of our own, for their window test.
add_executable(netplay_demo ${CMAKE_CURRENT_LIST_DIR}/tests/netplay_demo.cpp)
target_link_libraries(netplay_demo PRIVATE launcher_screens_testkit launcher_screens launcher_core)
vxm_test(netplay_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/s2_netplay_window_test.cpp
  LIBS launcher_window_shots launcher_core)
if(TARGET netplay_window_tests)
  target_compile_definitions(netplay_window_tests PRIVATE VXM_NETPLAY_DEMO="$<TARGET_FILE:netplay_demo>")
  add_dependencies(netplay_window_tests netplay_demo)
endif()
