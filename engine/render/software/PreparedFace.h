#pragma once
/// @file
/// What the fills need of one face, read from the face and its corners in one
/// go.
///
/// While two threads draw an operation, each face is read by one of them
/// into a list that both then walk in order, instead of each thread chasing
/// every face and its corners through memory.
#include <cstdint>

#include "engine/render/software/TriangleWalk.h"

namespace software {

/// One face of a drawing operation as the fills take it: its corners on the
/// screen with every attribute, its picture, its colour and the rows it spans.
struct PreparedFace {
    /// Every attribute a fill may carry, in walk order: x, depth, u, v, r, g,
    /// b; each fill takes the lanes of its own attribute set.
    Corner<6> corners[3];
    const std::uint16_t* texels;  ///< the face's picture; null: filled without one
    unsigned colour;              ///< the face's colour, where its source gives one
    /// @var top
    /// The first screen row the face may draw.
    /// @var bottom
    /// One past the last row it may draw: rows top to bottom - 1; none when
    /// not drawn (bottom <= top).
    int top, bottom;

    /// Whether it may draw some of rows first to last.
    bool Meets(int first, int last) const { return top <= last && bottom > first && top < bottom; }
};

}  // namespace software
