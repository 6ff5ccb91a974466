#!/usr/bin/env bash
# Nothing wakes the panel while nothing happens: TonedeckSim.exe with its device present sits in
# the tray for 10 s with next to no context switches (a 20 ms timer alone would cost 500);
# turning the speakers wakes it every 20 ms, and stopping them makes it quiet again. (scripts/measure-idle prints the figures.)
# Before that, the shipped Tonedeck.exe in the tray holds at most 4 MB more private memory than a
# bare tray program, and lets the skin's pictures go when its window is hidden again.
# (scripts/measure-footprint prints those figures.)
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine xdotool pgrep awk
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
shipped=$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe
minimal=$TONEDECK_BUILD/tests/wine/tools/minimal-tray.exe
require_files "$exe" "$shipped" "$minimal" "$probe" "$exit_sender"
install_panel "$exe"
cp "$shipped" "$minimal" "$sim_folder/"
tray_shows() { xdotool search --onlyvisible --name "Wine System Tray" >/dev/null 2>&1; }

in_the_tray() {  # program: starts it and waits until it sits in the tray; sets started
    wine "$sim_folder/$1" &
    started=$!
    pids+=("$started")
    wait_until 60 "$1 shows its tray icon" tray_shows
    sleep 2  # start-up work settles
}
leave() {  # pid
    send_exit "$1"
    ended "$1" 30
    wait_until 20 "the tray icon goes" eval '! tray_shows'
}

echo "== private memory in the tray: the shipped panel against a bare tray program"
in_the_tray minimal-tray.exe
bare=$(private_kb "$(linux_pid minimal-tray.exe)")
leave "$started"
in_the_tray Tonedeck.exe
shipped_pid=$(linux_pid Tonedeck.exe)
tray=$(private_kb "$shipped_pid")
echo "   Tonedeck.exe $tray kB, minimal-tray.exe $bare kB"
((tray <= bare + 4096)) || fail "Tonedeck.exe holds $((tray - bare)) kB more than a bare tray program"
restore_from_tray
sleep 2  # painted
shown=$(private_kb "$shipped_pid")
hide_with_escape
sleep 2
hidden=$(private_kb "$shipped_pid")
echo "   shown $shown kB, hidden again $hidden kB"
((hidden + 1024 < shown)) || fail "hidden again it still holds $hidden kB of the $shown kB it held shown"
leave "$started"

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
