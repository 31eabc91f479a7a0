#!/usr/bin/env bash
# The waits a person meets, two builds side by side in one run:
#   bash bench/waits.sh BASELINE/bin/zadoravo CURRENT/bin/zadoravo [RUNS] [CASES]
# RUNS (default 5) runs of each build per case, taken in turns (baseline,
# current, baseline ...), each from a new home and documents folder (a new
# user of the program); CASES a comma-separated list (default: every case).
# Prints one table row per case: the medians, their ratio, the range of the
# runs and the load average before and after the case.
#
# Every figure is the time between two stamped lines of the program's
# scripted mode (each output line stamped as it comes):
#   spc      SPC over 2,000 gas-adsorption samples (zad_bench_fixtures spc):
#            from the script's click on the document's Report button to the
#            report window on the screen ("reportshown:")
#   batch    the report run over 100 samples to PDF (File menu, one PDF per
#            sample): from the command to the step after it (the run is one
#            step of the script); the peak memory of the process beside it
#   batch300 the same over 300 samples, for the memory per file
#   pulse1   File > Import of one flow-chemisorption pulse file of the
#            instrument's text format (100,000 recorded points, ten pulses):
#            from the command to the step after it (the sample's window open)
#   pulse7   the same with seven such files
#   hgfirst  a porosimetry sample of 2 x 200 points with every report ticked
#            (the user-defined report among them, which waits for the
#            embedded interpreter), opened a second after the start, Report
#            clicked a second later: from the click to the report window
#   pdfiso   the largest PDFs: a 10,000-point nitrogen isotherm (5,000 up,
#            5,000 down) with the fixture's reports, opened, its report window
#            shown, then the window's PDF button: from the button to the step
#            after it (the PDF written and closed, every page converted)
#   pdfhg    the same for a porosimetry sample of 2 x 25,000 points
#   exit     (needs xvfb-run and openbox) a new sample of every family open
#            on Qt's xcb platform under the openbox window manager, each
#            answered No at the close: from the script's close to the end of
#            the process
#   session  (needs xvfb-run, openbox and xdotool) the exit a person meets
#            after some work, with no script: the program started as from
#            the desktop on Qt's xcb platform under openbox, driven by keys
#            as a person drives it (File > Open by Ctrl+O, the file name
#            typed, Report by its button's key, its report with the
#            embedded interpreter's page shown, then File > Exit by Alt+F, X):
#            from the X key to the end of the process
# The fixtures come from zad_bench_fixtures beside CURRENT.
set -euo pipefail
BASE=$(readlink -f "${1:?usage: waits.sh BASELINE CURRENT [RUNS] [CASES]}")
CURRENT=$(readlink -f "${2:?usage: waits.sh BASELINE CURRENT [RUNS] [CASES]}")
RUNS=${3:-5}
CASES=${4:-spc,batch,batch300,pulse1,pulse7,hgfirst,pdfiso,pdfhg,exit,session}
FIXTURES=$(dirname "$CURRENT")/zad_bench_fixtures
[ -x "$FIXTURES" ] || { echo "no $FIXTURES: build the target zad_bench_fixtures" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

windows() { local p="Z:${1//\//\\}"; printf '%s' "$p"; }
quoted() { local s="${1//\\/\\\\}"; printf '"%s"' "$s"; }

# A new user's folders, as after the first start, for either build.
sandbox() {  # sandbox BOX
  local box=$1 docs_folder program program_folder
  rm -rf "$box"
  mkdir -p "$box/home" "$box/cfg/zadoravo" "$box/run" "$box/docs/Quorvane/data" "$box/none" "$box/out" "$box/src"
  chmod 700 "$box/run"
  : > "$box/docs/Quorvane/zadoravo.ini"
  docs_folder=$(windows "$box/docs/Quorvane/")
  printf '[SOFTWARE\\Quorvane\\zadoravo\\documents]\n' > "$box/cfg/zadoravo/registry.ini"
  for program in "$BASE" "$CURRENT"; do
    program_folder=$(windows "$(dirname "$program")/")
    printf '%s=sz:%d:%s\n' "$(quoted "$program_folder")" "${#docs_folder}" "$(quoted "$docs_folder")" \
      >> "$box/cfg/zadoravo/registry.ini"
  done
}

# A pulse file of the instrument's text format: POINTS points at 10 Hz, ten
# injections, a peak after each.
pulse_file() {  # pulse_file POINTS FILE
  awk -v n="$1" 'BEGIN {
    printf "Description:\tPt 1%% on alumina\r\nOperator:\tAnna\r\nMass:\t0,2500\r\nAnalysis:\tPulseChem\r\n"
    printf "Date:\t2024-03-15\r\nTime:\t10:00:00\r\nDuration:\t01:00:00\r\nAmb. Temperature:\t22.5\r\n"
    printf "At. Pressure:\t1.01325\r\n\r\nNo.\tStart\tEnd\tFlag\tPressure\tx\tVolume\r\n"
    span = n * 0.1 / 10
    for (k = 0; k < 10; ++k) printf "%d\t%.1f\t%.1f\t0\t0\t0\t0.5\r\n", k + 1, k * span + 5, k * span + span * 0.6
    printf "\r\nTime\tTCD\tSample T\tLoop T\tFlow\tx\r\n"
    for (i = 0; i < n; ++i) {
      t = i * 0.1; c = int(t / span) * span + 20
      printf "%.1f\t%.3f\t%.2f\t30\t20\t0\r\n", t, 250 + 800 * exp(-((t - c) / 4.0) ^ 2), 35 + 0.001 * i
    }
  }' > "$2"
}

# The case's files (written once per case) and script, for one run's box.
SHARED=$WORK/shared
prepare_shared() {  # prepare_shared CASE
  rm -rf "$SHARED"
  mkdir -p "$SHARED"
  case "$1" in
    spc) "$FIXTURES" spc 2000 "$SHARED/spc" "$SHARED/spc/Quality.SPC" > /dev/null ;;
    batch) "$FIXTURES" batch 100 "$SHARED/batch" > /dev/null ;;
    batch300) "$FIXTURES" batch 300 "$SHARED/batch" > /dev/null ;;
    pulse1 | pulse7) pulse_file 100000 "$SHARED/pulse.Zolt" ;;
    hgfirst) "$FIXTURES" porosimetry 200 "$SHARED/hg.SMP" > /dev/null ;;
    pdfiso) mkdir -p "$SHARED/docs" && "$FIXTURES" isotherm 10000 "$SHARED/pdf.SMP" "$SHARED/docs" > /dev/null ;;
    pdfhg) "$FIXTURES" porosimetry 25000 "$SHARED/pdf.SMP" > /dev/null ;;
    exit) ;;
    session) "$FIXTURES" porosimetry 200 "$SHARED/hg.SMP" > /dev/null ;;
    *) echo "no case $1" >&2; exit 1 ;;
  esac
}

# Writes the box's script; sets FROM and TO, the patterns of the two lines
# timed (awk regular expressions on the text after the stamp).
prepare_box() {  # prepare_box CASE BOX
  local box=$2 data=$2/docs/Quorvane/data files="" f
  case "$1" in
    spc)
      # The document names its samples where the fixture wrote them.
      printf 'answer %s\ncommand 1085\nclick 1343\nreportshown\nclose\n' "$SHARED/spc/Quality.SPC" > "$box/script"
      FROM='^step: click 1343$'; TO='^reportshown: ' ;;
    batch | batch300)
      cp -a "$SHARED/batch" "$data/batch"
      printf '[private]\nReportDestination=2\nReportFileType=3\n' > "$box/docs/Quorvane/zadoravo.ini"
      for f in "$data/batch"/*.SMP; do files+="\"$f\" "; done
      printf 'answer %s\nanswer ok\ncommand 1018\nframes\nclose\n' "${files% }" > "$box/script"
      FROM='^step: command 1018$'; TO='^step: frames$' ;;
    pulse1 | pulse7)
      local n=1
      [ "$1" = pulse7 ] && n=7
      for i in $(seq 1 $n); do cp "$SHARED/pulse.Zolt" "$box/src/pulse$i.Zolt"; files+="\"$box/src/pulse$i.Zolt\" "; done
      printf 'answer %s\ncommand 1017\nframes\nclose\n' "${files% }" > "$box/script"
      FROM='^step: command 1017$'; TO='^step: frames$' ;;
    hgfirst)
      cp "$SHARED/hg.SMP" "$data/hg.SMP"
      # A second before the sample opens and before Report is clicked, as a
      # person takes (waittext on no control waits out its time).
      printf 'waittext 1 1000 -\nopen %s\nwaittext 1 1000 -\nclick 1428\nreportshown\nclose\n' "$data/hg.SMP" > "$box/script"
      FROM='^step: click 1428$'; TO='^reportshown: ' ;;
    pdfiso | pdfhg)
      # The isotherm fixture writes the models its reports read into the
      # documents folder.
      [ -d "$SHARED/docs" ] && cp -a "$SHARED/docs/." "$box/docs/Quorvane/"
      cp "$SHARED/pdf.SMP" "$data/pdf.SMP"
      printf 'open %s\nclick 1428\nanswer %s\nreportbutton 100\nwait %s\nclose\n' \
        "$data/pdf.SMP" "$box/out/report.pdf" "$box/out/report.pdf" > "$box/script"
      FROM='^step: reportbutton 100$'; TO='^step: wait '
      if [ "$1" = pdfiso ]; then MINPAGES=100; else MINPAGES=5; fi ;;
    exit)
      for f in 300 901 501 625 1401 650; do printf 'family %s\ncommand 1293\n' "$f"; done > "$box/script"
      for f in 1 2 3 4 5 6; do echo "reply no"; done >> "$box/script"
      echo close >> "$box/script"
      FROM='^step: close$'; TO='^END$' ;;
    session)
      cp "$SHARED/hg.SMP" "$data/hg.SMP"
      FROM='^EXITKEY$'; TO='^END$' ;;
  esac
}

# One run; prints the seconds between the two lines and the peak memory (MB).
run_once() {  # run_once CASE PROGRAM BOX
  local box=$3 platform=offscreen
  sandbox "$box"
  prepare_box "$1" "$box"
  local cmd=(env QT_QPA_PLATFORM=$platform HOME="$box/home" XDG_CONFIG_HOME="$box/cfg" XDG_CONFIG_DIRS="$box/none"
    XDG_RUNTIME_DIR="$box/run" XDG_DOCUMENTS_DIR="$box/docs" XDG_DESKTOP_DIR="$box/none"
    XDG_PUBLICSHARE_DIR="$box/none" /usr/bin/time -f "%M" -o "$box/mem" timeout 300 "$2" --script "$box/script")
  if [ "$1" = session ]; then
    # No script: the keys come from xdotool, and the program's own end is
    # waited for in the shell that started it.
    local envs=("${cmd[@]:1:8}")
    envs[0]=QT_QPA_PLATFORM=xcb
    BOX=$box SAMPLE="$box/docs/Quorvane/data/hg.SMP" xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash -c '
      openbox > /dev/null 2>&1 &
      wm=$!
      for i in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q window && break; sleep 0.05; done
      prog=$1
      shift
      env "$@" /usr/bin/time -f "%M" -o "$BOX/mem" "$prog" > /dev/null 2> "$BOX/err" &
      pid=$!
      step() { printf "%s %s\n" "$EPOCHREALTIME" "$1" >> "$BOX/out/log"; }
      : > "$BOX/out/log"
      win=$(timeout 60 xdotool search --sync --onlyvisible --name "^zadoravo" | head -1)
      xdotool windowactivate --sync "$win" > /dev/null 2>&1 || true
      step OPEN
      xdotool key ctrl+o
      timeout 30 xdotool search --sync --onlyvisible --name "^Open" > /dev/null
      xdotool type --delay 2 "$SAMPLE"
      xdotool key Return
      sleep 2
      step REPORT
      xdotool key alt+r
      sleep 0.3
      xdotool key space
      sleep 4
      xdotool key alt+f
      sleep 0.5
      step EXITKEY
      xdotool key x
      wait $pid
      step END
      kill $wm 2> /dev/null || true' bash "$2" "${envs[@]}"
  elif [ "$1" = exit ]; then
    cmd[1]=QT_QPA_PLATFORM=xcb
    BOX=$box xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
      openbox > /dev/null 2>&1 &
      wm=$!
      for i in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q window && break; sleep 0.05; done
      "$@" 2> "$BOX/err" | while IFS= read -r line; do printf "%s %s\n" "$EPOCHREALTIME" "$line"; done > "$BOX/out/log"
      echo "$EPOCHREALTIME END" >> "$BOX/out/log"
      kill $wm 2> /dev/null || true' bash "${cmd[@]}"
  else
    "${cmd[@]}" 2> "$box/err" | while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done > "$box/out/log"
  fi
  # A PDF case counts only a whole PDF of the report's pages.
  case "$1" in
    pdfiso | pdfhg)
      local pages
      pages=$(pdfinfo "$box/out/report.pdf" 2> /dev/null | awk '/^Pages:/ { print $2 }')
      [ "${pages:-0}" -ge "$MINPAGES" ] ||
        { echo "$1: $2 wrote ${pages:-no} pages, fewer than $MINPAGES:" >&2; tail -20 "$box/out/log" "$box/err" >&2; exit 1; } ;;
  esac
  awk -v from="$FROM" -v to="$TO" -v mem="$(tail -1 "$box/mem" 2> /dev/null || echo 0)" '
    { stamp = $1; text = substr($0, length($1) + 2) }
    a == "" && text ~ from { a = stamp }
    a != "" && b == "" && text ~ to { b = stamp }
    END { if (a == "" || b == "") exit 1; printf "%.3f %.0f\n", b - a, mem / 1024 }' "$box/out/log" ||
    { echo "$1: the run of $2 did not reach its lines:" >&2; tail -20 "$box/out/log" "$box/err" >&2; exit 1; }
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.3f-%.3f", lo, hi }'; }
load() { cut -d' ' -f1 /proc/loadavg; }

printf '| case | baseline (s) | current (s) | current / baseline | baseline runs | current runs | peak MB, baseline / current | load |\n'
printf '|---|---|---|---|---|---|---|---|\n'
IFS=, read -r -a list <<< "$CASES"
for c in "${list[@]}"; do
  if [ "$c" = exit ] && { ! command -v xvfb-run > /dev/null || ! command -v openbox > /dev/null; }; then
    echo "| exit | needs xvfb-run and openbox |"
    continue
  fi
  if [ "$c" = session ] && { ! command -v xvfb-run > /dev/null || ! command -v openbox > /dev/null || ! command -v xdotool > /dev/null; }; then
    echo "| session | needs xvfb-run, openbox and xdotool |"
    continue
  fi
  prepare_shared "$c"
  l0=$(load)
  : > "$WORK/tb"
  : > "$WORK/tc"
  for n in $(seq 1 "$RUNS"); do
    run_once "$c" "$BASE" "$WORK/b$n" >> "$WORK/tb"
    run_once "$c" "$CURRENT" "$WORK/c$n" >> "$WORK/tc"
    rm -rf "$WORK/b$n" "$WORK/c$n"
  done
  mb=$(cut -d' ' -f1 "$WORK/tb" | median)
  mc=$(cut -d' ' -f1 "$WORK/tc" | median)
  printf '| %s | %s | %s | %.2f | %s | %s | %s / %s | %s-%s |\n' "$c" "$mb" "$mc" \
    "$(awk -v a="$mc" -v b="$mb" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$(cut -d' ' -f1 "$WORK/tb" | range)" \
    "$(cut -d' ' -f1 "$WORK/tc" | range)" "$(cut -d' ' -f2 "$WORK/tb" | median | cut -d. -f1)" \
    "$(cut -d' ' -f2 "$WORK/tc" | median | cut -d. -f1)" "$l0" "$(load)"
done
