# Sourced by the Windows scenarios and the panel demo: waiting, process ends, window states from
# window-probe, screen pixels, the tray icon and its menu, and the simulated-device build's files.
# Needs TONEDECK_BUILD and a Wine session (tests/wine/wine-session).

fail() { echo "FAIL: $*" >&2; exit 1; }
require_tools() { local tool; for tool; do command -v "$tool" >/dev/null || fail "'$tool' is missing"; done; }
require_files() { local file; for file; do [[ -f $file ]] || fail "$file is not built"; done; }

probe=$TONEDECK_BUILD/tests/wine/tools/window-probe.exe
exit_sender=$TONEDECK_BUILD/tests/wine/tools/send-exit-message.exe
# Where Wine's own tray window shows the first icon.
tray_x=13 tray_y=32

pids=()
kill_started() { local pid; for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap kill_started EXIT

wait_until() {  # seconds description command...
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting until $what"
        sleep 0.2
    done
}
wait_until_quietly() {  # seconds command...: like wait_until, but a timeout only returns 1
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
is() { local expected=$1; shift; [[ $("$@") == "$expected" ]]; }  # expected command...
ended() {  # pid seconds: fails unless the process ends in time with exit code 0
    local deadline=$((SECONDS + $2))
    while kill -0 "$1" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "process $1 still runs after $2 s"
        sleep 0.2
    done
    local code=0
    wait "$1" || code=$?
    [[ $code == 0 ]] || fail "process $1 ended with exit code $code"
}

state() { wine "$probe" state "$@" 2>/dev/null | tr -d '\r' || true; }  # class title
main_state() { state TAudioMainForm TonedeckApp; }
app_state() { state TApplication "${1:-$title}"; }  # [title]
menu_open() { [[ $(state "#32768" "") == visible* ]]; }

user_appdata() { winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')"; }

screen_pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr A-F a-f; }
picture_pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr A-F a-f; }

restore_from_tray() {  # sets left, top, width and height to the restored window's place
    xdotool mousemove $tray_x $tray_y click --repeat 2 --delay 80 1
    wait_until 10 "the main window shows" eval '[[ $(main_state) == visible* ]]'
    read -r _ left top width height <<<"$(main_state)"
}
hide_with_escape() {  # as a user sends the window back to the tray
    xdotool search --name '^TonedeckApp$' windowfocus --sync key Escape
    wait_until 20 "the main window hides" eval '[[ $(main_state) != visible* ]]'
}
tray_menu() {  # keys...: opens the tray menu and, once it shows, types the keys
    # A right click Wine's tray lets pass on a loaded machine is clicked again, as a user would.
    local attempt
    for attempt in 1 2 3; do
        xdotool mousemove $tray_x $tray_y click 3
        wait_until_quietly 8 menu_open && break
    done
    menu_open || fail "the tray menu did not open after three right clicks on the icon"
    # The keys go to the window under the pointer. The menu stands at the point Wine's tray
    # gives, which need not be the pointer's; its corner holds no item.
    local x y
    read -r _ x y _ <<<"$(state "#32768" "")"
    xdotool mousemove "$x" "$y" sleep 0.2 key "$@"
}
window_shot() {  # file: the window as it shows on the screen
    import -window root -crop "${width:-800}x${height:-500}+$left+$top" +repage "$1"
}

# --- The simulated-device build (TonedeckSim.exe); sim_folder is where it runs.
ini_value() {  # file key: the first value of the key, "" when absent
    [[ -f $1 ]] || return 0
    tr -d '\r' <"$1" | sed -n "s/^$2=//p" | head -1
}
device_value() { ini_value "$sim_folder/TonedeckSim.state.ini" "$1"; }
control_field() {  # name index: 0 left, 1 top, 2 width, 3 height, 4 showing, 5 enabled
    local fields
    IFS=, read -r -a fields <<<"$(ini_value "$sim_folder/TonedeckSim.window.ini" "$1")"
    [[ ${#fields[@]} == 6 ]] || fail "the window file has no control '$1'"
    echo "${fields[$2]}"
}
showing() { [[ $(control_field "$1" 4) == 1 ]]; }
control_centre() {  # name: the screen point in its middle
    echo $((left + $(control_field "$1" 0) + $(control_field "$1" 2) / 2)) \
         $((top + $(control_field "$1" 1) + $(control_field "$1" 3) / 2))
}
click_control() {  # name
    showing "$1" || fail "'$1' is not showing"
    local x y
    read -r x y <<<"$(control_centre "$1")"
    xdotool mousemove "$x" "$y" sleep 0.1 click 1
}
held_click_control() {  # name: held down long enough for its pressed look to be painted
    showing "$1" || fail "'$1' is not showing"
    local x y
    read -r x y <<<"$(control_centre "$1")"
    xdotool mousemove "$x" "$y" sleep 0.1 mousedown 1 sleep 0.6 mouseup 1
}
drag_control() {  # name dx dy: pressed in its middle, moved there in ten steps, released
    showing "$1" || fail "'$1' is not showing"
    local x y step
    read -r x y <<<"$(control_centre "$1")"
    local moves=(mousemove "$x" "$y" sleep 0.1 mousedown 1)
    for step in 1 2 3 4 5 6 7 8 9 10; do
        moves+=(sleep 0.05 mousemove $((x + $2 * step / 10)) $((y + $3 * step / 10)))
    done
    xdotool "${moves[@]}" sleep 0.1 mouseup 1
}
register_is() { is "$2" device_value "$1"; }  # address two-hex-digits

# The Linux process of a program of sim_folder, by its full path in this session's prefix (other
# sessions may run programs of the same name); what it has cost so far.
linux_pid() {  # program: its command line is the Linux path or the Windows one
    local windows
    windows=$(winepath -w "$sim_folder/$1" 2>/dev/null | tr -d '\r' | sed 's/[\\.]/\\&/g')
    pgrep -f -n "^($sim_folder/$1|$windows)( |\$)" || fail "no process for $1"
}
wakeups() {  # pid: context switches of all its threads so far
    cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }'
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # pid: user + system clock ticks
private_kb() { awk '/^RssAnon:/ { print $2 }' "/proc/$1/status"; }  # pid: its own resident memory

install_panel() {  # exe [per-user folder]: the shipped data and the program in a folder of the prefix
    title="Tonedeck Audio Center"  # InstallAppTitle of the shipped AudioConfig.cfg
    sim_folder=$WINEPREFIX/drive_c/device/Tonedeck
    # A fresh install: the scenarios share the prefix, and an earlier one's last profile or
    # device state would be this one's start.
    peruser=${2:-$(user_appdata)/Tonedeck}
    rm -rf "$sim_folder" "$peruser"
    mkdir -p "$sim_folder"
    cp -r "$TONEDECK_SOURCE/data/." "$sim_folder/"
    cp "$1" "$sim_folder/"
    # The per-user folder the installer leaves, named by InstallFolderName.
    mkdir -p "$peruser"
    cp "$TONEDECK_SOURCE/data/AudioConfig.cfg" "$peruser/"
}
start_sim_panel() {  # sets panel; returns once it is in the tray with its device
    wine "$sim_folder/TonedeckSim.exe" &
    panel=$!
    pids+=("$panel")
    wait_until 30 "the application window exists" is "hidden minimised" app_state
    wait_until 10 "the device is present" register_is Present 1
}
user_choice() {  # key: its value in the per-user configuration (UTF-16, as shipped)
    iconv -f UTF-16 -t UTF-8 "$peruser/AudioConfig.cfg" | tr -d '\r' | sed -n "s/^$1=//p"
}
switch_skin() {  # Graphite|Porcelain, by the tray menu's Skin sub-menu
    local keys=(Up Up Right)
    [[ $1 == Porcelain ]] && keys+=(Down)
    tray_menu "${keys[@]}" Return
    wait_until 10 "the $1 skin is remembered" is "$1" user_choice DefaultSkin
}
send_exit() {  # pid: the exit message, again while the panel is busy and misses it
    local _
    for _ in 1 2 3 4 5; do
        wine "$exit_sender"
        sleep 1
        kill -0 "$1" 2>/dev/null || break
    done
}

sim_pages=(PageEQLabel:EQPage PageEffectLabel:EffectPage PageMicLabel:MicPage
           PageVirtual7p1Label:Virtual7p1Page Page3DLabel:D3Page)
visit_pages() {  # skin: every enabled tab shows its page; with SCREENSHOTS set, each is saved
    local entry tab page
    for entry in "${sim_pages[@]}"; do
        tab=${entry%%:*} page=${entry#*:}
        [[ $(control_field "$tab" 5) == 1 ]] || continue
        click_control "$tab"
        wait_until 30 "$tab shows $page" showing "$page"
        if [[ -n ${SCREENSHOTS:-} ]]; then
            sleep 0.5
            window_shot "$SCREENSHOTS/$1-${page%Page}.png"
            echo "Screenshot: $SCREENSHOTS/$1-${page%Page}.png"
        fi
    done
}
