#pragma once
// Whether the program's window thread (the one thread that shows boxes) shows a modal box or
// dialog. Their message loops dispatch what comes meanwhile (a command sent by a second start,
// say) to the program's windows; work that must not run under a box the user has not answered yet
// asks here.

namespace tonedeck {

class ModalScope {
  public:
    ModalScope() { ++depth_; }
    ~ModalScope() { --depth_; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    static bool Showing() { return depth_ > 0; }

  private:
    static inline int depth_ = 0;
};

}  // namespace tonedeck
