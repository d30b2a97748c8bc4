#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <fstream>
#include <vector>

#include "DataFiles.h"

namespace {

openmpt::module Load()
{
    std::ifstream file(data::Path("fast.xm"), std::ios::binary);
    return openmpt::module(file);
}

struct SyncMark {
    int order, row;
    double seconds;
};

std::vector<SyncMark> SyncMarks(openmpt::module& mod)
{
    std::vector<SyncMark> marks;
    for (int o = 0; o < mod.get_num_orders(); ++o) {
        int p = mod.get_order_pattern(o);
        for (int r = 0; r < mod.get_pattern_num_rows(p); ++r)
            for (int c = 0; c < mod.get_num_channels(); ++c)
                if (mod.format_pattern_row_channel_command(p, r, c, openmpt::module::command_effect) == "W")
                    marks.push_back({o, r, mod.set_position_order_row(o, r)});
    }
    return marks;
}

double Rms(const std::vector<float>& s)
{
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return std::sqrt(sum / s.size());
}

}  // namespace

TEST(Music, LoadsAsALongFastModule)
{
    auto mod = Load();
    EXPECT_EQ(mod.get_metadata("type"), "xm");
    EXPECT_GE(mod.get_duration_seconds(), 120.0);
    EXPECT_LE(mod.get_duration_seconds(), 180.0);
    EXPECT_GE(mod.get_num_instruments(), 8);
    EXPECT_GE(mod.get_num_channels(), 8);
    // Speed 5 at 150 BPM: a row every 1/12 s, a beat of four rows at 180 a minute.
    EXPECT_EQ(mod.get_current_speed(), 5);
    EXPECT_EQ(mod.get_current_tempo(), 150);
}

// Three W commands on section changes: the logo has settled, the descent is over, the explosions have had
// their seconds.
TEST(Music, SyncMarksFallOnSectionStarts)
{
    auto mod = Load();
    auto marks = SyncMarks(mod);
    ASSERT_EQ(marks.size(), 3u);
    const int orders[3] = {1, 2, 4};
    const double seconds[3] = {64 / 12.0, 128 / 12.0, 256 / 12.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(marks[i].order, orders[i]);
        EXPECT_EQ(marks[i].row, 0);
        EXPECT_NEAR(marks[i].seconds, seconds[i], 1e-6);
        int p = mod.get_order_pattern(marks[i].order);
        EXPECT_NE(mod.format_pattern_row_channel(p, 0, 9).find('W'), std::string::npos);
    }
}

// The show's frames at 60 a second: scene 1 ends with the first mark, scenes 2 and 3 last 160 and 100 frames,
// scene 4 ends on the first pass after the second mark on which the station crosses x = 0 (pass 135, the one
// with the station behind the viewer), scene 5 lasts 325 frames, scene 6 ends with the third mark.
TEST(Music, SyncMarksMatchTheSceneTimes)
{
    auto mod = Load();
    auto marks = SyncMarks(mod);
    ASSERT_EQ(marks.size(), 3u);
    double frame[3];
    for (int i = 0; i < 3; ++i)
        frame[i] = marks[i].seconds * 60;
    EXPECT_GE(marks[0].seconds, 4.0);
    EXPECT_LE(marks[0].seconds, 6.0);
    double scene3 = frame[0] + 1 + 160, scene4 = scene3 + 100, scene5 = scene4 + 134, scene6 = scene5 + 325;
    EXPECT_GT(frame[1], scene4) << "after the descent";
    EXPECT_LT(frame[1], scene5 - 30) << "in time to bring in the ships before the station's first crossing";
    EXPECT_GT(frame[2], scene6 + 120) << "explosions seen for a few seconds";
    EXPECT_LT(frame[2], scene6 + 360);
}

TEST(Music, SoundsFromTheStartWithoutClipping)
{
    auto mod = Load();
    const int rate = 44100;
    std::vector<float> left(rate * 8), right(rate * 8);
    size_t done = 0;
    while (done < left.size()) {
        size_t n = mod.read(rate, std::min<size_t>(4096, left.size() - done), left.data() + done, right.data() + done);
        ASSERT_GT(n, 0u);
        done += n;
    }
    std::vector<float> intro(left.begin(), left.begin() + rate * 5), groove(left.begin() + rate * 6, left.end());
    EXPECT_GT(Rms(intro), 0.01) << "the intro is heard";
    EXPECT_GT(Rms(groove), 2 * Rms(intro)) << "the drums come in";
    float peak = 0;
    for (size_t i = 0; i < left.size(); ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    EXPECT_LT(peak, 1.0f);
}
