# The installed AppStream metainfo: dist/horror-trivia.metainfo.xml with the game's page
# (-DHT_HOMEPAGE=https://.../) put in for @HOMEPAGE@, or without the homepage and the screenshots
# (which that page serves) when there is none. Sets HT_METAINFO, the file to install.
# Writes TEXT to FILE unless FILE already holds it (so an unchanged configure rebuilds nothing).
function(ht_write_if_changed file text)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${text}")
endfunction()

set(source "${CMAKE_SOURCE_DIR}/dist/horror-trivia.metainfo.xml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
file(READ "${source}" text)
if(HT_HOMEPAGE)
  # Written into XML and a package's control file: an address of plain characters only.
  if(NOT HT_HOMEPAGE MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%+-]*)?$")
    message(FATAL_ERROR "HT_HOMEPAGE '${HT_HOMEPAGE}' is not an http(s) address of plain characters")
  endif()
  # The screenshots' addresses are the page's with screenshots/ after it.
  set(page "${HT_HOMEPAGE}")
  if(NOT page MATCHES "/$")
    string(APPEND page "/")
  endif()
  string(REPLACE "@HOMEPAGE@" "${page}" text "${text}")
else()
  string(REGEX REPLACE "[ ]*<url type=\"homepage\">@HOMEPAGE@</url>\n" "" text "${text}")
  string(REGEX REPLACE "[ ]*<!-- The pictures [^>]*-->\n[ ]*<screenshots>.*</screenshots>\n" ""
         text "${text}")
endif()
if(text MATCHES "@HOMEPAGE@")
  message(FATAL_ERROR "dist/horror-trivia.metainfo.xml: @HOMEPAGE@ left where it cannot be removed")
endif()
set(HT_METAINFO "${CMAKE_BINARY_DIR}/horror-trivia.metainfo.xml")
ht_write_if_changed("${HT_METAINFO}" "${text}")
