// Module and sample files the sound layer is given: damaged or foreign files
// load as nothing, WAV samples play into the output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sound/Sound.h"
#include "platform/sound/XmLayout.h"
#include "support/NotAFile.h"
#include "tests/tools/music/MusicTestFiles.h"

namespace sound = platform::sound;

namespace {

// The first n bytes as a new vector. n must not exceed bytes.size(), as nothing here checks it.
std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t n)
{
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(n)};
}

TEST(ModuleFiles, EveryCutOffXmIsRefusedAndTheWholeOneIsNot)
{
    const std::vector<std::uint8_t> xm = xmtest::WriteXm(musictest::SyncSong());
    // The complete file comes first as the control: without it, a check that called everything
    // truncated would pass the loop below.
    EXPECT_FALSE(sound::XmFileIsTruncated(xm.data(), xm.size()));
    // From the end of the fixed header on, every shorter file lacks promised bytes.
    for (std::size_t n = 60; n < xm.size(); ++n)
        EXPECT_TRUE(sound::XmFileIsTruncated(xm.data(), n)) << "cut at " << n << " of " << xm.size();
}

TEST(ModuleFiles, MissingDamagedOrForeignFilesLoadAsNothingAndPlayNothing)
{
    TempFolder dir{"kelmusic"};
    const std::vector<std::uint8_t> xm = xmtest::WriteXm(musictest::SyncSong());
    const std::string text = "This is a text file and no module at all.\n";
    // write separates a file that does not exist from one that exists with no bytes; both have an
    // empty bytes member.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool write;
    };
    // The cuts go deeper each time: 17 bytes are just the XM signature, 100 end inside the header,
    // 400 inside the patterns, and the last one lacks only the final 10 bytes of the sample.
    const Case cases[] = {
        {"missing.xm", {}, false},
        {"empty.xm", {}, true},
        {"text.xm", {text.begin(), text.end()}, true},
        {"wave.xm", musictest::SquareWav(), true},
        {"signature-only.xm", Prefix(xm, 17), true},
        {"header-cut.xm", Prefix(xm, 100), true},
        {"patterns-cut.xm", Prefix(xm, 400), true},
        {"sample-cut.xm", Prefix(xm, xm.size() - 10), true},
    };
    // The sound is up before the first load, so a zero handle below comes from the file and not
    // from a closed device.
    ASSERT_TRUE(sound::Init());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        if (c.write) musictest::Write(path, c.bytes);
        const sound::ModuleHandle module = sound::LoadModule(path.c_str());
        EXPECT_EQ(module, 0u);
        // The zero handle is passed on as a careless caller would do. Each step has to refuse it
        // and give 0 or false in turn, so a failed load ends as silence.
        const sound::PlayHandle play = sound::PlayModule(module, 1);
        EXPECT_EQ(play, 0u);
        EXPECT_FALSE(sound::SetMusicSyncCallback(play, musictest::SyncRecorder::Callback));
        EXPECT_FALSE(sound::SetMusicVolume(play, 32));
        EXPECT_FALSE(sound::StopModule(play));
    }
    // A null name counts as a failed load, like a missing file.
    EXPECT_EQ(sound::LoadModule(nullptr), 0u);
    // Names that lead to no regular file are refused at once (a link to
    // /dev/zero would otherwise be read for ever).
    for (NotAFile kind : EVERY_NOT_A_FILE) {
        const std::string path = dir.File(NameOf(kind) + std::string(".xm"));
        ASSERT_TRUE(MakeNotAFile(path, kind)) << path;
        EXPECT_EQ(sound::LoadModule(path.c_str()), 0u) << path;
    }
    // The uncut bytes load after all the refusals, which shows that the cuts caused them and that
    // the failed loads left the layer usable.
    EXPECT_NE(sound::LoadModule(musictest::Write(dir.File("whole.xm"), xm).c_str()), 0u);
    sound::Close();
}

TEST(Samples, AWaveSamplePlaysOnTheAutomaticChannelIntoTheOutput)
{
    TempFolder dir{"kelmusic"};
    const std::string output = dir.File("out.raw");
    // Both variables must be set before Init, because SDL chooses its driver when audio starts.
    // The disk driver writes the mixed output to the named file in place of a device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const std::string wav = musictest::Write(dir.File("square.wav"), musictest::SquareWav());

    ASSERT_TRUE(sound::Init());
    ASSERT_TRUE(sound::StartBackgroundPlay(0));
    ASSERT_TRUE(sound::OpenChannels(32));
    // One of the 32 channels is set aside for automatic use. PlaySample with kAutoChannel fails
    // until this is done, as the next test shows.
    ASSERT_TRUE(sound::AllocAutoEffectChannels(1));
    const sound::SampleHandle sample = sound::LoadWaveSample(wav.c_str(), 0);
    ASSERT_NE(sample, 0u);
    const sound::SamplePlayHandle first = sound::PlaySample(sample, sound::kAutoChannel, 0, 22050, 64, 0);
    EXPECT_NE(first, 0u);
    // One automatic channel: a second sample of equal priority takes it over.
    const sound::SamplePlayHandle second = sound::PlaySample(sample, sound::kAutoChannel, 0, 22050, 64, 0);
    EXPECT_NE(second, 0u);
    // The second play gets its own handle although it uses the same channel, so the first handle
    // does not come to mean the new sound.
    EXPECT_NE(second, first);
    // Mixing goes on in the background and needs time to write something audible. Close comes
    // before the file is read, so that nothing is still being written.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sound::Close();
    EXPECT_TRUE(musictest::Audible(musictest::Read(output)));
}

TEST(Samples, PlayFailsForUnknownSamplesAndChannelsAndWithoutChannels)
{
    TempFolder dir{"kelmusic"};
    const std::string wav = musictest::Write(dir.File("square.wav"), musictest::SquareWav());
    // Loading needs neither Init nor channels; only playing does.
    const sound::SampleHandle sample = sound::LoadWaveSample(wav.c_str(), 1);
    ASSERT_NE(sample, 0u);
    EXPECT_EQ(sound::PlaySample(sample, sound::kAutoChannel, 0, 22050, 64, 0), 0u) << "no channels open";

    // Four channels are numbered 0 to 3, so below 3 plays and 4 is refused. Opening them makes
    // none of them automatic.
    ASSERT_TRUE(sound::OpenChannels(4));
    EXPECT_EQ(sound::PlaySample(sample, sound::kAutoChannel, 0, 22050, 64, 0), 0u) << "no automatic channel";
    EXPECT_NE(sound::PlaySample(sample, 3, 0, 22050, 64, 0), 0u);
    EXPECT_EQ(sound::PlaySample(sample, 4, 0, 22050, 64, 0), 0u);
    EXPECT_EQ(sound::PlaySample(0, 0, 0, 22050, 64, 0), 0u);
    // One handle is loaded so far, so the next number belongs to no sample.
    EXPECT_EQ(sound::PlaySample(sample + 1, 0, 0, 22050, 64, 0), 0u);
    EXPECT_EQ(sound::LoadWaveSample(dir.File("missing.wav").c_str(), 0), 0u);
    EXPECT_EQ(sound::LoadWaveSample(musictest::Write(dir.File("x.wav"), xmtest::WriteXm(musictest::SyncSong())).c_str(), 0), 0u);
    sound::Close();
    // Channel 3 and this handle worked before Close. A caller has to load its samples again after
    // closing.
    EXPECT_EQ(sound::PlaySample(sample, 3, 0, 22050, 64, 0), 0u) << "samples are gone after Close";
}

}  // namespace
