# The Windows build: GoogleTest compiled from Debian's sources (package googletest) with the
# cross compiler, and every test run under Wine in a prefix of this build folder.
#
# The prefix is made and its server started by tools/test-windows; the emulator script only
# points Wine at it, so CTest sees nothing of Wine's own output.
set(QUORIN_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH
    "GoogleTest sources for the cross build (Debian package googletest)")
set(QUORIN_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "Wine prefix the Windows tests run in")

option(QUORIN_WINDOWS_TESTS_REQUIRED
       "Stop when the Windows tests cannot be built (GoogleTest's sources or wine missing)" OFF)

# Without GoogleTest's sources or wine the program is built all the same, without its tests,
# unless the tests are required (tools/test-windows requires them).
if(QUORIN_TESTS)
  set(quorin_windows_missing "")
  if(NOT EXISTS "${QUORIN_GOOGLETEST_SOURCE}/CMakeLists.txt")
    list(APPEND quorin_windows_missing "GoogleTest's sources in ${QUORIN_GOOGLETEST_SOURCE} \
(the package googletest, or set QUORIN_GOOGLETEST_SOURCE)")
  endif()
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(QUORIN_WINE wine)
    if(NOT QUORIN_WINE)
      list(APPEND quorin_windows_missing "wine (the packages wine and wine64)")
    endif()
  endif()
  if(quorin_windows_missing)
    list(JOIN quorin_windows_missing " and " quorin_windows_missing)
    if(QUORIN_WINDOWS_TESTS_REQUIRED)
      message(FATAL_ERROR "The Windows tests need ${quorin_windows_missing}")
    endif()
    message(WARNING "Building quorin.exe without its tests, which need "
                    "${quorin_windows_missing}")
    set(QUORIN_TESTS OFF)
  endif()
endif()

if(QUORIN_TESTS)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own CMake file names the targets GTest::gtest and GTest::gtest_main.
  add_subdirectory("${QUORIN_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run"
                   @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
  endif()
endif()
