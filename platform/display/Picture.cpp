/*
 * Decodes a BMP file through SDL, brings it to 32-bit ARGB, scales it and copies the rows into a
 * Picture that the caller owns.
 */
#include "platform/display/Picture.h"

#include <SDL.h>

#include "platform/display/PictureImpl.h"

namespace platform {

Picture* LoadPicture(const char* fileName, int width, int height)
{
    if (!fileName || width <= 0 || height <= 0)
        return nullptr;
    SDL_Surface* decoded = SDL_LoadBMP(fileName);
    if (!decoded)
        return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb)
        return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Blending is turned off so that the scaled copy takes colour and alpha as they are, instead
    // of mixing them with the empty target.
    if (!scaled || SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE) != 0 ||
        SDL_BlitScaled(argb, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(argb);
        // This may be null when creating the target failed; SDL_FreeSurface ignores null.
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    SDL_FreeSurface(argb);
    auto* picture = new Picture;
    picture->width = width;
    picture->height = height;
    picture->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // SDL's pitch is in bytes and may include padding, so each row is found by pitch while the
        // picture's own rows stay tight.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(scaled->pixels) +
                                                                 static_cast<std::size_t>(y) * scaled->pitch);
        std::copy(row, row + width, picture->pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    SDL_FreeSurface(scaled);
    return picture;
}

void FreePicture(Picture* picture) { delete picture; }

}  // namespace platform
