#!/usr/bin/env bash
# Runs one Windows test program under 32-bit Wine: wine-run.sh PREFIX REGISTRY_FILE PROGRAM [ARGS...]
# The prefix is made once (null graphics driver, so no display is needed). Programs run one at a time,
# because each may import its own registry fixture: the keys of the product are removed before a
# fixture is imported, so no test sees another's settings.
set -u
prefix=$1 registry=$2 program=$3
shift 3
# No Mono or Gecko installer, and no debugger that would wait forever on a crashing program.
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.ready" ]; then
  rm -rf "$prefix"
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.ready"
fi
wine reg delete 'HKLM\Software\Korvex' /f >/dev/null 2>&1
if [ -n "$registry" ]; then
  wine regedit /S "$(winepath -w "$registry" 2>/dev/null)" >/dev/null 2>&1 || { echo "wine-run: cannot import $registry" >&2; exit 2; }
fi
# A program that hangs must not hold the prefix (and so every later test) for ever.
timeout -k 10 "${WINE_TEST_TIMEOUT:-240}" wine "$program" "$@"
code=$?
exit $code
