// The label's text sizes: the scale drawn for each size index. The table is the one count of
// sizes: the size key cycles through it and the label keeps its index inside it.
#pragma once

#include <cstdint>
#include <iterator>

inline constexpr float fontScales[] = {0.30f, 0.38f, 0.45f};

inline constexpr std::int32_t fontSizeCount = static_cast<std::int32_t>(std::size(fontScales));
