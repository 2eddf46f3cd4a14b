#!/usr/bin/env bash
# `cpack -G DEB`: the package holds the install tree under /usr, its dependencies are computed from
# the programs' libraries, and the programs unpacked from it find their catalogue.
#   debian_package.sh BUILD_DIR PACKAGE_DIR UI_BUILT(0|1)   (the package made by make_package.sh)
set -euo pipefail
build="$1"
packages="$2"
ui="$3"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$(realpath "$0")")/gzipped_document.bash"

deb=$(ls "$packages"/morvane_*.deb)

listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(./usr/bin/morvane-cli ./usr/share/morvane/CPMDisks.txt ./usr/share/morvane/diskdefs
    ./usr/share/man/man1/morvane-cli.1.gz ./usr/share/doc/morvane/copyright ./usr/share/doc/morvane/changelog.gz)
[ "$ui" = 1 ] && expected+=(./usr/bin/morvane ./usr/share/applications/morvane.desktop
    ./usr/share/icons/hicolor/scalable/apps/morvane.svg ./usr/share/man/man1/morvane.1.gz)
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$listing" || fail "package lacks $file"
done
! grep -qxF ./usr/share/man/man1/morvane-cli.1 <<<"$listing" || fail "the manual page is packed uncompressed too"
mode=$(dpkg-deb -c "$deb" | awk '$NF == "./usr/share/man/man1/morvane-cli.1.gz" { print $1 }')
[ "$mode" = -rw-r--r-- ] || fail "the manual page's mode: $mode"

dpkg-deb -x "$deb" "$tmp/root"
depends=$(dpkg-deb -f "$deb" Depends)
# A release build links morvane-cli statically (nothing to depend on); a shared one needs the C
# library's package. The window program uses the shared libraries.
wanted=()
if readelf -d "$tmp/root/usr/bin/morvane-cli" | grep -q NEEDED; then wanted+=(libc6); fi
[ "$ui" = 1 ] && wanted+=(libc6 libstdc++6 libqt6widgets6 libqt6core6 qt6-qpa-plugins)
for package in "${wanted[@]}"; do
    grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done

gzipped_document_ok "$tmp/root/usr/share/man/man1/morvane-cli.1.gz" "$build/morvane-cli.1"
[ "$ui" = 1 ] && gzipped_document_ok "$tmp/root/usr/share/man/man1/morvane.1.gz" "$build/morvane.1"
gzipped_document_ok "$tmp/root/usr/share/doc/morvane/changelog.gz" "$build/changelog"
# The newest entry of the changelog is the version packed: a new version needs its entry.
newest=$(gzip -dc "$tmp/root/usr/share/doc/morvane/changelog.gz" | dpkg-parsechangelog -l- -SVersion)
[ "$newest" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's newest entry is $newest, the package $(dpkg-deb -f "$deb" Version)"
mkdir "$tmp/empty" "$tmp/config"
# Whole, then cut: a reader that stops early would end morvane-cli by a broken pipe.
out=$(cd "$tmp/empty" && PATH=/usr/bin:/bin XDG_CONFIG_HOME="$tmp/config" "$tmp/root/usr/bin/morvane-cli" types)
first=$(head -n1 <<<"$out")
[ "$first" = "Catalogue: $tmp/root/usr/share/morvane/CPMDisks.txt" ] || fail "unpacked morvane-cli: $first"
grep -q "^ibm-3740: .* Source=$tmp/root/usr/share/morvane/diskdefs:[0-9]*\$" <<<"$out" || fail "unpacked formats: $out"
