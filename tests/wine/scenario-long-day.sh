#!/usr/bin/env bash
# A long day in the tray leaves the panel where it was: TonedeckSim.exe with its window showing
# goes through page switches, skin and language switches and unplug/plug cycles, and after a
# warm-up round neither its private memory (RssAnon) grows by more than LONG_DAY_GROWTH_KB nor
# its handle, GDI and USER object counts by one. CI runs a short day; scripts/measure-long-day
# runs the long one whose figures the README shows.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine xdotool pgrep awk
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
day=$TONEDECK_BUILD/tests/wine/tools/long-day.exe
require_files "$exe" "$probe" "$exit_sender" "$day"
pages=${LONG_DAY_PAGES:-100} switches=${LONG_DAY_SWITCHES:-10} plugs=${LONG_DAY_PLUGS:-30}
growth_limit=${LONG_DAY_GROWTH_KB:-1024}
install_panel "$exe"

start_sim_panel
restore_from_tray
pid=$(linux_pid TonedeckSim.exe)
# The tabs' middles in client units, for the clicks the tool sends.
tabs=()
for tab in PageEQLabel PageEffectLabel PageMicLabel PageVirtual7p1Label Page3DLabel; do
    tabs+=("$(($(control_field $tab 0) + $(control_field $tab 2) / 2)),$(($(control_field $tab 1) + $(control_field $tab 3) / 2))")
done

private_kb() { awk '/^RssAnon:/ { print $2 }' "/proc/$pid/status"; }
snapshot() {  # name: prints and keeps the figures as <name>_kb and <name>_counts
    local counts kb
    counts=$(wine "$day" counts | tr -d '\r') || fail "no counts from the panel"
    kb=$(private_kb)
    printf -v "$1_kb" %s "$kb"
    printf -v "$1_counts" %s "$counts"
    printf '   %-9s private %6d kB   %s\n' "$1" "$kb" "$counts"
}
timed() {  # what command...: runs the command and prints how long it took
    local what=$1 started=$SECONDS
    shift
    "$@" || fail "the $what stopped"
    echo "   $what in $((SECONDS - started)) s"
}
round() {  # pages switches plugs
    timed "$1 page switches" wine "$day" pages "$1" "${tabs[@]}"
    timed "$2 skin and language switches" wine "$day" switches "$2"
    timed "$3 unplug/plug cycles" wine "$day" plugs "$3"
}

echo "== a day of $pages page switches, $switches skin and language switches, $plugs plug cycles"
snapshot start
round 20 4 20
snapshot warm
round "$pages" "$switches" "$plugs"
snapshot end
register_is Present 1 || fail "the device is not present after the last plug"
[[ $(main_state) == visible* ]] || fail "the window no longer shows"

grown=$((end_kb - warm_kb))
echo "   private memory after the warm-up: $grown kB more (limit $growth_limit kB)"
((grown <= growth_limit)) || fail "private memory grew by $grown kB after the warm-up"
[[ $end_counts == "$warm_counts" ]] || fail "handles after the warm-up: '$warm_counts', at the end: '$end_counts'"
send_exit "$panel"
ended "$panel" 30
echo "PASS"
