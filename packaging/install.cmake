# The install layout of a Linux game and the Debian package made from it.
#   <prefix>/games/vorlan                                the program
#   <prefix>/share/games/vorlan-didir/data/              the data, never written once installed
#   <prefix>/share/applications/vorlan-didir.desktop     the desktop menu's entry
#   <prefix>/share/icons/hicolor/NxN/apps/               the icons (tools/make_icons.py)
#   <prefix>/share/man/man6/vorlan.6                     the manual page
#   <prefix>/share/doc/vorlan-didir/copyright            the licences, the font's among them
# The program finds its data from its own place through this layout (foundation/game_path.cpp),
# so the tree can be moved or unpacked anywhere.

install(TARGETS vorlan RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/games/vorlan-didir/data
  PATTERN temp.txt EXCLUDE
  PATTERN temp-*.txt EXCLUDE
  PATTERN *.tmp EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/ DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vorlan.6 DESTINATION share/man/man6)

# The desktop entry names the program by its installed path, known only at install time
# (cmake --install --prefix may differ from the configured prefix).
install(CODE "
  set(VORLAN_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/games/vorlan\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/vorlan-didir.desktop.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/vorlan-didir.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/vorlan-didir.desktop\")
")

# The copyright file carries the font's licence as shipped beside the font.
file(READ ${CMAKE_SOURCE_DIR}/data/DXData/font10x18-LICENSE.txt VORLAN_FONT_COPYRIGHT)
string(REGEX MATCH "License: bitstream-vera\n[^\n]*(\n [^\n]*)*" VORLAN_FONT_LICENSE "${VORLAN_FONT_COPYRIGHT}")
if(NOT VORLAN_FONT_LICENSE)
  message(FATAL_ERROR "data/DXData/font10x18-LICENSE.txt holds no 'License: bitstream-vera' paragraph")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION share/doc/vorlan-didir)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlan-didir)
set(CPACK_PACKAGE_VERSION 0.13)
set(CPACK_PACKAGE_CONTACT "The Vorlan Didir developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based dungeon game in a grid of coloured characters")
set(CPACK_PACKAGE_DESCRIPTION "A knight climbs a tower floor by floor, fights the monsters of each floor,
picks up, equips and uses items, casts spells and finally faces the evil
sorcerer in the Throne Room. Every floor is built anew from map pieces.
Everything is an 80 x 40 grid of coloured character cells drawn from a
bitmap font, full screen or in a window.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, liblua5.4-0, libncursesw6")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
