# Installation and the two Debian packages built from it with `cpack -G DEB`:
#   bkbin         the command-line tool, its manual page (and shell completion);
#                 it links no Qt, so it can be installed without it
#   tresmolvadin  the window programs (the converter and the disk window), their
#                 manual pages, desktop entries, icons, AppStream metadata and
#                 the MIME type of BK disk images
# Each installed file belongs to one of these two components.
include(GNUInstallDirs)

set(TRESMOLVADIN_HOMEPAGE "https://tresmolvadin.example.org")
set(TRESMOLVADIN_APPSTREAM_ID "org.example.tresmolvadin")
set(TRESMOLVADIN_DISK_APPSTREAM_ID "org.example.tresmolvadin.disk")
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out})

install(TARGETS bkbin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT bkbin)
if(TARGET tresmolvadin)
    install(TARGETS tresmolvadin tresmolvadin-disk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tresmolvadin)
endif()

# The README's user part (between its "installed" markers): the parts about
# the source tree name files that are not installed.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme_text)
string(FIND "${readme_text}" "<!-- installed: begin -->" readme_begin)
string(FIND "${readme_text}" "<!-- installed: end -->" readme_end)
if(readme_begin EQUAL -1 OR readme_end LESS readme_begin)
    message(FATAL_ERROR "README.md lacks the markers of its installed part")
endif()
math(EXPR readme_begin "${readme_begin} + 25")
math(EXPR readme_length "${readme_end} - ${readme_begin}")
string(SUBSTRING "${readme_text}" ${readme_begin} ${readme_length} readme_user_part)
string(STRIP "${readme_user_part}" readme_user_part)
file(WRITE ${packaging_out}/README.md "# Tresmolvadin\n\n${readme_user_part}\n")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)

if(UNIX AND NOT APPLE)
    include(${CMAKE_CURRENT_LIST_DIR}/packaging_unix.cmake)
else()
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${packaging_out}/README.md
            DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT bkbin)
endif()

set(CPACK_PACKAGE_NAME tresmolvadin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tresmolvadin project")
set(CPACK_PACKAGE_CONTACT "Tresmolvadin project <tresmolvadin@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_TRESMOLVADIN_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_remove_build_notes.cmake)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL bkbin)
if(TARGET tresmolvadin)
    list(APPEND CPACK_COMPONENTS_ALL tresmolvadin)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tresmolvadin)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries each program links (Qt, the C++ runtime) become its
# package's dependencies, with the versions found at build time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Each package's description: the first line is its summary, then the
# extended description, lines under 80 characters. No common summary, which
# CPack would put before both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_BKBIN_PACKAGE_NAME bkbin)
set(CPACK_DEBIAN_BKBIN_DESCRIPTION [[
convert BK program files between plain and BK-BIN form
bkbin prepares program files for the BK home computer from scripts and
Makefiles: it turns a plain program file into a BK-BIN file (load address
and length before the data), a BK-BIN file back into a plain file, rewrites
the load address of BK-BIN files and describes them. It needs no graphical
libraries; the window program is in the package tresmolvadin.]])
set(CPACK_DEBIAN_TRESMOLVADIN_PACKAGE_NAME tresmolvadin)
set(CPACK_DEBIAN_TRESMOLVADIN_DESCRIPTION "\
window program converting BK program files to and from BK-BIN
Tresmolvadin prepares program files for the BK home computer: it turns a
plain program file into a BK-BIN file (load address and length before the
data), a BK-BIN file back into a plain file, and rewrites the load address
of a BK-BIN file. Files are dropped onto its window or given on its command
line; every step is logged, in Russian. tresmolvadin-disk browses and
changes BK floppy disk images (MK-DOS, ANDOS; MicroDOS and RT-11 are read):
programs are dragged out as BK-BIN files and dropped in, folders made and
files deleted, each change one whole write of the image. These are the
window programs, product version ${TRESMOLVADIN_PRODUCT_VERSION}; the command-line tool is in
the package bkbin.")
# Qt's own texts (standard buttons and dialogs) in Russian, loaded at run time.
set(CPACK_DEBIAN_TRESMOLVADIN_PACKAGE_DEPENDS "qt6-translations-l10n")

include(CPack)
