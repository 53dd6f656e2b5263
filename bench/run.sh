#!/usr/bin/env bash
# Whole-process benchmark of the checker, with the floors that bound it, then the micro benchmarks.
#
#   bench/run.sh
#
# Builds the release checker and the benchmarks (presets "release" and "bench") where needed,
# generates the workloads into a temporary folder under TMPDIR (about 4 GiB, kept in the page
# cache; deleted at the end), times each workload and its floor with hyperfine and prints the
# medians, their ratios and each workload's peak resident memory. A few minutes in all.
#
# Settings, from the environment:
#   REALCHECK_BUILD_ROOT  where the two build folders go (default: build/ of the source tree)
#   REALCHECK_CHECKER     a checker executable to time instead of building the release one
#                         (realcheck-validator and realcheck-cms are taken from beside it)
#   REALCHECK_BENCH_MIB   size of each large file in MiB (default 1024)
#   REALCHECK_TINY_RUNS   hyperfine runs of each tiny workload, over all rounds (default 2000)
#   REALCHECK_LARGE_RUNS  hyperfine runs of each large workload, over all rounds (default 20)
#   REALCHECK_MICRO=0     leaves out the micro benchmarks
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_root=${REALCHECK_BUILD_ROOT:-$source_dir/build}
size_mib=${REALCHECK_BENCH_MIB:-1024}
tiny_runs=${REALCHECK_TINY_RUNS:-2000}
large_runs=${REALCHECK_LARGE_RUNS:-20}
micro=${REALCHECK_MICRO:-1}

# --- Tools: Debian's packages, installed when missing and we may.
packages=(hyperfine time gcc cmake ninja-build)
[[ $micro != 0 ]] && packages+=(libbenchmark-dev)
bash "$source_dir/.ci/install-packages.sh" "${packages[@]}"

# --- Builds, quiet unless they fail.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
release_dir=$build_root/release
bench_dir=$build_root/bench
checker=${REALCHECK_CHECKER:-}
if [[ -z $checker ]]; then
  echo "== Building the release checker in $release_dir"
  [[ -f $release_dir/CMakeCache.txt ]] ||
    quietly cmake --preset release -S "$source_dir" -B "$release_dir"
  quietly cmake --build "$release_dir" --target realcheck realcheck-validator realcheck-cms
  checker=$release_dir/checker/realcheck
fi
checker=$(realpath "$checker")
validator=$(dirname "$checker")/realcheck-validator
cms=$(dirname "$checker")/realcheck-cms
if [[ $micro != 0 ]]; then
  echo "== Building the micro benchmarks in $bench_dir"
  [[ -f $bench_dir/CMakeCache.txt ]] || quietly cmake --preset bench -S "$source_dir" -B "$bench_dir"
  quietly cmake --build "$bench_dir"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/realcheck-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
cd "$work"

cc -O2 -static -o floor "$source_dir/bench/floor.c"

# --- Workloads. Every large file is $size_mib MiB.
echo "== Generating the workloads in $work ($size_mib MiB each)"
size=$((size_mib * 1024 * 1024))
# TEXT and a line feed, repeated up to SIZE bytes; `yes` ends on the closed pipe, as it should.
repeat() (
  set +o pipefail
  yes "$1" | head -c "$2"
)
printf '2\n' >tiny-input
printf '2\n' >tiny-output
printf '2\n' >tiny-answer
: >empty-output
# (b) an accepted number, then spaces, tabs, carriage returns and line feeds.
{
  printf '2'
  repeat $' \t \r  \t' "$size"
} >blank-output
# (c) a large input file.
repeat '1000000 -3.5 2.25e10 7' "$size" >large-input
# (d) the answer's number, then more numbers.
{
  printf '2\n'
  repeat '3.1415926535 -1e300 42' "$size"
} >large-answer
# (e) one token of digits.
head -c "$size" /dev/zero | tr '\0' '7' >token-output
mkdir -p feedback
# Every large file in the page cache, as a testing system's fresh output would be.
cat blank-output large-input large-answer token-output >/dev/null

# name | command (paths without blanks) | what it is measured against | target ratio
# Without a shell, as a testing system starts the checker, but for the pipe into the validator and
# its reference (PIPE stands for "|"), whose shell's start hyperfine subtracts. The validator reads
# standard input, which hyperfine leaves empty: its tiny test is an empty output, timed against
# realcheck's on an empty output file; both write their verdict to a file.
workloads=(
  "floor|./floor tiny-input tiny-output tiny-answer result||"
  "(a) tiny test|$checker tiny-input tiny-output tiny-answer result|floor|1.3"
  "(c) large input file|$checker large-input tiny-output tiny-answer result|(a) tiny test|1.1"
  "(d) numbers after the answer|$checker tiny-input tiny-output large-answer result|(a) tiny test|1.1"
  "(e) one large output token|$checker tiny-input token-output tiny-answer result|(a) tiny test|1.1"
  "cat of (b)'s file|cat blank-output||"
  "(b) blanks after the number|$checker tiny-input blank-output tiny-answer result|cat of (b)'s file|1.3"
  "(f) tiny test on the console|$checker tiny-input tiny-output tiny-answer||"
  "(g) tiny test through CMS|$cms tiny-input tiny-answer tiny-output|(f) tiny test on the console|1.1"
  "(h) empty output with a result file|$checker tiny-input empty-output tiny-answer result||"
  "(i) empty output through the validator|$validator tiny-input tiny-answer feedback|(h) empty output with a result file|1.1"
  "cat of (b)'s file through a pipe|cat blank-output PIPE cat||"
  "(j) (b) piped into the validator|cat blank-output PIPE $validator tiny-input tiny-answer feedback|cat of (b)'s file through a pipe|1.3"
)
# The group of a workload.
group_of() {
  case $1 in
    "cat of (b)'s file through"* | "(j)"*) echo shell-large ;;
    "cat of"* | "(b)"*) echo large ;;
    *) echo tiny ;;
  esac
}

# --- Each workload once: its result code (so that the right path is timed) and its peak memory.
declare -A rss code
for row in "${workloads[@]}"; do
  IFS='|' read -r name command _ _ <<<"$row"
  rm -f result
  status=0
  if [[ $(group_of "$name") == shell-* ]]; then
    /usr/bin/time -f '%M' -o rss.txt sh -c "${command// PIPE / | }" >/dev/null 2>&1 || status=$?
  else
    # shellcheck disable=SC2086
    /usr/bin/time -f '%M' -o rss.txt $command >/dev/null 2>&1 || status=$?
  fi
  rss[$name]=$(tail -n 1 rss.txt)
  # The result file's code, or the exit status of a run that writes none.
  code[$name]="status $status"
  [[ -f result ]] && code[$name]=$(head -n 1 result | tr -dc '0-9')
done

# --- Timings. The commands take turns in rounds, so that a burst of other work on the machine
# falls on all of them alike; a workload's figure is the median of its rounds' medians. The tiny
# workloads go together, then the two that read the whole file.
rounds=10
echo "== Timing with hyperfine: $tiny_runs runs of each tiny workload," \
  "$large_runs of each large one, in $rounds rounds"
declare -A group_args
for row in "${workloads[@]}"; do
  IFS='|' read -r name command _ _ <<<"$row"
  group=$(group_of "$name")
  # Each argument on a line of its own; a workload's command holds no line feed.
  group_args[$group]+="-n"$'\n'"$name"$'\n'"${command// PIPE / | }"$'\n'
done
: >rounds.csv
for ((round = 1; round <= rounds; ++round)); do
  for group in tiny large shell-large; do
    mapfile -t args <<<"${group_args[$group]%$'\n'}"
    if [[ $group == tiny ]]; then
      runs=$(((tiny_runs + rounds - 1) / rounds)) warmup=50
    else
      runs=$(((large_runs + rounds - 1) / rounds)) warmup=1
    fi
    shell=(-N)
    [[ $group == shell-* ]] && shell=()
    # Rejections and failures end with their own statuses; the code column shows each one.
    hyperfine "${shell[@]}" -i --style basic --warmup "$warmup" --runs "$runs" \
      --export-csv round.csv "${args[@]}" >hyperfine.log 2>&1 || { cat hyperfine.log >&2; exit 1; }
    # Rows: command,mean,stddev,median,user,system,min,max (seconds).
    tail -n +2 round.csv >>rounds.csv
  done
done

declare -A median
for row in "${workloads[@]}"; do
  IFS='|' read -r name _ _ _ <<<"$row"
  median[$name]=$(sed 's/^"\(.*\)",/\1,/' rounds.csv | awk -F, -v n="$name" '$1 == n { print $4 }' |
    sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
done

echo
echo "| Workload | Median | Against | Ratio | Target | Peak RSS | Result code |"
echo "|---|--:|---|--:|--:|--:|--:|"
for row in "${workloads[@]}"; do
  IFS='|' read -r name _ floor target <<<"$row"
  med=${median[$name]}
  if [[ -n $floor ]]; then
    ratio=$(awk -v a="$med" -v b="${median[$floor]}" 'BEGIN { printf "%.2f", a / b }')
    target=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t ? "<= " t : "> " t " MISSED") }')
  else
    floor=- ratio=- target=-
  fi
  printf '| %s | %s ms | %s | %s | %s | %s KiB | %s |\n' "$name" \
    "$(awk -v m="$med" 'BEGIN { printf "%.3f", m * 1000 }')" "$floor" "$ratio" "$target" \
    "${rss[$name]}" "${code[$name]}"
done
echo
echo "Large files: $size_mib MiB. Machine: $(uname -srm), $(nproc) CPUs," \
  "$(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)."

# --- Micro benchmarks.
if [[ $micro != 0 ]]; then
  echo
  echo "== Micro benchmarks"
  for program in "$bench_dir"/bench/*_benchmark; do
    [[ -x $program ]] || continue
    "$program" --benchmark_min_time=0.2
  done
fi
