// The two music loops, written as a small sequencer: every note is rendered and added into a
// loop-long buffer, wrapping round, so the last bar's tails carry into the first.
#include "Sounds.h"

namespace soundgen {

namespace {

// Equal temperament with note 69 at 440 Hz: twelve steps double the frequency, so 57 gives 220 Hz
// and 81 gives 880 Hz.
double Midi(int note) {
    return 440 * std::pow(2.0, (note - 69) / 12.0);
}

// Three table saws, one at pitch and one up to 0.4 % to either side, beat slowly against each
// other under a low-pass. The detuning takes two numbers from the caller's generator, so an added
// or moved call changes every later sound drawn from it. The buffer runs 0.6 s past `seconds` to
// hold the release.
Buffer Pad(double freq, double seconds, Noise& rng) {
    int len = Samples(seconds + 0.6);
    Buffer b(len);
    Biquad lp = Biquad::LowPass(1400, 0.7);
    double detune[3] = {rng.Uniform(-0.004, 0), 0, rng.Uniform(0, 0.004)};
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate, s = 0;
        for (double d : detune) s += SawTable(kTau * freq * (1 + d) * t);
        // Linear rise over 0.35 s; past `seconds` the release falls with a 0.2 s constant, to
        // about 5 % where the buffer ends.
        double env = std::min(t / 0.35, 1.0) * (t > seconds ? std::exp(-(t - seconds) / 0.2) : 1);
        b[i] = 0.12 * env * lp(s);
    }
    return b;
}

// Five decay constants long, so the bell has sunk below 1 % when it is cut off.
Buffer Pluck(double freq, double decay) {
    int len = Samples(decay * 5);
    Buffer b(len);
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        b[i] = 0.3 * std::min(t / 0.003, 1.0) * FmBell(t, freq, 2.0, 1.4, decay);
    }
    return b;
}

// The sine is phase-modulated at its own frequency, which keeps the overtones harmonic. The depth
// `idx` falls from 2.2 with a 60 ms constant, so a note starts bright and rounds off to nearly a
// plain sine.
Buffer Bass(double freq, double seconds) {
    int len = Samples(seconds + 0.05);
    Buffer b(len);
    Biquad lp = Biquad::LowPass(900, 1.1);
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        double env = std::min(t / 0.004, 1.0) * std::exp(-t / (seconds * 1.5)) *
                     (t > seconds ? std::exp(-(t - seconds) / 0.01) : 1);
        double idx = 2.2 * std::exp(-t / 0.06);
        b[i] = 0.5 * env * lp(std::sin(kTau * freq * t + idx * std::sin(kTau * freq * t)));
    }
    return b;
}

// The pitch drops from 155 Hz towards 45 Hz, so the phase is summed sample by sample; multiplying
// the changing frequency by t would bend the sweep.
Buffer Kick(double level) {
    int len = Samples(0.35);
    Buffer b(len);
    double phase = 0;
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        phase += kTau * (45 + 110 * std::exp(-t / 0.03)) / kRate;
        b[i] = level * Hit(t, 0.001, 0.12) * std::sin(phase);
    }
    return b;
}

Buffer Snare(Noise& rng) {
    int len = Samples(0.25);
    Buffer b(len);
    Biquad band = Biquad::BandPass(1900, 0.8);
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        b[i] = 0.45 * Hit(t, 0.001, 0.06) * band(rng.White()) +
               0.25 * Hit(t, 0.001, 0.04) * std::sin(kTau * 190 * t);
    }
    return b;
}

Buffer Hat(Noise& rng, double level) {
    int len = Samples(0.08);
    Buffer b(len);
    Biquad hp = Biquad::HighPass(7000, 0.8);
    for (int i = 0; i < len; ++i) b[i] = level * Hit(double(i) / kRate, 0.0005, 0.018) * hp(rng.White());
    return b;
}

// Both fields hold note numbers for Midi(). LevelMusic indexes `notes` with motif steps up to 2,
// so its chords need at least three.
struct Chord {
    int root;                // bass note
    std::vector<int> notes;  // pad and arpeggio notes
};

}  // namespace

// The menu: an easy four-chord loop at 100 beats a minute, pads and a plucked arpeggio.
Buffer MenuMusic() {
    // Pads and hats share this one generator, so the order of the calls below is part of the
    // result.
    Noise rng(201);
    const double beat = 60.0 / 100;
    const int bars = 8;
    // 32 beats of 0.6 s make 19.2 s, or 846720 samples. Note starts are rounded from absolute
    // times, so rounding errors don't add up along the loop.
    Buffer out(Samples(bars * 4 * beat), 0.0);
    const Chord chords[4] = {
        {36, {60, 64, 67, 72}}, {45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}, {43, {59, 62, 67, 71}}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[(bar / 2) % 4];
        double t0 = bar * 4 * beat;
        // One pad spans both bars of its chord: 4.7 s held plus the 0.6 s tail overlaps the next
        // chord by half a second.
        if (bar % 2 == 0)
            for (int n : c.notes) AddWrapped(out, Pad(Midi(n), 8 * beat - 0.1, rng), Samples(t0));
        for (int e = 0; e < 8; ++e) {
            // Steps of three through four notes visit each one: bar 0 plays 0, 3, 2, 1 and bar 1
            // starts from 1. A three-note chord would stick on a single note. Every fourth eighth
            // goes up an octave.
            int n = c.notes[(e * 3 + bar) % c.notes.size()] + (e % 4 == 3 ? 12 : 0);
            AddWrapped(out, Pluck(Midi(n), 0.25), Samples(t0 + e * beat / 2), e % 2 ? 0.6 : 0.9);
        }
        for (int b = 0; b < 4; b += 2)
            AddWrapped(out, Bass(Midi(c.root), beat * 1.8), Samples(t0 + b * beat));
        AddWrapped(out, Kick(0.5), Samples(t0));
        AddWrapped(out, Kick(0.35), Samples(t0 + 2 * beat));
        for (int b = 0; b < 4; ++b) AddWrapped(out, Hat(rng, 0.12), Samples(t0 + (b + 0.5) * beat));
    }
    Normalise(out, 0.7);
    return out;
}

// Driving: a minor-key groove at 124 beats a minute, bass in eighths, drums and a stab motif.
Buffer LevelMusic() {
    Noise rng(202);
    const double beat = 60.0 / 124;
    const int bars = 8;
    Buffer out(Samples(bars * 4 * beat), 0.0);
    const Chord chords[4] = {{33, {57, 60, 64}}, {29, {57, 60, 65}}, {36, {55, 60, 64}}, {31, {55, 59, 62}}};
    const int motif[8] = {0, -1, 1, 2, -1, 1, 0, -1};  // arpeggio steps per eighth (-1: rest)
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[(bar / 2) % 4];
        double t0 = bar * 4 * beat;
        if (bar % 2 == 0)
            for (int n : c.notes) AddWrapped(out, Pad(Midi(n), 8 * beat - 0.1, rng), Samples(t0), 0.6);
        for (int e = 0; e < 8; ++e) {
            int octave = (e == 3 || e == 6) ? 12 : 0;
            AddWrapped(out, Bass(Midi(c.root + octave), beat / 2 * 0.85), Samples(t0 + e * beat / 2), 0.9);
            // Rests are skipped before -1 can be used as an index.
            if (motif[e] >= 0)
                AddWrapped(out, Pluck(Midi(c.notes[motif[e]] + 12), 0.12), Samples(t0 + e * beat / 2),
                           bar % 4 == 3 ? 0.9 : 0.7);
        }
        for (int b = 0; b < 4; ++b) AddWrapped(out, Kick(0.8), Samples(t0 + b * beat));
        AddWrapped(out, Snare(rng), Samples(t0 + beat));
        AddWrapped(out, Snare(rng), Samples(t0 + 3 * beat));
        for (int s = 0; s < 16; ++s)
            AddWrapped(out, Hat(rng, s % 2 ? 0.08 : 0.14), Samples(t0 + s * beat / 4));
    }
    Normalise(out, 0.7);
    return out;
}

}  // namespace soundgen
