# A release build is the one Debian users get, so it takes the distribution's own build flags
# from dpkg-buildflags, all hardening on: fortified string and memory calls, the stack protector,
# read-only relocations and immediate binding. The build type's optimisation flags come after
# them and win; the debug info they ask for is stripped when packaging.
option(HOOP_DISTRIBUTION_FLAGS "Add dpkg-buildflags' flags to a Release build" ON)

# Not for the browser's build: emscripten's linker takes none of them.
if(HOOP_DISTRIBUTION_FLAGS AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT EMSCRIPTEN)
    find_program(HOOP_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT HOOP_DPKG_BUILDFLAGS)
        message(FATAL_ERROR "dpkg-buildflags not found (Debian's dpkg-dev, installed by "
            "tools/setup.sh); or configure with -DHOOP_DISTRIBUTION_FLAGS=OFF")
    endif()
    foreach(kind CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${HOOP_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE hoop_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    string(APPEND CMAKE_C_FLAGS " ${hoop_CPPFLAGS} ${hoop_CFLAGS}")
    string(APPEND CMAKE_CXX_FLAGS " ${hoop_CPPFLAGS} ${hoop_CXXFLAGS}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " ${hoop_LDFLAGS}")
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${hoop_LDFLAGS}")
    string(APPEND CMAKE_MODULE_LINKER_FLAGS " ${hoop_LDFLAGS}")
endif()
