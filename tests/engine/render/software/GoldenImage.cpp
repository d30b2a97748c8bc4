#include "GoldenImage.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::uint8_t Widen(unsigned value, int bits) { return std::uint8_t((value << (8 - bits)) | (value >> (2 * bits - 8))); }

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string GoldenPath(const std::string& name)
{
    return std::string(KEL_SOURCE_DIR) + "/tests/engine/render/software/golden/" + name + ".png";
}

}  // namespace

RgbPicture FromRgb565(const std::uint16_t* pixels, int width, int height)
{
    RgbPicture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        const unsigned p = pixels[i];
        picture.rgb[i * 3 + 0] = Widen((p >> 11) & 0x1F, 5);
        picture.rgb[i * 3 + 1] = Widen((p >> 5) & 0x3F, 6);
        picture.rgb[i * 3 + 2] = Widen(p & 0x1F, 5);
    }
    return picture;
}

bool WritePng(const std::string& path, const RgbPicture& picture)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgb.data() + std::size_t(y) * picture.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ReadPng(const std::string& path, RgbPicture* picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture->width = int(image.width);
    picture->height = int(image.height);
    picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

std::string CompareWithGolden(const std::string& name, const std::uint16_t* pixels, int width, int height)
{
    const RgbPicture actual = FromRgb565(pixels, width, height);
    const char* update = std::getenv("KEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(GoldenPath(name)).parent_path());
        return WritePng(GoldenPath(name), actual) ? "" : "cannot write " + GoldenPath(name);
    }
    const std::string outDir = std::string(KEL_BINARY_DIR) + "/golden-actual";
    std::filesystem::create_directories(outDir);
    const std::string actualPath = outDir + "/" + name + ".png";
    RgbPicture expected;
    if (!ReadPng(GoldenPath(name), &expected)) {
        WritePng(actualPath, actual);
        return "no reference " + GoldenPath(name) + "; frame written to " + actualPath;
    }
    if (expected.width != width || expected.height != height) {
        WritePng(actualPath, actual);
        return "reference size differs; frame written to " + actualPath;
    }
    int differing = 0;
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
        if (actual.rgb[i * 3] != expected.rgb[i * 3] || actual.rgb[i * 3 + 1] != expected.rgb[i * 3 + 1] ||
            actual.rgb[i * 3 + 2] != expected.rgb[i * 3 + 2])
            ++differing;
    if (differing == 0)
        return "";
    WritePng(actualPath, actual);
    return std::to_string(differing) + " pixels differ from " + GoldenPath(name) + "; frame written to " +
           actualPath;
}
