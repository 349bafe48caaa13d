#!/usr/bin/env bash
# install_client.sh BUILD_DIR SOURCE_DIR: installs the build into a temporary prefix as a
# user would, builds the README's C client there with pkg-config's flags and in the tree
# as the README builds it, and runs both and the installed programs on a copy of the
# demo board (CLIENT_CFLAGS: extra flags for the client, as a sanitized build needs).
# Each must answer on standard output with nothing on standard error.
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; [ -s "$work/err" ] && cat "$work/err"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
for f in bin/Vornodeterm bin/VorlashBBS bin/EXTERNALVORLASH bin/VORmnger bin/prefsremover \
         bin/vorlash-callproc lib/libvorlashbbs.so.1 include/vorlashbbs.h \
         lib/pkgconfig/vorlashbbs.pc share/vorlash/demo/BBS/MENU.TXT; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -L "$prefix/lib/libvorlashbbs.so.1" ] || fail "libvorlashbbs.so.1 is no soname link"

# The README's client: its indented block that opens with the client.c comment.
awk '/^    \/\* client\.c/ {on = 1}
     on && !/^    / && !/^$/ {exit}
     on {print substr($0, 5)}' "$src/README.md" >"$work/client.c"
grep -q 'vorlash_callproc' "$work/client.c" || fail "no C client found in README.md"
cp -a "$src/demo" "$work/board"

# Headless, as on a server; the reply of LET A=5:PRINT A.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err" ||
    fail "$* ended with status $?"
  [ "$(od -An -c "$work/out" | tr -s ' ')" = " 5 \r \n" ] || fail "$* printed: $(cat -v "$work/out")"
  [ ! -s "$work/err" ] || fail "$* wrote to standard error"
}

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046
cc ${CLIENT_CFLAGS:-} -o "$work/client" "$work/client.c" $(pkg-config --cflags --libs vorlashbbs) ||
  fail "the client does not build with pkg-config's flags"
# Under a prefix the loader does not search, LD_LIBRARY_PATH names its lib folder.
run env LD_LIBRARY_PATH="$prefix/lib" "$work/client" "$work/board"

# In the tree, as the README builds it (-Ilibrary -Lbuild/library and the rpath).
(cd "$src" && cc ${CLIENT_CFLAGS:-} -o "$work/tree-client" "$work/client.c" -Ilibrary -L"$build/library" \
   -Wl,-rpath,"$build/library" -lvorlashbbs) || fail "the client does not build in the tree"
run "$work/tree-client" "$work/board"

# The installed command-line client finds its library by itself.
run "$prefix/bin/vorlash-callproc" --data "$work/board" "LET A=5" "PRINT A"

# An installed host takes its board from VORLASH_DATA and ends on BYE.
VORLASH_DATA=$work/board VOR_ANSWER_DIALOGS_MS=100 QT_QPA_PLATFORM=offscreen \
  timeout 60 "$prefix/bin/Vornodeterm" --exec "PRINT 5" --exec BYE >"$work/out" 2>"$work/err" ||
  fail "the installed host did not end on BYE"
[ -e "$work/board/PORTATco.INI" ] || fail "the installed host did not serve VORLASH_DATA"
echo "installed, built and ran"
