# Reliability builds: sanitizers over every target, libFuzzer targets (clang only), and a
# fault-injecting variant of the program with the tests that drive it. None of this reaches
# the real `quorin`: the fault seam and the in-memory fuzz host are linked only into their own
# libraries and programs.
#
#   -DQUORIN_SANITIZE=ON   every target built and linked with ASan and UBSan (links dynamically)
#   -DQUORIN_FUZZ=ON       the fuzz targets quorin_fuzz_* (configure with clang++)

option(QUORIN_SANITIZE "Build everything with -fsanitize=address,undefined" OFF)
option(QUORIN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(QUORIN_FUZZ_EXTRA_FLAGS "" CACHE STRING
    "More compile flags for the fuzz targets, e.g. -fno-sanitize=array-bounds to look past a known fault")

set(QUORIN_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

# --- Sanitizers -------------------------------------------------------------------------------
function(quorin_sanitize_targets_in dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(fuzz ${target} QUORIN_FUZZ_TARGET)
      if(NOT fuzz)
        target_compile_options(${target} PRIVATE ${QUORIN_SANITIZE_FLAGS})
        target_link_options(${target} PRIVATE ${QUORIN_SANITIZE_FLAGS})
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quorin_sanitize_targets_in("${sub}")
  endforeach()
endfunction()

function(quorin_sanitize_all)
  quorin_sanitize_targets_in("${CMAKE_SOURCE_DIR}")
endfunction()

if(QUORIN_SANITIZE)
  # The sanitizer runtimes do not link statically.
  if(QUORIN_STATIC)
    set(QUORIN_STATIC OFF CACHE BOOL "Link the program statically" FORCE)
  endif()
  foreach(target quorin)
    get_target_property(options ${target} LINK_OPTIONS)
    if(options)
      list(REMOVE_ITEM options -static)
      set_property(TARGET ${target} PROPERTY LINK_OPTIONS ${options})
    endif()
  endforeach()
  # Runs once every target of the project exists, also those defined after this file.
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL quorin_sanitize_all)
endif()

# --- Fault injection and the reliability tests ------------------------------------------------
if(QUORIN_TESTS)
  add_library(quorin_faulty_product STATIC ${QUORIN_PRODUCT_SOURCES} core/fault_injection.cpp)
  target_include_directories(quorin_faulty_product PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(quorin_faulty_product PUBLIC QUORIN_FAULT_INJECTION
    $<$<STREQUAL:${QUORIN_PROFILE},dos>:QUORIN_PROFILE_DOS>)
  target_compile_options(quorin_faulty_product PRIVATE -fno-exceptions -fno-rtti)

  add_executable(quorin_faulty app/main.cpp)
  target_link_libraries(quorin_faulty PRIVATE quorin_faulty_product)
  target_compile_options(quorin_faulty PRIVATE -fno-exceptions -fno-rtti)
  if(QUORIN_STATIC AND NOT QUORIN_SANITIZE)
    target_link_options(quorin_faulty PRIVATE -static)
  endif()

  add_executable(quorin_peak_probe tests/reliability/peak_probe.cpp)

  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB QUORIN_RELIABILITY_TESTS CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/reliability/*_test.cpp)
  add_executable(quorin_reliability_tests ${QUORIN_RELIABILITY_TESTS}
    tests/reliability/spawn.cpp tests/e2e/harness.cpp)
  target_include_directories(quorin_reliability_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(quorin_reliability_tests PRIVATE
    QUORIN_BINARY="$<TARGET_FILE:quorin>"
    QUORIN_FAULTY_BINARY="$<TARGET_FILE:quorin_faulty>"
    QUORIN_PEAK_PROBE="$<TARGET_FILE:quorin_peak_probe>"
    QUORIN_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    $<$<BOOL:${QUORIN_SANITIZE}>:QUORIN_SANITIZED>
    $<$<STREQUAL:${QUORIN_PROFILE},dos>:QUORIN_PROFILE_DOS>)
  target_link_libraries(quorin_reliability_tests PRIVATE GTest::gtest_main)
  add_dependencies(quorin_reliability_tests quorin quorin_faulty quorin_peak_probe)
  gtest_discover_tests(quorin_reliability_tests DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS reliability)
endif()

# --- Fuzz targets -----------------------------------------------------------------------------
if(QUORIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORIN_FUZZ needs clang++ (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(quorin_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer -g ${QUORIN_FUZZ_EXTRA_FLAGS})
  set(quorin_fuzz_link -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

  # The product without its POSIX host, over the in-memory host of the fuzz targets.
  set(quorin_fuzz_sources ${QUORIN_PRODUCT_SOURCES})
  list(REMOVE_ITEM quorin_fuzz_sources core/host_posix.cpp)
  add_library(quorin_fuzz_product STATIC ${quorin_fuzz_sources} fuzz/memory_host.cpp)
  target_include_directories(quorin_fuzz_product PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(quorin_fuzz_product PUBLIC
    $<$<STREQUAL:${QUORIN_PROFILE},dos>:QUORIN_PROFILE_DOS>)
  target_compile_options(quorin_fuzz_product PRIVATE ${quorin_fuzz_flags})

  # The real entry, renamed so that libFuzzer's main can call it.
  add_library(quorin_fuzz_entry OBJECT app/main.cpp)
  target_link_libraries(quorin_fuzz_entry PRIVATE quorin_fuzz_product)
  target_compile_definitions(quorin_fuzz_entry PRIVATE main=QuorinMain)
  target_compile_options(quorin_fuzz_entry PRIVATE ${quorin_fuzz_flags})

  foreach(name run address line_reader)
    add_executable(quorin_fuzz_${name} fuzz/${name}_target.cpp)
    target_link_libraries(quorin_fuzz_${name} PRIVATE quorin_fuzz_product)
    target_compile_options(quorin_fuzz_${name} PRIVATE ${quorin_fuzz_flags})
    target_link_options(quorin_fuzz_${name} PRIVATE ${quorin_fuzz_link})
    set_property(TARGET quorin_fuzz_${name} PROPERTY QUORIN_FUZZ_TARGET TRUE)
  endforeach()
  target_sources(quorin_fuzz_run PRIVATE $<TARGET_OBJECTS:quorin_fuzz_entry>)

  # The robot's readers: pure functions over bytes, fuzzed without any host.
  add_executable(quorin_fuzz_robot_message fuzz/robot_message_target.cpp
    ${QUORIN_ROBOT_FORMAT_SOURCES})
  target_link_libraries(quorin_fuzz_robot_message PRIVATE quorin_companion_formats
    quorin_fuzz_product)
  target_compile_options(quorin_fuzz_robot_message PRIVATE ${quorin_fuzz_flags})
  target_link_options(quorin_fuzz_robot_message PRIVATE ${quorin_fuzz_link})
  set_property(TARGET quorin_fuzz_robot_message PROPERTY QUORIN_FUZZ_TARGET TRUE)
  # quorin-check over the in-memory host, against quorin's own reading of the same file.
  add_executable(quorin_fuzz_check fuzz/check_target.cpp ${QUORIN_CHECK_SOURCES})
  target_link_libraries(quorin_fuzz_check PRIVATE quorin_companion_formats quorin_fuzz_product)
  target_compile_options(quorin_fuzz_check PRIVATE ${quorin_fuzz_flags})
  target_link_options(quorin_fuzz_check PRIVATE ${quorin_fuzz_link})
  set_property(TARGET quorin_fuzz_check PROPERTY QUORIN_FUZZ_TARGET TRUE)
  set_property(TARGET quorin_fuzz_product quorin_fuzz_entry PROPERTY QUORIN_FUZZ_TARGET TRUE)
endif()
