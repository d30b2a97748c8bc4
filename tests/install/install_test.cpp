// `make install DESTDIR=...` into a test's own folder, then what a user does
// with the installed engine: its programs run from anywhere, example 6 and
// the tutorial's program built out of the tree against the CMake package,
// and example 6 against kel3d.pc, each run and its window looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandRun.h"
#include "support/KeptPictures.h"
#include "support/TempFolder.h"
#include "support/XServer.h"

namespace fs = std::filesystem;

namespace {

const std::string SOURCE = KEL_SOURCE_DIR;
const std::string PREFIX = "/usr/local";

// The make that runs this test passes its job server to it: the make started
// here must not take it for its own.
const std::string CLEAN_MAKE = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL ";

// The text of the first fenced block of `language` in a Markdown text.
std::string FirstBlock(const std::string& markdown, const std::string& language)
{
    const std::string fence = "```" + language + "\n";
    const std::size_t start = markdown.find(fence);
    if (start == std::string::npos)
        return {};
    const std::size_t body = start + fence.size();
    const std::size_t end = markdown.find("\n```", body - 1);
    return end == std::string::npos ? std::string() : markdown.substr(body, end + 1 - body);
}

struct Rgb {
    int r, g, b;
};

Rgb At(const platform::RgbImage& shot, int x, int y)
{
    const std::size_t at = (std::size_t(y) * shot.width + x) * 3;
    return {shot.rgb[at], shot.rgb[at + 1], shot.rgb[at + 2]};
}

// Pixels of the frame's middle half (where a framed model turns) for which
// `test` holds.
template <class Test>
int CountInMiddle(const platform::RgbImage& shot, Test test)
{
    int count = 0;
    for (int y = shot.height / 4; y < shot.height * 3 / 4; ++y)
        for (int x = shot.width / 4; x < shot.width * 3 / 4; ++x)
            count += test(At(shot, x, y)) ? 1 : 0;
    return count;
}

class InstalledEngine : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.Running()) << "no X server";
        const CommandOutcome install = RunCommand(CLEAN_MAKE + "make -s -C " + SOURCE + " install BUILD_DIR=" +
                                                  KEL_BINARY_DIR + " DESTDIR=" + stage + " PREFIX=" + PREFIX +
                                                  " 2>&1");
        ASSERT_EQ(install.code, 0) << install.output;
    }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }

    // A folder of the installed tree.
    std::string Installed(const std::string& path) const { return stage + PREFIX + "/" + path; }

    // CMake on a project of the user's, finding the package in the staged tree.
    void BuildWithCMake(const std::string& project, const std::string& build)
    {
        const std::string flags = KEL_SANITIZE_FLAGS;
        const CommandOutcome configure = RunCommand(
            "cmake -S " + project + " -B " + build + " -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=" +
            Installed("") + " -DCMAKE_CXX_COMPILER=" + KEL_CXX_COMPILER + " \"-DCMAKE_CXX_FLAGS=" + flags +
            "\" 2>&1");
        ASSERT_EQ(configure.code, 0) << configure.output;
        const CommandOutcome build_ = RunCommand("cmake --build " + build + " 2>&1");
        ASSERT_EQ(build_.code, 0) << build_.output;
    }

    // Starts `binary` on the test's X server, waits for a frame in which
    // `drawn` holds, then Escape ends it with code 0. The frame.
    template <class Drawn>
    platform::RgbImage RunUntilDrawn(const std::string& binary, const std::vector<std::string>& arguments,
                                     Drawn drawn)
    {
        program = screen.Run(binary, arguments, work.Path().string());
        EXPECT_GT(program, 0);
        const platform::RgbImage shot = screen.WaitForScreen(drawn, 60);
        EXPECT_TRUE(drawn(shot)) << binary << " drew no such frame";
        KeepPicture("install", fs::path(binary).filename().string(), shot);
        // Without a window manager the key goes to the window under the
        // pointer, which a program may still be placing: pressed until it ends.
        int exitCode = -1000;
        for (int attempt = 0; attempt < 5 && exitCode == -1000; ++attempt) {
            EXPECT_TRUE(screen.Xdotool("key Escape"));
            exitCode = WaitForExit(program, 6);
        }
        EXPECT_EQ(exitCode, 0) << binary;
        return shot;
    }

    TempFolder work{"kel-install"};
    const std::string stage = work.Path().string() + "/stage";
    XServer screen{640, 480};
    pid_t program = 0;
};

}  // namespace

TEST_F(InstalledEngine, HoldsTheLibrariesHeadersPackageProgramsAndData)
{
    for (const char* file :
         {"include/kel3d/Version.h", "include/kel3d/engine/world/World.h", "include/kel3d/tools/Globals.h",
          "include/kel3d/platform/window/Window.h", "include/kel3d/engine/render/direct3d/Direct3DRenderer.h",
          "lib/libkel3d.a", "lib/libkeltools.a", "lib/libkel3d_software.a", "lib/libkelplatform_glide.a",
          "lib/cmake/Kel3D/Kel3DConfig.cmake", "lib/cmake/Kel3D/Kel3DConfigVersion.cmake",
          "lib/cmake/Kel3D/Kel3DTargets.cmake", "lib/pkgconfig/kel3d.pc", "bin/quorin", "bin/kelview",
          "bin/kelcapture", "bin/kelinfo", "share/quorin/mir.3ds", "share/quorin/fast.xm"})
        EXPECT_TRUE(fs::exists(Installed(file))) << file;
    // Nothing of the build or the sources beside the headers.
    for (const auto& entry : fs::recursive_directory_iterator(Installed("include")))
        EXPECT_TRUE(!entry.is_regular_file() || entry.path().extension() == ".h") << entry.path();

    for (const char* program : {"quorin", "kelview", "kelcapture", "kelinfo"}) {
        const CommandOutcome version = RunCommand(Installed("bin/") + program + " --version");
        EXPECT_EQ(version.code, 0);
        EXPECT_EQ(version.output, std::string(program) + " 1.0.0\n");
    }
}

TEST_F(InstalledEngine, TheDemoPlaysFromAnyFolderWithTheDataInstalledBesideIt)
{
    // The test's folder holds no show: the installed copy is found from the program.
    RunUntilDrawn(Installed("bin/quorin"), {"--window", "640x480"}, [](const platform::RgbImage& shot) {
        return CountInMiddle(shot, [](Rgb c) { return std::max({c.r, c.g, c.b}) > 96; }) > 200;
    });
}

TEST_F(InstalledEngine, AProgramOfItsOwnBuildsWithTheCMakePackageAndWithPkgConfig)
{
    const std::string build = work.Path().string() + "/own-build";
    BuildWithCMake(SOURCE + "/examples/06-own-program", build);
    const CommandOutcome version = RunCommand(build + "/own-program --version");
    EXPECT_EQ(version.output, "Kel3D 1.0.0\n");

    // A sea-green crystal, lit from one side: faces of a few shades of it.
    auto crystal = [](const platform::RgbImage& shot) {
        std::set<int> shades;
        const int green = CountInMiddle(shot, [&](Rgb c) {
            const bool seaGreen = c.g > 60 && c.g > c.r + 30 && c.b > c.r;
            if (seaGreen)
                shades.insert(c.g);
            return seaGreen;
        });
        return green > 5000 && shades.size() >= 2;
    };
    RunUntilDrawn(build + "/own-program", {}, crystal);

    // Its own handler of the engine's fatal errors: its words and its exit
    // code, where the engine would show a box and end with its own.
    const CommandOutcome stopped = RunCommand("DISPLAY=" + screen.Name() + " SDL_AUDIODRIVER=dummy " + build +
                                              "/own-program --no-camera 2>&1");
    EXPECT_EQ(stopped.code, 3) << stopped.output;
    EXPECT_EQ(stopped.output,
              "own-program: the engine stopped: Kel3D Error: There is no Active Camera (its code 201)\n");

    // The same program through kel3d.pc, everything in one.
    const std::string pkgConfig = "PKG_CONFIG_PATH=" + Installed("lib/pkgconfig") + " pkg-config";
    const CommandOutcome flags = RunCommand(pkgConfig + " --cflags --libs kel3d 2>&1");
    ASSERT_EQ(flags.code, 0) << flags.output;
    EXPECT_EQ(RunCommand(pkgConfig + " --modversion kel3d").output, "1.0.0\n");
    const std::string flagLine = flags.output.substr(0, flags.output.find('\n'));
    const CommandOutcome compile =
        RunCommand(std::string(KEL_CXX_COMPILER) + " -std=c++20 " + KEL_SANITIZE_FLAGS + " " + SOURCE +
                   "/examples/06-own-program/main.cpp " + flagLine + " -o " + work.Path().string() + "/by-pkg-config 2>&1");
    ASSERT_EQ(compile.code, 0) << compile.output;
    RunUntilDrawn(work.Path().string() + "/by-pkg-config", {}, crystal);
}

TEST_F(InstalledEngine, TheTutorialsProgramBuildsAsWrittenAndShowsTheStation)
{
    // The tutorial's two files, as its reader copies them into an empty folder.
    const std::string tutorial = ReadText(SOURCE + "/docs/first-program.md");
    const std::string project = work.Path().string() + "/first";
    fs::create_directories(project);
    const std::string cmakeLists = FirstBlock(tutorial, "cmake"), mainCpp = FirstBlock(tutorial, "cpp");
    ASSERT_FALSE(cmakeLists.empty());
    ASSERT_FALSE(mainCpp.empty());
    ASSERT_TRUE(WriteBytes(project + "/CMakeLists.txt", cmakeLists));
    ASSERT_TRUE(WriteBytes(project + "/main.cpp", mainCpp));
    BuildWithCMake(project, project + "/build");

    // The station on the slate background, lit: many colours in the middle,
    // the background in the corners.
    RunUntilDrawn(project + "/build/first", {Installed("share/quorin/mir.3ds")}, [](const platform::RgbImage& shot) {
        std::set<int> colours;
        const Rgb corner = At(shot, 2, 2);
        const int model = CountInMiddle(shot, [&](Rgb c) {
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
            return std::abs(c.r - corner.r) + std::abs(c.g - corner.g) + std::abs(c.b - corner.b) > 40;
        });
        return corner.b > corner.r && model > 3000 && colours.size() > 50;
    });
}

// A file manager's thumbnailer run: the installed entry's command line, its
// %i, %o and %s filled in, with no display and a home that cannot be written.
TEST_F(InstalledEngine, TheThumbnailerDrawsAModelAsAFileManagerRunsIt)
{
    const std::string entry = ReadText(Installed("share/thumbnailers/kelview.thumbnailer"));
    const std::size_t exec = entry.find("\nExec=");
    ASSERT_NE(exec, std::string::npos) << entry;
    std::istringstream words(entry.substr(exec + 6, entry.find('\n', exec + 1) - exec - 6));

    // The station and its pictures in a folder whose name has a space.
    const std::string models = work.Path().string() + "/My models";
    fs::create_directories(models);
    for (const char* file : {"mir.3ds", "mirhull.bmp", "mirpanel.bmp", "mirfoil.bmp"})
        fs::copy_file(Installed("share/quorin/") + file, models + "/" + file);
    const std::string home = work.Path().string() + "/home";
    ASSERT_TRUE(WriteBytes(home, std::string("not a folder")));
    const std::string thumbnail = work.Path().string() + "/thumbnail.png";

    std::string command = "env -i HOME='" + home + "' PATH='" + Installed("bin") + ":/usr/bin:/bin'";
    for (std::string word; words >> word;) {
        if (word == "%i")
            word = models + "/mir.3ds";
        else if (word == "%o")
            word = thumbnail;
        else if (word == "%s")
            word = "128";
        command += " '" + word + "'";
    }
    const CommandOutcome run = RunCommand(command + " 2>&1");
    ASSERT_EQ(run.code, 0) << command << "\n" << run.output;

    platform::RgbImage picture;
    ASSERT_TRUE(platform::ReadPng(thumbnail, &picture));
    EXPECT_EQ(picture.width, 128);
    EXPECT_EQ(picture.height, 96);
    std::set<int> colours;
    for (std::size_t at = 0; at + 2 < picture.rgb.size(); at += 3)
        colours.insert((picture.rgb[at] << 16) | (picture.rgb[at + 1] << 8) | picture.rgb[at + 2]);
    EXPECT_GT(colours.size(), 20u) << "a thumbnail of one colour";
    KeepPicture("install", "thumbnail", picture);
}

// The desktop tells the three kinds of model by their names and first bytes,
// and a PGP key that ends in .asc stays a PGP key.
TEST_F(InstalledEngine, TheDesktopKnowsTheModelFilesKinds)
{
    const std::string mime = Installed("share/mime");
    ASSERT_EQ(RunCommand("update-mime-database '" + mime + "' 2>&1").code, 0);
    const std::string files = work.Path().string() + "/files";
    fs::create_directories(files);
    fs::copy_file(Installed("share/quorin/mir.3ds"), files + "/station.3ds");
    fs::copy_file(Installed("share/quorin/nuage.ase"), files + "/clouds.ase");
    ASSERT_TRUE(WriteBytes(files + "/box.asc", std::string("Named object: \"Box\"\nTri-mesh, Vertices: 0     Faces: 0\n")));
    ASSERT_TRUE(WriteBytes(files + "/key.asc", std::string("-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQINBF\n")));
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {{"station.3ds", "image/x-3ds"},
                 {"clouds.ase", "model/x-ase"},
                 {"box.asc", "model/x-asc"},
                 {"key.asc", "application/pgp-keys"}};
    for (const auto& c : cases) {
        const CommandOutcome kind =
            RunCommand("XDG_DATA_DIRS='" + Installed("share") + ":/usr/share' gio info -a standard::content-type '" +
                       files + "/" + c.file + "' 2>&1");
        EXPECT_NE(kind.output.find(std::string("standard::content-type: ") + c.kind + "\n"), std::string::npos)
            << c.file << ":\n" << kind.output;
    }
}
