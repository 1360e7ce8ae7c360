#!/usr/bin/env bash
# The real program, headless, replaying a script: it must exit 0, report the
# splash's hand-over (action 14) exactly once and write its screenshot.
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/run.script" <<'SCRIPT'
wait-ms 4000
screenshot after-splash
SCRIPT
# Under the address sanitizer the program checks leaks too: it carries the
# GL driver's suppressions itself, so a clean run exits 0.
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
"$program" --headless --script "$work/run.script" --out "$work/out" > "$work/log.txt" 2>&1 || {
  cat "$work/log.txt"; echo "the program failed"; exit 1; }
handovers=$(grep -c '^host action 14 ' "$work/log.txt" || true)
if [ "$handovers" != "1" ]; then
  cat "$work/log.txt"; echo "expected action 14 once, saw it $handovers times"; exit 1
fi
if [ ! -s "$work/out/after-splash.png" ]; then
  cat "$work/log.txt"; echo "the screenshot was not written"; exit 1
fi
echo "headless run: exit 0, action 14 once, screenshot written"
