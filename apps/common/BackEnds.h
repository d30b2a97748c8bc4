#pragma once
// The renderer back-ends a program can draw with, chosen by name at start (a
// 3-D start cannot be undone, so there is no switching while it runs). A new
// back-end is one more entry of the table in BackEnds.cpp.
#include <string>

class Renderer;

struct RendererOption {
    const char* name;
    bool needsOpenGl;      // draws through the window's OpenGL context
    Renderer* (*make)();   // a new renderer, never destroyed: its device goes with the process
};

// The entry of that name, or null.
const RendererOption* FindBackEnd(const std::string& name);
// The names, as "a|b|c", for the usage text.
std::string BackEndNames();
// Without a choice: the demo's own renderer where there is an OpenGL
// context, the software renderer where there is none.
const RendererOption& DefaultBackEnd(bool haveOpenGl);

// The back-end asked for by name, or the default when `asked` is empty, made
// once the toolkit is up. One that needs OpenGL where there is none ends the
// program with a line that names `program`, exit code 1; without OpenGL and
// without a choice, one line says that the software renderer draws `drawn`.
Renderer* MakeBackEnd(const std::string& asked, const char* program, const char* drawn);
