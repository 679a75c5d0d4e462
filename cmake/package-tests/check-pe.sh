#!/bin/sh
# Checks one Windows binary by what `objdump -p` says of it:
#   check-pe.sh OBJDUMP FILE i386|x86-64 [--exports NAMES_FILE] [--imports ALLOWED_FILE]...
# its format (PE32 for i386, PE32+ for x86-64); with --exports, that it exports exactly the names in
# NAMES_FILE (one a line), undecorated; with --imports, that every DLL it imports is one that
# an ALLOWED_FILE names (separated by white space, in any letter case; a name ending in * stands for
# every name that starts so). Prints one line of what it found; exit status 1 and a message for the first
# problem.
set -euf  # no file name globbing: the import patterns are matched with case
objdump=$1 file=$2 machine=$3
shift 3
name=$(basename "$file")
fail() { echo "check-pe: $name: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-pe.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$objdump" -p "$file" >"$work/pe.txt" || fail "objdump cannot read it"
case $machine in
  i386) format=pei-i386 magic=010b kind=PE32 ;;
  x86-64) format=pei-x86-64 magic=020b kind=PE32+ ;;
  *) fail "no machine $machine" ;;
esac
grep -q "^Magic.*$magic" "$work/pe.txt" || fail "is not $kind"
grep -q "file format $format\$" "$work/pe.txt" || fail "is not for $machine"
found="$kind $machine"

exports= allowed=
while [ $# -gt 0 ]; do
  case $1 in
    --exports) exports=$2; shift 2 ;;
    --imports) allowed="$allowed $(cat "$2")" || fail "cannot read $2"; shift 2 ;;
    *) fail "unknown argument $1" ;;
  esac
done

if [ -n "$exports" ]; then
  # The names of the export table: the lines after "[Ordinal/Name Pointer] Table" up to the first empty one.
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' "$work/pe.txt" | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort >"$work/exports.txt"
  sort "$exports" >"$work/expected.txt"
  [ -s "$work/expected.txt" ] || fail "the list of expected exports $exports is empty"
  if ! cmp -s "$work/exports.txt" "$work/expected.txt"; then
    diff "$work/expected.txt" "$work/exports.txt" >&2 || true
    fail "its exports (+) are not the expected names (-)"
  fi
  found="$found; $(wc -l <"$work/exports.txt") exports as expected"
fi

if [ -n "$allowed" ]; then
  imports=$(sed -n 's/^\s*DLL Name: //p' "$work/pe.txt" | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  for dll in $imports; do
    ok=
    for pattern in $allowed; do
      pattern=$(echo "$pattern" | tr 'A-Z' 'a-z')
      # shellcheck disable=SC2254
      case $dll in $pattern) ok=1 ;; esac
    done
    [ -n "$ok" ] || fail "imports $dll"
  done
  found="$found; imports: $imports"
fi
echo "check-pe: $name: $found"
