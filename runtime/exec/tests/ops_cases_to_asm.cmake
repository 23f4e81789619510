# Writes the 68000 side of translated_ops_test.cpp: every CASE("text", ...)
# of the test becomes `text` followed by rts at 0x1000 + 0x40 * its index,
# so the test and its snippet ROM are one list.
#   cmake -DIN=translated_ops_test.cpp -DOUT=ops_cases.s -P ops_cases_to_asm.cmake
file(STRINGS "${IN}" lines REGEX "^ *CASE\\(\"")
set(text "| Generated from translated_ops_test.cpp; do not edit.\n")
set(index 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^ *CASE\\(\"([^\"]*)\"")
    message(FATAL_ERROR "unreadable case: ${line}")
  endif()
  math(EXPR org "0x1000 + 0x40 * ${index}" OUTPUT_FORMAT HEXADECIMAL)
  # Listing style ($hex) to the assembler's (0xhex).
  string(REPLACE "$" "0x" insn "${CMAKE_MATCH_1}")
  # Several instructions in one case are separated by "; ".
  string(REPLACE "; " "\n  " insn "${insn}")
  string(APPEND text "  .org ${org}\n  ${insn}\n  rts\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUT}" "${text}")
