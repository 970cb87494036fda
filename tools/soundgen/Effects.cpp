// Level and menu effects: horns, footsteps, gate, cash, the parked chime, clicks, the purchase
// jingle and the garage's room tone.
#include "Sounds.h"

namespace soundgen {

namespace {

// A horn's tones: rich partials through a brassy formant, softly clipped. Loops when every
// frequency makes whole cycles in `seconds`.
Buffer Horn(const std::vector<double>& freqs, double seconds, double formant, double vibrato, double breath,
            uint64_t seed) {
    Noise rng(seed);
    int len = Samples(seconds);
    Buffer out(len);
    Biquad body = Biquad::BandPass(formant, 0.9);
    Biquad air = Biquad::LowPass(1200, 0.7);
    Buffer warm(2 * len);
    for (int i = 0; i < 2 * len; ++i) {
        double t = double(i % len) / kRate, s = 0;
        for (double f : freqs) {
            double ph = kTau * f * t + vibrato * std::sin(kTau * (1 / seconds) * t);
            s += Saw(ph, std::min(24, static_cast<int>(9000 / f)));
        }
        warm[i] = body(s) * 1.5 + 0.35 * s;  // two passes: the filter starts where it ends
    }
    Buffer n(len + Samples(0.05));
    for (double& v : n) v = air(rng.White());
    n = Looped(n, len);
    for (int i = 0; i < len; ++i) out[i] = std::tanh(0.9 * warm[len + i]) + breath * n[i];
    Normalise(out, 0.8);
    return out;
}

// One footfall: the heel's thud and the grit under the sole.
Buffer Step(Noise& rng, double weight) {
    int len = Samples(0.12);
    Buffer s(len);
    Biquad thud = Biquad::LowPass(260, 1.0), grit = Biquad::BandPass(3200, 1.2);
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        s[i] = weight * (1.4 * Hit(t, 0.002, 0.025) * thud(rng.White()) +
                         0.35 * Hit(t - 0.01, 0.004, 0.03) * grit(rng.White()));
    }
    return s;
}

}  // namespace

// A car's dual horn (whole cycles in half a second).
Buffer CarHorn() {
    return Horn({420, 528}, 0.5, 2400, 0, 0.02, 71);
}

// A ship's horn: a low pair of notes with a slow swell, two seconds to a loop.
Buffer ShipHorn() {
    return Horn({110, 138.5}, 2.0, 520, 0.04, 0.06, 72);
}

// Walking: left and right feet, a loop of two steps (the walk's pitch sets the pace).
Buffer Footsteps() {
    Noise rng(81);
    Buffer out(Samples(0.8), 0.0);
    AddWrapped(out, Step(rng, 1.0), 0);
    AddWrapped(out, Step(rng, 0.85), Samples(0.4));
    Normalise(out, 0.7);
    return out;
}

// A barrier's motor whirring it round, and the clunk as it reaches its stop.
Buffer Gate() {
    Noise rng(91);
    Biquad clunk = Biquad::LowPass(700, 1.2);
    double phase = 0;
    return Render(0.7, 0.75, [&](int, double t) {
        double motorEnv = t < 0.05 ? t / 0.05 : (t < 0.45 ? 1 : std::exp(-(t - 0.45) / 0.04));
        phase += kTau * (95 + 40 * std::min(t / 0.3, 1.0)) / kRate;
        double motor = motorEnv * 0.3 * Saw(phase, 10);
        double stop = 1.2 * Hit(t - 0.46, 0.001, 0.05) * clunk(rng.White()) +
                      0.5 * Hit(t - 0.46, 0.001, 0.08) * std::sin(kTau * 85 * t);
        return motor + stop;
    });
}

// Coins: two bright bell strikes and a little jingle.
Buffer Cash() {
    Noise rng(101);
    std::vector<std::pair<double, double>> jingle;
    for (int k = 0; k < 7; ++k) jingle.push_back({rng.Uniform(0.02, 0.2), rng.Uniform(4500, 7500)});
    return Render(0.55, 0.7, [&](int, double t) {
        double s = 0.6 * FmBell(t, 1568, 1.41, 2.5, 0.12) + 0.7 * FmBell(t - 0.075, 2093, 1.41, 2.5, 0.2);
        for (auto [at, f] : jingle) s += 0.12 * Hit(t - at, 0.0005, 0.03) * std::sin(kTau * f * t);
        return s;
    });
}

// Parked: a soft two-note chime, rising a fifth.
Buffer ParkedChime() {
    const double partials[4][3] = {{1, 1, 0.5}, {2, 0.35, 0.3}, {3, 0.15, 0.2}, {4.2, 0.08, 0.12}};
    return Render(1.0, 0.6, [&](int, double t) {
        double s = 0;
        for (auto [note, at] : {std::pair{1046.5, 0.0}, std::pair{1568.0, 0.16}})
            for (const auto& p : partials)
                s += p[1] * Hit(t - at, 0.004, p[2]) * std::sin(kTau * note * p[0] * (t - at));
        return s;
    });
}

// A button: a short tick with a little tone under it.
Buffer Click(double tone, uint64_t seed) {
    Noise rng(seed);
    Biquad tick = Biquad::BandPass(4000, 1.5);
    return Render(0.03, 0.6, [&](int, double t) {
        return 0.8 * Hit(t, 0.0002, 0.0025) * tick(rng.White()) +
               0.5 * Hit(t, 0.0005, 0.007) * std::sin(kTau * tone * t);
    });
}

// A purchase: a quick rising arpeggio of bells.
Buffer Purchase() {
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    return Render(0.8, 0.65, [&](int, double t) {
        double s = 0;
        for (int k = 0; k < 4; ++k) s += FmBell(t - 0.07 * k, notes[k], 2.0, 1.8, 0.18 + 0.1 * k);
        return s;
    });
}

// The garage: mains hum, a lamp's buzz and the air of a big room, four seconds to a loop.
Buffer GarageAmbience() {
    Noise rng(121);
    int len = Samples(4.0);
    Biquad room = Biquad::LowPass(500, 0.6);
    Buffer n(len + Samples(0.5));
    for (double& v : n) v = room(rng.White());
    n = Looped(n, len);
    Buffer out(len);
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        double hum =
            0.3 * std::sin(kTau * 50 * t) + 0.15 * std::sin(kTau * 100 * t) + 0.04 * Saw(kTau * 100 * t, 30);
        out[i] = hum * (0.8 + 0.2 * std::sin(kTau * 0.5 * t)) + 1.6 * n[i];
    }
    Normalise(out, 0.5);
    return out;
}

}  // namespace soundgen
