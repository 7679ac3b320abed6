# The project's CMake functions: a test suite per folder, and a program of the
# collection in one call.

# One test executable per folder of tests; each test file is named after the unit it
# tests. `directory` holds the *.cpp files; the rest are the libraries to link.
function(septet_test_suite name directory)
  if(EMSCRIPTEN)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${directory}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE SEPTET_BUILD_DATA_DIR="${SEPTET_BUILD_DATA_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# septet_program(NAME SOURCES file... [LIBRARIES lib...])
#
# A program of the collection, from its folder: the library NAME_lib (its logic and
# screens, with the descriptor `const console::Program& NAME::program()` declared in
# NAME/program.h), the executable NAME from main.cpp, the test suite from tests/NAME,
# and its entry in the collection's menu (in the order the folders are added). The web
# build makes only the library: the page holds every program in one executable.
function(septet_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "SOURCES;LIBRARIES")
  # Every program comes with its tests.
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/${name})
    message(FATAL_ERROR "septet_program(${name}): tests/${name} is missing; every program has a test folder")
  endif()
  add_library(${name}_lib STATIC ${program_SOURCES})
  target_link_libraries(${name}_lib PUBLIC septet_console ${program_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY SEPTET_PROGRAMS ${name})
  if(EMSCRIPTEN)
    return()
  endif()

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib septet_host)
  install(TARGETS ${name})

  septet_test_suite(${name} ${PROJECT_SOURCE_DIR}/tests/${name} ${name}_lib septet_test_support)
endfunction()
