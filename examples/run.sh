#!/bin/sh
# Runs the checker on every example: the console line and exit status, then the result file.
checker=${1:-build/release/checker/realcheck}
here=$(dirname "$0")
result=$(mktemp)
trap 'rm -f "$result"' EXIT
for test in accepted wrong-answer presentation-error extra-output; do
  dir=$here/$test
  echo "== $test: output \"$(cat "$dir/output.txt")\", answer \"$(cat "$dir/answer.txt")\""
  status=0
  "$checker" "$dir/input.txt" "$dir/output.txt" "$dir/answer.txt" || status=$?
  echo "   exit status $status"
  "$checker" "$dir/input.txt" "$dir/output.txt" "$dir/answer.txt" "$result" 2>/dev/null
  echo "   result file (code page 866, shown in UTF-8):"
  iconv -f CP866 -t UTF-8 "$result" | tr -d '\r' | sed 's/^/     /'
done
