# Runs tessary-render once and checks its exit code, its output lines and the picture's size.
#   TOOL    the program
#   ARGS    its arguments, separated by |
#   CODE    the expected exit code (default 0)
#   LINES   the expected standard output lines, separated by | (checked when CODE is 0)
#   OUT     the PNG it writes, whose size must be WIDTH x HEIGHT (checked when CODE is 0)
if(NOT DEFINED CODE)
  set(CODE 0)
endif()
string(REPLACE "|" ";" arguments "${ARGS}")
if(DEFINED OUT)
  file(REMOVE "${OUT}")
  list(APPEND arguments --out "${OUT}")
endif()
execute_process(COMMAND "${TOOL}" ${arguments} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT result EQUAL CODE)
  message(FATAL_ERROR "exit code ${result}, expected ${CODE}\n${output}${errors}")
endif()

if(NOT CODE EQUAL 0)
  # A refusal is one line on the error stream and nothing else.
  string(REGEX MATCHALL "\n" newlines "${errors}")
  list(LENGTH newlines count)
  if(NOT count EQUAL 1 OR NOT errors MATCHES "^tessary-render: " OR NOT output STREQUAL "")
    message(FATAL_ERROR "expected one line of complaint, got:\n${output}${errors}")
  endif()
  return()
endif()

string(REPLACE "|" "\n" expected "${LINES}")
if(NOT output STREQUAL "${expected}\n")
  message(FATAL_ERROR "output:\n${output}\nexpected:\n${expected}\n")
endif()

file(READ "${OUT}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 8 width_hex)
string(SUBSTRING "${header}" 40 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL WIDTH OR NOT height EQUAL HEIGHT)
  message(FATAL_ERROR "${OUT}: not a ${WIDTH}x${HEIGHT} PNG (${signature}, ${width}x${height})")
endif()
