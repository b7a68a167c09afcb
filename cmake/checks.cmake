# Reliability builds: sanitizers over every target and libFuzzer targets (clang only). None of
# this reaches the real `quorin`: the in-memory fuzz host is linked only into the fuzz targets.
# (The fault-injecting program and its suite are in tests/reliability.)
#
#   -DQUORIN_SANITIZE=ON   every target built and linked with ASan and UBSan (links dynamically)
#   -DQUORIN_FUZZ=ON       the fuzz targets quorin_fuzz_* (configure with clang++)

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
      get_target_property(preloaded ${target} QUORIN_PRELOADED)
      if(NOT fuzz AND NOT preloaded)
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
  # The programs link dynamically by their own rule (cmake/targets.cmake): the sanitizer
  # runtimes do not link statically.
  # Runs once every target of the project exists, also those defined after this file.
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL quorin_sanitize_all)
endif()

# --- Fuzz targets -----------------------------------------------------------------------------
if(QUORIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORIN_FUZZ needs clang++ (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(quorin_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer -g ${QUORIN_FUZZ_EXTRA_FLAGS})
  set(quorin_fuzz_link -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

  # The layers over the in-memory host of the fuzz targets instead of the POSIX host.
  quorin_add_layers(quorin_fuzz HOST fuzz/memory_host.cpp)
  target_include_directories(quorin_fuzz_core PRIVATE ${PROJECT_SOURCE_DIR})
  foreach(layer core control app)
    target_compile_options(quorin_fuzz_${layer} PRIVATE ${quorin_fuzz_flags})
    set_property(TARGET quorin_fuzz_${layer} PROPERTY QUORIN_FUZZ_TARGET TRUE)
  endforeach()

  # The real entry, renamed so that libFuzzer's main can call it.
  add_library(quorin_fuzz_entry OBJECT app/main.cpp)
  target_link_libraries(quorin_fuzz_entry PRIVATE quorin_fuzz_app)
  target_compile_definitions(quorin_fuzz_entry PRIVATE main=QuorinMain)
  target_compile_options(quorin_fuzz_entry PRIVATE ${quorin_fuzz_flags})

  foreach(name run address line_reader)
    add_executable(quorin_fuzz_${name} fuzz/${name}_target.cpp)
    target_link_libraries(quorin_fuzz_${name} PRIVATE quorin_fuzz_app)
    target_include_directories(quorin_fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(quorin_fuzz_${name} PRIVATE ${quorin_fuzz_flags})
    target_link_options(quorin_fuzz_${name} PRIVATE ${quorin_fuzz_link})
    set_property(TARGET quorin_fuzz_${name} PROPERTY QUORIN_FUZZ_TARGET TRUE)
  endforeach()
  target_sources(quorin_fuzz_run PRIVATE $<TARGET_OBJECTS:quorin_fuzz_entry>)

  # The robot's readers and its lock file's record: pure functions over bytes, fuzzed without any
  # host.
  foreach(name robot_message robot_record)
    add_executable(quorin_fuzz_${name} fuzz/${name}_target.cpp ${QUORIN_ROBOT_FORMAT_SOURCES})
    target_link_libraries(quorin_fuzz_${name} PRIVATE quorin_companion_formats
      quorin_fuzz_control)
    target_include_directories(quorin_fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(quorin_fuzz_${name} PRIVATE ${quorin_fuzz_flags})
    target_link_options(quorin_fuzz_${name} PRIVATE ${quorin_fuzz_link})
    set_property(TARGET quorin_fuzz_${name} PROPERTY QUORIN_FUZZ_TARGET TRUE)
  endforeach()
  # quorin-freq's readers: pure functions over bytes, fuzzed without any host.
  add_executable(quorin_fuzz_freq_request fuzz/freq_request_target.cpp
    ${QUORIN_FREQ_FORMAT_SOURCES})
  target_link_libraries(quorin_fuzz_freq_request PRIVATE quorin_companion_formats
    quorin_fuzz_control)
  target_include_directories(quorin_fuzz_freq_request PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(quorin_fuzz_freq_request PRIVATE ${quorin_fuzz_flags})
  target_link_options(quorin_fuzz_freq_request PRIVATE ${quorin_fuzz_link})
  set_property(TARGET quorin_fuzz_freq_request PROPERTY QUORIN_FUZZ_TARGET TRUE)
  # quorin-post's writers and state: pure functions over bytes, fuzzed without any host.
  add_executable(quorin_fuzz_post_packet fuzz/post_packet_target.cpp
    ${QUORIN_POST_FORMAT_SOURCES})
  target_link_libraries(quorin_fuzz_post_packet PRIVATE quorin_companion_formats
    quorin_fuzz_control)
  target_include_directories(quorin_fuzz_post_packet PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(quorin_fuzz_post_packet PRIVATE ${quorin_fuzz_flags})
  target_link_options(quorin_fuzz_post_packet PRIVATE ${quorin_fuzz_link})
  set_property(TARGET quorin_fuzz_post_packet PROPERTY QUORIN_FUZZ_TARGET TRUE)
  # quorin-check over the in-memory host, against quorin's own reading of the same file.
  add_executable(quorin_fuzz_check fuzz/check_target.cpp ${QUORIN_CHECK_SOURCES})
  target_link_libraries(quorin_fuzz_check PRIVATE quorin_companion_formats quorin_fuzz_control
    quorin_companion_calls)
  target_include_directories(quorin_fuzz_check PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(quorin_fuzz_check PRIVATE ${quorin_fuzz_flags})
  target_link_options(quorin_fuzz_check PRIVATE ${quorin_fuzz_link})
  set_property(TARGET quorin_fuzz_check PROPERTY QUORIN_FUZZ_TARGET TRUE)
  # quorin-check against the real quorin, both run as programs of this build.
  add_executable(quorin_fuzz_differential fuzz/differential_target.cpp
    tests/check/differential.cpp tests/check/check_run.cpp tests/e2e/harness.cpp
    tests/common/child_run.cpp)
  target_include_directories(quorin_fuzz_differential PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(quorin_fuzz_differential PRIVATE
    QUORIN_BINARY="$<TARGET_FILE:quorin>" QUORIN_CHECK_BINARY="$<TARGET_FILE:quorin-check>")
  target_compile_options(quorin_fuzz_differential PRIVATE ${quorin_fuzz_flags})
  target_link_options(quorin_fuzz_differential PRIVATE ${quorin_fuzz_link})
  add_dependencies(quorin_fuzz_differential quorin quorin-check)
  set_property(TARGET quorin_fuzz_differential PROPERTY QUORIN_FUZZ_TARGET TRUE)
  set_property(TARGET quorin_fuzz_entry PROPERTY QUORIN_FUZZ_TARGET TRUE)
endif()
