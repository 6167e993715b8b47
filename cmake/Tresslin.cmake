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

# tresslin_add_test(name source...): one test executable linked with the
# module, the framework and GoogleTest (with our own main), its cases
# registered with CTest.
function(tresslin_add_test name)
  add_executable(${name} ${ARGN} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp ${CMAKE_SOURCE_DIR}/tests/TestUtil.cpp)
  target_link_libraries(${name} PRIVATE tresslin_module tresslinfw ${TRESSLIN_GTEST})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # A cross-built test lists its cases under Wine, which is set up for the
  # test run only; so it lists them when ctest starts, not after linking.
  if(CMAKE_CROSSCOMPILING)
    set(discovery_mode PRE_TEST)
  else()
    set(discovery_mode POST_BUILD)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${discovery_mode}
    PROPERTIES TIMEOUT 120)
endfunction()
