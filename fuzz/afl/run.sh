#!/bin/bash
# A bounded afl++ campaign against the whole checker, then a report of what it found.
#
#   fuzz/afl/run.sh [MINUTES [INSTANCES]]      (defaults: 10 minutes, 4 instances, at most 6)
#
# Builds, under build/afl/ (REALCHECK_AFL_BUILD overrides), the harness (harness.cc: the checker's
# own main and library, with the checks of tests/support/fuzz_case.h) in several forms:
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

common_flags=(-std=c++20 -O2 -g -D_FILE_OFFSET_BITS=64 -I"$repo")
sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
trap_undefined=(-fsanitize=undefined -fsanitize-trap=undefined)

# configure_library DIR COMPILER EXTRA-CMAKE-ARGS...: the project's own library build.
configure_library() {
  local dir="$1" compiler="$2"
  shift 2
  cmake -S "$repo" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$compiler" "$@" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; exit 1; }
}

# link_harness DIR COMPILER FLAGS...: the checker's main (renamed) and the harness, linked with the
# library built in DIR.
link_harness() {
  local dir="$1" compiler="$2"
  shift 2
  "$compiler" "${common_flags[@]}" "$@" -Dmain=RealcheckMain -c "$repo/checker/main.cc" \
    -o "$dir/checker_main.o"
  "$compiler" "${common_flags[@]}" "$@" -c "$here/harness.cc" -o "$dir/harness.o"
  "$compiler" "$@" "$dir/harness.o" "$dir/checker_main.o" "$dir/library/librealcheck_library.a" \
    -o "$dir/realcheck_afl"
}

echo "== building"
# sanitized/: AddressSanitizer and UndefinedBehaviorSanitizer, for instance s1 and the replay; a
# fork of an ASan process costs four times a plain one, so the other instances run fast/.
(
  export AFL_USE_ASAN=1 AFL_USE_UBSAN=1 AFL_QUIET=1
  configure_library "$build/sanitized" afl-clang-fast++ -DREALCHECK_SANITIZE=ON \
    -DREALCHECK_TESTS=OFF
  cmake --build "$build/sanitized" --target realcheck_library realcheck >/dev/null
  link_harness "$build/sanitized" afl-clang-fast++ "${sanitizers[@]}"
)
# fast/: undefined behaviour still traps, without a run-time library; linked statically.
(
  export AFL_QUIET=1
  configure_library "$build/fast" afl-clang-fast++ -DREALCHECK_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="${trap_undefined[*]}"
  cmake --build "$build/fast" --target realcheck_library >/dev/null
  link_harness "$build/fast" afl-clang-fast++ "${trap_undefined[@]}" -static
)
# cmplog/: the comparisons logged, for instance s2's input-to-state stage.
(
  export AFL_LLVM_CMPLOG=1 AFL_QUIET=1
  configure_library "$build/cmplog" afl-clang-fast++ -DREALCHECK_TESTS=OFF
  cmake --build "$build/cmplog" --target realcheck_library >/dev/null
  link_harness "$build/cmplog" afl-clang-fast++ -static
)
configure_library "$build/release" c++
cmake --build "$build/release" --target realcheck fuzz_replay_test >/dev/null
echo "built $build/{sanitized,fast,cmplog}/realcheck_afl"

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
  "-M main $build/fast/realcheck_afl"
  "-S s1 $build/sanitized/realcheck_afl"
  "-S s2 -c $build/cmplog/realcheck_afl -l 2 $build/fast/realcheck_afl"
  "-S s3 -p explore $build/fast/realcheck_afl"
  "-S s4 -L 0 $build/fast/realcheck_afl"
  "-S s5 -p rare $build/fast/realcheck_afl"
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
  "$build/sanitized/realcheck_afl" @@ "$work/showmap" 2>&1 | grep -E "tuples|edges|Captured" || true

# The corpus reduced to the inputs that keep its coverage; copied to fuzz/afl/corpus, it is
# replayed by the fault tests.
mkdir -p "$work/cmin"
rm -rf "$build/corpus"
AFL_QUIET=1 afl-cmin -i "$all_queues" -o "$build/corpus" -t 2000 -m none -- \
  "$build/fast/realcheck_afl" @@ "$work/cmin" 2>&1 | grep -E "Narrowed|Found" || true

# Source lines and branches of the library and the checker reached by the corpus.
if command -v llvm-profdata >/dev/null && command -v llvm-cov >/dev/null; then
  coverage="$build/coverage"
  mkdir -p "$coverage"
  profile_flags=(-fprofile-instr-generate -fcoverage-mapping)
  configure_library "$coverage" clang++ -DREALCHECK_TESTS=OFF -DREALCHECK_STATIC=OFF \
    -DCMAKE_CXX_FLAGS="${profile_flags[*]}"
  cmake --build "$coverage" --target realcheck_library >/dev/null
  link_harness "$coverage" clang++ "${profile_flags[@]}"
  rm -rf "$coverage/profiles"
  mkdir -p "$coverage/profiles" "$work/coverage"
  find "$all_queues" -type f -print0 |
    LLVM_PROFILE_FILE="$coverage/profiles/%p.profraw" xargs -0 -P 4 -I{} sh -c \
      'mkdir -p "$1/$$" && "$2" "$3" "$1/$$"; rm -rf "$1/$$"' _ "$work/coverage" \
      "$coverage/realcheck_afl" {} >/dev/null 2>&1 || true
  llvm-profdata merge -sparse "$coverage/profiles"/*.profraw -o "$coverage/corpus.profdata"
  echo "== source coverage of the corpus (library and checker)"
  llvm-cov report "$coverage/realcheck_afl" -instr-profile="$coverage/corpus.profdata" \
    "$repo/library" "$repo/checker" | sed "s|$repo/||"
  llvm-cov show "$coverage/realcheck_afl" -instr-profile="$coverage/corpus.profdata" \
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
    timeout 10 "$build/sanitized/realcheck_afl" "$f" "$work/replay" 2>&1 | tail -8 || true
    cp "$f" "$build/$kind/$(basename "$(dirname "$(dirname "$f")")").$(basename "$f" | cut -c1-9)"
  done
  replay "$build/$kind" "$build/release/checker/realcheck"
done
