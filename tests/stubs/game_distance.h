// How the game measures, for every stand-in that plays it: the map waypoint has no height (the
// game always gives it z = 0), and the distance native measures in three dimensions only when
// its last argument is nonzero; with 0 it measures in x and y alone.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gameDistance {

const float waypointHeight = 0.0f;

inline float slotFloat(std::uint64_t slot) {
    std::uint32_t bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The distance native's answer to its seven argument slots: x1, y1, z1, x2, y2, z2, use z.
inline float measure(const std::uint64_t *args) {
    float dx = slotFloat(args[0]) - slotFloat(args[3]);
    float dy = slotFloat(args[1]) - slotFloat(args[4]);
    float dz = static_cast<std::uint32_t>(args[6]) != 0 ? slotFloat(args[2]) - slotFloat(args[5]) : 0.0f;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace gameDistance
