# The Debian package (scripts/package.sh): cpack's DEB generator over the
# install of cmake/install.cmake, with the libraries the binaries need found
# by dpkg-shlibdeps and the CJK font the windows are laid out for.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voxa-assistant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Voxa developers")
set(CPACK_PACKAGE_CONTACT "The Voxa developers <voxa@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "assistant for the social parking game")
# The package holds what the install lays out, under the same prefix, so that
# the user unit's ExecStart names the packaged program.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section is for the games themselves, in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/voxa/assistant)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
# CPack writes the summary as the synopsis and indents these lines under it.
set(CPACK_PACKAGE_DESCRIPTION "The assistant plays the web-based social parking game for its player: it
signs in, shows the player's lot, cars and friends, parks, tickets, reports,
buys cars, reads the news and sends messages, and its timers ticket and
re-park without further input. It runs with a window or, one copy per
account, without one as a systemd user service.

The package also holds voxa-world, substitute game services for trying the
assistant out, and voxa-pack and voxa-inspect for the single-file edition.")
include(CPack)
