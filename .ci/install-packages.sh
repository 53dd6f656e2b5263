#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet, as root and
# with apt-get; says which ones are missing and fails when it cannot install them.
#
#   bash .ci/install-packages.sh PACKAGE...
#
# Used by .ci/run, .ci/cross.sh and bench/run.sh, so that each runs on a fresh machine.
set -euo pipefail

missing=()
for package in "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0
if [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null
apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
