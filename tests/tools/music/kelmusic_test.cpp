// The global music object over the sound layer: start-up order and values,
// the sync count, module changes, stopping, and the sample failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/sound/Sound.h"
#include "tests/tools/music/MusicTestFiles.h"
#include "tools/Globals.h"

namespace sound = platform::sound;
using musictest::ReadLines;
using Lines = std::vector<std::string>;

namespace {

// Fixture around the global kelMusic object. Every test gets its own folder and its own log, to
// which the sound layer adds one line per call; the tests compare those lines to check calls and
// their order.
class KelMusicTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The log is named before Reset runs, so the Close from its Stop becomes the first line. A
        // test that compares the whole log has to delete the file first.
        setenv("KEL_SOUND_LOG", log.c_str(), 1);
        Reset();
    }
    void TearDown() override
    {
        // Playback is stopped here, while the folder with the modules and the log still exists;
        // the members are destroyed only after TearDown.
        Reset();
        unsetenv("KEL_SOUND_LOG");
    }
    // The tests share the one global object when they run in one process.
    static void Reset()
    {
        // Stop comes first because it looks at the module handle to decide whether background play
        // must be stopped. It leaves that handle set, so the lines below clear it by hand.
        kelMusic.Stop();
        kelMusic.module = 0;
        kelMusic.playHandle = 0;
        kelMusic.sampleCount = 0;
        // Cleared after Stop, since a module still playing would go on counting from its own
        // thread.
        kelMusic.syncCount = 0;
    }
    std::string Module(const char* name, std::uint8_t firstInfo = 0x11)
    {
        // The song has five syncs a pass, and firstInfo is the infobyte of the first one. Two
        // modules with different values can so be told apart by ear of the callback.
        return musictest::Write(dir.File(name), xmtest::WriteXm(musictest::SyncSong(firstInfo)));
    }
    static std::uint32_t WaitForSyncs(std::uint32_t atLeast)
    {
        // Polls every 5 ms for at most 10 s. On a timeout the last count seen is returned, which
        // may be below atLeast, so the caller has to check the result.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::uint32_t seen = kelMusic.syncCount.load();
        while (seen < atLeast && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::uint32_t now = kelMusic.syncCount.load();
            EXPECT_GE(now, seen) << "the count only grows";
            seen = now;
        }
        return seen;
    }
    Lines LogSinceReset()
    {
        Lines lines = ReadLines(log);
        // At most one line is dropped; with an empty log the minimum is 0 and nothing is erased.
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(std::min<std::size_t>(lines.size(), 1)));  // Reset's Close
        return lines;
    }

    // Declared before log, whose initialiser calls dir.File.
    TempFolder dir{"kelmusic"};
    std::string log = dir.File("sound.log");
};

// The lines that Start logs after the options and the optional Config. The first one names the
// driver, so the expectation holds only where the sound layer ends up on the dummy driver.
const Lines kStartAfterConfig = {"Init dummy 44100 Hz", "StartBackgroundPlay 0", "OpenChannels 32",
                                 "AllocAutoEffectChannels 1"};

TEST_F(KelMusicTest, StartSetsTheFixedOptionsAndAsksForSetUpOnlyWithoutNoConfig)
{
    for (int noConfig : {1, 0}) {
        SCOPED_TRACE(noConfig);
        // Drops the Close from SetUp and the lines of the previous round, so the comparison below
        // covers this Start alone.
        std::remove(log.c_str());
        kelMusic.Start(noConfig);
        Lines expected = {"Startup", "SetOption 1 44100", "SetOption 3 1000"};
        // Config belongs after both options and before Init, which is why it is inserted between
        // the two halves of the list.
        if (noConfig == 0) expected.push_back("Config");
        expected.insert(expected.end(), kStartAfterConfig.begin(), kStartAfterConfig.end());
        EXPECT_EQ(ReadLines(log), expected);
        kelMusic.Stop();
    }
}

TEST_F(KelMusicTest, TheSyncCountFollowsTheMusicFromAnotherThread)
{
    kelMusic.Start(1);
    kelMusic.PlayModule(Module("sync.xm").c_str());
    // Zero is the failure value of both handles. Ending here saves the ten second wait for syncs
    // that could not come.
    ASSERT_NE(kelMusic.module, 0u);
    ASSERT_NE(kelMusic.playHandle, 0u);
    // Five syncs a pass: two passes and a bit show the count keeps going round.
    EXPECT_GE(WaitForSyncs(12), 12u);
}

TEST_F(KelMusicTest, AModuleThatIsMissingDamagedOrNoModulePlaysNothingAndLeavesTheCount)
{
    const std::vector<std::uint8_t> whole = xmtest::WriteXm(musictest::SyncSong());
    // Cutting 40 bytes off the end leaves the header intact, so this file looks like a module
    // until its promised length is checked.
    const std::string damaged =
        musictest::Write(dir.File("cut.xm"), std::vector<std::uint8_t>(whole.begin(), whole.end() - 40));
    const std::string text = musictest::Write(dir.File("text.xm"), {'n', 'o', 't', ' ', 'x', 'm'});
    kelMusic.Start(1);
    // A value other than 0 shows two things at once: a failed PlayModule neither resets the count
    // nor starts anything that adds to it.
    kelMusic.syncCount = 7;
    for (const std::string& file : {dir.File("missing.xm"), damaged, text}) {
        SCOPED_TRACE(file);
        kelMusic.PlayModule(file.c_str());
        EXPECT_EQ(kelMusic.module, 0u);
        EXPECT_EQ(kelMusic.playHandle, 0u);
    }
    // Syncs are counted on another thread, so a module that played by mistake needs some time to
    // show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(kelMusic.syncCount.load(), 7u);
}

TEST_F(KelMusicTest, ChangeModuleEndsWithTheNewModuleAtVolume63)
{
    kelMusic.Start(1);
    kelMusic.PlayModule(Module("first.xm", 0xA1).c_str());
    // Waits until the first module has really been heard, so that ChangeModule replaces a running
    // module and not one that is still starting.
    ASSERT_GE(WaitForSyncs(1), 1u);
    const sound::ModuleHandle first = kelMusic.module;

    kelMusic.ChangeModule(Module("second.xm", 0xB2).c_str());
    EXPECT_NE(kelMusic.module, first);
    EXPECT_EQ(sound::MusicVolume(kelMusic.playHandle), 63);
    // The count is read after the change and compared with itself, so syncs of the first module
    // cannot satisfy the check.
    const std::uint32_t before = kelMusic.syncCount.load();
    EXPECT_GT(WaitForSyncs(before + 1), before) << "the new module counts too";

    // The first sync of a pass carries the module's own infobyte.
    musictest::SyncRecorder::Instance().Clear();
    // The recorder keeps the infobytes, which the plain count does not. Five syncs make a whole
    // pass from any starting row, so 0xB2, which comes once a pass, must be among them, and 0xA1
    // must not appear.
    ASSERT_TRUE(sound::SetMusicSyncCallback(kelMusic.playHandle, musictest::SyncRecorder::Callback));
    const std::vector<musictest::Sync> heard = musictest::SyncRecorder::Instance().WaitFor(5);
    const bool fromSecond = std::any_of(heard.begin(), heard.end(), [](const musictest::Sync& s) {
        return std::get<0>(s) == 0xB2;
    });
    EXPECT_TRUE(fromSecond);
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const musictest::Sync& s) { return std::get<0>(s) == 0xA1; }));
}

TEST_F(KelMusicTest, StopClosesEveryTimeAndStopsBackgroundPlayOnlyWithAModule)
{
    struct Case {
        bool withModule;
        Lines expected;
    };
    // With a module the second Stop logs StopBackgroundPlay again, because the handle stays set
    // after the first. Code that calls Stop twice relies on the repeat doing no harm.
    const Case cases[] = {
        {false, {"Close", "Close"}},
        {true, {"StopBackgroundPlay", "Close", "StopBackgroundPlay", "Close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withModule);
        Reset();
        kelMusic.Start(1);
        if (c.withModule) kelMusic.PlayModule(Module("sync.xm").c_str());
        // Removed after Start and PlayModule, so that only the two Stop calls are left to compare.
        std::remove(log.c_str());
        kelMusic.Stop();  // window destruction
        EXPECT_STREQ(sound::DriverName(), "") << "closed";
        kelMusic.Stop();  // exit
        EXPECT_EQ(ReadLines(log), c.expected);
    }
}

TEST_F(KelMusicTest, SamplesLoadIntoTheNextSlotAndPlay)
{
    const std::string wav = musictest::Write(dir.File("square.wav"), musictest::SquareWav());
    kelMusic.Start(1);
    kelMusic.LoadSample(wav.c_str());
    kelMusic.LoadSample(wav.c_str());
    EXPECT_EQ(kelMusic.sampleCount, 2);
    EXPECT_NE(kelMusic.samples[0], 0u);
    // The same file loaded twice gives two handles; samples are not shared by name.
    EXPECT_NE(kelMusic.samples[1], kelMusic.samples[0]);
    kelMusic.PlaySample(1);
    // The logged numbers follow the argument order of sound::PlaySample, so 65535 is in the
    // channel's place. Index 1 is the second slot, as slots count from 0.
    EXPECT_EQ(ReadLines(log).back(), "PlaySample " + std::to_string(kelMusic.samples[1]) + " 65535 0 22050 64 0 -> 1");
}

using KelMusicDeathTest = KelMusicTest;

TEST_F(KelMusicDeathTest, ASampleThatCannotBeLoadedEndsWith155)
{
    // A module under a .wav name: the contents decide whether it loads, not the extension.
    const std::string notWav = Module("not-a-wave.wav");
    for (const std::string& file : {dir.File("missing.wav"), notWav}) {
        SCOPED_TRACE(file);
        // The statement runs in a child process, so sampleCount in this process stays 0 and both
        // rounds aim at slot 0. The exit codes 1 and 2 are reached only if LoadSample returns, and
        // either one fails the match with 155.
        EXPECT_EXIT(
            {
                kelMusic.LoadSample(file.c_str());
                // The failed handle went into the slot before the exit.
                std::exit(kelMusic.samples[0] == 0 ? 1 : 2);
            },
            testing::ExitedWithCode(155), "KelMusic Error: Couldn't load WAV file");
    }
}

TEST_F(KelMusicDeathTest, AFullSampleTableIsALoadFailureNotAnOverrun)
{
    // The table is marked full without loading anything. As the WAV file itself is good, the
    // missing slot is the one reason left for the failure.
    kelMusic.sampleCount = KelMusic::kMaxSamples;
    const std::string wav = musictest::Write(dir.File("square.wav"), musictest::SquareWav());
    EXPECT_EXIT(kelMusic.LoadSample(wav.c_str()), testing::ExitedWithCode(155),
                "KelMusic Error: Couldn't load WAV file");
}

TEST_F(KelMusicDeathTest, ASampleThatCannotBePlayedEndsWith155)
{
    const std::string wav = musictest::Write(dir.File("square.wav"), musictest::SquareWav());
    // Loading works without Start. Index 0 therefore holds a good sample, and its round can fail
    // only for want of a channel.
    kelMusic.LoadSample(wav.c_str());
    // Without Start there are no channels to play on; outside the table there is no sample.
    for (int index : {0, 300, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EXIT(kelMusic.PlaySample(index), testing::ExitedWithCode(155), "KelMusic Error: Couldn't play Sample");
    }
}

}  // namespace
