# The output_validator folder that a jury drops into a problem package: the validator as one
# source file generated from the library (with the POSIX platform layer, which judges run on) and
# the build script that compiles it into ./run.
set(output_validator_dir ${PROJECT_BINARY_DIR}/output_validator)
set(output_validator_source ${output_validator_dir}/realcheck-validator.cc)

get_target_property(library_sources realcheck_library SOURCES)
list(TRANSFORM library_sources REPLACE "_windows\\.cc$" "_posix.cc")
list(TRANSFORM library_sources PREPEND library/)
set(output_validator_sources ${library_sources} checker/validator_main.cc)
file(GLOB output_validator_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/library/*.h
     ${PROJECT_SOURCE_DIR}/library/*/*.h)
list(TRANSFORM library_sources PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE source_paths)

add_custom_command(
  OUTPUT ${output_validator_source} ${output_validator_dir}/build
  COMMAND ${CMAKE_COMMAND} -E make_directory ${output_validator_dir}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          "-DSOURCES=${output_validator_sources}" -DOUTPUT=${output_validator_source}
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cmake/output_validator/build
          ${output_validator_dir}/build
  DEPENDS ${source_paths} ${output_validator_headers} ${PROJECT_SOURCE_DIR}/checker/validator_main.cc
          ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
          ${PROJECT_SOURCE_DIR}/cmake/output_validator/build
  COMMENT "Generating the output_validator folder"
  VERBATIM)
add_custom_target(output_validator ALL DEPENDS ${output_validator_source}
                                               ${output_validator_dir}/build)

# Beside the documents on Windows; with the package's shared data elsewhere.
include(GNUInstallDirs)
if(WIN32)
  set(output_validator_destination output_validator)
else()
  set(output_validator_destination ${CMAKE_INSTALL_DATADIR}/realcheck/output_validator)
endif()
# A run built by hand in the build tree stays there: the judge builds its own. The modes are
# the package's, whatever the checkout's umask made of the build script's.
set(output_validator_file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${output_validator_dir}/ DESTINATION ${output_validator_destination}
        FILE_PERMISSIONS ${output_validator_file_mode}
        DIRECTORY_PERMISSIONS ${output_validator_file_mode} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE
        PATTERN run EXCLUDE
        PATTERN build PERMISSIONS ${output_validator_file_mode} OWNER_EXECUTE GROUP_EXECUTE
                                  WORLD_EXECUTE)
