#!/usr/bin/env bash
# Finishes the page in OUT (where the build left highrise.js/.wasm/.data): the shell, the manifest,
# the icons, and the service worker with the list of every file and a build id from their contents.
#   scripts/web-pack.sh OUT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: web-pack.sh OUT}"
for f in highrise.js highrise.wasm highrise.data; do
  [ -f "$out/$f" ] || { echo "web-pack.sh: $out/$f is missing; build the game first" >&2; exit 1; }
done

# The first theme's sky, top and bottom (BRIGHT DAY in src/content/Themes.cpp).
theme_color="#5499ed"
background_color="#e6f2ff"
subst() {
  sed -e "s/@THEME_COLOR@/$theme_color/g" -e "s/@BACKGROUND_COLOR@/$background_color/g" "$1"
}
subst "$root/web/index.html" | awk -v script="$root/web/highrise-page.js" '
  $0 == "@PAGE_SCRIPT@" { while ((getline line < script) > 0) print line; next } { print }' > "$out/index.html"
subst "$root/web/manifest.webmanifest" > "$out/manifest.webmanifest"
rm -f "$out/highrise-page.js"

icons="$out/.icons"
bash "$root/scripts/render-icons.sh" "$icons" 192 512
cp "$icons/highrise-192.png" "$out/icon-192.png"
cp "$icons/highrise-512.png" "$out/icon-512.png"
rm -rf "$icons"

files=(./ index.html highrise.js highrise.wasm highrise.data manifest.webmanifest icon-192.png icon-512.png)
build_id=$(cd "$out" && cat "${files[@]:1}" | sha256sum | cut -c1-16)
list=$(printf '"%s",' "${files[@]}")
sed -e "s/@BUILD_ID@/$build_id/" -e "s|@FILES@|[${list%,}]|" "$root/web/sw.js" > "$out/sw.js"
echo "web-pack.sh: page in $out (build $build_id)"
