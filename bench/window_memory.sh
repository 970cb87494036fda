#!/usr/bin/env bash
# Resident memory of the windowed game over a long scripted session: bench/window_memory.sh [MINUTES]
# (default 30). Plays level after level of both modes in the window under Xvfb (the script from
# bench/window_memory_script.py: real buttons, pedal and stick inputs), samples the resident set
# every 30 s (INTERVAL), and reports it after the first level and at the end. The goal: the end within 10 MB
# of the first level. Needs a release build (build/release/app/autohaul) and xvfb-run; GAME and
# ASSETS choose another build and assets folder, REPO the checkout that holds the script.
set -euo pipefail
cd "${REPO:-$(dirname "$0")/..}"

minutes="${1:-30}"
game="${GAME:-build/release/app/autohaul}"
work="$(mktemp -d /tmp/window_memory.XXXXXX)"
python3 bench/window_memory_script.py "$minutes" > "$work/script.jsonl"

assets=()
[ -n "${ASSETS:-}" ] && assets=(--assets "$ASSETS")
xvfb-run -a -s "-screen 0 1280x720x24" "$game" "${assets[@]}" --data-dir "$work/data" --seed 1 \
    --play-script "$work/script.jsonl" \
    > "$work/replies.jsonl" 2> "$work/stderr.log" &
runner=$!
# xvfb-run starts the game as its child; sample the game itself (found by its script).
pid=""
for _ in $(seq 1 100); do
    for p in $(pgrep -x "$(basename "$game" | cut -c1-15)" || true); do
        grep -qa -- "$work/script.jsonl" "/proc/$p/cmdline" 2>/dev/null && pid=$p
    done
    [ -n "$pid" ] && break
    sleep 0.1
done
start=$(date +%s)
echo "seconds rss_kb" > "$work/rss.txt"
while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(( $(date +%s) - start )) $rss" >> "$work/rss.txt"
    sleep "${INTERVAL:-30}"
done
wait "$runner" || { echo "the game failed; see $work/stderr.log" >&2; exit 1; }

first=$(grep '"mark":"first level"' "$work/replies.jsonl" | sed 's/.*"rss_kb":\([0-9]*\).*/\1/')
end=$(grep '"mark":"end"' "$work/replies.jsonl" | sed 's/.*"rss_kb":\([0-9]*\).*/\1/')
refused=$(grep -c '"ok":false' "$work/replies.jsonl" || true)
echo "window memory, $minutes min scripted session ($work)"
echo "  resident after the first level: $((first / 1024)) MB ($first kB)"
echo "  resident at the end:            $((end / 1024)) MB ($end kB)"
echo "  growth:                         $(( (end - first) / 1024 )) MB (goal: within 10 MB)"
echo "  samples every 30 s:             $work/rss.txt; refused commands: $refused"
# Where it is, at both marks: the main heap, anonymous mappings (large blocks, the other arenas, the
# driver's own), files (code; shared with other processes), and the allocator's free heap
# (MB here: thousands of kB).
python3 - "$work/replies.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    m = json.loads(line)
    if m.get("mark") in ("first level", "end"):
        k = m.get("rss_by_kind", {})
        print(f"  {m['mark'] + ':':13} heap {k.get('heap', 0) / 1000:.1f} MB, anonymous {k.get('anon', 0) / 1000:.1f} MB, "
              f"files {k.get('files', 0) / 1000:.1f} MB; the allocator: in use {m.get('heap_used_kb', 0) / 1000:.1f} MB, "
              f"free {m.get('heap_free_kb', 0) / 1000:.1f} MB")
PY
