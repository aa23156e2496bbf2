# Warnings and sanitizers every target of ours shares.
add_library(hoop_options INTERFACE)
# Warnings stop the build in every preset; -Wshadow, since a name hiding another is a bug waiting
# to happen.
target_compile_options(hoop_options INTERFACE -Wall -Wextra -Wshadow -Werror)
# GCC 12 at -O2 and above reports overlapping copies inside std::string's own inlined code (GCC
# bug 105651, fixed in 13) wherever a short literal is assigned or appended.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(hoop_options INTERFACE -Wno-restrict)
endif()
# The shipped code (every library under src/ and the game) also says each conversion that may
# change a value (an int made float, a size made double) with a cast; tests and benchmarks, full
# of loop counters scaled into positions, do not.
set(HOOP_SHIPPED_WARNINGS -Wconversion)
# Clang's -Wconversion also takes in signedness, which GCC's leaves out; both builds check the same.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    list(APPEND HOOP_SHIPPED_WARNINGS -Wno-sign-conversion)
endif()
target_compile_definitions(hoop_options INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
# Tests and benchmarks read the repository's own scenes; the game never knows where its source
# was, so an installed copy cannot quietly read from it.
add_library(hoop_source_dir INTERFACE)
target_compile_definitions(hoop_source_dir INTERFACE HOOP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# In the fuzz tree every library of ours carries the coverage a fuzzer steers by, and the
# sanitizers that turn what it finds into a crash: a library built without them leaves a fuzzer
# blind to everything past its own file.
if(HOOP_BUILD_FUZZ)
    target_compile_options(hoop_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
        -fno-omit-frame-pointer)
    target_link_options(hoop_options INTERFACE -fsanitize=address,undefined)
endif()
if(HOOP_SANITIZE)
    target_compile_options(hoop_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    target_link_options(hoop_options INTERFACE -fsanitize=address,undefined)
endif()

# In the sanitizer build a program that draws ignores the leaks listed in
# cmake/lsan-suppressions.txt: the graphics driver's, kept for the life of the process. The list
# is compiled into the program, so a test needs no environment of its own and any other leak
# still fails the run.
if(HOOP_SANITIZE)
    set(lsan_list ${PROJECT_SOURCE_DIR}/cmake/lsan-suppressions.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lsan_list})
    file(READ ${lsan_list} lsan_suppressions)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.cpp.in
        ${CMAKE_BINARY_DIR}/generated/lsan_suppressions.cpp @ONLY)
    add_library(hoop_lsan_suppressions OBJECT ${CMAKE_BINARY_DIR}/generated/lsan_suppressions.cpp)
endif()

# hoop_suppress_driver_leaks(TARGET): TARGET draws through the graphics driver.
function(hoop_suppress_driver_leaks target)
    if(HOOP_SANITIZE)
        target_link_libraries(${target} PRIVATE hoop_lsan_suppressions)
    endif()
endfunction()

# hoop_add_library(NAME SOURCES ... [DEPS ...]): a static library of ours, with src/ as its
# include root so headers are included as "engine/scene/transform.h".
function(hoop_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC hoop_options ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${HOOP_SHIPPED_WARNINGS})
endfunction()

# hoop_add_test(NAME [GL] SOURCES ... [DEPS ...]): one gtest program, its cases registered with
# ctest. GL marks a program that draws through the graphics driver (hoop_suppress_driver_leaks).
function(hoop_add_test name)
    cmake_parse_arguments(ARG "GL" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GL)
        hoop_suppress_driver_leaks(${name})
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PRIVATE hoop_options hoop_source_dir ${ARG_DEPS} GTest::gtest
        GTest::gmock GTest::gtest_main)
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen" TIMEOUT 300)
endfunction()

# hoop_add_bench(NAME SOURCES ... [DEPS ...]): one Google Benchmark program.
function(hoop_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src
        ${PROJECT_SOURCE_DIR}/bench)
    target_link_libraries(${name} PRIVATE hoop_options hoop_source_dir ${ARG_DEPS}
        benchmark::benchmark)
endfunction()

# hoop_add_fuzzer(NAME SOURCES ... [DEPS ...]): a libFuzzer target; only with clang and HOOP_BUILD_FUZZ.
# Its coverage floor is in fuzz/coverage-floors, which tools/check-extra.sh holds it to.
function(hoop_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT HOOP_BUILD_FUZZ)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE hoop_options ${ARG_DEPS})
    # tools/check-extra.sh runs every program in this folder for a short, fixed time.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
endfunction()

# The browser build. Exceptions are thrown and caught as on the desktop (a bad flag or file gets
# its clear error, not an abort), with WebAssembly's own exception handling: emscripten's
# default turns a throw into an abort, and its JavaScript-based handling routes every call that
# may unwind through JavaScript. libc++ 13 keeps coroutines under std::experimental, which
# engine/tasks/coroutine.h brings into std; the compiler warns about using them from there.
if(EMSCRIPTEN)
    target_compile_options(hoop_options INTERFACE -fwasm-exceptions
        -Wno-deprecated-experimental-coroutine)
    target_link_options(hoop_options INTERFACE -fwasm-exceptions)
endif()
