#!/usr/bin/env bash
# Set-up, build and start zadoravo. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the program needs to start: no test is compiled here.
cmake --build "$BUILD" --target zad_program -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display found; starting on Qt's offscreen platform"
  export QT_QPA_PLATFORM=offscreen
fi
exec "$BUILD/bin/zadoravo" "$@"
