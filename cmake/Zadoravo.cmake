# Precompiled GoogleTest for the test programs. Off by default: with unity
# batches the header is already parsed only once per batch, and the measured
# gain did not pay for one more serial step per test program (README, "Building").
option(ZAD_TEST_PCH "Precompile GoogleTest for each test program" OFF)

# zad_library(NAME [DEPS ...]) — the static library of the current folder:
# every .cpp of the folder except *_test.cpp and main.cpp; its unit tests (*_test.cpp)
# become NAME_tests, registered with CTest test by test.
function(zad_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(_srcs ${_all})
  if(_tests)
    list(REMOVE_ITEM _srcs ${_tests})
  endif()
  # A folder's main.cpp belongs to its program, not to its library.
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _srcs)
    # A folder whose first classes are still to come.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "")
    set(_srcs ${_empty})
  endif()
  add_library(${name} STATIC ${_srcs})
  zad_unity_batches(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(_tests)
    zad_tests(${name}_tests ${_tests} DEPS ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# zad_tests(NAME sources... DEPS ...) — a GoogleTest executable.
function(zad_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  zad_unity_batches(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zad_testmain GTest::gtest)
  add_dependencies(${name} zad_resources)
  if(ZAD_TEST_PCH)
    # GoogleTest parsed once per test program instead of once per batch.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# zad_unity_batches(TARGET) — the unity batches of a target chosen so that no
# two sources of a batch define a file-local name alike (cmake/unity_batches.py).
# The choice is made when CMake configures: a clash added to an existing file
# later shows as a redefinition; rename the helper (or re-run cmake). A
# source that cannot share a batch at all gets SKIP_UNITY_BUILD_INCLUSION.
function(zad_unity_batches target)
  if(NOT ZAD_UNITY OR NOT ZAD_PYTHON)
    return()
  endif()
  get_target_property(_srcs ${target} SOURCES)
  set(_cpp)
  set(_rest)
  foreach(_s IN LISTS _srcs)
    get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(_gen ${_abs} GENERATED)
    get_source_file_property(_skip ${_abs} SKIP_UNITY_BUILD_INCLUSION)
    if(_abs MATCHES "\\.cpp$" AND NOT _gen AND NOT _skip AND EXISTS ${_abs})
      list(APPEND _cpp ${_abs})
    else()
      list(APPEND _rest ${_s})
    endif()
  endforeach()
  list(LENGTH _cpp _n)
  if(_n LESS 2)
    return()
  endif()
  execute_process(COMMAND ${ZAD_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/unity_batches.py ${ZAD_UNITY_BATCH} ${_cpp}
    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(WARNING "unity batches of ${target}: ${_rc}; batches in source order")
    return()
  endif()
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_ordered)
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([0-9]+) (.+)$")
      set_source_files_properties(${CMAKE_MATCH_2} PROPERTIES UNITY_GROUP ${target}_${CMAKE_MATCH_1})
      list(APPEND _ordered ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_ordered} ${_rest})
  set_property(TARGET ${target} PROPERTY UNITY_BUILD_MODE GROUP)
endfunction()
