# The browser build (emscripten): SDL2 and its family from our own static libraries under
# HT_WEB_PREFIX (tools/build-web.sh builds them; emscripten's ports download from outside), the
# header-only libraries copied from the system, and the page put together in HT_WEB_OUT.
if(NOT HT_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DHT_WEB_PREFIX=<libraries> (use tools/build-web.sh)")
endif()
set(HT_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")

# Copied, not pointed at: /usr/include would bring the host's C library along.
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(COPY /usr/include/nlohmann /usr/include/CLI /usr/include/SimpleIni.h
     DESTINATION "${web_include}")

# The game and its tests throw and catch: with WebAssembly's own exceptions, not through
# JavaScript (smaller code, and no call through JavaScript around every call that may throw).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

function(ht_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${L_LIBS}")
endfunction()

set(p "${HT_WEB_PREFIX}")
ht_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
ht_web_library(CLI11::CLI11 INCLUDES "${web_include}")
ht_web_library(PkgConfig::SIMPLEINI INCLUDES "${web_include}")
# Full paths: a plain -lSDL2_mixer would make emscripten fetch its own port.
ht_web_library(SDL2::SDL2 INCLUDES "${p}/include/SDL2" LIBS "${p}/lib/libSDL2.a")
set(sdl_family SDL2_ttf SDL2_image webp SDL2_mixer harfbuzz freetype SDL2)
list(TRANSFORM sdl_family REPLACE "(.+)" "${p}/lib/lib\\1.a")
ht_web_library(PkgConfig::SDL2_EXTRA INCLUDES "${p}/include/SDL2" LIBS "${sdl_family}")
# The pictures' own decoder, called directly to decode a picture a piece at a time.
ht_web_library(PkgConfig::WEBP INCLUDES "${p}/include" LIBS "${p}/lib/libwebp.a")
ht_web_library(GTest::gtest INCLUDES "${p}/include" LIBS "${p}/lib/libgtest.a")
ht_web_library(GTest::gtest_main INCLUDES "${p}/include" LIBS "${p}/lib/libgtest_main.a;GTest::gtest")
ht_web_library(GTest::gmock INCLUDES "${p}/include" LIBS "${p}/lib/libgmock.a;GTest::gtest")

# The tests run under node, on the real file system.
set(HT_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The game: a .js and .wasm beside our own page (emscripten's .html output crashes at -O1+ in
# the version Debian ships), IDBFS for the saves. Its files come in packages that the page
# loads beside it and puts in place itself (tools/build-web.sh makes them).
function(ht_web_game target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HT_WEB_OUT}")
  target_link_options(${target} PRIVATE
    # SHELL: each pair kept whole (CMake drops a repeated option on its own).
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/sound.js"
    "SHELL:--post-js ${CMAKE_SOURCE_DIR}/web/post.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_canvas.js"
    -lidbfs.js
    # The page puts the packages' files in through it.
    -sFORCE_FILESYSTEM=1
    # About what a whole game uses; it grows if a run needs more.
    -sINITIAL_MEMORY=25165824
    # SDL's renderer uses no WebGL extension; enabling every one the browser has is a round
    # trip to the GPU process each, ~35 of them, all inside the renderer's opening.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # The page reaches the file system and the start's dependencies through these.
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','addRunDependency','removeRunDependency','FS_createPath','FS_createDataFile']"
    -sEXPORTED_FUNCTIONS=['_main','_ht_web_gesture','_ht_web_command','_ht_web_pause','_ht_web_files_arrived','_ht_web_press','_ht_web_spare','_ht_web_focus','_malloc','_free']
    # SDL's audio set-up calls these; a file, since the shell and ninja would eat the '$'.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
    -sENVIRONMENT=web)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js"
                                                        "${CMAKE_SOURCE_DIR}/web/sound.js"
                                                        "${CMAKE_SOURCE_DIR}/web/post.js"
                                                        "${CMAKE_SOURCE_DIR}/web/library_canvas.js")
endfunction()
