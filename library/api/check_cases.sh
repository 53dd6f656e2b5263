#!/bin/sh
# The cases of a jury's checker through its three forms, for a jury without CMake:
#   sh check_cases.sh PATH/TO/NAME CASES_DIR
# NAME, NAME-validator and NAME-cms lie together; each folder in CASES_DIR holds input.txt,
# answer.txt, output.txt, verdict.txt (accepted, wrong_answer, presentation_error, partial or
# jury_failure) and, for a partial verdict, score.txt. Prints a line a case and exits with 1 when
# a form gives another verdict than the case's (as far as the form can say it) or than the others.
set -u
classic=${1:?usage: sh check_cases.sh PATH/TO/NAME CASES_DIR}
cases=${2:?usage: sh check_cases.sh PATH/TO/NAME CASES_DIR}
validator=$classic-validator
cms=$classic-cms
for program in "$classic" "$validator" "$cms"; do
  [ -x "$program" ] || { echo "no program $program" >&2; exit 2; }
done
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT

# "0.50" and "0.5", "1.0" and "1" are the same score.
normal() {
  printf '%s\n' "$1" | tr -d ' \r\n' | sed -e '/\./s/0*$//' -e 's/\.$//'
}

failed=0
for case in "$cases"/*/; do
  case=${case%/}
  name=${case##*/}
  verdict=$(tr -d ' \r\n' < "$case/verdict.txt" 2>/dev/null) || verdict=
  score=
  [ "$verdict" = partial ] && score=$(normal "$(cat "$case/score.txt" 2>/dev/null)")
  problem=

  # The classic form: the result file's code, the score first in its comment.
  rm -rf "$work"/*
  "$classic" "$case/input.txt" "$case/output.txt" "$case/answer.txt" "$work/result.txt" \
    >/dev/null 2>&1
  code=$(sed -n '1s/^\.Quorvex Result Number = \([0-4]\).*/\1/p' "$work/result.txt" 2>/dev/null)
  "$classic" "$case/input.txt" "$case/output.txt" "$case/answer.txt" >/dev/null 2>&1
  console_status=$?
  [ "$console_status" = "$code" ] || problem="$problem; the classic status $console_status, code $code"
  classic_score=
  case $code in
    0) classic_verdict=accepted ;;
    1) classic_verdict=partial
       classic_score=$(normal "$(sed -n '3s/^\.Check Comments = \([0-9.]*\).*/\1/p' "$work/result.txt")") ;;
    2) classic_verdict=wrong_answer ;;
    3) classic_verdict=presentation_error ;;
    4) classic_verdict=jury_failure ;;
    *) classic_verdict=none ;;
  esac

  # The validator: 42 with or without a score, 43, 4.
  mkdir "$work/feedback"
  "$validator" "$case/input.txt" "$case/answer.txt" "$work/feedback" < "$case/output.txt" \
    >/dev/null 2>&1
  status=$?
  validator_score=
  case $status in
    42) validator_verdict=accepted
        for file in "$work"/feedback/score.txt "$work"/feedback/score_multiplier.txt; do
          [ -f "$file" ] && validator_verdict=partial && validator_score=$(normal "$(cat "$file")")
        done ;;
    43) validator_verdict=rejected ;;
    4) validator_verdict=jury_failure ;;
    *) validator_verdict="status $status" ;;
  esac

  # CMS: the fraction on standard output, or status 4.
  fraction=$("$cms" "$case/input.txt" "$case/answer.txt" "$case/output.txt" 2>/dev/null)
  status=$?
  fraction=$(normal "$fraction")
  cms_score=
  if [ "$status" = 4 ]; then cms_verdict=jury_failure
  elif [ "$status" != 0 ]; then cms_verdict="status $status"
  elif [ "$fraction" = 1 ]; then cms_verdict=accepted
  elif [ "$fraction" = 0 ]; then cms_verdict=rejected
  else cms_verdict=partial; cms_score=$fraction
  fi

  want_other=$verdict
  case $verdict in
    wrong_answer|presentation_error) want_other=rejected ;;
  esac
  want_cms=$want_other
  [ "$verdict" = partial ] && [ "$score" = 1 ] && want_cms=accepted
  [ "$verdict" = partial ] && [ "$score" = 0 ] && want_cms=rejected
  [ "$classic_verdict" = "$verdict" ] && [ "$classic_score" = "$score" ] ||
    problem="$problem; classic: $classic_verdict $classic_score"
  [ "$validator_verdict" = "$want_other" ] && [ "$validator_score" = "$score" ] ||
    problem="$problem; validator: $validator_verdict $validator_score"
  [ "$cms_verdict" = "$want_cms" ] && { [ "$cms_verdict" != partial ] || [ "$cms_score" = "$score" ]; } ||
    problem="$problem; cms: $cms_verdict $cms_score"
  if [ -n "$problem" ]; then
    echo "FAIL $name (the case: $verdict $score)$problem"
    failed=1
  else
    echo "ok   $name: $verdict $score"
  fi
done
exit $failed
