#pragma once
// A handle a port gave out, given back to that port when its owner goes: no early return or
// exception can leave it open. It lends itself as the plain handle to the port's other calls.

#include <utility>

namespace tonedeck {

template <typename Port, typename Handle, auto Close>
class PortHandle {
  public:
    PortHandle() = default;
    // Takes `handle` over; the none value is not given back.
    PortHandle(Port& port, Handle handle) : port_(&port), handle_(handle) {}
    ~PortHandle() { Reset(); }
    PortHandle(PortHandle&& other) noexcept
        : port_(other.port_), handle_(std::exchange(other.handle_, Handle{})) {}
    PortHandle& operator=(PortHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            port_ = other.port_;
            handle_ = std::exchange(other.handle_, Handle{});
        }
        return *this;
    }

    Handle Get() const { return handle_; }
    operator Handle() const { return handle_; }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Gives the handle back now.
    void Reset() {
        if (handle_) static_cast<void>((port_->*Close)(std::exchange(handle_, Handle{})));
    }

  private:
    Port* port_ = nullptr;
    Handle handle_{};
};

}  // namespace tonedeck
