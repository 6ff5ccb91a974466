#!/usr/bin/env bash
# Inside a Wine session: start-to-tray times of Tonedeck.exe (with the shipped data, no device)
# and of minimal-tray.exe, taken in turns, and the CPU time of each while idle in the tray.
# For both also the private memory in the tray, shown and hidden again, and the time from a click
# on the tray icon to the picture on the screen, the first showing and the second: minimal-tray.exe
# runs with its one-colour window, which tells Wine's share of a showing from the panel's.
# Both are ended by the exit message between runs.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${RUNS:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine xdotool pgrep awk
minimal=$TONEDECK_BUILD/tests/wine/tools/minimal-tray.exe
require_files "$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe" "$minimal" "$exit_sender"
install_panel "$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe"
cp "$minimal" "$sim_folder/"

tray_shows() { xdotool search --onlyvisible --name "Wine System Tray" >/dev/null 2>&1; }
centre_pixel() { screen_pixel 960 600; }  # the window opens centred on the 1920x1200 screen
show_ms() {  # a click on the tray icon until the window's picture covers the screen's centre
    local desktop began
    desktop=$(centre_pixel)
    began=$(date +%s%N)
    xdotool mousemove $tray_x $tray_y click 1
    wait_until 20 "the window paints" eval '[[ $(centre_pixel) != "$desktop" ]]'
    echo $((($(date +%s%N) - began) / 1000000))
}
hide_window() {  # program
    if [[ $1 == Tonedeck.exe ]]; then
        hide_with_escape
    else
        xdotool search --name '^MinimalTrayWindow$' windowfocus --sync key Escape
        wait_until 20 "the window hides" \
            eval '! xdotool search --onlyvisible --name "^MinimalTrayWindow\$" >/dev/null 2>&1'
    fi
    sleep 2  # for the screen to show the desktop again
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ticks_per_second=$(getconf CLK_TCK)

run() {  # program: prints "start-ms idle-cpu-ms private-kB first-show-ms shown-kB hidden-kB second-show-ms"
    local began reached before after private shown="" program=$sim_folder/$1 pid wine_pid
    began=$(date +%s%N)
    if [[ $1 == Tonedeck.exe ]]; then wine "$program" & else wine "$program" window & fi
    wine_pid=$!
    pids+=("$wine_pid")
    wait_until 60 "$1 shows its tray icon" tray_shows
    reached=$(date +%s%N)
    sleep 1
    pid=$(linux_pid "$1")
    before=$(cpu_ticks "$pid")
    sleep 10
    after=$(cpu_ticks "$pid")
    private=$(private_kb "$pid")
    shown="$(show_ms) $(private_kb "$pid")"
    hide_window "$1"
    shown+=" $(private_kb "$pid") $(show_ms)"
    send_exit "$wine_pid"
    ended "$wine_pid" 20
    wait_until 20 "the tray icon of $1 goes" eval '! tray_shows'
    echo $(((reached - began) / 1000000)) $(((after - before) * 1000 / ticks_per_second)) "$private" $shown
}

run minimal-tray.exe >/dev/null  # Wine's own start-up costs the first program of a prefix
: >"$sim_folder/panel.times"
: >"$sim_folder/minimal.times"
for _ in $(seq "$RUNS"); do
    run Tonedeck.exe >>"$sim_folder/panel.times"
    run minimal-tray.exe >>"$sim_folder/minimal.times"
done
panel_start=$(cut -d' ' -f1 "$sim_folder/panel.times" | median)
minimal_start=$(cut -d' ' -f1 "$sim_folder/minimal.times" | median)
panel_cpu=$(cut -d' ' -f2 "$sim_folder/panel.times" | median)
minimal_cpu=$(cut -d' ' -f2 "$sim_folder/minimal.times" | median)
echo "start to tray, median of $RUNS: Tonedeck.exe $panel_start ms, minimal-tray.exe $minimal_start ms," \
     "ratio $(awk -v a="$panel_start" -v b="$minimal_start" 'BEGIN { printf "%.2f", a / b }')"
echo "CPU time idle in the tray for 10 s, median: Tonedeck.exe $panel_cpu ms, minimal-tray.exe $minimal_cpu ms"
panel_private=$(cut -d' ' -f3 "$sim_folder/panel.times" | median)
minimal_private=$(cut -d' ' -f3 "$sim_folder/minimal.times" | median)
echo "private memory idle in the tray, median: Tonedeck.exe $panel_private kB, minimal-tray.exe $minimal_private kB," \
     "difference $((panel_private - minimal_private)) kB"
column() { cut -d' ' -f"$1" "$sim_folder/$2.times" | median; }
echo "Tonedeck.exe, median: shown $(column 5 panel) kB, hidden again $(column 6 panel) kB;" \
     "tray click to picture: first showing $(column 4 panel) ms, second $(column 7 panel) ms"
echo "minimal-tray.exe with its window, median: tray click to picture: first showing" \
     "$(column 4 minimal) ms, second $(column 7 minimal) ms"
echo "all runs (start ms, idle CPU ms, private kB in the tray, first show ms, shown kB, hidden kB, second show ms): Tonedeck.exe $(tr '\n' ';' <"$sim_folder/panel.times")" \
     "minimal-tray.exe $(tr '\n' ';' <"$sim_folder/minimal.times")"
