#!/bin/sh
# Programs that have nothing but the release jars on their class path: no java.library.path of the
# build, no property naming the library, no LD_LIBRARY_PATH. Each runs under -Xcheck:jni with a cache
# folder of its own (lumapij.cache.dir), so that nothing is written to the user's cache. Also: the jars
# merged into one and on the module path; a library of another version (on java.library.path, named);
# cache folders that another user could write; a second class loader.
# Usage: run.sh JAVA JAVAC JAVA_DIR CONSUMER_JAVA OTHER_VERSION_LIBRARY NO_VERSION_LIBRARY
#   JAVA_DIR  the build's java folder: lumapij.jar, lumapij-simulation.jar, classes/, simulation-classes/
#   OTHER_VERSION_LIBRARY  a liblumapij.so that reports another version than the classes
#   NO_VERSION_LIBRARY     a liblumapij.so that reports none (as releases before the check)
set -eu
java=$1 javac=$2 dir=$3 consumer=$4 other=$5 unversioned=$6
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-loading.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "jar-loading: $*" >&2; exit 1; }
api=$dir/lumapij.jar sim=$dir/lumapij-simulation.jar

# The programs are compiled against the jars alone.
mkdir "$work/classes"
"$javac" --release 8 -nowarn -d "$work/classes" -cp "$api" "$consumer"
"$javac" --release 8 -nowarn -d "$work/classes" -cp "$api:$sim" "$here/SimulationProbe.java"
"$javac" --release 8 -nowarn -d "$work/classes" "$here/TwoLoaders.java"

# run NAME CACHE CLASSPATH MAIN [JVM-OPTION...]: output in $work/NAME.log, exit status in $work/NAME.status
run() {
  name=$1 cache=$2 cp=$3 main=$4
  shift 4
  set +e
  env -u LD_LIBRARY_PATH LUMAPI_SIMULATION="${simulation_env:-on}" "$java" -Xcheck:jni -Dlumapij.cache.dir="$cache" "$@" \
    -cp "$work/classes:$cp" "$main" >"$work/$name.log" 2>&1
  echo $? >"$work/$name.status"
  set -e
}
show() { sed 's/^/  | /' "$work/$1.log" >&2; }
expect() {  # NAME STATUS PATTERN...: the exit status and lines matching each extended pattern
  name=$1 status=$2
  shift 2
  [ "$(cat "$work/$name.status")" = "$status" ] || { show "$name"; fail "$name: exit status $(cat "$work/$name.status"), not $status"; }
  for pattern in "$@"; do
    grep -qE -- "$pattern" "$work/$name.log" || { show "$name"; fail "$name: no line matches: $pattern"; }
  done
  if grep -qE '^(WARNING in native method:|WARNING: JNI local refs:|FATAL ERROR in native method)' "$work/$name.log"; then
    show "$name"
    fail "$name: -Xcheck:jni reported JNI misuse"
  fi
}
# one_copy CACHE FILE...: the cache holds one folder, with exactly these files
one_copy() {
  cache=$1
  shift
  folders=$(ls "$cache")
  [ "$(echo "$folders" | wc -w)" -eq 1 ] || fail "$cache holds $folders, not one folder"
  held=$(ls -A "$cache/$folders" | sort | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ "$held" = "$want" ] || fail "the cache folder holds $held, not $want"
}
# copies CACHE SET...: the cache holds one folder for each set (files separated by commas), no other
copies() {
  cache=$1
  shift
  held=$(for folder in "$cache"/*; do ls -A "$folder" | sort | tr '\n' ','; echo; done | sort | tr '\n' ' ')
  want=$(for set in "$@"; do echo "$set" | tr ',' '\n' | sort | tr '\n' ','; echo; done | sort | tr '\n' ' ')
  [ "$held" = "$want" ] || fail "the cache folders hold $held, not $want"
}
libs="libwin32emu.so liblumapi.so liblumapij.so"

# The API's jar alone: lumapij comes from the jar's copy, the program opens, hears and closes.
run alone "$work/cache-alone" "$api" example.Consumer
expect alone 0 "^loaded from $work/cache-alone/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'
one_copy "$work/cache-alone" $libs

# Two JVMs started at once on an empty cache: both load, from the same single copy.
run twice-a "$work/cache-twice" "$api" example.Consumer &
first=$!
run twice-b "$work/cache-twice" "$api" example.Consumer &
second=$!
wait $first
wait $second
for name in twice-a twice-b; do
  expect $name 0 "^loaded from $work/cache-twice/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'
done
one_copy "$work/cache-twice" $libs

# With the simulation's jar: lumapisim goes to a folder of its own (never beside lumapij, so that no
# program meets the simulation's files unless it switches it on), and Simulation switches the service
# on (the environment says off, which Simulation's choice overrides).
simulation_env=off run simulation "$work/cache-sim" "$api:$sim" SimulationProbe
expect simulation 0 "^loaded from $work/cache-sim/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'
copies "$work/cache-sim" libwin32emu.so,liblumapi.so,liblumapij.so liblumapisim.so
# The API's jar alone puts nothing of the simulation anywhere.
copies "$work/cache-alone" libwin32emu.so,liblumapi.so,liblumapij.so

# One jar merged from both by a plain re-pack (as a fat jar is made): both lists survive, it runs the
# simulation.
mkdir "$work/merged"
(cd "$work/merged" && cmake -E tar xf "$api" && cmake -E tar xf "$sim" && rm -rf META-INF)
"${java%/java}/jar" --create --file "$work/fat.jar" -C "$work/merged" .
simulation_env=off run fat "$work/cache-fat" "$work/fat.jar" SimulationProbe
expect fat 0 "^loaded from $work/cache-fat/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'

# A program on the module path, with both jars as the automatic modules their manifests name.
mkdir -p "$work/module-src/probe" "$work/module"
sed '1i package probe;' "$here/SimulationProbe.java" >"$work/module-src/probe/SimulationProbe.java"
printf '%s\n' 'module example.probe {' '    requires com.Korvex.Airvane.API;' \
  '    requires com.Korvex.Airvane.API.simulation;' '}' >"$work/module-src/module-info.java"
"$javac" --release 11 -nowarn -d "$work/module" --module-path "$api:$sim" \
  "$work/module-src/module-info.java" "$work/module-src/probe/SimulationProbe.java"
set +e
env -u LD_LIBRARY_PATH LUMAPI_SIMULATION=off "$java" -Xcheck:jni -Dlumapij.cache.dir="$work/cache-module" \
  --module-path "$work/module:$api:$sim" -m example.probe/probe.SimulationProbe >"$work/module.log" 2>&1
echo $? >"$work/module.status"
set -e
expect module 0 "^loaded from $work/cache-module/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'

# A cache folder that cannot be made (a file is in its place): a temporary folder instead, said in the log.
echo >"$work/cache-file"
run unwritable "$work/cache-file" "$api" example.Consumer
expect unwritable 0 'WARNING: lumapij.s libraries go to .*: cannot write the cache folder' '^heard ' '^closed 0$'
grep -q "^loaded from $work/cache-file" "$work/unwritable.log" && fail "lumapij loaded from under a file"

# Nowhere to load from (the classes without the jar's libraries): every place with its reason, and what
# to do; Simulation reports that lumapij failed rather than a failure of its own.
nowhere="$dir/classes:$dir/simulation-classes"
run nowhere "$work/cache-none" "$nowhere" example.Consumer -Djava.library.path="$work"
expect nowhere 1 'UnsatisfiedLinkError: .*cannot load the native library lumapij\. Tried:' \
  '^  1\. the system property lumapij\.library: not set$' \
  '^  2\. the jar.s copy \(/com/Korvex/Airvane/API/native/linux-x86_64/liblumapij\.so\): no jar on the class path carries lumapij for linux-x86_64$' \
  "^  3\. java\.library\.path \\($work\\): no liblumapij\.so in any of its folders\$" \
  '^What to do: put the lumapij jar .* on the class path, or add the folder .* to java\.library\.path, or name the file with -Dlumapij\.library=<file>\.$'
run nowhere-sim "$work/cache-none" "$nowhere" SimulationProbe -Djava.library.path="$work"
expect nowhere-sim 1 'UnsatisfiedLinkError: .*cannot load the native library lumapij\. Tried:'
grep -q lumapisim "$work/nowhere-sim.log" && { show nowhere-sim; fail "Simulation blamed lumapisim for lumapij's failure"; }

# A property naming a file that is not there: that file is the only place, and the message says so.
run named "$work/cache-named" "$api" example.Consumer -Dlumapij.library="$work/missing.so"
expect named 1 "^  1\. the system property lumapij\.library \\($work/missing\.so\\): no such file $work/missing\.so\$" \
  '^  2\. no other place: lumapij\.library chooses the file$'
[ ! -e "$work/cache-named" ] || fail "the jar's copy was extracted although lumapij.library names the file"

# A library of another version on java.library.path (as an old lumapij.dll on PATH): the jar's copy wins,
# and the other is never loaded.
mkdir "$work/stale"
cp "$other" "$work/stale/liblumapij.so"
run stale "$work/cache-stale" "$api" example.Consumer -Djava.library.path="$work/stale"
expect stale 0 "^loaded from $work/cache-stale/[0-9a-f]{32}/liblumapij.so\$" '^heard ' '^closed 0$'
# Where the jar has no copy, java.library.path is searched, and another version fails at load: both
# versions and the file, and no native is ever called.
for how in stale-only named-other; do
  case $how in
    stale-only) run $how "$work/cache-none" "$nowhere" example.Consumer -Djava.library.path="$work/stale" ;;
    named-other) run $how "$work/cache-none" "$api" example.Consumer -Dlumapij.library="$work/stale/liblumapij.so" ;;
  esac
  expect $how 1 "UnsatisfiedLinkError: .*cannot use the native library lumapij: the native library $work/stale/liblumapij\.so is version 0\.0\.1-other, and the classes of lumapij are version [0-9]"
  grep -q 'eOpenApi' "$work/$how.log" && { show $how; fail "$how: the mismatch surfaced at a call, not at load"; }
done
run unversioned "$work/cache-none" "$api" example.Consumer -Dlumapij.library="$unversioned"
expect unversioned 1 "UnsatisfiedLinkError: .*the native library $unversioned is version unknown \\(it reports none"

# Cache folders that another user could write, or that are another user's: refused, said in the log, and
# the libraries go to a private temporary folder instead. Folders the library makes are its user's alone.
private_cases="open-0777 group-0775"
[ "$(id -u)" -eq 0 ] && private_cases="$private_cases owner-nobody hash-nobody"
for case in $private_cases; do
  cache=$work/cache-$case
  mkdir "$cache"
  case $case in
    open-0777) chmod 0777 "$cache" ;;
    group-0775) chmod 0775 "$cache" ;;
    owner-nobody) chmod 0755 "$cache"; chown nobody "$cache" ;;
    hash-nobody)  # a hash folder that another user made before this user's first run
      cp -R "$work/cache-alone/." "$cache/"
      chmod 0757 "$cache"/*; chown -R nobody "$cache"/* ;;
  esac
  run $case "$cache" "$api" example.Consumer
  expect $case 0 "WARNING: lumapij.s libraries go to .*: the cache folder $cache.* is not private to " '^heard ' '^closed 0$'
  grep -q "^loaded from $cache" "$work/$case.log" && { show $case; fail "$case: loaded from a folder that others can write"; }
done
[ "$(id -u)" -eq 0 ] || echo "jar-loading: not root: the cases of a folder owned by another user are left out"
run private "$work/new/cache" "$api" example.Consumer
expect private 0 "^loaded from $work/new/cache/[0-9a-f]{32}/liblumapij.so\$" '^closed 0$'
for folder in "$work/new" "$work/new/cache" "$work/new/cache"/*; do
  [ "$(stat -c %a "$folder")" = 700 ] || fail "the library made $folder with mode $(stat -c %a "$folder"), not 700"
done

# Two class loaders of one process: the first holds the library; the second is told that, and what to do.
set +e
env -u LD_LIBRARY_PATH "$java" -Xcheck:jni -Dlumapij.cache.dir="$work/cache-loaders" -cp "$work/classes" TwoLoaders "$api" \
  >"$work/loaders.log" 2>&1
echo $? >"$work/loaders.status"
set -e
expect loaders 0 '^first: loaded$' \
  '^second: cannot load the native library lumapij\. Tried:$' \
  '^  2\. the jar.s copy .*is already loaded by another class loader of this process' \
  'one class loader per process may hold lumapij: put the lumapij jar in a class loader that the applications share'

echo "jar-loading: the jars alone load, once for two JVMs, merged and as modules; a stale library never wins;"\
  "a cache that others can write is refused; every failure names its places"
