# Tests of the plane, screen and raster routines on synthetic fixtures.
set(GAME_VIDEO_TESTS_B
  ${CMAKE_CURRENT_LIST_DIR}/plane_streaming_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plane_transfers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_areas_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animated_tiles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_sequence_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_test.cpp
)

# The raster set-ups and handlers over whole frames of the real frame driver,
# the interpreter running the handlers from their work-RAM copies.
if(VXM_BUILD_TESTS AND TARGET runtime_m68k AND TARGET runtime_sound AND COMMAND vxm_fixture_rom)
  vxm_dispatch_table(NAME raster_frames_dispatch PREFIX raster_frames
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/raster_frames_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../raster_framework.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../raster_handlers.cpp
    LIBS game_video)
  vxm_test(game_video_frames_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/raster_frames_test.cpp
    LIBS raster_frames_dispatch game_video runtime_exec runtime_m68k runtime_hardware runtime_sound)
  if(TARGET game_video_frames_tests)
    vxm_fixture_rom(game_video_frames_tests raster_frames ${CMAKE_CURRENT_LIST_DIR}/raster_frames.s)
  endif()
endif()

# The screen sequence in the real program on the skeleton cartridge.
if(VXM_BUILD_TESTS AND TARGET vexmarrow AND TARGET carts)
  vxm_test(game_video_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/screen_sequence_e2e_test.cpp)
  if(TARGET game_video_e2e_tests)
    add_dependencies(game_video_e2e_tests vexmarrow carts)
    target_compile_definitions(game_video_e2e_tests PRIVATE
      VXM_PROGRAM_PATH="$<TARGET_FILE:vexmarrow>"
      VXM_SKELETON_CART="${VXM_CARTS_DIR}/skeleton.bin"
      VXM_TEST_SHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  endif()
endif()
