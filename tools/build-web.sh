#!/usr/bin/env bash
# Builds the browser version into build/web/ and runs the unit tests under node.
#   tools/build-web.sh            install what is missing, libraries (once), game, unit tests
#   tools/build-web.sh --no-test  skip the unit tests
# The SDL2 family, freetype and harfbuzz are built from Debian's source packages once into
# ${HT_WEB_CACHE:-~/.cache/horror-trivia-web} and reused until that folder is removed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
run_tests=1
[ "${1:-}" = "--no-test" ] && run_tests=0
jobs=${HT_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}  # a shared machine: at most 6

# --- Debian packages -------------------------------------------------------------------------
packages=(
  cmake ninja-build pkg-config dpkg-dev emscripten node-acorn
  libsimpleini-dev nlohmann-json3-dev libcli11-dev googletest
  optipng webp libjxl-devtools brotli sox vorbis-tools chromium python3 python3-cairo python3-pil
  python3-numpy python3-fonttools
)
# node and npm may come from another repository's nodejs package.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
tools/setup-debian.sh --only "${packages[@]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)

# The JS optimiser of Debian's emscripten finds acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emver=$(emcc --version | head -n 1 | sed 's/.* \([0-9][0-9.]*\) .*/\1/')

# --- Libraries (once) ------------------------------------------------------------------------
# Bump when the library list or their options change: a new key means a fresh cache folder.
lib_key="emsdk-${emver}-libs-7"
cache=${HT_WEB_CACHE:-$HOME/.cache/horror-trivia-web}
prefix="$cache/$lib_key"
lib_sources=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype harfbuzz libwebp)

ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
    return
  fi
  # Source lists for the same suites as the binary ones.
  local list=/etc/apt/sources.list.d/horror-trivia-src.sources
  sed -n 's/^Types: deb$/Types: deb-src/p; /^\(URIs\|Suites\|Components\|Signed-By\):/p; /^$/p' \
    /etc/apt/sources.list.d/debian.sources 2>/dev/null | "${as_root[@]}" tee "$list" >/dev/null
  if [ ! -s "$list" ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/horror-trivia-src.list >/dev/null
    "${as_root[@]}" rm -f "$list"
  fi
  "${as_root[@]}" apt-get update
}

# Each source package at the newest version the mirror still has (a security update's tarball
# can vanish before the index catches up). apt checks the files against the signed index, so
# dpkg-source's note that it has no uploader keyring is left unshown.
fetch_sources() {
  local dir=$1 pkg version ok
  mkdir -p "$dir"
  (
    cd "$dir"
    for pkg in "${lib_sources[@]}"; do
      ok=0
      for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq); do
        if apt-get source -qq --download-only "$pkg=$version" >/dev/null 2>&1; then
          ok=1
          break
        fi
        echo "web: $pkg $version is not on the mirror; trying an older one"
      done
      [ "$ok" = 1 ] || { echo "web: cannot download the source of $pkg" >&2; exit 1; }
    done
    for dsc in *.dsc; do
      dpkg-source -x "$dsc" >/dev/null 2>&1 || { echo "web: cannot unpack $dsc" >&2; exit 1; }
    done
  )
}

# emcmake cmake for one library: $1 source folder, $2 build folder, then options. Built for
# size: every byte of code is a byte a phone waits for before the first frame.
build_lib() {
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" "$@" >"$bld.log" 2>&1 ||
    { tail -n 30 "$bld.log"; return 1; }
  cmake --build "$bld" -j "$jobs" >>"$bld.log" 2>&1 || { tail -n 30 "$bld.log"; return 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -n 30 "$bld.log"; return 1; }
}

# The decoder only: the page's pictures are lossless WebP where that is smaller than PNG.
# Built for speed, not size: the first frame waits for its pictures, which decode in a quarter
# of the time they take at -Os (the menu's: 12 ms against 43 ms in node, at 1x) for 9 kB more
# code (as Brotli). No SIMD: that would shut out Safari before 16.4.
build_webp() {
  build_lib "$1"/libwebp-*/ "$2/webp" -DCMAKE_BUILD_TYPE=Release \
    -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF \
    -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF \
    -DWEBP_BUILD_EXTRAS=OFF
}

# PNG through its bundled stb_image (saving through miniz), WebP through libwebp; the game's
# pictures are nothing else, so no other loader takes room in the page.
build_image() {
  local off=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF XCF XPM XV; do
    off+=("-DSDL2IMAGE_$f=OFF")
  done
  build_lib "$1"/libsdl2-image-*/ "$2/image" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    "${off[@]}" -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_WEBP=ON \
    -DSDL2IMAGE_WEBP_SHARED=OFF
}

# HarfBuzz shapes the game's texts: printable ASCII in two glyf fonts with no variations,
# colour, bitmaps or AAT tables, in SDL_ttf's horizontal runs. What those never reach stays
# out (its own size options); its trace calls take the function's name as an argument even
# with tracing off, so the name is made empty rather than kept as 160 kB of strings.
build_harfbuzz() {
  local off=() f
  for f in AAT LEGACY BORING_EXPANSION MT ATEXIT BUFFER_MESSAGE BUFFER_SERIALIZE BUFFER_VERIFY \
    BITMAP CFF COLOR DRAW ERRNO FACE_COLLECT_UNICODES GETENV LAYOUT_FEATURE_PARAMS \
    LAYOUT_COLLECT_GLYPHS LAYOUT_RARELY_USED LAYOUT_UNUSED MATH META METRICS MMAP NAME OPEN \
    SETLOCALE OT_FONT_GLYPH_NAMES OT_SHAPE_FRACTIONS STYLE VAR VERTICAL; do
    off+=("-DHB_NO_$f")
  done
  build_lib "$1"/harfbuzz-*/ "$2/harfbuzz" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    "-DCMAKE_CXX_FLAGS=${off[*]} -D__PRETTY_FUNCTION__=\\\"\\\""
}

# SDL without what the page never calls: no iconv (SDL's own UTF-8/UTF-16/UCS converters are
# all the game needs; musl's brings its CJK tables), no haptics, sensors, power or locale, no
# disk or offscreen drivers, no YUV. The dummy drivers stay: the unit tests run on them.
build_sdl() {
  build_lib "$1"/libsdl2-2*/ "$2/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_SYSTEM_ICONV=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF -DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0
}

build_libraries() {
  local work="$cache/work-$$"
  stage="$work/prefix"
  rm -rf "$work"
  mkdir -p "$work/build"
  ensure_deb_src
  fetch_sources "$work/src"
  local s="$work/src" b="$work/build"
  echo "web: building freetype"
  # Only what the game's fonts need (tools/web/web-freetype/): TrueType, auto-hinted, anti-aliased.
  build_lib "$s"/freetype-*/ "$b/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    "-DCMAKE_C_FLAGS=-I$root/tools/web/web-freetype -DFT_CONFIG_MODULES_H=\\\"ht_ftmodule.h\\\" -DFT_CONFIG_OPTIONS_H=\\\"ht_ftoption.h\\\""
  echo "web: building harfbuzz"
  build_harfbuzz "$s" "$b"
  echo "web: building SDL2"
  build_sdl "$s" "$b"
  echo "web: building SDL2_ttf"
  build_lib "$s"/libsdl2-ttf-*/ "$b/ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF
  echo "web: building libwebp"
  build_webp "$s" "$b"
  echo "web: building SDL2_image"
  build_image "$s" "$b"
  echo "web: building SDL2_mixer"
  build_lib "$s"/libsdl2-mixer-*/ "$b/mixer" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  echo "web: building googletest"
  # With WebAssembly's own exceptions, as the tests are built.
  build_lib /usr/src/googletest "$b/gtest" -DINSTALL_GTEST=ON -DCMAKE_CXX_FLAGS=-fwasm-exceptions
  # Only a finished prefix is ever seen under its real name.
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
}

if [ ! -f "$prefix/lib/libSDL2_mixer.a" ]; then
  mkdir -p "$cache"
  start=$(date +%s)
  build_libraries
  echo "web: libraries built in $(($(date +%s) - start)) s into $prefix"
fi

# --- Assets: the same files, smaller (cached by content) ----------------------------------
out="$root/build/web"
cmake_dir="$root/build/web-cmake"
packed="$cmake_dir/assets"
# The smallest lossless form of a picture: lossless WebP (-exact keeps the colour under clear
# pixels too), or the PNG recompressed. The name stays: SDL_image reads a file by its content,
# so the manifest and the loaders need no change.
pack_png() {
  local src=$1 dst=$2 sum cached tmp
  sum=$(sha256sum "$src" | cut -c1-64)
  cached="$cache/png/$sum"
  if [ ! -f "$cached" ]; then
    tmp="$cached.tmp.$$"
    cp "$src" "$tmp"
    cwebp -quiet -lossless -z 6 -exact -metadata none "$src" -o "$tmp.webp"
    if [ "$(stat -c %s "$tmp.webp")" -lt "$(stat -c %s "$tmp")" ]; then
      mv "$tmp.webp" "$tmp"
    else
      rm -f "$tmp.webp"
      optipng -quiet -o1 -strip all -out "$tmp.png" "$src"
      if [ "$(stat -c %s "$tmp.png")" -lt "$(stat -c %s "$tmp")" ]; then
        mv "$tmp.png" "$tmp"
      fi
      rm -f "$tmp.png"
    fi
    mv "$tmp" "$cached"
  fi
  cmp -s "$cached" "$dst" || cp "$cached" "$dst"
}

# Any picture: lossy WebP where butteraugli finds no visible difference at the size a phone
# shows it (tools/web/web_backdrop.py), when that is smaller than the lossless form.
pack_picture() {
  local src=$1 dst=$2 sum cached tmp
  sum=$(cat "$src" tools/web/web_backdrop.py | sha256sum | cut -c1-64)
  cached="$cache/backdrop/$sum"
  if [ ! -f "$cached" ]; then
    tmp="$cached.tmp.$$"
    pack_png "$src" "$tmp.lossless"
    echo "web: ${src#assets/} $(/usr/bin/python3 tools/web/web_backdrop.py "$src" "$tmp")"
    if [ ! -f "$tmp" ] || [ "$(stat -c %s "$tmp")" -ge "$(stat -c %s "$tmp.lossless")" ]; then
      mv "$tmp.lossless" "$tmp"
    fi
    rm -f "$tmp.lossless"
    mv "$tmp" "$cached"
  fi
  cmp -s "$cached" "$dst" || cp "$cached" "$dst"
}

# A font cut down to the characters the game can draw: printable ASCII (the bank reader turns
# every other byte into '?', and the game's own texts are ASCII); hinting and kerning kept, so
# every glyph is drawn exactly as from the whole font.
pack_font() {
  local src=$1 dst=$2 sum cached
  sum=$(sha256sum "$src" | cut -c1-64)
  cached="$cache/font/$sum-ascii"
  if [ ! -f "$cached" ]; then
    /usr/bin/python3 -m fontTools.subset "$src" --unicodes=U+0020-007E --layout-features='*' \
      --glyph-names --notdef-outline --name-IDs='*' --name-languages='*' --hinting \
      --output-file="$cached.tmp.$$"
    mv "$cached.tmp.$$" "$cached"
  fi
  cmp -s "$cached" "$dst" || cp "$cached" "$dst"
}
# A sound, made again smaller from the generator's own source (tools/web/web_music.py); one the
# generator does not make goes as it is.
pack_music() {
  local src=$1 dst=$2 sum cached name
  name=$(basename "$src" .ogg)
  sum=$(printf '%s\n' "$name" | cat - "$src" tools/web/web_music.py tools/assetgen/sounds.py |
    sha256sum | cut -c1-64)
  cached="$cache/music/$sum"
  if [ ! -f "$cached" ]; then
    if ! /usr/bin/python3 tools/web/web_music.py "$name" "$cached.tmp.$$"; then
      cp "$src" "$cached.tmp.$$"
    fi
    mv "$cached.tmp.$$" "$cached"
  fi
  cmp -s "$cached" "$dst" || cp "$cached" "$dst"
}
export -f pack_png pack_picture pack_font pack_music
export cache

pack_assets() {
  mkdir -p "$cache/png" "$cache/backdrop" "$cache/font" "$cache/music" "$packed"
  # Files gone from assets/ go from the pack too.
  (cd "$packed" && find . -type f) | while read -r f; do
    [ -f "assets/$f" ] || rm -f "$packed/$f"
  done
  # The page has its own icons; the window icon has no window to go on. The about page is a
  # page of its own beside the game's.
  rm -rf "$packed/icons"
  # The question sets' sources and allow-list are for their writers, not the game.
  find assets -type f ! -name README.md ! -path 'assets/icons/*' ! -name about.html \
    ! -name '*.sources.txt' ! -name not_give_aways.txt |
    while read -r f; do
    local dst="$packed/${f#assets/}"
    mkdir -p "$(dirname "$dst")"
    case "$f" in
      assets/sounds/*.ogg) printf 'pack_music\0%s\0%s\0' "$f" "$dst" ;;
      *.png) printf 'pack_picture\0%s\0%s\0' "$f" "$dst" ;;
      *.ttf) printf 'pack_font\0%s\0%s\0' "$f" "$dst" ;;
      *) cmp -s "$f" "$dst" || cp "$f" "$dst" ;;
    esac
  done | xargs -0 -r -n 3 -P "$jobs" bash -c '"$1" "$2" "$3"' _
}

# --- The game --------------------------------------------------------------------------------
start=$(date +%s)
mkdir -p "$cmake_dir"
pack_assets
echo "web: assets packed in $(($(date +%s) - start)) s"
start=$(date +%s)
node_bin=$(command -v node)
emcmake cmake -S . -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DHT_WERROR=ON \
  -DHT_BUILD_BENCH=OFF -DHT_WEB_PREFIX="$prefix" -DHT_WEB_OUT="$out" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$node_bin;--no-experimental-fetch" \
  >"$cmake_dir/configure.log" 2>&1 || { cat "$cmake_dir/configure.log"; exit 1; }
cmake --build "$cmake_dir" -j "$jobs"
echo "web: game and unit tests built in $(($(date +%s) - start)) s"

# --- The page around it ----------------------------------------------------------------------
mkdir -p "$out/icons"
cp web/a11y.js web/manifest.webmanifest "$out/"
# The style sheet and the page's scripts go inside the page (saves.js and page.js once the build
# has filled in page.js's sizes, below): nothing stands between the page and its first paint.
/usr/bin/python3 tools/web/inline_style.py web/index.html web/page.css "$out/index.html.in"
rm -f "$out/page.css" "$out/page.js"
# The about page behind WEBSITE, a page of its own beside the game's, with the font licences
# it links to.
mkdir -p "$out/fonts"
cp assets/about.html "$out/"
cp assets/fonts/*.LICENSE.txt "$out/fonts/"
# The game's files in the page's packages (tools/web/packages.txt): the menu's, loaded before
# the first frame, then the first level screen's and question's, then the rest. The page asks
# for each and puts its files in place itself (a loader script of the packager's would be one
# more request, and its own request for the data would wait for that script).
rm -f "$out/horror-trivia-rest.js" "$out"/horror-trivia-rest.js.*
/usr/bin/python3 tools/web/packages.py "$packed" tools/web/packages.txt "$out" \
  "$cmake_dir/packages.json"
# The page's icon (the drawing, 3 kB, which the manifest names too), and the manifest's (the
# home screen's) sizes; no others.
rm -f "$out/icons/icon_48.png" "$out/icons/icon_128.png"
cp assets/icons/icon.svg "$out/icons/"
# Home-screen sizes, drawn by the asset generator's own icon code; the maskable one keeps the
# picture inside the middle 80 % that every mask shape leaves.
if [ ! -f "$out/icons/icon_maskable_512.png" ] ||
  [ tools/assetgen/icons.py -nt "$out/icons/icon_maskable_512.png" ] ||
  [ tools/web/home_icons.py -nt "$out/icons/icon_maskable_512.png" ]; then
  /usr/bin/python3 tools/web/home_icons.py "$out/icons"
  for f in icon_192 icon_512 icon_maskable_512; do
    optipng -quiet -o7 -strip all "$out/icons/$f.png"
  done
fi
(
  cd "$out"
  # A Brotli and a gzip copy beside each file they make smaller (every text file; not WebP or
  # Vorbis, which neither can shrink), for servers that send them (tools/web/serve-web.sh does);
  # rewritten only when the file changed, so its date (a validator) stays. index.html and
  # sw.js are made below, and compressed there.
  compress() {
    local f=$1
    if [ ! -f "$f.gz" ] || [ "$f" -nt "$f.gz" ]; then
      gzip -9 -n -k -f "$f"
    fi
    if [ ! -f "$f.br" ] || [ "$f" -nt "$f.br" ]; then
      brotli -q 11 -k -f "$f"
    fi
    # Worth it only where it saves a tenth (a few bytes of WebP are no gain).
    if [ $(($(stat -c %s "$f.br") * 10)) -gt $(($(stat -c %s "$f") * 9)) ]; then
      rm -f "$f.gz" "$f.br"
    fi
  }
  find . -name '*.gz' -o -name '*.br' | while read -r c; do
    [ -f "${c%.*}" ] || rm -f "$c"
  done
  find . -type f ! -name '*.gz' ! -name '*.br' ! -name '*.new' ! -name '*.in' \
    ! -name index.html ! -name sw.js | sort | while read -r f; do
    compress "$f"
  done
  # The progress bar's measure: the bytes of what loads before the first frame.
  sed -e "s|@WASM_BYTES@|$(stat -c %s horror-trivia.wasm)|" "$root/web/page.js" >page.js.in
  /usr/bin/python3 "$root/tools/web/inline_script.py" index.html.in page.js.in \
    "$root/web/saves.js" index.html.new "$cmake_dir/packages.json"
  rm -f index.html.in page.js.in
  cmp -s index.html.new index.html && rm -f index.html.new || mv index.html.new index.html
  # index.html is cached as "./", the address the page is opened at. The manifest's icons are
  # the browser's to fetch when it installs the page (it keeps its own copies): the game offline
  # never shows them, so a first visit does not bring them.
  files=$(find . -type f ! -name sw.js ! -name index.html ! -name '*.gz' ! -name '*.br' ! -name '*.new' \
    ! -name '*.in' ! -path './icons/icon_192.png' ! -path './icons/icon_512.png' \
    ! -path './icons/icon_maskable_512.png' |
    sed 's|^\./||' | sort)
  version=$(printf '%s\n' index.html $files | xargs sha256sum | sha256sum | cut -c1-16)
  list=$(printf '"./",'; printf '"%s",' $files)
  sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%,}|" "$root/web/sw.js" >sw.js.new
  cmp -s sw.js.new sw.js && rm -f sw.js.new || mv sw.js.new sw.js
  compress index.html
  compress sw.js
)
first=(horror-trivia.js horror-trivia.wasm horror-trivia.data)
echo "web: before the first frame $(cd "$out" && cat index.html "${first[@]}" | wc -c) bytes," \
  "$(cd "$out" && cat index.html "${first[@]/%/.gz}" | wc -c) with gzip," \
  "$(cd "$out" && cat index.html "${first[@]/%/.br}" | wc -c) with Brotli; after it" \
  "$(cd "$out" && cat horror-trivia-*.data | wc -c)"

if [ "$run_tests" = "1" ]; then
  start=$(date +%s)
  ctest --test-dir "$cmake_dir" --output-on-failure -j "$jobs"
  echo "web: unit tests ran in $(($(date +%s) - start)) s"
fi
echo "web: serve it with tools/web/serve-web.sh"
