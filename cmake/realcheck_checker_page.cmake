# The page of a jury's checker, with the wasm toolchain (emscripten): the jury's code judged in
# the browser on the three files, with its verdict, both messages and what each judge makes of
# it. From the sources' build only, as the installed package is this machine's.
#   realcheck_checker_page(NAME SOURCES <source>...)
# The page is the folder ${CMAKE_CURRENT_BINARY_DIR}/NAME_page (index.html, NAME.js with the
# WebAssembly inside it, checker_page.js and checker_page.css), made by the target NAME-page; it
# opens from the folder as it is, as realcheck's own page does.
set_property(GLOBAL PROPERTY realcheck_checker_web ${CMAKE_CURRENT_LIST_DIR}/../web)
# The library ends a decided run by unwinding the checker's frames up to its own catch, which
# emscripten compiles only where it is asked to: in the library, the jury's code and the module.
target_compile_options(realcheck_checker PUBLIC -fexceptions)
target_link_options(realcheck_checker INTERFACE -fexceptions)

function(realcheck_checker_page name)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "" "SOURCES")
  get_property(web GLOBAL PROPERTY realcheck_checker_web)
  get_filename_component(web ${web} ABSOLUTE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_page)
  set(exports _malloc _free _realcheck_checker_file_buffer _realcheck_checker_judge
              _realcheck_checker_text _realcheck_checker_text_size)
  list(JOIN exports "," exports)
  add_executable(${name}-page ${web}/checker_module.cc ${page_SOURCES})
  target_link_libraries(${name}-page PRIVATE realcheck::checker)
  set_target_properties(${name}-page PROPERTIES OUTPUT_NAME ${name} SUFFIX .js
                                                RUNTIME_OUTPUT_DIRECTORY ${dir})
  target_link_options(${name}-page PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=RealcheckCheckerModule -sSINGLE_FILE=1
    -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0
    -sEXPORTED_FUNCTIONS=${exports} --post-js ${web}/checker_api.js)
  set_property(TARGET ${name}-page APPEND PROPERTY LINK_DEPENDS ${web}/checker_api.js)
  set(REALCHECK_PAGE_NAME ${name})
  configure_file(${web}/checker_page.html ${dir}/index.html @ONLY)
  foreach(file checker_page.js checker_page.css)
    configure_file(${web}/${file} ${dir}/${file} COPYONLY)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY realcheck_checker_pages ${name})
endfunction()
