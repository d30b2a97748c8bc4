// The show over a data folder in which one file is removed, cut short or
// replaced by garbage of its own length. Whatever the file and the damage, the
// show either plays (its first frames, then every mesh it holds drawn once) or
// ends through the error box with a message that names the file, and the exit
// code of that failure: never a signal, a hang or a sanitizer report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo/DemoTimeline.h"
#include "demo/LockStepMusic.h"
#include "demo/ShowModels.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Mesh.h"
#include "engine/world/World.h"
#include "platform/window/MessageBox.h"
#include "support/DataFolderCopy.h"
#include "tools/Globals.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

enum class Damage { Removed, FirstBytes, Middle, OneByteShort, Garbage };

// What the show does with the damaged file.
enum class Outcome {
    Plays,            // as with good data
    WaitsForMusic,    // plays, after one line saying it will wait at the first mark
    NoModel,          // "Quorin Error", the mesh check's exit code
    NoPicture,        // "KelVideo Error", 15
};

constexpr Outcome P = Outcome::Plays, W = Outcome::WaitsForMusic, M = Outcome::NoModel, B = Outcome::NoPicture;

// A cut at this length keeps a file's first bytes: inside every format's header.
constexpr std::size_t FIRST_BYTES = 16;
constexpr long FRAMES = 5;
// Far beyond the few seconds a case takes, even in the sanitizer build.
constexpr unsigned HANG_SECONDS = 120;

struct DataFile {
    const char* name;
    // Removed, first bytes, middle, one byte short, garbage.
    Outcome outcome[5];
};

// Every file of the data folder. The textures are loaded with the models that
// name them, so the show stops at the first picture it cannot read. A model
// cut in the middle still gives its mesh, in part, except "dorne.3ds", whose
// second ship is in the half cut off.
const DataFile DATA_FILES[] = {
    {"boulemap.ase", {M, M, P, P, M}},   {"nuage.ase", {M, M, P, P, M}},      {"Lune.ase", {M, M, P, P, M}},
    {"mir.3ds", {M, M, P, P, M}},        {"dorne.3ds", {M, M, M, P, M}},      {"quorin.3ds", {M, M, P, P, M}},
    {"velt.3ds", {M, M, P, P, M}},       {"marrowin.3ds", {M, M, P, P, M}},   {"ostrakon.3ds", {M, M, P, P, M}},
    {"fast.xm", {W, W, W, W, W}},        {"ciel1b.bmp", {B, B, B, B, B}},     {"boulemap.bmp", {B, B, B, B, B}},
    {"nuage.bmp", {B, B, B, B, B}},      {"lune.bmp", {B, B, B, B, B}},       {"mirhull.bmp", {B, B, B, B, B}},
    {"mirpanel.bmp", {B, B, B, B, B}},   {"mirfoil.bmp", {B, B, B, B, B}},    {"dornehull.bmp", {B, B, B, B, B}},
    {"dorneglass.bmp", {B, B, B, B, B}}, {"dorneglow.bmp", {B, B, B, B, B}},  {"quorin.bmp", {B, B, B, B, B}},
    {"velt.bmp", {B, B, B, B, B}},       {"marrowin.bmp", {B, B, B, B, B}},   {"ostrakon.bmp", {B, B, B, B, B}},
};

const char* const DAMAGE_NAMES[] = {"Removed", "FirstBytes", "Middle", "OneByteShort", "Garbage"};

// The cases' names in the test list.
void PrintTo(const DataFile& file, std::ostream* out) { *out << file.name; }
void PrintTo(Damage damage, std::ostream* out) { *out << DAMAGE_NAMES[int(damage)]; }

std::vector<char> ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same garbage for the same file every run.
std::vector<char> Garbage(std::size_t size, const std::string& name)
{
    std::seed_seq seed(name.begin(), name.end());
    std::mt19937 random(seed);
    std::vector<char> bytes(size);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

void Spoil(const DataFolderCopy& data, const std::string& name, Damage damage)
{
    std::vector<char> bytes = ReadWhole(std::filesystem::path(KEL_DATA_DIR) / name);
    ASSERT_GT(bytes.size(), FIRST_BYTES) << name;
    switch (damage) {
    case Damage::Removed: data.Remove(name); return;
    case Damage::FirstBytes: bytes.resize(FIRST_BYTES); break;
    case Damage::Middle: bytes.resize(bytes.size() / 2); break;
    case Damage::OneByteShort: bytes.pop_back(); break;
    case Damage::Garbage: bytes = Garbage(bytes.size(), name); break;
    }
    data.Replace(name, bytes);
}

// Draws the first frames of the show, keeping hold of its world.
class ShortShow : public DemoHost {
public:
    void ShowBuilt(World& world) override { world_ = &world; }

    bool FrameDrawn() override
    {
        music_.AdvanceOneFrame();
        kelApp.PumpMessage();
        return ++frames_ < FRAMES;
    }

    // Every mesh the files gave, drawn where the set-up left it: the show
    // itself draws most of them only after its first mark.
    void DrawEveryMesh()
    {
        if (!world_)
            return;
        for (int i = 0; i < world_->GetMeshCount(); ++i)
            world_->GetMesh(i)->enabled = 1;
        world_->Render();
    }

private:
    World* world_ = nullptr;
    long frames_ = 0;
    LockStepMusic music_;
};

// Runs in the death test's child: ends the process whatever happens.
[[noreturn]] void PlayShowIn(const std::string& folder)
{
    alarm(HANG_SECONDS);
    platform::SetMessageBoxesEnabled(false);
    // The software renderer needs no desktop, and the toolkit starts in half
    // the time without one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir(folder.c_str()) != 0)
        std::exit(100);
    StartToolkitForRecording();
    ShortShow host;
    // Never destroyed, as in the demo: the world keeps pointing at it.
    static Renderer* renderer = new SoftwareRenderer;
    DemoTimeline(renderer, host);
    host.DrawEveryMesh();
    std::exit(0);
}

struct Expected {
    int code;
    std::string said;  // a line on standard error
};

Expected ExpectedOf(Outcome outcome, const std::string& name)
{
    switch (outcome) {
    case Outcome::Plays: return {0, ""};
    case Outcome::WaitsForMusic:
        return {0, "Cannot load the music module " + name + ": the show will wait at its first mark\n"};
    case Outcome::NoModel:
        return {MISSING_MODEL_EXIT, "Quorin Error: Missing or damaged model file : " + name + "\n"};
    case Outcome::NoPicture: return {15, "KelVideo Error: Cannot get image file : " + name + "\n"};
    }
    return {-1, ""};
}

class DamagedData : public ::testing::TestWithParam<std::tuple<DataFile, Damage>> {};

TEST_P(DamagedData, PlaysOrEndsWithAMessageThatNamesTheFile)
{
    const auto& [file, damage] = GetParam();
    DataFolderCopy data(KEL_DATA_DIR);
    Spoil(data, file.name, damage);
    const Expected expected = ExpectedOf(file.outcome[int(damage)], file.name);

    EXPECT_EXIT(PlayShowIn(data.Path().string()), ::testing::ExitedWithCode(expected.code),
                AllOf(HasSubstr(expected.said), Not(HasSubstr("Sanitizer")), Not(HasSubstr("runtime error"))));
}

INSTANTIATE_TEST_SUITE_P(
    EveryFile, DamagedData,
    ::testing::Combine(::testing::ValuesIn(DATA_FILES),
                       ::testing::Values(Damage::Removed, Damage::FirstBytes, Damage::Middle, Damage::OneByteShort,
                                         Damage::Garbage)),
    [](const auto& info) {
        std::string name = std::string(std::get<0>(info.param).name) + "_" + DAMAGE_NAMES[int(std::get<1>(info.param))];
        for (char& c : name)
            if (c == '.')
                c = '_';
        return name;
    });

// The table above holds every file the generator writes, and no other.
TEST(DamagedData, TheTableHoldsEveryDataFile)
{
    std::set<std::string> listed, written;
    for (const DataFile& file : DATA_FILES)
        listed.insert(file.name);
    std::stringstream names(KEL_DATA_FILES);
    for (std::string name; std::getline(names, name, ',');)
        written.insert(name);
    EXPECT_EQ(listed, written);
}

}  // namespace
