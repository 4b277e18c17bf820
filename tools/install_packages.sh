#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and any named
# on the command line, where they are missing. Elsewhere (no dpkg) it does
# nothing: install the same things with the host's own tools.
# Usage: tools/install_packages.sh [package...]
set -euo pipefail
command -v dpkg >/dev/null 2>&1 || exit 0
wanted=(cmake g++ make pkg-config libgtest-dev libacl1-dev libattr1-dev
        libspng-dev zlib1g-dev "$@")
missing=()
for package in "${wanted[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
((${#missing[@]})) || exit 0
echo "installing: ${missing[*]}"
sudo=()
((EUID == 0)) || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y \
  --no-install-recommends "${missing[@]}" </dev/null
