// A picture of a frame as an SVG file: the label as the game would draw it, over a plain
// landscape of sky and ground.
#pragma once

#include "simulated_game.h"

// Writes the picture, with the label where there is one; false when the file cannot be written.
bool writePicture(const char *path, const DrawnText *label);
