#!/usr/bin/env bash
# Whole-process benchmark of jury checkers built on the checking API (library/api), in the output
# validator's form, on two workloads:
#
#   bench/checker_run.sh
#
# (r) the first example, examples/checkers/reals (n reals, each within 1e-6 absolutely or
#     relatively), on 2,000,000 numbers within +-1e6, the answer printed %.9f and the output
#     %.6f (bench/compare_generate.c's workload), against realcheck-compare float_tolerance 1e-6
#     on the same files;
# (i) 2,000,000 integers over the whole 64-bit range, the same in the answer and the output,
#     read through the API's ReadInt (bench/checker_integers.cc), against a hand-written reader
#     that only converts digits (bench/checker_floor.c).
# Builds the programs in the "bench" preset where needed, generates the workloads into a
# temporary folder under TMPDIR (kept in the page cache; deleted at the end), times each program
# with hyperfine in rounds, and prints the medians, the ratios and each run's peak resident
# memory. Nothing is asserted: the figures are for reading. About a minute.
#
# Settings, from the environment:
#   REALCHECK_BUILD_ROOT  where the build folder goes (default: build/ of the source tree)
#   REALCHECK_LARGE_RUNS  hyperfine runs of each workload (default 20)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_root=${REALCHECK_BUILD_ROOT:-$source_dir/build}
runs=${REALCHECK_LARGE_RUNS:-20}
count=2000000

bash "$source_dir/.ci/install-packages.sh" hyperfine time gcc cmake ninja-build

bench_dir=$build_root/bench
echo "== Building the programs in $bench_dir"
log=$(mktemp)
if ! { [[ -f $bench_dir/CMakeCache.txt ]] ||
  cmake --preset bench -S "$source_dir" -B "$bench_dir"; } >"$log" 2>&1 ||
  ! cmake --build "$bench_dir" --target bench_reals-validator bench_integers-validator \
    realcheck-compare >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
reals=$(realpath "$bench_dir/bench/bench_reals-validator")
integers=$(realpath "$bench_dir/bench/bench_integers-validator")
compare=$(realpath "$bench_dir/checker/realcheck-compare")

work=$(mktemp -d "${TMPDIR:-/tmp}/realcheck-checker-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
cd "$work"
cc -O3 -static -o floor "$source_dir/bench/checker_floor.c"
cc -O2 -o generate "$source_dir/bench/compare_generate.c"
cc -O2 -o generate-integers "$source_dir/bench/checker_generate.c"

echo "== Generating the workloads in $work"
echo "$count" >reals-input
./generate numbers "$count" reals-answer reals-output
./generate-integers "$count" integers-input integers-answer integers-output
mkdir -p feedback
cat ./*-input ./*-answer ./*-output >/dev/null  # in the page cache, as a fresh output would be
wc -c ./*-answer ./*-output | sed 's/^/   /'

# name | command. Each program reads its output through the shell's redirection, whose start
# hyperfine measures and subtracts.
workloads=(
  "(r) reals example|$reals reals-input reals-answer feedback < reals-output"
  "(r) realcheck-compare|$compare reals-input reals-answer feedback float_tolerance 1e-6 < reals-output"
  "(i) integers through the API|$integers integers-input integers-answer feedback < integers-output"
  "(i) hand-written reader|./floor integers-input integers-answer feedback < integers-output"
)

# --- Each workload once: its exit status (so that the right path is timed) and its peak memory.
declare -A rss status
for row in "${workloads[@]}"; do
  IFS='|' read -r name command <<<"$row"
  code=0
  /usr/bin/time -f '%M' -o rss.txt sh -c "$command" >/dev/null 2>&1 || code=$?
  rss[$name]=$(tail -n 1 rss.txt)
  status[$name]=$code
done

# The commands take turns in rounds, so that a burst of other work on the machine falls on all of
# them alike; a workload's figure is the median of its rounds' medians. User and system time are
# summed as hyperfine's means of the rounds, for the CPU figure.
rounds=5
echo "== Timing with hyperfine: $runs runs of each, in $rounds rounds"
args=()
for row in "${workloads[@]}"; do
  IFS='|' read -r name command <<<"$row"
  args+=(-n "$name" "$command")
done
: >rounds.csv
for ((round = 1; round <= rounds; ++round)); do
  hyperfine -i --style basic --warmup 1 --runs $(((runs + rounds - 1) / rounds)) \
    --export-csv round.csv "${args[@]}" >hyperfine.log 2>&1 || { cat hyperfine.log >&2; exit 1; }
  tail -n +2 round.csv >>rounds.csv  # command,mean,stddev,median,user,system,...
done
declare -A median cpu
for row in "${workloads[@]}"; do
  IFS='|' read -r name _ <<<"$row"
  rows=$(sed 's/^"\(.*\)",/\1,/' rounds.csv | awk -F, -v n="$name" '$1 == n')
  median[$name]=$(awk -F, '{ print $4 }' <<<"$rows" | sort -g |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  cpu[$name]=$(awk -F, '{ print $5 + $6 }' <<<"$rows" | sort -g |
    awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
done

echo
echo "| Workload | Median | CPU | Against | Ratio | CPU ratio | Peak RSS | Status |"
echo "|---|--:|--:|---|--:|--:|--:|--:|"
for pair in "(r) realcheck-compare|" "(r) reals example|(r) realcheck-compare" \
  "(i) hand-written reader|" "(i) integers through the API|(i) hand-written reader"; do
  IFS='|' read -r name against <<<"$pair"
  ratio=-
  cpu_ratio=-
  if [[ -n $against ]]; then
    ratio=$(awk -v a="${median[$name]}" -v b="${median[$against]}" 'BEGIN { printf "%.2f", a / b }')
    cpu_ratio=$(awk -v a="${cpu[$name]}" -v b="${cpu[$against]}" 'BEGIN { printf "%.2f", a / b }')
  fi
  printf '| %s | %.1f ms | %.1f ms | %s | %s | %s | %s KiB | %s |\n' "$name" \
    "$(awk -v m="${median[$name]}" 'BEGIN { print m * 1000 }')" \
    "$(awk -v m="${cpu[$name]}" 'BEGIN { print m * 1000 }')" "${against:--}" "$ratio" \
    "$cpu_ratio" "${rss[$name]}" "${status[$name]}"
done
echo
echo "Machine: $(uname -srm), $(nproc) CPUs, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)."
