# Tests of the second-half screens (included from tests/CMakeLists.txt).
vxm_test(screens2_tests
  SOURCES s2_fixture.cpp s2_logic_test.cpp s2_netplay_test.cpp s2_pages_test.cpp
  LIBS launcher_screens launcher_core launcher_bindings)
