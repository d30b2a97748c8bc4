#pragma once
// Writes small Extended Module (XM) files for the music tests: a handful of
// rows, one instrument with a short looping square wave, effects where the
// test wants them. Only what the tests need; every pattern is stored unpacked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xmtest {

struct Cell {
    std::uint8_t note = 0;        // 1..96, 97 = key off, 0 = none
    std::uint8_t instrument = 0;  // 1-based, 0 = none
    std::uint8_t volume = 0;      // volume column byte, 0 = none
    std::uint8_t effect = 0;      // effect number as stored in the file (W is 32)
    std::uint8_t parameter = 0;
};

struct Pattern {
    int rows = 0;
    std::vector<Cell> cells;  // rows * channels, row-major

    Pattern(int rowCount, int channels) : rows(rowCount), cells(std::size_t(rowCount) * channels) {}
    Cell& At(int row, int channel, int channels) { return cells[std::size_t(row) * channels + channel]; }
};

struct Song {
    std::string name = "test";
    int channels = 2;
    int speed = 2;   // ticks per row
    int bpm = 250;   // a tick lasts 2.5 / bpm seconds
    int restart = 0;
    std::vector<std::uint8_t> orders;
    std::vector<Pattern> patterns;

    Pattern& AddPattern(int rows)
    {
        patterns.emplace_back(rows, channels);
        return patterns.back();
    }
    Cell& At(int pattern, int row, int channel) { return patterns[pattern].At(row, channel, channels); }
    double SecondsPerRow() const { return speed * 2.5 / bpm; }
};

constexpr std::uint8_t kEffectSync = 32;  // 'W'

class Bytes {
public:
    void U8(unsigned v) { data.push_back(std::uint8_t(v)); }
    void U16(unsigned v) { U8(v & 0xFF); U8((v >> 8) & 0xFF); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void Text(const std::string& s, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) U8(i < s.size() ? std::uint8_t(s[i]) : 0);
    }
    void Zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    std::vector<std::uint8_t> data;
};

inline std::vector<std::uint8_t> WriteXm(const Song& song)
{
    Bytes out;
    out.Text("Extended Module: ", 17);
    out.Text(song.name, 20);
    out.U8(0x1A);
    out.Text("xmtest", 20);
    out.U16(0x0104);
    out.U32(276);  // header size, counted from this field
    out.U16(unsigned(song.orders.size()));
    out.U16(unsigned(song.restart));
    out.U16(unsigned(song.channels));
    out.U16(unsigned(song.patterns.size()));
    out.U16(1);  // one instrument
    out.U16(1);  // linear frequency table
    out.U16(unsigned(song.speed));
    out.U16(unsigned(song.bpm));
    for (std::size_t i = 0; i < 256; ++i) out.U8(i < song.orders.size() ? song.orders[i] : 0);

    for (const Pattern& p : song.patterns) {
        out.U32(9);
        out.U8(0);
        out.U16(unsigned(p.rows));
        out.U16(unsigned(p.cells.size() * 5));
        for (const Cell& c : p.cells) {
            out.U8(c.note);
            out.U8(c.instrument);
            out.U8(c.volume);
            out.U8(c.effect);
            out.U8(c.parameter);
        }
    }

    // One instrument with one sample: a loud 8-bit square wave looping forever.
    const int sampleLength = 64;
    out.U32(263);
    out.Text("square", 22);
    out.U8(0);
    out.U16(1);
    out.U32(40);
    out.Zeros(96);       // every note plays sample 0
    out.Zeros(48 + 48);  // no envelopes
    out.Zeros(14);
    out.U16(0);          // no fade-out
    out.Zeros(22);
    out.U32(sampleLength);
    out.U32(0);
    out.U32(sampleLength);  // forward loop over the whole wave
    out.U8(64);
    out.U8(0);
    out.U8(1);
    out.U8(128);
    out.U8(0);
    out.U8(0);
    out.Text("square", 22);
    std::int8_t previous = 0;
    for (int i = 0; i < sampleLength; ++i) {
        std::int8_t value = i < sampleLength / 2 ? 100 : -100;
        out.U8(std::uint8_t(std::int8_t(value - previous)));  // delta coded
        previous = value;
    }
    return out.data;
}

}  // namespace xmtest
