/*
 * Routes board calls to the installed test board, or to GlBoard() while that pointer is null.
 */
#include "platform/glide/GlideBoard.h"

namespace platform {

GlideBoard& GlBoard();  // GlBoard.cpp

namespace {

GlideBoard* testBoard = nullptr;

}  // namespace

GlideBoard& CurrentBoard() { return testBoard ? *testBoard : GlBoard(); }

void SetGlideBoard(GlideBoard* board) { testBoard = board; }

}  // namespace platform
