# The object library's tests (included by tests/CMakeLists.txt).
set(GAME_OBJECTS_TESTS_B
  slot_search_test.cpp
  overlap_test.cpp
  lifecycle_test.cpp
  contracts_test.cpp
  slot_search_stand_ins_test.cpp
)
