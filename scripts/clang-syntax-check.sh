#!/usr/bin/env bash
# Checks that the application layer (src/app and src/analysis, the zorvan_app library) still
# compiles with clang: a syntax-only pass over the build's own compile commands, so a change that
# only GCC accepts (an inline-assembly constraint, an extension) is caught by `make test` and not
# first by `make fuzz`. Usage: clang-syntax-check.sh BUILD_DIR [SHARD COUNT]: with SHARD and
# COUNT, only the compiles whose place in the list leaves SHARD over when divided by COUNT, so
# the pass can run as COUNT tests side by side. Exits 77 (skipped) when clang++-14 is not
# installed.
set -euo pipefail

build=${1:?usage: clang-syntax-check.sh BUILD_DIR [SHARD COUNT]}
shard=${2:-0}
shards=${3:-1}
clang=${CLANG_CXX:-clang++-14}
if ! command -v "$clang" >/dev/null 2>&1; then
  echo "SKIPPED: $clang is not installed (scripts/install-deps.sh installs clang-14); the clang syntax check of src/app and src/analysis did not run."
  exit 77
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "No $build/compile_commands.json: configure the build first."
  exit 1
fi

# One line per compile of the zorvan_app library: the folder, then the arguments for clang
# (GCC's precompiled header, output and dependency files dropped: clang reads the headers
# themselves).
commands=$(python3 - "$build/compile_commands.json" "$shard" "$shards" <<'PY'
import json, shlex, sys
shard, shards = int(sys.argv[2]), int(sys.argv[3])
entries = []
for entry in json.load(open(sys.argv[1])):
    args = entry.get("arguments") or shlex.split(entry["command"])
    if "zorvan_app.dir" in entry.get("output", "") + " ".join(args):
        entries.append((entry, args))
entries.sort(key=lambda e: e[0]["file"])
for place, (entry, args) in enumerate(entries):
    if place % shards != shard:
        continue
    kept, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-include", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-Winvalid-pch", "-MD", "-MMD", "-fpch-preprocess") or a.startswith("-g"):
            continue
        kept.append(a)
    print(entry["directory"] + "\t" + shlex.join(kept + ["-fsyntax-only", entry["file"]]))
PY
)
if [ -z "$commands" ]; then
  echo "No compile command of src/app or src/analysis in $build/compile_commands.json."
  exit 1
fi

count=$(printf '%s\n' "$commands" | wc -l)
jobs=${CLANG_CHECK_JOBS:-$(nproc)}
echo "clang syntax check: $count compiles of src/app and src/analysis with $clang (part $((shard + 1)) of $shards)"
failed=0
printf '%s\n' "$commands" | CLANG="$clang" xargs -d '\n' -P "$jobs" -I{} bash -c '
  dir=${1%%	*}; args=${1#*	}
  eval "set -- $args"
  out=$(cd "$dir" && "$CLANG" "$@" 2>&1) || { printf "%s\n" "$out"; echo "FAILED: clang cannot compile ${@: -1}"; exit 1; }
' _ {} || failed=1
if [ $failed -ne 0 ]; then
  echo "clang syntax check failed: the application layer no longer compiles with clang."
  exit 1
fi
echo "clang syntax check passed."
