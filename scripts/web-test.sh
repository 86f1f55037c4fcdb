#!/usr/bin/env bash
# Runs the browser tests (tests/web) against build/web; installs the pinned npm packages first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/tests/web"
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.lock-installed; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.lock-installed
fi
# One file: its tests run one after another (each has its own time limit).
exec node --test game.test.js
