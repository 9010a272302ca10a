# SPDX-License-Identifier: MIT
# Sourced by scripts/test-windows and scripts/bench: the pieces of the Windows cross-build, all in
# build-windows/ of the clone except Qt, which scripts/windows-qt keeps in a per-machine cache.
#   windows_init             the folders and tools; call first (needs $root, the clone);
#                            OVRIN_WINDOWS_BUILD names another folder than build-windows/
#   windows_dependencies     packages, hidapi and GoogleTest (built once into the cross prefix),
#                            the header-only libraries, Qt; exports OVRIN_CROSS_PREFIX, OVRIN_QT_PREFIX
#   windows_wine_prefix      the build's own Wine prefix, made once, with Wine's Tahoma in its fonts
#   windows_configure DIR [CMAKE ARGUMENTS...]   the cross-build of the tree into DIR
#   wine_server_start PROGRAM, wine_server_stop  one Wine server for a group of runs
#   windows_desktop_run DIR  the suites of the label "desktop" on a virtual display, Wine drawing
#                            the windows' frames; screenshots into DIR/screenshots
#   windows_with_display COMMAND...  COMMAND with a virtual display of its own
#   windows_bench_environment DIR    what the build's programs need to run from it under Wine
#   windows_package_check DIR  the installer installed silently, its programs run, uninstalled,
#                            nothing left; the zip's contents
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
  windows_find_wine
}

# Wine may not be installed yet on a fresh machine: windows_dependencies looks again after it
# installs the packages.
windows_find_wine() {
  wine_loader=/usr/lib/wine/wine64
  [ -x "$wine_loader" ] || wine_loader=$(command -v wine64 || command -v wine || true)
  wineserver=/usr/lib/wine/wineserver64
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)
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
  windows_find_wine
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
# falls to the first family there is, a serif. Marlett draws the title bars' buttons; System
# (Wine's raster copy, as Windows' own is a raster face) is the intro's template face.
windows_wine_prefix() {
  # Nor menu entries of the host's desktop for what an installer puts in the Start menu.
  export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" DISPLAY=
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    echo "scripts/${0##*/}: making the Wine prefix"
    "$wine_loader" wineboot --init >/dev/null 2>&1
  fi
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp -u /usr/share/wine/fonts/{tahoma.ttf,tahomabd.ttf,marlett.ttf,vgasys.fon} "$fonts/"
  # Chinese in the menus Wine draws in Tahoma: the host's CJK face linked to it, as Windows links
  # its own CJK faces to its dialog face. Wine links only faces of its own folder. (Wine's title bars
  # still show no Chinese.)
  ln -sf /usr/share/fonts/opentype/noto/NotoSansCJK-{Regular,Bold}.ttc "$fonts/"
  windows_reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
    /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC\0NotoSansCJK-Bold.ttc,Noto Sans CJK SC Bold' /f
}

windows_configure() {
  local dir=$1
  shift
  # Release: what the packages carry, and the quickest to build.
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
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

windows_reg() {
  "$wine_loader" reg "$@" >/dev/null 2>&1
}

# Runs a command with DISPLAY set to a virtual display of its own, made for it and gone after.
windows_with_display() {
  local display_file xvfb status=0 i
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb=$!
  for i in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(cat "$display_file")
  rm -f "$display_file"
  "$@" || status=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  export DISPLAY=
  return "$status"
}

windows_desktop_suites() {
  local dir=$1 status=0
  # A virtual desktop: Wine draws the frames, title bars and system menus itself, as Windows does,
  # where no window manager would.
  windows_reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
  windows_reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f
  wine_server_start "$dir/cli/ovrin-config.exe"
  ctest --test-dir "$dir" --output-on-failure --repeat until-pass:3 -L desktop || status=$?  # as in test-windows
  wine_server_stop
  windows_reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f
  wine_server_stop
  return "$status"
}

windows_desktop_run() {
  local dir=$1 status=0
  rm -f "$dir"/screenshots/*.png
  windows_with_display windows_desktop_suites "$dir" || status=$?
  echo "screenshots in $dir/screenshots: $(cd "$dir/screenshots" && ls -- *.png 2>/dev/null | tr '\n' ' ')"
  return "$status"
}

# What the Windows programs of a build need to run under Wine from the build folder: Qt's DLLs on
# the Windows PATH, offscreen the suites' font folder.
windows_bench_environment() {
  local dir=$1 qt_dir
  qt_dir=$(sed -n 's/^Qt6_DIR:PATH=//p' "$dir/CMakeCache.txt")
  export WINEPATH="Z:$(cd "$qt_dir/../../../bin" && pwd)" WINEQT_QPA_FONTDIR="Z:$dir/tests/fonts"
}

windows_no_key() {
  ! windows_reg query "$1"
}

# Fails with a line naming what is wrong.
windows_expect() {
  local what=$1
  shift
  if ! "$@"; then
    echo "scripts/${0##*/}: $what" >&2
    return 1
  fi
}

windows_package_check() {
  local dir=$1 installer zip version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
  installer=$dir/ovrin-setup-$version-win64.exe
  zip=$dir/ovrin-setup-$version-win64.zip
  local name listing
  listing=$(cmake -E tar tf "$zip")
  for name in ovrin-setup.exe ovrin-config.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qt.conf \
    plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll translations/qtbase_zh_CN.qm \
    licenses/qt/LGPL-3.0-only.txt licenses/qt/SOURCE LICENSE README.md; do
    windows_expect "the zip lacks $name" grep -qx "ovrin-setup-$version-win64/$name" <<<"$listing"
  done

  local programs=$WINEPREFIX/drive_c/Program\ Files
  local target=$programs/Ovrin\ Setup
  local menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Ovrin\ Setup
  local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ovrin Setup'
  wine_server_stop
  windows_expect "a previous install is still there: $target" test ! -e "$target"
  # Silent, into the default folder; the server's end is the installer's (and its helpers').
  "$wine_loader" "$installer" /S </dev/null >/dev/null 2>&1
  "$wineserver" --wait
  for name in ovrin-setup.exe ovrin-config.exe Qt6Widgets.dll plugins/platforms/qwindows.dll \
    translations/qtbase_zh_CN.qm licenses/qt/LGPL-3.0-only.txt Uninstall.exe; do
    windows_expect "the installer did not install $name" test -e "$target/$name"
  done
  windows_expect "no Start-menu entry" test -e "$menu/Ovrin Setup.lnk"
  windows_expect "no uninstall entry in the registry" windows_reg query "$key"
  local out
  out=$("$wine_loader" "$target/ovrin-config.exe" --simulate version </dev/null 2>/dev/null)
  windows_expect "installed ovrin-config.exe --simulate version printed \"$out\"" test "$out" = SIM-V1.2
  out=$("$wine_loader" "$target/ovrin-setup.exe" --version </dev/null 2>/dev/null)
  windows_expect "installed ovrin-setup.exe --version printed \"$out\"" test "$out" = "ovrin-setup $version"
  "$wineserver" --kill >/dev/null 2>&1 || true
  "$wineserver" --wait

  "$wine_loader" "$target/Uninstall.exe" /S </dev/null >/dev/null 2>&1
  "$wineserver" --wait
  windows_expect "the uninstaller left $target" test ! -e "$target"
  windows_expect "the uninstaller left the Start-menu folder" test ! -e "$menu"
  windows_expect "the uninstaller left the registry's uninstall entry" windows_no_key "$key"
  windows_expect "the uninstaller left the registry's vendor key" windows_no_key 'HKLM\Software\Ovrin Setup'
  # NSIS runs its uninstaller from a copy in the user's Temp and leaves the copy's folder, empty, for
  # Windows to remove at the next start, as it does on Windows.
  local copy
  for copy in "$WINEPREFIX"/drive_c/users/*/Temp/~nsu*.tmp; do
    [ -e "$copy" ] || continue
    windows_expect "the uninstaller left files in $copy" test -z "$(ls -A "$copy")"
  done
  echo "$(basename "$installer"): installed silently, both programs ran from it, uninstalled, nothing left"
}
