# SPDX-License-Identifier: MIT
# Sourced by the Windows scripts: fetches one pinned Debian source package and unpacks it.
#   debian_source NAME VERSION SHA256 DIR   DIR/NAME holds the unpacked source afterwards
#
# The machine's own Debian archive and release (read from its apt configuration, never changed)
# give one deb-src line in a private apt configuration under DIR/apt, so no system state is
# touched and no root is needed. apt checks the Sources index against the archive's signed
# Release file; the .dsc is then checked against the pinned SHA-256 before anything of it is
# unpacked, and dpkg-source checks the tarballs against the .dsc. dpkg-source also tries the
# uploader's signature on the .dsc, whose key is not on the machine (it is in Debian's
# debian-keyring, which is not installed): that attempt only prints gpgv's "Can't check
# signature: No public key", so its output goes to DIR/NAME.log, and the pin is what vouches for
# the file. One line says so.

debian_source() {
  local name=$1 version=$2 sha256=$3 dir=$4
  local apt=$dir/apt src=$dir/$name-download
  rm -rf "$apt" "$src" "${dir:?}/$name"
  mkdir -p "$apt/etc/sources.list.d" "$apt/etc/preferences.d" "$apt/state/lists/partial" \
    "$apt/cache/archives/partial" "$src"
  local archive
  archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' 2>/dev/null |
    awk '$2 !~ /-/ { print; exit }')
  [ -n "$archive" ] || archive="http://deb.debian.org/debian/ $(. /etc/os-release && echo "$VERSION_CODENAME")"
  local uri=${archive% *} release=${archive##* }
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release main" \
    >"$apt/etc/sources.list"
  local options=(
    -o Dir::Etc::SourceList="$apt/etc/sources.list" -o Dir::Etc::SourceParts="$apt/etc/sources.list.d"
    -o Dir::Etc::PreferencesParts="$apt/etc/preferences.d" -o Dir::State="$apt/state"
    -o Dir::State::Lists="$apt/state/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=true
    -o APT::Sandbox::User="$(id -un)" -qq
  )
  apt-get "${options[@]}" update
  (cd "$src" && apt-get "${options[@]}" source --download-only "$name=$version")
  local dsc
  dsc=$src/${name}_${version#*:}.dsc
  if ! echo "$sha256  $dsc" | sha256sum --check --status; then
    echo "scripts/${0##*/}: $dsc does not have the pinned SHA-256; not building it" >&2
    return 1
  fi
  local log=$dir/$name.log
  if ! dpkg-source --require-strong-checksums -x "$dsc" "$dir/$name" >"$log" 2>&1; then
    echo "scripts/${0##*/}: dpkg-source could not unpack $dsc:" >&2
    cat "$log" >&2
    return 1
  fi
  # One quiet line for what was checked and what was not, in place of dpkg-source's gpgv lines.
  echo "scripts/${0##*/}: source $name $version unpacked: its .dsc matches the pinned SHA-256 and the" \
    "archive's signed index, its tarballs the .dsc; the uploader's own signature on the .dsc is not" \
    "checked (no Debian developers' keyring here; its gpgv lines are in $log)"
  # dpkg-source leaves a copy of the tarballs beside the unpacked tree.
  rm -rf "$src" "$apt" "$dir/${name}_"*
}
