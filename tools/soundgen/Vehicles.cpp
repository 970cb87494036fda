// Vehicle sounds: engine notes (recorded at a stated engine speed; the game pitches them to the
// revs), tyre squeal, air brake, gear shift, impact and the engine starter.
#include "Sounds.h"

namespace soundgen {

namespace {

// One engine cycle (two crank turns) repeated over `seconds`: each cylinder's firing is a
// decaying exhaust resonance with a sharp combustion edge. Cylinders differ a little, so the
// note has the uneven burble of a real engine and not a buzz. `knock` adds diesel clatter.
Buffer Engine(double rpm, int cylinders, double seconds, double resonance, double ring, double knock,
              uint64_t seed) {
    Noise rng(seed);
    double cycle = 120.0 / rpm;  // s per four-stroke cycle
    int cycles = static_cast<int>(std::lround(seconds / cycle));
    int len = Samples(cycles * cycle);
    Buffer out(len, 0.0);
    std::vector<double> strength(cylinders), tone(cylinders);
    for (int c = 0; c < cylinders; ++c)
        strength[c] = rng.Uniform(0.75, 1.0), tone[c] = rng.Uniform(0.92, 1.08);
    int pulse = Samples(cycle / cylinders * 3);
    for (int k = 0; k < cycles; ++k) {
        for (int c = 0; c < cylinders; ++c) {
            double start = (k + double(c) / cylinders) * cycle;
            double wobble = rng.Uniform(0.93, 1.0);
            Buffer p(pulse);
            Biquad clat = Biquad::BandPass(2800, 2.5);
            for (int i = 0; i < pulse; ++i) {
                double t = double(i) / kRate;
                double body = std::exp(-t / ring) * std::sin(kTau * resonance * tone[c] * t);
                double edge = std::exp(-t / 0.0015) * (1 - std::exp(-t / 0.0002));
                double click = knock > 0 ? knock * clat(rng.White()) * std::exp(-t / 0.004) : 0;
                p[i] = strength[c] * wobble * (body + 0.8 * edge) + click;
            }
            AddWrapped(out, p, Samples(start));
        }
    }
    // Exhaust and intake hiss riding on the firing rhythm, and the crank's own hum.
    double fire = rpm / 60 * cylinders / 2;
    Biquad hiss = Biquad::BandPass(900, 0.7);
    Buffer noise(len + Samples(0.05));
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = hiss(rng.White());
    noise = Looped(noise, len);
    Biquad tame = Biquad::LowPass(5000, 0.7);
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        double beat = 0.5 + 0.5 * std::cos(kTau * fire * t);
        out[i] +=
            0.12 * noise[i] * beat + 0.25 * std::sin(kTau * fire * t) + 0.1 * std::sin(kTau * fire / 2 * t);
    }
    // Filter twice round so the filter's state at the start is the one the end leaves.
    Buffer twice(out);
    twice.insert(twice.end(), out.begin(), out.end());
    for (double& v : twice) v = tame(v);
    Buffer shaped(twice.begin() + len, twice.end());
    for (double& v : shaped) v = std::tanh(1.4 * v);
    Normalise(shaped, 0.8);
    return shaped;
}

}  // namespace

// Four cylinders at 3000 rpm: a 100 Hz firing note.
Buffer CarEngine() {
    return Engine(3000, 4, 1.0, 210, 0.004, 0, 11);
}

// A six-cylinder diesel at 1200 rpm: 60 Hz firing, deeper body, clatter on every stroke.
Buffer TruckEngine() {
    return Engine(1200, 6, 1.0, 120, 0.007, 0.35, 12);
}

// A ship's medium-speed diesel at 600 rpm with eight cylinders, under a hull's rumble.
Buffer ShipEngine() {
    Buffer b = Engine(600, 8, 2.0, 62, 0.018, 0.12, 13);
    Noise rng(14);
    Biquad rumble = Biquad::LowPass(140, 0.8);
    Buffer n(b.size() + Samples(0.2));
    for (double& v : n) v = rumble(rng.White());
    n = Looped(n, static_cast<int>(b.size()));
    Normalise(n, 0.5);
    for (size_t i = 0; i < b.size(); ++i) b[i] = 0.8 * b[i] + n[i];
    Normalise(b, 0.8);
    return b;
}

// The propeller's wash while the ship makes way: churning water, swelling with the blade beat.
Buffer ShipWash() {
    Noise rng(15);
    int len = Samples(2.0);
    Biquad churn = Biquad::BandPass(380, 0.6), fizz = Biquad::HighPass(2500, 0.7);
    Buffer n(len + Samples(0.3)), f(len + Samples(0.3));
    for (double& v : n) v = churn(rng.White());
    for (double& v : f) v = fizz(rng.White());
    n = Looped(n, len);
    f = Looped(f, len);
    Buffer out(len);
    for (int i = 0; i < len; ++i) {
        double t = double(i) / kRate;
        double beat = 0.7 + 0.3 * std::sin(kTau * 4 * t);  // four blades' beat, whole cycles a loop
        out[i] = beat * n[i] + 0.15 * (0.6 + 0.4 * std::sin(kTau * 1.5 * t)) * f[i];
    }
    Normalise(out, 0.7);
    return out;
}

// Rubber scrubbing the road: a few unsteady partials over band-limited noise, one second loop
// (every vibrato rate a whole number of cycles per second).
Buffer TyreSqueal() {
    Noise rng(21);
    int len = Samples(1.0);
    const double partial[3][4] = {{920, 0.5, 5, 0.030}, {1370, 0.3, 7, 0.025}, {2150, 0.15, 3, 0.02}};
    Biquad band = Biquad::BandPass(1250, 1.5);
    Buffer noise(len + Samples(0.1));
    for (double& v : noise) v = band(rng.White());
    noise = Looped(noise, len);
    return Render(1.0, 0.7, [&](int i, double t) {
        double s = 0;
        for (const auto& p : partial) {
            double f = p[0], fm = p[2], depth = p[3] * f;
            s += p[1] * std::sin(kTau * f * t + depth / fm * std::sin(kTau * fm * t));
        }
        double flutter = 0.75 + 0.25 * std::sin(kTau * 11 * t) * std::sin(kTau * 2 * t);
        return s * flutter + 0.5 * noise[i];
    });
}

// Compressed air let out of the brake chambers: a sharp hiss that sinks and dies away.
Buffer AirBrake() {
    Noise rng(31);
    Biquad hp = Biquad::HighPass(1800, 0.7), band = Biquad::BandPass(6000, 1.2);
    return Render(0.9, 0.75, [&](int i, double t) {
        if (i % 64 == 0) band.Set(2, 6000 - 2500 * t / 0.9, 1.2);
        double x = hp(rng.White());
        double env = t < 0.01 ? t / 0.01 : (t < 0.12 ? 1 : std::exp(-(t - 0.12) / 0.22));
        return env * (0.6 * x + 0.9 * band(x));
    });
}

// The gear lever and the box: two quick metal clacks over a soft thunk.
Buffer GearShift() {
    Noise rng(41);
    Biquad metal = Biquad::BandPass(1600, 4);
    return Render(0.25, 0.7, [&](int, double t) {
        double n = metal(rng.White());
        return n * (Hit(t, 0.0005, 0.012) + 0.6 * Hit(t - 0.065, 0.0005, 0.01)) +
               0.5 * Hit(t, 0.002, 0.05) * std::sin(kTau * 95 * t);
    });
}

// A collision: body thump, crunch and the ring of struck panels. Played louder for harder hits.
Buffer Impact() {
    Noise rng(51);
    Biquad crunch = Biquad::LowPass(3200, 0.8);
    const double ring[5][3] = {
        {420, 0.35, 0.45}, {1130, 0.25, 0.3}, {1710, 0.2, 0.25}, {2380, 0.12, 0.2}, {3150, 0.08, 0.15}};
    double phase = 0;
    return Render(0.9, 0.9, [&](int, double t) {
        phase += kTau * (40 + 70 * std::exp(-t / 0.06)) / kRate;
        double s =
            1.0 * Hit(t, 0.001, 0.15) * std::sin(phase) + 0.8 * Hit(t, 0.0005, 0.07) * crunch(rng.White());
        for (const auto& r : ring) s += r[1] * Hit(t, 0.001, r[2]) * std::sin(kTau * r[0] * t);
        return std::tanh(1.5 * s);
    });
}

// The starter motor turning the engine over against its compression, then it catches.
Buffer EngineStart() {
    Noise rng(61);
    Biquad whine = Biquad::BandPass(420, 3);
    return Render(0.9, 0.6, [&](int, double t) {
        double crank = 0.55 + 0.45 * std::sin(kTau * 9 * t);
        double starter =
            t < 0.6 ? crank * (0.5 * Saw(kTau * 210 * t, 8) * 0.3 + 0.4 * whine(rng.White())) : 0;
        double fire =
            t > 0.55 ? Hit(t - 0.55, 0.01, 0.2) * std::sin(kTau * 60 * t + 2 * std::sin(kTau * 120 * t)) : 0;
        return starter * (t > 0.5 ? std::exp(-(t - 0.5) / 0.05) : 1) + 0.9 * fire;
    });
}

}  // namespace soundgen
