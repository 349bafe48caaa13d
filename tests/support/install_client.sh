#!/usr/bin/env bash
# install_client.sh BUILD_DIR SOURCE_DIR: installs the build into a temporary prefix as a
# user would, builds the README's C client there with pkg-config's flags and in the tree
# as the README builds it, and runs both and the installed programs on a copy of the
# demo board (CLIENT_CFLAGS: extra flags for the client, as a sanitized build needs).
# Each must answer on standard output with nothing on standard error. Then each
# installed program's --help, an unknown option and --data naming a file, and where a
# host finds its board when it is given none.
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

# Every installed program: --help prints the usage on standard output and ends with 0; an
# option it does not know, or --data naming a file, says so on standard error and ends with 2.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
touch "$work/a-file"
for p in Vornodeterm VorlashBBS EXTERNALVORLASH VORmnger prefsremover vorlash-callproc; do
  "$prefix/bin/$p" --help >"$work/out" 2>"$work/err" || fail "$p --help ended with status $?"
  grep -Eq "^usage: $p( |$)" "$work/out" || fail "$p --help printed: $(cat "$work/out")"
  [ ! -s "$work/err" ] || fail "$p --help wrote to standard error"
  status=0
  "$prefix/bin/$p" --bogus >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] || fail "$p --bogus ended with status $status"
  grep -q "unknown option --bogus" "$work/err" && grep -Eq "^usage: $p( |$)" "$work/err" ||
    fail "$p --bogus said: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$p --bogus wrote to standard output"
  [ "$p" = prefsremover ] && continue
  status=0
  "$prefix/bin/$p" --data "$work/a-file" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] && grep -q "is not a folder" "$work/err" ||
    fail "$p --data FILE ended with status $status: $(cat "$work/err")"
done

# An installed host or runner given no data folder does not serve its own bin folder,
# though it could write there: it names --data and ends with 2, writing nothing.
for p in Vornodeterm VorlashBBS EXTERNALVORLASH; do
  status=0
  env -u VORLASH_DATA "$prefix/bin/$p" --exec BYE >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] && grep -q -- "--data" "$work/err" && grep -q "holds no board" "$work/err" ||
    fail "$p with no data folder ended with status $status: $(cat "$work/err")"
done
[ -z "$(ls "$prefix/bin" | grep -iv -e '^vornodeterm$' -e '^vorlashbbs$' -e '^externalvorlash$' \
          -e '^vormnger$' -e '^prefsremover$' -e '^vorlash-callproc$')" ] ||
  fail "the programs wrote into their bin folder: $(ls "$prefix/bin")"

# An installed host takes its board from VORLASH_DATA and ends on BYE.
VORLASH_DATA=$work/board VOR_ANSWER_DIALOGS_MS=100 \
  timeout 60 "$prefix/bin/Vornodeterm" --exec "PRINT 5" --exec BYE >"$work/out" 2>"$work/err" ||
  fail "the installed host did not end on BYE"
[ -e "$work/board/PORTATco.INI" ] || fail "the installed host did not serve VORLASH_DATA"

# A program folder that holds a board is served, as when a board lived beside its program.
cp -a "$src/demo" "$work/beside"
cp "$prefix/bin/Vornodeterm" "$work/beside/"
env -u VORLASH_DATA VOR_ANSWER_DIALOGS_MS=100 timeout 60 "$work/beside/Vornodeterm" --exec "PRINT 5" \
  --exec BYE >"$work/out" 2>"$work/err" || fail "a host beside its board did not end on BYE"
[ "$(cat "$work/out")" = "$(printf '5 \r')" ] && [ -e "$work/beside/PORTATco.INI" ] ||
  fail "a host beside its board did not serve it: $(cat -v "$work/out")"
echo "installed, built and ran"
