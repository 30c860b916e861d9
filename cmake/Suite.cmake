# Helpers every folder uses: warnings, tests, benchmarks and the sanitizer opt-in.

# Our own code builds warning-free. Warnings stop the build only for developers and CI
# (SUITE_WERROR): a newer compiler's new warning must not stop a user's build.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SUITE_WERROR)
    target_compile_options(${target} PRIVATE -Werror -Wno-error=deprecated-declarations)
    # GCC 12 at -O3 (a Release build) reports overlapping, out-of-bounds and uninitialised
    # accesses inside the standard library's inline string code that cannot happen
    # (operator+ of a literal and a string): warnings there, not errors.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE
        -Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=array-bounds)
    endif()
  endif()
endfunction()

# Library of standard C++ only (no Qt), or with Qt when QT is given.
#   suite_library(name [SHARED] [QT] SOURCES ... [LIBS ...])
function(suite_library name)
  cmake_parse_arguments(A "SHARED;QT" "" "SOURCES;LIBS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  if(NOT A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  suite_warnings(${name})
endfunction()

# A program (a deliverable, a development aid or a helper the tests start).
#   suite_program(name [QT] SOURCES ... [LIBS ...])
function(suite_program name)
  cmake_parse_arguments(A "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(NOT A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  suite_warnings(${name})
endfunction()

# A GoogleTest program registered with CTest.
#   suite_test(name SOURCES ... [LIBS ...] [SANITIZE] [QT] [TIMEOUT s] [SHARDS n])
# SANITIZE: also built and run in the sanitizer build. The sanitizer build builds
# only those (target sanitized_tests), so other tests are not registered there.
# Every test program uses our own main: it runs headless in a temporary HOME.
function(suite_test name)
  cmake_parse_arguments(A "SANITIZE;QT" "TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
  if(SUITE_SANITIZE AND NOT A_SANITIZE)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  if(A_QT)
    set(main testsupport_qtmain)
  else()
    set(main testsupport_main)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} ${main} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SUITE_SHARED_DIR="${SUITE_SHARED_DIR}"
    SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SUITE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  suite_warnings(${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 1800)
  endif()
  # One label each (a list would be split into separate properties): "sanitize" marks the
  # tests the sanitizer build runs. The test main sets the headless environment itself.
  if(A_SANITIZE)
    set(label sanitize)
  else()
    set(label unit)
  endif()
  # The cases run in a few processes each (GoogleTest's own sharding), not one process a case:
  # starting Qt and the sanitizer runtime cost more than most cases. A failing case is still
  # named in the output, and each process writes the cases it ran to test-results/.
  if(NOT A_SHARDS)
    set(A_SHARDS ${SUITE_TEST_SHARDS})
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}.${i} COMMAND ${name})
    set_tests_properties(${name}.${i} PROPERTIES LABELS ${label} TIMEOUT ${A_TIMEOUT}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i};GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/${name}.${i}.xml")
  endforeach()
  if(SUITE_SANITIZE)
    add_dependencies(sanitized_tests ${name})
  endif()
endfunction()

# A benchmark program (Google Benchmark or a plain program printing figures).
# Never a test; not built in the sanitizer build.
#   suite_bench(name SOURCES ... [LIBS ...] [GBENCH])
function(suite_bench name)
  cmake_parse_arguments(A "GBENCH" "" "SOURCES;LIBS" ${ARGN})
  if(SUITE_SANITIZE)
    return()
  endif()
  if(A_GBENCH AND NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: ${name} is not built")
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  if(A_GBENCH)
    target_link_libraries(${name} PRIVATE benchmark::benchmark)
  endif()
  suite_warnings(${name})
endfunction()

# Stops the configuration when a folder of the source tree has a CMakeLists.txt that nothing added
# (build folders and `optional` ones aside).
function(suite_check_folders optional)
  set(added)
  set(pending ${CMAKE_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND added ${subdirs})
    list(APPEND pending ${subdirs})
  endwhile()
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(folder ${list} DIRECTORY)
    if(folder MATCHES "^build" OR folder IN_LIST optional OR "${CMAKE_SOURCE_DIR}/${folder}" IN_LIST added)
      continue()
    endif()
    message(FATAL_ERROR "${folder} has a CMakeLists.txt but is not in SUITE_FOLDERS (top-level CMakeLists.txt)")
  endforeach()
endfunction()

if(SUITE_SANITIZE)
  add_custom_target(sanitized_tests)
endif()

# Fuzz targets (clang's libFuzzer): the library rebuilt from its sources (named from the parent
# folder) with coverage instrumentation, and one program per target from Fuzz_<target>.cpp.
#   suite_fuzz_targets(LIBRARY lib PREFIX prefix SOURCES ... TARGETS ...) makes lib and prefix_<target>
function(suite_fuzz_targets)
  cmake_parse_arguments(A "" "LIBRARY;PREFIX" "SOURCES;TARGETS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/../")
  add_library(${A_LIBRARY} STATIC ${A_SOURCES})
  target_link_libraries(${A_LIBRARY} PUBLIC rtl)
  target_compile_options(${A_LIBRARY} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g)
  set_target_properties(${A_LIBRARY} PROPERTIES AUTOMOC OFF)
  foreach(target IN LISTS A_TARGETS)
    add_executable(${A_PREFIX}_${target} Fuzz_${target}.cpp)
    set_target_properties(${A_PREFIX}_${target} PROPERTIES AUTOMOC OFF)
    target_compile_options(${A_PREFIX}_${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g)
    target_link_options(${A_PREFIX}_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${A_PREFIX}_${target} PRIVATE ${A_LIBRARY})
  endforeach()
endfunction()
