#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless: once in the normal
# build (with the real-window tests under Xvfb) and once with AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# A private X server for the real-window tests; Mesa draws in software.
display=":$(( 90 + RANDOM % 400 ))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

status=0
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEZOZ_TESTS=ON -DZEZOZ_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" -LE x11) || status=1
# Each headless test program also runs whole, as a developer runs one, so no
# test leans on having a process to itself.
for program in build/tests/test_*; do
  case "$program" in *_x11|*/test_e2e) continue;; esac
  [ -x "$program" ] || continue
  "$program" --gtest_brief=1 >"$program.whole.log" 2>&1 || { echo "$program failed when run whole:"; tail -n 40 "$program.whole.log"; status=1; }
done
# The whole-program and real-window tests share one software-rendered X
# server; one at a time keeps their frame timing honest.
(cd build && ctest --output-on-failure -j1 -L x11) || status=1

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZEZOZ_SANITIZE=ON -DZEZOZ_TESTS=ON >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$jobs" -LE x11) || status=1

exit $status
