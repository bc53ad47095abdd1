# GoogleTest for the test programs, as the targets gtest and gtest_main in every build.
#
# The native builds take the system's package through its CMake configuration. The cross build
# compiles GoogleTest from source with the cross compiler; LV_GOOGLETEST_SOURCE_DIR names the
# source folder (Debian's package googletest puts it in /usr/src/googletest).
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest CONFIG QUIET)
endif()
if(TARGET GTest::gtest_main)
  add_library(gtest INTERFACE)
  target_link_libraries(gtest INTERFACE GTest::gtest)
  add_library(gtest_main INTERFACE)
  target_link_libraries(gtest_main INTERFACE GTest::gtest_main)
else()
  set(LV_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source folder, for builds that compile it")
  if(NOT EXISTS ${LV_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt AND NOT LV_WITH_TESTS)
    message(STATUS "GoogleTest is not installed: this build makes the host and the module, not the test programs")
    return()
  elseif(NOT EXISTS ${LV_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${LV_GOOGLETEST_SOURCE_DIR}: install the package googletest or set LV_GOOGLETEST_SOURCE_DIR")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${LV_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
