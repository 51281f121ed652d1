#!/bin/sh
# A replay starts from the world a fresh start has: an autoplay run of one arena mode that goes
# back to the menu and starts the mode again, then replays, in turn, must show the same entity
# count and the same number of pooled views at every match's start after the first, and print no
# error line. (The run's first start differs by a pass: the match runner is made in that frame.)
# usage ReplayCounts.sh PROGRAM SCENE MATCHES FRAMES
set -eu
program="$1" scene="$2" matches="$3" frames="$4"
. "$(dirname "$0")/Isolated.sh"

fail() {
    echo "replay counts, scene $scene: $*" >&2
    exit 1
}

status=0
"$program" --headless --autoplay --autoplay-next menu,replay --autoplay-matches "$matches" --scene "$scene" --seed 2 \
    --frames "$frames" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || { cat "$work/err" >&2; fail "exited with status $status"; }
if [ -s "$work/err" ]; then
    cat "$work/err" >&2
    fail "printed error lines"
fi
# "autoplay: match 2 (..., via replay) at frame F: entities E, scene objects O (A active), pooled P, ..."
grep '^autoplay: match [0-9]* (.*) at frame' "$work/out" | grep -v 'via start' |
    sed 's/.*: \(entities [0-9]*\), scene objects .*, \(pooled [0-9]*\),.*/\1, \2/' >"$work/counts"
started="$(wc -l <"$work/counts")"
[ "$started" -ge $((matches - 1)) ] || { cat "$work/out"; fail "only $started later matches started"; }
grep -q 'via replay' "$work/out" || fail "no match was entered by replay"
distinct="$(sort -u "$work/counts" | wc -l)"
[ "$distinct" -eq 1 ] || { grep '^autoplay: match' "$work/out"; fail "the counts at the match starts differ"; }
echo "replay counts, scene $scene: $started matches after the first, each starting with $(head -n 1 "$work/counts")"
