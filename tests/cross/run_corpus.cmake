# Runs another platform's number_corpus (through LAUNCHER, an emulator) on CASES into ACTUAL,
# then this build's number_corpus (COMPARE) compares ACTUAL with EXPECTED.
#   cmake -DLAUNCHER=... -DPROGRAM=... -DCOMPARE=... -DCASES=... -DEXPECTED=... -DACTUAL=...
#         -DLABEL=... -P run_corpus.cmake
# The emulated run writes to files, not pipes: Wine may start services that inherit its handles
# and outlive it, and a pipe they held would keep this test waiting for its end.
file(REMOVE ${ACTUAL})
execute_process(COMMAND ${LAUNCHER} ${PROGRAM} run ${CASES} ${ACTUAL}
                INPUT_FILE /dev/null OUTPUT_FILE ${ACTUAL}.out ERROR_FILE ${ACTUAL}.err
                RESULT_VARIABLE status)
file(READ ${ACTUAL}.err errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LAUNCHER} ${PROGRAM} ended with ${status}:\n${errors}")
endif()
execute_process(COMMAND ${COMPARE} compare ${CASES} ${EXPECTED} ${ACTUAL} ${LABEL}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The results of ${LABEL} differ")
endif()
