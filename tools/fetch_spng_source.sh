#!/usr/bin/env bash
# Puts Debian's source of libspng in DIRECTORY, for a build that compiles it
# in (the Windows cross build: Debian has no libspng for mingw). It reads the
# machine's own apt sources and changes nothing of its apt configuration.
# Needs dpkg-dev (dpkg-source).
# Usage: tools/fetch_spng_source.sh DIRECTORY
set -euo pipefail
destination=$1
[[ -f "$destination/spng/spng.c" ]] && exit 0
work=$(mktemp -d)
chmod 755 "$work"  # apt fetches as its own user
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/source"

# The same archives as the machine's binary packages, as source lists.
for list in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$list" ]] || continue
  sed 's/^Types:.*/Types: deb-src/' "$list" >"$work/parts/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$list" ]] || continue
  sed -n 's/^deb \(.*\)/deb-src \1/p' "$list" >>"$work/parts/from-lists.list"
done

options=(-o Dir::Etc::SourceList=/dev/null
         -o "Dir::Etc::SourceParts=$work/parts"
         -o "Dir::State::Lists=$work/lists")
apt-get "${options[@]}" update >/dev/null
(cd "$work/source" && apt-get "${options[@]}" source libspng >/dev/null)
tree=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'libspng-*' | head -n 1)
[[ -f "$tree/spng/spng.c" ]] || { echo "no libspng source found" >&2; exit 1; }
mkdir -p "$(dirname "$destination")"
rm -rf "$destination"
mv "$tree" "$destination"
echo "libspng source in $destination"
