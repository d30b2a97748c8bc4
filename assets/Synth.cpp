/*
 * Computes each instrument's sample at 44100 Hz as a list of doubles, which Make scales to 16 bits
 * and wraps in an instrument. Drums and noises stay as Make leaves them; pitched sounds are tuned
 * afterwards to the frequency they were built at, and the pad and the lead also get a loop and an
 * envelope. The random seeds are fixed, so each run starts from the same noise and phases.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Random.h"

namespace {

const double kRate = 44100;
const double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

Signal Silence(double seconds) { return Signal(static_cast<size_t>(seconds * kRate), 0.0); }

// Scales the loudest sample to `peak` of full range and converts to 16 bits.
std::vector<std::int16_t> ToPcm(const Signal& s, double peak = 0.9) {
    // Starts just above zero, so that a silent signal is not divided by zero.
    double top = 1e-9;
    for (double v : s) top = std::max(top, std::fabs(v));
    std::vector<std::int16_t> out;
    out.reserve(s.size());
    // The peak must not exceed 1, or the value leaves the 16-bit range; 0.9 puts the loudest
    // sample at 29490.
    for (double v : s) out.push_back(static_cast<std::int16_t>(std::lround(v / top * peak * 32767.0)));
    return out;
}

// Short fades at both ends against clicks.
void Fade(Signal& s, double inSeconds, double outSeconds) {
    size_t in = static_cast<size_t>(inSeconds * kRate), out = static_cast<size_t>(outSeconds * kRate);
    // The first sample, and in the next loop the last, becomes exactly 0. A time of 0 skips the
    // loop and with it the division.
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= double(i) / in;
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= double(i) / out;
}

// Two-pole state-variable filter; returns the chosen output for each input sample.
class Filter {
public:
    double low = 0, band = 0, high = 0;
    void Run(double in, double cutoff, double q) {
        // The cutoff is capped at 7350 Hz, where f = 2 * sin(pi / 6) = 1, because this kind of
        // filter turns unstable when f grows large. A smaller q means a sharper resonance.
        double f = 2 * std::sin(kPi * std::min(cutoff, kRate / 6) / kRate);
        low += f * band;
        high = in - low - q * band;
        band += f * high;
    }
};

Signal Metallic(double seconds, double decay, unsigned seed) {
    static const double ratios[6] = {2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
    Random noise(seed);
    Signal s = Silence(seconds);
    Filter hp1, hp2;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kRate, metal = 0;
        // Six square waves from 634 to 2603 Hz; four of the ratios are not whole numbers, so they
        // clang instead of blending into one note.
        for (double r : ratios) metal += std::sin(2 * kPi * 317.0 * r * t) > 0 ? 1 : -1;
        double in = metal * 0.12 + noise.Signed() * 0.9;
        hp1.Run(in, 7000, 1.2);
        hp2.Run(hp1.high, 9000, 1.0);
        s[i] = (hp2.high + 0.4 * hp2.band) * std::exp(-t / decay);
    }
    return s;
}

xm::Instrument Make(const char* name, const Signal& s, int volume, int panning = 128) {
    xm::Instrument in;
    in.name = name;
    in.data = ToPcm(s);
    in.volume = volume;
    in.panning = panning;
    xm::TuneNatural(in, kRate);
    return in;
}

// Band-limited sawtooth partials summed: exact whole cycles over the loop when the frequencies are whole hertz
// and the loop lasts one second.
void AddSaw(Signal& s, double frequency, double phase, double maxHz, double softness, double gain) {
    for (int k = 1; k * frequency < maxHz; ++k) {
        // Partial k starts from a saw's 1/k and is cut further the higher it lies: a softness of 5
        // halves the fifth, from 1/5 to 1/10.
        double a = gain / k / (1.0 + std::pow(k / softness, 2));
        double w = 2 * kPi * k * frequency / kRate;
        // Multiplying the phase by k shifts the whole wave in time, so it keeps its shape.
        double p = phase * k;
        for (size_t i = 0; i < s.size(); ++i) s[i] += a * std::sin(w * i + p);
    }
}

}  // namespace

xm::Instrument KickDrum() {
    Signal s = Silence(0.45);
    Random noise(101);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kRate;
        double f = 46 + 120 * std::exp(-t / 0.035) + 300 * std::exp(-t / 0.004);
        // The pitch falls from 46 + 120 + 300 = 466 Hz towards 46, so the phase is summed sample
        // by sample; f * t with a moving f would give the wrong pitch.
        phase += 2 * kPi * f / kRate;
        double body = std::sin(phase) * std::exp(-t / 0.22);
        double click = noise.Signed() * std::exp(-t / 0.002) * 0.5;
        s[i] = std::tanh(1.8 * (body + click));
    }
    // No fade-in, as it would blunt the strike.
    Fade(s, 0, 0.02);
    return Make("kick", s, 64);
}

xm::Instrument SnareDrum() {
    Signal s = Silence(0.35);
    Random noise(102);
    Filter bp;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kRate;
        double tone = (std::sin(2 * kPi * 185 * t) + 0.6 * std::sin(2 * kPi * 330 * t)) * std::exp(-t / 0.045);
        bp.Run(noise.Signed(), 3800, 0.7);
        double rattle = (bp.band * 1.3 + bp.high * 0.5) * std::exp(-t / 0.12);
        s[i] = std::tanh(1.4 * (0.55 * tone + rattle));
    }
    Fade(s, 0, 0.03);
    return Make("snare", s, 56);
}

xm::Instrument ClosedHat() {
    Signal s = Metallic(0.09, 0.022, 103);
    Fade(s, 0, 0.01);
    return Make("closed hat", s, 40, 160);
}

xm::Instrument OpenHat() {
    Signal s = Metallic(0.5, 0.16, 104);
    Fade(s, 0, 0.05);
    return Make("open hat", s, 36, 160);
}

xm::Instrument Crash() {
    Signal s = Metallic(2.4, 0.7, 105);
    Fade(s, 0, 0.3);
    return Make("crash", s, 40, 110);
}

xm::Instrument PluckBass() {
    const double f = 65.40639;  // C-2
    Signal s = Silence(0.7);
    Random phases(106);
    for (int k = 1; k * f < 5000; ++k) {
        double p = phases.Unit() * 0.3;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = i / kRate;
            // Higher partials die sooner, at a rate of 4.6 for the first and 19 for the tenth, so
            // a bright pluck settles into a round tone.
            s[i] += std::sin(2 * kPi * k * f * t + p) / k * std::exp(-t * (3.0 + 1.6 * k));
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kRate;
        s[i] = std::tanh(1.5 * (s[i] + 0.8 * std::sin(2 * kPi * f * t) * std::exp(-t * 1.8)));
    }
    Fade(s, 0.002, 0.05);
    xm::Instrument in = Make("bass", s, 60);
    // Replaces the tuning that Make has set, so it has to come after it.
    xm::TuneSample(in, kRate, f);
    return in;
}

// Whole hertz over exactly one second bring each partial back to where it began, so the loop joins
// without a click. A Fade here would be heard as a dip on every round.
xm::Instrument StringPad() {
    Signal s = Silence(1.0);
    Random phases(107);
    for (double f : {261.0, 262.0, 263.0, 264.0}) AddSaw(s, f, phases.Unit() * 2 * kPi, 7000, 5.0, 1.0);
    AddSaw(s, 131.0, phases.Unit() * 2 * kPi, 3000, 3.0, 0.7);
    xm::Instrument in = Make("pad", s, 40);
    in.data = ToPcm(s, 0.7);
    in.loop = true;
    in.loopStart = 0;
    in.loopLength = static_cast<int>(in.data.size());
    in.envelope = {{0, 0}, {14, 64}, {40, 50}, {60, 48}};
    // Points pair a tick with a level. The sustain point counts from 0, so 3 is the last, and the
    // note holds at 48 until its release.
    in.sustainPoint = 3;
    in.fadeout = 0x200;
    xm::TuneSample(in, kRate, 262.0);
    return in;
}

// Built like the pad but about an octave higher and brighter; its fadeout, three times as large,
// ends notes sooner after release.
xm::Instrument SawLead() {
    Signal s = Silence(1.0);
    Random phases(108);
    for (double f : {522.0, 523.0, 524.0}) AddSaw(s, f, phases.Unit() * 2 * kPi, 11000, 12.0, 1.0);
    // A touch of square (odd partials) for bite.
    for (int k = 1; k * 523.0 < 8000; k += 2) {
        double w = 2 * kPi * k * 523.0 / kRate;
        for (size_t i = 0; i < s.size(); ++i) s[i] += 0.5 / k * std::sin(w * i);
    }
    xm::Instrument in = Make("lead", s, 44, 150);
    in.data = ToPcm(s, 0.7);
    in.loop = true;
    in.loopStart = 0;
    in.loopLength = static_cast<int>(in.data.size());
    in.envelope = {{0, 40}, {2, 64}, {18, 46}};
    in.sustainPoint = 2;
    in.fadeout = 0x600;
    in.vibratoDepth = 3;
    in.vibratoRate = 10;
    in.vibratoSweep = 40;
    xm::TuneSample(in, kRate, 523.0);
    return in;
}

xm::Instrument BellArp() {
    const double f = 523.2511;  // C-5
    Signal s = Silence(0.6);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kRate, v = 0;
        for (int k = 1; k <= 8; ++k) v += std::sin(2 * kPi * k * f * t) / std::pow(k, 1.3) * std::exp(-t * (5.0 + 3.5 * k));
        // At 2.76 times the pitch this partial fits no harmonic, and it dies so fast that it only
        // colours the strike.
        v += 0.25 * std::sin(2 * kPi * 2.76 * f * t) * std::exp(-t * 30);
        s[i] = v;
    }
    Fade(s, 0.001, 0.05);
    xm::Instrument in = Make("arp", s, 40, 96);
    xm::TuneSample(in, kRate, f);
    return in;
}

xm::Instrument NoiseRiser() {
    const double seconds = 2.667;
    Signal s = Silence(seconds);
    Random noise(109);
    Filter bp;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kRate, x = t / seconds;
        // The cutoff climbs by equal ratios, from 300 Hz through 1643 halfway towards 9000, until
        // the cap in Filter holds it at 7350 for the last stretch.
        bp.Run(noise.Signed(), 300 * std::pow(30.0, x), 0.25);
        s[i] = bp.band * std::pow(x, 1.6);
    }
    Fade(s, 0.01, 0.02);
    return Make("riser", s, 36);
}
