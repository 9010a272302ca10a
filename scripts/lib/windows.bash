# SPDX-License-Identifier: MIT
# Sourced by scripts/test-windows and scripts/bench: the pieces of the Windows cross-build, all in
# build-windows/ of the clone except Qt, which scripts/windows-qt keeps in a per-machine cache.
#   windows_init             the folders and tools; call first (needs $root, the clone);
#                            OVRIN_WINDOWS_BUILD names another folder than build-windows/
#   windows_dependencies     packages, hidapi and GoogleTest (built once into the cross prefix),
#                            the header-only libraries, Qt; exports OVRIN_CROSS_PREFIX, OVRIN_QT_PREFIX
#   windows_wine_prefix      the build's own Wine prefix, made once, with Wine's Tahoma in its fonts
#   windows_configure DIR [CMAKE ARGUMENTS...]   the cross-build of the tree into DIR
#   wine_server_start, wine_server_stop          one Wine server for a group of runs
source "$root/scripts/lib/debian-source.bash"

# The hidapi the Linux build links, from the same Debian archive, its .dsc checked against a pinned
# SHA-256 before anything of it is unpacked or built.
hidapi_version=0.13.1-1
hidapi_dsc_sha256=92ddd3bada49c1f58eef14fdd9172d0ac15abcfe216777890fae325ca4513ab0

windows_init() {
  build=${OVRIN_WINDOWS_BUILD:-$root/build-windows}
  deps=$build/deps
  prefix=$build/prefix
  mkdir -p "$deps" "$prefix"
  toolchain=$root/cmake/mingw-w64-x86_64.cmake
  jobs=${OVRIN_JOBS:-$(nproc)}
  wine_loader=/usr/lib/wine/wine64
  [ -x "$wine_loader" ] || wine_loader=$(command -v wine64 || command -v wine)
  wineserver=/usr/lib/wine/wineserver64
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
}

windows_build_hidapi() {
  debian_source hidapi "$hidapi_version" "$hidapi_dsc_sha256" "$deps/hidapi-src"
  rm -rf "$deps/hidapi-build"
  cmake -S "$deps/hidapi-src/hidapi" -B "$deps/hidapi-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$deps/hidapi-build" -j "$jobs" >/dev/null
  cmake --install "$deps/hidapi-build" >/dev/null
  touch "$prefix/.hidapi-$hidapi_version"
}

windows_build_gtest() {
  rm -rf "$deps/gtest-build"
  cmake -S /usr/src/googletest -B "$deps/gtest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$deps/gtest-build" -j "$jobs" >/dev/null
  cmake --install "$deps/gtest-build" >/dev/null
  touch "$prefix/.gtest-$1"
}

windows_dependencies() {
  scripts/deps windows
  [ -e "$prefix/.hidapi-$hidapi_version" ] || {
    echo "scripts/${0##*/}: building hidapi $hidapi_version"
    windows_build_hidapi
  }
  local gtest_version
  gtest_version=$(dpkg-query -W -f='${Version}' googletest)
  [ -e "$prefix/.gtest-$gtest_version" ] || {
    echo "scripts/${0##*/}: building GoogleTest $gtest_version"
    windows_build_gtest "$gtest_version"
  }
  # Header-only libraries: their headers and CMake package files, which find their prefix from
  # where they stand.
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -a /usr/include/CLI /usr/include/nlohmann "$prefix/include/"
  cp -a /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  export OVRIN_CROSS_PREFIX=$prefix
  # Qt's prefix is the last line scripts/windows-qt prints; it says on standard error what it does.
  OVRIN_QT_PREFIX=$(scripts/windows-qt | tail -n 1)
  export OVRIN_QT_PREFIX
}

# No display unless a run asks for one, no Mono or Gecko installers. Wine finds no fonts of
# Debian's fonts-wine by itself: without Tahoma, the face of Windows' dialogs, Qt's default font
# falls to the first family there is, a serif.
windows_wine_prefix() {
  export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    echo "scripts/${0##*/}: making the Wine prefix"
    "$wine_loader" wineboot --init >/dev/null 2>&1
  fi
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp -u /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
}

windows_configure() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_PREFIX_PATH="$OVRIN_CROSS_PREFIX;$OVRIN_QT_PREFIX" "$@" >/dev/null
}

# One Wine server for the runs that follow, up before the first and kept until wine_server_stop,
# and Wine's own services started by one run of a program with no pipes: a server or service that
# a test started would inherit that test's output pipe and hold it open after the test exits.
wine_server_start() {
  "$wineserver" --kill >/dev/null 2>&1 || true  # one left from a run that was stopped: this prefix is ours
  "$wineserver" --persistent </dev/null >/dev/null 2>&1
  "$wine_loader" "$1" --version </dev/null >/dev/null 2>&1
}

wine_server_stop() {
  "$wineserver" --kill >/dev/null 2>&1 || true
  "$wineserver" --wait >/dev/null 2>&1 || true
}
