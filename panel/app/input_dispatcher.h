#pragma once
// The panel takes one input at a time. Its handlers pump messages (a page switch, a warning box,
// a file dialog) and a drag spans many messages; an input that arrives meanwhile waits and runs
// after, in the order of arrival, instead of running inside the other.

#include <deque>
#include <exception>
#include <functional>

namespace tonedeck {

// What an input is decides how long it waits.
class InputKind {
  public:
    // A hotkey, a screen reader's request, a tray command or a key: it would change what a drag
    // works on, so it also waits for the drag to end.
    static InputKind Command() { return InputKind(Wait::ForInputAndDrag, 0); }
    // The mouse, a device or wave event: waits only for the input that runs.
    static InputKind Event() { return InputKind(Wait::ForInput, 0); }
    // A timer (`id` not 0): waits for the input that runs, and runs once however often it fired
    // meanwhile.
    static InputKind Timer(int id) { return InputKind(Wait::ForInput, id); }

    bool WaitsForDrag() const { return wait_ == Wait::ForInputAndDrag; }
    bool SameTimer(const InputKind& other) const { return timer_ != 0 && timer_ == other.timer_; }

  private:
    enum class Wait { ForInput, ForInputAndDrag };
    InputKind(Wait wait, int timer) : wait_(wait), timer_(timer) {}
    Wait wait_;
    int timer_;
};

class InputDispatcher {
  public:
    // `dragging`: whether a drag is under way.
    explicit InputDispatcher(std::function<bool()> dragging) : dragging_(std::move(dragging)) {}
    InputDispatcher(const InputDispatcher&) = delete;
    InputDispatcher& operator=(const InputDispatcher&) = delete;

    // Runs `input` now, or once what it waits for is over.
    void Run(InputKind kind, std::function<void()> input);
    // The running input is done with the panel and goes on in a loop of its own (a window move):
    // what waits runs now, and what comes meanwhile runs at once.
    void PanelWorkDone();

    bool Running() const { return running_; }

  private:
    struct Input {
        InputKind kind;
        std::function<void()> run;
    };

    bool MayRun(const Input& input) const;
    // Runs what may run now, oldest first. The first failure leaves once the rest has run.
    void RunWaiting();
    std::exception_ptr RunOne(const std::function<void()>& run);

    std::function<bool()> dragging_;
    bool running_ = false;
    std::deque<Input> waiting_;
};

}  // namespace tonedeck
