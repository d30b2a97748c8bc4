/*
 * Writes the demo's music as note data. Arrangement lists the sections in playing order; for each
 * one Compose makes a pattern, letting a Composer put pads, arpeggio, bass, drums and tune into
 * its cells. ComposeSong gathers the patterns, adds the instruments and encodes the module.
 * Instruments and channels are tied together by number only, so the enums, the channel count and
 * the instrument list have to change together.
 */
#include "Song.h"

#include <array>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Synth.h"
#include "XmFile.h"

namespace {

// Speed 5 at 150 BPM: a tick is 1/60 s, a row 5 ticks, four rows a beat (180 beats a minute), 64 rows
// (four bars, 5.33 s) a pattern. Every order has a pattern of its own.
constexpr int kRows = 64;
// Must match the number of names in Channel, which index a pattern's columns from 0.
constexpr int kChannels = 10;
// A channel sounds one note at a time, so the next closed hat cuts off a ringing open one.
enum Channel { kKick, kSnare, kHats, kBass, kPad1, kPad2, kPad3, kLead, kArp, kFx };
// Numbers start at 1, as 0 in a cell means no instrument, and follow the order of m.instruments in
// ComposeSong.
enum InstrumentId { iKick = 1, iSnare, iClosedHat, iOpenHat, iCrash, iBass, iPad, iLead, iArp, iRiser };

// Pitch from a name such as "A3", "C#5" or "G#3".
int Pitch(const std::string& name) {
    static const std::map<char, int> semitone{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    // A letter outside A to G throws, and the octave must be a single digit. "G#3" makes s = 7 + 1
    // = 8 and then reads the 3.
    int s = semitone.at(name[0]);
    size_t at = 1;
    if (name[at] == '#') {
        ++s;
        ++at;
    }
    return xm::Note(name[at] - '0', s);
}

// The three pad notes run from low to high; Arp relies on that to climb.
struct Chord {
    std::array<const char*, 3> pad;  // voicing around middle C
    const char* bass;                 // root in the bass register
};
const std::map<std::string, Chord> kChords{
    {"Am", {{"A3", "C4", "E4"}, "A1"}}, {"F", {{"A3", "C4", "F4"}, "F1"}},  {"C", {{"G3", "C4", "E4"}, "C2"}},
    {"G", {{"G3", "B3", "D4"}, "G1"}},  {"Em", {{"G3", "B3", "E4"}, "E1"}}, {"Dm", {{"A3", "D4", "F4"}, "D2"}},
    {"E", {{"G#3", "B3", "E4"}, "E1"}},
};
using Progression = std::array<const char*, 4>;
// One chord per bar of 16 rows; each name must be a key of kChords, or the lookup throws.
const Progression kVerse{"Am", "F", "C", "G"};
const Progression kChorus{"F", "G", "Em", "Am"};
const Progression kBridge{"Dm", "Am", "F", "E"};

// Melodies, one token per eighth note (two rows): a pitch, "-" to hold, "." to release.
const char* kHookA = "E5 - E5 D5 E5 - A5 -  G5 - F5 - E5 - C5 -  E5 - - - G5 - - E5  D5 - - - B4 - D5 .";
// A full tune has 32 tokens, 32 * 2 = 64 rows; the double spaces only mark the bars for the
// reader.
const char* kHookB = "E5 - E5 D5 E5 - A5 -  C6 - B5 - A5 - F5 -  G5 - - - E5 - G5 -  B5 - A5 - G5 - - .";
const char* kTuneA = "A5 - - - C6 - A5 -  B5 - - - D6 - B5 -  G5 - - - E5 - G5 -  A5 - - - - - . .";
const char* kTuneB = "A5 - G5 A5 C6 - A5 -  B5 - A5 B5 D6 - B5 -  G5 - E5 - B4 - E5 -  A5 - - - E5 - A4 .";
const char* kLament = "F5 - - - - - E5 -  E5 - - - C5 - - -  A4 - C5 - F5 - A5 -  G#5 - - - - - B5 .";

// Left at its defaults this is a plain groove on the verse chords. Only kGroove reads drums, bass,
// arp and fill; chords, melody, crash and sync count for every kind.
struct Section {
    Progression chords = kVerse;
    bool drums = true;
    bool bass = true;
    bool arp = false;
    const char* melody = nullptr;
    int melodyVolume = 44;
    bool crash = false;
    bool fill = false;
    int sync = 0;  // W parameter on the first row, 0 for none
    enum Kind { kGroove, kIntro, kBreak, kBuild, kOutro, kEnd } kind = kGroove;
};

class Composer {
public:
    // Keeps a reference, so the pattern must outlive the composer.
    explicit Composer(xm::Pattern& p) : pattern(p) {}

    // Note and instrument are overwritten on each call, while volume and effect change only when
    // given, so otherwise the cell keeps the ones it had. Effect 0 stands for none.
    void Put(int row, int channel, int note, int instrument, int volume = -1, int effect = 0, int param = 0) {
        xm::Cell& c = pattern.At(row, channel);
        c.note = static_cast<std::uint8_t>(note);
        c.instrument = static_cast<std::uint8_t>(instrument);
        if (volume >= 0) c.volume = xm::Volume(volume);
        if (effect) {
            c.effect = static_cast<std::uint8_t>(effect);
            c.param = static_cast<std::uint8_t>(param);
        }
    }

    // One chord a bar, spread left, centre and right; nothing is written in between, so the notes
    // hold for 16 rows.
    void Pads(const Section& s, int volume) {
        for (int bar = 0; bar < 4; ++bar) {
            const Chord& chord = kChords.at(s.chords[bar]);
            static const int pan[3] = {0x50, 0x80, 0xB0};
            for (int v = 0; v < 3; ++v)
                Put(bar * 16, kPad1 + v, Pitch(chord.pad[v]), iPad, volume, xm::kEffectSetPanning, pan[v]);
        }
    }

    // A later fromRow only leaves rows out; chord and step still follow the bar, so the figure
    // stays in time.
    void Arp(const Section& s, int volume, int fromRow = 0) {
        static const int order[16] = {0, 1, 2, 3, 4, 5, 4, 3, 0, 1, 2, 3, 4, 5, 4, 2};
        for (int row = fromRow; row < kRows; ++row) {
            const Chord& chord = kChords.at(s.chords[row / 16]);
            int i = order[row % 16];
            // i % 3 picks the chord note and i / 3 the octave, beginning one above the pad: on Am,
            // i = 4 takes C4 and adds 12 + 12, giving C6.
            int note = Pitch(chord.pad[i % 3]) + 12 + (i / 3) * 12;
            Put(row, kArp, note, iArp, volume + (row % 4 == 0 ? 8 : 0));
        }
    }

    // Rolling plays seven notes a bar on root, octave and fifth: over A1, row 6 gives A2 and row
    // 10 gives E2. Otherwise the root and its octave share the bar.
    void Bass(const Section& s, bool rolling) {
        static const int rows[7] = {0, 3, 6, 8, 10, 12, 14};
        static const int steps[7] = {0, 0, 12, 0, 7, 0, 12};
        for (int bar = 0; bar < 4; ++bar) {
            int root = Pitch(kChords.at(s.chords[bar]).bass);
            if (!rolling) {
                Put(bar * 16, kBass, root, iBass, 60);
                Put(bar * 16 + 8, kBass, root + 12, iBass, 44);
                continue;
            }
            for (int k = 0; k < 7; ++k) Put(bar * 16 + rows[k], kBass, root + steps[k], iBass, k == 0 ? 64 : 52);
        }
    }

    void Drums(bool fill, bool sixteenths) {
        for (int bar = 0; bar < 4; ++bar) {
            int b = bar * 16;
            // A fill keeps the usual snare and the extra kick out of the last bar, leaving rows 48
            // to 63 of the snare channel to the roll.
            bool filling = fill && bar == 3;
            Put(b, kKick, xm::Note(4, 0), iKick, 64);
            Put(b + 10, kKick, xm::Note(4, 0), iKick, 60);
            if (bar % 2 == 1 && !filling) Put(b + 7, kKick, xm::Note(4, 0), iKick, 40);
            if (!filling) {
                Put(b + 4, kSnare, xm::Note(4, 0), iSnare, 60);
                Put(b + 12, kSnare, xm::Note(4, 0), iSnare, 60);
                Put(b + 15, kSnare, xm::Note(4, 0), iSnare, 14);
            }
            for (int r = 0; r < 16; ++r) {
                if (r == 14) {
                    Put(b + r, kHats, xm::Note(4, 0), iOpenHat, 36);
                } else if (r % 2 == 0) {
                    Put(b + r, kHats, xm::Note(4, 0), iClosedHat, r % 4 == 2 ? 40 : 30);
                } else if (sixteenths || r == 3 || r == 11) {
                    Put(b + r, kHats, xm::Note(4, 0), iClosedHat, 16);
                }
            }
        }
        if (fill) SnareRoll(48, 64, 20, 60);
    }

    void SnareRoll(int from, int to, int v0, int v1) {
        for (int row = from; row < to; ++row) {
            // The roll starts at half density: odd rows stay silent for the first eight rows.
            if (row < from + 8 && row % 2 == 1) continue;
            // Multiplying before dividing keeps the ramp fine in whole numbers: from 20 to 60 over
            // 16 rows, the ninth row gives 20 + 40 * 8 / 15 = 41 and the last exactly 60. The roll
            // needs at least two rows.
            Put(row, kSnare, xm::Note(4, 0), iSnare, v0 + (v1 - v0) * (row - from) / (to - from - 1));
        }
    }

    void Melody(const char* tune, int volume) {
        std::istringstream in(tune);
        std::string token;
        int row = 0;
        while (in >> token) {
            // Tested before writing, so an overlong tune throws instead of reaching outside the
            // pattern.
            if (row >= kRows) throw std::runtime_error("melody longer than a pattern");
            if (token == ".")
                Put(row, kLead, xm::kKeyOff, 0);
            else if (token != "-")
                Put(row, kLead, Pitch(token), iLead, volume);
            row += 2;
        }
    }

private:
    xm::Pattern& pattern;
};

xm::Pattern Compose(const Section& s) {
    xm::Pattern p(kRows, kChannels);
    Composer c(p);
    switch (s.kind) {
        case Section::kIntro:
            c.Pads(s, 30);
            c.Arp(s, 14, 16);
            // The remaining 32 rows last 32 * 5 / 60 = 2.67 s, the length of the riser, so it
            // peaks as the next pattern starts.
            c.Put(32, kFx, xm::Note(4, 0), iRiser, 40);
            for (int row = 48; row < 64; row += 2) c.Put(row, kHats, xm::Note(4, 0), iClosedHat, 10 + (row - 48) * 2);
            c.SnareRoll(48, 64, 8, 48);
            break;
        case Section::kBreak:
            c.Pads(s, 44);
            c.Arp(s, 20);
            c.Bass(s, false);
            c.Put(0, kKick, xm::Note(4, 0), iKick, 64);
            break;
        case Section::kBuild:
            c.Pads(s, 40);
            c.Arp(s, 24);
            for (int row = 0; row < 32; row += 4) c.Put(row, kKick, xm::Note(4, 0), iKick, 56);
            for (int row = 32; row < 64; row += 2) c.Put(row, kKick, xm::Note(4, 0), iKick, 60);
            c.SnareRoll(32, 64, 12, 60);
            c.Put(32, kFx, xm::Note(4, 0), iRiser, 48);
            break;
        case Section::kOutro:
            c.Pads(s, 40);
            c.Arp(s, 22);
            c.Bass(s, true);
            for (int bar = 0; bar < 4; ++bar) c.Put(bar * 16, kKick, xm::Note(4, 0), iKick, 60 - bar * 8);
            break;
        case Section::kEnd:
            c.Pads(s, 40);
            c.Arp(s, 16);
            c.Put(0, kBass, Pitch("A1"), iBass, 60);
            // Everything fades over the last two bars.
            for (int row = 32; row < kRows; ++row)
                for (int ch : {kPad1, kPad2, kPad3, kArp}) {
                    xm::Cell& cell = p.At(row, ch);
                    // A cell holds one effect, and the pads' panning sits at rows 32 and 48.
                    // Elsewhere the slide takes 1 off on each tick but the first, 4 a row, so a
                    // pad at 40 is silent after ten rows.
                    if (!cell.effect) {
                        cell.effect = xm::kEffectVolumeSlide;
                        cell.param = 0x01;
                    }
                }
            break;
        case Section::kGroove:
            c.Pads(s, 32);
            // The hats run in sixteenths only when the arpeggio plays without a tune.
            if (s.drums) c.Drums(s.fill, s.arp && !s.melody);
            if (s.bass) c.Bass(s, true);
            if (s.arp) c.Arp(s, 18);
            break;
    }
    if (s.melody) c.Melody(s.melody, s.melodyVolume);
    if (s.crash) c.Put(0, kFx, xm::Note(4, 0), iCrash, 48);
    if (s.sync) {
        // Set directly, since the crash may already have its note in this cell and Put would
        // overwrite it.
        xm::Cell& cell = p.At(0, kFx);
        cell.effect = xm::kEffectSync;
        cell.param = static_cast<std::uint8_t>(s.sync);
    }
    return p;
}

// A section's place in the list is also its pattern number and, at 5.33 s each, sets its time:
// entry 4 begins at about 21.3 s.
std::vector<Section> Arrangement() {
    using K = Section::Kind;
    Section intro;
    intro.kind = K::kIntro;
    Section drop;
    drop.crash = true;
    std::vector<Section> song;
    song.push_back(intro);                                       // 0: pads, arp, riser and roll
    Section s = drop;
    s.sync = 1;
    song.push_back(s);                                           // 1: drums and bass come in
    s = drop;
    s.arp = true;
    s.sync = 2;
    song.push_back(s);                                           // 2: the arpeggio joins
    // Starting from a fresh Section drops the crash and sync of the one before.
    s = Section{};
    s.arp = true;
    s.fill = true;
    song.push_back(s);                                           // 3
    // Choruses and verses come in pairs: the first half opens with a crash, the second ends in a
    // fill. In a chorus the arpeggio waits for the second half.
    auto chorus = [](const char* tune, bool first, int sync) {
        Section c;
        c.chords = kChorus;
        c.melody = tune;
        c.crash = first;
        c.arp = !first;
        c.fill = !first;
        c.sync = sync;
        return c;
    };
    auto verse = [](const char* tune, bool first) {
        Section v;
        v.melody = tune;
        v.crash = first;
        v.arp = true;
        v.fill = !first;
        return v;
    };
    Section bridge;
    bridge.kind = K::kBreak;
    bridge.chords = kBridge;
    bridge.melody = kLament;
    bridge.melodyVolume = 36;
    // The bridge chords end on E, which leads back to the Am that opens the verse after each
    // build.
    Section build;
    build.kind = K::kBuild;
    build.chords = kBridge;
    song.push_back(chorus(kTuneA, true, 3));                     // 4: the tune
    song.push_back(chorus(kTuneB, false, 0));                    // 5
    song.push_back(verse(kHookA, true));                         // 6: the hook
    song.push_back(verse(kHookB, false));                        // 7
    song.push_back(bridge);                                      // 8: breakdown
    song.push_back(build);                                       // 9
    song.push_back(verse(kHookA, true));                         // 10
    song.push_back(verse(kHookB, false));                        // 11
    song.push_back(chorus(kTuneA, true, 0));                     // 12
    song.push_back(chorus(kTuneB, false, 0));                    // 13
    s = drop;
    s.arp = true;
    song.push_back(s);                                           // 14: groove without the tune
    s = Section{};
    s.arp = true;
    s.fill = true;
    song.push_back(s);                                           // 15
    Section lull = bridge;
    lull.chords = kVerse;
    lull.melody = nullptr;
    song.push_back(lull);                                        // 16
    song.push_back(build);                                       // 17
    song.push_back(verse(kHookA, true));                         // 18
    song.push_back(verse(kHookB, false));                        // 19
    song.push_back(chorus(kTuneA, true, 0));                     // 20
    song.push_back(chorus(kTuneB, false, 0));                    // 21
    song.push_back(verse(kHookA, true));                         // 22
    song.push_back(verse(kHookB, false));                        // 23
    Section outro;
    outro.kind = K::kOutro;
    song.push_back(outro);                                       // 24
    Section end;
    end.kind = K::kEnd;
    song.push_back(end);                                         // 25
    return song;
}

}  // namespace

std::vector<unsigned char> ComposeSong() {
    xm::Module m;
    m.name = "Quorin - fast";
    m.channels = kChannels;
    m.speed = 5;
    m.bpm = 150;
    m.restart = 0;
    for (const auto& section : Arrangement()) {
        // Taken before the pattern is added, so it is the index that pattern is about to get.
        m.orders.push_back(static_cast<int>(m.patterns.size()));
        m.patterns.push_back(Compose(section));
    }
    m.instruments = {KickDrum(), SnareDrum(), ClosedHat(), OpenHat(), Crash(), PluckBass(), StringPad(), SawLead(), BellArp(), NoiseRiser()};
    return EncodeXm(m);
}
