#!/bin/sh
# Lists the names that two library files both keep to themselves (in an anonymous namespace, or
# static at file scope) and fails when there is one: the output_validator source joins the files
# into one translation unit, where two such names collide. Files of different platform sides
# (_posix, _windows, _memory) are never joined, so they may share names.
#   sh internal_names.sh LIBRARY_DIR [FOLDER_LEFT_OUT...]
set -eu
library=${1:?the library folder}
shift
# The folders left out become find's pruning words, in place of the arguments.
count=$#
for folder in "$@"; do set -- "$@" -path "$library/$folder" -prune -o; done
shift "$count"

find "$library" "$@" -name '*.cc' -print | sort | xargs awk '
  FNR == 1 {
    inside = 0
    side = "common"
    if (FILENAME ~ /_posix\.cc$/) side = "posix"
    if (FILENAME ~ /_windows\.cc$/) side = "windows"
    if (FILENAME ~ /_memory\.cc$/) side = "memory"
  }
  /^namespace \{$/ { inside = 1; next }
  /^\}  \/\/ namespace$/ { inside = 0; next }
  {
    line = $0
    internal = inside
    if (!inside && line ~ /^static / && line !~ /^static_assert/) internal = 1
    if (!internal || line !~ /^[A-Za-z_]/) next
    if (line ~ /^(template|static_assert|using namespace|namespace|extern)/) next
    # A using-declaration names what another namespace declares, which keeps its own name.
    if (line ~ /^using [A-Za-z0-9_:]*::[A-Za-z0-9_]*;/) next
    sub(/^static /, "", line)
    sub(/^alignas\([^)]*\) /, "", line)
    name = ""
    if (match(line, /^(struct|class|union|enum|enum class) [A-Za-z_][A-Za-z0-9_]*/)) {
      name = substr(line, RSTART, RLENGTH)
      sub(/.* /, "", name)
    } else if (match(line, /^using [A-Za-z_][A-Za-z0-9_]* =/)) {
      name = substr(line, 7, RLENGTH - 8)
    } else if (match(line, /[A-Za-z_][A-Za-z0-9_]* *(\(|\[| =| \{|;)/)) {
      name = substr(line, RSTART, RLENGTH)
      sub(/[^A-Za-z0-9_].*$/, "", name)
    }
    if (name == "") next
    count[name]++
    where[name, count[name]] = FILENAME
    sides[name, count[name]] = side
  }
  END {
    clashes = 0
    for (name in count) {
      for (i = 1; i <= count[name]; i++) {
        for (k = i + 1; k <= count[name]; k++) {
          if (where[name, i] == where[name, k]) continue
          a = sides[name, i]
          b = sides[name, k]
          if (a != b && a != "common" && b != "common") continue
          print "internal name " name " in both " where[name, i] " and " where[name, k]
          clashes++
        }
      }
    }
    exit clashes > 0
  }
'
