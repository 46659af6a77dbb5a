# The Debian package (cpack -G DEB in a build configured with -DHT_DEB=ON; tools/build-deb.sh).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(HT_MAINTAINER "The Horror Trivia team <team@horror-trivia.example>")
set(HT_DEB_REVISION 1)

set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/horror-trivia")

# The upstream release notes, and Debian's changelog: an entry per released version.
set(changelog "${CMAKE_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/CHANGELOG.md > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
add_custom_target(ht_changelog ALL DEPENDS ${changelog})
install(FILES dist/copyright ${changelog} DESTINATION ${doc_dir})

set(deb_changelog "${CMAKE_BINARY_DIR}/changelog.Debian.gz")
add_custom_command(OUTPUT ${deb_changelog}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/release_notes.py debian-changelog
          --package horror-trivia --revision ${HT_DEB_REVISION} --maintainer ${HT_MAINTAINER}
          --output ${deb_changelog} ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/tools/release_notes.py
  VERBATIM)
add_custom_target(ht_deb_changelog ALL DEPENDS ${deb_changelog})
install(FILES ${deb_changelog} DESTINATION ${doc_dir})
install(FILES dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME horror-trivia)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horror-trivia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Horror Trivia team")
set(CPACK_PACKAGE_CONTACT "${HT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trivia game about horror films")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Answer one question after another about horror films, with four answers
or a True/False choice. One wrong answer ends the game; ten right answers
make a level, and a hundred in a row win it with 550 points. A cheat shows
the right answer once per level.
.
The ten best scores are kept, and nine awards light up as the best score
passes each level.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${HT_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://horror-trivia.example/")
# Run-time dependencies come from the binary's own libraries (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The mixer is loaded when the sound device opens (SDL_LoadObject), so dpkg-shlibdeps cannot see
# it: it is named here, at the version the game was linked against before; then the font
# packages the font links point into (DebianFonts.cmake).
set(depends "libsdl2-mixer-2.0-0 (>= 2.6.0)" ${HT_FONT_PACKAGES})
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
# The menu's WEBSITE opens the page through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_strip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
