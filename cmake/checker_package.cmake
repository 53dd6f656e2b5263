# The checking library as a package of its own, the component dev (realcheck-dev on Debian): the
# public headers, the library as one static archive, the jury-side sources that
# realcheck_add_checker compiles with a jury's checker, the library joined into one source for
# the NAME_validator folders, the function itself and the CMake package that
# find_package(realcheck) reads, so that the function works against the installed package as it
# does from add_subdirectory of the sources.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# The archive goes where GNUInstallDirs puts libraries for the prefix /usr, which the .deb installs
# into: on Debian, the multiarch folder lib/<triplet> of the build's target (lib/x86_64-linux-gnu,
# lib/aarch64-linux-gnu), so that the packages of two architectures can be installed side by
# side; elsewhere, and where CMAKE_INSTALL_LIBDIR is set by hand, CMAKE_INSTALL_LIBDIR. The CMake
# package lies beside it, in <libdir>/cmake/realcheck, where find_package looks on every system.
# The Windows .zip is such a prefix too, with include/, lib/ and share/ beside the programs.
set(realcheck_lib_dir ${CMAKE_INSTALL_LIBDIR})
if(NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib"
   AND EXISTS /etc/debian_version)
  set(realcheck_lib_dir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(realcheck_cmake_dir ${realcheck_lib_dir}/cmake/realcheck)
set(REALCHECK_CHECKER_FILES_DIR ${CMAKE_INSTALL_DATADIR}/realcheck/checker)
set(realcheck_file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# realcheck::checker in the build tree links the library's layers one by one; installed, it is one
# archive of all their objects, with nothing else to link.
set(realcheck_checker_layers realcheck_library realcheck_compare_library
                             realcheck_compare_protocols realcheck_checker)
set(objects "")
foreach(layer IN LISTS realcheck_checker_layers)
  list(APPEND objects $<TARGET_OBJECTS:${layer}>)
endforeach()
add_library(realcheck_checker_package STATIC ${objects})
set_target_properties(realcheck_checker_package PROPERTIES OUTPUT_NAME realcheck_checker
                      EXPORT_NAME checker LINKER_LANGUAGE CXX
                      ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
target_include_directories(realcheck_checker_package INTERFACE
                           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(realcheck_checker_package INTERFACE cxx_std_17)
if(WIN32)
  target_link_libraries(realcheck_checker_package INTERFACE shell32)
endif()

install(TARGETS realcheck_checker_package EXPORT realcheckTargets
        ARCHIVE DESTINATION ${realcheck_lib_dir} COMPONENT dev)
install(EXPORT realcheckTargets NAMESPACE realcheck:: DESTINATION ${realcheck_cmake_dir}
        COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/realcheck DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT dev FILE_PERMISSIONS ${realcheck_file_mode})
# Stripped of what a static library needs not, as Debian wants it: the debugging symbols and the
# compilers' notes.
if(CMAKE_STRIP)
  set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${realcheck_lib_dir}")
  string(APPEND installed "/$<TARGET_FILE_NAME:realcheck_checker_package>")
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
                                        --remove-section=.note \"${installed}\"
                                COMMAND_ERROR_IS_FATAL ANY)"
          COMPONENT dev)
endif()

# The library joined into one source with the package format's start-up, as the output_validator
# folder joins its own (with the POSIX platform layer, which judges run on); each NAME_validator
# folder is that source, then the jury's (cmake/checker_folder.cmake). The public headers come
# first, so that the jury's include of any of them may be dropped.
file(GLOB joined_sources RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/include/realcheck/*.h)
foreach(layer IN LISTS realcheck_checker_layers)
  get_target_property(sources ${layer} SOURCES)
  get_target_property(folder ${layer} SOURCE_DIR)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
  list(TRANSFORM sources REPLACE "_windows\\.cc$" "_posix.cc")
  list(TRANSFORM sources PREPEND ${folder}/)
  list(APPEND joined_sources ${sources})
endforeach()
list(APPEND joined_sources library/api/validator_entry.cc)
set(joined ${PROJECT_BINARY_DIR}/checker_joined/realcheck-checker-validator.cc)
file(GLOB joined_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/library/*.h
     ${PROJECT_SOURCE_DIR}/library/*/*.h ${PROJECT_SOURCE_DIR}/include/realcheck/*.h)
list(TRANSFORM joined_sources PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE joined_paths)
add_custom_command(
  OUTPUT ${joined}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/checker_joined
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} "-DSOURCES=${joined_sources}"
          -DOUTPUT=${joined} -DVERSION=${PROJECT_VERSION}
          -P ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
  DEPENDS ${joined_paths} ${joined_headers} ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
  COMMENT "Joining the checking library for the NAME_validator folders"
  VERBATIM)
add_custom_target(realcheck_checker_joined ALL DEPENDS ${joined})

# What realcheck_add_checker compiles or runs beside a jury's source: the forms' entry sources
# (with the one header they include, where their include finds it from beside them), the case
# runner and the joined library.
set(realcheck_files_dir ${PROJECT_SOURCE_DIR}/library/api)
install(FILES ${realcheck_files_dir}/classic_entry.cc ${realcheck_files_dir}/validator_entry.cc
              ${realcheck_files_dir}/cms_entry.cc ${realcheck_files_dir}/run_case.cmake ${joined}
        DESTINATION ${REALCHECK_CHECKER_FILES_DIR} COMPONENT dev
        PERMISSIONS ${realcheck_file_mode})
install(FILES ${realcheck_files_dir}/forms.h
        DESTINATION ${REALCHECK_CHECKER_FILES_DIR}/library/api COMPONENT dev
        PERMISSIONS ${realcheck_file_mode})

set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/realcheckConfig.cmake.in
                              ${generated}/realcheckConfig.cmake
                              INSTALL_DESTINATION ${realcheck_cmake_dir}
                              PATH_VARS REALCHECK_CHECKER_FILES_DIR)
# A later 1.x keeps what a checker written for this one uses.
write_basic_package_version_file(${generated}/realcheckConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${generated}/realcheckConfig.cmake ${generated}/realcheckConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/realcheck_checker.cmake
              ${PROJECT_SOURCE_DIR}/cmake/realcheck_checker_folder.cmake
              ${PROJECT_SOURCE_DIR}/cmake/checker_folder.cmake
        DESTINATION ${realcheck_cmake_dir} COMPONENT dev PERMISSIONS ${realcheck_file_mode})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/checker_validator/build.in
        DESTINATION ${realcheck_cmake_dir}/checker_validator COMPONENT dev
        PERMISSIONS ${realcheck_file_mode})
