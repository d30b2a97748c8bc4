// The show in headless Chromium, as a visitor sees it: the page from a server
// on 127.0.0.1, a click to start, the music's marks moving the scenes, no
// error in the page's console, the first frame of scene 3 on the canvas as the
// capture program draws it, and Escape ending the show (its figures said).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/display/PngFile.h"
#include "tests/support/CommandRun.h"
#include "tests/support/FrameDifference.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TempFolder.h"

namespace {

// The page drawn by WebGL on a software rasteriser against the capture's
// frame drawn by the desktop's OpenGL: the same scene, colours interpolated
// with perspective where the desktop's are linear, an edge pixel here and
// there rounded the other way (seen: 0.18 levels, no pixel far apart).
constexpr double PAGE_MEAN_LEVELS = 2.0;
constexpr double PAGE_FAR_SHARE = 0.005;

// A static file server on 127.0.0.1 over the page's folder, stopped with the
// object.
class PageServer {
public:
    PageServer(const std::string& folder, const std::string& log)
    {
        const CommandOutcome started =
            RunCommand("python3 -m http.server --bind 127.0.0.1 0 --directory '" + folder + "' >'" + log +
                       "' 2>&1 & echo $!");
        pid_ = std::atoi(started.output.c_str());
        // "Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ..."
        const std::regex serving("port ([0-9]+)");
        for (int tries = 0; tries < 100 && port_.empty(); ++tries) {
            std::smatch found;
            const std::string said = ReadText(log);
            if (std::regex_search(said, found, serving))
                port_ = found[1];
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~PageServer()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    std::string Address() const { return port_.empty() ? "" : "http://127.0.0.1:" + port_ + "/"; }

private:
    int pid_ = 0;
    std::string port_;
};

}  // namespace

TEST(WebPage, PlaysTheShowToItsThirdSceneAsTheCaptureDrawsIt)
{
    const std::string web = KEL_WEB_BUILD_DIR;
    ASSERT_TRUE(std::filesystem::exists(web + "/quorin.html")) << "no page in " << web << ": make web builds it";
    const TempFolder folder{"kel-web-page"};
    const std::string out = folder.Path().string();
    const PageServer server(web, out + "/server.txt");
    ASSERT_NE(server.Address(), "") << ReadText(out + "/server.txt");

    // At 640 x 480 the page's canvas is the frame's own size.
    const CommandOutcome page = RunCommand(
        "node --experimental-websocket '" KEL_PAGE_DRIVER "' --url '" + server.Address() +
        "quorin.html?hold-scene=3' --out '" + out + "' --window 640x480 --click" +
        " --wait-console 'scene 1 begins at step' --wait-console 'scene 2 begins at step'" +
        " --wait-console 'scene 3 begins at step' --wait-console 'scene 3 held at step' --canvas-png page.png" +
        " --then-press Escape --then-wait 'steps taken: [0-9]+' --timeout 240 2>&1");
    const std::string console = ReadText(out + "/console.txt");
    ASSERT_EQ(page.code, 0) << page.output << "\n" << console;
    std::printf("%s", page.output.c_str());
    // WebGL reports a call it refuses as a warning, not an error.
    EXPECT_EQ(console.find("WebGL"), std::string::npos) << console;
    // The music's marks began scenes 2 and 3, and between them the show took
    // its 60 steps a second (before them the page's first frames, shaders
    // and all, may have cost it time, which the show does not rush to make up).
    std::smatch scene2, scene3;
    const std::regex begins2("scene 2 begins at step ([0-9]+), ([0-9.]+) s");
    const std::regex begins3("scene 3 begins at step ([0-9]+), ([0-9.]+) s");
    ASSERT_TRUE(std::regex_search(page.output, scene2, begins2));
    ASSERT_TRUE(std::regex_search(page.output, scene3, begins3));
    const double steps = std::stod(scene3[1]) - std::stod(scene2[1]);
    const double seconds = std::stod(scene3[2]) - std::stod(scene2[2]);
    ASSERT_GT(seconds, 0.0);
    std::printf("steps a second in the page: %.1f\n", steps / seconds);
    EXPECT_NEAR(steps / seconds, 60.0, 6.0) << scene2[0] << "; " << scene3[0];

    const CommandOutcome capture =
        RunCommand("'" KEL_CAPTURE_PROGRAM "' --data '" KEL_DATA_DIR "' --out '" + out +
                   "/capture' --from-scene 3 --frames 1 2>&1");
    ASSERT_EQ(capture.code, 0) << capture.output;

    platform::RgbImage shown, drawn;
    ASSERT_TRUE(platform::ReadPng(out + "/page.png", &shown));
    ASSERT_TRUE(platform::ReadPng(out + "/capture/frame-00000.png", &drawn));
    KeepPicture("web", "page", shown);
    KeepPicture("web", "capture", drawn);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    const FrameDifference d = CompareFrames(shown, drawn);
    std::printf("page against capture: %.2f levels on average, %.4f of the pixels far apart\n", d.meanLevels,
                d.farShare);
    EXPECT_LT(d.meanLevels, PAGE_MEAN_LEVELS);
    EXPECT_LT(d.farShare, PAGE_FAR_SHARE);
}
