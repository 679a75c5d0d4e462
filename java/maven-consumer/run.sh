#!/bin/sh
# Follows the README's Maven section as a user on a fresh Debian machine would, offline: saves its
# settings file where it says (~/.m2/offline-debian.xml, in a home folder of this test's own), runs its
# install commands in the release's Maven layout (with no settings file beside them: the README names
# it by an absolute path), runs its deploy commands into a repository folder (file://, as a repository
# manager), and builds the program in this folder with `mvn -s ~/.m2/offline-debian.xml package` against
# both artifacts. Every mvn gets -Dmaven.repo.local of this test's own, as the README says one may, so
# that nothing goes to the user's ~/.m2. Then runs the program
# with nothing but the jars from that repository on its class path (no library path, no property
# naming the library) under -Xcheck:jni: it switches the simulation on and must hear its events.
# Usage: run.sh MVN JAVA MAVEN_LAYOUT VERSION README
set -eu
mvn_bin=$1 java=$2 layout=$3 version=$4 readme=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-maven.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "maven-consumer: $*" >&2; exit 1; }

# block PATTERN: the README's fenced block (after "### Maven") that contains PATTERN, without its fences
block() {
  awk -v pattern="$1" '
    /^### Maven/ { section = 1 }
    section && /^```/ { if (inside) { if (text ~ pattern) { printf "%s", text; found = 1; exit } inside = 0; text = "" }
                        else inside = 1; next }
    inside { text = text $0 "\n" }
    END { exit found ? 0 : 1 }' "$readme"
}
mkdir -p "$work/home/.m2"
HOME=$work/home
export HOME
block '<mirrors>' >"$HOME/.m2/offline-debian.xml" || fail "the README's Maven section has no settings file"
block 'install:install-file' >"$work/install.sh" || fail "the README's Maven section has no install commands"
block 'deploy:deploy-file' >"$work/deploy.sh" || fail "the README's Maven section has no deploy commands"
grep -q "^version=$version\$" "$work/install.sh" || fail "the README's commands are for another version than $version"

repo=$work/repository
export repo mvn_bin
mvn() { "$mvn_bin" -B -Dmaven.repo.local="$repo" "$@"; }
# The README's commands, in the release's Maven layout (a copy, so that nothing is written into it).
cp -R "$layout" "$work/maven"
(cd "$work/maven" && . "$work/install.sh") >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "the README's install commands failed"; }
# The README's settings keep Maven from checking the checksums that Debian's folder does not have.
if grep -q "Checksum validation failed" "$work/install.log"; then
  cat "$work/install.log"
  fail "the README's settings leave the checksum warnings of /usr/share/maven-repo"
fi
url=file://$work/remote server=local
(cd "$work/maven" && mvn() { "$mvn_bin" -B -s "$HOME/.m2/offline-debian.xml" -Dmaven.repo.local="$repo" "$@"; } && . "$work/deploy.sh") \
  >"$work/deploy.log" 2>&1 || { cat "$work/deploy.log"; fail "the README's deploy commands failed"; }
for artifact in lumapij lumapij-simulation; do
  for file in $artifact-$version.jar $artifact-$version.pom $artifact-$version-sources.jar $artifact-$version-javadoc.jar; do
    [ -f "$work/remote/com/Korvex/Airvane/$artifact/$version/$file" ] || fail "deploy:deploy-file put no $file into the repository"
    [ -f "$repo/com/Korvex/Airvane/$artifact/$version/$file" ] || fail "install:install-file put no $file into the local repository"
  done
done

mkdir "$work/project"
cp -r "$here/pom.xml" "$here/src" "$work/project/"
(cd "$work/project" && mvn -s "$HOME/.m2/offline-debian.xml" -Dlumapij.version="$version" package) >"$work/mvn.log" 2>&1 ||
  { cat "$work/mvn.log"; fail "mvn package failed"; }
jar=$work/project/target/lumapij-consumer-1.jar
[ -f "$jar" ] || { cat "$work/mvn.log"; fail "mvn made no $jar"; }
lumapij=$repo/com/Korvex/Airvane/lumapij/$version/lumapij-$version.jar
simulation=$repo/com/Korvex/Airvane/lumapij-simulation/$version/lumapij-simulation-$version.jar

# The environment says off: what the program hears, it hears because it switched the simulation on.
cd "$work"
env -u LD_LIBRARY_PATH LUMAPI_SIMULATION=off "$java" -Xcheck:jni -Dlumapij.cache.dir="$work/cache" \
  -cp "$jar:$lumapij:$simulation" example.SimulatedConsumer >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the program failed"; }
cat "$work/run.log"
grep -q "^loaded from $work/cache/[0-9a-f]*/liblumapij.so$" "$work/run.log" || fail "lumapij did not come from the jar's copy in the cache"
grep -q "^heard " "$work/run.log" || fail "the program heard no event"
grep -q "^closed 0$" "$work/run.log" || fail "the program did not close"
if grep -qE '^(WARNING in native method:|WARNING: JNI local refs:|FATAL ERROR in native method)' "$work/run.log"; then
  fail "-Xcheck:jni reported JNI misuse"
fi
echo "maven-consumer: the README's steps, offline: installed and deployed com.Korvex.Airvane:lumapij and :lumapij-simulation:$version; built against both; heard the simulation"
