#!/bin/sh
# Assembles the release from built folders: the host build (classes, javadoc, demo, its natives) and the
# other targets' builds (their natives), each of which has staged what it adds to the jars in
# <build>/java/natives/<jar>/ (cmake/PackageStage.cmake). Writes into OUT (emptied first):
#   java/   lumapij.jar and lumapij-simulation.jar with every build's natives, their -sources and -javadoc
#           jars, lumapij-demo.jar
#   maven/  the Maven repository layout of com.Korvex.Airvane:lumapij and :lumapij-simulation
#   lumapij-<version>-Linux.tar.gz, and lumapij-<version>-windows.zip when a build staged a Windows platform
# Usage: assemble.sh SOURCE_DIR HOST_BUILD OUT [BUILD...]
set -eu
src=$1 host=$2 out=$3
shift 3
fail() { echo "assemble: $*" >&2; exit 1; }
inputs=$host/java/release-inputs.txt
[ -f "$inputs" ] || fail "$host is not a built host build (no java/release-inputs.txt)"
get() { sed -n "s/^$1=//p" "$inputs"; }
version=$(get version) jar=$(get jar) host_platform=$(get host_platform)
native=com/Korvex/Airvane/API/native
artifacts="lumapij lumapij-simulation"

rm -rf "$out"
mkdir -p "$out/java" "$out/stage/lumapij" "$out/stage/lumapij-simulation"
# Every build's stage, one platform from one build only.
for build in "$host" "$@"; do
  found=
  for artifact in $artifacts; do
    [ -d "$build/java/natives/$artifact/$native" ] || continue
    for platform_dir in "$build/java/natives/$artifact/$native"/*; do
      platform=${platform_dir##*/}
      [ ! -e "$out/stage/$artifact/$native/$platform" ] || fail "two builds stage $artifact for $platform"
      [ -f "$platform_dir/$artifact.libraries" ] || fail "$platform_dir has no $artifact.libraries"
      mkdir -p "$out/stage/$artifact/$native"
      cp -R "$platform_dir" "$out/stage/$artifact/$native/"
      found=yes
    done
  done
  [ -n "$found" ] || fail "$build stages nothing for the jars (not built?)"
done
platforms=$(ls "$out/stage/lumapij/$native" | tr '\n' ' ')

# The jars: the host build's classes (the same on every platform) and sources, every platform's natives.
"$jar" --create --file "$out/java/lumapij.jar" --manifest "$(get manifest)" -C "$(get classes)" . \
  -C "$(get main_sources)" . -C "$(get generated_sources)" . -C "$out/stage/lumapij" .
"$jar" --create --file "$out/java/lumapij-simulation.jar" --manifest "$(get simulation_manifest)" \
  -C "$(get simulation_classes)" . -C "$(get simulation_sources)" . -C "$out/stage/lumapij-simulation" .
for artifact in $artifacts; do
  for kind in sources javadoc; do
    cp "$host/java/$artifact-$kind.jar" "$out/java/"
  done
done
cp "$(get demo_jar)" "$out/java/"

# The Maven repository layout.
for artifact in $artifacts; do
  dir=$out/maven/com/Korvex/Airvane/$artifact/$version
  mkdir -p "$dir"
  cp "$out/java/$artifact.jar" "$dir/$artifact-$version.jar"
  cp "$out/java/$artifact-sources.jar" "$dir/$artifact-$version-sources.jar"
  cp "$out/java/$artifact-javadoc.jar" "$dir/$artifact-$version-javadoc.jar"
  cp "$host/java/$artifact.pom" "$dir/$artifact-$version.pom"
done

# The documents that describe what the packages hold (not the project's tools: fuzzing, benchmarks).
# A document says what only the source tree holds between the lines "<!-- repository -->" and
# "<!-- /repository -->", which no package takes; a line "<!-- windows: TEXT -->" (or linux:) is TEXT in
# that package only (package_documents_test checks that each package's documents point at what it holds).
for_package() {  # KIND (windows, linux) FILE: the file as that package's document
  awk -v kind="$1" '
    /^<!-- repository -->$/ { skip = 1; next }
    /^<!-- \/repository -->$/ { skip = 0; next }
    skip { next }
    /^<!-- (windows|linux): .* -->$/ {
      if (index($0, "<!-- " kind ": ") == 1) { line = substr($0, length(kind) + 8); print substr(line, 1, length(line) - 4) }
      next
    }
    { print }' "$2"
}
copy_docs() {  # DEST KIND
  mkdir -p "$1/docs/examples"
  for doc in events.md natives.md threading.md simulation.md scenario-format.md recording.md; do
    for_package "$2" "$src/docs/$doc" >"$1/docs/$doc"
  done
  cp "$src/docs/examples/"* "$1/docs/examples/"
}

# Linux: the libraries (the host's, with the development service that holds the simulation), the jars.
linux=lumapij-$version-Linux
mkdir -p "$out/$linux/lib"
cp "$out/stage/lumapij/$native/$host_platform/"*.so "$out/stage/lumapij-simulation/$native/$host_platform/"*.so \
  "$out/$linux/lib/"
cp -R "$out/java" "$out/maven" "$out/$linux/"
for_package linux "$src/cmake/package-readme/linux.md" >"$out/$linux/README.md"
copy_docs "$out/$linux" linux
(cd "$out" && cmake -E tar czf "$linux.tar.gz" "$linux")
rm -rf "$out/$linux"

# Windows, when a build staged it: the jars, the Maven layout, the javadoc to browse, an example, the docs.
case " $platforms" in
  *" windows-"*)
    windows=lumapij-$version-windows
    mkdir -p "$out/$windows/javadoc" "$out/$windows/example"
    cp "$out/java/lumapij.jar" "$out/java/lumapij-simulation.jar" "$out/java/lumapij-demo.jar" "$out/$windows/"
    cp -R "$out/maven" "$out/$windows/"
    for artifact in $artifacts; do
      mkdir "$out/$windows/javadoc/$artifact"
      (cd "$out/$windows/javadoc/$artifact" && cmake -E tar xf "$out/java/$artifact-javadoc.jar")
      rm -rf "$out/$windows/javadoc/$artifact/META-INF"
    done
    cp "$src/cmake/package-readme/example/"* "$out/$windows/example/"
    for_package windows "$src/cmake/package-readme/windows.md" >"$out/$windows/README.md"
    copy_docs "$out/$windows" windows
    (cd "$out" && cmake -E tar cf "$windows.zip" --format=zip "$windows")
    rm -rf "$out/$windows"
    ;;
esac
rm -rf "$out/stage"
echo "assemble: $out: lumapij $version for $platforms"
