#!/usr/bin/env bash
# Set-up, configure, build and run every test. Exit code = result.
#   scripts/test.sh             the normal build (folder build, or $BUILD_DIR)
#   scripts/test.sh --sanitize  a separate clang build with AddressSanitizer and
#                               UndefinedBehaviorSanitizer (folder build-sanitize,
#                               or $BUILD_DIR) and its test run; any report fails
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZE=0
if [ "${1:-}" = "--sanitize" ]; then
  SANITIZE=1
  shift
fi
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
if [ "$SANITIZE" -eq 0 ]; then
  BUILD=${BUILD_DIR:-build}
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAD_WERROR=ON >/dev/null
  cmake --build "$BUILD" -j"$(nproc)"
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 600
  exit
fi

# The sanitizer build: clang, -O1 with frame pointers for readable reports,
# every undefined behaviour fatal. Tests that cannot run under a sanitizer
# see ZAD_SANITIZER and skip themselves with the reason.
command -v clang++ >/dev/null || { echo "test.sh: --sanitize needs clang (apt-get install clang)" >&2; exit 1; }
BUILD=${BUILD_DIR:-build-sanitize}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize-recover=pointer-overflow -fno-omit-frame-pointer"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZAD_FULL_DEBUG=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}"
export ZAD_SANITIZER=1
# The runtime of clang 14 takes a dynamic TLS block that happens to start at a
# certain page offset for the header older glibc put before it and reads a
# range from before the block: the leak check at the end of a program with
# many plugins then dies now and then ("Tracer caught signal 11") with no
# leak found. intercept_tls_get_addr=0 leaves that guess out.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/ubsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir "$BUILD" --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 1200
