#!/bin/sh
# Builds the program in this folder with Maven, offline, against the release's Maven repository layout,
# as a user who copied that layout into a repository of their own; then runs it on the simulated service
# with nothing but the two jars on its class path (no library path, no property naming the library)
# under -Xcheck:jni, and checks that it loaded lumapij from the jar's copy, heard an event and closed.
# Debian's maven has no install plugin, so the repository is a folder of its own: links to Debian's
# plugins and libraries (/usr/share/maven-repo) with the release laid over them.
# Usage: run.sh MVN JAVA MAVEN_LAYOUT VERSION
set -eu
mvn=$1 java=$2 layout=$3 version=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-maven.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "maven-consumer: $*" >&2; exit 1; }

[ -d /usr/share/maven-repo ] || fail "no /usr/share/maven-repo: install maven-debian-helper and Debian's maven plugins"
mkdir "$work/repo"
cp -rs /usr/share/maven-repo/. "$work/repo/"
cp -r "$layout/." "$work/repo/"
cat >"$work/settings.xml" <<XML
<settings>
  <localRepository>$work/repo</localRepository>
  <offline>true</offline>
</settings>
XML
cp -r "$here/pom.xml" "$here/src" "$work/"
(cd "$work" && "$mvn" -o -B -s "$work/settings.xml" -Dlumapij.version="$version" package) >"$work/mvn.log" 2>&1 ||
  { cat "$work/mvn.log"; fail "mvn package failed"; }
jar=$work/target/lumapij-consumer-1.jar
[ -f "$jar" ] || { cat "$work/mvn.log"; fail "mvn made no $jar"; }
lumapij=$work/repo/com/Korvex/Airvane/lumapij/$version/lumapij-$version.jar

cd "$work"
env -u LD_LIBRARY_PATH LUMAPI_SIMULATION=on "$java" -Xcheck:jni -Dlumapij.cache.dir="$work/cache" \
  -cp "$jar:$lumapij" example.Consumer >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the program failed"; }
cat "$work/run.log"
grep -q "^loaded from $work/cache/[0-9a-f]*/liblumapij.so$" "$work/run.log" || fail "lumapij did not come from the jar's copy in the cache"
grep -q "^heard " "$work/run.log" || fail "the program heard no event"
grep -q "^closed 0$" "$work/run.log" || fail "the program did not close"
if grep -qE '^(WARNING in native method:|WARNING: JNI local refs:|FATAL ERROR in native method)' "$work/run.log"; then
  fail "-Xcheck:jni reported JNI misuse"
fi
echo "maven-consumer: built offline against com.Korvex.Airvane:lumapij:$version; ran from the jar alone"
