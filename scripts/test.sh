#!/usr/bin/env bash
# Installs what is missing, builds the project and runs every test: once in a normal build and
# once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# ---- audio: a PulseAudio server with a null sink, for the test that plays through a real device ----
# The null sink sleeps in 2-second blocks while nothing plays, so a new stream would wait that long
# for its first samples to be taken; a low-latency stream of silence keeps it awake. Without a
# server the playback test reports itself as skipped.
sound_dir="$(mktemp -d)"
sound_keepalive=""
stop_sound_server() {
  [ -n "$sound_keepalive" ] && kill "$sound_keepalive" 2>/dev/null || true
  [ -f "$sound_dir/pid" ] && kill "$(cat "$sound_dir/pid")" 2>/dev/null || true
  rm -rf "$sound_dir"
}
trap stop_sound_server EXIT
export PULSE_RUNTIME_PATH="$sound_dir" PULSE_SERVER="unix:$sound_dir/native"
if command -v pulseaudio >/dev/null &&
   pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes --log-target="file:$sound_dir/log" \
     --load="module-null-sink" --load="module-native-protocol-unix" --load="module-always-sink" 2>/dev/null; then
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pacat --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 </dev/zero 2>/dev/null &
  sound_keepalive=$!
else
  echo "note: no PulseAudio server could start; the playback test will be skipped"
fi

build_and_test() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}


# Tags: both tag readers under libFuzzer with ASan and UBSan (clang), seeded by our own tool,
# 60 s each, side by side. A failing input is kept in the fuzz folder; add it to
# tests/fuzz/regressions/ once it is mended.
fuzz_tags() {
  local dir="$root/build-fuzz" seconds="${CANTIRO_FUZZ_SECONDS:-60}"
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANTIRO_SANITIZE=ON \
    -DCANTIRO_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
  cmake --build "$dir" -j"$jobs" --target ID3v1Fuzz ID3v2Fuzz TagFuzzSeeds
  local work="$dir/fuzz-run"
  rm -rf "$work" && mkdir -p "$work"
  "$dir/bin/TagFuzzSeeds" "$work/seeds-ID3v1" "$work/seeds-ID3v2"
  local pids=() target failed=0
  for target in ID3v1 ID3v2; do
    mkdir -p "$work/corpus-$target"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$dir/bin/${target}Fuzz" -max_total_time="$seconds" -artifact_prefix="$work/$target-" \
      "$work/corpus-$target" "$work/seeds-$target" >"$work/$target.log" 2>&1 &
    pids+=($!)
  done
  for target in 0 1; do wait "${pids[$target]}" || failed=1; done
  for target in ID3v1 ID3v2; do
    if grep -q "^Done" "$work/$target.log"; then echo "fuzz $target: $(grep '^Done' "$work/$target.log")"; fi
  done
  if [ "$failed" -ne 0 ]; then
    tail -n 40 "$work"/*.log
    echo "fuzz: failing inputs: $(ls "$work"/*-crash-* "$work"/*-leak-* "$work"/*-timeout-* 2>/dev/null)" >&2
    return 1
  fi
}
fuzz_tags

# The two test runs come last, so that the run ends with CTest's summary.
build_and_test "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCANTIRO_SANITIZE=ON
