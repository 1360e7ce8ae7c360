#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the program, its asset pack, the
# menu entry and the icons land in their usual places, and the installed
# program, started headless with no options but the script, finds the pack
# under its own prefix (never the build tree's) and reaches its first home
# frame.
set -euo pipefail
cmake="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.txt" 2>&1 || {
  cat "$work/install.txt"; echo "the install failed"; exit 1; }
for f in bin/varnelle share/varnelle/manifest.txt share/applications/varnelle.desktop \
         share/icons/hicolor/48x48/apps/varnelle.png share/icons/hicolor/256x256/apps/varnelle.png; do
  if [ ! -s "$prefix/$f" ]; then echo "missing after the install: $f"; exit 1; fi
done
grep -q '^Exec=varnelle$' "$prefix/share/applications/varnelle.desktop" || {
  echo "the menu entry does not start varnelle"; exit 1; }
cat > "$work/run.script" <<'SCRIPT'
wait-ms 4000
screenshot first-home
SCRIPT
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
(cd "$work" && "$prefix/bin/varnelle" --headless --script "$work/run.script" --out "$work/out") \
  > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; echo "the installed program failed"; exit 1; }
grep -qxF "host: asset pack $prefix/share/varnelle" "$work/log.txt" || {
  cat "$work/log.txt"; echo "the installed program did not use the installed pack"; exit 1; }
grep -q '^host action 14 ' "$work/log.txt" || {
  cat "$work/log.txt"; echo "the installed program did not reach the home scene"; exit 1; }
if [ ! -s "$work/out/first-home.png" ]; then
  cat "$work/log.txt"; echo "the screenshot was not written"; exit 1
fi
echo "install: files in place, the installed program found its pack and reached home"
