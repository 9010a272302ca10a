# SPDX-License-Identifier: MIT
# Shared by scripts/web-demo, scripts/web-test and scripts/bench: the page built with emscripten
# into build-web/ (the site is build-web/web/site), and the pinned test runner installed from its
# lockfile with no browser download (the tests drive Debian's /usr/bin/chromium).
web_build() {
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web ${OVRIN_JOBS:+--parallel "$OVRIN_JOBS"}
}

web_site=build-web/web/site

web_modules() {
  command -v npm >/dev/null || scripts/deps npm >/dev/null
  if [ ! -d tests/web/node_modules/puppeteer-core ]; then
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
  fi
}

# The Linux ovrin-config the page is compared with: OVRIN_CONFIG, or one a build here holds, or a
# CLI-only build into build-web-cli/.
web_cli() {
  if [ -n "${OVRIN_CONFIG:-}" ]; then echo "$OVRIN_CONFIG"; return; fi
  local dir
  for dir in build-release build build-demo; do
    if [ -x "$dir/cli/ovrin-config" ]; then echo "$PWD/$dir/cli/ovrin-config"; return; fi
  done
  cmake -S . -B build-web-cli -G Ninja -DOVRIN_BUILD_GUI=OFF -DOVRIN_BUILD_TESTS=OFF >/dev/null
  cmake --build build-web-cli --target ovrin-config ${OVRIN_JOBS:+--parallel "$OVRIN_JOBS"} >/dev/null
  echo "$PWD/build-web-cli/cli/ovrin-config"
}
