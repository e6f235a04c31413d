#!/usr/bin/env bash
# Builds and opens the simulator's window. Installs only what building and
# opening it needs first (no test, fuzz or benchmark tools), and builds only
# the window, in out/app.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --runtime
cmake --preset app >/dev/null
cmake --build --preset app

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session" >&2
  exit 1
fi
exec out/app/app/korvane "$@"
