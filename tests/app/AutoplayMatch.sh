#!/bin/sh
# One autoplay match of an arena mode to its result screen (FRAMES at most), run twice headless:
# usage AutoplayMatch.sh PROGRAM SCENE FRAMES. SCENE 0 starts in the menu instead and plays three
# matches from there: back to the menu, whose next mode button starts the second, then a replay.
# Each run must reach its result screens, see kills and print no error line; both must hash the same.
set -eu
program="$1" scene="$2" frames="$3"
. "$(dirname "$0")/Isolated.sh"

fail() {
    echo "autoplay scene $scene: $*" >&2
    exit 1
}

matches=1 seed=7
set -- --scene "$scene"
if [ "$scene" -eq 0 ]; then
    # A seed whose first two matches are short, to keep the run brief.
    matches=3 seed=2
    set -- --autoplay-next menu,replay
fi
for run in 1 2; do
    status=0
    "$program" --headless --autoplay --autoplay-matches "$matches" --seed "$seed" --frames "$frames" "$@" \
        --match-hash >"$work/out$run" 2>"$work/err$run" || status=$?
    [ "$status" -eq 0 ] || { cat "$work/err$run" >&2; fail "run $run exited with status $status"; }
    if [ -s "$work/err$run" ]; then
        cat "$work/err$run" >&2
        fail "run $run printed error lines"
    fi
    grep -q "^autoplay: match $matches ended" "$work/out$run" ||
        { cat "$work/out$run"; fail "run $run reached fewer than $matches result screens"; }
    summary="$(grep "^autoplay: mode" "$work/out$run")" || fail "run $run printed no autoplay summary"
    kills="$(echo "$summary" | sed -n 's/.*, kills \([0-9]*\),.*/\1/p')"
    [ "${kills:-0}" -gt 0 ] || { echo "$summary"; fail "run $run made no kill"; }
    grep "^match hash:" "$work/out$run" >"$work/hash$run" || fail "run $run printed no hash"
done
cmp -s "$work/hash1" "$work/hash2" || fail "the two runs hash differently: $(cat "$work/hash1") and $(cat "$work/hash2")"
echo "autoplay scene $scene: $summary; $(cat "$work/hash1")"
