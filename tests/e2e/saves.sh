#!/usr/bin/env bash
# Saved games in the running game. First run: button 8 starts a game docked at the station;
# 'p' (button 18) twice stops game time and opens the options page; F8 (button 11) the save
# page; Return (button 16) saves: the page lists VOYAGE.A00 and shows the next number, A01.
# Second run in the same folder: a key at the title, a click on choice 5 (the load page), a
# click on the file: the game goes on at the saved clock. Third run: the file damaged, the
# click shows the refusal and the clock stays the running game's. Under Xvfb the save page and
# the refusal are shot.
# Usage: saves.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$@"

rm -f VOYAGE.*
SCRIPT="800 button 8 down;1000 button 8 up;1500 state"
SCRIPT="$SCRIPT;1700 button 18 down;1800 button 18 up;2100 button 18 down;2200 button 18 up;2500 state"
SCRIPT="$SCRIPT;2700 button 11 down;2800 button 11 up;3100 state"
SCRIPT="$SCRIPT;3300 button 16 down;3400 button 16 up;4200 state;4300 saves;4600 tab down"
run_scripted
[ "$shots" -eq 1 ] && shoot_at 4000 save_page.png
wait_scripted
cp out.txt out1.txt
[ "$(field 2500 page)" = 1 ] || fail "'p' twice did not open the options page: $(field 2500 page)"
[ "$(field 3100 page)" = 3 ] || fail "F8 did not open the save page: $(field 3100 page)"
[ -f VOYAGE.A00 ] || fail "no file VOYAGE.A00 saved: $(ls)"
grep -q '^entry [0-9]* VOYAGE.A00$' out.txt || fail "the save page does not list VOYAGE.A00"
grep -q 'saves name VOYAGE suffix .A01' out.txt || fail "the next number is not A01: $(grep saves out.txt)"
ls -a | grep -q '^\.kestrane-save' && fail "a temporary was left: $(ls -a)"
saved=$(field 4200 clock)

# The load: a key at the title (F8, button 11, no start key) shows the choices; a click on
# choice 5 opens the load page; a click on the file (entry 1, the first after the parent).
SCRIPT="800 button 11 down;900 button 11 up;1500 pointer 160 145;1600 button 15 down;1700 button 15 up"
SCRIPT="$SCRIPT;2600 state;2700 saves;2900 pointer 40 45;3000 button 15 down;3100 button 15 up;4000 state;4100 tab down"
run_scripted
wait_scripted
cp out.txt out2.txt
[ "$(field 2600 page)" = 2 ] || fail "choice 5 did not open the load page: $(field 2600 page)"
grep -q '^entry 1 VOYAGE.A00$' out.txt || fail "the load page does not list the file first"
loaded=$(field 4000 clock)
[ -n "$saved" ] && [ -n "$loaded" ] && [ "$loaded" -ge "$saved" ] && [ "$loaded" -le $((saved + 3)) ] ||
  fail "the game did not go on at the saved clock $saved: $loaded"
[ "$(field 4000 page)" = 0 ] || fail "the load left page $(field 4000 page) open"

# A damaged copy: refused, the clock the running game's.
last=$(tail -c 1 VOYAGE.A00 | od -An -tu1 | tr -d ' ')
printf "\\$(printf %o $((last ^ 1)))" | dd of=VOYAGE.A00 bs=1 seek=$(($(stat -c %s VOYAGE.A00) - 1)) conv=notrunc 2>/dev/null
run_scripted
[ "$shots" -eq 1 ] && shoot_at 3600 refused.png
wait_scripted
[ "$(field 4000 page)" = 2 ] || fail "the damaged file left the load page: $(field 4000 page)"
[ "$(field 4000 clock)" = "$(field 2600 clock)" ] ||
  fail "the damaged file changed the clock: $(field 2600 clock) to $(field 4000 clock)"
# KEEP_SHOTS=DIR keeps the pictures for a look.
[ -n "${KEEP_SHOTS:-}" ] && cp ./*.png "$KEEP_SHOTS"/ 2>/dev/null
[ "$failures" -eq 0 ] && echo "saves: all checks passed"
exit "$((failures > 0))"
