#pragma once
#include <string>
#include <vector>

#include "Geometry.h"

// Block capitals built from convex pieces on a grid ten units tall (baseline y = 0, y upward), each piece
// counter-clockwise, pieces meeting edge to edge.
struct Glyph {
    double width = 0;
    std::vector<Polygon2> pieces;
};

Glyph GlyphFor(char letter);
// The word's pieces laid out from x = 0 with the given gap between letters; `width` receives the total width.
std::vector<Polygon2> WordPieces(const std::string& word, double gap, double& width);
