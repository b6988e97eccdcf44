#!/usr/bin/env bash
# The orbit view in the running game: button 8 starts kind 0, F7 (button 10) lifts off, and
# two clicks on the map's icon (the console's F2 at (16, 188)) open the map, then the live
# orbit view of the start place. The view's clock arrows and its slider's two ends move the
# printed view clock by their steps (the frame's real ticks x 8,192; v^2 x 2^18 with v the
# pointer's pixels from the slider's centre), the view's bodies are updated at that clock and
# stand where their orbits put them, while the live bodies stay at the game clock. A click on
# a planet's printed place makes it the focus, centred in the next frames; X (button 12) held
# with the stick turns the camera; F7 and F8 zoom; F9 twice hides rings and markers, F9 then
# F10 the names; F1 gives the cockpit back and the next view keeps its focus and zoom. Under
# Xvfb the frames are shot and compared.
# Usage: orbitview.sh SCRIPTED_EXE RUN_DIR
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_run.sh" "$1" "$2"

PLANET=102
click() { echo "$1 button 15 down;$(($1 + 100)) button 15 up"; }
S="800 button 8 down;1000 button 8 up;2000 button 10 down;2100 button 10 up;3000 pointer 20 192"
S="$S;$(click 3200);$(click 3800);4600 view"
S="$S;5000 pointer 258 185;$(click 5200);5800 view"        # the forward arrow
S="$S;6000 pointer 319 182;$(click 6200);6800 view"        # the slider's right end
S="$S;7000 pointer 262 182;$(click 7200);7800 view"        # its left end
S="$S;8000 pointer 258 180;$(click 8200);8800 view"        # the back arrow
S="$S;9000 viewpointer $PLANET;$(click 9200);9900 view"    # the planet picked
S="$S;11000 button 12 down;11050 button 6 down;11550 button 6 up;11600 button 12 up;11800 view"
S="$S;12000 button 10 down;12100 button 10 up;12500 view;13000 button 11 down;13100 button 11 up;13500 view"
S="$S;14300 pointer 292 192;$(click 14500);$(click 15800);16700 view"    # F9 twice
S="$S;$(click 17300);17800 pointer 308 192;$(click 18000);18800 view"    # F9, F10
S="$S;19400 button 14 down;19500 button 14 up;19900 view"
S="$S;20600 pointer 20 192;$(click 20800);$(click 21400);22100 view;22300 tab down"
SCRIPT=$S
run_scripted
if [ "$shots" -eq 1 ]; then
  shoot_at 4500 view_open.png
  shoot_at 10300 view_focus.png
  shoot_at 14000 view_before.png
  shoot_at 15100 view_row.png
  shoot_at 16600 view_norings.png
  shoot_at 18700 view_nonames.png
  shoot_at 20300 view_cockpit.png
fi
wait_scripted >waited.txt
grep -v "^\(vbody\|vorbit\|lorbit\|view\) " waited.txt

# The prints, each tagged with its number: 0 opened, 1 to 4 after the forward arrow, the
# slider's right and left ends and the back arrow, 5 the planet picked, 6 the camera turned,
# 7 and 8 after F7 and F8, 9 and 10 after F9 twice and F9 with F10, 11 after F1, 12 reopened.
awk '/^view holder /{ n++ } /^(view|vbody|vorbit|lorbit) /{ print (n - 1), $0 }' out.txt >prints.txt
[ "$(grep -c ' view holder ' prints.txt)" = 13 ] || fail "$(grep -c ' view holder ' prints.txt) prints of the view, not 13"
vf() { sed -n "s/^$1 view holder [0-9]*.* $2 \(-\?[0-9]*\).*/\1/p" prints.txt; }
holder() { sed -n "s/^$1 view holder \([0-9]*\) .*/\1/p" prints.txt; }
clock() { vf "$1" clock; }
zoom() { sed -n "s/^$1 view holder .* zoom \([0-9]*\) \(-\?[0-9]*\) .*/\1 \2/p" prints.txt; }
[ "$(holder 0)" = 40 ] || fail "the view does not hold the focus: $(holder 0)"
[ "$(vf 0 flags)" = 16 ] || fail "not the live view: flags $(vf 0 flags)"
grep -q '^0 view text View clock [0-9][0-9]:[0-9][0-9]:[0-9][0-9]  1-Jan-3200$' prints.txt || fail "the clock line: $(grep '^0 view text' prints.txt)"

# The clock's steps: each a whole number of the step's amount, in its direction.
steps() {  # steps FROM TO UNIT SIGN: the clock of print TO less FROM's is SIGN x n x UNIT, n > 0
  local d=$(($(clock "$2") - $(clock "$1")))
  [ $((d * $4)) -gt 0 ] && [ $((d % $3)) -eq 0 ] || fail "print $2: the clock moved by $d, not a multiple of $4 x $3"
  echo "print $2: the view clock moved by $d ($((d / $3)) steps of $3)"
}
steps 0 1 8192 1
steps 1 2 $((28 * 28 << 18)) 1
steps 2 3 $((29 * 29 << 18)) -1
steps 3 4 8192 -1

# At prints 2 and 3 the view's bodies have the view clock, and each orbiting one stands where
# its orbit puts it; the live ones keep the game clock.
for n in 2 3; do
  c=$(clock "$n")
  checked=0
  while read -r _ _ slot _ angle _ rate _ m e _ tilt _ x y z _ last; do
    flags=$(sed -n "s/^$n vbody $slot parent [0-9]* flags \([0-9]*\) .*/\1/p" prints.txt)
    [ "$last" = "$c" ] || fail "print $n: view body $slot at clock $last, not the view's $c"
    read -r _ _ _ _ langle _ _ _ _ _ _ _ _ _ _ _ _ llast < <(grep "^$n lorbit $slot " prints.txt)
    [ "$llast" != "$c" ] || fail "print $n: live body $slot at the view's clock"
    [ $((flags & 0x20)) -ne 0 ] || [ "$rate" -eq 0 ] && continue
    checked=$((checked + 1))
    [ $((langle + (last - llast) * rate * 8 - angle)) -eq 0 ] || fail "print $n: body $slot's angle $angle, not the live $langle moved on"
    on_orbit "$slot" "$angle" "$m" "$e" "$tilt" "$x" "$y" "$z"
  done < <(grep "^$n vorbit " prints.txt)
  [ "$checked" -ge 10 ] || fail "print $n: only $checked orbiting bodies"
  echo "print $n: $checked orbiting bodies at the view clock"
done

# The planet picked is the focus, drawn at the view's centre.
[ "$(vf 5 focus)" = "$PLANET" ] || fail "the click made $(vf 5 focus) the focus, not $PLANET"
read -r sx sy < <(sed -n "s/^5 vbody $PLANET parent [0-9]* flags [0-9]* screen \(-\?[0-9]*\) \(-\?[0-9]*\) .*/\1 \2/p" prints.txt)
[ "${sx:-0}" -ge 156 ] && [ "${sx:-0}" -le 164 ] && [ "${sy:-0}" -ge 78 ] && [ "${sy:-0}" -le 90 ] ||
  fail "the focus is drawn at (${sx:-}, ${sy:-}), not the centre"
read -r mx my < <(sed -n 's/^5 view holder .* motion \(-\?[0-9]*\) \(-\?[0-9]*\)$/\1 \2/p' prints.txt)
read -r nx ny < <(sed -n 's/^6 view holder .* motion \(-\?[0-9]*\) \(-\?[0-9]*\)$/\1 \2/p' prints.txt)
[ "$mx $my" != "$nx $ny" ] || fail "X with the stick did not turn the camera ($mx $my)"
read -r m5 e5 < <(zoom 6)
read -r m7 e7 < <(zoom 7)
read -r m8 e8 < <(zoom 8)
awk -v a="$m5" -v b="$e5" -v c="$m7" -v d="$e7" -v f="$m8" -v g="$e8" 'BEGIN {
  z6 = a * 2 ^ b; z7 = c * 2 ^ d; z8 = f * 2 ^ g; exit !(z7 < z6 && z8 > z7) }' ||
  fail "F7 and F8 did not zoom in and out: $m5/$e5, $m7/$e7, $m8/$e8"
[ $(($(vf 9 flags) & 6)) = 4 ] || fail "F9 twice: flags $(vf 9 flags)"
[ $(($(vf 10 flags) & 6)) = 6 ] || fail "F9 and F10: flags $(vf 10 flags)"
[ "$(holder 11)" = 24 ] && [ "$(vf 11 hooks)" = 0 ] || fail "F1: holder $(holder 11), hooks $(vf 11 hooks)"
[ "$(vf 12 focus)" = "$PLANET" ] && [ "$(zoom 12)" = "$m8 $e8" ] || fail "reopened: focus $(vf 12 focus), zoom $(zoom 12)"

if [ "$shots" -eq 1 ]; then
  differ() {  # differ A B X Y W H: the pixels of the box that differ between the shots
    convert "$1" -crop "$5x$6+$3+$4" +repage a.png
    convert "$2" -crop "$5x$6+$3+$4" +repage b.png
    local n
    n=$(compare -metric AE a.png b.png null: 2>&1)
    echo "${n%%.*}"
  }
  [ "$(differ view_before.png view_row.png 256 188 64 11)" -gt 30 ] || fail "the option row is not drawn"
  [ "$(differ view_before.png view_norings.png 0 0 320 150)" -gt 200 ] || fail "the rings stayed"
  [ "$(differ view_norings.png view_nonames.png 0 0 320 150)" -gt 50 ] || fail "the names stayed"
  [ "$(differ view_open.png view_cockpit.png 0 0 320 168)" -gt 1000 ] || fail "F1 left the view"
  [ -n "${KESTRANE_KEEP_SHOTS:-}" ] && cp view_*.png prints.txt "$KESTRANE_KEEP_SHOTS"/
else
  echo "shots skipped: no X server"
fi

if [ "$failures" -ne 0 ]; then
  cat out.txt
  echo "$failures failure(s)"
  exit 1
fi
echo "the orbit view in the game: OK"
