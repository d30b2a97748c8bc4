/*
 * Turns a Module into the bytes of an XM file and works out sample tuning. EncodeXm writes the
 * song header and order table, then the patterns, then the instruments, through one Writer that
 * only appends. Sizes that precede their data therefore have to be known or computed first. The
 * tuning functions only set fields of an Instrument, so they must run before it is encoded.
 */
#include "XmFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace xm {

namespace {

// Growing byte buffer that writes numbers with the low byte first, whatever the byte order of the
// machine.
class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void U8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(unsigned v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Fixed-width field: longer text is cut and shorter text padded, with no terminator added.
    void Text(const std::string& s, size_t width, char pad = 0) {
        for (size_t i = 0; i < width; ++i) U8(i < s.size() ? static_cast<unsigned char>(s[i]) : pad);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

void EncodePattern(Writer& w, const Pattern& p) {
    // Packed into a buffer of its own first, because the header before it holds the packed size.
    Writer data;
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.channels; ++c) {
            const Cell& cell = p.At(r, c);
            unsigned flags = (cell.note ? 1 : 0) | (cell.instrument ? 2 : 0) | (cell.volume ? 4 : 0) | (cell.effect ? 8 : 0) |
                             (cell.param ? 16 : 0);
            // A full cell goes out as five plain bytes. Its first byte is the note, at most 97, so
            // the top bit is clear and it can't be taken for a flag byte.
            if (flags == 31) {
                data.U8(cell.note);
                data.U8(cell.instrument);
                data.U8(cell.volume);
                data.U8(cell.effect);
                data.U8(cell.param);
                continue;
            }
            // The top bit marks a packed cell and the low bits tell which fields follow. Note 49
            // with instrument 1 becomes 0x83, 49, 1; an empty cell is the single byte 0x80.
            data.U8(0x80 | flags);
            if (cell.note) data.U8(cell.note);
            if (cell.instrument) data.U8(cell.instrument);
            if (cell.volume) data.U8(cell.volume);
            if (cell.effect) data.U8(cell.effect);
            if (cell.param) data.U8(cell.param);
        }
    if (data.bytes.size() > 0xFFFF) throw std::runtime_error("pattern too large");
    // Header length, counting itself: 4 + 1 + 2 + 2.
    w.U32(9);
    w.U8(0);
    w.U16(p.rows);
    w.U16(static_cast<unsigned>(data.bytes.size()));
    w.bytes.insert(w.bytes.end(), data.bytes.begin(), data.bytes.end());
}

void EncodeInstrument(Writer& w, const Instrument& in) {
    const unsigned headerSize = 263;
    size_t start = w.bytes.size();
    w.U32(headerSize);
    w.Text(in.name, 22);
    w.U8(0);
    w.U16(1);   // one sample
    w.U32(40);  // sample header size
    w.Zeros(96);  // every note plays sample 0
    for (int i = 0; i < 12; ++i) {
        bool used = i < static_cast<int>(in.envelope.size());
        w.U16(used ? in.envelope[i].first : 0);
        w.U16(used ? in.envelope[i].second : 0);
    }
    w.Zeros(48);  // no panning envelope
    w.U8(static_cast<unsigned>(in.envelope.size()));
    w.U8(0);
    w.U8(in.sustainPoint < 0 ? 0 : in.sustainPoint);
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U8(0);
    // Bit 0 switches the volume envelope on and bit 1 its sustain point, so an envelope with
    // sustain gives 3.
    w.U8(in.envelope.empty() ? 0 : (1 | (in.sustainPoint >= 0 ? 2 : 0)));
    w.U8(0);
    w.U8(0);  // vibrato: sine
    w.U8(in.vibratoSweep);
    w.U8(in.vibratoDepth);
    w.U8(in.vibratoRate);
    w.U16(in.fadeout);
    // Fills up to the declared size, counted from the start of this instrument; a field added
    // above shrinks the filling by itself.
    w.Zeros(headerSize - (w.bytes.size() - start));

    // Lengths in the file are in bytes, while the Instrument counts 16-bit frames, hence the
    // doubling.
    w.U32(static_cast<unsigned>(in.data.size() * 2));
    w.U32(in.loop ? in.loopStart * 2 : 0);
    w.U32(in.loop ? in.loopLength * 2 : 0);
    w.U8(in.volume);
    w.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(in.finetune)));
    w.U8(0x10 | (in.loop ? 1 : 0));  // 16-bit, forward loop
    w.U8(in.panning);
    w.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(in.relativeNote)));
    w.U8(0);
    w.Text(in.name, 22);
    // Sample data as differences from the previous value.
    std::int16_t previous = 0;
    for (std::int16_t s : in.data) {
        // Differences wrap modulo 65536: going from 30000 to -30000 stores 5536, and adding that
        // with the same wrap gives -30000 back.
        w.U16(static_cast<std::uint16_t>(static_cast<std::uint16_t>(s) - static_cast<std::uint16_t>(previous)));
        previous = s;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeXm(const Module& m) {
    Writer w;
    w.Text("Extended Module: ", 17);
    w.Text(m.name, 20);
    w.U8(0x1A);
    w.Text("Quorin assetgen", 20, ' ');
    w.U16(0x0104);
    // Header size counted from this field: 4 bytes, eight 16-bit values and the 256-byte order
    // table.
    w.U32(276);
    w.U16(static_cast<unsigned>(m.orders.size()));
    w.U16(m.restart);
    w.U16(m.channels);
    w.U16(static_cast<unsigned>(m.patterns.size()));
    w.U16(static_cast<unsigned>(m.instruments.size()));
    w.U16(1);  // linear frequency table
    w.U16(m.speed);
    w.U16(m.bpm);
    for (int i = 0; i < 256; ++i) w.U8(i < static_cast<int>(m.orders.size()) ? m.orders[i] : 0);
    for (const auto& p : m.patterns) EncodePattern(w, p);
    for (const auto& in : m.instruments) EncodeInstrument(w, in);
    return w.bytes;
}

namespace {

void SetTuning(Instrument& in, double semitones) {
    int rel = static_cast<int>(std::lround(semitones));
    // The rest after rounding, in 1/128 semitone. For 5.3 semitones this gives relative note 5 and
    // finetune 38.
    int fine = static_cast<int>(std::lround((semitones - rel) * 128.0));
    in.relativeNote = rel;
    in.finetune = std::clamp(fine, -128, 127);
}

}  // namespace

void TuneSample(Instrument& in, double rate, double frequency) {
    // An untuned sample plays at 8363 Hz on C-4, and A-4 lies 9 semitones higher. A 440 Hz sample
    // recorded at 44100 Hz needs 19.78 semitones: relative note 20, finetune -28. Rate and
    // frequency must be above zero for the logarithm.
    SetTuning(in, 12.0 * std::log2(440.0 * rate / (8363.0 * frequency)) - 9.0);
}

void TuneNatural(Instrument& in, double rate) { SetTuning(in, 12.0 * std::log2(rate / 8363.0)); }

}  // namespace xm
