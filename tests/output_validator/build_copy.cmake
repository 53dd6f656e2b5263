# Copies the generated output_validator folder to COPY and runs its build script there with the
# compiler CXX, as a judge would: plain sh, no CMake in the build itself. With LOSE_RUN_BIT the
# copy loses its run bits, as after a trip through a zip made on Windows, and the script is
# started as `sh build`; otherwise it is started by its own name.
#   cmake -DFOLDER=... -DCOPY=... -DCXX=... [-DLOSE_RUN_BIT=ON] -P build_copy.cmake
file(REMOVE_RECURSE ${COPY})
if(LOSE_RUN_BIT)
  file(COPY ${FOLDER}/ DESTINATION ${COPY} NO_SOURCE_PERMISSIONS)
  set(start sh ${COPY}/build)
else()
  file(COPY ${FOLDER}/ DESTINATION ${COPY} USE_SOURCE_PERMISSIONS)
  set(start ${COPY}/build)
endif()
file(REMOVE ${COPY}/run)
execute_process(COMMAND ${CMAKE_COMMAND} -E env CXX=${CXX} ${start} RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${COPY}/run)
  message(FATAL_ERROR "The build script with ${CXX} ended with ${status}")
endif()
