#!/usr/bin/env bash
# Checks a built Debian package without installing it: unpacks it into a scratch root with dpkg -x
# and plays a script game with the binary from there, which must take its assets and font from the
# unpacked tree. Also checks the package's metadata, man page, desktop entry and icons.
#   package-test.sh PACKAGE.deb
set -euo pipefail

deb=${1:?usage: package-test.sh PACKAGE.deb}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "package-test: $*" >&2
  exit 1
}

dpkg -x "$deb" "$root"
for f in usr/games/highrise usr/share/games/highrise/fonts/DejaVuSans-Bold.ttf \
  usr/share/games/highrise/fonts/DejaVu-LICENSE.txt usr/share/applications/highrise.desktop \
  usr/share/icons/hicolor/scalable/apps/highrise.svg usr/share/icons/hicolor/256x256/apps/highrise.png \
  usr/share/metainfo/org.highrise.Highrise.metainfo.xml usr/share/man/man6/highrise.6.gz; do
  [ -e "$root/$f" ] || fail "missing /$f"
done
file -b "$root/usr/share/icons/hicolor/256x256/apps/highrise.png" | grep -q '256 x 256' || fail "the PNG icon is not 256 px"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libsqlite3 libgles2; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/org.highrise.Highrise.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate rejects the metainfo"
man_text=$(zcat "$root/usr/share/man/man6/highrise.6.gz")
help_text=$("$root/usr/games/highrise" --help)
echo "$man_text" | grep -qF -- '\-\-script' || fail "the man page lacks the options of --help"
echo "$help_text" | grep -q -- '--script' || fail "--help lacks --script"

# A script game, run from another folder with a fresh home: assets come from the unpacked tree.
work="$root/work"
mkdir -p "$work/home"
printf 'settle\nbutton start\nsettle\nplace 1 1\nsettle\ndump\nquit\n' >"$work/game.txt"
(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$root/usr/games/highrise" --script game.txt --seed 11 --set TutorialManager.noTutorials=true --screenshot shot.png >out.txt 2>err.txt) ||
  fail "the script game failed: $(cat "$work/err.txt")"
grep -q "^Assets folder $root/usr/games/../share/games/highrise\$\|^Assets folder $root/usr/share/games/highrise\$" \
  "$work/err.txt" || fail "assets not taken from the package: $(grep -i assets "$work/err.txt")"
grep -qi 'font' "$work/err.txt" && fail "font trouble: $(grep -i font "$work/err.txt")"
grep -q '^screen StartGame$' "$work/out.txt" && [ "$(sed -n '/^board$/,/^production$/p' "$work/out.txt" | wc -l)" -gt 2 ] ||
  fail "no piece was placed: $(cat "$work/out.txt")"
[ -s "$work/home/.local/share/Highrise/highrise/settings.db" ] || fail "nothing saved in the home folder"
[ "$(head -c 4 "$work/shot.png" | od -An -c | tr -d ' ')" = '211PNG' ] || fail "no screenshot"
echo "package-test: $deb unpacks and plays"
