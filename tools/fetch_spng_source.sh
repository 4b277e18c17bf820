#!/usr/bin/env bash
# Puts Debian's source of libspng in DIRECTORY, for a build that compiles it
# in (the Windows cross build: Debian has no libspng for mingw). Needs
# dpkg-dev (dpkg-source).
# Usage: tools/fetch_spng_source.sh DIRECTORY
set -euo pipefail
exec "$(dirname "$0")/fetch_debian_source.sh" libspng spng/spng.c "$1"
