# Installing the game: `cmake --install BUILD --prefix P` puts the program in P/bin, its content
# (scenes, prefabs, assets) in P/share/hoophop, a desktop entry and the icons where desktops look
# for them. `cpack -G DEB` in the build folder makes a Debian package of the same files.
include(GNUInstallDirs)

install(TARGETS hoophop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY scenes prefabs DESTINATION ${CMAKE_INSTALL_DATADIR}/hoophop)
install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/hoophop
    PATTERN "*.desktop" EXCLUDE)
install(FILES assets/hoophop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 256 512)
    install(FILES assets/icons/hoophop-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME hoophop.png)
endforeach()

set(CPACK_PACKAGE_NAME hoophop)
set(CPACK_PACKAGE_VENDOR "Hoop Hop")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade basketball race")
set(CPACK_PACKAGE_CONTACT "Hoop Hop developers <hoophop@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links come from dpkg-shlibdeps, as Debian's own packages do; what it
# loads or reads at run time without linking is named here: SDL, its text library, GL and the
# image library, which the game opens when it first calls them (src/app/lazy_library.h; the
# versions are the oldest with every function it calls), the fonts, and Mesa's drivers for
# machines without a vendor's GL.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12), libsdl2-ttf-2.0-0 (>= 2.0.15), \
libgles2, libstb0, fonts-dejavu-core, libgl1-mesa-dri, libegl-mesa0")
include(CPack)
