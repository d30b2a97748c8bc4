#pragma once
// Files and recorders shared by the music tests: the small modules and WAV
// files they play, and a thread-safe log of sync calls.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/tools/music/XmWriter.h"

namespace musictest {

// SDL opens a D-Bus connection with its audio (and video) subsystem; without a
// session bus, libdbus autolaunches one through X11 and leaks a buffer doing
// so, which LeakSanitizer reports under Xvfb. The tests need no D-Bus.
inline const bool kNoDbusAutolaunch = setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0) == 0;

inline std::string Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    WriteBytes(path, bytes);
    return path;
}

inline std::vector<std::uint8_t> Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Three orders (patterns 0, 1, 0) of 20 ms rows, a note held throughout, and
// W commands on both channels, two of them on the same row.
inline xmtest::Song SyncSong(std::uint8_t firstInfo = 0x11)
{
    xmtest::Song song;
    song.orders = {0, 1, 0};
    song.AddPattern(8);
    song.AddPattern(4);
    song.At(0, 0, 0) = {49, 1, 0, 0, 0};
    song.At(0, 2, 1) = {0, 0, 0, xmtest::kEffectSync, firstInfo};
    song.At(1, 1, 0) = {0, 0, 0, xmtest::kEffectSync, 0x22};
    song.At(1, 1, 1) = {0, 0, 0, xmtest::kEffectSync, 0x33};
    song.At(1, 3, 0) = {0, 0, 0, xmtest::kEffectSync, 0x44};
    song.At(1, 3, 1) = {0, 0, 0, 0x0C, 0x20};  // an ordinary effect (set volume) is no sync
    return song;
}

using Sync = std::tuple<unsigned, unsigned, unsigned>;  // infobyte, order position, row

// What a looping song reaches, in order, until `count` syncs: the orders from
// the start, then again and again from the restart position.
inline std::vector<Sync> ExpectedSyncs(const xmtest::Song& song, std::size_t count)
{
    std::vector<Sync> out;
    std::size_t order = 0;
    while (out.size() < count) {
        const xmtest::Pattern& p = song.patterns[song.orders[order]];
        for (int row = 0; row < p.rows; ++row)
            for (int ch = 0; ch < song.channels; ++ch) {
                const xmtest::Cell& c = p.cells[std::size_t(row) * song.channels + ch];
                if (c.effect == xmtest::kEffectSync && out.size() < count) out.emplace_back(c.parameter, order, row);
            }
        order = order + 1 < song.orders.size() ? order + 1 : std::size_t(song.restart);
    }
    return out;
}

// A 16-bit mono PCM WAV file of a square wave.
inline std::vector<std::uint8_t> SquareWav(int frames = 4410, int rate = 22050)
{
    xmtest::Bytes out;
    const std::uint32_t dataBytes = std::uint32_t(frames) * 2;
    out.Text("RIFF", 4);
    out.U32(36 + dataBytes);
    out.Text("WAVEfmt ", 8);
    out.U32(16);
    out.U16(1);
    out.U16(1);
    out.U32(std::uint32_t(rate));
    out.U32(std::uint32_t(rate) * 2);
    out.U16(2);
    out.U16(16);
    out.Text("data", 4);
    out.U32(dataBytes);
    for (int i = 0; i < frames; ++i) out.U16((i / 25) % 2 ? 0x6000 : 0xA000);
    return out.data;
}

// Collects sync calls from the audio thread.
class SyncRecorder {
public:
    static SyncRecorder& Instance()
    {
        static SyncRecorder recorder;
        return recorder;
    }
    static void Callback(unsigned info, unsigned position, unsigned row)
    {
        SyncRecorder& r = Instance();
        {
            std::lock_guard<std::mutex> lock(r.mutex_);
            r.calls_.emplace_back(info, position, row);
        }
        r.changed_.notify_all();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }
    // The calls so far, once there are at least `count` or after `timeout`.
    std::vector<Sync> WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
        return calls_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Sync> calls_;
};

// Disk output is raw samples; silence is all zero bytes (we ask for float).
inline bool Audible(const std::vector<std::uint8_t>& raw)
{
    for (std::uint8_t b : raw)
        if (b != 0) return true;
    return false;
}

}  // namespace musictest
