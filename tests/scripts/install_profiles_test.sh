#!/bin/sh
# scripts/install-deps.sh on a machine that has nothing installed, as a user who is not root: the demo's
# profile names the host build's packages and none of the test toolchain's (Wine, MinGW, clang, Maven);
# the default names all of them. dpkg-query and id are replaced by stand-ins on PATH.
set -u
root=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$fake/id"
chmod +x "$fake/dpkg-query" "$fake/id"
failed=0

missing() {  # the packages the script names as missing for its arguments
  PATH="$fake:$PATH" bash "$root/scripts/install-deps.sh" "$@" 2>&1 >/dev/null | sed -n 's/^Missing packages: //p'
}
check() {  # check <what> <list> <word> <wanted: yes|no>
  case " $2 " in
    *" $3 "*) found=yes ;;
    *) found=no ;;
  esac
  if [ "$found" != "$4" ]; then
    echo "FAIL: $1: $3 listed: $found, wanted $4 (list: $2)"
    failed=1
  fi
}

demo=$(missing --profile demo)
for p in cmake g++ openjdk-17-jdk-headless; do check "demo profile" "$demo" "$p" yes; done
for p in wine wine32:i386 g++-mingw-w64-i686 clang maven tmux; do check "demo profile" "$demo" "$p" no; done
all=$(missing)
for p in cmake g++ openjdk-17-jdk-headless wine wine32:i386 g++-mingw-w64-i686 clang maven tmux; do
  check "default profile" "$all" "$p" yes
done
check "a further package" "$(missing --profile demo libjna-java)" libjna-java yes
if grep -q 'install-deps.sh" --profile demo' "$root/scripts/demo.sh"; then :; else
  echo "FAIL: scripts/demo.sh does not ask for the demo's profile"
  failed=1
fi
[ $failed -eq 0 ] && echo "install profiles: ok"
exit $failed
