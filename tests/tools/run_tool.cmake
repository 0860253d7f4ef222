# Runs one tessary-maze command line and checks its exit code and its output.
# -DTOOL=path (or "emulator|path") -DARGS="space separated" -DRC=expected exit code
# [-DOUT_FILE=exact expected standard output] [-DOUT_REGEX=...] [-DERR_REGEX=...]
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
string(REPLACE "|" ";" TOOL "${TOOL}")
execute_process(COMMAND ${TOOL} ${arguments} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
# Windows programs end their text lines with CR LF.
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")
if(NOT rc STREQUAL RC)
  message(FATAL_ERROR "exit code ${rc}, expected ${RC}\nstderr: ${err}")
endif()
if(DEFINED OUT_FILE)
  file(READ ${OUT_FILE} expected)
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output:\n${out}\nexpected:\n${expected}")
  endif()
endif()
if(DEFINED OUT_REGEX AND NOT out MATCHES "${OUT_REGEX}")
  message(FATAL_ERROR "output does not match ${OUT_REGEX}:\n${out}")
endif()
if(DEFINED ERR_REGEX AND NOT err MATCHES "${ERR_REGEX}")
  message(FATAL_ERROR "standard error does not match ${ERR_REGEX}:\n${err}")
endif()
