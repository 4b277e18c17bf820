#!/usr/bin/env bash
# Puts Debian's source of PACKAGE in DIRECTORY, for a build that compiles it
# in (the Windows cross build and the page: Debian has neither libspng for
# mingw nor zlib for WebAssembly). FILE, a path inside the source tree, shows
# that it is there. It reads the machine's own apt sources and changes
# nothing of its apt configuration. Needs dpkg-dev (dpkg-source).
# Usage: tools/fetch_debian_source.sh PACKAGE FILE DIRECTORY
set -euo pipefail
package=$1
file=$2
destination=$3
[[ -f "$destination/$file" ]] && exit 0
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
# The newest version first; where an archive lacks its files (a mirror
# without the security archive's pool, say), the one before it.
versions=$(apt-cache "${options[@]}" showsrc "$package" |
  sed -n 's/^Version: //p' | sort -V -r -u)
for version in $versions; do
  (cd "$work/source" &&
    apt-get "${options[@]}" source "$package=$version" >/dev/null 2>&1) &&
    break
  rm -rf "${work:?}/source" && mkdir "$work/source"
done
tree=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[[ -n "$tree" && -f "$tree/$file" ]] || {
  echo "no $package source found" >&2
  exit 1
}
mkdir -p "$(dirname "$destination")"
rm -rf "$destination"
mv "$tree" "$destination"
echo "$package source in $destination"
