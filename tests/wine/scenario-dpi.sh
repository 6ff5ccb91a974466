#!/usr/bin/env bash
# The panel on screens of 96, 144 and 192 dpi (Wine's LogPixels): the window, its outline and its
# pictures scale with the density, clicks and drags land on the controls the window file names
# (the device state says so), a knob at the top still sends 0xFFF and a speaker dragged by the
# same 96-dpi distance gives the same speaker map; the About window grows with the density. With SCREENSHOTS set,
# every page of both skins is saved there at each density.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool import convert iconv
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
require_files "$exe" "$probe" "$exit_sender"
install_panel "$exe"
# The tests after this one in the same prefix run at the default density again.
trap 'kill_started; wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1 || true' EXIT
shots=${SCREENSHOTS:-}
data=$TONEDECK_SOURCE/data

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
done
echo "PASS"
