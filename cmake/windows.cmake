# The Windows build: GoogleTest compiled from Debian's sources (package googletest) with the
# cross compiler, and every test run under Wine in a prefix of this build folder.
#
# The prefix is made and its server started by tools/test-windows; the emulator script only
# points Wine at it, so CTest sees nothing of Wine's own output.
set(QUORIN_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH
    "GoogleTest sources for the cross build (Debian package googletest)")
set(QUORIN_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "Wine prefix the Windows tests run in")

if(QUORIN_TESTS)
  if(NOT EXISTS "${QUORIN_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found in ${QUORIN_GOOGLETEST_SOURCE}: "
                        "install the package googletest or set QUORIN_GOOGLETEST_SOURCE")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own CMake file names the targets GTest::gtest and GTest::gtest_main.
  add_subdirectory("${QUORIN_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(QUORIN_WINE wine REQUIRED)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run"
                   @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
  endif()
endif()
