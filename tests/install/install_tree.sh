#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the tree holds what a desktop expects, and the
# installed morvane-cli finds its catalogue wherever the tree is moved.
#   install_tree.sh BUILD_DIR UI_BUILT(0|1)
set -euo pipefail
build="$1"
ui="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$(realpath "$0")")/gzipped_document.bash"
expect_eq() { [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"; }

cmake --install "$build" --prefix "$tmp/first" >/dev/null
# Moved after installing: nothing in the tree may depend on the prefix it was installed to.
mv "$tmp/first" "$tmp/moved"
root="$tmp/moved"

expected=(bin/morvane-cli share/morvane/CPMDisks.txt share/morvane/diskdefs share/man/man1/morvane-cli.1.gz
    share/doc/morvane/copyright share/doc/morvane/changelog.gz)
[ "$ui" = 1 ] && expected+=(bin/morvane share/applications/morvane.desktop
    share/icons/hicolor/scalable/apps/morvane.svg share/man/man1/morvane.1.gz)
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "installed: $file"
done
[ -x "$root/bin/morvane-cli" ] || fail "morvane-cli is executable"
# The manual pages and the changelog only gzipped, as Debian has them.
[ ! -e "$root/share/man/man1/morvane-cli.1" ] || fail "the manual page is installed uncompressed too"
gzipped_document_ok "$root/share/man/man1/morvane-cli.1.gz" "$build/morvane-cli.1"
[ "$ui" = 1 ] && gzipped_document_ok "$root/share/man/man1/morvane.1.gz" "$build/morvane.1"
gzipped_document_ok "$root/share/doc/morvane/changelog.gz" "$build/changelog"

# From an empty folder, with no catalogue on PATH and no user copy: the installed one is found.
mkdir "$tmp/empty" "$tmp/config"
out=$(cd "$tmp/empty" && PATH=/usr/bin:/bin XDG_CONFIG_HOME="$tmp/config" "$root/bin/morvane-cli" types)
expect_eq "$(head -n1 <<<"$out")" "Catalogue: $root/share/morvane/CPMDisks.txt" "installed catalogue found"
grep -q '^1: ImageSize=256256 ' <<<"$out" || fail "installed catalogue read: $out"
grep -q "^ibm-3740: .* Source=$root/share/morvane/diskdefs:[0-9]*\$" <<<"$out" || fail "installed formats read: $out"

if [ "$ui" = 1 ]; then
    desktop-file-validate "$root/share/applications/morvane.desktop" || fail "desktop entry"
    grep -qx 'Exec=morvane' "$root/share/applications/morvane.desktop" || fail "desktop entry starts morvane"
    grep -qx 'Icon=morvane' "$root/share/applications/morvane.desktop" || fail "desktop entry names the icon"
    grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/morvane.svg" || fail "icon is an SVG"
fi
