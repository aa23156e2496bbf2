# Installing the game: `cmake --install BUILD --prefix P` puts the program in P/games, its content
# (scenes, prefabs, assets) in P/share/games/hoophop, and the desktop entry, the icons, the
# AppStream metainfo, the manual page, the copyright and the changelog where desktops, software
# centres, man and dpkg look for them. `cpack -G DEB` in the build folder makes a Debian package
# of the same files; tools/check-package.sh builds it from the release build and has lintian,
# desktop-file-validate and appstreamcli check it.
include(GNUInstallDirs)

set(HOOP_ICON_SIZES 16 32 48 64 128 256 512)
# The one icon the game itself reads (the window's), as content; the rest are the desktop's.
set(HOOP_WINDOW_ICON_SIZE 256)
# The package's maintainer: whoever answers for it in Debian's eyes, in the changelog too.
set(HOOP_PACKAGE_MAINTAINER "Hoop Hop developers <developers@hoophop.example>")

# The changelog and the metainfo name a release: both must name this one, or the package says
# two versions at once.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^hoophop \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins '${changelog_top}': its first entry must be "
        "for version ${PROJECT_VERSION}, the project's")
endif()
file(READ ${PROJECT_SOURCE_DIR}/packaging/hoophop.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\"")
    message(FATAL_ERROR "packaging/hoophop.metainfo.xml has no <release> of version "
        "${PROJECT_VERSION}, the project's")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/packaging/hoophop.metainfo.xml)

install(TARGETS hoophop RUNTIME DESTINATION ${HOOP_INSTALL_BINDIR})
install(DIRECTORY scenes prefabs DESTINATION ${HOOP_INSTALL_CONTENTDIR})
set(desktop_icons ${HOOP_ICON_SIZES})
list(REMOVE_ITEM desktop_icons ${HOOP_WINDOW_ICON_SIZE})
list(JOIN desktop_icons "|" desktop_icons)
install(DIRECTORY assets DESTINATION ${HOOP_INSTALL_CONTENTDIR}
    REGEX "icons/hoophop(-(${desktop_icons})\\.png|\\.svg)$" EXCLUDE)

install(FILES packaging/hoophop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/hoophop.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME example.hoophop.HoopHop.metainfo.xml)
foreach(size ${HOOP_ICON_SIZES})
    install(FILES assets/icons/hoophop-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME hoophop.png)
endforeach()
install(FILES assets/icons/hoophop.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page is the program's own --help and --version, with the sections of
# packaging/hoophop.h2m around them, so it never says anything the program does not; Debian
# wants it and the changelog compressed, without a time stamp.
find_program(HOOP_HELP2MAN help2man REQUIRED)
find_program(HOOP_GZIP gzip REQUIRED)
set(man_page ${CMAKE_BINARY_DIR}/packaging/hoophop.6)
add_custom_command(OUTPUT ${man_page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${HOOP_HELP2MAN} --section=6 --no-info --no-discard-stderr
        --name "3D arcade basketball race"
        --include ${PROJECT_SOURCE_DIR}/packaging/hoophop.h2m
        --output ${man_page} $<TARGET_FILE:hoophop>
    COMMAND ${HOOP_GZIP} -9nf ${man_page}
    DEPENDS hoophop ${PROJECT_SOURCE_DIR}/packaging/hoophop.h2m
    COMMENT "Writing the manual page from hoophop --help")
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${HOOP_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(hoophop_docs ALL DEPENDS ${man_page}.gz ${changelog})
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hoophop)

set(CPACK_PACKAGE_NAME hoophop)
set(CPACK_PACKAGE_VENDOR "The Hoop Hop developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade basketball race")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Two runners bounce down a straight track; you lean yours with the mouse, so
every bounce carries it further. Dunk the ball you carry through the hoops on
the way, pick up coins and beat the opponent to the finish line, then stop the
power bar at the right moment to throw the ball into one of nine bonus hoops.
.
Ten levels, each a scene file a level designer can edit and check; the game
also plays headless, with an autoplay bot, scripted input and recorded runs.")
set(CPACK_PACKAGE_CONTACT "${HOOP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HOOP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps, as Debian's own packages do; what it
# loads or reads at run time without linking is named here: SDL, its text library, GL, the
# image library and fontconfig, which the game opens when it first calls them (src/app/lazy_library.h; the
# versions are the oldest with every function it calls), the fonts, and Mesa's drivers for
# machines without a vendor's GL.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12), libsdl2-ttf-2.0-0 (>= 2.0.15), \
libgles2, libstb0, libfontconfig1, fonts-dejavu-core, libgl1-mesa-dri, libegl-mesa0")
include(CPack)
