# Helpers shared by the test and benchmark folders.

# GoogleTest: Debian's build on Linux; on Windows the same sources built with
# the cross compiler.
macro(tresslin_find_gtest)
  if(CMAKE_CROSSCOMPILING)
    if(NOT TARGET gtest)
      # Debian's package googletest installs the sources there.
      find_path(TRESSLIN_GTEST_SOURCE_DIR googletest/CMakeLists.txt PATHS /usr/src/googletest
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      if(NOT TRESSLIN_GTEST_SOURCE_DIR)
        message(FATAL_ERROR "GoogleTest's sources are missing: install the package googletest "
          "(scripts/install-deps), or set TRESSLIN_GTEST_SOURCE_DIR to a folder holding them")
      endif()
      set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      add_subdirectory(${TRESSLIN_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    set(TRESSLIN_GTEST gtest)
  else()
    find_package(GTest REQUIRED)
    set(TRESSLIN_GTEST GTest::gtest)
  endif()
endmacro()

# tresslin_add_test(name [RUN_SERIAL] [LOADS_MODULE] [RESOURCE_LOCK lock]
# source...): one test executable linked with the module, the framework and
# GoogleTest (with our own main), its cases registered with CTest. With
# LOADS_MODULE it links the framework alone and loads the module at run time,
# as a host does; building it builds the module. Cases discovered when ctest
# starts get their properties here, as set_tests_properties cannot name them.
function(tresslin_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL;LOADS_MODULE" "RESOURCE_LOCK" "")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp ${CMAKE_SOURCE_DIR}/tests/TestUtil.cpp)
  if(arg_LOADS_MODULE)
    target_link_libraries(${name} PRIVATE tresslinfw ${TRESSLIN_GTEST})
    add_dependencies(${name} tresslin_module)
  else()
    target_link_libraries(${name} PRIVATE tresslin_module tresslinfw ${TRESSLIN_GTEST})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # A cross-built test lists its cases under Wine, which is set up for the
  # test run only; so it lists them when ctest starts, not after linking.
  if(CMAKE_CROSSCOMPILING)
    set(discovery_mode PRE_TEST)
  else()
    set(discovery_mode POST_BUILD)
  endif()
  set(properties TIMEOUT 120)
  if(arg_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${arg_RESOURCE_LOCK})
  endif()
  if(arg_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${discovery_mode}
    PROPERTIES ${properties})
endfunction()
