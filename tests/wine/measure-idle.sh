#!/usr/bin/env bash
# Inside a Wine session: what the panel costs while nothing happens. For IDLE_SECONDS (60) in the
# tray it counts the wake-ups of its process (context switches of all its threads, as the kernel
# counts them) and its CPU time: the shipped Tonedeck.exe with no device (Wine has none), the
# simulated-device build TonedeckSim.exe with its device present, and, to show what a running
# 20 ms timer costs, TonedeckSim.exe turning the virtual 7.1 speakers from the tray.
# PANEL_BUILD holds the programs measured (default TONEDECK_BUILD, which holds the helpers).
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}"
seconds=${IDLE_SECONDS:-60}
panel_build=${PANEL_BUILD:-$TONEDECK_BUILD}
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine xdotool pgrep awk
shipped=$panel_build/apps/tonedeck/Tonedeck.exe
sim=$panel_build/apps/tonedeck-sim/TonedeckSim.exe
require_files "$shipped" "$sim" "$exit_sender" "$probe"
install_panel "$shipped"
cp "$sim" "$sim_folder/"

tray_shows() { xdotool search --onlyvisible --name "Wine System Tray" >/dev/null 2>&1; }
ticks_per_second=$(getconf CLK_TCK)

measure() {  # label program: one line of figures over the next $seconds seconds
    local pid w0 c0 w1 c1
    pid=$(linux_pid "$2") || exit 1
    sleep 2  # start-up work settles
    w0=$(wakeups "$pid") c0=$(cpu_ticks "$pid")
    sleep "$seconds"
    w1=$(wakeups "$pid") c1=$(cpu_ticks "$pid")
    printf '%-34s %6d wake-ups (%.1f/s), CPU %d ms in %d s\n' "$1" $((w1 - w0)) \
        "$(awk -v w=$((w1 - w0)) -v s="$seconds" 'BEGIN { print w / s }')" \
        $(((c1 - c0) * 1000 / ticks_per_second)) "$seconds"
}
stop() {  # pid
    send_exit "$1"
    ended "$1" 30
    wait_until 20 "the tray icon goes" eval '! tray_shows'
}

echo "idle in the tray for $seconds s ($(basename "$panel_build") build):"
wine "$sim_folder/Tonedeck.exe" &
pids+=($!)
wait_until 60 "Tonedeck.exe shows its tray icon" tray_shows
wait_until 30 "Tonedeck.exe hides to the tray" is "hidden minimised" app_state
measure "Tonedeck.exe, no device" Tonedeck.exe
stop "${pids[-1]}"

start_sim_panel
measure "TonedeckSim.exe, device present" TonedeckSim.exe
restore_from_tray
click_control PageVirtual7p1Label
wait_until 10 "the virtual 7.1 page shows" showing Virtual7p1Page
click_control VirtualClockwiseImage
click_control CloseImage  # back to the tray, still turning
wait_until 10 "the main window hides" eval '[[ $(main_state) != visible* ]]'
requests=$(device_value Requests)
measure "TonedeckSim.exe, speakers turning" TonedeckSim.exe
(( $(device_value Requests) > requests + seconds * 10 )) || fail "the speakers did not turn"
stop "$panel"
