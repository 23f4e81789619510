# Libraries of translated 68000 routines and the dispatch tables generated
# from their registrations (VXM_ROUTINE(0x......, name) at the start of a line).
#
#   vxm_translated_library(game_frame SOURCES reset.cpp vblank.cpp)
#     A static library of translated routines. Its sources join the program's
#     dispatch table, `game_dispatch`, which is generated once every directory
#     has been read; the program calls game_dispatch_install() at start-up.
#
#   vxm_dispatch_table(NAME my_table PREFIX my SOURCES a.cpp b.cpp [LIBS ...])
#     A library holding the table of just these sources, with the functions
#     my_dispatch_install(), my_dispatch_table and my_dispatch_count. Tests use
#     it to run a handful of routines through the real table machinery.
#
# Each table also gets a header declaring its routines, generated from the
# same registrations: `my_routines.h` (the program's is `game_routines.h`),
# found by every target that links the table library.
#
# The build fails when two routines claim one address.

set(VXM_GEN_DISPATCH_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gen_dispatch.cmake CACHE INTERNAL "")

function(vxm_dispatch_table)
  cmake_parse_arguments(T "" "NAME;PREFIX" "SOURCES;LIBS" ${ARGN})
  set(abs_sources "")
  foreach(src IN LISTS T_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE)
    list(APPEND abs_sources "${abs}")
  endforeach()
  string(REPLACE ";" "|" joined "${abs_sources}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_generated.cpp")
  set(header_dir "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_include")
  set(header "${header_dir}/${T_PREFIX}_routines.h")
  add_custom_command(
    OUTPUT "${out}" "${header}"
    COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DHEADER=${header}" "-DPREFIX=${T_PREFIX}" "-DSOURCES=${joined}"
            -P "${VXM_GEN_DISPATCH_SCRIPT}"
    DEPENDS ${abs_sources} "${VXM_GEN_DISPATCH_SCRIPT}"
    COMMENT "Generating dispatch table ${T_NAME}"
    VERBATIM)
  add_library(${T_NAME} STATIC "${out}" "${header}")
  target_include_directories(${T_NAME} PUBLIC "${header_dir}")
  target_link_libraries(${T_NAME} PUBLIC runtime_exec ${T_LIBS})
endfunction()

function(vxm_translated_library name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${T_SOURCES})
  target_link_libraries(${name} PUBLIC runtime_exec ${T_LIBS})
  foreach(src IN LISTS T_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY VXM_TRANSLATED_SOURCES "${abs}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VXM_TRANSLATED_LIBRARIES ${name})
endfunction()

# Runs after the last directory: every translated library is known by then.
function(vxm_make_game_dispatch)
  get_property(sources GLOBAL PROPERTY VXM_TRANSLATED_SOURCES)
  get_property(libs GLOBAL PROPERTY VXM_TRANSLATED_LIBRARIES)
  vxm_dispatch_table(NAME game_dispatch PREFIX game SOURCES ${sources} LIBS ${libs})
endfunction()

get_property(vxm_game_dispatch_deferred GLOBAL PROPERTY VXM_GAME_DISPATCH_DEFERRED)
if(NOT vxm_game_dispatch_deferred)
  set_property(GLOBAL PROPERTY VXM_GAME_DISPATCH_DEFERRED TRUE)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vxm_make_game_dispatch)
endif()
