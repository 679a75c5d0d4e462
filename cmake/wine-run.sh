#!/usr/bin/env bash
# Runs one Windows test program under Wine:
#   wine-run.sh [--win64 [--registry-view 32|64]...] PREFIX REGISTRY_FILE PROGRAM [ARGS...]
# The prefix is made once (null graphics driver, so no display is needed): a 32-bit one, or with --win64
# a 64-bit one that runs 32-bit programs beside 64-bit ones (WoW64). Programs run one at a time, because
# each may import its own registry fixture: the keys of the product are removed before a fixture is
# imported, so no test sees another's settings. In a 64-bit prefix the fixture goes into the 32-bit view
# of the registry, where the product's 32-bit installer writes it, unless --registry-view says otherwise
# (given twice, into both views); the keys are removed from both views.
set -u
arch=win32 views=()
while [ $# -gt 0 ]; do
  case $1 in  # options first
    --win64) arch=win64; shift ;;
    --registry-view) views+=("$2"); shift 2 ;;  # 32 or 64
    *) break ;;
  esac
done
prefix=$1 registry=$2 program=$3
shift 3
# No Mono or Gecko installer, and no debugger that would wait forever on a crashing program.
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.ready" ]; then
  rm -rf "$prefix"
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
  if [ "$arch" = win64 ]; then
    wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f /reg:64 >/dev/null 2>&1
  fi
  wineserver -w
  touch "$prefix/.ready"
fi
if [ "$arch" = win64 ]; then
  wine reg delete 'HKLM\Software\Korvex' /f /reg:32 >/dev/null 2>&1
  wine reg delete 'HKLM\Software\Korvex' /f /reg:64 >/dev/null 2>&1
  [ ${#views[@]} -gt 0 ] || views=(32)
  # Wine runs its own programs, such as regedit, at the width of the loader that starts them; `wine` is
  # the 32-bit one. (`reg import /reg:64` would leave a key that the file deletes in place.)
  wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
  import() {
    local view
    for view in "${views[@]}"; do
      case $view in
        32) wine regedit /S "$1" || return 1 ;;
        64) "$wine64" regedit /S "$1" || return 1 ;;
        *) echo "wine-run: no registry view $view" >&2; return 1 ;;
      esac
    done
  }
else
  wine reg delete 'HKLM\Software\Korvex' /f >/dev/null 2>&1
  import() { wine regedit /S "$1"; }
fi
if [ -n "$registry" ]; then
  import "$(winepath -w "$registry" 2>/dev/null)" >/dev/null 2>&1 || { echo "wine-run: cannot import $registry" >&2; exit 2; }
fi
# A program that hangs must not hold the prefix (and so every later test) for ever.
timeout -k 10 "${WINE_TEST_TIMEOUT:-240}" wine "$program" "$@"
code=$?
exit $code
