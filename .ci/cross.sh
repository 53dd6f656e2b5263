#!/usr/bin/env bash
# The checker on the two platforms that are not this machine's: installs the cross compilers,
# qemu-user and Wine from Debian's packages, builds Linux aarch64 and Windows x86-64, compares the
# number and decimal corpora of each with this machine's, runs the end-to-end suites (the
# checker's, the output validator's, the CMS checker's and realcheck-compare's) against each build
# under its emulator with the native expected bytes, and builds the packages into build/packages
# (.deb for amd64 and arm64, both checked by lintian, .zip for Windows), each unpacked and its
# checker held to the expected bytes of the examples it ships (the Windows one also by run.cmd
# under cmd.exe); and runs the examples' own checkers (examples/checkers) of each build under its
# emulator on their cases, against this machine's bytes, and builds doc/checkers.md's example
# against each package's checking library.
# Prints the time of every step; the suite under Wine comes last, so its summary closes the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS
step() {
  echo "== [$((SECONDS - start)) s] $*"
}

step "Cross toolchains, qemu-user and Wine"
bash .ci/install-packages.sh g++ clang cmake ninja-build libgtest-dev g++-aarch64-linux-gnu \
  g++-mingw-w64-x86-64-posix qemu-user wine wine64 lintian

# Wine runs in a prefix of its own in a temporary folder, with its own server, which alone is
# stopped at the end: any other Wine on the machine is left as it is. Its own messages would mix
# with the checker's console bytes, and its first start builds the prefix and starts its services.
# One server is kept for every run, and the services are started with the null device and a file
# as their handles: they live as long as the server, and a pipe they held would never reach its
# end for the test that reads it. Every start goes through setarch -R: with address-space
# randomisation on, about one start in 8,000 fails before the program runs. Arguments and names
# pass through the locale's character set, so the locale is UTF-8. Wine keeps its server's folder
# under TMPDIR, which therefore lies inside ours too and goes with it.
work=$(mktemp -d "${TMPDIR:-/tmp}/realcheck-cross.XXXXXX")
mkdir "$work/tmp"
export TMPDIR=$work/tmp WINEDEBUG=-all WINEPREFIX=$work/wine LC_ALL=C.UTF-8
wine=(setarch -R wine)
step "Wine prefix $WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"${wine[@]}" wineboot --init </dev/null >"$work/wineboot.log" 2>&1
sed 's/^/   /' "$work/wineboot.log"

for preset in aarch64 windows release; do
  step "Build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

step "Build: the native tests, with the cross builds' runs registered"
cmake --preset test -DREALCHECK_CROSS_AARCH64_DIR="$root/build/aarch64" \
  -DREALCHECK_CROSS_WINDOWS_DIR="$root/build/windows" >/dev/null
cmake --build --preset test

step "Packages"
rm -rf build/packages
for build in release aarch64 windows; do
  cpack --config "build/$build/CPackConfig.cmake" -B build/packages >/dev/null
done
rm -rf build/packages/_CPack_Packages
ls -l build/packages

step "Packages: lintian on each .deb, failing on any error or warning"
lintian --fail-on error,warning build/packages/*.deb

step "Packages: each one unpacked, its checker run on the examples it ships"
# examples/run.sh compares every byte with what each example expects and fails on a difference;
# an executable of another platform is started through a small script with its emulator.
run_examples() {  # label, folder of the docs, emulator words (may be empty), executable
  local label=$1 docs=$2 launcher=$3 executable=$4
  local checker=$work/$label-checker
  printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$launcher" "$executable" >"$checker"
  chmod +x "$checker"
  echo "-- $label"
  sh "$docs/examples/run.sh" "$checker" 2>&1 | sed 's/^/   /'
}
for deb in build/packages/*.deb; do
  dpkg-deb -x "$deb" "$work/${deb##*/}"
done
echo "-- what the amd64 package installs (the arm64 one holds the same paths)"
dpkg-deb -c build/packages/realcheck_*_amd64.deb | awk '{print "   " $6}'
echo "-- what the amd64 development package installs"
dpkg-deb -c build/packages/realcheck-dev_*_amd64.deb | awk '{print "   " $6}'
amd64=$(echo "$work"/realcheck_*_amd64.deb)
arm64=$(echo "$work"/realcheck_*_arm64.deb)
run_examples amd64 "$amd64/usr/share/doc/realcheck" "" "$amd64/usr/bin/realcheck"
run_examples arm64 "$arm64/usr/share/doc/realcheck" qemu-aarch64 "$arm64/usr/bin/realcheck"
(cd "$work" && cmake -E tar xf "$root"/build/packages/realcheck-*-windows-x86_64.zip)
windows=$(echo "$work"/realcheck-*-windows-x86_64)
find "$windows" -type f | sed "s|^$work/|   |" | sort
REALCHECK_CONSOLE_CRLF=1 run_examples windows "$windows" "${wine[*]}" "$windows/realcheck.exe"
echo "-- windows, with cmd.exe: examples\\run.cmd"
(cd "$windows/examples" && "${wine[@]}" cmd /c run.cmd </dev/null 2>&1) | sed 's/^/   /'
echo "-- the output_validator folder of the amd64 package, built by its own script"
cp -r "$amd64/usr/share/realcheck/output_validator" "$work/output_validator"
sh "$work/output_validator/build"
mkdir -p "$work/feedback"
examples=$amd64/usr/share/doc/realcheck/examples
for example in accepted wrong-answer; do
  status=0
  "$work/output_validator/run" "$examples/$example/input.txt" "$examples/$example/answer.txt" \
    "$work/feedback" <"$examples/$example/output.txt" 2>/dev/null || status=$?
  echo "   $example: status $status; $(head -n 1 "$work/feedback/judgemessage.txt")"
  expected=43
  [[ $example == accepted ]] && expected=42
  ((status == expected))
done
echo "-- the compare_validator folder of the amd64 package, built by its own script"
cp -r "$amd64/usr/share/realcheck/compare_validator" "$work/compare_validator"
sh "$work/compare_validator/build"
printf '0.7\n' >"$work/compare-answer"
for output in 0.8 0.8000001; do
  status=0
  echo "$output" | "$work/compare_validator/run" /dev/null "$work/compare-answer" "$work/feedback" \
    float_absolute_tolerance 0.1 2>/dev/null || status=$?
  echo "   0.7 against $output: status $status; $(head -n 1 "$work/feedback/judgemessage.txt")"
  expected=43
  [[ $output == 0.8 ]] && expected=42
  ((status == expected))
done
echo "-- a CMS checker written by the arm64 package's realcheck-compare, run under qemu-user"
(cd "$work" && qemu-aarch64 "$arm64/usr/bin/realcheck-compare" --write-cms-checker cms-checker \
  float_tolerance 1e-6)
echo 0.7000007 >"$work/compare-output"
qemu-aarch64 "$work/cms-checker" /dev/null "$work/compare-answer" "$work/compare-output" batch \
  2>&1 | sed 's/^/   /'
echo "-- the checking library of each package: doc/checkers.md's example built against it and"
echo "   run on its cases (under qemu-user and Wine for the arm64 and Windows ones), and its folder"
doc_example() {  # label, the package's lib/[<triplet>/]cmake/realcheck, more -D options
  local label=$1 package=$2
  shift 2
  echo "   $label:"
  cmake -DPACKAGE_DIR="$package" -DDOC="$root/doc/checkers.md" \
    -DEXAMPLES="$root/examples/checkers" -DWORK="$work/doc-example-$label" -DGENERATOR=Ninja \
    -DRUN_CASES="$root/tests/support/processes/checker_cases.cmake" \
    -DSAME_RUNS="$root/tests/support/processes/same_runs.cmake" "$@" \
    -P "$root/tests/install/doc_example.cmake" 2>&1 | sed 's/^/   /'
}
doc_example amd64 \
  "$(echo "$work"/realcheck-dev_*_amd64.deb)/usr/lib/x86_64-linux-gnu/cmake/realcheck"
doc_example arm64 \
  "$(echo "$work"/realcheck-dev_*_arm64.deb)/usr/lib/aarch64-linux-gnu/cmake/realcheck" \
  -DTOOLCHAIN="$root/cmake/toolchains/aarch64-linux-gnu.cmake"
# Its forms are static, as the package links them where it can: Wine has none of MinGW's
# libraries.
doc_example windows "$windows/lib/cmake/realcheck" \
  -DTOOLCHAIN="$root/cmake/toolchains/x86_64-w64-mingw32.cmake"
if command -v man >/dev/null; then
  echo "-- the manual page, as man shows it"
  MANWIDTH=80 man -l "$amd64/usr/share/man/man1/realcheck.1.gz" 2>&1 >"$work/man.txt"
  head -8 "$work/man.txt" | sed 's/^/   /'
fi

step "Number and decimal corpora: each build's results against this machine's"
status=0
ctest --test-dir build/test -L cross --output-on-failure -V >"$work/corpus.log" 2>&1 || status=$?
grep -E ': (compared|case [0-9]+ differs)|^[0-9]+: +(case|expected|actual) |tests passed|tests failed' \
  "$work/corpus.log" | sed 's/^[0-9]*: //'
((status == 0)) || { cat "$work/corpus.log"; exit "$status"; }

step "Examples' checkers: each build's three forms under its emulator against this machine's"
status=0
ctest --test-dir build/test -L emulated_checkers --output-on-failure -V >"$work/checkers.log" 2>&1 \
  || status=$?
grep -E ': the verdicts of|tests passed|tests failed' "$work/checkers.log" | sed 's/^[0-9]*: //'
((status == 0)) || { cat "$work/checkers.log"; exit "$status"; }

# The suite's cases and expected bytes are the native ones; only the program under test changes.
# A case is run a second time only when its first run failed: once in some sixteen runs of the
# suite here, Wine ended one start of the checker with status 1 and no output at all.
e2e_tests='^(Runs|Handles|Console|Validator|Cms|Compare)/|^CompareWriterOnWindowsTest\.'
e2e_suite() {  # label, build folder, suffix of its programs, emulator words, more NAME=VALUE
  local label=$1 build=$2 suffix=$3 launcher=$4
  shift 4
  step "End-to-end suite: $label"
  env REALCHECK_EXE="$build/checker/realcheck$suffix" \
    REALCHECK_PROBE="$build/tests/cross/finish_probe$suffix" \
    REALCHECK_VALIDATOR="$build/checker/realcheck-validator$suffix" \
    REALCHECK_CMS="$build/checker/realcheck-cms$suffix" \
    REALCHECK_COMPARE="$build/checker/realcheck-compare$suffix" \
    REALCHECK_LAUNCHER="$launcher" "$@" \
    ctest --test-dir build/test -R "$e2e_tests" -j "$(nproc)" --timeout 120 --repeat until-pass:2 \
    --output-on-failure
}
e2e_suite "Linux aarch64 under qemu-user" "$root/build/aarch64" "" qemu-aarch64
e2e_suite "Windows x86-64 under Wine" "$root/build/windows" .exe "${wine[*]}" \
  REALCHECK_TARGET=windows REALCHECK_CONSOLE_CRLF=1
