# A folder that a jury copies into a problem package: one source file generated from the given
# sources (paths from the source root) and the build script beside this file under
# cmake/<name>/build, which compiles it into ./run; built with everything and installed.
#   realcheck_generated_folder(<name> SOURCE <file name> SOURCES <path>...)
include(GNUInstallDirs)

function(realcheck_generated_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 folder "" "SOURCE" "SOURCES")
  set(dir ${PROJECT_BINARY_DIR}/${name})
  set(source ${dir}/${folder_SOURCE})
  set(script ${PROJECT_SOURCE_DIR}/cmake/${name}/build)
  # Any header may be included by any source, and one source file holds them all.
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/library/*.h
       ${PROJECT_SOURCE_DIR}/library/*/*.h)
  list(TRANSFORM folder_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE paths)

  add_custom_command(
    OUTPUT ${source} ${dir}/build
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} "-DSOURCES=${folder_SOURCES}"
            -DOUTPUT=${source} -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
    COMMAND ${CMAKE_COMMAND} -E copy ${script} ${dir}/build
    DEPENDS ${paths} ${headers} ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake ${script}
    COMMENT "Generating the ${name} folder"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${source} ${dir}/build)

  # Beside the documents on Windows; with the package's shared data elsewhere.
  if(WIN32)
    set(destination ${name})
  else()
    set(destination ${CMAKE_INSTALL_DATADIR}/realcheck/${name})
  endif()
  # A run built by hand in the build tree stays there: the judge builds its own. The modes are
  # the package's, whatever the checkout's umask made of the build script's.
  set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(executable_mode ${file_mode} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  install(DIRECTORY ${dir}/ DESTINATION ${destination}
          FILE_PERMISSIONS ${file_mode}
          DIRECTORY_PERMISSIONS ${executable_mode}
          PATTERN run EXCLUDE
          PATTERN build PERMISSIONS ${executable_mode})
endfunction()
