#include "accessibility/accessible_nearest.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tonedeck {
namespace {

AccessibleElement At(int left, int top, int width = 20, int height = 10) {
    AccessibleElement e;
    e.place = {left, top, width, height};
    return e;
}

using Direction = ScreenDirection;

TEST(NearestInDirection, PrefersTheControlInLineThenTheNearest) {
    // 0 1 2      a row of three,
    // 3   4      a row below with a gap,
    //      5     and a low one overlapping 4's column only in part.
    const std::vector<AccessibleElement> layout{At(0, 0),  At(30, 0),  At(60, 0),
                                                At(0, 20), At(60, 20), At(70, 40, 30, 10)};
    const struct {
        std::size_t from;
        Direction direction;
        std::optional<std::size_t> expected;
    } cases[] = {
        {0, Direction::Right, 1},
        {1, Direction::Right, 2},
        {2, Direction::Right, std::nullopt},
        {2, Direction::Left, 1},
        {0, Direction::Left, std::nullopt},
        {0, Direction::Down, 3},
        {3, Direction::Up, 0},
        {1, Direction::Up, std::nullopt},
        // Nothing straight below 1: the nearest row down; 3 and 4 lie as far across, 3 reads first.
        {1, Direction::Down, 3},
        // In line beats nearer: 1 is nearer to 4 than 3 is, but not in its row.
        {4, Direction::Left, 3},
        {2, Direction::Down, 4},
        {4, Direction::Down, 5},
        {5, Direction::Up, 4},
        {3, Direction::Right, 4},
        {6, Direction::Right, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << " way " << static_cast<int>(c.direction));
        EXPECT_EQ(NearestInDirection(layout, c.from, c.direction), c.expected);
    }
}

TEST(NearestInDirection, OverlappingControlsAreNotBeyondTheEdge) {
    const std::vector<AccessibleElement> layout{At(0, 0, 40, 10), At(30, 0, 40, 10)};
    EXPECT_EQ(NearestInDirection(layout, 0, Direction::Right), std::nullopt);
    EXPECT_EQ(NearestInDirection(layout, 1, Direction::Left), std::nullopt);
}

}  // namespace
}  // namespace tonedeck
