#!/usr/bin/env bash
# caller_box_test.sh PROGRAM CONSOLE_CAPTION: the real host on a virtual display with its
# window manager, its line 1 on a pseudo-terminal pair, no MIDI output. A caller sends
# MIDI 200 (a note that fails to play): no window comes up on the host's screen, the line
# goes on answering, and the console shows the failure (the screenshot keeps it for a
# person to look at). Then, with the operator at the console, the caller sends every
# statement word of the hosts (tests/fixtures/caller_words.txt): no window of the
# operator's comes up, the keyboard never leaves the console, and what the operator
# types next runs there. The login prompt, taken off the screen behind the host's back
# (as a window manager drops a window hidden and shown again too quickly), comes back.
# Then the operator types BYE. Exit 77 (skipped) when no virtual display can start here.
bin=$1
caption=$2
name=$(basename "$bin")
source "$(dirname "$0")/desktop_lib.sh"

socat_pid="" watch_pid=""
trap 'for p in $socat_pid $watch_pid; do kill "$p" 2>/dev/null; done; finish' EXIT

command -v socat >/dev/null && command -v xdotool >/dev/null || exit 77
unset VOR_ANSWER_DIALOGS_MS

# The host's data: a copy of the demo folder whose com port 1 is one end of a pty pair,
# with port records that name no port and schedule rows with no time of day (read by
# VorlashBBS alone): start-up notes each in one tick.
cp -r "$ROOT/demo" "$work/data"
printf ' 5 999\r\n 6 999\r\n 7 999\r\n' >"$work/data/PORTSETUP.INI"
mkdir -p "$work/data/TIMER"
printf 'ab:cd SAY one\r\nO9:30 SAY two\r\n:: SAY three\r\n' >"$work/data/TIMER/TIMERFUN.INI"
socat pty,raw,echo=0,link="$work/line" pty,raw,echo=0,link="$work/far" 2>"$work/socat.log" &
socat_pid=$!
wait_until 10 test -e "$work/far" -a -e "$work/line" || fail "no pseudo-terminal pair"
printf 'COM1=%s\n' "$work/line" >"$work/data/comports.ini"

start_program "$bin" --data "$work/data" --open 1

# The host's windows that are shown, one id a line (asked in one go: a window manager's
# list asked window by window takes seconds on a busy machine); named lists them with
# their titles.
windows() { xdotool search --all --onlyvisible --pid "$run_pid" --name '' 2>/dev/null | sort; }
named() { while read -r w; do echo "$w $(xdotool getwindowname "$w")"; done <"$1"; }
window_up "$run_pid" "$caption" 60 >/dev/null
# Start-up is over once the window list holds still for two seconds.
stable() {
  local a b
  a=$(windows)
  sleep 2
  b=$(windows)
  [ "$a" = "$b" ]
}
wait_until 30 stable || fail "the host's windows did not settle"
windows >"$work/before"

# Each of the notes start-up gave is on a line of its own that the console shows whole:
# the lines above the input line (a letter typed there marks it) run off no edge.
console=$(window_titled "$run_pid" "$caption")
xdotool windowactivate --sync "$console"
wait_until 5 is_active "$console" || fail "the console did not take the focus"
xdotool type x
if ! "$SCREEN_CHECK" notes "$console" 3 "$ARTIFACTS/notes_$name" >"$work/check.txt"; then
  grep FAIL "$work/check.txt" >&2
  fault "the console's notes are not each on a line it shows whole (see $ARTIFACTS/notes_$name-notes.png)"
fi
xdotool key BackSpace

# The caller's end of line 1.
exec 3<>"$work/far"
# answer TEXT SECONDS: the line's reply holds TEXT within SECONDS (a text without a line
# end too: what a read that timed out got).
answer() {
  local end=$((SECONDS + $2)) line
  while [ "$SECONDS" -lt "$end" ]; do
    IFS= read -r -t 1 -u 3 line || true
    [[ "$line" == *"$1"* ]] && return 0
  done
  return 1
}
printf 'PRINT 5\r' >&3
answer "5" 10 || fail "line 1 does not answer PRINT 5"

printf 'MIDI 200\r' >&3
sleep 2  # the MIDI window's tick plays the note meanwhile
windows >"$work/after"
if ! cmp -s "$work/before" "$work/after"; then
  diff -u <(named "$work/before") <(named "$work/after") >&2 || true
  fail "windows came up on the host's screen after the caller's MIDI 200"
fi
printf 'PRINT 7\r' >&3
answer "7" 5 || fail "line 1 stopped answering after MIDI 200"
screenshot "caller_midi_$name.png"

# Every word, each in its own INCERTLINE so that one that fails does not end the rest.
console=$(window_titled "$run_pid" "$caption") || fail "no console"
xdotool windowactivate --sync "$console"
wait_until 5 is_active "$console" || fail "the console did not take the focus"
windows >"$work/before"
while :; do active_window; sleep 0.1; done >"$work/focus" &
watch_pid=$!
{
  grep -v '^#' "$ROOT/tests/fixtures/caller_words.txt" | while IFS= read -r word; do
    printf 'INCERTLINE %s\r' "$word"
  done
  # and the login prompt once more, to stay up: it comes up behind the console
  printf 'BBS@LOGIN\rPRINT 4242\r'
} >&3
answer "4242" 30 || fail "line 1 did not answer after the caller's words"
sleep 2  # the windows' own timers act on what the words left meanwhile
kill "$watch_pid"
watch_pid=""
screenshot "caller_words_$name.png"
# The login dialog is the protocol's: it comes up, behind (the window manager of a busy
# machine may take a while to put it on the screen).
login_shown() { xdotool search --all --onlyvisible --pid "$run_pid" --name '^BBSLOGINFRM$' 2>/dev/null; }
login=$(wait_until 15 login_shown && login_shown) || fault "the login prompt did not come up"
windows | grep -vxF "${login:-none}" >"$work/after" || true
if ! cmp -s "$work/before" "$work/after"; then
  # (a title may differ too: the graphics window's follows its scene's mode)
  diff -u <(named "$work/before") <(named "$work/after") >&2 || true
  fault "windows of the operator's came up after the caller's words"
fi
if sort -u "$work/focus" | grep -vx "$console" >"$work/moved"; then
  fault "the focus left the console ($console) for: $(for w in $(cat "$work/moved"); do title "$w"; done | tr '\n' ' ')"
fi
# What the operator types goes on landing in the console (typed again when a busy
# machine lost a key, as an operator would).
typed() {
  xdotool type --delay 40 "SENDNODE1 TYPED"
  xdotool key Return
  answer "TYPED" 5
}
typed || typed || fault "what the operator typed did not reach the console"

# A window the window manager drops while the host takes it for shown (what a manager
# does to a window hidden and shown again before it had let go of it) comes back: here
# the login prompt, hidden and shown again, then taken off the screen behind the host's
# back. The window's own events tell that it left the screen and came back (a look at
# the screen now and then could miss the time it was off on a busy machine); xev is
# listening once a property set on the window shows in what it prints.
printf 'BBS@LOGINHIDE\rBBS@LOGIN\r' >&3
if login=$(wait_until 15 login_shown && login_shown); then
  xev -id "$login" -event structure -event property >"$work/xev.log" 2>&1 &
  watch_pid=$!
  listening() {
    xprop -id "$login" -f _VOR_TEST_MARK 8s -set _VOR_TEST_MARK on 2>/dev/null
    grep -q PropertyNotify "$work/xev.log"
  }
  wait_until 10 listening || fault "no watch on the login prompt's events"
  xdotool windowunmap "$login"
  # An UnmapNotify, then a MapNotify after it.
  back() { awk '/^UnmapNotify/ { off = 1 } off && /^MapNotify/ { on = 1 } END { exit !on }' "$work/xev.log"; }
  if ! wait_until 20 back || ! wait_until 10 login_shown >/dev/null; then
    grep -E '^(Unmap|Map|Reparent)Notify' "$work/xev.log" >&2
    fault "the login prompt the window manager dropped did not come back"
  fi
else
  fault "the login prompt did not come up again"
fi

bye "$run_pid" "$caption"
expect_ends "the host"
