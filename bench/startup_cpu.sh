#!/usr/bin/env bash
# CPU time of the program's start-up to its main window and out again, in
# scripted mode on Qt's offscreen platform, over RUNS runs (default 10):
#   bash bench/startup_cpu.sh BUILD/bin/zadoravo [RUNS]
# The runs share a home, configuration and documents folder in a temporary
# folder, set up as after the first start (the settings file chosen); the
# first run of all is left out of the figures (it creates the documents
# folder's files and reads the program from disk). Prints user and system
# CPU for each run and the median of their sums.
set -euo pipefail
PROGRAM=$(readlink -f "${1:?usage: startup_cpu.sh PROGRAM [RUNS]}")
RUNS=${2:-10}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/cfg/zadoravo" "$WORK/run" "$WORK/docs/Quorvane" "$WORK/none"
chmod 700 "$WORK/run"
: > "$WORK/docs/Quorvane/zadoravo.ini"
# The key that names the settings file's folder, in the stored (drive Z:) form.
windows() { local p="Z:${1//\//\\}"; printf '%s' "$p"; }
quoted() { local s="${1//\\/\\\\}"; printf '"%s"' "$s"; }
program_folder=$(windows "$(dirname "$PROGRAM")/")
docs_folder=$(windows "$WORK/docs/Quorvane/")
printf '[SOFTWARE\\Quorvane\\zadoravo\\documents]\n%s=sz:%d:%s\n' "$(quoted "$program_folder")" \
  "${#docs_folder}" "$(quoted "$docs_folder")" > "$WORK/cfg/zadoravo/registry.ini"
printf 'close\n' > "$WORK/script"
run() {
  env QT_QPA_PLATFORM=offscreen HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/cfg" XDG_CONFIG_DIRS="$WORK/none" \
    XDG_RUNTIME_DIR="$WORK/run" XDG_DOCUMENTS_DIR="$WORK/docs" XDG_DESKTOP_DIR="$WORK/none" \
    XDG_PUBLICSHARE_DIR="$WORK/none" \
    /usr/bin/time -f "%U %S" -o "$WORK/time" "$PROGRAM" --script "$WORK/script" > "$WORK/out" 2>&1 ||
    { echo "run $1 failed:" >&2; cat "$WORK/out" >&2; exit 1; }
  cat "$WORK/time"
}
run 0 > /dev/null
for i in $(seq 1 "$RUNS"); do run "$i"; done > "$WORK/times"
awk '{ printf "run %d: user %.2f s, system %.2f s, CPU %.2f s\n", NR, $1, $2, $1 + $2 }' "$WORK/times"
awk '{ print $1 + $2 }' "$WORK/times" | sort -g | awk '
  { v[NR] = $1 }
  END { printf "median CPU of %d runs: %.3f s\n", NR, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
