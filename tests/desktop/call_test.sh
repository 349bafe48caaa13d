#!/usr/bin/env bash
# scripts/run --call without a display: a host and a caller on two copies of the demo
# folder, joined by socat, the host's windows on the left half of the screen and the
# caller's on the right. The caller's login dialog comes up in front; a user logs in as
# DEMO, and the caller's BBS window comes up whole, in front and with the focus; there
# the user picks NEWS, HELLO, DEMO and TUNE; then both operators type BYE.
# With --vorlash, VorlashBBS is the board.
source "$(dirname "$0")/desktop_lib.sh"

board_console="Vorlash BASIC"
[ "${1:-}" = --vorlash ] && board_console="Vorlash BBS basic prompt"
start_run "$@" --call
login=""
login_up() {
  local id
  id=$(xdotool search --name '^BBSLOGINFRM$' 2>/dev/null | head -n 1) && [ -n "$id" ] &&
    login=$(printf '0x%x' "$id")  # as the window manager's lists write it
}
wait_until 60 login_up || { cat "$work/run.log" >&2; fail "the caller's login dialog did not come up"; }
caller=$(pid_of "$login")
host=""
for w in $(clients); do
  p=$(pid_of "$w")
  [ "$p" != "$caller" ] && host=$p && break
done
[ -n "$host" ] || fail "no host windows"
wait_until 10 is_active "$login" ||
  fail "the login dialog ($login) is not in front with the focus: $(active_window) \"$(title "$(active_window)")\" is"
expect_all_on_screen
# Each host on its own side: the board left, the caller right.
half=$(($(xwininfo -root | awk '/  Width:/ {print $NF}') / 2))
for w in $(clients); do
  read -r x _ fw _ < <(frame_box "$w")
  if [ "$(pid_of "$w")" = "$caller" ]; then
    [ "$x" -ge "$half" ] || fault "the caller's \"$(title "$w")\" at x $x is not on the right half"
  elif [ $((x + fw)) -gt "$half" ]; then
    fault "the board's \"$(title "$w")\" at x $x, ${fw} wide, is not on the left half"
  fi
done
screenshot call_login.png

hostdir="$work/run/host" callerdir="$work/run/caller"
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
# Whatever was stacked on the caller's menu bar meanwhile (here the caller's SOURCE
# window, put across the bar's right end) does not keep it covered once the BBS window
# takes the keyboard.
bar=$(window_titled "$caller" "Vorlash BBS 1.0") || fail "no menu-bar window on the caller"
source_window=$(window_titled "$caller" SOURCE) || fail "no SOURCE window on the caller"
read -r bar_x bar_y bar_w _ < <(frame_box "$bar")
xdotool windowmove --sync "$source_window" $((bar_x + bar_w / 2)) "$bar_y" windowraise "$source_window"
xdotool windowactivate --sync "$login"
xdotool type --delay 30 "DEMO"
xdotool key Tab
xdotool type --delay 30 "visitor"
xdotool key Tab space
wait_until 20 eval '! viewable "$login"' || fail "the login was not answered"

bbs=$(window_titled "$caller" "bbs window") || fail "no BBS window on the caller"
# What the user types next goes to the BBS window, which nothing covers.
wait_until 10 is_active "$bbs" ||
  fail "the BBS window ($bbs) does not have the focus after the login: $(active_window) \"$(title "$(active_window)")\" of $(pid_of "$(active_window)") has"
[ "$(clients | awk '{print $NF}')" = "$bbs" ] ||
  fail "the BBS window is not in front after the login: \"$(title "$(clients | awk '{print $NF}')")\" is"
check_windows "$caller" call_bbs --title "bbs window"
# Its menu-bar window came in front with it: none of the caller's windows covers it, and
# the two do not cover each other.
"$SCREEN_CHECK" uncovered "$bar" "$caller" >"$work/check.txt" || fault "$(grep FAIL "$work/check.txt")"
"$SCREEN_CHECK" apart "$bbs" "$bar" >"$work/check.txt" || fault "$(grep FAIL "$work/check.txt")"
# bbs_changes COMMAND...: runs COMMAND and waits until the BBS window shows something new.
bbs_changes() {
  "$SCREEN_CHECK" windows "$caller" "$work/before" --title "bbs window" >/dev/null || true
  "$@"
  changed() {
    "$SCREEN_CHECK" windows "$caller" "$work/after" --title "bbs window" >/dev/null || true
    "$SCREEN_CHECK" differ "$work/before-bbs_window.png" "$work/after-bbs_window.png" 500
  }
  wait_until 20 changed || fault "the BBS window did not change after: $*"
}
pick() {
  xdotool windowactivate --sync "$bbs"
  xdotool type --delay 30 "$1"
  xdotool key Return
}
found() { [ -n "$(find "$1" -iname "$2" -size +0 2>/dev/null | head -n 1)" ]; }
same_file() {
  local got
  got=$(find "$callerdir" -ipath "*/$2" | head -n 1)
  [ -n "$got" ] && cmp -s "$got" "$(find "$hostdir" -ipath "*/$1" | head -n 1)"
}

bbs_changes pick news
screenshot call_news.png
bbs_changes pick menu
pick hello
wait_until 30 same_file qbasic/HELLO.BAS QBASIC/HELLO.BAS || fail "HELLO.BAS did not arrive whole"
pick demo
# The program lands in the caller's program store: its operator saves it, here through
# the caller's exchange folder.
saved() {
  local cmd="$callerdir/EVORLASH/OUTCOM.TXT"
  printf 'SAVE DEMOCOPY\r\n' >"$cmd.new" && mv "$cmd.new" "$cmd"
  wait_until 5 found "$callerdir" DEMOCOPY.COB || return 1
  grep -q 'END' "$(find "$callerdir" -iname DEMOCOPY.COB | head -n 1)"
}
wait_until 30 saved || fail "the DEMO program did not reach the caller's program store"
grep -q 'DEMO PROGRAM FROM THE BOARD' "$(find "$callerdir" -iname DEMOCOPY.COB | head -n 1)" ||
  fail "the saved program is not the board's"
pick tune
wait_until 60 same_file MUSIC/TUNE.MID MUSIC/TUNE.MID || fail "TUNE.MID did not arrive whole"
screenshot call_done.png

bye "$caller"
bye "$host" "$board_console"
expect_run_ends
