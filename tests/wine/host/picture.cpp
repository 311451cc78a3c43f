// The picture is 1600 by 900: positions are fractions of the screen, and a text scale of 1 is
// an eighth of the screen's height. The label's drop shadow is one pixel down and right.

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
        double x = label->x * width, y = label->y * height, size = label->scale * height / 8;
        const char *style = "font-family=\"sans-serif\" dominant-baseline=\"hanging\"";
        std::fprintf(svg, "  <text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" %s fill=\"#000\">%s</text>\n", x + 1, y + 1,
                     size, style, label->text);
        std::fprintf(svg,
                     "  <text x=\"%.1f\" y=\"%.1f\" font-size=\"%.1f\" %s fill=\"rgb(%u,%u,%u)\" "
                     "fill-opacity=\"%.3f\">%s</text>\n",
                     x, y, size, style, label->color[0], label->color[1], label->color[2], label->color[3] / 255.0,
                     label->text);
    }
    std::fprintf(svg, "</svg>\n");
    return std::fclose(svg) == 0;
}
