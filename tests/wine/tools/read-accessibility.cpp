// read-accessibility: reads a window's controls through its IAccessible from this process, as a
// screen reader does.
//   read-accessibility [--events COUNT] CLASS TITLE STEP...
// Steps, run in order on one object got by AccessibleObjectFromWindow(OBJID_CLIENT):
//   tree          "origin X,Y" (the client's corner, found here), then the client and each child:
//                 "client|child ID role=ROLE name="NAME" state=WORDS [value="V"] location=X,Y,W,H"
//   press NAME    accDoDefaultAction on the first child of that name
//   focus NAME    accSelect(SELFLAG_TAKEFOCUS) on it
//   hit X Y       "hit X,Y child=ID" or "hit X,Y none"
//   bad           the answers to calls a reader gets wrong: "bad CALL hr=HHHHHHHH"
//   count         "count N hr=HHHHHHHH"
//   cut-off       asks for the child count until it fails, at most 10 s: "cut-off hr=HHHHHHHH",
//                 or "still answering"
//   navigate ID WAY   accNavigate from child ID (0 the client) up|down|left|right|next|previous|
//                 first|last: "navigate ID WAY child=N hr=HHHHHHHH" (N -1 for none)
//   again         asks the window for its object anew
//   wait N        until N change events came (--events), at most 10 s
// --events COUNT: watches change events of the window's client from the start; after the steps,
// waits up to 10 s for COUNT of them and 0.5 s for any more, then prints one line each:
// "event KIND CHILD". Exit code 1 on failure, 2 on bad usage.

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Set once in wmain. PrintTree uses it for the client origin and OnEvent uses it to keep only this
// window's events.
HWND target = nullptr;
// Filled by OnEvent while Pump dispatches messages, and printed all together once the steps are
// done.
std::vector<std::string> events;

// Roles outside these six print as "other". PrintOne passes -1 when the role variant is not VT_I4,
// which also gives "other".
const char* RoleName(long role) {
    switch (role) {
        case ROLE_SYSTEM_CLIENT:
            return "client";
        case ROLE_SYSTEM_PUSHBUTTON:
            return "push-button";
        case ROLE_SYSTEM_CHECKBUTTON:
            return "check-button";
        case ROLE_SYSTEM_RADIOBUTTON:
            return "radio-button";
        case ROLE_SYSTEM_SLIDER:
            return "slider";
        case ROLE_SYSTEM_PAGETAB:
            return "page-tab";
    }
    return "other";
}

// Known bits are named in table order and cleared as they are named. Any bits left over print as
// one decimal number. Examples: FOCUSED | FOCUSABLE gives "focused,focusable"; FOCUSED with
// READONLY (64) gives "focused,64"; 0 gives "none".
std::string StateWords(long state) {
    static const std::pair<long, const char*> words[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
        {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_INVISIBLE, "invisible"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_SELECTABLE, "selectable"},
    };
    std::string text;
    for (const auto& [bit, word] : words) {
        if (!(state & bit)) continue;
        if (!text.empty()) text += ',';
        text += word;
        state &= ~bit;
    }
    if (state) text += (text.empty() ? "" : ",") + std::to_string(state);
    return text.empty() ? "none" : text;
}

// A null or empty string gives "". The size counts the terminator because the length is -1, so it
// is cut off after converting.
std::string Utf8(const wchar_t* text) {
    if (!text || !*text) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size) - 1);
    return out;
}

// Children are addressed as VT_I4 ids. CHILDID_SELF means the client object itself.
VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text property, "" when there is none.
template <typename Getter>
std::string Text(Getter get) {
    BSTR text = nullptr;
    const HRESULT hr = get(&text);
    // Only S_OK counts: S_FALSE, meaning no such property, and failures both give "".
    // SysFreeString accepts the null left behind when nothing was returned.
    std::string out = hr == S_OK ? Utf8(text) : std::string();
    SysFreeString(text);
    return out;
}

bool PrintOne(IAccessible* object, long id) {
    const VARIANT child = Child(id);
    VARIANT role, state;
    // Role and state are required, and failing either ends the tree. Location, value and default
    // action are optional parts of the line.
    if (FAILED(object->get_accRole(child, &role)) || FAILED(object->get_accState(child, &state))) {
        std::printf("child %ld unreadable\n", id);
        return false;
    }
    long x = 0, y = 0, w = 0, h = 0;
    const HRESULT located = object->accLocation(&x, &y, &w, &h, child);
    // Line format: "client" or "child N", then role, name and state, then value and action when
    // present, and location only when accLocation succeeded.
    std::string line = id == CHILDID_SELF ? "client" : "child " + std::to_string(id);
    line += std::string(" role=") + RoleName(role.vt == VT_I4 ? role.lVal : -1);
    line += " name=\"" + Text([&](BSTR* t) { return object->get_accName(child, t); }) + "\"";
    line += " state=" + StateWords(state.vt == VT_I4 ? state.lVal : 0);
    BSTR value = nullptr;
    // The value goes in only on S_OK, so an empty but present value still shows as value="".
    if (object->get_accValue(child, &value) == S_OK) line += " value=\"" + Utf8(value) + "\"";
    SysFreeString(value);
    const std::string action =
        Text([&](BSTR* t) { return object->get_accDefaultAction(child, t); });
    if (!action.empty()) line += " action=\"" + action + "\"";
    if (SUCCEEDED(located)) {
        line += " location=" + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(w) + "," + std::to_string(h);
    }
    std::printf("%s\n", line.c_str());
    return true;
}

bool PrintTree(IAccessible* object) {
    POINT origin{0, 0};
    // The client's top-left corner in screen coordinates. Readers get locations in screen
    // coordinates, so a caller can subtract this to compare them with client positions.
    ClientToScreen(target, &origin);
    std::printf("origin %ld,%ld\n", origin.x, origin.y);
    long count = 0;
    // The child count is read before the client line is printed. Children are numbered 1 to count,
    // and the first unreadable one stops the tree.
    if (FAILED(object->get_accChildCount(&count)) || !PrintOne(object, CHILDID_SELF)) return false;
    std::printf("children %ld\n", count);
    for (long id = 1; id <= count; ++id) {
        if (!PrintOne(object, id)) return false;
    }
    return true;
}

long FindChild(IAccessible* object, const wchar_t* name) {
    long count = 0;
    if (FAILED(object->get_accChildCount(&count))) return -1;
    for (long id = 1; id <= count; ++id) {
        // Names are compared in their UTF-8 forms and the first match wins. Returns -1 when
        // nothing matches or the count cannot be read.
        if (Text([&](BSTR* t) { return object->get_accName(Child(id), t); }) == Utf8(name)) {
            return id;
        }
    }
    std::fprintf(stderr, "read-accessibility: no child named \"%ls\"\n", name);
    return -1;
}

void PrintBad(IAccessible* object) {
    long count = 0;
    // A failed count is ignored and leaves count at 0, so "past the end" below then means child 1.
    static_cast<void>(object->get_accChildCount(&count));
    auto show = [](const char* call, HRESULT hr) {
        std::printf("bad %s hr=%08lx\n", call, static_cast<unsigned long>(hr));
    };
    BSTR text = nullptr;
    // Asks for count + 1, one beyond the last child.
    show("name-past-the-end", object->get_accName(Child(count + 1), &text));
    show("name-negative", object->get_accName(Child(-1), &text));
    VARIANT wrongType;
    VariantInit(&wrongType);
    wrongType.vt = VT_I2;
    wrongType.iVal = 1;
    // A valid child number in the wrong variant type (VT_I2).
    show("name-not-i4", object->get_accName(wrongType, &text));
    IDispatch* dispatch = nullptr;
    // Asks for a child object where the children are simple ids.
    show("child-simple", object->get_accChild(Child(1), &dispatch));
    show("action-client", object->accDoDefaultAction(Child(CHILDID_SELF)));
    show("action-past-the-end", object->accDoDefaultAction(Child(count + 1)));
    show("value-client", object->get_accValue(Child(CHILDID_SELF), &text));
    VARIANT end;
    show("navigate-first", object->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &end));
    // After the first-child navigation, prints the child it landed on, or -1 when the result is
    // not VT_I4.
    std::printf("navigate-first child=%ld\n", end.vt == VT_I4 ? end.lVal : -1);
    show("navigate-past-last", object->accNavigate(NAVDIR_NEXT, Child(count), &end));
    IDispatch* parent = nullptr;
    // When a parent is given, it is asked for IAccessible and then for its own role. Both
    // references are released.
    const HRESULT parentResult = object->get_accParent(&parent);
    show("parent", parentResult);
    if (parent) {
        IAccessible* window = nullptr;
        VARIANT role;
        VariantInit(&role);
        const HRESULT asked =
            parent->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&window));
        if (SUCCEEDED(asked)) {
            show("parent-role", window->get_accRole(Child(CHILDID_SELF), &role));
            window->Release();
        } else {
            show("parent-query", asked);
        }
        std::printf("parent role=%ld\n", role.vt == VT_I4 ? role.lVal : -1);
        parent->Release();
    }
}

// Null for every other event. The hook range below also covers events not named here, and OnEvent
// drops those.
const char* EventName(DWORD event) {
    switch (event) {
        case EVENT_OBJECT_REORDER:
            return "reorder";
        case EVENT_OBJECT_NAMECHANGE:
            return "name-change";
        case EVENT_OBJECT_STATECHANGE:
            return "state-change";
        case EVENT_OBJECT_VALUECHANGE:
            return "value-change";
        case EVENT_OBJECT_FOCUS:
            return "focus";
    }
    return nullptr;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    const char* name = EventName(event);
    // Keeps only events of the target window's client object, recorded as "event KIND CHILD".
    if (window != target || object != OBJID_CLIENT || !name) return;
    events.push_back(std::string("event ") + name + " " + std::to_string(child));
}

// Waits up to 50 ms at a time for input, then dispatches everything queued. Out-of-context event
// callbacks reach this thread only through its message queue. The loop stops when the time runs
// out or when the total number of events reaches until; SIZE_MAX keeps it going for the full time.
void Pump(DWORD milliseconds, std::size_t until) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds && events.size() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
}

bool Acquire(IAccessible** object) {
    // Releases any earlier object so that "again" replaces it without leaking. The object is left
    // null on failure.
    if (*object) (*object)->Release();
    *object = nullptr;
    const HRESULT hr =
        AccessibleObjectFromWindow(target, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(object));
    if (FAILED(hr) || !*object) {
        std::fprintf(stderr, "read-accessibility: AccessibleObjectFromWindow failed (%08lx)\n",
                     static_cast<unsigned long>(hr));
        return false;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: read-accessibility [--events COUNT] CLASS TITLE STEP...\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int arg = 1;
    // -1 means no --events was given, so no hook is set and "wait" is refused.
    long wanted = -1;
    if (argc > 2 && std::wcscmp(argv[1], L"--events") == 0) {
        wanted = std::wcstol(argv[2], nullptr, 10);
        arg = 3;
    }
    if (argc - arg < 2) return Usage();
    target =
        FindWindowW(*argv[arg] ? argv[arg] : nullptr, *argv[arg + 1] ? argv[arg + 1] : nullptr);
    arg += 2;
    if (!target) {
        std::fprintf(stderr, "read-accessibility: no such window\n");
        return 1;
    }
    if (FAILED(CoInitialize(nullptr))) return 1;
    HWINEVENTHOOK hook = nullptr;
    if (wanted >= 0) {
        // Every process's events, sorted by window in OnEvent: Wine refuses a hook on a thread
        // of another process.
        hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, 0,
                               0, WINEVENT_OUTOFCONTEXT);
        if (!hook) {
            std::fprintf(stderr, "read-accessibility: SetWinEventHook failed (%lu)\n",
                         GetLastError());
            return 1;
        }
    }
    IAccessible* object = nullptr;
    // Steps run only while the status is 0. The first failing step, or bad usage, ends the loop.
    int status = Acquire(&object) ? 0 : 1;
    for (; status == 0 && arg < argc; ++arg) {
        const std::wstring step = argv[arg];
        const bool hasArgument = arg + 1 < argc;
        if (step == L"tree") {
            if (!PrintTree(object)) status = 1;
        } else if ((step == L"press" || step == L"focus") && hasArgument) {
            const long id = FindChild(object, argv[++arg]);
            // A name that is not found gives id -1 and E_FAIL. Either way a line with the id and
            // result is printed before the status is set.
            const HRESULT hr = id < 0             ? E_FAIL
                               : step == L"press" ? object->accDoDefaultAction(Child(id))
                                                  : object->accSelect(SELFLAG_TAKEFOCUS, Child(id));
            std::printf("%ls %ld hr=%08lx\n", step.c_str(), id, static_cast<unsigned long>(hr));
            if (FAILED(hr)) status = 1;
        } else if (step == L"hit" && arg + 2 < argc) {
            const long x = std::wcstol(argv[arg + 1], nullptr, 10);
            const long y = std::wcstol(argv[arg + 2], nullptr, 10);
            arg += 2;
            VARIANT found;
            // X and Y are screen coordinates. Only S_OK with a VT_I4 result prints a child, where
            // 0 means the client itself. Any other answer prints "none".
            const HRESULT hr = object->accHitTest(x, y, &found);
            if (hr == S_OK && found.vt == VT_I4) {
                std::printf("hit %ld,%ld child=%ld\n", x, y, found.lVal);
            } else {
                std::printf("hit %ld,%ld none\n", x, y);
            }
        } else if (step == L"bad") {
            PrintBad(object);
        } else if (step == L"navigate" && arg + 2 < argc) {
            static const std::pair<const wchar_t*, long> ways[] = {{L"up", NAVDIR_UP},
                                                                   {L"down", NAVDIR_DOWN},
                                                                   {L"left", NAVDIR_LEFT},
                                                                   {L"right", NAVDIR_RIGHT},
                                                                   {L"next", NAVDIR_NEXT},
                                                                   {L"previous", NAVDIR_PREVIOUS},
                                                                   {L"first", NAVDIR_FIRSTCHILD},
                                                                   {L"last", NAVDIR_LASTCHILD}};
            const long from = std::wcstol(argv[arg + 1], nullptr, 10);
            const wchar_t* way = argv[arg + 2];
            arg += 2;
            long direction = 0;
            for (const auto& [word, value] : ways) {
                if (std::wcscmp(word, way) == 0) direction = value;
            }
            // An unknown direction word ends the run at once with exit code 2.
            if (direction == 0) return Usage();
            VARIANT end;
            const HRESULT hr = object->accNavigate(direction, Child(from), &end);
            // Prints the result even when navigation fails. A child of -1 means the result was not
            // a VT_I4 id.
            std::printf("navigate %ld %ls child=%ld hr=%08lx\n", from, way,
                        end.vt == VT_I4 ? end.lVal : -1, static_cast<unsigned long>(hr));
        } else if (step == L"cut-off") {
            long count = 0;
            HRESULT hr = S_OK;
            const DWORD start = GetTickCount();
            // Polls the child count, pumping messages for 50 ms between calls, until a call fails
            // or 10 s pass. A failure on the very first call still prints "cut-off".
            while (SUCCEEDED(hr = object->get_accChildCount(&count)) &&
                   GetTickCount() - start < 10000) {
                Pump(50, SIZE_MAX);
            }
            if (SUCCEEDED(hr)) {
                std::printf("still answering\n");
            } else {
                std::printf("cut-off hr=%08lx\n", static_cast<unsigned long>(hr));
            }
        } else if (step == L"count") {
            // Starts at -1 so that a failing call which leaves it untouched prints -1.
            long count = -1;
            const HRESULT hr = object->get_accChildCount(&count);
            std::printf("count %ld hr=%08lx\n", count, static_cast<unsigned long>(hr));
        } else if (step == L"again") {
            if (!Acquire(&object)) status = 1;
        } else if (step == L"wait" && hasArgument && hook) {
            // Compares against all events gathered since the start, not only those that arrived
            // after this step.
            const auto count = static_cast<std::size_t>(std::wcstol(argv[++arg], nullptr, 10));
            Pump(10000, count);
            if (events.size() < count) {
                std::fprintf(stderr, "read-accessibility: %zu of %zu events came\n", events.size(),
                             count);
                status = 1;
            }
        } else {
            // Usage returns 2, which is nonzero and ends the loop.
            status = Usage();
        }
        // Flushed after every step so a driving script sees each step's output as it happens.
        std::fflush(stdout);
    }
    if (hook) {
        // After the steps, waits up to 10 s until the total reaches COUNT, then half a second more
        // to catch extra events, before printing them all.
        Pump(10000, static_cast<std::size_t>(wanted));
        Pump(500, SIZE_MAX);
        for (const std::string& line : events) std::printf("%s\n", line.c_str());
        UnhookWinEvent(hook);
    }
    if (object) object->Release();
    CoUninitialize();
    return status;
}
