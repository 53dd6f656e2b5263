# Writes the one source file of a jury's NAME_validator folder: the checking library with the
# package format's start-up, joined once into LIBRARY when realcheck was built, then the jury's
# sources. In those, an include of the library's headers is dropped (the library above holds them
# all), a quoted include that names a file beside the including one is dropped too and that file
# joined once, before the first file that includes it; every other include is kept.
#   cmake -DLIBRARY=.../realcheck-checker-validator.cc "-DSOURCES=/abs/a.cc;/abs/b.cc"
#         -DOUTPUT=.../NAME_validator/NAME-validator.cc [-DDEFINITIONS=A=1;B]
#         -P checker_folder.cmake
cmake_policy(VERSION 3.25)

get_filename_component(file_name ${OUTPUT} NAME)
set(library_include "#[ \t]*include[ \t]*[<\"]realcheck/[^>\"\n]+[>\"][^\n]*\n")
set(local_include "#[ \t]*include[ \t]*\"([^\"\n]+)\"[^\n]*\n")

function(emit path)
  get_property(done GLOBAL PROPERTY checker_folder_files)
  if(path IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY checker_folder_files ${path})
  get_filename_component(folder ${path} DIRECTORY)
  get_filename_component(shown ${path} NAME)
  file(READ ${path} content)
  string(REGEX REPLACE "${library_include}" "" content "${content}")
  string(REGEX REPLACE "#[ \t]*pragma[ \t]+once[^\n]*\n" "" content "${content}")
  # A header of the jury's comes before the file that includes it, as in the library's part.
  string(REGEX MATCHALL "${local_include}" includes "${content}")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "${local_include}" "\\1" header "${line}")
    if(EXISTS ${folder}/${header})
      get_filename_component(header ${folder}/${header} ABSOLUTE)
      emit(${header})
      string(REPLACE "${line}" "" content "${content}")
    endif()
  endforeach()
  file(APPEND ${OUTPUT}.part "// ---- the jury's ${shown}\n${content}")
endfunction()

file(READ ${LIBRARY} library)
string(FIND "${library}" "#ifndef _FILE_OFFSET_BITS" start)
if(start LESS 0)
  message(FATAL_ERROR "${LIBRARY} is not the joined checking library")
endif()
string(SUBSTRING "${library}" ${start} -1 library)
file(READ ${LIBRARY} version_line LIMIT 200)
string(REGEX MATCH "realcheck [0-9][0-9.]*" version "${version_line}")

file(WRITE ${OUTPUT}.part
     "// Generated from the jury's checker and the checking library of ${version}; do not\n"
     "// edit. The build script beside it compiles it: c++ -std=c++20 -O2 [-static] -o run\n"
     "// ${file_name}. It compiles alone as C++17 or later too, with GCC or Clang.\n")
foreach(definition IN LISTS DEFINITIONS)
  string(REGEX REPLACE "=" " " definition "${definition}")
  file(APPEND ${OUTPUT}.part "#define ${definition}\n")
endforeach()
file(APPEND ${OUTPUT}.part "${library}")
foreach(source IN LISTS SOURCES)
  emit(${source})
endforeach()
file(RENAME ${OUTPUT}.part ${OUTPUT})
