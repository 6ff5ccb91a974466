#!/usr/bin/env bash
# The shipped Tonedeck.exe on a device of the family, as Windows' own driver stack shows it: the
# virtual sound device (virtual-device/) is installed into the prefix from its INF, and Wine's
# Plug and Play manager, hidclass and SetupAPI put it in front of the program. Its Win32 adapters
# meet a device here: the device tree (SetupDiGetClassDevs on KSCATEGORY_AUDIO and the HID class,
# the hardware ID read), the HID channel (CreateFile on the interface path, HidD_GetAttributes,
# HidD_GetPreparsedData/HidP_GetCaps, HidD_SetOutputReport, HidD_GetInputReport), the driver
# channel (CreateFile and DeviceIoControl on the filter driver's device) and hot-plug
# (RegisterDeviceNotification, WM_DEVICECHANGE arrival and removal).
#
# The device answers with the simulated firmware and filter driver TonedeckSim.exe runs, so its
# state reads as TonedeckSim.state.ini does. What stays with TonedeckSim.exe: where to click, as
# the shipped program writes no window file (the positions come from a run of TonedeckSim.exe,
# which lays out the same window); the device label, as the shipped program tells nobody whether
# it shows (the lock-out after the unplug is checked instead: no report reaches the device).
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool import
exe=$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe
sim_exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
vdev=$TONEDECK_BUILD/tests/wine/virtual-device
# Drivers run in Windows' own bitness; the checks run 32-bit, as the shipped programs do.
case ${TONEDECK_WINE_MACHINE:-wow64} in
    win32) native=x86 ;;
    *) native=amd64 ;;
esac
ctl=$vdev/$native/vdevctl.exe ctl32=$vdev/x86/vdevctl.exe
require_files "$exe" "$sim_exe" "$probe" "$exit_sender" "$ctl" "$ctl32" \
    "$vdev/$native/tonedeck_vdev_bus.sys" "$vdev/$native/tonedeck_vdev_hid.sys"

vdevctl() { wine "$ctl" "$@" 2>/dev/null | tr -d '\r'; }

echo "== the virtual device's drivers install from their INF ($native)"
# In a prefix fresh from wineboot -i, the services Wine started on the way (the service manager,
# plugplay) serve badly: installing a driver fails to open its service, and device notices never
# reach a window. After one restart of the Wine server both work (see ../shared/WINE-NOTES.md).
# The new server and the services it starts must not hold this test's output open (CTest waits
# for it): they get none.
wineserver -k
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
inf=$(winepath -w "$vdev/$native/vdev.inf" | tr -d '\r')
installed=
for attempt in 1 2; do
    if wine "$ctl" install "$inf"; then installed=1; break; fi
    echo "install attempt $attempt did not start the driver"
done
[[ -n $installed ]] || fail "the virtual device's bus driver did not start"

echo "== a 32-bit program meets the device on each step: listing, reports, driver, notices"
wine "$ctl32" check | tr -d '\r' | tee "$WINEPREFIX/vdev-check.txt"
grep -q '^0 steps failed$' "$WINEPREFIX/vdev-check.txt" || fail "vdevctl check: a step failed"

echo "== TonedeckSim.exe lays out the window; where to click is taken from its window file"
install_panel "$sim_exe"
start_sim_panel
restore_from_tray
wait_until 10 "the window file is written" showing EQPage
cp "$sim_folder/TonedeckSim.window.ini" "$WINEPREFIX/vdev-window-eq.ini"
click_control PageVirtual7p1Label
wait_until 10 "the Virtual 7.1 page shows" showing Virtual7p1Page
cp "$sim_folder/TonedeckSim.window.ini" "$WINEPREFIX/vdev-window-7.1.ini"
click_control PageEQLabel
wait_until 10 "the EQ page shows" showing EQPage
send_exit "$panel"
ended "$panel" 20

# The virtual device's state, read as the TonedeckSim.state.ini of the other stories.
device_value() { vdevctl state | sed -n "s/^$1=//p" | head -1; }
bands() {  # the five bands' registers as the device holds them
    local state address text=
    state=$(vdevctl state)
    for address in 288 289 290 291 292 293 294 295 296; do text+="$(sed -n "s/^$address=//p" <<<"$state") "; done
    echo "$text$(( 0x$(sed -n 's/^297=//p' <<<"$state") & 0x0F ))"
}

echo "== the shipped Tonedeck.exe starts with the device plugged in and finds it"
install_panel "$exe"
layout() { cp "$WINEPREFIX/vdev-window-$1.ini" "$sim_folder/TonedeckSim.window.ini"; }  # eq|7.1
layout eq
vdevctl plug 161B
vdevctl traffic >/dev/null
queries=$(device_value Requests223190) maps=$(device_value Requests223140)
wine "$sim_folder/Tonedeck.exe" &
panel=$!
pids+=("$panel")
wait_until 30 "the application window exists" is "hidden minimised" app_state
# Presence opens the filter driver's device for the product found: its status query arrives.
wait_until 15 "the driver is asked for its status" eval '(( $(device_value Requests223190) > ${queries:-0} ))'
(( $(device_value Requests223140) > ${maps:-0} )) || fail "no speaker map was sent at the start"
[[ $(device_value 297) == E4 ]] || fail "register 297 starts at $(device_value 297), not E4"
start_bands=$(bands)

echo "== an equalizer drag writes registers 288 and 289 through HID output reports"
restore_from_tray
drag_control EQ60HzSliderImage 0 -300
wait_until 10 "register 288 is FF" register_is 288 FF
wait_until 10 "register 289 is 0F" register_is 289 0F
s1=$(bands)
vdevctl traffic | grep -q '^HID< ' || fail "no input report was read on the way"

echo "== preset S2 from the tray menu sends S2's bands; S1 again sends S1's"
tray_menu Down Down Return
wait_until 10 "S2's bands are sent" eval '[[ $(bands) == "$start_bands" ]]'
tray_menu Down Return
wait_until 10 "S1's bands are sent" eval '[[ $(bands) == "$s1" ]]'

echo "== room effect Theater from the tray menu reaches the filter driver"
[[ $(device_value RoomEffect) == 0 ]] || fail "room effect starts at $(device_value RoomEffect)"
tray_menu Down Down Down Down Down Down Down Right Down Return
wait_until 10 "the driver has the theater" register_is RoomEffect 1

echo "== a dragged speaker sends a new 7.1 speaker map"
restore_from_tray
click_control PageVirtual7p1Label
layout 7.1
sleep 1
map=$(device_value SpeakerMap)
drag_control VirtualLImage -12 8
wait_until 10 "a new speaker map is sent" eval '[[ $(device_value SpeakerMap) != "$map" ]]'
click_control PageEQLabel
layout eq
sleep 1

echo "== Equalizer from the tray menu clears the bypass bit"
tray_menu Down Down Down Down Down Return  # S1 S2 S3 S4 Equalizer
wait_until 10 "the equalizer is on" eval '(( (0x$(device_value 297) & 0x80) == 0 ))'

echo "== unplugged: the device is gone and nothing more reaches it"
vdevctl unplug
wait_until 15 "the device is gone" register_is Present 0
sleep 2
vdevctl traffic >/dev/null
tray_menu Down Down Return  # S2, then S1 again: the settings stay S1's for the arrival
sleep 1
tray_menu Down Return
sleep 2
traffic=$(vdevctl traffic)
[[ -z $traffic ]] || fail "reports reached the unplugged device: $traffic"

echo "== plugged in again: the arrival notice re-applies the LED, EQ-EN and the driver requests"
# The device comes back at power-on (bypass bit 7 of register 297 set); what the panel sends on
# arrival is what TonedeckSim.exe sends on its own /plug (the bands stay as the device has them).
queries=$(device_value Requests223190)
vdevctl plug 161B
wait_until 15 "the device is back" register_is Present 1
wait_until 15 "EQ-EN is sent again" eval '(( (0x$(device_value 297) & 0x80) == 0 ))'
wait_until 15 "the driver is asked for its status again" eval '(( $(device_value Requests223190) > queries ))'
vdevctl traffic | grep -q '^HID> 00 60 00 00 30' || fail "the LED's GPIO read was not sent on arrival"

echo "== the exit message ends it and leaves the device neutral"
send_exit "$panel"
ended "$panel" 20
[[ $(device_value 256) == 00 ]] || fail "register 256 is $(device_value 256) after the exit"
vdevctl unplug
echo "PASS"
