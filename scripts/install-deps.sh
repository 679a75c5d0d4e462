#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing. As root it
# installs them; otherwise it names them and fails.
#
#   scripts/install-deps.sh [--profile demo|all] [PACKAGE...]
#     --profile demo  only what building the host target and running the demo need
#     --profile all   (the default) everything the tests need
#     PACKAGE...      further packages that one script needs besides (bench.sh)
set -euo pipefail

profile=all
if [ "${1:-}" = "--profile" ]; then
  profile=${2:?--profile takes demo or all}
  shift 2
fi

# The host build and the demo: the compilers, the JDK, and junit5 and googletest, whose files the
# build's configuration reads even when only the demo is built.
packages=(cmake make g++ openjdk-17-jdk-headless junit5 googletest)
case $profile in
  demo) ;;
  all)
    # g++-mingw-w64-i686, wine, wine32:i386: the win32 target and its tests under 32-bit Wine.
    # clang and libclang-rt-14-dev (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer): the fuzz target.
    # locales: the locales Wine takes its ANSI code page from, compiled into the build for the code-page tests.
    # maven and its Debian plugins (settings-debian.xml; compiler, resources, jar, surefire): the test that
    # builds a user's project against the release's Maven layout offline, following the README (install
    # and deploy: its install:install-file and deploy:deploy-file).
    packages+=(g++-mingw-w64-i686 wine wine32:i386 clang libclang-rt-14-dev locales
      maven maven-debian-helper libmaven-compiler-plugin-java libmaven-resources-plugin-java
      libmaven-jar-plugin-java libsurefire-java libmaven-install-plugin-java libmaven-deploy-plugin-java)
    # g++-mingw-w64-x86-64 and wine64 (beside wine32, one WoW64 prefix): the win64 target, the bridge for
    # 64-bit JVMs, whose tests run 64-bit programs that start the 32-bit service host.
    packages+=(g++-mingw-w64-x86-64 wine64)
    # tmux: a terminal of a chosen size, in which the demo's screen is tested.
    packages+=(tmux)
    # llvm (llvm-symbolizer): the sanitizers name the functions of their reports with it, and
    # ThreadSanitizer's suppressions (tests/tsan_suppressions.txt) match those names.
    packages+=(llvm)
    ;;
  *)
    echo "install-deps: unknown profile $profile (demo or all)" >&2
    exit 2
    ;;
esac
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root: dpkg --add-architecture i386 && apt-get update && apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Wine's 32-bit half comes from the i386 architecture.
if [[ " ${missing[*]} " == *":i386 "* ]]; then
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
