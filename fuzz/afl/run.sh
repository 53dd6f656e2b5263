#!/bin/bash
# A bounded afl++ campaign against the whole checker, then a report of what it found.
#
#   fuzz/afl/run.sh [MINUTES [INSTANCES]]      (defaults: 10 minutes, 4 instances, at most 6)
#
# Builds, under build/afl/ (REALCHECK_AFL_BUILD overrides), the harness (harness.cc: the checker's
# own main and library, with the checks of tests/support/cases/fuzz_case.h) in several forms:
#   sanitized/  afl's instrumentation with AddressSanitizer and UndefinedBehaviorSanitizer, and the
#               real executable built the same way;
#   fast/       afl's instrumentation, undefined behaviour trapping, static;
#   cmplog/     afl's comparison logging, for one secondary's input-to-state stage;
#   coverage/   clang's source coverage, to measure what the corpus reaches;
#   release/    the ordinary executable and the replay test, which replays inputs
#               through the real executable.
# Runs one main and INSTANCES-1 secondary fuzzers for MINUTES (s1 on the sanitized build, which
# needs two instances at least), each with its own work folder in /dev/shm, then prints the
# executions, the coverage, the crashes and hangs, and replays every crash, hang and queue entry
# through the real executable, checking the exit status and the result file; build/afl/corpus
# gets the queues reduced by afl-cmin. REALCHECK_AFL_RESUME=1 continues the last campaign's
# findings instead of starting anew.
set -euo pipefail

minutes=${1:-10}
instances=${2:-4}
if ((instances < 1 || instances > 6)); then
  echo "run.sh: 1 to 6 instances" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${REALCHECK_AFL_BUILD:-$repo/build/afl}"
findings="$build/findings"
work="/dev/shm/realcheck-afl.$$"
mkdir -p "$build"

for tool in afl-fuzz afl-clang-fast++ afl-whatsup cmake ninja; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is missing (apt-get install afl++ cmake ninja-build)" >&2
    exit 2
  fi
done

trap_undefined=(-fsanitize=undefined -fsanitize-trap=undefined)

# configure DIR COMPILER EXTRA-CMAKE-ARGS...: the project's own build of the harness (the target
# realcheck_afl: the checker's main, renamed, linked with harness.cc and the library).
configure() {
  local dir="$1" compiler="$2"
  shift 2
  cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$compiler" -DREALCHECK_TESTS=OFF -DREALCHECK_AFL=ON "$@" \
    >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; exit 1; }
}

echo "== building"
# sanitized/: AddressSanitizer and UndefinedBehaviorSanitizer, for instance s1 and the replay; a
# fork of an ASan process costs four times a plain one, so the other instances run fast/.
(
  export AFL_USE_ASAN=1 AFL_USE_UBSAN=1 AFL_QUIET=1
  configure "$build/sanitized" afl-clang-fast++ -DREALCHECK_SANITIZE=ON
  cmake --build "$build/sanitized" --target realcheck_afl realcheck >/dev/null
)
# fast/: undefined behaviour still traps, without a run-time library; linked statically.
(
  export AFL_QUIET=1
  configure "$build/fast" afl-clang-fast++ -DCMAKE_CXX_FLAGS="${trap_undefined[*]}"
  cmake --build "$build/fast" --target realcheck_afl >/dev/null
)
# cmplog/: the comparisons logged, for instance s2's input-to-state stage.
(
  export AFL_LLVM_CMPLOG=1 AFL_QUIET=1
  configure "$build/cmplog" afl-clang-fast++
  cmake --build "$build/cmplog" --target realcheck_afl >/dev/null
)
configure "$build/release" c++ -DREALCHECK_TESTS=ON
cmake --build "$build/release" --target realcheck fuzz_replay_test >/dev/null
echo "built $build/{sanitized,fast,cmplog}/fuzz/realcheck_afl"

if [[ "${REALCHECK_AFL_RESUME:-0}" == 1 && -d "$findings/main" ]]; then
  seeds=-
  export AFL_AUTORESUME=1
else
  rm -rf "$findings"
  seeds="$here/seeds"
fi
mkdir -p "$findings"

export AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_NO_AFFINITY=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export AFL_IMPORT_FIRST=1
seconds=$((minutes * 60))
# One main and up to five secondaries, each with a different build or schedule.
instance_flags=(
  "-M main $build/fast/fuzz/realcheck_afl"
  "-S s1 $build/sanitized/fuzz/realcheck_afl"
  "-S s2 -c $build/cmplog/fuzz/realcheck_afl -l 2 $build/fast/fuzz/realcheck_afl"
  "-S s3 -p explore $build/fast/fuzz/realcheck_afl"
  "-S s4 -L 0 $build/fast/fuzz/realcheck_afl"
  "-S s5 -p rare $build/fast/fuzz/realcheck_afl"
)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
for ((i = 0; i < instances; i++)); do
  # shellcheck disable=SC2206
  words=(${instance_flags[i]})
  name="${words[1]}"
  target="${words[-1]}"
  unset 'words[-1]'
  mkdir -p "$work/$name"
  afl-fuzz "${words[@]}" -i "$seeds" -o "$findings" -x "$here/realcheck.dict" -t 1000 -m none \
    -V "$seconds" -- "$target" @@ "$work/$name" >"$build/afl-$name.log" 2>&1 &
  pids+=($!)
done
echo "== fuzzing for $minutes min with $instances instances (logs: $build/afl-*.log)"
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
pids=()
if ((status != 0)); then
  echo "run.sh: an afl-fuzz instance failed; see $build/afl-*.log" >&2
  tail -20 "$build"/afl-*.log >&2
  exit 1
fi

echo "== summary"
afl-whatsup -s "$findings" || true
total_execs=0
total_crashes=0
total_hangs=0
for stats in "$findings"/*/fuzzer_stats; do
  stat() { sed -n "s/^$1 *: *//p" "$stats"; }
  printf '%-5s run %6ss  execs %11s  %8s/s  corpus %5s  edges %s/%s (%s)  stability %s  crashes %s  hangs %s\n' \
    "$(basename "$(dirname "$stats")")" "$(stat run_time)" "$(stat execs_done)" \
    "$(stat execs_per_sec)" "$(stat corpus_count)" "$(stat edges_found)" "$(stat total_edges)" \
    "$(stat bitmap_cvg)" "$(stat stability)" "$(stat saved_crashes)" "$(stat saved_hangs)"
  total_execs=$((total_execs + $(stat execs_done)))
  total_crashes=$((total_crashes + $(stat saved_crashes)))
  total_hangs=$((total_hangs + $(stat saved_hangs)))
done
echo "total: $total_execs executions, $total_crashes crashes, $total_hangs hangs"

# Edges reached by the union of all queues (afl-showmap's collect-coverage mode).
mkdir -p "$work/showmap"
all_queues="$build/all_queues"
rm -rf "$all_queues"
mkdir -p "$all_queues"
for queue in "$findings"/*/queue; do
  instance="$(basename "$(dirname "$queue")")"
  for f in "$queue"/id:*; do cp "$f" "$all_queues/$instance.$(basename "$f" | cut -c1-9)"; done
done
echo "queue entries, all instances: $(find "$all_queues" -type f | wc -l)"
AFL_QUIET=1 afl-showmap -C -i "$all_queues" -o "$build/union.map" -t 2000 -m none -- \
  "$build/sanitized/fuzz/realcheck_afl" @@ "$work/showmap" 2>&1 | grep -E "tuples|edges|Captured" || true

# The corpus reduced to the inputs that keep its coverage; copied to fuzz/afl/corpus, it is
# replayed by the fault tests.
mkdir -p "$work/cmin"
rm -rf "$build/corpus"
AFL_QUIET=1 afl-cmin -i "$all_queues" -o "$build/corpus" -t 2000 -m none -- \
  "$build/fast/fuzz/realcheck_afl" @@ "$work/cmin" 2>&1 | grep -E "Narrowed|Found" || true

# Source lines and branches of the library and the checker reached by the corpus.
if command -v llvm-profdata >/dev/null && command -v llvm-cov >/dev/null; then
  coverage="$build/coverage"
  mkdir -p "$coverage"
  configure "$coverage" clang++ -DREALCHECK_STATIC=OFF -DREALCHECK_COVERAGE=ON
  cmake --build "$coverage" --target realcheck_afl >/dev/null
  rm -rf "$coverage/profiles"
  mkdir -p "$coverage/profiles" "$work/coverage"
  find "$all_queues" -type f -print0 |
    LLVM_PROFILE_FILE="$coverage/profiles/%p.profraw" xargs -0 -P 4 -I{} sh -c \
      'mkdir -p "$1/$$" && "$2" "$3" "$1/$$"; rm -rf "$1/$$"' _ "$work/coverage" \
      "$coverage/fuzz/realcheck_afl" {} >/dev/null 2>&1 || true
  llvm-profdata merge -sparse "$coverage/profiles"/*.profraw -o "$coverage/corpus.profdata"
  echo "== source coverage of the corpus (library and checker)"
  llvm-cov report "$coverage/fuzz/realcheck_afl" -instr-profile="$coverage/corpus.profdata" \
    "$repo/library" "$repo/checker" | sed "s|$repo/||"
  llvm-cov show "$coverage/fuzz/realcheck_afl" -instr-profile="$coverage/corpus.profdata" \
    "$repo/library" "$repo/checker" -format=text -show-line-counts-or-regions \
    >"$coverage/lines.txt"
  echo "(line by line: $coverage/lines.txt)"
fi

# replay DIR EXECUTABLE: every input in DIR through the real executable, with the properties.
replay() {
  REALCHECK_REPLAY_DIR="$1" REALCHECK_EXE="$2" "$build/release/tests/fuzz_replay_test" \
    --gtest_filter='FuzzReplay.*' --gtest_brief=1 2>&1 | tail -25
}
echo "== replaying the queues through the real executable"
replay "$all_queues" "$build/release/checker/realcheck"
echo "== the same through the sanitized real executable"
ASAN_OPTIONS=detect_leaks=0 replay "$all_queues" "$build/sanitized/checker/realcheck"
for kind in crashes hangs; do
  found=("$findings"/*/"$kind"/id:*)
  [[ -e "${found[0]}" ]] || continue
  echo "== $kind"
  rm -rf "${build:?}/$kind"
  mkdir -p "$build/$kind"
  for f in "${found[@]}"; do
    echo "-- $f"
    mkdir -p "$work/replay"
    timeout 10 "$build/sanitized/fuzz/realcheck_afl" "$f" "$work/replay" 2>&1 | tail -8 || true
    cp "$f" "$build/$kind/$(basename "$(dirname "$(dirname "$f")")").$(basename "$f" | cut -c1-9)"
  done
  replay "$build/$kind" "$build/release/checker/realcheck"
done
