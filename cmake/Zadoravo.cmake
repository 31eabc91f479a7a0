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
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zad_testmain GTest::gtest GTest::gmock)
  add_dependencies(${name} zad_resources)
  if(ZAD_TEST_PCH)
    # GoogleTest parsed once per test program instead of once per batch.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
