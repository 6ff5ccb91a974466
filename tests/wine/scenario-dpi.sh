#!/usr/bin/env bash
# The panel on screens of 96, 144 and 192 dpi (Wine's LogPixels): the window, its outline and its
# pictures scale with the density, clicks and drags land on the controls the window file names
# (the device state says so), a knob at the top still sends 0xFFF and a speaker dragged by the
# same 96-dpi distance gives the same speaker map; the About window grows with the density. With SCREENSHOTS set,
# every page of both skins is saved there at each density. The installer's wizard at each density:
# its window, places and fonts grow with it and every text fits its control; cancelled, it ends.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool import convert iconv
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
require_files "$exe" "$probe" "$exit_sender" "$TONEDECK_BUILD/dist/TonedeckSetup.exe"
install_panel "$exe"
wizard_traces=$(mktemp -d)
# The tests after this one in the same prefix run at the default density again, without the
# wizard's setup folder.
trap 'kill_started; rm -rf "$wizard_traces" "$WINEPREFIX/drive_c/wizard-setup"; wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1 || true' EXIT
shots=${SCREENSHOTS:-}
data=$TONEDECK_SOURCE/data

# --- The installer's wizard, from the shipped setup folder.
cp -r "$TONEDECK_BUILD/dist" "$WINEPREFIX/drive_c/wizard-setup"
window_named() { xdotool search --name "$1" 2>/dev/null | head -1; }
has_window() { [[ -n $(window_named "$1") ]]; }
# "NAME LEFT TOP WIDTH HEIGHT TEXT-WIDTH TEXT-HEIGHT" per control with text, as the wizard traced it.
wizard_controls() {
    sed -n 's/.*Wizard control \([A-Za-z]*\): box \([0-9-]*\) \([0-9-]*\) \([0-9]*\) \([0-9]*\), text \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4 \5 \6 \7/p' "$1"
}
declare -A wizard_text_heights
check_wizard() {  # dpi
    local dpi=$1 trace=$wizard_traces/$1 setup_pid id name left top w h tw th
    WINEDEBUG=-all,warn+seh wine 'C:\wizard-setup\TonedeckSetup.exe' 2>"$trace" &
    setup_pid=$!
    pids+=("$setup_pid")
    wait_until 30 "the wizard shows" has_window '\(V[0-9.]*\)$'
    wait_until 10 "the wizard traces its layout" grep -aq 'Wizard control VersionLabel' "$trace"
    local cw=$(((430 * dpi + 48) / 96)) ch=$(((153 * dpi + 48) / 96))
    local client="$cw x $ch"
    grep -aqF "Wizard at $dpi dpi: client $client" "$trace" ||
        fail "the wizard is not $client at $dpi dpi: $(grep -ao 'Wizard at [^"]*' "$trace")"
    echo "   $(grep -ao 'Wizard at [^"]*' "$trace" | head -1)"
    id=$(window_named '\(V[0-9.]*\)$')
    eval "$(xdotool getwindowgeometry --shell "$id")"
    ((WIDTH >= 430 * dpi / 96 && WIDTH < 430 * dpi / 96 + 40 &&
      HEIGHT >= 153 * dpi / 96 && HEIGHT < 153 * dpi / 96 + 80)) ||
        fail "the wizard's window is $WIDTH x $HEIGHT at $dpi dpi"
    [[ -n $(wizard_controls "$trace") ]] || fail "the wizard traced no control"
    while read -r name left top w h tw th; do
        ((tw <= w)) || fail "$name's text is $tw px wide in a $w px box at $dpi dpi"
        [[ $name != *Label ]] || ((th <= h)) || fail "$name's text is $th px high in a $h px box at $dpi dpi"
        [[ $name == ComboBox ]] || ((left + w <= cw && top + h <= ch)) ||
            fail "$name ($left $top $w x $h) leaves the wizard at $dpi dpi"
        if [[ $name == *Label ]]; then
            ((dpi == 96)) && wizard_text_heights[$name]=$th
            ((th * 96 >= wizard_text_heights[$name] * dpi - 2 * 96)) ||
                fail "$name's text is $th px high at $dpi dpi, ${wizard_text_heights[$name]} at 96"
        fi
    done < <(wizard_controls "$trace")
    # Cancel, and Yes to the question: the wizard ends.
    local question='^Tonedeck Audio Center Setup$' attempt
    for attempt in 1 2 3; do
        xdotool mousemove $((X + 376 * dpi / 96)) $((Y + 131 * dpi / 96)) click 1
        wait_until_quietly 5 has_window "$question" && break
    done
    wait_until 5 "the question shows" has_window "$question"
    sleep 0.5
    xdotool key y
    wait_until 20 "the wizard ends on Yes" eval "! kill -0 $setup_pid 2>/dev/null"
}

declare -A maps
for dpi in 96 144 192; do
    echo "== $dpi dpi"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    # Each density starts from the shipped settings with a freshly powered device.
    rm -f "$peruser/LastProfile.ini" "$sim_folder/TonedeckSim.state.ini" "$sim_folder/TonedeckSim.window.ini"
    start_sim_panel
    restore_from_tray
    wait_until 10 "the window file is written" showing EQPage
    expected="$((800 * dpi / 96)) $((500 * dpi / 96))"
    [[ "$width $height" == "$expected" ]] || fail "window is $width x $height at $dpi dpi, not ${expected/ / x }"
    [[ "$(control_field MainFormImage 2) $(control_field MainFormImage 3)" == "$expected" ]] ||
        fail "the background is not laid out over the whole window"

    corner=$(picture_pixel "$data/Skin/Graphite/main_back.png" 0 0)
    [[ $(screen_pixel "$left" "$top") != "$corner" ]] || fail "the corner outside the region is painted"

    [[ $(device_value 297) == E4 ]] || fail "register 297 starts at $(device_value 297), not E4"
    drag_control EQ60HzSliderImage 0 $((-300 * dpi / 96))
    wait_until 10 "register 288 is FF" register_is 288 FF
    wait_until 10 "register 289 is 0F" register_is 289 0F
    click_control EQEQENImage
    wait_until 10 "EQ-EN clears the bypass bit" eval '(( (0x$(device_value 297) & 0x80) == 0 ))'

    # Dragged by the same 96-dpi distance, the speaker lands at the same angle and distance.
    click_control PageVirtual7p1Label
    wait_until 10 "the Virtual 7.1 page shows" showing Virtual7p1Page
    map=$(device_value SpeakerMap)
    drag_control VirtualLImage $((-12 * dpi / 96)) $((8 * dpi / 96))
    wait_until 10 "a new speaker map is sent" eval '[[ $(device_value SpeakerMap) != "$map" ]]'
    sleep 0.5
    maps[$dpi]=$(device_value SpeakerMap)
    [[ ${maps[$dpi]} == "${maps[96]}" ]] ||
        fail "the speaker map at $dpi dpi (${maps[$dpi]}) differs from 96 dpi's (${maps[96]})"
    click_control PageEQLabel
    wait_until 10 "the EQ page shows" showing EQPage

    # The About window grows with the density too (479 x 89 inside at 96 dpi).
    click_control Menu3Image
    wait_until 10 "the About window shows" eval '[[ $(state TAboutForm About) == visible* ]]'
    read -r _ _ _ about_width about_height <<<"$(state TAboutForm About)"
    ((about_width >= 479 * dpi / 96 && about_width < 479 * dpi / 96 + 40 &&
      about_height >= 89 * dpi / 96 && about_height < 89 * dpi / 96 + 80)) ||
        fail "the About window is $about_width x $about_height at $dpi dpi"
    xdotool key Escape
    wait_until 10 "the About window closes" eval '[[ $(state TAboutForm About) != visible* ]]'

    if [[ -n $shots ]]; then
        SCREENSHOTS=$shots visit_pages "Graphite-${dpi}dpi"
        switch_skin Porcelain
        sleep 0.5
        SCREENSHOTS=$shots visit_pages "Porcelain-${dpi}dpi"
        switch_skin Graphite
    else
        SCREENSHOTS= visit_pages Graphite
    fi
    send_exit "$panel"
    ended "$panel" 30

    echo "-- the installer's wizard at $dpi dpi"
    check_wizard "$dpi"
done
echo "PASS"
