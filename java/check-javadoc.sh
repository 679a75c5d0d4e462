#!/bin/sh
# Makes the API's javadoc with every doclint check on and fails on any warning or error: a missing
# comment, a parameter without @param, broken HTML, a dead link. Prints what javadoc reported.
# Usage: check-javadoc.sh JAVADOC SOURCE...
set -u
javadoc=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-javadoc.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
"$javadoc" --release 8 -encoding UTF-8 -Xdoclint:all -Xmaxwarns 10000 -Xmaxerrs 10000 -quiet -notimestamp \
  -d "$work/out" "$@" >"$work/log" 2>&1
status=$?
reports=$(grep -cE ': (warning|error)' "$work/log")
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
  cat "$work/log"
  echo "check-javadoc: FAILED: $reports warnings and errors (javadoc exit status $status)"
  exit 1
fi
echo "check-javadoc: no javadoc warning in $# sources"
