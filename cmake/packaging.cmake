# Installation (both programs, the desktop entry, the icon, the README) and
# the Debian package built from it with `cpack -G DEB`.
include(GNUInstallDirs)

install(TARGETS bkbin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tresmolvadin)
    install(TARGETS tresmolvadin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The desktop entry and the themed icon are for Linux desktops.
if(TARGET tresmolvadin AND UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/tresmolvadin.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tresmolvadin-48.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
            RENAME tresmolvadin.png)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tresmolvadin)

set(CPACK_PACKAGE_NAME tresmolvadin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tresmolvadin project")
set(CPACK_PACKAGE_CONTACT "Tresmolvadin project <tresmolvadin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between plain and BK-BIN program files")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tresmolvadin prepares program files for the BK home computer: it turns a plain "
    "program file into a BK-BIN file (load address and length before the data), "
    "a BK-BIN file back into a plain file, and rewrites the load address of a "
    "BK-BIN file. The package holds the window program tresmolvadin "
    "${TRESMOLVADIN_PRODUCT_VERSION} and the command-line tool bkbin for scripts and Makefiles.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The shared libraries the programs link (Qt, the C++ runtime) become the
# package's dependencies, with the versions found at build time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
