# Ninja's autogen (moc) step does not rerun when a file is added to a
# globbed target after the first configure, so a new Q_OBJECT class would
# miss its moc output. A changed file list drops the step's stamp so that
# the next build runs moc again.
function(ombril_refresh_autogen target files)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL "${files}")
    file(WRITE ${_list} "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# One library per area of the source tree. Sources are collected from the
# area's folder so that a new unit needs no edit here; an area that has no
# sources yet still exists as an interface library so that dependents link.
function(ombril_area name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  file(GLOB _hdr CONFIGURE_DEPENDS ${dir}/*.h)
  file(GLOB _qrc CONFIGURE_DEPENDS ${dir}/*.qrc)
  if(_src)
    add_library(${name} STATIC ${_src} ${_hdr} ${_qrc})
    target_include_directories(${name} PUBLIC ${dir})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    ombril_refresh_autogen(${name} "${_src};${_hdr}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dir})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# One Qt Test executable per area: every *.cpp of the folder, each holding
# one or more test classes registered with OMBRIL_TEST, run by one main.
# Every class is its own ctest test ("area.Class", run as "tst_area -class
# Class"), so that one class can be rerun by name and a class that hangs
# costs its own timeout only. The classes are found by reading the sources
# for OMBRIL_TEST(Name); an edit of a test source configures again, so a new
# class is picked up by the next build.
function(ombril_tests area)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(tst_${area} ${_src})
  target_link_libraries(tst_${area} PRIVATE ombril_testsupport ${A_DEPS})
  target_compile_definitions(tst_${area} PRIVATE OMBRIL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  ombril_refresh_autogen(tst_${area} "${_src}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_src})
  set(_classes "")
  foreach(_file ${_src})
    file(STRINGS ${_file} _lines REGEX "^[ \t]*OMBRIL_TEST\\([A-Za-z0-9_]+\\)")
    foreach(_line ${_lines})
      string(REGEX REPLACE "^[ \t]*OMBRIL_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" _class "${_line}")
      list(APPEND _classes ${_class})
    endforeach()
  endforeach()
  if(NOT _classes)
    message(FATAL_ERROR "tests/${area}: no OMBRIL_TEST(Class) found in its sources")
  endif()
  foreach(_class ${_classes})
    add_test(NAME ${area}.${_class} COMMAND tst_${area} -class ${_class})
    set_tests_properties(${area}.${_class} PROPERTIES TIMEOUT 300 ${OMBRIL_TEST_PROPERTIES_${area}})
  endforeach()
endfunction()
