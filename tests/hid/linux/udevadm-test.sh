#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The rule and its helper end to end: udevadm test on a stand-in sysfs of a composite reader, in a
# mount namespace of its own (a tmpfs over /sys, /run and udev's rule folders), so that the
# machine's devices and rules are not touched. The configuration interface must get the uaccess
# tag and the keyboard interface none. Gives 77 (skipped) where the machine does not allow it.
# Arguments: the helper program, the rule's source, the two descriptors as hex files.
set -euo pipefail
helper=$1 rule=$2 vendor_hex=$3 keyboard_hex=$4
command -v udevadm >/dev/null || { echo "udevadm is not installed"; exit 77; }
if [ "${OVRIN_IN_NAMESPACE:-}" != 1 ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "needs root and a mount namespace (unshare -m); not run"
    exit 77
  fi
  exec env OVRIN_IN_NAMESPACE=1 unshare -m --propagation private "$0" "$@"
fi
mount -t tmpfs none /sys
# udevadm test keeps its database in /run/udev: a tmpfs of its own, so nothing is left behind.
mount -t tmpfs none /run
for dir in /etc/udev/rules.d /run/udev/rules.d /usr/local/lib/udev/rules.d /usr/lib/udev/rules.d; do
  [ -d "$dir" ] && mount -t tmpfs none "$dir"
done
sed "s|@OVRIN_ROLE_HELPER@|$helper|" "$rule" >/etc/udev/rules.d/70-ovrin-reader.rules
mkdir -p /sys/bus/usb /sys/bus/hid /sys/class/hidraw
usb=/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1
mkdir -p "$usb"
ln -s ../../../../bus/usb "$usb/subsystem"
printf 'DEVTYPE=usb_device\n' >"$usb/uevent"
echo 5131 >"$usb/idVendor"
echo 2007 >"$usb/idProduct"
node() { # interface, hidraw number, descriptor hex file
  local hid=$usb/1-1:1.$1/0003:5131:2007.000$2
  local raw=$hid/hidraw/hidraw$2
  mkdir -p "$raw"
  ln -s ../../../../../../../bus/hid "$hid/subsystem"
  printf 'HID_ID=0003:00005131:00002007\n' >"$hid/uevent"
  tr -cd '0-9a-fA-F' <"$3" | xxd -r -p >"$hid/report_descriptor"
  ln -s ../../../../../../../../../class/hidraw "$raw/subsystem"
  ln -s ../../../0003:5131:2007.000$2 "$raw/device"
  printf 'MAJOR=247\nMINOR=%s\nDEVNAME=hidraw%s\n' "$2" "$2" >"$raw/uevent"
  echo "247:$2" >"$raw/dev"
  ln -s "../../devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.$1/0003:5131:2007.000$2/hidraw/hidraw$2" \
    "/sys/class/hidraw/hidraw$2"
  echo "$raw"
}
vendor=$(node 1 2 "$vendor_hex")
keyboard=$(node 0 1 "$keyboard_hex")
export SYSTEMD_DEVICE_VERIFY_SYSFS=0  # the stand-in is a tmpfs, not sysfs
status=0
rm -rf /run/udev  # each run a fresh add, no record of an earlier one
out=$(udevadm test --action=add "$vendor" 2>&1) || true
if ! grep -q 'OVRIN_READER_ROLE=configuration' <<<"$out" || ! grep -Eq '^CURRENT_TAGS=.*:uaccess:' <<<"$out"; then
  echo "the configuration interface did not get uaccess:"; echo "$out"; status=1
fi
rm -rf /run/udev
out=$(udevadm test --action=add "$keyboard" 2>&1) || true
if ! grep -q 'OVRIN_READER_ROLE=keyboard' <<<"$out" || grep -Eq '^CURRENT_TAGS=.*:uaccess:' <<<"$out"; then
  echo "the keyboard interface got uaccess, or no role:"; echo "$out"; status=1
fi
# Without its helper the rule grants nothing.
sed "s|@OVRIN_ROLE_HELPER@|/nonexistent/ovrin-reader-role|" "$rule" >/etc/udev/rules.d/70-ovrin-reader.rules
rm -rf /run/udev  # each run a fresh add, no record of an earlier one
out=$(udevadm test --action=add "$vendor" 2>&1) || true
if grep -Eq '^CURRENT_TAGS=.*:uaccess:' <<<"$out"; then
  echo "without its helper the rule still granted uaccess:"; echo "$out"; status=1
fi
sed "s|@OVRIN_ROLE_HELPER@|$helper|" "$rule" >/etc/udev/rules.d/70-ovrin-reader.rules
[ $status = 0 ] && echo "configuration interface tagged uaccess, keyboard interface not, nothing without the helper"
[ -n "${OVRIN_UDEVADM_VERBOSE:-}" ] && udevadm test --action=add "$vendor" 2>&1 | grep -E "ovrin|OVRIN|TAGS"
exit $status
