// A port's handle goes back to the port exactly once, whichever way its owner ends.

#include "ports/port_handle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ports/registry.h"

namespace tonedeck {
namespace {

// Close records each key's value in order, so the test sees how many times each key went back and
// in which order.
struct CountingPort {
    void Close(RegistryKey key) { closed.push_back(key.value()); }
    std::vector<uint64_t> closed;
};
using OwnedKey = PortHandle<CountingPort, RegistryKey, &CountingPort::Close>;

TEST(PortHandle, GoesBackOnceWhicheverWayItsOwnerEnds) {
    CountingPort port;
    { const OwnedKey none(port, RegistryKey{}); }
    EXPECT_TRUE(port.closed.empty()) << "none is not given back";

    try {
        const OwnedKey key(port, RegistryKey{1});
        // Unwinding destroys the handle, which gives key 1 back.
        throw std::runtime_error("a step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(port.closed, std::vector<uint64_t>{1});

    OwnedKey moved(port, RegistryKey{2});
    {
        // The move empties the source. The destination gives key 2 back when it leaves this scope,
        // and moved's own destructor later closes nothing.
        OwnedKey taker = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_EQ(taker.Get(), RegistryKey{2});
    }
    EXPECT_EQ(port.closed, (std::vector<uint64_t>{1, 2}));

    OwnedKey replaced(port, RegistryKey{3});
    // Move assignment closes the held key 3 before taking 4. The second Reset on an already empty
    // handle closes nothing.
    replaced = OwnedKey(port, RegistryKey{4});
    EXPECT_EQ(port.closed, (std::vector<uint64_t>{1, 2, 3})) << "the old one goes as the new comes";
    replaced.Reset();
    replaced.Reset();
    EXPECT_EQ(port.closed, (std::vector<uint64_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace tonedeck
