#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picojson.h"

namespace contentgen {

// A small synthesiser voice: one oscillator kind (sine, two-operator FM, band-limited square
// or saw, triangle, noise, or one of three drum voices) shaped by an ADSR envelope, with
// optional pitch glide, vibrato, a second detuned oscillator and one-pole filters.
class Instrument {
public:
    enum class Wave {
        Sine,
        Fm,
        Square,
        Saw,
        Triangle,
        Noise,
        Kick,
        Snare,
        Hat
    };

    // Reads the settings of a recipe's instrument object; missing keys keep their defaults.
    // Throws std::runtime_error for an unknown wave name.
    static Instrument fromJson(const picojson::object& settings);

    // Seconds a note keeps sounding after its key is released.
    double releaseSeconds() const { return release_; }

    // Renders one note of the given hold time into out (resized to hold + release). The seed
    // makes the noise of every note repeatable.
    void render(std::vector<float>& out, double sampleRate, double frequency, double holdSeconds, double velocity,
                uint32_t seed) const;

private:
    double envelope(double t, double holdSeconds) const;
    double oscillator(double& phase, double& modPhase, double frequency, double t, double sampleRate,
                      uint32_t& noise) const;

    Wave wave_ = Wave::Sine;
    double gain_ = 1.0;
    double attack_ = 0.005, decay_ = 0.1, sustain_ = 0.7, release_ = 0.1;
    double fmRatio_ = 2.0, fmIndex_ = 1.0, fmIndexDecay_ = 0.0;
    double glideSemitones_ = 0.0, glideSeconds_ = 0.1;
    double vibratoHz_ = 0.0, vibratoCents_ = 0.0, vibratoDelay_ = 0.0;
    double detuneCents_ = 0.0;
    double lowpassHz_ = 0.0, lowpassEndHz_ = 0.0, highpassHz_ = 0.0;
};

}  // namespace contentgen
