/*
 * Decides by name whether the renderer may load a texture picture, by loading it once as a trial
 * and remembering the answer, so that asking again repeats neither the trial nor the message.
 */
#include "apps/kelview/TextureGuard.h"

#include <cstdio>

#include "platform/display/Picture.h"

bool TexturePictureReadable(const std::string& name)
{
    platform::Picture* picture = platform::LoadPicture((name + ".bmp").c_str(), 1, 1);
    if (!picture)
        return false;
    platform::FreePicture(picture);
    return true;
}

bool TextureGuard::Admit(const char* name)
{
    const auto known = admitted_.find(name);
    if (known != admitted_.end())
        return known->second;
    // The name must not be null.
    const std::string fileName = std::string(name) + ".bmp";
    bool admit = false;
    // Asked before the picture is tried: after 128 admitted names a new one is refused unopened,
    // while the old ones still get true above.
    if (textures_ >= MAX_TEXTURES)
        std::fprintf(stderr, "kelview: no room for texture %s: the renderer holds %d; its faces are drawn without it\n",
                     fileName.c_str(), MAX_TEXTURES);
    else if (!TexturePictureReadable(name))
        std::fprintf(stderr, "kelview: texture %s cannot be read: its faces are drawn without it\n", fileName.c_str());
    else
        admit = true;
    if (admit)
        ++textures_;
    // Refusals are kept too, but take none of the 128 places.
    admitted_.emplace(name, admit);
    return admit;
}
