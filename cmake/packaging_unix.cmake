# The files of the two packages on Linux desktops: manual pages, the Debian
# copyright and changelog, the desktop entry, icons and AppStream metadata.
# Included from packaging.cmake.

# Debian wants manual pages and changelogs compressed with `gzip -9n` (no
# name or time stamp inside, so the build is reproducible).
function(tresmolvadin_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}.tmp
        COMMAND gzip -9n -f ${output}.tmp
        COMMAND ${CMAKE_COMMAND} -E rename ${output}.tmp.gz ${output}
        DEPENDS ${source} VERBATIM)
endfunction()

tresmolvadin_gzip(${packaging_dir}/debian/changelog ${packaging_out}/changelog.gz)
set(packaging_outputs ${packaging_out}/changelog.gz)

# bkbin(1) is made from the program's own --help and --version texts plus the
# sections of bkbin.h2m, so the page follows the program. A cross-built bkbin
# cannot run here, so cross builds have no page.
find_program(HELP2MAN_EXECUTABLE help2man)
if(CMAKE_CROSSCOMPILING)
    set(bkbin_man_page "")
elseif(NOT HELP2MAN_EXECUTABLE)
    message(WARNING "help2man not found: bkbin(1) is not built (scripts/packages/build.txt)")
    set(bkbin_man_page "")
else()
    set(bkbin_man_page ${packaging_out}/bkbin.1)
    add_custom_command(OUTPUT ${bkbin_man_page}
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
                ${HELP2MAN_EXECUTABLE} --no-info --no-discard-stderr
                --name "convert BK program files between plain and BK-BIN form"
                --include ${packaging_dir}/man/bkbin.h2m
                --output ${bkbin_man_page} $<TARGET_FILE:bkbin>
        DEPENDS bkbin ${packaging_dir}/man/bkbin.h2m VERBATIM)
    tresmolvadin_gzip(${bkbin_man_page} ${packaging_out}/bkbin.1.gz)
    list(APPEND packaging_outputs ${packaging_out}/bkbin.1.gz)
    install(FILES ${packaging_out}/bkbin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT bkbin)
endif()

foreach(component bkbin tresmolvadin)
    if(component STREQUAL "tresmolvadin" AND NOT TARGET tresmolvadin)
        continue()
    endif()
    install(FILES ${packaging_dir}/debian/copyright ${packaging_out}/changelog.gz ${packaging_out}/README.md
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${component} COMPONENT ${component})
endforeach()

if(TARGET tresmolvadin)
    configure_file(${packaging_dir}/man/tresmolvadin.1.in ${packaging_out}/tresmolvadin.1 @ONLY)
    tresmolvadin_gzip(${packaging_out}/tresmolvadin.1 ${packaging_out}/tresmolvadin.1.gz)
    list(APPEND packaging_outputs ${packaging_out}/tresmolvadin.1.gz)
    install(FILES ${packaging_out}/tresmolvadin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tresmolvadin)

    install(FILES ${packaging_dir}/tresmolvadin.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tresmolvadin)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${packaging_dir}/icons/hicolor/${size}x${size}/tresmolvadin.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT tresmolvadin)
    endforeach()
    install(FILES ${packaging_dir}/icons/tresmolvadin.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT tresmolvadin)
    configure_file(${packaging_dir}/tresmolvadin.metainfo.xml.in
                   ${packaging_out}/${TRESMOLVADIN_APPSTREAM_ID}.metainfo.xml @ONLY)
    install(FILES ${packaging_out}/${TRESMOLVADIN_APPSTREAM_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tresmolvadin)

    # The disk window: its page, entry, icons and metadata, and the MIME type
    # of BK disk images that its entry opens.
    configure_file(${packaging_dir}/man/tresmolvadin-disk.1.in ${packaging_out}/tresmolvadin-disk.1 @ONLY)
    tresmolvadin_gzip(${packaging_out}/tresmolvadin-disk.1 ${packaging_out}/tresmolvadin-disk.1.gz)
    list(APPEND packaging_outputs ${packaging_out}/tresmolvadin-disk.1.gz)
    install(FILES ${packaging_out}/tresmolvadin-disk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tresmolvadin)
    install(FILES ${packaging_dir}/tresmolvadin-disk.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tresmolvadin)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${packaging_dir}/icons/hicolor/${size}x${size}/tresmolvadin-disk.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT tresmolvadin)
    endforeach()
    install(FILES ${packaging_dir}/icons/tresmolvadin-disk.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT tresmolvadin)
    configure_file(${packaging_dir}/tresmolvadin-disk.metainfo.xml.in
                   ${packaging_out}/${TRESMOLVADIN_DISK_APPSTREAM_ID}.metainfo.xml @ONLY)
    install(FILES ${packaging_out}/${TRESMOLVADIN_DISK_APPSTREAM_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tresmolvadin)
    install(FILES ${packaging_dir}/mime/tresmolvadin.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT tresmolvadin)
endif()

add_custom_target(packaging_files ALL DEPENDS ${packaging_outputs})
