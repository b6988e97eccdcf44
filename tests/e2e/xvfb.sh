# Sourced by the window tests: start_xvfb TMPDIR [DEPTH] starts a private X server whose screen
# is the window's size, DEPTH bits deep (24 when not given), and sets XDISPLAY (":N") and XPID;
# returns 1 when it does not come up.
# have_x_tools: true when Xvfb, xwd and ImageMagick are installed.
have_x_tools() {
  for tool in Xvfb xwd convert compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; return 1; }
  done
}

start_xvfb() {
  local dir=$1 depth=${2:-24} n
  # A server started before in the same directory must not leave its number to be read.
  rm -f "$dir/display"
  # The server picks a free display number itself. No reset when the last client goes, so
  # probing does not race the program.
  Xvfb -displayfd 3 -screen 0 "320x240x$depth" -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  XPID=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  n=$(head -n1 "$dir/display" 2>/dev/null)
  [ -n "$n" ] || { echo "Xvfb did not start"; cat "$dir/xvfb.log"; return 1; }
  XDISPLAY=":$n"
  # Ready once a client gets through.
  for _ in $(seq 100); do
    xwd -root -silent -display "$XDISPLAY" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb did not start"
  cat "$dir/xvfb.log"
  return 1
}

# shoot FILE.png: the X screen as a PNG.
shoot() {
  xwd -root -silent -display "$XDISPLAY" >"$1.xwd" 2>/dev/null && convert "$1.xwd" "$1"
}
# pixel FILE X Y: the colour at (X, Y), as ImageMagick writes it ("srgb(r,g,b)").
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# crop FILE GEOMETRY OUT: the part of a shot; differ A B: how many pixels of two differ.
crop() { convert "$1" -crop "$2" +repage "$3"; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }
