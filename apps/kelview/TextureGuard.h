#pragma once
// A model may name texture pictures that are not beside it, or that are no
// pictures; the renderers end the program on such a picture, as the demo
// wants of its own files. The viewer draws those faces without a texture
// instead, and says so once per picture.
#include <map>
#include <string>

// Whether the picture of the texture name (the name followed by ".bmp", in
// the working folder) can be read.
bool TexturePictureReadable(const std::string& name);

class TextureGuard {
public:
    // The renderers hold 128 textures and end the program at the next one.
    static constexpr int MAX_TEXTURES = 128;

    // True when the renderer may load the picture of this texture name (the
    // name followed by ".bmp", in the working folder).
    bool Admit(const char* name);

private:
    std::map<std::string, bool> admitted_;  // by name, as the renderers tell textures apart
    int textures_ = 0;
};
