#!/usr/bin/env bash
# The whole program, side by side with another build of it, in one run:
#   bash bench/whole_program.sh BASELINE/bin/zadoravo CURRENT/bin/zadoravo [RUNS] [CASES]
# RUNS (default 3) timed runs of each build per case, after one untimed run
# of each (it reads the program and the fixture from disk); CASES is a
# comma-separated list (default: every case). ZAD_BENCH_KEEP=FOLDER keeps the
# outputs of the last runs there; ZAD_BENCH_SAME=1 stops at any difference
# between the two builds' outputs (a change meant to print the same).
#
# Each run starts the program in scripted mode on Qt's offscreen platform
# (as startup_cpu.sh does: its own home, configuration and documents folder,
# set up as after a first start), opens the case's sample, presses Report,
# saves the report window as PDF and closes; the figure is the wall time of
# the whole process. Before any time is taken, the runs must have done the
# work: each build's PDF has the case's pages (pdfinfo). The two builds'
# outputs are then compared (page count, text by pdftotext, SPC's spreadsheet
# cells): two trees may differ in what they print, so a difference is shown
# in the table's last column (and its first lines on the standard error), and
# both builds are timed all the same. The fixtures are written at
# run time into a temporary folder by zad_bench_fixtures of the current
# build (bench/fixtures/), so both builds read the same files.
#
# Cases:
#   isotherm   a 10,000-point nitrogen isotherm (5,000 up, 5,000 down), every
#              gas-adsorption report type ticked: the full report to PDF
#   porosimetry  a 50,000-point mercury porosimetry run (25,000 intrusion,
#              25,000 extrusion points), every report of the list ticked
#   flow       a flow-chemisorption sample of 10 experiments of 100,000
#              recorded points each, the detector signal and temperature
#              graphs ticked
#   spc        an SPC document over 2,000 gas-adsorption samples (every report
#              type but DFT ticked in each): control chart, regression and
#              table to PDF and to a spreadsheet (whose cells are compared too)
#   batch      the report run over 100 samples (File menu, report over files)
#              with PDF as the destination: one PDF per sample
set -euo pipefail
BASE=$(readlink -f "${1:?usage: whole_program.sh BASELINE CURRENT [RUNS] [CASES]}")
CURRENT=$(readlink -f "${2:?usage: whole_program.sh BASELINE CURRENT [RUNS] [CASES]}")
RUNS=${3:-3}
CASES=${4:-isotherm,porosimetry,flow,spc,batch}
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
# Both builds' keys, so that either build may run in either sandbox.
sandbox() {  # sandbox NAME
  local box="$WORK/$1"
  mkdir -p "$box/home" "$box/cfg/zadoravo" "$box/run" "$box/docs/Quorvane/data" "$box/none" "$box/out"
  chmod 700 "$box/run"
  : > "$box/docs/Quorvane/zadoravo.ini"
  local docs_folder program program_folder
  docs_folder=$(windows "$box/docs/Quorvane/")
  printf '[SOFTWARE\\Quorvane\\zadoravo\\documents]\n' > "$box/cfg/zadoravo/registry.ini"
  for program in "$BASE" "$CURRENT"; do
    program_folder=$(windows "$(dirname "$program")/")
    printf '%s=sz:%d:%s\n' "$(quoted "$program_folder")" "${#docs_folder}" "$(quoted "$docs_folder")" \
      >> "$box/cfg/zadoravo/registry.ini"
  done
}
sandbox base
sandbox curr

# run NAME PROGRAM SCRIPT LOG: runs the program on the script in the build's
# sandbox; prints its wall and CPU seconds.
run() {
  local box="$WORK/$1"
  env QT_QPA_PLATFORM=offscreen HOME="$box/home" XDG_CONFIG_HOME="$box/cfg" XDG_CONFIG_DIRS="$box/none" \
    XDG_RUNTIME_DIR="$box/run" XDG_DOCUMENTS_DIR="$box/docs" XDG_DESKTOP_DIR="$box/none" \
    XDG_PUBLICSHARE_DIR="$box/none" \
    /usr/bin/time -f "%e %U %S" -o "$WORK/time" timeout 300 "$2" --script "$3" > "$4" 2>&1 ||
    { echo "$1: the run failed:" >&2; tail -20 "$4" >&2; exit 1; }
  # Wall seconds and CPU seconds (user and system) of the whole process.
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$WORK/time"
}

# The median of column COLUMN of the lines read.
median() { awk -v c="$1" '{ print $c }' | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The text of a PDF with what differs between any two runs taken out: the
# time of the report (every date and time of day: those of the samples are
# the same in both anyway) and the sandbox's folder in the sample's path. A
# long path is wrapped where the temporary folder's name decides, so the
# texts are compared without their white space (line breaks included), the
# path joined again, and shown cut into lines of 100 characters for a diff.
text() {  # text PDF NAME
  pdftotext "$1" - | sed -E -e 's/^Report time .*/Report time/' \
    -e 's#[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4} [0-9]{1,2}:[0-9]{2}(:[0-9]{2})?#DATE#g' |
    tr -d '[:space:]' | sed -E -e "s#$WORK/[a-z]*/#SANDBOX/#g" -e "s#/(base|curr)/#/SANDBOX/#g" | fold -w 100
  echo
}

pages() { pdfinfo "$1" 2> /dev/null | awk '/^Pages:/ { print $2 }'; }

# The case's fixture into both sandboxes (written into the baseline's,
# copied to the current build's). Sets KIND (sample, spc or batch), SAMPLE
# (the file or folder the runs start from, relative to the documents
# folder) and MINPAGES.
prepare() {
  local docs="$WORK/base/docs/Quorvane"
  rm -rf "$docs/data" "$WORK/fixture"
  mkdir -p "$docs/data"
  : > "$docs/zadoravo.ini"
  KIND=sample
  SHARED_AT=""
  case "$1" in
    isotherm)
      "$FIXTURES" isotherm 10000 "$docs/data/iso10000.SMP" "$docs" > /dev/null
      SAMPLE=data/iso10000.SMP
      MINPAGES=100
      ;;
    porosimetry)
      "$FIXTURES" porosimetry 25000 "$docs/data/hg50000.SMP" > /dev/null
      SAMPLE=data/hg50000.SMP
      MINPAGES=5
      ;;
    flow)
      "$FIXTURES" flow 10 100000 "$docs/data/flow10x100000.SMP" > /dev/null
      SAMPLE=data/flow10x100000.SMP
      MINPAGES=2
      ;;
    spc)
      # The samples lie outside both sandboxes, in one folder both builds
      # open the document from: the document names its samples by their
      # paths, and a build whose open dialog listed its own copy of them
      # would read (and cache the attributes of) two folders where the
      # other reads one.
      "$FIXTURES" spc 2000 "$WORK/shared/spc" "$WORK/shared/spc/Quality.SPC" > /dev/null
      KIND=spc
      SHARED_AT="$WORK/shared/spc/Quality.SPC"
      MINPAGES=3
      ;;
    batch)
      "$FIXTURES" batch 100 "$docs/data/batch" > /dev/null
      KIND=batch
      SAMPLE=data/batch
      MINPAGES=100
      # Report runs over files write one PDF per sample beside it.
      printf '[private]\nReportDestination=2\nReportFileType=3\n' > "$docs/zadoravo.ini"
      ;;
    *) echo "no case $1" >&2; exit 1 ;;
  esac
  # The current build reads the same files (models included).
  rm -rf "$WORK/curr/docs/Quorvane"
  cp -a "$docs" "$WORK/curr/docs/Quorvane"
  cp -a "${SHARED_AT:-$docs/$SAMPLE}" "$WORK/fixture"
}

# One run of a build on the case from a fresh copy of its files. Prints the
# wall and CPU seconds; leaves the PDF at $WORK/NAME/out/report.pdf (a batch:
# its PDFs there one after the other, as report.pdf and report.txt of their
# texts) and, for SPC, the spreadsheet at report.xls.
one() {  # one NAME PROGRAM
  local box="$WORK/$1" out="$WORK/$1/out" at="${SHARED_AT:-$WORK/$1/docs/Quorvane/$SAMPLE}"
  rm -rf "$at" "$out/report.pdf" "$out/report.xls" "$out/batch"
  cp -a "$WORK/fixture" "$at"
  case "$KIND" in
    sample)
      printf 'open %s\nclick 1428\nanswer %s\nreportbutton 100\nwait %s\nclose\n' \
        "$at" "$out/report.pdf" "$out/report.pdf" > "$box/script"
      ;;
    spc)
      printf 'answer %s\ncommand 1085\nclick 1343\nanswer %s\nreportbutton 100\nwait %s\nanswer %s\nreportbutton 101\nwait %s\nclose\n' \
        "$at" "$out/report.pdf" "$out/report.pdf" "$out/report.xls" "$out/report.xls" > "$box/script"
      ;;
    batch)
      local files="" last=""
      for f in "$at"/*.SMP; do files+="\"$f\" "; last=${f%.SMP}.PDF; done
      printf 'answer %s\nanswer ok\ncommand 1018\nwait %s\nclose\n' "${files% }" "$last" > "$box/script"
      ;;
  esac
  run "$1" "$2" "$box/script" "$box/out/run.log"
  if [ "$KIND" = batch ]; then
    # Every sample's PDF, in the samples' order: their pages and texts.
    local n=0 f
    : > "$out/batch.txt"
    for f in "$at"/*.SMP; do
      [ -s "${f%.SMP}.PDF" ] || { echo "$1: no PDF for $f" >&2; tail -20 "$box/out/run.log" >&2; exit 1; }
      n=$((n + $(pages "${f%.SMP}.PDF")))
      text "${f%.SMP}.PDF" "$1" >> "$out/batch.txt"
    done
    echo "$n" > "$out/batch.pages"
  else
    [ -s "$out/report.pdf" ] || { echo "$1: no PDF written" >&2; tail -20 "$box/out/run.log" >&2; exit 1; }
  fi
}

# The pages and the text of a build's last run.
made_pages() {  # made_pages NAME
  if [ "$KIND" = batch ]; then cat "$WORK/$1/out/batch.pages"; else pages "$WORK/$1/out/report.pdf"; fi
}
made_text() {  # made_text NAME
  if [ "$KIND" = batch ]; then cat "$WORK/$1/out/batch.txt"; else text "$WORK/$1/out/report.pdf" "$1"; fi
}
# Every non-empty cell of the spreadsheet, as xlrd reads it (paths and the
# report's time taken out as in the texts).
cells() {
  /usr/bin/python3 -c "import sys, xlrd
b = xlrd.open_workbook(sys.argv[1])
for s in b.sheets():
  print('sheet', s.name)
  for r in range(s.nrows):
    for c in range(s.ncols):
      x = s.cell(r, c)
      if x.ctype != xlrd.XL_CELL_EMPTY: print(r, c, x.ctype, repr(x.value))" "$1" |
    sed -E -e "s#$WORK/[a-z]*/#SANDBOX/#g" -e 's#[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4} [0-9]{1,2}:[0-9]{2}(:[0-9]{2})?#DATE#g'
}

printf '| case | pages | baseline wall (s) | current wall (s) | current / baseline | baseline CPU (s) | current CPU (s) | outputs |\n'
printf '|---|---|---|---|---|---|---|---|\n'
IFS=, read -r -a list <<< "$CASES"
for c in "${list[@]}"; do
  prepare "$c"
  # The untimed runs, whose outputs are compared.
  one base "$BASE" > /dev/null
  one curr "$CURRENT" > /dev/null
  pb=$(made_pages base)
  pc=$(made_pages curr)
  # Both builds must have done the work; what they printed may differ.
  [ "${pb:-0}" -ge "$MINPAGES" ] || { echo "$c: the baseline made ${pb:-no} pages (at least $MINPAGES expected)" >&2; exit 1; }
  [ "${pc:-0}" -ge "$MINPAGES" ] || { echo "$c: the current build made ${pc:-no} pages (at least $MINPAGES expected)" >&2; exit 1; }
  same=()
  [ "$pb" = "$pc" ] || same+=("$pb pages before, $pc now")
  made_text base > "$WORK/base.txt"
  made_text curr > "$WORK/curr.txt"
  if ! cmp -s "$WORK/base.txt" "$WORK/curr.txt"; then
    same+=("texts differ ($(diff "$WORK/base.txt" "$WORK/curr.txt" | grep -c '^[<>]' || true) lines)")
    { echo "$c: the PDFs' texts differ:"; diff "$WORK/base.txt" "$WORK/curr.txt" | head -20 || true; } >&2
  fi
  if [ "$KIND" = spc ]; then
    cells "$WORK/base/out/report.xls" > "$WORK/base.cells"
    cells "$WORK/curr/out/report.xls" > "$WORK/curr.cells"
    [ -s "$WORK/base.cells" ] || { echo "$c: the baseline's spreadsheet has no cells" >&2; exit 1; }
    [ -s "$WORK/curr.cells" ] || { echo "$c: the current build's spreadsheet has no cells" >&2; exit 1; }
    if ! cmp -s "$WORK/base.cells" "$WORK/curr.cells"; then
      same+=("cells differ ($(diff "$WORK/base.cells" "$WORK/curr.cells" | grep -c '^[<>]' || true) lines)")
      { echo "$c: the spreadsheets' cells differ:"; diff "$WORK/base.cells" "$WORK/curr.cells" | head -20 || true; } >&2
    fi
  fi
  if [ ${#same[@]} -eq 0 ]; then outputs=same; else outputs=$(IFS=';'; echo "${same[*]}" | sed 's/;/; /g'); fi
  # A change meant to keep every output (or a tree against itself) asks for
  # the same outputs: any difference stops the script.
  [ "${ZAD_BENCH_SAME:-}" != 1 ] || [ "$outputs" = same ] || { echo "$c: $outputs" >&2; exit 1; }
  : > "$WORK/tb"
  : > "$WORK/tc"
  for _ in $(seq 1 "$RUNS"); do
    one base "$BASE" >> "$WORK/tb"
    one curr "$CURRENT" >> "$WORK/tc"
  done
  # Every timed run made the pages of its build's untimed run.
  [ "$(made_pages base)" = "$pb" ] && [ "$(made_pages curr)" = "$pc" ] ||
    { echo "$c: a timed run made other pages" >&2; exit 1; }
  mb=$(median 1 < "$WORK/tb")
  mc=$(median 1 < "$WORK/tc")
  pages_shown=$pb
  [ "$pb" = "$pc" ] || pages_shown="$pb, $pc"
  printf '| %s | %s | %s | %s | %.2f | %s | %s | %s |\n' "$c" "$pages_shown" "$mb" "$mc" \
    "$(awk -v a="$mc" -v b="$mb" 'BEGIN { print a / b }')" "$(median 2 < "$WORK/tb")" "$(median 2 < "$WORK/tc")" \
    "$outputs"
  if [ -n "${ZAD_BENCH_KEEP:-}" ]; then
    mkdir -p "$ZAD_BENCH_KEEP"
    cp "$WORK/base.txt" "$ZAD_BENCH_KEEP/$c-baseline.txt"
    cp "$WORK/curr.txt" "$ZAD_BENCH_KEEP/$c-current.txt"
    if [ "$KIND" != batch ]; then
      cp "$WORK/base/out/report.pdf" "$ZAD_BENCH_KEEP/$c-baseline.pdf"
      cp "$WORK/curr/out/report.pdf" "$ZAD_BENCH_KEEP/$c-current.pdf"
    fi
  fi
done
