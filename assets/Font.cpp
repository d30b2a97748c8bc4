/*
 * Builds words out of flat polygons. GlyphFor gives a capital's width and pieces on a grid where
 * the letter stands on y = 0 and is 10 high; WordPieces moves each letter's pieces along x and
 * gathers them in one list. Every piece is convex with its corners counter-clockwise (y up), and
 * the pieces of a letter meet at their edges without overlapping, so a new letter should be cut up
 * in the same way.
 */
#include "Font.h"

#include <stdexcept>

namespace {

// Counter-clockwise only while x0 < x1 and y0 < y1; swapping one pair turns the winding round.
Polygon2 Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Point of the segment a-b at height y.
Vec2 AtY(Vec2 a, Vec2 b, double y) { return {a.u + (b.u - a.u) * (y - a.v) / (b.v - a.v), y}; }

// The lower round of O, U and the bowls: a bar from y0 to y1 with its outer corners cut by `c`.
Polygon2 BottomBar(double x0, double x1, double y0, double y1, double c) {
    // The cut has to stay below the bar's height and half its width. For O, with x 0 to 7, y 0 to
    // 2 and a cut of 1.5, the flat foot runs from 1.5 to 5.5 and each side keeps 0.5 of upright
    // edge.
    return {{x0, y0 + c}, {x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1}, {x0, y1}};
}
Polygon2 TopBar(double x0, double x1, double y0, double y1, double c) {
    return {{x0, y0}, {x1, y0}, {x1, y1 - c}, {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c}};
}

}  // namespace

Glyph GlyphFor(char letter) {
    const double c = 1.5;  // corner cut
    switch (letter) {
        case 'I':
            return {2, {Rect(0, 0, 2, 10)}};
        case 'L':
            return {7, {Rect(0, 0, 2, 10), Rect(2, 0, 7, 2)}};
        case 'T':
            return {8, {Rect(0, 8, 8, 10), Rect(3, 0, 5, 8)}};
        case 'E':
            return {7, {Rect(0, 0, 2, 10), Rect(2, 0, 7, 2), Rect(2, 4, 6, 6), Rect(2, 8, 7, 10)}};
        case 'V':
            // A V is concave, so it is split down x = 4 into two convex halves.
            return {8, {{{3, 0}, {4, 0}, {4, 3}, {2.2, 10}, {0, 10}}, {{4, 0}, {5, 0}, {8, 10}, {5.8, 10}, {4, 3}}}};
        case 'A': {
            Polygon2 left{{0, 0}, {2.2, 0}, {4, 7}, {4, 10}, {3, 10}};
            Polygon2 right{{5.8, 0}, {8, 0}, {5, 10}, {4, 10}, {4, 7}};
            // The crossbar's corners are worked out on the legs' inner edges so that it closes
            // against them: at height 3 the left one is 2.2 + 1.8 * 3 / 7, about 2.97, and the
            // right one about 5.03. AtY divides by the difference in height, so it cannot take a
            // level segment.
            Vec2 l3 = AtY({2.2, 0}, {4, 7}, 3), l5 = AtY({2.2, 0}, {4, 7}, 5);
            Vec2 r3 = AtY({5.8, 0}, {4, 7}, 3), r5 = AtY({5.8, 0}, {4, 7}, 5);
            return {8, {left, right, {l3, r3, r5, l5}}};
        }
        case 'M':
            return {10,
                    {Rect(0, 0, 2, 10), Rect(8, 0, 10, 10), {{2, 7}, {5, 3}, {5, 6}, {2, 10}}, {{5, 3}, {8, 7}, {8, 10}, {5, 6}}}};
        case 'W':
            // The M upside down, each y replaced by 10 - y, with the corners reordered to keep the
            // winding.
            return {10,
                    {Rect(0, 0, 2, 10), Rect(8, 0, 10, 10), {{2, 0}, {5, 4}, {5, 7}, {2, 3}}, {{5, 4}, {8, 0}, {8, 3}, {5, 7}}}};
        case 'N':
            return {8, {Rect(0, 0, 2, 10), Rect(6, 0, 8, 10), {{2, 6}, {6, 0}, {6, 4}, {2, 10}}}};
        case 'O':
            return {7, {BottomBar(0, 7, 0, 2, c), TopBar(0, 7, 8, 10, c), Rect(0, 2, 2, 8), Rect(5, 2, 7, 8)}};
        case 'Q':
            // The ring of O with a tail in two parts. The outer part lies along the cut corner
            // from (5.5, 0) to (7, 1.5), so its numbers depend on the cut being 1.5. It reaches
            // down to y = -1 and makes the letter 8 wide.
            return {8,
                    {BottomBar(0, 7, 0, 2, c), TopBar(0, 7, 8, 10, c), Rect(0, 2, 2, 8), Rect(5, 2, 7, 8),
                     {{3.5, 2}, {5, 2}, {5, 3.5}},
                     {{5.5, 0}, {6.5, -1}, {8, 0.5}, {7, 1.5}}}};
        case 'U':
            return {7, {BottomBar(0, 7, 0, 2, c), Rect(0, 2, 2, 10), Rect(5, 2, 7, 10)}};
        case 'R':
            return {7.4,
                    {Rect(0, 0, 2, 10), {{2, 8}, {7, 8}, {7, 8.5}, {5.5, 10}, {2, 10}},
                     {{2, 4}, {5.5, 4}, {7, 5.5}, {7, 6}, {2, 6}},
                     Rect(5, 6, 7, 8),
                     {{5, 0}, {7.4, 0}, {5.4, 4}, {3, 4}}}};
        case 'S':
            return {7,
                    {{{0, 8}, {7, 8}, {7, 10}, {1.5, 10}, {0, 8.5}},
                     Rect(0, 6, 2, 8),
                     {{1.5, 4}, {7, 4}, {7, 4.5}, {5.5, 6}, {0, 6}, {0, 5.5}},
                     Rect(5, 2, 7, 4),
                     {{0, 0}, {5.5, 0}, {7, 1.5}, {7, 2}, {0, 2}}}};
        case 'K':
            return {7.5,
                    {Rect(0, 0, 2, 10),
                     {{2, 4.5}, {7.5, 10}, {5, 10}, {2, 7}},
                     {{2, 2}, {4.5, 0}, {7.5, 0}, {2, 4.5}}}};
        default:
            // Lower case, digits and spaces end here too, and the exception passes through
            // WordPieces, which then leaves `width` unset.
            throw std::runtime_error(std::string("no glyph for ") + letter);
    }
}

std::vector<Polygon2> WordPieces(const std::string& word, double gap, double& width) {
    std::vector<Polygon2> pieces;
    double x = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        Glyph g = GlyphFor(word[i]);
        // Taken by copy, since the corners are shifted in place before being stored.
        for (auto piece : g.pieces) {
            for (auto& p : piece) p.u += x;
            pieces.push_back(piece);
        }
        // The gap goes between letters and not after the last: VELT with a gap of 1 starts its
        // letters at 0, 9, 17 and 25 and is 33 wide. An empty word gives no pieces and width 0.
        x += g.width + (i + 1 < word.size() ? gap : 0);
    }
    width = x;
    return pieces;
}
