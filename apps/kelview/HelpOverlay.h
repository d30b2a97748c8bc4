#pragma once
// H shows every key and what it does over the frame, in the engine's own
// text, on a darkened panel that keeps it readable over any model.
//
// It is drawn on the finished picture in the video object's back buffer,
// not through the renderer: the software renderer's FillRect adds to the
// frame, which can only lighten it, and the Glide board has no text at all.
// On the finished picture the panel and the text are the same on every
// back-end.
#include <vector>

namespace platform {
struct Surface;
}

struct HelpLine {
    const char* keys;
    const char* does;
};

// The viewer's keys and mouse buttons, as the overlay lists them.
const std::vector<HelpLine>& HelpLines();

// Where the panel goes on a frame of width x height pixels: in the middle,
// above the status line; cut to the frame when the frame is smaller.
struct HelpPanel {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int keysX = 0, wordsX = 0;  // where the two columns of text start
    int firstLineY = 0;         // the top of the first line; the others follow
    int linePitch = 0;          // rows apart
};
HelpPanel HelpPanelFor(int frameWidth, int frameHeight);

// The panel, a quarter as bright as the picture under it, and the list on
// it, drawn into `frame`, a picture of width x height pixels (the panel is
// darkened where it has 16 bits a pixel).
void DrawHelp(platform::Surface* frame, int frameWidth, int frameHeight);
