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
    target_include_directories(${name} PUBLIC ${dir} ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dir} ${CMAKE_SOURCE_DIR}/src)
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
  # Test sources include their own .moc. Ninja's autogen step does not rerun
  # when a source is added after the first configure, so a changed source
  # list drops its stamp and forces the moc step.
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/tst_${area}_sources.txt)
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL "${_src}")
    file(WRITE ${_list} "${_src}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/tst_${area}_autogen/timestamp)
  endif()
  add_test(NAME ${area} COMMAND tst_${area})
  set_tests_properties(${area} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OMBRIL_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 900)
endfunction()
