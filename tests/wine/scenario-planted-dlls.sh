#!/usr/bin/env bash
# DLLs planted where a user can write. A marker DLL under every name that installer makers guard
# lies beside TonedeckSetup.exe in a downloads folder and in the user's temporary folder, with
# those names native-first, which gives Windows' search order for a DLL that is no KnownDLL (the
# program's own folder first). The installer with a refused switch and with /quiet, and then the
# uninstaller asked as a user asks it, with the control panel running, must load none of them.
# What Wine loads into every GUI program by itself is measured first, with a probe that restricts
# its DLL search at its first line and imports only KnownDLLs, and is left out with that reason.
# The uninstaller works from a fresh folder under the Windows folder's Temp (not the user's),
# which goes at the next start of Windows; it speaks the installed language (Deutsch here), and
# it closes the running panel and waits for it, so the panel's file goes at once.
set -euo pipefail

: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool iconv
dist=$TONEDECK_BUILD/dist
marker=$TONEDECK_BUILD/tests/wine/tools/marker.dll
restricted=$TONEDECK_BUILD/tests/wine/tools/restricted-probe.exe
require_files "$dist/TonedeckSetup.exe" "$marker" "$restricted" "$probe" "$exit_sender"

names=(version uxtheme dwmapi cryptbase userenv setupapi apphelp propsys oleacc clbcatq ntmarta
       profapi textshaping msimg32 winmm hid dsound gdiplus secur32 wtsapi32
       # The toolchain's run-time DLLs, which the static start-up code asks for by name.
       libgcc_s_dw2-1 libwinpthread-1 libstdc++-6)
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;$(IFS=,; echo "${names[*]}")=n,b"
export WINEDLLOVERRIDES

c=$WINEPREFIX/drive_c
downloads=$c/Downloads
temp=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')")
temp=${temp%/}
case ${TONEDECK_WINE_MACHINE:?} in
    win32) program_files='C:\Program Files' ;;
    wow64) program_files='C:\Program Files (x86)' ;;
esac
install=$(winepath -u "$program_files\\Tonedeck")
install=${install%/}
title='Tonedeck Audio Center'
panel_running() { wine "$probe" state TApplication "$title" >/dev/null 2>&1; }
cleanup() {
    if panel_running; then wine "$exit_sender" >/dev/null 2>&1 || true; fi
    kill_started
    wine reg delete 'HKCU\Software\Wine\AppDefaults\TonedeckSetup.exe' /f >/dev/null 2>&1 || true
    rm -rf "$downloads"
    local name
    for name in "${names[@]}"; do rm -f "$temp/$name.dll" "$temp/$name.dll.loaded"; done
}
trap cleanup EXIT

mkdir -p "$downloads"
cp -r "$dist"/. "$downloads/"
# The installation's language: the uninstaller must speak it.
iconv -f UTF-16 -t UTF-8 "$dist/AudioConfig.cfg" | sed 's/^DefaultLanguage=English\r$/DefaultLanguage=Deutsch\r/' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$downloads/AudioConfig.cfg.new"
mv "$downloads/AudioConfig.cfg.new" "$downloads/AudioConfig.cfg"
grep -q 'DefaultLanguage=Deutsch' <(iconv -f UTF-16 -t UTF-8 "$downloads/AudioConfig.cfg") ||
    fail "the setup folder's language was not set"
for name in "${names[@]}"; do
    cp "$marker" "$downloads/$name.dll"
    cp "$marker" "$temp/$name.dll"
done

loaded_markers() {  # the planted names some process loaded, one a line
    local file
    for file in "$downloads"/*.dll.loaded "$temp"/*.dll.loaded; do
        if [[ -f $file ]]; then basename "$file" .dll.loaded; fi
    done | sort -u
}
clear_markers() { rm -f "$downloads"/*.dll.loaded "$temp"/*.dll.loaded; }

echo "== what Wine loads by itself into a GUI program that restricts its DLL search at once"
cp "$restricted" "$downloads/restricted-probe.exe"
wine 'C:\Downloads\restricted-probe.exe' </dev/null >/dev/null 2>&1 || fail "the probe did not run"
wine_loads=$(loaded_markers)
# Wine's own user32 imports version.dll, so a planted one loads into every program before its
# first line (Windows' user32 imports no such DLL), and Wine's comctl32 calls it while it starts.
# Such a name tells nothing about our programs under Wine: its plants go.
if [[ -n $wine_loads ]]; then
    echo "   $(echo $wine_loads): loaded by Wine itself before any code of the program runs; not planted below"
    for name in $wine_loads; do rm -f "$downloads/$name.dll" "$temp/$name.dll"; done
else
    echo "   nothing"
fi
rm -f "$downloads/restricted-probe.exe"
clear_markers
planted_loaded() {  # what-ran: fails on any planted DLL loaded
    local loaded
    loaded=$(loaded_markers)
    if [[ -n $loaded ]]; then
        local name
        for name in $loaded; do
            echo "   $name.dll loaded by: $(cat "$downloads/$name.dll.loaded" "$temp/$name.dll.loaded" 2>/dev/null | tr -d '\r' | sort -u | tr '\n' ' ')" >&2
        done
        fail "$1 loaded planted DLLs: $(echo $loaded)"
    fi
    echo "   no planted DLL loaded"
}

echo "== the installer with a refused switch ends with 1639"
seen=$(wine "$probe" run 30 'C:\Downloads\TonedeckSetup.exe' /frobnicate </dev/null 2>/dev/null | tr -d '\r')
[[ $seen == "exit 1639" ]] || fail "the refused switch ended so: $seen"
planted_loaded "the installer with a refused switch"

echo "== the installer, /quiet"
# A Windows 10: the update step has nothing to do.
wine reg add 'HKCU\Software\Wine\AppDefaults\TonedeckSetup.exe' /v Version /d win10 /f >/dev/null 2>&1
seen=$(wine "$probe" run 300 'C:\Downloads\TonedeckSetup.exe' /quiet </dev/null 2>/dev/null | tr -d '\r')
[[ $seen == "exit 0" ]] || fail "/quiet ended so: $seen"
[[ -f $install/Tonedeck.exe && -f $install/TonedeckUninstall.exe ]] || fail "nothing was installed"
planted_loaded "the installer, /quiet"

echo "== the uninstaller, asked as a user asks it, with the control panel running"
# /quiet starts the panel in the tray as the signed-in user where Wine's desktop shell takes the
# request; a second start would bring its window up under the title the uninstaller's boxes carry.
sleep 5
if ! panel_running; then
    wine "$install/Tonedeck.exe" </dev/null >/dev/null 2>&1 &
    pids+=($!)
fi
wait_until 60 "the control panel runs" panel_running
# The uninstaller's own window: the panel's may carry the same title.
box() { xdotool search --onlyvisible --classname '[Tt]onedeck[Uu]ninstall' 2>/dev/null | head -1; }
answer() {  # key: pressed in the box until it closes
    # Wine lists the box's texts before X shows its window: wait for the window itself.
    wait_until 30 "the box shows on the display" eval '[[ -n $(box) ]]'
    local id=$(box) attempt
    for attempt in 1 2 3; do
        xdotool windowfocus --sync "$id" key "$1" 2>/dev/null || true
        wait_until_quietly 5 eval '[[ -z $(box) || $(box) != "$id" ]]' && return 0
    done
    fail "the box did not take $1"
}
box_texts() { wine "$probe" texts '#32770' "$title" 2>/dev/null | tr -d '\r'; }
box_says() { grep -qF -- "$1" <<<"$(box_texts)"; }
wine "$install/TonedeckUninstall.exe" </dev/null >/dev/null 2>&1 &
pids+=($!)
wait_until 30 "the question shows" box_says 'entfernen?'
box_texts | grep -qxF "$title und alle zugehörigen Teile von diesem Computer entfernen?" ||
    fail "the question reads: $(box_texts)"
box_texts | grep -qxF 'Ihre eigenen Klangprofile und Einstellungen bleiben erhalten.' ||
    fail "the question reads: $(box_texts)"
answer Return
# The copy works, then says how it went.
wait_until 120 "the uninstaller tells how it went" box_says 'wurde'
result=$(box_texts)
echo "   the result box: $(grep -F wurde <<<"$result")"
grep -qxF "$title wurde von diesem Computer entfernt." <<<"$result" ||
    fail "the result reads: $result"
answer Return
! panel_running || fail "the control panel still runs"
[[ ! -e $install/Tonedeck.exe ]] || fail "Tonedeck.exe is left in the install folder"
[[ ! -e $install ]] || fail "the install folder is left: $(cd "$install" && find . -mindepth 1 | head -5)"
planted_loaded "the uninstaller"

echo "-- its working copy ran from a fresh folder under the Windows folder's Temp, not the user's"
ls "$temp" | grep -qi '^TonedeckUninstall' && fail "a copy lies in the user's temporary folder: $(ls "$temp" | grep -i '^TonedeckUninstall')"
staged=$(find "$c/windows/temp" -maxdepth 1 -iname 'TonedeckUninstall-*' | head -1)
[[ -n $staged && $(basename "$staged") =~ ^TonedeckUninstall-[0-9A-F]{32}$ ]] ||
    fail "no staging folder under the Windows folder's Temp: $(ls "$c/windows/temp")"
[[ -f $staged/TonedeckUninstall.exe ]] || fail "the staging folder holds no copy"
echo "   $(basename "$staged")"
echo "-- it goes at the next start of Windows"
wine wineboot -r </dev/null >/dev/null 2>&1 || true
[[ ! -e $staged ]] || fail "the staging folder outlived a restart: $(ls "$staged")"
echo "== no planted DLL ran (${SECONDS} s)"
