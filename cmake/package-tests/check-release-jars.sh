#!/bin/sh
# Checks the release's two jars: lumapij.jar carries a folder for each platform expected, with its list
# lumapij.libraries naming exactly the files there, lumapij's own library last (and the service host's
# folder service-host/ with its own list: on every platform, with the proxy, the helper lumapijhost and
# the host program), each of the platform's machine type (objdump -p: a Windows
# file PE32 for i386 or PE32+ for x86-64; lumapihost.exe is 32-bit on either Windows);
# lumapij-simulation.jar the same with lumapij-simulation.libraries for each platform its expected list
# names, lumapisim last (its simulated lumapi.dll is 32-bit on either Windows: on 64-bit the service host
# loads it); no list at a name that both jars use; both manifests name their module.
# Usage: check-release-jars.sh RELEASE OBJDUMP PLATFORM... [--simulation PLATFORM...]
set -eu
release=$1 objdump=$2
shift 2
platforms= simulation_platforms=
while [ $# -gt 0 ]; do
  case $1 in
    --simulation) shift; simulation_platforms="$*"; break ;;
    *) platforms="$platforms $1" ;;
  esac
  shift
done
work=$(mktemp -d "${TMPDIR:-/tmp}/lumapij-release-jars.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check-release-jars: $*" >&2; exit 1; }
native=com/Korvex/Airvane/API/native

# The object file format that each platform's files must have.
format_of() {  # ARTIFACT PLATFORM FILE
  case $1:$2:$3 in
    *:windows-*:*host.exe) echo pei-i386 ;;  # the service host is a 32-bit program on either Windows
    # The simulated service is the 32-bit stand-in on either Windows: on 64-bit the host loads it.
    lumapij-simulation:windows-*:lumapi.dll) echo pei-i386 ;;
    *:linux-x86_64:*) echo elf64-x86-64 ;;
    *:windows-x86:*) echo pei-i386 ;;
    *:windows-x86_64:*) echo pei-x86-64 ;;
    *) fail "no machine type known for $2" ;;
  esac
}

# The PE header's magic of each Windows format, and its name.
magic_of() {  # FORMAT
  case $1 in
    pei-i386) echo "010b PE32" ;;
    pei-x86-64) echo "020b PE32+" ;;
  esac
}

# The library that the platform's list names last (Java loads it after what it needs): lumapij's, or
# the simulation's natives.
last_of() {  # ARTIFACT PLATFORM
  case $1:$2 in
    lumapij:windows-*) echo lumapij.dll ;;
    lumapij:*) echo liblumapij.so ;;
    *:windows-*) echo lumapisim.dll ;;
    *) echo liblumapisim.so ;;
  esac
}

# What lumapij.jar's service-host folder holds for each platform, sorted; "none" where it has none.
service_host_of() {  # PLATFORM
  case $1 in
    linux-x86_64) echo "liblumapi.so liblumapijhost.so lumapihost " ;;
    windows-x86|windows-x86_64) echo "lumapi.dll lumapihost.exe lumapijhost.dll " ;;
    *) echo none ;;
  esac
}

summary=
for artifact in lumapij lumapij-simulation; do
  jar=$release/java/$artifact.jar
  [ -f "$jar" ] || fail "no $jar"
  mkdir "$work/$artifact"
  (cd "$work/$artifact" && cmake -E tar xf "$jar") || fail "cannot unpack $jar"
  case $artifact in
    lumapij) expected=$platforms module=com.Korvex.Airvane.API ;;
    *) expected=$simulation_platforms module=com.Korvex.Airvane.API.simulation ;;
  esac
  grep -qx "Automatic-Module-Name: $module.\?" "$work/$artifact/META-INF/MANIFEST.MF" ||
    fail "$artifact.jar's manifest does not name the module $module"
  held=$(ls "$work/$artifact/$native" | sort | tr '\n' ' ')
  want=$(printf '%s\n' $expected | sort | tr '\n' ' ')
  [ "$held" = "$want" ] || fail "$artifact.jar carries natives for $held, not $want"
  for platform in $expected; do
    last=$(grep -v '^#' "$work/$artifact/$native/$platform/$artifact.libraries" | tail -n 1)
    [ "$last" = "$(last_of "$artifact" "$platform")" ] ||
      fail "$artifact.jar's $platform list names $last last, not $(last_of "$artifact" "$platform")"
    if [ "$artifact" = lumapij ]; then
      want_host=$(service_host_of "$platform")
      host_folder=$work/$artifact/$native/$platform/service-host
      if [ "$want_host" = none ]; then
        [ ! -e "$host_folder" ] || fail "$artifact.jar has a service-host folder for $platform, which has none"
      else
        [ -d "$host_folder" ] || fail "$artifact.jar has no service-host folder for $platform"
        got_host=$(find "$host_folder" -mindepth 1 -maxdepth 1 -type f ! -name "$artifact.libraries" -printf '%f\n' | sort | tr '\n' ' ')
        [ "$got_host" = "$want_host" ] || fail "$artifact.jar's $platform/service-host holds $got_host, not $want_host"
      fi
    fi
    # The platform's folder, and the service host's folder in it where the jar has one (with a list of
    # its own, in lumapij.jar): each list names exactly the files beside it.
    for folder in "$work/$artifact/$native/$platform" "$work/$artifact/$native/$platform/service-host"; do
      [ -d "$folder" ] || continue
      where=${folder#"$work/$artifact/$native/"}
      list=$folder/$artifact.libraries
      [ -f "$list" ] || fail "$artifact.jar has no $native/$where/$artifact.libraries"
      listed=$(grep -v '^#' "$list" | sort | tr '\n' ' ')
      present=$(find "$folder" -mindepth 1 -maxdepth 1 -type f ! -name "$artifact.libraries" -printf '%f\n' | sort | tr '\n' ' ')
      [ "$listed" = "$present" ] || fail "$artifact.jar's $where list names $listed; the folder holds $present"
      kinds=
      for file in $listed; do
        want_format=$(format_of "$artifact" "$platform" "$file")
        "$objdump" -p "$folder/$file" >"$work/objdump.txt" || fail "objdump cannot read $artifact.jar's $where/$file"
        got=$(sed -n 's/.*file format //p' "$work/objdump.txt" | head -n 1)
        [ "$got" = "$want_format" ] || fail "$artifact.jar's $where/$file is $got, not $want_format"
        magic=$(magic_of "$want_format")
        if [ -n "$magic" ]; then
          grep -q "^Magic.*${magic% *}" "$work/objdump.txt" || fail "$artifact.jar's $where/$file is not ${magic#* }"
          kinds="$kinds${kinds:+, }$file ${magic#* }"
        fi
      done
      summary="$summary $artifact/$where: $listed${kinds:+($kinds)};"
    done
  done
done
# A list at one name in both jars would leave one of them out of a merged jar.
shared=$(cd "$work" && find lumapij lumapij-simulation -type f ! -name '*.class' ! -name '*.java' ! -path '*/META-INF/*' |
  sed 's|^[^/]*/||' | sort | uniq -d | tr '\n' ' ')
[ -z "$shared" ] || fail "both jars hold $shared"
echo "check-release-jars:$summary"
