# The browser build's libraries. emscripten links statically, so each is an imported archive:
# SDL2, Bullet, freetype and SDL2_ttf from the folder tools/web-libs.sh builds them into
# (HOOP_WEB_SYSROOT), and the header-only ones straight from Debian's -dev packages, through a
# folder of links so that em++ never sees the rest of the host's /usr/include.
set(HOOP_WEB_SYSROOT "" CACHE PATH "Where tools/web-libs.sh installed the browser's libraries")
if(NOT EXISTS "${HOOP_WEB_SYSROOT}/lib/libSDL2.a")
    message(FATAL_ERROR "HOOP_WEB_SYSROOT='${HOOP_WEB_SYSROOT}' holds no lib/libSDL2.a: build "
        "the web libraries first with tools/web-libs.sh (tools/web.sh does)")
endif()

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir fmt spdlog glm nlohmann CLI tweeny stb)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "/usr/include/${dir} is missing: tools/setup.sh installs it")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()

function(hoop_web_headers name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${host_headers})
endfunction()
function(hoop_web_archive name)
    cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(includes "")
    foreach(dir ${ARG_INCLUDES})
        list(APPEND includes ${HOOP_WEB_SYSROOT}/${dir})
    endforeach()
    set(libs "")
    foreach(lib ${ARG_LIBS})
        list(APPEND libs ${HOOP_WEB_SYSROOT}/lib/lib${lib}.a)
    endforeach()
    target_include_directories(${name} SYSTEM INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${libs} ${ARG_DEPS})
endfunction()

# fmt and spdlog compile into each program that uses them.
hoop_web_headers(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
hoop_web_headers(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
    SPDLOG_NO_THREAD_ID)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
hoop_web_headers(glm::glm)
hoop_web_headers(nlohmann_json::nlohmann_json)
hoop_web_headers(CLI11::CLI11)
add_library(hoop_tweeny INTERFACE)
target_include_directories(hoop_tweeny SYSTEM INTERFACE ${host_headers})

hoop_web_archive(SDL2::SDL2 LIBS SDL2 INCLUDES include include/SDL2)
hoop_web_archive(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
    INCLUDES include/bullet)
hoop_web_archive(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype INCLUDES include/SDL2
    include/freetype2 DEPS SDL2::SDL2)
# WebGL 2 is OpenGL ES 3.0; emscripten's own GL library answers the calls.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::GLESV2 INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# stb is headers alone here: the program compiles its implementation once.
hoop_web_headers(PkgConfig::STB)
