#!/bin/sh
# DocumentCheck.java on a small release of its own: a zip whose README points at what the zip holds (a
# doc, a file inside a jar, a command's jar) and at what it does not (a dead link, a source tree's script,
# a build folder's path), a Linux archive with the same README, and an empty Maven layout. It must name
# each missing one, in both archives, and nothing else.
# Usage: check-document-check.sh JAVA DOCUMENT_CHECK_JAVA
set -eu
java=$1 check=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-doccheck.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-document-check: $*" >&2; exit 1; }

mkdir -p "$work/release/maven" "$work/p/docs" "$work/jar/com/example"
echo x >"$work/jar/com/example/inside.txt"
(cd "$work/jar" && cmake -E tar cf "$work/p/lumapij.jar" --format=zip com)
cat >"$work/p/docs/guide.md" <<'DOC'
Back to the [README](../README.md).
DOC
cat >"$work/p/README.md" <<'DOC'
See [the guide](docs/guide.md), [nothing](docs/missing.md) and [the web](https://example.com/x.md).
The jar holds `com/example/inside.txt`; your files go to `%LOCALAPPDATA%\lumapij\<hash>\`.
Build it with `build/host/bin/tool --print`.

```
java -jar lumapij.jar --seconds 2
scripts/demo.sh --seconds 2
java -cp lumapij.jar;myapp.jar com.example.Main
```
DOC
for kind in windows Linux; do
  rm -rf "$work/top" && mkdir "$work/top" && cp -R "$work/p" "$work/top/lumapij-1-$kind"
  if [ $kind = windows ]; then
    (cd "$work/top" && cmake -E tar cf "$work/release/lumapij-1-windows.zip" --format=zip "lumapij-1-$kind")
  else
    (cd "$work/top" && cmake -E tar czf "$work/release/lumapij-1-Linux.tar.gz" "lumapij-1-$kind")
  fi
done

status=0
"$java" "$check" "$work/release" >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" -ne 0 ] || fail "it passed a release whose documents point at what it does not hold"
for archive in lumapij-1-windows.zip lumapij-1-Linux.tar.gz; do
  for finding in "README.md: line 1: the link docs/missing.md leads to nothing in the archive" \
                 "README.md: line 3: a command names build/host/bin/tool, which the archive does not hold" \
                 "README.md: line 7: a command names scripts/demo.sh, which the archive does not hold"; do
    grep -qxF "$archive: $finding" "$work/out" || fail "no finding \"$archive: $finding\""
  done
done
grep -qx "document-check: 3 archives, 6 findings" "$work/out" || fail "other findings than the six"
echo "check-document-check: the six findings and no other"
