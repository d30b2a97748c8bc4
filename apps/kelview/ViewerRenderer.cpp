#include "apps/kelview/ViewerRenderer.h"

void ViewerRenderer::EndFrame()
{
    if (overlay)
        overlay(backEnd_);
    backEnd_.EndFrame();
    if (finished)
        finished();
}

int ViewerRenderer::LoadTexture(const char* name)
{
    // -1 names no texture: both back-ends fill such faces with their colours.
    return textures_.Admit(name) ? backEnd_.LoadTexture(name) : -1;
}
