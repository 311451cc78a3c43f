// The picture is 1600 by 900: positions are fractions of the screen, and a text scale of 1 is
// an eighth of the screen's height. The text's colour, centring and drop shadow are the ones the
// script set for it.

#include "picture.h"

#include <cstdio>

bool writePicture(const char *path, const DrawnText *label) {
    const double width = 1600, height = 900;
    std::FILE *svg = std::fopen(path, "w");
    if (!svg)
        return false;
    std::fprintf(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">\n",
                 width, height, width, height);
    std::fprintf(svg, "  <rect width=\"100%%\" height=\"100%%\" fill=\"#5b6b4a\"/>\n");
    std::fprintf(svg, "  <rect y=\"%g\" width=\"100%%\" height=\"%g\" fill=\"#8a7456\"/>\n", height * 0.6,
                 height * 0.4);
    if (label) {
        // The drop shadow: its distance in pixels, then red, green, blue and alpha.
        const std::uint32_t *shadow = label->shadow;
        double x = label->x * width, y = label->y * height, size = label->scale * height / 8;
        const char *anchor = label->centre ? "middle" : "start";
        const char *text = "  <text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" font-family=\"sans-serif\" "
                           "dominant-baseline=\"hanging\" text-anchor=\"%s\" fill=\"rgb(%u,%u,%u)\" "
                           "fill-opacity=\"%.3f\">%s</text>\n";
        std::fprintf(svg, text, x + shadow[0], y + shadow[0], size, anchor, shadow[1], shadow[2], shadow[3],
                     shadow[4] / 255.0, label->text);
        std::fprintf(svg, text, x, y, size, anchor, label->color[0], label->color[1], label->color[2],
                     label->color[3] / 255.0, label->text);
    }
    std::fprintf(svg, "</svg>\n");
    return std::fclose(svg) == 0;
}
