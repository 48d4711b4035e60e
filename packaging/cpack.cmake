# The Debian package, made with CPack: `cpack --config build/CPackConfig.cmake -G DEB` (or
# scripts/make-deb.sh, which also checks it). Everything `cmake --install` installs goes in: the
# application, quorix-ctl, quorix-replay, quorix-record, the desktop entry, the icons, the AppStream
# metadata, the udev rule and the demo scenario. The dependencies on shared libraries are found
# by dpkg-shlibdeps; the font for the Chinese texts is named here.
install(FILES ${PROJECT_SOURCE_DIR}/docs/demo.scn DESTINATION ${CMAKE_INSTALL_DATADIR}/quorix)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
              ${PROJECT_SOURCE_DIR}/docs/scenario-format.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorix)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -n -9 -c ${PROJECT_BINARY_DIR}/packaging/changelog >
          ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(quorix_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorix maintainers <maintainers@quorix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calibration utility for optical touch panels")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorix calibrates an optical touch panel attached over USB HID: it leads\n"
    "the user through a nine-target calibration and stores the result in the\n"
    "panel. It also has the panel's maintenance procedures: fine tune, LED\n"
    "parameter setup, shortcut-key areas and a live sensor view.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, udev")
# Qt's Chinese texts for the standard buttons; Qt's Wayland platform plugin for Wayland sessions
# (without it Qt needs an X server, XWayland on a Wayland desktop).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
