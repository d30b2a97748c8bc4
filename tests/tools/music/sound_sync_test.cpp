// Module playback on the sound layer: sync commands reach the callback at
// their rows, in order, again after every loop, and the output is audible.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/sound/Sound.h"
#include "tests/tools/music/MusicTestFiles.h"

namespace sound = platform::sound;
using musictest::Sync;
using musictest::SyncRecorder;

namespace {

// The parameter is the song's restart position. The fixture plays into a file through the disk
// driver, so a test can check both the callbacks and the sound that came out.
class SoundSync : public testing::TestWithParam<int> {
protected:
    // The recorder is one instance for the whole process, so syncs left from an earlier test would
    // otherwise stand at the front of the list.
    void SetUp() override { SyncRecorder::Instance().Clear(); }
    // The test closes the sound itself on success; this call covers a test that a failed ASSERT
    // ended early.
    void TearDown() override { sound::Close(); }

    void StartOnDisk()
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        // The calls follow the order KelMusic::Start uses: options before Init, channels after it.
        // A failed ASSERT here leaves only this helper, not the test that called it.
        sound::Startup();
        ASSERT_TRUE(sound::SetOption(sound::kOptionMixRate, 44100));
        ASSERT_TRUE(sound::SetOption(sound::kOptionMixBufferLength, 1000));
        ASSERT_TRUE(sound::Init());
        // Init can succeed on the dummy driver when the wanted one does not start. The output file
        // would then be missing, so the driver's name is checked as well.
        ASSERT_STREQ(sound::DriverName(), "disk");
        ASSERT_TRUE(sound::StartBackgroundPlay(0));
        ASSERT_TRUE(sound::OpenChannels(32));
        ASSERT_TRUE(sound::AllocAutoEffectChannels(1));
    }

    TempFolder dir{"kelmusic"};
    std::string output = dir.File("out.raw");
};

// Restart positions 0 and 1: after the song ends, the syncs start over from there.
TEST_P(SoundSync, FiresOncePerCommandAtItsRowInOrderAndAgainAfterTheLoop)
{
    xmtest::Song song = musictest::SyncSong();
    // Set before the song is written and before the expected list is made, so the file and the
    // expectation use the same restart position.
    song.restart = GetParam();
    const std::string file = musictest::Write(dir.File("sync.xm"), xmtest::WriteXm(song));
    StartOnDisk();

    const sound::ModuleHandle module = sound::LoadModule(file.c_str());
    ASSERT_NE(module, 0u);
    const sound::PlayHandle play = sound::PlayModule(module, 1);
    ASSERT_NE(play, 0u);
    // Set directly after PlayModule, because the expected list begins with the very first sync of
    // the song.
    ASSERT_TRUE(sound::SetMusicSyncCallback(play, SyncRecorder::Callback));

    // Two whole passes and the start of a third: five syncs a pass from the start.
    const std::vector<Sync> expected = musictest::ExpectedSyncs(song, 13);
    std::vector<Sync> got = SyncRecorder::Instance().WaitFor(expected.size());
    // The song keeps looping while the recorder is read, so there may be more than 13 entries. The
    // minimum stops resize from filling a list that is too short with empty entries.
    got.resize(std::min(got.size(), expected.size()));
    EXPECT_EQ(got, expected);

    // This succeeds because a looping play is still running; the play in the next test has ended
    // by itself, and there the same call gives false.
    ASSERT_TRUE(sound::StopModule(play));
    ASSERT_TRUE(sound::StopBackgroundPlay());
    ASSERT_TRUE(sound::Close());
    EXPECT_TRUE(musictest::Audible(musictest::Read(output)));
}

INSTANTIATE_TEST_SUITE_P(RestartPositions, SoundSync, testing::Values(0, 1));

TEST(SoundSyncOnce, ANonLoopingSongReachesEachCommandOnceThenFallsSilent)
{
    SyncRecorder::Instance().Clear();
    TempFolder dir{"kelmusic"};
    const xmtest::Song song = musictest::SyncSong();
    const std::string file = musictest::Write(dir.File("once.xm"), xmtest::WriteXm(song));
    ASSERT_TRUE(sound::Init());
    ASSERT_TRUE(sound::StartBackgroundPlay(0));
    // The last argument 0 plays the song once; the tests that need it to loop pass 1.
    const sound::PlayHandle play = sound::PlayModule(sound::LoadModule(file.c_str()), 0);
    ASSERT_TRUE(sound::SetMusicSyncCallback(play, SyncRecorder::Callback));

    const std::vector<Sync> onePass = musictest::ExpectedSyncs(song, 5);
    // The song lasts 0.4 s; wait for a sixth call that must never come.
    EXPECT_EQ(SyncRecorder::Instance().WaitFor(6, std::chrono::milliseconds(1500)), onePass);
    EXPECT_FALSE(sound::StopModule(play)) << "the play ends with its song";
    sound::Close();
}

TEST(SoundDevice, WithoutAnAudioDeviceItKeepsTimeOnTheDummyDriverAndSaysSoOnce)
{
    SyncRecorder::Instance().Clear();
    TempFolder dir{"kelmusic"};
    const std::string file = musictest::Write(dir.File("sync.xm"), xmtest::WriteXm(musictest::SyncSong()));
    // SDL knows no driver of this name, so opening audio fails on every machine, with or without a
    // sound card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    testing::internal::CaptureStderr();
    const bool up = sound::Init();
    // The capture ends before the first ASSERT, so a failure cannot leave stderr redirected for
    // later tests.
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(up);
    EXPECT_STREQ(sound::DriverName(), "dummy");
    EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    // One line break means one message, even if several attempts to open a device fail.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    ASSERT_TRUE(sound::StartBackgroundPlay(0));
    const sound::PlayHandle play = sound::PlayModule(sound::LoadModule(file.c_str()), 1);
    ASSERT_TRUE(sound::SetMusicSyncCallback(play, SyncRecorder::Callback));
    // One full pass of syncs arrives although nothing is heard: the dummy driver still asks for
    // sound data at playing speed, and the song moves on with it.
    EXPECT_EQ(SyncRecorder::Instance().WaitFor(5).size() >= 5, true);
    sound::Close();
}

}  // namespace
