// Frames of the show drawn by the software renderer, compared pixel for pixel
// with reference pictures (the software fills are integer-exact, the show is
// frame-exact and its explosions seeded). KEL_UPDATE_REFERENCES=1 rewrites the
// references; look at them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/display/PngFile.h"
#include "tests/demo/timeline/ShowRun.h"
#include "tools/Globals.h"

namespace {

// Frame number -> picture name.
const std::map<long, std::string> REFERENCES = {
    {530, "logo-burst"},  // scene 3: the logo in pieces while the planet group comes down
    {572, "descent"},     // scene 3: the planet group coming into view from above
    {660, "orbit"},       // scene 4: the station circling the planet
    {1000, "catch-up"},   // scene 5: the two ships closing on the station
    {1060, "explosion"},  // scene 6: station and ships in pieces
    {1600, "velt"},       // scene 7: the first name holding at the centre
    {1940, "marrowin"},   // scene 8: the second name holding, the first one falling
};

std::string ReferencePath(const std::string& name)
{
    return std::string(KEL_SOURCE_DIR) + "/tests/demo/timeline/reference/" + name + ".png";
}

TEST(ShowPictures, ChosenFramesMatchTheirReferencesPixelForPixel)
{
    const bool update = std::getenv("KEL_UPDATE_REFERENCES") != nullptr;
    std::map<long, platform::RgbImage> frames;
    showtest::PlayShow(REFERENCES.rbegin()->first + 1, [&](long frame, const unsigned short*) {
        if (REFERENCES.count(frame))
            frames[frame] = platform::SurfacePicture(kelVideo.backBuffer);
    });
    ASSERT_EQ(frames.size(), REFERENCES.size());

    for (const auto& [frame, name] : REFERENCES) {
        const platform::RgbImage& actual = frames[frame];
        if (update) {
            ASSERT_TRUE(platform::WritePng(ReferencePath(name), actual));
            continue;
        }
        platform::RgbImage expected;
        ASSERT_TRUE(platform::ReadPng(ReferencePath(name), &expected)) << ReferencePath(name);
        ASSERT_EQ(expected.width, actual.width);
        ASSERT_EQ(expected.height, actual.height);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < actual.rgb.size(); i += 3)
            if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
                actual.rgb[i + 2] != expected.rgb[i + 2])
                ++differing;
        if (differing != 0)
            platform::WritePng(std::string(KEL_BINARY_DIR) + "/tests/demo/timeline/" + name + "-actual.png", actual);
        EXPECT_EQ(differing, 0u) << name << " (frame " << frame << ") differs in " << differing << " pixels";
    }
}

}  // namespace
