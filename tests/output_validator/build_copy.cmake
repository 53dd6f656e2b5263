# Copies the generated output_validator folder to COPY and runs its build script there with the
# compiler CXX, as a judge would: plain sh, no CMake in the build itself.
#   cmake -DFOLDER=... -DCOPY=... -DCXX=... -P build_copy.cmake
file(REMOVE_RECURSE ${COPY})
file(COPY ${FOLDER}/ DESTINATION ${COPY} USE_SOURCE_PERMISSIONS)
file(REMOVE ${COPY}/run)
execute_process(COMMAND ${CMAKE_COMMAND} -E env CXX=${CXX} sh ${COPY}/build
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${COPY}/run)
  message(FATAL_ERROR "The build script with ${CXX} ended with ${status}")
endif()
