# Sourced by the build checks of an assembled table (options_defaults_refused.sh,
# offence_rows_refused.sh), with xlat, game, dir and table (the table's source) set and a
# function wrapper FILE NAME that writes $dir/NAME.s assembling FILE under the table's rules.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# refused NAME RULE WHERE SED: the copy of the table with SED applied must be refused naming
# RULE at the first line that matches WHERE (the changed line, or the table's end), and
# nothing may be written.
refused() {
  local name=$1 rule=$2 where=$3 edit=$4
  local copy
  copy="$dir/$name.$(basename "$table")"
  sed "$edit" "$table" > "$copy"
  cmp -s "$copy" "$table" && { fail "$name: the edit changed nothing"; return; }
  local line
  line=$(grep -n -- "$where" "$copy" | head -1 | cut -d: -f1)
  wrapper "$copy" "$name"
  if "$xlat" "$dir/$name.s" --out "$dir/$name.out" -I "$game" 2> "$dir/$name.err"; then
    fail "$name: the faulty table was taken"
    return
  fi
  grep -q "$(basename "$copy"):$line: error: undefined symbol in $rule" "$dir/$name.err" ||
    fail "$name: expected $rule at line $line, got: $(cat "$dir/$name.err")"
  [ -e "$dir/$name.out.s.bin" ] && fail "$name: something was written"
}
# taken: the table as it stands must assemble.
taken() {
  wrapper "$table" good
  "$xlat" "$dir/good.s" --out "$dir/good.out" -I "$game" 2> "$dir/good.err" ||
    fail "the game's table was refused: $(cat "$dir/good.err")"
}
# finish MESSAGE: the exit status, MESSAGE when every check held.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "$1"
}
