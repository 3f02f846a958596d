# Shared build rules: warnings, one library per folder, one test program per folder.

set(OSTREL_WARNINGS -Wall -Wextra)

# ostrel_library(<name> [DEPS <targets...>] [DB_TESTS [UNIT_TESTS <files...>]] [TEST_DEPS <targets...>])
#   Sources: the *.cpp files of the calling folder. Tests: its tests/*.cpp, built into
#   <name>_tests, linked with the library and TEST_DEPS. DB_TESTS makes those tests wait for
#   the shared test cluster; the UNIT_TESTS files among them (names in tests/) need no
#   database and go into <name>_unit_tests, which runs without waiting.
function(ostrel_library name)
  cmake_parse_arguments(ARG "DB_TESTS" "" "DEPS;TEST_DEPS;UNIT_TESTS" ${ARGN})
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
  list(TRANSFORM ARG_UNIT_TESTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/tests/)
  if(ARG_DB_TESTS)
    ostrel_folder_tests(${name}_tests LINK ${name} ${ARG_TEST_DEPS} DB_TESTS EXCLUDE ${ARG_UNIT_TESTS})
    if(ARG_UNIT_TESTS)
      ostrel_folder_tests(${name}_unit_tests LINK ${name} ${ARG_TEST_DEPS} ONLY ${ARG_UNIT_TESTS})
    endif()
  else()
    ostrel_folder_tests(${name}_tests LINK ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# ostrel_folder_tests(<target> LINK <libs...> [DB_TESTS] [EXCLUDE <files...>] [ONLY <files...>])
#   The folder's tests/*.cpp (without EXCLUDE, or just ONLY) in one test program.
function(ostrel_folder_tests target)
  cmake_parse_arguments(ARG "DB_TESTS" "" "LINK;EXCLUDE;ONLY" ${ARGN})
  if(ARG_ONLY)
    set(tests ${ARG_ONLY})
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(ARG_EXCLUDE)
      list(REMOVE_ITEM tests ${ARG_EXCLUDE})
    endif()
  endif()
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
