# The Debian package (cpack -G DEB in a build configured with -DHT_DEB=ON; tools/build-deb.sh).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The maintainer: a name, and an address only where one was given (-DHT_MAINTAINER_EMAIL).
if(HT_MAINTAINER_NAME STREQUAL "" OR HT_MAINTAINER_NAME MATCHES "[<>,\n]")
  message(FATAL_ERROR "HT_MAINTAINER_NAME '${HT_MAINTAINER_NAME}': a name, without <, > or commas")
endif()
set(HT_MAINTAINER "${HT_MAINTAINER_NAME}")
if(HT_MAINTAINER_EMAIL)
  if(NOT HT_MAINTAINER_EMAIL MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+$")
    message(FATAL_ERROR "HT_MAINTAINER_EMAIL '${HT_MAINTAINER_EMAIL}' is not a plain address")
  endif()
  string(APPEND HT_MAINTAINER " <${HT_MAINTAINER_EMAIL}>")
endif()
set(HT_DEB_REVISION 1)

# The package's version grows with every commit: the project's version at the commit that set
# it, then VERSION+git<N>.<commit> for the N commits after it, so a newer build installs over an
# older one (and under the next release). A tree without its history packs the plain version.
set(HT_PACKAGE_VERSION "${PROJECT_VERSION}")
find_package(Git QUIET)
if(GIT_EXECUTABLE)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${CMAKE_SOURCE_DIR}" source)
  endif()
  if(rc EQUAL 0 AND top STREQUAL source)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" log -1 --format=%H
                            "-Gproject\\(horror_trivia VERSION" -- CMakeLists.txt
                    OUTPUT_VARIABLE base OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(base)
      set(range "${base}..HEAD")
    else()
      set(range HEAD)
    endif()
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-list --count ${range}
                    OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(count MATCHES "^[1-9][0-9]*$" AND head MATCHES "^[0-9a-f]+$")
      set(HT_PACKAGE_VERSION "${PROJECT_VERSION}+git${count}.${head}")
    endif()
  endif()
endif()
message(STATUS "Package: horror-trivia ${HT_PACKAGE_VERSION}-${HT_DEB_REVISION}")

set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/horror-trivia")

# The upstream release notes, and Debian's changelog: an entry per released version.
set(changelog "${CMAKE_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/CHANGELOG.md > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
add_custom_target(ht_changelog ALL DEPENDS ${changelog})
# The copyright file, with the game's page and maintainer as its source and contact when given.
file(READ "${CMAKE_SOURCE_DIR}/dist/copyright" copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/dist/copyright")
set(upstream "Upstream-Name: Horror Trivia\n")
if(HT_MAINTAINER_EMAIL)
  string(APPEND upstream "Upstream-Contact: ${HT_MAINTAINER}\n")
endif()
if(HT_HOMEPAGE)
  string(APPEND upstream "Source: ${HT_HOMEPAGE}\n")
endif()
string(REPLACE "Upstream-Name: Horror Trivia\n" "${upstream}" copyright "${copyright}")
ht_write_if_changed("${CMAKE_BINARY_DIR}/copyright" "${copyright}")
install(FILES ${CMAKE_BINARY_DIR}/copyright ${changelog} DESTINATION ${doc_dir})

set(deb_changelog "${CMAKE_BINARY_DIR}/changelog.Debian.gz")
add_custom_command(OUTPUT ${deb_changelog}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/release_notes.py debian-changelog
          --package horror-trivia --revision ${HT_DEB_REVISION} --maintainer ${HT_MAINTAINER}
          --snapshot ${HT_PACKAGE_VERSION} --output ${deb_changelog} ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/tools/release_notes.py
  VERBATIM)
add_custom_target(ht_deb_changelog ALL DEPENDS ${deb_changelog})
install(FILES ${deb_changelog} DESTINATION ${doc_dir})
# Without a maintainer's address (a build for oneself) the maintainer fields hold the name
# alone, where Debian wants an address: lintian is told so, rather than shown a made-up one.
file(READ "${CMAKE_SOURCE_DIR}/dist/lintian-overrides" overrides)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/dist/lintian-overrides")
if(NOT HT_MAINTAINER_EMAIL)
  string(APPEND overrides "\
# Built without -DHT_MAINTAINER_EMAIL: the maintainer, here and in the changelog's trailers, is a
# name with no address.
horror-trivia: malformed-contact Maintainer *
horror-trivia: syntax-error-in-debian-changelog \"badly formatted trailer line\" *
horror-trivia: syntax-error-in-debian-changelog \"found start of entry where expected more change data or trailer\" *
horror-trivia: syntax-error-in-debian-changelog \"found eof where expected more change data or trailer\" *
")
endif()
ht_write_if_changed("${CMAKE_BINARY_DIR}/lintian-overrides" "${overrides}")
install(FILES ${CMAKE_BINARY_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME horror-trivia)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horror-trivia)
set(CPACK_PACKAGE_VERSION ${HT_PACKAGE_VERSION})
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
if(HT_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${HT_HOMEPAGE}")
endif()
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
