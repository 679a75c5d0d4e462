#!/bin/sh
# Prints the java program of the newest JDK installed beside the default one, when it is newer than the
# default: the second Java run of the tests uses it, so that the library meets the runtime its users run
# (Java 21, 25) as well as the one it is built with. Prints nothing when there is none.
# Usage: newest-jdk.sh [DEFAULT_JAVA] [JVM_FOLDER]
#   DEFAULT_JAVA  the default java program (default: java on PATH)
#   JVM_FOLDER    where JDKs are installed (default: /usr/lib/jvm)
set -u
default_java=${1:-$(command -v java || true)}
folder=${2:-/usr/lib/jvm}

feature() {  # JDK home: its feature release (17, 21, 25), from its release file; nothing when unreadable
  sed -n 's/^JAVA_VERSION="\([0-9][0-9]*\).*/\1/p' "$1/release" 2>/dev/null | head -n 1
}

[ -n "$default_java" ] || exit 0
default_home=$(dirname "$(dirname "$(readlink -f "$default_java")")")
best=$(feature "$default_home")
[ -n "$best" ] || best=0
best_java=
seen=" $(readlink -f "$default_home") "
for home in "$folder"/*; do
  [ -x "$home/bin/java" ] && [ -x "$home/bin/javac" ] || continue
  real=$(readlink -f "$home")
  case $seen in *" $real "*) continue ;; esac
  seen="$seen$real "
  version=$(feature "$real")
  [ -n "$version" ] || continue
  if [ "$version" -gt "$best" ]; then
    best=$version best_java=$real/bin/java
  fi
done
[ -z "$best_java" ] || echo "$best_java"
