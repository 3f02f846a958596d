# Shared build rules: warnings, one library per folder, one test program per folder.

set(OSTREL_WARNINGS -Wall -Wextra)

# ostrel_library(<name> [DEPS <targets...>] [DB_TESTS] [TEST_DEPS <targets...>])
#   Sources: the *.cpp files of the calling folder. Tests: its tests/*.cpp, built into
#   <name>_tests, linked with the library and TEST_DEPS. DB_TESTS makes those tests wait for
#   the shared test cluster.
function(ostrel_library name)
  cmake_parse_arguments(ARG "DB_TESTS" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${OSTREL_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(ARG_DB_TESTS)
    ostrel_folder_tests(${name}_tests LINK ${name} ${ARG_TEST_DEPS} DB_TESTS)
  else()
    ostrel_folder_tests(${name}_tests LINK ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# ostrel_folder_tests(<target> LINK <libs...> [DB_TESTS])
function(ostrel_folder_tests target)
  cmake_parse_arguments(ARG "DB_TESTS" "" "LINK" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${target} ${tests})
  target_compile_options(${target} PRIVATE ${OSTREL_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} testsupport GTest::gtest_main Threads::Threads)
  # Tests never take over the developer's terminal: the script backend unless a test says otherwise.
  set(props ENVIRONMENT "RFTERM_BACKEND=script")
  if(ARG_DB_TESTS)
    list(APPEND props FIXTURES_REQUIRED test_cluster)
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
