# Runs another platform's number_corpus (through LAUNCHER, an emulator) on CASES into ACTUAL,
# then this build's number_corpus (COMPARE) compares ACTUAL with EXPECTED.
#   cmake -DLAUNCHER=... -DPROGRAM=... -DCOMPARE=... -DCASES=... -DEXPECTED=... -DACTUAL=...
#         -DLABEL=... -P run_corpus.cmake
file(REMOVE ${ACTUAL})
execute_process(COMMAND ${LAUNCHER} ${PROGRAM} run ${CASES} ${ACTUAL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LAUNCHER} ${PROGRAM} ended with ${status}")
endif()
execute_process(COMMAND ${COMPARE} compare ${CASES} ${EXPECTED} ${ACTUAL} ${LABEL}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The results of ${LABEL} differ")
endif()
