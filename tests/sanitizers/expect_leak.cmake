# cmake -DPROBE=leak_probe -DKIND=new -DFRAME=leak_probe.cpp -P expect_leak.cmake
# Passes only when LeakSanitizer fails the probe's run on the leak it made in our code, with
# the suppression file of the test environment in force, and the report shows FRAME.
if(NOT "$ENV{LSAN_OPTIONS}" MATCHES "suppressions=([^:]+)")
  message(FATAL_ERROR "LSAN_OPTIONS names no suppression file: the test would prove nothing")
endif()
if(NOT EXISTS "${CMAKE_MATCH_1}")
  message(FATAL_ERROR "suppression file ${CMAKE_MATCH_1} is missing")
endif()
execute_process(COMMAND ${PROBE} ${KIND} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(code EQUAL 0)
  message(FATAL_ERROR "the probe's ${KIND} leak went unreported (exit 0):\n${out}")
endif()
if(NOT out MATCHES "ERROR: LeakSanitizer: detected memory leaks")
  message(FATAL_ERROR "the probe failed without a leak report (exit ${code}):\n${out}")
endif()
if(NOT out MATCHES "#[0-9]+ 0x[0-9a-f]+ [^\n]*${FRAME}")
  message(FATAL_ERROR "the leak report shows no frame in ${FRAME}:\n${out}")
endif()
message(STATUS "${KIND}: reported as it should be (exit ${code})")
