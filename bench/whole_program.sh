#!/usr/bin/env bash
# The whole program, side by side with another build of it, in one run:
#   bash bench/whole_program.sh BASELINE/bin/zadoravo CURRENT/bin/zadoravo [RUNS] [CASES]
# RUNS (default 3) timed runs of each build per case, after one untimed run
# of each (it reads the program and the fixture from disk); CASES is a
# comma-separated list (default: every case). ZAD_BENCH_KEEP=FOLDER keeps the
# outputs of the last runs there.
#
# Each run starts the program in scripted mode on Qt's offscreen platform
# (as startup_cpu.sh does: its own home, configuration and documents folder,
# set up as after a first start), opens the case's sample, presses Report,
# saves the report window as PDF and closes; the figure is the wall time of
# the whole process. Before any time is taken, the runs must have done the
# work: each PDF has the case's pages (pdfinfo), and the two builds' PDFs
# have the same text (pdftotext) and page count. The fixtures are written at
# run time into a temporary folder by zad_bench_fixtures of the current
# build (bench/fixtures/), so both builds read the same files.
#
# Cases:
#   isotherm   a 10,000-point nitrogen isotherm (5,000 up, 5,000 down), every
#              gas-adsorption report type ticked: the full report to PDF
set -euo pipefail
BASE=$(readlink -f "${1:?usage: whole_program.sh BASELINE CURRENT [RUNS] [CASES]}")
CURRENT=$(readlink -f "${2:?usage: whole_program.sh BASELINE CURRENT [RUNS] [CASES]}")
RUNS=${3:-3}
CASES=${4:-isotherm}
FIXTURES=$(dirname "$CURRENT")/zad_bench_fixtures
[ -x "$FIXTURES" ] || { echo "no $FIXTURES: build the target zad_bench_fixtures" >&2; exit 1; }
for tool in pdfinfo pdftotext; do
  command -v "$tool" > /dev/null || { echo "$tool is needed (poppler-utils)" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export ZAD_SOURCE_DIR=${ZAD_SOURCE_DIR:-$(readlink -f "$(dirname "$0")/..")}

# A sandbox for one build: HOME, configuration and documents as after the
# first start, the settings file's folder named by the build's own key.
windows() { local p="Z:${1//\//\\}"; printf '%s' "$p"; }
quoted() { local s="${1//\\/\\\\}"; printf '"%s"' "$s"; }
sandbox() {  # sandbox NAME PROGRAM
  local box="$WORK/$1"
  mkdir -p "$box/home" "$box/cfg/zadoravo" "$box/run" "$box/docs/Quorvane/data" "$box/none" "$box/out"
  chmod 700 "$box/run"
  : > "$box/docs/Quorvane/zadoravo.ini"
  local program_folder docs_folder
  program_folder=$(windows "$(dirname "$2")/")
  docs_folder=$(windows "$box/docs/Quorvane/")
  printf '[SOFTWARE\\Quorvane\\zadoravo\\documents]\n%s=sz:%d:%s\n' "$(quoted "$program_folder")" \
    "${#docs_folder}" "$(quoted "$docs_folder")" > "$box/cfg/zadoravo/registry.ini"
}
sandbox base "$BASE"
sandbox curr "$CURRENT"

# run NAME PROGRAM SCRIPT LOG: runs the program on the script in the build's
# sandbox; prints the wall seconds.
run() {
  local box="$WORK/$1" t0 t1
  t0=$(date +%s%N)
  env QT_QPA_PLATFORM=offscreen HOME="$box/home" XDG_CONFIG_HOME="$box/cfg" XDG_CONFIG_DIRS="$box/none" \
    XDG_RUNTIME_DIR="$box/run" XDG_DOCUMENTS_DIR="$box/docs" XDG_DESKTOP_DIR="$box/none" \
    XDG_PUBLICSHARE_DIR="$box/none" \
    timeout 600 "$2" --script "$3" > "$4" 2>&1 || { echo "$1: the run failed:" >&2; tail -20 "$4" >&2; exit 1; }
  t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", (b - a) / 1e9 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The text of a PDF with what differs between any two runs taken out: the
# sandbox's folder in the sample's path (the two sandboxes' names have the
# same length, so lines break alike) and the time of the report.
text() {  # text PDF NAME
  pdftotext "$1" - | sed -e "s#$WORK/$2/#SANDBOX/#g" -e 's/^Report time .*/Report time/'
}

pages() { pdfinfo "$1" 2> /dev/null | awk '/^Pages:/ { print $2 }'; }

# The case's fixture into both sandboxes. Sets SAMPLE (relative to the
# documents folder) and MINPAGES.
prepare() {
  case "$1" in
    isotherm)
      "$FIXTURES" isotherm 10000 "$WORK/base/docs/Quorvane/data/iso10000.SMP" "$WORK/base/docs/Quorvane" > /dev/null
      SAMPLE=data/iso10000.SMP
      MINPAGES=100
      ;;
    *) echo "no case $1" >&2; exit 1 ;;
  esac
  # The current build reads the same files (models included).
  rm -rf "$WORK/curr/docs/Quorvane"
  cp -a "$WORK/base/docs/Quorvane" "$WORK/curr/docs/Quorvane"
  cp -a "$WORK/base/docs/Quorvane/$SAMPLE" "$WORK/fixture.SMP"
}

# One run of a build on the case: a fresh copy of the sample, Report, PDF.
# Prints the seconds; leaves the PDF at $WORK/NAME/out/report.pdf.
one() {  # one NAME PROGRAM
  local box="$WORK/$1" pdf="$WORK/$1/out/report.pdf"
  cp "$WORK/fixture.SMP" "$box/docs/Quorvane/$SAMPLE"
  rm -f "$pdf"
  printf 'open %s\nclick 1428\nanswer %s\nreportbutton 100\nwait %s\nclose\n' \
    "$box/docs/Quorvane/$SAMPLE" "$pdf" "$pdf" > "$box/script"
  run "$1" "$2" "$box/script" "$box/out/run.log"
  [ -s "$pdf" ] || { echo "$1: no PDF written" >&2; tail -20 "$box/out/run.log" >&2; exit 1; }
}

printf '| case | pages | baseline (s) | current (s) | current / baseline |\n|---|---|---|---|---|\n'
IFS=, read -r -a list <<< "$CASES"
for c in "${list[@]}"; do
  prepare "$c"
  # The untimed runs, whose outputs are compared.
  one base "$BASE" > /dev/null
  one curr "$CURRENT" > /dev/null
  pb=$(pages "$WORK/base/out/report.pdf")
  pc=$(pages "$WORK/curr/out/report.pdf")
  [ "${pb:-0}" -ge "$MINPAGES" ] || { echo "$c: the baseline's PDF has ${pb:-no} pages (at least $MINPAGES expected)" >&2; exit 1; }
  [ "$pb" = "$pc" ] || { echo "$c: $pb pages before, $pc now" >&2; exit 1; }
  text "$WORK/base/out/report.pdf" base > "$WORK/base.txt"
  text "$WORK/curr/out/report.pdf" curr > "$WORK/curr.txt"
  cmp -s "$WORK/base.txt" "$WORK/curr.txt" ||
    { echo "$c: the PDFs' texts differ:" >&2; diff "$WORK/base.txt" "$WORK/curr.txt" | head -20 >&2; exit 1; }
  : > "$WORK/tb"
  : > "$WORK/tc"
  for _ in $(seq 1 "$RUNS"); do
    one base "$BASE" >> "$WORK/tb"
    one curr "$CURRENT" >> "$WORK/tc"
  done
  # Every timed run made the same pages.
  [ "$(pages "$WORK/base/out/report.pdf")" = "$pb" ] && [ "$(pages "$WORK/curr/out/report.pdf")" = "$pb" ] ||
    { echo "$c: a timed run made other pages" >&2; exit 1; }
  mb=$(median < "$WORK/tb")
  mc=$(median < "$WORK/tc")
  printf '| %s | %s | %s | %s | %.2f |\n' "$c" "$pb" "$mb" "$mc" "$(awk -v a="$mc" -v b="$mb" 'BEGIN { print a / b }')"
  if [ -n "${ZAD_BENCH_KEEP:-}" ]; then
    mkdir -p "$ZAD_BENCH_KEEP"
    cp "$WORK/base/out/report.pdf" "$ZAD_BENCH_KEEP/$c-baseline.pdf"
    cp "$WORK/curr/out/report.pdf" "$ZAD_BENCH_KEEP/$c-current.pdf"
  fi
done
