# SPDX-License-Identifier: MIT
# Sourced by scripts/test and scripts/tidy: the build folder of a configure preset of
# CMakePresets.json, which puts "default" into build/ and every other NAME into build-NAME/.
preset_dir() {
  if [ "$1" = default ]; then echo build; else echo "build-$1"; fi
}
