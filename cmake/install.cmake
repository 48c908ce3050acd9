# What `cmake --install` lays out under the prefix (GNUInstallDirs):
#
#   bin/                         voxa-assistant, voxa-world, voxa-inspect, voxa-pack
#   lib/voxa-assistant/          voxa-chart.so, voxa-sound.so
#   share/voxa-assistant/        01.wav, the prompt sound
#   share/applications/, share/metainfo/, share/icons/hicolor/
#   share/man/man1/, share/bash-completion/completions/
#   lib/systemd/user/            voxa-assistant@.service
#
# The program finds its modules and sound from its own folder
# (text/program_layout.h): the folders here and there come from the same
# variables of the top CMakeLists.txt.

install(TARGETS voxa-assistant voxa-world voxa-inspect voxa-pack
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS voxa-chart voxa-sound LIBRARY DESTINATION ${VOXA_INSTALL_MODULEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/sound/01.wav DESTINATION ${VOXA_INSTALL_SOUNDDIR})

# The desktop: its entry, the metadata software centres show, the icon.
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${VOXA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/assets/metainfo/${VOXA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/metainfo/${VOXA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/metainfo/${VOXA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/${VOXA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${VOXA_ICON_SIZES})
  install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/apps/${VOXA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages, written by help2man from each program's --help and
# --version (through cmake/help-for-man.sh) with the sections of
# assets/man/PROGRAM.h2m, compressed as Debian keeps them.
find_program(VOXA_HELP2MAN help2man REQUIRED)
set(man_pages)
foreach(program voxa-assistant voxa-world voxa-inspect voxa-pack)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  set(include ${PROJECT_SOURCE_DIR}/assets/man/${program}.h2m)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${VOXA_HELP2MAN} --no-info --section=1 --include=${include} --output=${page}
            "${PROJECT_SOURCE_DIR}/cmake/help-for-man.sh $<TARGET_FILE:${program}>"
    COMMAND gzip -9nf ${page}
    DEPENDS ${program} ${include} ${PROJECT_SOURCE_DIR}/cmake/help-for-man.sh
    VERBATIM)
  list(APPEND man_pages ${page}.gz)
endforeach()
add_custom_target(voxa-man ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/assets/completion/voxa-assistant
              ${PROJECT_SOURCE_DIR}/assets/completion/voxa-world
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The per-player user unit (ui/CMakeLists.txt writes it with the installed
# program's path), where systemd looks for the units of packages.
install(FILES ${PROJECT_BINARY_DIR}/systemd/voxa-assistant@.service
        DESTINATION lib/systemd/user)

# The package's notes: what it is under, and what changed.
set(VOXA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/voxa-assistant)
configure_file(${PROJECT_SOURCE_DIR}/assets/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(voxa-changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright
              ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${VOXA_DOCDIR})
