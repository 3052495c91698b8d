#!/bin/sh
# Installs, from Debian's packages, whichever of the named packages are
# missing. Does nothing on a machine without dpkg: there the packages' tools
# are assumed to be present. Without root or sudo it names what is missing
# and how to install it, once, and fails.
set -eu

command -v dpkg-query >/dev/null 2>&1 || exit 0

missing=""
for package in "$@"; do
  case " $missing " in *" $package "*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $package"
  fi
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  # The very commands this script runs as root.
  echo "Missing Debian packages:$missing. As root, install them with:" >&2
  echo "  apt-get update -q && apt-get install -y -q --no-install-recommends$missing" >&2
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086  # one word per package
$sudo apt-get install -y -q --no-install-recommends $missing
