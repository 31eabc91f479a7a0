#!/usr/bin/env bash
# Seconds from Report to the report window on the screen, as a person meets
# them: the program on a virtual X display (Xvfb) with a window manager
# (openbox), on Qt's xcb platform, the Report button clicked with the mouse
# (xdotool moves the pointer onto it and clicks, through the X server) and,
# for comparison, clicked by the scripted mode (click 1428). Two cases:
#   mcm41    the MCM-41 isotherm of tests/data/reference imported as a text
#            isotherm, opened, every report type ticked on the Report Options
#            page and saved;
#   entered  a new sample switched to Data = Entered (one point), nine
#            reports ticked, saved.
# Each run starts from a new home and documents folder. The program's output
# is stamped line by line as it comes; the figure of a run is the time from
# the mouse click (or the scripted click's step) to the line "reportshown:",
# which the scripted mode writes once a report window is visible and has
# been painted.
#   bash bench/report_window_xvfb.sh BUILD/bin/zadoravo [RUNS]
# Needs xvfb-run, openbox, xdotool and xprop (apt-get install xvfb openbox
# xdotool x11-utils); RUNS defaults to 3. With ZAD_BENCH_SHOTS=FOLDER a
# screenshot of the screen with the report window (import, from imagemagick)
# is kept for every run; ZAD_BENCH_CASES="entered" runs one case only.
set -euo pipefail
PROGRAM=$(readlink -f "${1:?usage: report_window_xvfb.sh PROGRAM [RUNS]}")
RUNS=${2:-3}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
for tool in xvfb-run openbox xdotool xprop; do
  command -v "$tool" > /dev/null || { echo "report_window_xvfb.sh: $tool is missing" >&2; exit 2; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The MCM-41 isotherm in the text-import format.
{
  echo "Relative pressure (P/Po), Quantity adsorbed (mmol/g)"
  tail -n +2 "$SOURCE/tests/data/reference/isotherms/MCM-41_N2_77.355.csv" | awk -F, 'NF >= 2 { print $1 "," $2 }'
} > "$WORK/MCM-41.txt"

# A home, configuration and documents folder as after the first start.
make_home() {
  local home=$1
  mkdir -p "$home/home" "$home/cfg/zadoravo" "$home/run" "$home/docs/Quorvane" "$home/none"
  chmod 700 "$home/run"
  : > "$home/docs/Quorvane/zadoravo.ini"
  windows() { local p="Z:${1//\//\\}"; printf '%s' "$p"; }
  quoted() { local s="${1//\\/\\\\}"; printf '"%s"' "$s"; }
  local program_folder docs_folder
  program_folder=$(windows "$(dirname "$PROGRAM")/")
  docs_folder=$(windows "$home/docs/Quorvane/")
  printf '[SOFTWARE\\Quorvane\\zadoravo\\documents]\n%s=sz:%d:%s\n' "$(quoted "$program_folder")" \
    "${#docs_folder}" "$(quoted "$docs_folder")" > "$home/cfg/zadoravo/registry.ini"
}

# The steps of a case up to the press of Report (the line "press").
script_of() {
  local data=$2/docs/Quorvane/data
  case $1 in
    mcm41)
      printf '%s\n' "answer \"$WORK/MCM-41.txt\"" "command 1017" "open $data/MCM-41.SMP" "view 1" \
        "tab Report Options" "check 1221 * on" "click 1422" ;;
    entered)
      printf '%s\n' "family 300" "command 1293" "view 1" "tab Sample Information" "check 1075 on" \
        "tab Report Options"
      for r in "Summary Report" "Isotherm Report" "BET Surface Area Report" "Langmuir Surface Area Report" \
        "t-Plot Report" "BJH Adsorption" "BJH Desorption" "DFT Pore Size Report" "Horvath-Kawazoe"; do
        echo "check 1221 $r on"
      done
      printf '%s\n' "answer $data/one.SMP" "click 1422" ;;
  esac
  printf '%s\n' "where 1428" press reportshown "reply no" close
}

# One run: case, how Report is pressed (mouse or script); prints the seconds.
run_once() {
  local case=$1 how=$2 n=$3
  local home=$WORK/$case-$how-$n
  make_home "$home"
  script_of "$case" "$home" | sed "s|^press\$|$([ "$how" = mouse ] && echo "wait $home/go" || echo "click 1428")|" \
    > "$home/script"
  export PROGRAM home how
  export SHOT=${ZAD_BENCH_SHOTS:+$ZAD_BENCH_SHOTS/$case-$how-$n.png}
  [ -n "${ZAD_BENCH_SHOTS:-}" ] && mkdir -p "$ZAD_BENCH_SHOTS"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    openbox > "$home/openbox.log" 2>&1 &
    wm=$!
    for i in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q window && break; sleep 0.05; done
    env QT_QPA_PLATFORM=xcb HOME="$home/home" XDG_CONFIG_HOME="$home/cfg" XDG_CONFIG_DIRS="$home/none" \
      XDG_RUNTIME_DIR="$home/run" XDG_DOCUMENTS_DIR="$home/docs" XDG_DESKTOP_DIR="$home/none" \
      XDG_PUBLICSHARE_DIR="$home/none" "$PROGRAM" --script "$home/script" 2> "$home/err" |
      while IFS= read -r line; do printf "%s %s\n" "$EPOCHREALTIME" "$line"; done > "$home/out" &
    program=$!
    if [ "$how" = mouse ]; then
      until grep -q "step: wait $home/go\$" "$home/out" 2> /dev/null; do
        kill -0 $program 2> /dev/null || break
        sleep 0.05
      done
      read -r left top right bottom < <(sed -n "s/.* where: 1428 | \([0-9-]* [0-9-]* [0-9-]* [0-9-]*\)\$/\1/p" "$home/out")
      # The windows settle first, as when a person reaches for the button.
      sleep 0.5
      xdotool mousemove --sync $(((left + right) / 2)) $(((top + bottom) / 2))
      sleep 0.2
      echo "$EPOCHREALTIME" > "$home/pressed"
      xdotool click 1
      touch "$home/go"
    fi
    for i in $(seq 6000); do
      grep -q " reportshown: " "$home/out" && break
      kill -0 $program 2> /dev/null || break
      sleep 0.05
    done
    [ -n "$SHOT" ] && import -window root "$SHOT"
    wait $program || true
    kill $wm 2> /dev/null || true
  '
  local shown pressed
  shown=$(awk '$2 == "reportshown:" { print $1; exit }' "$home/out")
  if [ -z "$shown" ] || grep -q "reportshown: no report window" "$home/out"; then
    echo "$case/$how run $n: no report window" >&2
    tail -20 "$home/out" >&2
    return 1
  fi
  if [ "$how" = mouse ]; then pressed=$(cat "$home/pressed")
  else pressed=$(awk '$2 == "step:" && $3 == "click" && $4 == "1428" { print $1; exit }' "$home/out"); fi
  awk -v a="$pressed" -v b="$shown" 'BEGIN { printf "%.3f\n", b - a }'
  grep -o "reportshown: .*" "$home/out" >> "$WORK/shown-$case"
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for case in ${ZAD_BENCH_CASES:-mcm41 entered}; do
  for how in mouse script; do
    : > "$WORK/times"
    for n in $(seq 1 "$RUNS"); do
      t=$(run_once "$case" "$how" "$n")
      echo "$case, Report by $how, run $n: $t s"
      echo "$t" >> "$WORK/times"
    done
    echo "$case, Report by $how: median of $RUNS runs $(median < "$WORK/times") s ($(tail -1 "$WORK/shown-$case" | sed 's/.*| //'))"
  done
done
