# The manual page, made from the game's own --help and the hand-written dist/horror-trivia.h2m.

# A browser build has no binary to ask, and no manual.
if(HT_MANPAGE AND NOT EMSCRIPTEN)
  find_program(HT_HELP2MAN help2man)
  if(NOT HT_HELP2MAN)
    message(FATAL_ERROR "The manual page needs help2man (tools/setup-debian.sh installs it), "
                        "or configure with -DHT_MANPAGE=OFF")
  endif()
  set(man "${CMAKE_BINARY_DIR}/horror-trivia.6")
  # The version is given, not asked: a manual that names the commit would differ every commit.
  add_custom_command(OUTPUT ${man}.gz
    COMMAND ${HT_HELP2MAN} --no-info --section=6 --version-string=${PROJECT_VERSION}
            "--name=a trivia game about horror films"
            --include=${CMAKE_SOURCE_DIR}/dist/horror-trivia.h2m
            --output=${man} $<TARGET_FILE:horror-trivia>
    COMMAND gzip -9nf ${man}
    DEPENDS horror-trivia ${CMAKE_SOURCE_DIR}/dist/horror-trivia.h2m
    VERBATIM)
  add_custom_target(ht_manpage ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
