#pragma once

/// @file
/// Pictures decoded from files, ready to be copied onto a surface.
namespace platform {

struct Picture;

/// A BMP file (any depth the decoder knows) scaled to width x height; null when
/// the file cannot be read or decoded, or the size is not positive. The
/// caller frees it with FreePicture.
Picture* LoadPicture(const char* fileName, int width, int height);
/// Frees a picture of LoadPicture; null is ignored.
void FreePicture(Picture* picture);

}  // namespace platform
