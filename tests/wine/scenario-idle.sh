#!/usr/bin/env bash
# Nothing wakes the panel while nothing happens: TonedeckSim.exe with its device present sits in
# the tray for 10 s with next to no context switches (a 20 ms timer alone would cost 500);
# turning the speakers wakes it every 20 ms, and stopping them makes it quiet again. (scripts/measure-idle prints the figures.)
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine xdotool pgrep awk
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
require_files "$exe" "$probe" "$exit_sender"
install_panel "$exe"

woken_in() {  # seconds: the panel's context switches over that time
    local pid before
    pid=$(linux_pid TonedeckSim.exe) || exit 1
    before=$(wakeups "$pid")
    sleep "$1"
    echo $(($(wakeups "$pid") - before))
}

echo "== idle in the tray with the device present"
start_sim_panel
sleep 2
idle=$(woken_in 10)
echo "   $idle context switches in 10 s"
((idle < 150)) || fail "$idle context switches in 10 s idle: something wakes the panel"

echo "== turning the speakers wakes it, stopping them ends that"
restore_from_tray
click_control PageVirtual7p1Label
wait_until 10 "the Virtual 7.1 page shows" showing Virtual7p1Page
click_control VirtualClockwiseImage
click_control CloseImage
wait_until 10 "the main window hides" eval '[[ $(main_state) != visible* ]]'
turning=$(woken_in 5)
echo "   $turning context switches in 5 s"
((turning >= 250)) || fail "only $turning context switches in 5 s while the speakers turn"
restore_from_tray
click_control VirtualClockwiseImage
click_control CloseImage
wait_until 10 "the main window hides" eval '[[ $(main_state) != visible* ]]'
sleep 3
quiet=$(woken_in 10)
echo "   $quiet context switches in 10 s after the rotation stopped"
((quiet < 150)) || fail "$quiet context switches in 10 s after the rotation stopped"
send_exit "$panel"
ended "$panel" 30
echo "PASS"
