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
# What an installation lays out: the settings file in the folder Quorvane of
# the documents folder, unless a documents folder was chosen before. The first
# start offers that file (it asks for an existing settings file only).
if [ ! -f "${XDG_CONFIG_HOME:-$HOME/.config}/zadoravo/registry.ini" ]; then
  DOCS=${XDG_DOCUMENTS_DIR:-$(xdg-user-dir DOCUMENTS 2>/dev/null || true)}
  if [ -z "$DOCS" ] || [ "$DOCS" = "$HOME" ]; then DOCS="$HOME/Documents"; fi
  if [ ! -f "$DOCS/Quorvane/zadoravo.ini" ] && mkdir -p "$DOCS/Quorvane"; then
    : >"$DOCS/Quorvane/zadoravo.ini"
    echo "run: laid out the settings file $DOCS/Quorvane/zadoravo.ini"
  fi
fi
exec "$BUILD/bin/zadoravo" "$@"
