# Sourced by the run scripts here: a scratch folder in $work (removed on exit) that is the runs'
# home, config and data, the dummy video and audio drivers, and no display, so nothing of the
# machine's user reaches a run.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
