#pragma once
// Tests of a renderer back-end: the toolkit brought up as the program does
// (window, default driver, 640 x 480) on the display layout asked for, and
// pictures written into the test's own folder for the renderer to load.
#include <cstdlib>
#include <string>

#include "platform/display/Display.h"
#include "support/BmpFiles.h"
#include "support/TempFolder.h"
#include "support/ToolkitTest.h"

class RendererTest : public ToolkitTest {
protected:
    TempFolder folder{"kel3d"};

    // On a 5:6:5 display unless asked otherwise: the pictures the renderer
    // tests check are measured in its steps.
    static void StartVideo(const char* layout = "565", int backBuffers = 3)
    {
        setenv(platform::DISPLAY_FORMAT_VARIABLE, layout, 1);
        ToolkitTest::StartVideo(backBuffers);
    }

    // A 24-bit picture `name`.bmp in the test's folder; pixel(x, y) gives
    // 0x00RRGGBB with y = 0 the top row. Returns the name LoadTexture takes.
    template <typename Pixel>
    std::string WritePicture(const std::string& name, int width, int height, Pixel pixel)
    {
        folder.Write(name + ".bmp", bmpfiles::Bmp24(width, height, pixel));
        return folder.File(name);
    }
};
