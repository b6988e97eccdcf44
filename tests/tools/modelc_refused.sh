#!/bin/bash
# modelc with a fault in a hit section: the build stops with the file and line, and nothing
# is written. Usage: modelc_refused.sh MODELC DIR
set -u
modelc=$1 dir=$2
rm -rf "$dir" && mkdir -p "$dir/src"
cat > "$dir/src/bad.models" <<'MODELS'
model Empty in default 0
  end
model Slab in default 2
  vertex a 10 10 10
  normal top at a 0 1 0
  end
  hit
    solid slab part 1 faces top
MODELS
if "$modelc" --out "$dir/out" "$dir/src/bad.models" 2> "$dir/err"; then
  echo "modelc took an unbounded solid"; exit 1
fi
grep -q "bad.models:8: solid slab is unbounded" "$dir/err" || { echo "no file and line:"; cat "$dir/err"; exit 1; }
if [ -e "$dir/out/content.s" ] || [ -e "$dir/out/ids.s" ]; then echo "modelc wrote its outputs"; exit 1; fi
echo "refused at bad.models:8, nothing written"
