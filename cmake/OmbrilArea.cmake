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
function(ombril_tests area)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(tst_${area} ${_src})
  target_link_libraries(tst_${area} PRIVATE ombril_testsupport ${A_DEPS})
  ombril_refresh_autogen(tst_${area} "${_src}")
  add_test(NAME ${area} COMMAND tst_${area})
  set_tests_properties(${area} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OMBRIL_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 900)
endfunction()
