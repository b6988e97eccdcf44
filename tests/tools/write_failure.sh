#!/bin/bash
# A tool whose writes fail part way (a file-size limit) exits non-zero and leaves the previous
# outputs as they were, or none when there were none: never new files beside old ones, and no
# temporaries.
# Usage: write_failure.sh TOOL ARGS...   (@OUT@ in ARGS stands for the output directory)
set -u
tool=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the tool with its outputs in $1 under a file-size limit of $2 (1 KiB blocks or
# "unlimited"); leaves its exit status in $rc. SIGXFSZ is ignored, so that a write past the
# limit fails as on a full disk, unless $3 is "signal".
run() {
  local args=("${tool[@]//@OUT@/$1}")
  # Through a pipe, which the limit does not cover, so that the tool's messages get out.
  if [ "${3:-}" = signal ]; then
    (ulimit -f "$2"; exec "${args[@]}") 2>&1 | cat >"$work/log"
  else
    (ulimit -f "$2"; trap '' XFSZ; exec "${args[@]}") 2>&1 | cat >"$work/log"
  fi
  rc=${PIPESTATUS[0]}
}

# The outputs of a run without a limit: their names, sizes and contents.
mkdir "$work/ref"
run "$work/ref" unlimited
[ "$rc" -eq 0 ] || { cat "$work/log" >&2; fail "the tool fails without a limit"; }
mapfile -t outs < <(cd "$work/ref" && find . -type f | sort)
[ "${#outs[@]}" -gt 0 ] || fail "the tool wrote nothing"

# Limits that stop it at each output in turn: just under a file's size, and zero. Up to
# eight of them, spread over the sizes.
mapfile -t limits < <(cd "$work/ref" && for f in "${outs[@]}"; do
  s=$(stat -c %s "$f"); echo $(( (s + 1023) / 1024 - 1 )); done | sort -nu)
if [ "${#limits[@]}" -gt 8 ]; then
  n=${#limits[@]}
  limits=("${limits[0]}" "${limits[n/7]}" "${limits[2*n/7]}" "${limits[3*n/7]}" "${limits[4*n/7]}"
          "${limits[5*n/7]}" "${limits[6*n/7]}" "${limits[n-1]}")
fi

for limit in "${limits[@]}"; do
  for before in previous none; do
    d="$work/out-$limit-$before"
    mkdir "$d"
    if [ "$before" = previous ]; then
      for f in "${outs[@]}"; do mkdir -p "$d/$(dirname "$f")"; echo "previous $f" >"$d/$f"; done
    fi
    run "$d" "$limit"
    [ "$rc" -ne 0 ] || fail "exit status 0 with a limit of $limit KiB, which the largest output passes"
    grep -q "cannot write" "$work/log" || { cat "$work/log" >&2; fail "no message with a limit of $limit KiB"; }
    mapfile -t left < <(cd "$d" && find . -type f | sort)
    if [ "$before" = none ]; then
      [ "${#left[@]}" -eq 0 ] || fail "limit $limit KiB, no outputs before: left ${left[*]}"
    else
      [ "${left[*]}" = "${outs[*]}" ] || fail "limit $limit KiB: left ${left[*]}, not the previous outputs"
      for f in "${outs[@]}"; do
        cmp -s <(echo "previous $f") "$d/$f" || fail "limit $limit KiB: $f is not the previous one"
      done
    fi
  done
done

# Where the limit raises its signal, the tool still ends by itself and cleans up.
d="$work/out-signal"
mkdir "$d"
run "$d" "${limits[0]}" signal
[ "$rc" -ge 1 ] && [ "$rc" -lt 128 ] || fail "exit status $rc under SIGXFSZ"
[ -z "$(ls -A "$d")" ] || fail "under SIGXFSZ left $(ls -A "$d")"

# And with room, the new outputs replace the previous ones.
run "$d" unlimited
[ "$rc" -eq 0 ] || fail "the tool fails after the failed runs"
# (A depfile names the directory it was written for.)
same() { cmp -s "$work/ref/$1" "$d/$1" || cmp -s <(sed "s|$work/ref|@OUT@|g" "$work/ref/$1") <(sed "s|$d|@OUT@|g" "$d/$1"); }
for f in "${outs[@]}"; do same "$f" || fail "$f differs from the first run"; done
echo "${tool[0]##*/}: ${#outs[@]} outputs, limits ${limits[*]} KiB: the previous outputs or none"
