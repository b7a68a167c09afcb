# How a target of this project is made: the layers of quorin, a product program, a test binary.
#
# The layers are core/ (text primitives, the host, the profile), control/ (the control file's
# readers) and app/ (quorin's commands). Each layer's library sees only its own headers and those
# of the layers below it: its include root in the build tree holds one link, named for its folder,
# to that folder, so "control/x.h" resolves from control/ and app/ but "app/x.h" does not from
# control/. A companion's library gets a root of its own the same way.

set(QUORIN_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include")

# The profile's definition, the one place that turns QUORIN_PROFILE into code.
set(QUORIN_PROFILE_DEFINITION $<$<STREQUAL:${QUORIN_PROFILE},dos>:QUORIN_PROFILE_DOS>)

# quorin_include_root(FOLDER): the include root holding only FOLDER of the sources.
function(quorin_include_root folder out)
  set(root "${QUORIN_INCLUDE_ROOTS}/${folder}")
  if(NOT EXISTS "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# The flags of everything that goes into a product: no exceptions, no run-time type
# information, and the profile (which whatever links a library shares with it).
function(quorin_product_flags target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  target_compile_definitions(${target} PUBLIC ${QUORIN_PROFILE_DEFINITION})
endfunction()

# quorin_add_library(NAME FOLDER folder SOURCES ... [LIBRARIES ...]): a product library whose
# headers are seen as "folder/x.h" by itself and by what links it.
function(quorin_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "SOURCES;LIBRARIES;DEFINITIONS")
  add_library(${name} STATIC ${arg_SOURCES})
  quorin_product_flags(${name})
  if(arg_FOLDER)
    quorin_include_root(${arg_FOLDER} root)
    target_include_directories(${name} PUBLIC "${root}")
  endif()
  target_link_libraries(${name} PUBLIC ${arg_LIBRARIES})
  target_compile_definitions(${name} PUBLIC ${arg_DEFINITIONS})
endfunction()

# quorin_add_program(NAME SOURCES ... LIBRARIES ... [DEFINITIONS ...]): a program the operator
# runs, linked statically when QUORIN_STATIC asks (the sanitizer runtimes do not link so).
function(quorin_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;DEFINITIONS")
  add_executable(${name} ${arg_SOURCES})
  quorin_product_flags(${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  if(QUORIN_STATIC AND NOT QUORIN_SANITIZE)
    target_link_options(${name} PRIVATE -static)
  endif()
endfunction()

# quorin_add_layers(PREFIX HOST host sources...): core, control and app as the libraries
# PREFIX_core, PREFIX_control and PREFIX_app over the given host. The program has one set; the
# fault-injecting and the fuzz builds make their own over their hosts.
set(QUORIN_CORE_SOURCES
  core/short_text.cpp
  core/parse_integer.cpp
  core/split_path.cpp
  core/line_scan.cpp
  core/text_file.cpp
  core/command_line.cpp
  core/command_tail.cpp
  core/run_end.cpp)
set(QUORIN_CONTROL_SOURCES
  control/node_address.cpp
  control/settings.cpp
  control/control_observer.cpp
  control/catalogue_line.cpp
  control/catalogue.cpp)
set(QUORIN_APP_SOURCES
  app/options.cpp
  app/listing.cpp
  app/send_document.cpp
  app/usage.cpp)

function(quorin_add_layers prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HOST;DEFINITIONS")
  list(TRANSFORM arg_HOST PREPEND "${PROJECT_SOURCE_DIR}/")
  set(core ${QUORIN_CORE_SOURCES})
  set(control ${QUORIN_CONTROL_SOURCES})
  set(app ${QUORIN_APP_SOURCES})
  list(TRANSFORM core PREPEND "${PROJECT_SOURCE_DIR}/")
  list(TRANSFORM control PREPEND "${PROJECT_SOURCE_DIR}/")
  list(TRANSFORM app PREPEND "${PROJECT_SOURCE_DIR}/")
  quorin_add_library(${prefix}_core FOLDER core SOURCES ${core} ${arg_HOST}
    DEFINITIONS ${arg_DEFINITIONS})
  quorin_add_library(${prefix}_control FOLDER control SOURCES ${control}
    LIBRARIES ${prefix}_core)
  quorin_add_library(${prefix}_app FOLDER app SOURCES ${app} LIBRARIES ${prefix}_control)
endfunction()

# quorin_add_test(NAME SOURCES ... [LIBRARIES ...] [DEFINITIONS ...] [DEPENDS ...]
#                 [PROPERTIES ...]): a GoogleTest binary whose cases CTest lists one by one. A
# test sees the whole source tree, and knows where it is, the profile and whether it runs
# sanitized.
function(quorin_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;PROPERTIES")
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    QUORIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ${QUORIN_PROFILE_DEFINITION}
    $<$<BOOL:${QUORIN_SANITIZE}>:QUORIN_SANITIZED>
    ${arg_DEFINITIONS})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  if(arg_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${arg_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
