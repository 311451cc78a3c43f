// The picture is 1600 by 900: positions are fractions of the screen, and a text scale of 1 is
// an eighth of the screen's height. The text's colour, centring and drop shadow are the ones the
// script set for it.

#include "picture.h"

#include <fstream>
#include <string>

#include "numbers.h"

namespace {

std::string rgb(const std::uint32_t *channels) {
    return "rgb(" + std::to_string(channels[0]) + "," + std::to_string(channels[1]) + "," +
           std::to_string(channels[2]) + ")";
}

std::string text(double x, double y, double size, const DrawnText &label, const std::uint32_t *colour,
                 std::uint32_t alpha) {
    return "  <text x=\"" + fixed(x, 1) + "\" y=\"" + fixed(y, 1) + "\" font-size=\"" + fixed(size, 1) +
           "\" font-family=\"sans-serif\" dominant-baseline=\"hanging\" text-anchor=\"" +
           (label.centre ? "middle" : "start") + "\" fill=\"" + rgb(colour) + "\" fill-opacity=\"" +
           fixed(alpha / 255.0, 3) + "\">" + label.text + "</text>\n";
}

} // namespace

bool writePicture(const char *path, const DrawnText *label) {
    const double width = 1600, height = 900;
    std::ofstream svg(path);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1600\" height=\"900\" viewBox=\"0 0 1600 900\">\n"
        << "  <rect width=\"100%\" height=\"100%\" fill=\"#5b6b4a\"/>\n"
        << "  <rect y=\"540\" width=\"100%\" height=\"360\" fill=\"#8a7456\"/>\n";
    if (label) {
        // The drop shadow: its distance in pixels, then red, green, blue and alpha.
        const std::uint32_t *shadow = label->shadow;
        double x = label->x * width, y = label->y * height, size = label->scale * height / 8;
        svg << text(x + shadow[0], y + shadow[0], size, *label, shadow + 1, shadow[4])
            << text(x, y, size, *label, label->color, label->color[3]);
    }
    svg << "</svg>\n";
    svg.close();
    return static_cast<bool>(svg);
}
