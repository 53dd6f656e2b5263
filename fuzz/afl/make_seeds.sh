#!/bin/bash
# Writes the seed corpus of the afl campaign into fuzz/afl/seeds/. Each seed is a mode byte, the
# answer file, a 0xFF byte and the output file (tests/support/cases/fuzz_case.h). The seeds are
# committed; rerun this after changing the list.
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)/seeds"
rm -rf "$dir"
mkdir -p "$dir"
n=0

# seed MODE ANSWER OUTPUT: the texts go through printf %b, so \xHH and \t work.
seed() {
  n=$((n + 1))
  printf '%b%b\xff%b' "$1" "$2" "$3" >"$(printf '%s/%03d' "$dir" "$n")"
}
# An answer of 1 against each output token: the grammar, accepted and rejected.
token() { seed '\x00' 1 "$1"; }

# The comparison and its messages.
seed '\x00' 2 1.5
seed '\x00' 0 0.0001
seed '\x00' 1 0.9999
seed '\x00' 1 1.0001
seed '\x00' 2.5 2.50009
seed '\x00' 2 '2 3'
seed '\x00' 2 '5 word'
seed '\x00' 1 -0
seed '\x00' 2 abc
seed '\x00' 2 ''
seed '\x00' '' 2
seed '\x00' 1e4932 -1e4932
seed '\x00' 9.99999999995 0.00012345678949
seed '\x00' 1e40 1e35
seed '\x00' 5e-11 -4e-11

# The number grammar.
for t in 3 +3 003 -3 3. .5 . +. -.e5 1e5 1E+05 2.5e-3 '1e$A' '1e-$A' '1e$FFFFFFFF' '1e-$FFFFFFFF' \
  1e4932 1e-4998 + - e5 1,5 1ex 1e5.5 0x10 1e 1e+ '1e$' --1 inf nan 1e4999 1e-4999 \
  '1e$80000000' 2e4932 18446744073709551615 18446744073709551616.5 '1e$0000001387'; do
  token "$t"
done
seed '\x00' 1e-4998 '1e$1386'
seed '\x00' 1e-4932 0

# The stream: blanks, the end marker, control bytes, long tokens.
token '1\r\n\t \n'
token '1\x1ajunk'
token '12\x1a34'
token '1\x0c'
token '\x001'
token '\x0b1'
token '\t\t1\r\n'
seed '\x00' '1\x1a' '\x1a'
seed '\x00' '\x1a1' 1
token "$(printf '9%.0s' {1..255})"
token "$(printf '9%.0s' {1..256})"
# Blanks past the first read of 4 KiB, then extra data.
token "1$(printf ' %.0s' {1..4200})x"
token "$(printf '\\n%.0s' {1..4200})1"

# Missing files, name styles and argument counts.
seed '\x01' 1 1
seed '\x02' 1 1
seed '\x04' 1 1
seed '\x06' 1 1
seed '\x0c' 1 x
seed '\x14' 1 1
seed '\x1e' 1 1
seed '\x1c' abc 1
seed '\xc0' 1 1
seed '\xe0' 1 1
# Folders in place of files: a read error at the first read.
seed '\x41' 1 1
seed '\x42' 1 1
seed '\x44' 1 1
seed '\x5e' 1 1
seed '\x7c' 1 1
echo "$n seeds in $dir"
