// Building blocks of the sound tool: oscillators, envelopes, filters and a seeded noise source,
// all in double precision at one sample rate. Everything is deterministic: the same build makes
// the same samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

using Buffer = std::vector<double>;

inline int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

/// Seeded white noise (xorshift64*), the same sequence on every machine.
class Noise {
  public:
    explicit Noise(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double White() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        uint64_t r = s_ * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(r >> 11) / static_cast<double>(1ull << 53) * 2 - 1;
    }
    double Uniform(double lo, double hi) { return lo + (White() + 1) * 0.5 * (hi - lo); }

  private:
    uint64_t s_;
};

/// Second-order filter (the usual cookbook forms), one sample at a time.
class Biquad {
  public:
    static Biquad LowPass(double freq, double q) { return Make(0, freq, q); }
    static Biquad HighPass(double freq, double q) { return Make(1, freq, q); }
    static Biquad BandPass(double freq, double q) { return Make(2, freq, q); }
    double operator()(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }
    /// Retune, keeping the state (for sweeps).
    void Set(int kind, double freq, double q) { *this = Make(kind, freq, q, this); }

  private:
    static Biquad Make(int kind, double freq, double q, const Biquad* keep = nullptr) {
        Biquad f;
        if (keep) f.x1_ = keep->x1_, f.x2_ = keep->x2_, f.y1_ = keep->y1_, f.y2_ = keep->y2_;
        double w = kTau * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        if (kind == 0) f.b0_ = (1 - c) / 2, f.b1_ = 1 - c, f.b2_ = (1 - c) / 2;
        if (kind == 1) f.b0_ = (1 + c) / 2, f.b1_ = -(1 + c), f.b2_ = (1 + c) / 2;
        if (kind == 2) f.b0_ = alpha, f.b1_ = 0, f.b2_ = -alpha;
        f.b0_ /= a0, f.b1_ /= a0, f.b2_ /= a0;
        f.a1_ = -2 * c / a0, f.a2_ = (1 - alpha) / a0;
        return f;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Attack then exponential decay with time constant `decay` (seconds), from t = 0.
inline double Hit(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// A bell-like FM voice: carrier at `freq`, modulator at `ratio` x, index falling with `decay`.
inline double FmBell(double t, double freq, double ratio, double index, double decay) {
    if (t < 0) return 0;
    double env = std::exp(-t / decay);
    return env * std::sin(kTau * freq * t + index * env * std::sin(kTau * freq * ratio * t));
}

/// Band-limited sawtooth-like tone from `harmonics` partials of 1/n.
inline double Saw(double phase, int harmonics) {
    double s = 0;
    for (int n = 1; n <= harmonics; ++n) s += std::sin(n * phase) / n;
    return s;
}

/// The same tone as Saw(phase, 12) read from a one-cycle table: long pads would otherwise cost
/// millions of sines.
inline double SawTable(double phase) {
    static const std::vector<double> table = [] {
        std::vector<double> t(4097);
        for (size_t i = 0; i < t.size(); ++i) t[i] = Saw(kTau * double(i) / 4096, 12);
        return t;
    }();
    double x = phase / kTau;
    x -= std::floor(x);
    double at = x * 4096;
    int i = static_cast<int>(at);
    double f = at - i;
    return table[i] * (1 - f) + table[i + 1] * f;
}

/// Add `src` into `dst` at `offset`, wrapping around the end: tails of a loop's last notes
/// sound over its start, so the loop has no seam.
inline void AddWrapped(Buffer& dst, const Buffer& src, int offset, double gain = 1) {
    int n = static_cast<int>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) dst[(offset + static_cast<int>(i)) % n] += gain * src[i];
}

/// Make a loop of `length` samples from a longer buffer: the part past the end is faded in over
/// the start (equal power), so the end runs on into the beginning.
inline Buffer Looped(const Buffer& long_, int length) {
    Buffer out(long_.begin(), long_.begin() + length);
    int fade = static_cast<int>(long_.size()) - length;
    for (int i = 0; i < fade; ++i) {
        double a = (i + 0.5) / fade;
        out[i] = out[i] * std::sin(a * kPi / 2) + long_[length + i] * std::cos(a * kPi / 2);
    }
    return out;
}

/// Scale to a peak level (0..1).
inline void Normalise(Buffer& b, double peak) {
    double m = 0;
    for (double v : b) m = std::fmax(m, std::fabs(v));
    if (m > 0)
        for (double& v : b) v *= peak / m;
}

/// A clip of `seconds`: sample i is `at(i, t)`, t its time in seconds, then scaled to `peak`.
/// `at` is called in sample order, so the filters and phases it holds run forward.
template <class Sample>
Buffer Render(double seconds, double peak, Sample&& at) {
    Buffer out(Samples(seconds));
    for (int i = 0; i < static_cast<int>(out.size()); ++i) out[i] = at(i, double(i) / kRate);
    Normalise(out, peak);
    return out;
}

}  // namespace soundgen
