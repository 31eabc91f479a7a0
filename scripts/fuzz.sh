#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs them, each for a bounded time.
#   scripts/fuzz.sh                 every target, 600 seconds each
#   scripts/fuzz.sh NAME [SECONDS]  one target (fuzz/Name_fuzz.cpp declares NAME)
#   scripts/fuzz.sh all SECONDS     every target for SECONDS each
#   scripts/fuzz.sh --seeds         rewrites fuzz/corpus and fuzz/repro with the
#                                   program's own writers (normal build folder)
# Build folder: build-fuzz (or $BUILD_DIR). A target's growing corpus lives in
# BUILD/corpus/NAME (seeded from fuzz/corpus/NAME); crashes, hangs and
# out-of-memory inputs go to BUILD/artifacts/NAME. Exit code 1 when any target
# found something.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--seeds" ]; then
  BUILD=${BUILD_DIR:-build}
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j"${JOBS:-2}" --target fuzz_replay_tests
  QT_QPA_PLATFORM=offscreen "$BUILD/bin/fuzz_replay_tests" --gtest_also_run_disabled_tests \
    --gtest_filter='FuzzSeeds*.*'
  exit
fi

NAME=${1:-all}
SECONDS_EACH=${2:-600}
BUILD=${BUILD_DIR:-build-fuzz}

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
  else
    echo "fuzz.sh: needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev)" >&2
    exit 1
  fi
fi

FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fsanitize-recover=pointer-overflow -fno-omit-frame-pointer"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAD_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

targets=()
if [ "$NAME" = "all" ]; then
  for f in fuzz/*_fuzz.cpp; do
    targets+=("$(sed -n 's/^ZAD_FUZZ_TARGET(\([a-z_0-9]*\)).*/\1/p' "$f")")
  done
else
  targets=("$NAME")
fi
exes=()
for t in "${targets[@]}"; do
  f=$(grep -l "^ZAD_FUZZ_TARGET($t)" fuzz/*_fuzz.cpp || true)
  [ -n "$f" ] || { echo "fuzz.sh: no target $t" >&2; exit 2; }
  exes+=("fuzz_$(basename "$f" _fuzz.cpp)")
done
cmake --build "$BUILD" -j"${JOBS:-2}" --target "${exes[@]}"

export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: see scripts/test.sh (the leak check's tracer).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/ubsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  exe="$BUILD/bin/${exes[$i]}"
  corpus="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  log="$BUILD/fuzz-$t.log"
  echo "fuzz.sh: $t for $SECONDS_EACH s"
  dirs=("$corpus")
  [ -d fuzz/repro/"$t" ] && dirs+=(fuzz/repro/"$t")
  if "$exe" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "${dirs[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz.sh: $t clean, ${runs:-?} executions ($(date -u +%F))"
  else
    echo "fuzz.sh: $t FOUND A FAULT, see $log and $artifacts" >&2
    tail -30 "$log" >&2
    status=1
  fi
done
exit $status
