# Runs one build of a jury's checker on every case of its case folders, and fails when on any
# case its forms give another verdict than the case's (library/api/run_case.cmake decides), or
# when a form in COMPARED gives other bytes than this machine's build of that form: exit status,
# standard output and error, and every file it wrote (same_runs.cmake compares).
#   cmake -DCLASSIC=... -DVALIDATOR=... -DCMS=... [-DLAUNCHER=<words>] [-DCRLF=ON]
#         "-DCOMPARED=classic;validator;cms" -DREFERENCE_CLASSIC=... -DREFERENCE_VALIDATOR=...
#         -DREFERENCE_CMS=... "-DCASE_DIRS=<folder>;..." -DRUN_CASE=.../run_case.cmake
#         -DSAME_RUNS=.../same_runs.cmake -DWORK=... -P checker_cases.cmake
# LAUNCHER (an emulator) runs the three forms; the references run natively. With CRLF the forms
# end their console lines with CR LF, as on Windows.
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
set(count 0)
set(failures "")
foreach(directory IN LISTS CASE_DIRS)
  file(GLOB cases LIST_DIRECTORIES true ${directory}/*)
  foreach(case IN LISTS cases)
    if(NOT IS_DIRECTORY ${case})
      continue()
    endif()
    get_filename_component(case_name ${case} NAME)
    math(EXPR count "${count} + 1")
    execute_process(COMMAND ${CMAKE_COMMAND} -DCASE=${case} -DCLASSIC=${CLASSIC}
                            -DVALIDATOR=${VALIDATOR} -DCMS=${CMS} "-DEMULATOR=${LAUNCHER}"
                            -DWORK=${WORK}/${case_name}/verdict -P ${RUN_CASE}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
      string(APPEND failures "${case_name}, the verdict:\n${out}\n")
    endif()
    foreach(form IN LISTS COMPARED)
      string(TOUPPER ${form} program)
      execute_process(COMMAND ${CMAKE_COMMAND} -DFORM=${form}
                              -DREFERENCE=${REFERENCE_${program}} -DPROGRAM=${${program}}
                              "-DLAUNCHER=${LAUNCHER}" -DCRLF=${CRLF}
                              -DINPUT=${case}/input.txt -DANSWER=${case}/answer.txt
                              -DOUTPUT=${case}/output.txt -DWORK=${WORK}/${case_name}/${form}
                              -P ${SAME_RUNS}
                      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
      if(NOT status EQUAL 0)
        string(APPEND failures "${case_name}, the ${form} form's bytes:\n${out}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "No cases in ${CASE_DIRS}")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
list(JOIN COMPARED ", " compared)
message(STATUS "${CLASSIC}: the verdicts of ${count} cases, and the same bytes in ${compared}")
