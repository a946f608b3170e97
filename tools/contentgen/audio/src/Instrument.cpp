/*
 * Synthesises single notes from an instrument's JSON settings. For each sample, rendering works
 * out the pitch from glide and vibrato, takes a value from the oscillator, filters it and scales
 * it by the envelope, velocity and gain. Phases, filter memories and the noise state are locals of
 * the render call, handed to the oscillator by reference, so a note leaves nothing behind in the
 * instrument and the same arguments give the same samples.
 */
#include "Instrument.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "RecipeJson.h"

namespace contentgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the step of a naive square or saw wave, which keeps the harmonics above the
// Nyquist frequency from folding back as harsh aliases.
double polyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt its step per sample. The correction runs from -1 to 0 just
    // after the wrap and from 0 to 1 just before it, and is zero elsewhere.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A xorshift generator scaled to the range from -1 up to just below 1. The state must not be zero,
// because zero would map to itself forever.
double whiteNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

// The share of the remaining distance a one-pole low-pass covers per sample: 1000 Hz at 44100 Hz
// gives 1 - exp(-0.1425) = 0.133.
double onePoleCoefficient(double cutoffHz, double sampleRate) {
    return 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate);
}

}  // namespace

Instrument Instrument::fromJson(const picojson::object& s) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"fm", Wave::Fm},
                                                       {"square", Wave::Square},
                                                       {"saw", Wave::Saw},
                                                       {"triangle", Wave::Triangle},
                                                       {"noise", Wave::Noise},
                                                       {"kick", Wave::Kick},
                                                       {"snare", Wave::Snare},
                                                       {"hat", Wave::Hat}};
    Instrument inst;
    auto wave = s.find("wave");
    if (wave != s.end()) {
        auto found = kWaves.find(stringAt(s, "wave"));
        if (found == kWaves.end()) throw std::runtime_error("unknown wave \"" + stringAt(s, "wave") + "\"");
        inst.wave_ = found->second;
    }
    static const std::pair<const char*, double Instrument::*> kSettings[] = {
        {"gain", &Instrument::gain_},
        {"attack", &Instrument::attack_},
        {"decay", &Instrument::decay_},
        {"sustain", &Instrument::sustain_},
        {"release", &Instrument::release_},
        {"fm_ratio", &Instrument::fmRatio_},
        {"fm_index", &Instrument::fmIndex_},
        {"fm_index_decay", &Instrument::fmIndexDecay_},
        {"glide_semitones", &Instrument::glideSemitones_},
        {"glide_seconds", &Instrument::glideSeconds_},
        {"vibrato_hz", &Instrument::vibratoHz_},
        {"vibrato_cents", &Instrument::vibratoCents_},
        {"vibrato_delay", &Instrument::vibratoDelay_},
        {"detune_cents", &Instrument::detuneCents_},
        {"lowpass_hz", &Instrument::lowpassHz_},
        {"highpass_hz", &Instrument::highpassHz_}};
    // An absent key keeps the field's default.
    for (const auto& [key, field] : kSettings) inst.*field = numberOr(s, key, inst.*field);
    // A sweep that is not given keeps the filter where it starts.
    inst.lowpassEndHz_ = numberOr(s, "lowpass_end_hz", inst.lowpassHz_);
    // Rendering divides by the glide time, so it is kept above zero.
    inst.glideSeconds_ = std::max(1e-3, inst.glideSeconds_);
    return inst;
}

// With attack 0.1, decay 0.2, sustain 0.5, release 0.1 and hold 0.2, the hold ends halfway through
// the decay at 0.75, and t = 0.25 gives 0.75 * 0.5 = 0.375. The strict comparisons skip a stage of
// zero length, so its division is not reached.
double Instrument::envelope(double t, double hold) const {
    auto held = [this](double x) {
        if (x < attack_) return x / attack_;
        double d = x - attack_;
        if (d < decay_) return 1.0 + (sustain_ - 1.0) * (d / decay_);
        return sustain_;
    };
    if (t < hold) return held(t);
    // The release falls from the level reached when the hold ended, so a note cut short in its
    // attack does not jump.
    double level = held(hold);
    double r = t - hold;
    return r >= release_ ? 0.0 : level * (1.0 - r / release_);
}

// Returns the value at the current phase and then advances it, so calls must come once per sample,
// in order. Phases count cycles and are wrapped back below 1.
double Instrument::oscillator(double& phase, double& modPhase, double f, double t, double sampleRate,
                              uint32_t& noise) const {
    double dt = f / sampleRate;
    double value = 0.0;
    switch (wave_) {
    case Wave::Sine: value = std::sin(kTwoPi * phase); break;
    case Wave::Fm: {
        double index = fmIndex_ * std::exp(-fmIndexDecay_ * t);
        value = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
        modPhase += dt * fmRatio_;
        modPhase -= std::floor(modPhase);
        break;
    }
    case Wave::Square:
        // A square wave has two steps per cycle. The one at phase 0 goes up and the one at 0.5
        // goes down, so their corrections have opposite signs.
        value = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt);
        value -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
        break;
    case Wave::Saw: value = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
    // Gives -1 at phase 0, 0 at 0.25 and 1 at 0.5.
    case Wave::Triangle: value = 1.0 - 4.0 * std::abs(phase - 0.5); break;
    case Wave::Noise:
    case Wave::Hat: value = whiteNoise(noise); break;
    case Wave::Kick: value = std::sin(kTwoPi * phase); break;
    case Wave::Snare: value = 0.65 * whiteNoise(noise) + 0.35 * std::sin(kTwoPi * phase); break;
    }
    phase += dt;
    phase -= std::floor(phase);
    return value;
}

void Instrument::render(std::vector<float>& out, double sampleRate, double frequency, double hold, double velocity,
                        uint32_t seed) const {
    // The extra sample keeps the buffer from being empty: 0.75 seconds at 44100 Hz gives 33075 + 1
    // samples.
    std::size_t count = static_cast<std::size_t>((hold + release_) * sampleRate) + 1;
    out.assign(count, 0.0f);
    uint32_t noise = seed * 2654435761u + 0x9e3779b9u;
    if (noise == 0) noise = 1;
    double phase = 0.0, modPhase = 0.0, phase2 = 0.25, modPhase2 = 0.0;
    double low = 0.0, lowIn = 0.0, high = 0.0;
    double highCoefficient = highpassHz_ > 0.0 ? onePoleCoefficient(highpassHz_, sampleRate) : 0.0;
    double detuneRatio = std::pow(2.0, detuneCents_ / 1200.0);

    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double f = frequency;
        // The kick starts at three times its pitch and drops quickly: a 60 Hz note begins at 180
        // Hz and is near 104 Hz after 0.035 seconds.
        if (wave_ == Wave::Kick) f *= 1.0 + 2.0 * std::exp(-t / 0.035);
        // The pitch moves away from the written note and stays at the far end: with 12 semitones
        // it finishes an octave up.
        if (glideSemitones_ != 0.0) f *= std::pow(2.0, glideSemitones_ * std::min(1.0, t / glideSeconds_) / 12.0);
        if (vibratoCents_ > 0.0 && t > vibratoDelay_)
            f *= std::pow(2.0, vibratoCents_ / 1200.0 * std::sin(kTwoPi * vibratoHz_ * (t - vibratoDelay_)));

        double v = oscillator(phase, modPhase, f, t, sampleRate, noise);
        if (detuneCents_ != 0.0) {
            // The second voice has its own phases but draws on the same noise state. Halving the
            // sum keeps the level in range.
            v = 0.5 * (v + oscillator(phase2, modPhase2, f * detuneRatio, t, sampleRate, noise));
        }
        if (lowpassHz_ > 0.0) {
            // The cutoff sweeps over the hold and then rests at its end value: from 4000 to 1000
            // Hz it is 2500 halfway. A zero hold uses the end value at once, which avoids dividing
            // by zero.
            double progress = hold > 0.0 ? std::min(1.0, t / hold) : 1.0;
            double cutoff = lowpassHz_ + (lowpassEndHz_ - lowpassHz_) * progress;
            low += onePoleCoefficient(cutoff, sampleRate) * (v - low);
            v = low;
        }
        if (highCoefficient > 0.0) {
            // Tracks the low part of the signal and subtracts it, which leaves the highs.
            high += highCoefficient * (v - high);
            v -= high;
        }
        if (wave_ == Wave::Hat) {  // a fixed bright high-pass keeps hats from sounding like hiss
            lowIn += 0.6 * (v - lowIn);
            v -= lowIn;
        }
        // The envelope comes after the filters, so their memory cannot ring on past the release.
        out[i] = static_cast<float>(v * envelope(t, hold) * velocity * gain_);
    }
}

}  // namespace contentgen
