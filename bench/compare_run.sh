#!/usr/bin/env bash
# Whole-process benchmark of realcheck-compare against a pairing floor (bench/compare_floor.c), a
# program that does the work no comparison can leave out: it reads both files in large chunks,
# classifies their whitespace with the widest vector unit the processor has and hands every pair
# of tokens over, deciding nothing. The workloads, all with float_tolerance 1e-6:
#
#   bench/compare_run.sh
#
# (n) 2,000,000 numbers within +-1e6, the answer printed %.9f and the output %.6f (about 63 MB for
#     both files);
# (x) the same numbers, the output printed with 1 to 3 digits more or fewer than the answer;
# (m) 200,000 lines of an integer, a word and three kinds of reals (%.9f against %.6f within
#     +-1e6, %.12f against %.8f in [0, 1), %.9e against %.6e from 1e-9 to 1e9);
# (c) 2,000,000 words of letters of the numbers' lengths, the output's in capitals: equal, but
#     not the same bytes;
# (s) the same words, the output the same bytes as the answer;
# (w) the answer "42", the output "42" and then one whitespace run of 1 GiB;
# and, for their peak memory only (untimed), two files of one long token each:
# (t) a word of 1 MiB (1048576 bytes, the longest token), the output's last letter another;
# (d) a number of a million digits, the output's first digit another: the exact arithmetic's
#     part, with float_tolerance 1e-6.
# Builds the release program (preset "release") where needed, generates the workloads into a
# temporary folder under TMPDIR (kept in the page cache; deleted at the end), times each program
# with hyperfine in rounds, and prints the medians, the ratios to the floor and each run's peak
# resident memory. Nothing is asserted: the figures are for reading. About two minutes.
#
# Settings, from the environment:
#   REALCHECK_BUILD_ROOT  where the build folder goes (default: build/ of the source tree)
#   REALCHECK_COMPARE     a realcheck-compare executable to time instead of building one
#   REALCHECK_COMPARE_BEFORE  another one, an earlier version say, timed in the same rounds
#   REALCHECK_BENCH_MIB   size of the whitespace run in MiB (default 1024)
#   REALCHECK_LARGE_RUNS  hyperfine runs of each workload (default 20)
#   REALCHECK_CALLGRIND   set to 1 to count, with valgrind's callgrind, the instructions a pair
#                         of (n), (x) and (m) takes in each program, a figure other work on the
#                         machine does not move (about a minute more)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_root=${REALCHECK_BUILD_ROOT:-$source_dir/build}
size_mib=${REALCHECK_BENCH_MIB:-1024}
runs=${REALCHECK_LARGE_RUNS:-20}

bash "$source_dir/.ci/install-packages.sh" hyperfine time gcc cmake ninja-build

compare=${REALCHECK_COMPARE:-}
if [[ -z $compare ]]; then
  release_dir=$build_root/release
  echo "== Building the release realcheck-compare in $release_dir"
  log=$(mktemp)
  if ! { [[ -f $release_dir/CMakeCache.txt ]] ||
    cmake --preset release -S "$source_dir" -B "$release_dir"; } >"$log" 2>&1 ||
    ! cmake --build "$release_dir" --target realcheck-compare >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
  compare=$release_dir/checker/realcheck-compare
fi
compare=$(realpath "$compare")
before=${REALCHECK_COMPARE_BEFORE:-}
[[ -z $before ]] || before=$(realpath "$before")

work=$(mktemp -d "${TMPDIR:-/tmp}/realcheck-compare-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
cd "$work"
cc -O3 -static -o floor "$source_dir/bench/compare_floor.c"
cc -O2 -o generate "$source_dir/bench/compare_generate.c"

echo "== Generating the workloads in $work"
./generate numbers 2000000 numbers-answer numbers-output
./generate digits 2000000 digits-answer digits-output
./generate mixed 200000 mixed-answer mixed-output
./generate strings 2000000 strings-answer strings-output
./generate cased 2000000 cased-answer cased-output
./generate blanks "$size_mib" blanks-answer blanks-output
./generate word 1048576 word-answer word-output
./generate number 1000000 number-answer number-output
mkdir -p feedback
cat ./*-answer ./*-output >/dev/null  # in the page cache, as a fresh output would be
wc -c ./*-answer ./*-output | sed 's/^/   /'

# name | program | workload. Each program reads its output through the shell's redirection,
# whose start hyperfine measures and subtracts.
arguments="float_tolerance 1e-6"
workloads=(
  "(n) numbers|$compare|numbers"
  "(n) floor|./floor|numbers"
  "(x) more or fewer digits|$compare|digits"
  "(x) floor|./floor|digits"
  "(m) mixed lines|$compare|mixed"
  "(m) floor|./floor|mixed"
  "(c) strings in capitals|$compare|cased"
  "(c) floor|./floor|cased"
  "(s) strings|$compare|strings"
  "(s) floor|./floor|strings"
  "(w) whitespace run|$compare|blanks"
  "(w) floor|./floor|blanks"
)
if [[ -n $before ]]; then
  for name in "(n) numbers|numbers" "(x) more or fewer digits|digits" "(m) mixed lines|mixed" \
    "(c) strings in capitals|cased" "(s) strings|strings" "(w) whitespace run|blanks"; do
    workloads+=("${name%%|*} before|$before|${name##*|}")
  done
fi
command_of() {  # program, workload
  echo "$1 input $2-answer feedback $arguments < $2-output"
}

# --- Each workload once: its exit status (so that the right path is timed) and its peak memory.
declare -A rss status
for row in "${workloads[@]}"; do
  IFS='|' read -r name program workload <<<"$row"
  code=0
  /usr/bin/time -f '%M' -o rss.txt sh -c "$(command_of "$program" "$workload")" \
    >/dev/null 2>&1 || code=$?
  rss[$name]=$(tail -n 1 rss.txt)
  status[$name]=$code
done

# The commands take turns in rounds, so that a burst of other work on the machine falls on all of
# them alike; a workload's figure is the median of its rounds' medians.
rounds=5
echo "== Timing with hyperfine: $runs runs of each, in $rounds rounds"
args=()
for row in "${workloads[@]}"; do
  IFS='|' read -r name program workload <<<"$row"
  args+=(-n "$name" "$(command_of "$program" "$workload")")
done
: >rounds.csv
for ((round = 1; round <= rounds; ++round)); do
  hyperfine -i --style basic --warmup 1 --runs $(((runs + rounds - 1) / rounds)) \
    --export-csv round.csv "${args[@]}" >hyperfine.log 2>&1 || { cat hyperfine.log >&2; exit 1; }
  tail -n +2 round.csv >>rounds.csv  # command,mean,stddev,median,...
done
declare -A median
for row in "${workloads[@]}"; do
  IFS='|' read -r name _ _ <<<"$row"
  median[$name]=$(sed 's/^"\(.*\)",/\1,/' rounds.csv | awk -F, -v n="$name" '$1 == n { print $4 }' |
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
done

echo
if [[ -n $before ]]; then
  echo "Before: $before"
  echo
  echo "| Workload | Before | Its ratio | After | Its ratio | Pairing floor |"
  echo "|---|--:|--:|--:|--:|--:|"
  for pair in "(n) numbers|(n) floor" "(x) more or fewer digits|(x) floor" \
    "(m) mixed lines|(m) floor" "(c) strings in capitals|(c) floor" "(s) strings|(s) floor" \
    "(w) whitespace run|(w) floor"; do
    IFS='|' read -r name floor <<<"$pair"
    printf '| %s | %.1f ms | %.2f | %.1f ms | %.2f | %.1f ms |\n' "$name" \
      "$(awk -v m="${median[$name before]}" 'BEGIN { print m * 1000 }')" \
      "$(awk -v a="${median[$name before]}" -v b="${median[$floor]}" 'BEGIN { print a / b }')" \
      "$(awk -v m="${median[$name]}" 'BEGIN { print m * 1000 }')" \
      "$(awk -v a="${median[$name]}" -v b="${median[$floor]}" 'BEGIN { print a / b }')" \
      "$(awk -v m="${median[$floor]}" 'BEGIN { print m * 1000 }')"
  done
  echo
fi
echo "| Workload | realcheck-compare | Pairing floor | Ratio | Peak RSS | Floor's peak RSS | Status |"
echo "|---|--:|--:|--:|--:|--:|--:|"
for pair in "(n) numbers|(n) floor" "(x) more or fewer digits|(x) floor" "(m) mixed lines|(m) floor" \
  "(c) strings in capitals|(c) floor" "(s) strings|(s) floor" "(w) whitespace run|(w) floor"; do
  IFS='|' read -r name floor <<<"$pair"
  printf '| %s | %.1f ms | %.1f ms | %.2f | %s KiB | %s KiB | %s |\n' "$name" \
    "$(awk -v m="${median[$name]}" 'BEGIN { print m * 1000 }')" \
    "$(awk -v m="${median[$floor]}" 'BEGIN { print m * 1000 }')" \
    "$(awk -v a="${median[$name]}" -v b="${median[$floor]}" 'BEGIN { print a / b }')" \
    "${rss[$name]}" "${rss[$floor]}" "${status[$name]}"
done
echo
echo "Long tokens, peak memory only, against the bound of 2 MiB and twice the longest token:"
echo
echo "| Workload | Peak RSS | Bound | Status |"
echo "|---|--:|--:|--:|"
for row in "(t) one word of 1 MiB|word|1048576" "(d) one number of a million digits|number|1000000"; do
  IFS='|' read -r name workload bytes <<<"$row"
  code=0
  /usr/bin/time -f '%M' -o rss.txt sh -c "$(command_of "$compare" "$workload")" \
    >/dev/null 2>&1 || code=$?
  printf '| %s | %s KiB | %s KiB | %s |\n' "$name" "$(tail -n 1 rss.txt)" \
    "$((2048 + 2 * ((bytes + 1023) / 1024)))" "$code"
done
if [[ ${REALCHECK_CALLGRIND:-} == 1 ]]; then
  bash "$source_dir/.ci/install-packages.sh" valgrind
  echo
  echo "Instructions a pair, counted by callgrind (the whole run over the count of pairs):"
  echo
  programs=("$compare")
  [[ -z $before ]] || programs+=("$before")
  header="| Workload | Pairs | realcheck-compare |"
  rule="|---|--:|--:|"
  [[ -z $before ]] || { header+=" Before |"; rule+="--:|"; }
  echo "$header Pairing floor | Ratio |"
  echo "$rule--:|--:|"
  for row in "(n) numbers|numbers|2000000" "(x) more or fewer digits|digits|2000000" \
    "(m) mixed lines|mixed|1000000"; do
    IFS='|' read -r name workload pairs <<<"$row"
    counts=()
    for program in "${programs[@]}" ./floor; do
      # shellcheck disable=SC2086  # the arguments are words
      valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" input \
        "$workload-answer" feedback $arguments <"$workload-output" >/dev/null 2>callgrind.txt || true
      counts+=("$(sed -n 's/.*refs: *//p' callgrind.txt | tail -n 1 | tr -d ,)")
    done
    line="| $name | $pairs |"
    for count in "${counts[@]}"; do line+=" $((count / pairs)) |"; done
    echo "$line $(awk -v a="${counts[0]}" -v b="${counts[-1]}" 'BEGIN { printf "%.2f", a / b }') |"
  done
fi
echo
echo "Arguments: $arguments. Whitespace run: $size_mib MiB. Machine: $(uname -srm), $(nproc) CPUs," \
  "$(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)."
