// accessible-demo: a window of drawn controls of every kind, served to screen readers through
// AccessibleWindow. Pressing them through a reader changes them as a panel would, so each kind
// of change event can be seen; "Detach" cuts readers off while the window stays. Prints every
// request it gets on stdout: "press N NAME", "focus N NAME".

// clang-format off
#include <windows.h>
// clang-format on

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/accessible_window.h"

namespace {

using tonedeck::AccessibleElement;
using tonedeck::AccessibleRole;

// The one list that both page builders, Press and Focus rewrite and that Publish hands over. Its
// order gives the numbers Say prints, which are index + 1.
std::vector<AccessibleElement> elements;
// This is null until wmain creates it after the window exists, so WindowProc checks it before use.
std::unique_ptr<tonedeck::AccessibleWindow> accessible;
// Kept across page switches, so returning to the main page shows the default 50 % again while this
// value stays where Louder left it. Only Louder changes it, by 10 per press with no cap.
int volume = 50;

void Add(std::u16string name, AccessibleRole role) {
    AccessibleElement e;
    e.name = std::move(name);
    e.role = role;
    const int index = static_cast<int>(elements.size());
    // Lays elements out in a grid three to a row, 110 px apart across and 40 px down. Example:
    // index 4 is column 1, row 1, giving {120, 50, 100, 30}.
    e.place = {10 + (index % 3) * 110, 10 + (index / 3) * 40, 100, 30};
    elements.push_back(std::move(e));
}

// Rebuilds the main page from nothing. Press relies on this order through fixed indices: 2 and 3
// are the radio buttons and 4 is the Volume slider.
void MainPage() {
    elements.clear();
    Add(u"Language: English", AccessibleRole::PushButton);
    Add(u"Equalizer", AccessibleRole::CheckButton);
    Add(u"No room", AccessibleRole::RadioButton);
    Add(u"Hall", AccessibleRole::RadioButton);
    Add(u"Volume", AccessibleRole::Slider);
    Add(u"Louder", AccessibleRole::PushButton);
    Add(u"Microphone", AccessibleRole::PushButton);
    Add(u"Main", AccessibleRole::PageTab);
    Add(u"3D", AccessibleRole::PageTab);
    Add(u"Detach", AccessibleRole::PushButton);
    // Starts with the language button focused, "No room" chosen, Microphone unavailable and the
    // Main tab checked as the current page.
    elements[0].focused = true;
    elements[2].checked = true;
    elements[4].value = u"50 %";
    elements[6].unavailable = true;
    elements[7].checked = true;
}

// Four elements, where the main page has ten. Press tells the pages apart by this size.
void SoundPage() {
    elements.clear();
    Add(u"3D sound", AccessibleRole::CheckButton);
    Add(u"Depth", AccessibleRole::Slider);
    Add(u"Main", AccessibleRole::PageTab);
    Add(u"3D", AccessibleRole::PageTab);
    elements[1].value = u"3";
    elements[3].checked = true;
    elements[0].focused = true;
}

// The elements to readers, each with the press it announces, worded as the panel's English.
void Publish() {
    // Default actions are recomputed on every publish because a check button's word follows its
    // state: a checked Equalizer announces "Uncheck". Sliders announce none.
    for (AccessibleElement& e : elements) {
        switch (e.role) {
            case AccessibleRole::PushButton:
                e.defaultAction = u"Press";
                break;
            case AccessibleRole::CheckButton:
                e.defaultAction = e.checked ? u"Uncheck" : u"Check";
                break;
            case AccessibleRole::RadioButton:
                e.defaultAction = u"Check";
                break;
            case AccessibleRole::PageTab:
                e.defaultAction = u"Switch";
                break;
            case AccessibleRole::Slider:
                e.defaultAction.clear();
                break;
        }
    }
    // Every change, however small, ends by handing the whole list over again.
    accessible->Update(elements);
}

void Say(const char* what, std::size_t index) {
    std::string name;
    // Each character of 128 or above prints as '?', so the line stays single-byte for the reading
    // script.
    for (char16_t c : elements[index].name) name += static_cast<char>(c < 128 ? c : '?');
    std::printf("%s %zu %s\n", what, index + 1, name.c_str());
    std::fflush(stdout);
}

void Press(std::size_t index) {
    Say("press", index);
    // Copied because the branches below may rename this element or clear the whole list, and every
    // later comparison must still see the name that was pressed.
    const std::u16string name = elements[index].name;
    // No Publish follows a detach, so readers stay cut off while the window remains open.
    if (name == u"Detach") {
        accessible->Detach();
        return;
    }
    // This works once only. After that the name is "Language: Deutsch", no branch matches, and the
    // press merely republishes.
    if (name == u"Language: English") elements[index].name = u"Language: Deutsch";
    if (name == u"Equalizer") elements[index].checked = !elements[index].checked;
    // Keeps the two radio buttons exclusive, using their fixed main-page places 2 and 3.
    if (name == u"No room" || name == u"Hall") {
        elements[2].checked = name == u"No room";
        elements[3].checked = name == u"Hall";
    }
    if (name == u"Louder") {
        volume += 10;
        const std::string text = std::to_string(volume) + " %";
        // Widens the ASCII text character by character into the u16string value. Example: the
        // first press gives "60 %".
        elements[4].value.assign(text.begin(), text.end());
    }
    // Both pages have "3D" and "Main" tabs. The size checks make pressing the tab of the page
    // already shown just republish, without a rebuild.
    if (name == u"3D" && elements.size() > 4) SoundPage();
    if (name == u"Main" && elements.size() == 4) MainPage();
    Publish();
}

void Focus(std::size_t index) {
    Say("focus", index);
    // Moves focus so that exactly the requested element is marked focused.
    for (std::size_t i = 0; i < elements.size(); ++i) elements[i].focused = i == index;
    Publish();
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // AccessibleWindow sees each message first. A message it handles returns the result it set,
    // without default processing.
    if (accessible && accessible->HandleMessage(message, wParam, lParam, result)) return result;
    // Readers are detached before the quit message. The object itself is destroyed only after the
    // message loop ends.
    if (message == WM_DESTROY) {
        accessible->Detach();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain() {
    // Aware of the screen's density, so readers get the places scaled as the panel's are.
    SetProcessDPIAware();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"TonedeckAccessibleDemo";
    if (!RegisterClassW(&windowClass)) return 1;
    // The size fits the main page's grid: three columns reach 10 + 2 * 110 + 100 = 330 px, and
    // index 9 sits in row 3, reaching 10 + 3 * 40 + 30 = 160 px.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Accessible demo", WS_POPUP, 200,
                                  150, 340, 170, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    // Press and Focus are passed as the two request handlers.
    accessible = std::make_unique<tonedeck::AccessibleWindow>(
        window, tonedeck::AccessibleWindow::Requests{Press, Focus});
    // The elements are built and published before the window is shown, so a reader that attaches
    // at once finds them.
    MainPage();
    Publish();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    // Flushed at once so a driving script can wait for this line before starting a reader.
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The accessible object is destroyed after the loop and before "closed" is printed.
    accessible.reset();
    std::printf("closed\n");
    return 0;
}
