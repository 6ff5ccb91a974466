/*
 * Finds the control a screen reader moves to from another in one of four directions. Turned
 * mirrors or swaps each rectangle so that every direction reads as growing values along its axis,
 * which lets a single loop rank candidates the same way for all four. Candidates whose near edge
 * lies before the origin's far edge are skipped. The rest are ranked by a tuple compared field by
 * field.
 */
#include "accessibility/accessible_nearest.h"

#include <cstdlib>
#include <tuple>

namespace tonedeck {

namespace {

// The place seen along the direction: `near`/`far` edges on its axis, `low`/`high` across it.
// Turned so that every direction reads as "towards larger values".
struct Span {
    int near;
    int far;
    int low;
    int high;
};

Span Turned(const AccessibleElement& e, ScreenDirection direction) {
    const Rect& p = e.place;
    const int right = p.left + p.width;
    const int bottom = p.top + p.height;
    switch (direction) {
        case ScreenDirection::Right:
            return {p.left, right, p.top, bottom};
        case ScreenDirection::Left:
            // For Left the edges are negated and swapped. A rect from x=10 to x=30 becomes near
            // -30, far -10, so a control further left has the larger near value.
            return {-right, -p.left, p.top, bottom};
        case ScreenDirection::Down:
            return {p.top, bottom, p.left, right};
        case ScreenDirection::Up:
            return {-bottom, -p.top, p.left, right};
    }
    return {};
}

}  // namespace

std::optional<std::size_t> NearestInDirection(const std::vector<AccessibleElement>& elements,
                                              std::size_t from, ScreenDirection direction) {
    if (from >= elements.size()) return std::nullopt;
    const Span start = Turned(elements[from], direction);
    std::optional<std::size_t> best;
    std::tuple<bool, int, int> bestRank;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i == from) continue;
        const Span span = Turned(elements[i], direction);
        if (span.near < start.far) continue;
        const bool inLine = span.low < start.high && start.low < span.high;
        // Sums of both edges are twice the centres, which avoids halving. Centres at 15 and 25
        // give |30-50| = 20.
        const int across = std::abs((span.low + span.high) - (start.low + start.high));
        // false sorts before true, so any in-line candidate beats every out-of-line one. Ties fall
        // to the gap along the direction, then to the distance across it. The strict < keeps the
        // lower index on a full tie.
        const std::tuple<bool, int, int> rank{!inLine, span.near - start.far, across};
        if (!best || rank < bestRank) best = i, bestRank = rank;
    }
    return best;
}

}  // namespace tonedeck
