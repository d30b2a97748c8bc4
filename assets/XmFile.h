#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// FastTracker 2 extended module (version 1.04) in memory, written out by EncodeXm.
namespace xm {

constexpr int kKeyOff = 97;
constexpr std::uint8_t kEffectSetPanning = 0x08;
constexpr std::uint8_t kEffectVolumeSlide = 0x0A;
// Effect W: a synchronisation mark for the program playing the module (MIDAS reports it to its sync callback).
constexpr std::uint8_t kEffectSync = 0x20;

// Note number of a pitch: octave 0 to 7, semitone 0 (C) to 11.
inline int Note(int octave, int semitone) { return octave * 12 + semitone + 1; }
// Volume column value for a volume 0 to 64.
inline std::uint8_t Volume(int v) { return static_cast<std::uint8_t>(0x10 + v); }

struct Cell {
    std::uint8_t note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
};

struct Pattern {
    int rows = 64;
    int channels = 0;
    std::vector<Cell> cells;
    Pattern(int r, int c) : rows(r), channels(c), cells(static_cast<size_t>(r) * c) {}
    Cell& At(int row, int channel) { return cells[static_cast<size_t>(row) * channels + channel]; }
    const Cell& At(int row, int channel) const { return cells[static_cast<size_t>(row) * channels + channel]; }
};

struct Instrument {
    std::string name;
    std::vector<std::int16_t> data;
    bool loop = false;
    int loopStart = 0, loopLength = 0;  // in sample frames
    int volume = 64;
    int panning = 128;
    int relativeNote = 0;
    int finetune = 0;
    std::vector<std::pair<int, int>> envelope;  // (tick, level 0-64); empty = none
    int sustainPoint = -1;
    int fadeout = 0;
    int vibratoDepth = 0, vibratoRate = 0, vibratoSweep = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;
    int bpm = 125;
    int restart = 0;
    std::vector<int> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::vector<std::uint8_t> EncodeXm(const Module& module);

// Relative note and finetune that make a sample recorded at `rate` with a fundamental of `frequency` sound at
// its true pitch (A-4 = 440 Hz).
void TuneSample(Instrument& instrument, double rate, double frequency);
// The same for an unpitched sample that should play at its own rate on C-4.
void TuneNatural(Instrument& instrument, double rate);

}  // namespace xm
