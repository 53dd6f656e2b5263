#!/bin/sh
# Runs the checker on the examples and compares every byte with what each example expects: the
# console line (console.txt) and exit status (status.txt) of a run without a result file, then the
# result file (result.txt) of a run with one, whose console holds one line end and whose status is
# 0, or 4 for the failure verdict. Exits with 1 when anything differs.
#
#   sh examples/run.sh [CHECKER [EXAMPLE...]]
#
# CHECKER defaults to build/release/checker/realcheck; the examples to every folder here.
# REALCHECK_CONSOLE_CRLF=1 expects the console's line ends as CR LF, as a Windows build writes them.
checker=${1:-build/release/checker/realcheck}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")" && pwd)
# Each run starts in its example's folder, so that the names in messages are the short ones.
case $checker in
*/*) checker=$(cd "$(dirname "$checker")" && pwd)/$(basename "$checker") ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/realcheck-examples.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# The file as the console would hold it: with CR LF line ends on Windows.
console_form() {
  if [ "${REALCHECK_CONSOLE_CRLF:-0}" != 0 ]; then
    awk '{ printf "%s\r\n", $0 }' "$1"
  else
    cat "$1"
  fi
}

# what, expected file, actual file: says whether they hold the same bytes, shows both if not.
same() {
  if cmp -s "$2" "$3"; then
    return 0
  fi
  echo "   $1 differs; expected, then actual:"
  od -An -c "$2" | sed 's/^/     /'
  echo "     --"
  od -An -c "$3" | sed 's/^/     /'
  return 1
}

if [ $# -eq 0 ]; then
  set -- $(cd "$here" && for dir in */; do [ -f "$dir/status.txt" ] && echo "${dir%/}"; done)
fi
failed=0
for example in "$@"; do
  dir=$here/$example
  echo "== $example: $(head -c 60 "$dir/output.txt" | tr '\n' ' ')"
  ok=1
  status=0
  (cd "$dir" && "$checker" input.txt output.txt answer.txt) >"$work/stdout" 2>"$work/console" ||
    status=$?
  sed 's/^/   /' "$work/console"
  echo "$status" >"$work/status"
  console_form "$dir/console.txt" >"$work/console.expected"
  same "console line" "$work/console.expected" "$work/console" || ok=0
  same "exit status" "$dir/status.txt" "$work/status" || ok=0
  same "standard output" /dev/null "$work/stdout" || ok=0

  rm -f "$work/result"
  status=0
  (cd "$dir" && "$checker" input.txt output.txt answer.txt "$work/result") >"$work/stdout" \
    2>"$work/console" || status=$?
  echo "$status" >"$work/status"
  if [ "$(cat "$dir/status.txt")" = 4 ]; then echo 4; else echo 0; fi >"$work/status.expected"
  printf '\n' >"$work/line"
  console_form "$work/line" >"$work/console.expected"
  touch "$work/result"
  same "console with a result file" "$work/console.expected" "$work/console" || ok=0
  same "exit status with a result file" "$work/status.expected" "$work/status" || ok=0
  same "result file" "$dir/result.txt" "$work/result" || ok=0
  if [ $ok = 1 ]; then
    echo "   as expected: status $(cat "$dir/status.txt"), and the result file"
  else
    failed=1
  fi
done
exit $failed
