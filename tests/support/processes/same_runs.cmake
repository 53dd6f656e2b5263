# Runs one form of a jury's checker, built twice (another platform's build under its emulator,
# or a judge's build of the NAME_validator folder), on one case, and fails when the two runs
# differ: in exit status, standard output, standard error or any file they wrote (the result
# file, the feedback folder's files). Each run happens in a folder of its own that holds copies
# of the case's files under the same names, so that every name in a message is the same too.
#   cmake -DFORM=classic|validator|cms -DREFERENCE=<program> [-DREFERENCE_LAUNCHER=<words>]
#         -DPROGRAM=<program> [-DLAUNCHER=<words>] [-DCRLF=ON] -DINPUT=... -DANSWER=...
#         -DOUTPUT=... -DWORK=<folder> -P same_runs.cmake
# With CRLF, PROGRAM ends its console lines (standard error) with CR LF, as on Windows. Standard
# streams go to files, not pipes: under Wine a service that inherited a pipe would hold it open.
cmake_policy(VERSION 3.25)

# One run of `program` (through `launcher`) in WORK/<label>; its outcome in WORK/<label>.out/.
function(run_form label launcher program)
  set(dir ${WORK}/${label})
  set(out ${WORK}/${label}.out)
  file(MAKE_DIRECTORY ${dir} ${out})
  foreach(file INPUT ANSWER OUTPUT)
    string(TOLOWER ${file} name)
    if(EXISTS ${${file}})
      configure_file(${${file}} ${dir}/${name}.txt COPYONLY)
    endif()
  endforeach()
  if(NOT EXISTS ${dir}/output.txt)
    file(TOUCH ${dir}/output.txt)
  endif()
  set(runs plain)
  if(FORM STREQUAL "classic")
    # Once with the console line alone, once with a result file.
    set(runs plain result)
    set(plain_command input.txt output.txt answer.txt)
    set(result_command input.txt output.txt answer.txt result.txt)
    set(input /dev/null)
  elseif(FORM STREQUAL "validator")
    file(MAKE_DIRECTORY ${dir}/feedback)
    set(plain_command input.txt answer.txt feedback/)
    set(input ${dir}/output.txt)
  elseif(FORM STREQUAL "cms")
    set(plain_command input.txt answer.txt output.txt)
    set(input /dev/null)
  else()
    message(FATAL_ERROR "No form ${FORM}")
  endif()
  foreach(run IN LISTS runs)
    execute_process(COMMAND ${launcher} ${program} ${${run}_command} WORKING_DIRECTORY ${dir}
                    INPUT_FILE ${input} OUTPUT_FILE ${out}/${run}.stdout
                    ERROR_FILE ${out}/${run}.stderr RESULT_VARIABLE status)
    file(WRITE ${out}/${run}.status "${status}\n")
  endforeach()
  # What the runs wrote: the result file and the feedback folder's files.
  file(GLOB_RECURSE written RELATIVE ${dir} ${dir}/*)
  list(REMOVE_ITEM written input.txt answer.txt output.txt)
  foreach(file IN LISTS written)
    string(REPLACE "/" "_" flat ${file})
    configure_file(${dir}/${file} ${out}/written_${flat} COPYONLY)
  endforeach()
  set(${label}_written "${written}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
run_form(reference "${REFERENCE_LAUNCHER}" ${REFERENCE})
run_form(program "${LAUNCHER}" ${PROGRAM})

set(differences "")
if(NOT "${reference_written}" STREQUAL "${program_written}")
  string(APPEND differences
         "  files written: '${reference_written}' against '${program_written}'\n")
endif()
file(GLOB outcomes RELATIVE ${WORK}/reference.out ${WORK}/reference.out/*)
foreach(outcome IN LISTS outcomes)
  file(READ ${WORK}/reference.out/${outcome} expected HEX)
  file(READ ${WORK}/program.out/${outcome} actual HEX)
  if(CRLF AND outcome MATCHES "\\.stderr$")
    # Byte by byte in hexadecimal, so that the line ends alone change: 0a becomes 0d0a.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " expected "${expected}")
    string(REPLACE "0a " "0d 0a " expected "${expected}")
    string(REPLACE " " "" expected "${expected}")
  endif()
  if(NOT expected STREQUAL actual)
    file(READ ${WORK}/reference.out/${outcome} shown_expected)
    file(READ ${WORK}/program.out/${outcome} shown_actual)
    string(APPEND differences
           "  ${outcome}: expected\n${shown_expected}\n  but got\n${shown_actual}\n")
  endif()
endforeach()
if(NOT differences STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} differs from ${REFERENCE} (${FORM}, on ${OUTPUT}):\n"
                      "${differences}")
endif()
list(LENGTH outcomes count)
message(STATUS "${FORM}: the same ${count} outcomes and files '${program_written}'")
