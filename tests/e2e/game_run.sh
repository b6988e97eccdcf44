# Sourced by the scripts that run the game (RUN_DIR set): the run directory copied into a
# temporary one, the game ($pid) and the X server ($XPID) stopped and the copy removed at
# exit, and fail() counting the failures.
TMP=$(mktemp -d)
pid=
XPID=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
cp -r "$RUN_DIR"/. "$TMP"/
rm -f "$TMP/kestrane"
cd "$TMP" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
