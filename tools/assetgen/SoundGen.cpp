// Sound synthesiser: layered oscillators and noise to 16-bit mono WAV.
//   tank_soundgen sounds.json OUT_DIR   writes OUT_DIR/Audio/<name>.wav for every sound and track
// A sound: {"name", "length" (s), "layers": [{"wave": sine|square|saw|triangle|noise,
//   "freq": F or [FROM, TO] (an exponential sweep), "volume", "start", "duration",
//   "attack" (s), "decay" (amplitude falls as e^(-decay t))}]}.
// A track: {"name", "bpm", "melody": "C5 E5 - G5 ...", "bass": "C3 - G2 -", "wave", "bassWave",
//   "volume"}; one token per eighth note, "-" rests; the track loops seamlessly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Describe.h"

namespace {

using assetgen::Json;
// Renders described sounds and music tracks into WAV files. Sounds are first expanded into
// variants, and each of their layers is added into one float buffer. A track takes the same path:
// its melody and bass are split into tokens, and each note becomes a layer. WriteWav clips the
// finished mix and converts it to 16 bits. Errors thrown on the way end the run with exit code 1,
// and files written before that stay on disk.
constexpr double kTwoPi = 6.283185307179586;

// The seed is fixed and AddLayer starts a fresh generator per layer, so the same description gives
// the same noise on each run.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 give 0 up to just under 2; subtracting 1 gives a range
        // from -1 to just below 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Numbers, or texts holding one (what variants substitute).
double Num(const Json& j) {
    return j.is_string() ? std::stod(j.get<std::string>()) : j.get<double>();
}

float Wave(const std::string& kind, double phase, Noise& noise) {
    // Phase counts whole cycles, so only its fraction matters. The triangle, for example, runs
    // from -1 at 0 to 1 at 0.5 and back.
    double p = phase - std::floor(phase);
    if (kind == "sine") return static_cast<float>(std::sin(kTwoPi * p));
    if (kind == "square") return p < 0.5 ? 0.8f : -0.8f;
    if (kind == "saw") return static_cast<float>(2 * p - 1) * 0.8f;
    if (kind == "triangle") return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    if (kind == "noise") return noise.Next();
    throw std::runtime_error("unknown wave \"" + kind + "\"");
}

// Adds to what the buffer already holds, so layers overlap freely; samples past the buffer's end
// are dropped.
void AddLayer(std::vector<float>& out, int rate, const Json& layer, double soundLength) {
    std::string kind = layer.value("wave", "sine");
    double f0 = 440, f1 = 440;
    if (layer.contains("freq")) {
        if (layer["freq"].is_array()) {
            f0 = Num(layer["freq"][0]);
            f1 = Num(layer["freq"][1]);
        } else {
            f0 = f1 = Num(layer["freq"]);
        }
    }
    // The sweep divides by f0 and raises the ratio to a power, which needs both to be above zero.
    if (f0 <= 0 || f1 <= 0) throw std::runtime_error("frequencies must be positive");
    double volume = layer.value("volume", 0.5), start = layer.value("start", 0.0);
    double duration = layer.value("duration", soundLength - start);
    double attack = layer.value("attack", 0.005), decay = layer.value("decay", 0.0);
    Noise noise;
    double phase = 0;
    auto first = static_cast<size_t>(start * rate);
    auto count = static_cast<size_t>(duration * rate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // Equal times give equal ratios: from 200 to 800 Hz, the halfway point is 400, not 500.
        double f = f0 * std::pow(f1 / f0, duration > 0 ? t / duration : 0);
        // The phase is accumulated instead of computed as f * t, which would jump about while the
        // frequency changes.
        phase += f / rate;
        double env = std::exp(-decay * t);
        // With an attack of 0 this branch is never taken, so there is no division by zero.
        if (t < attack) env *= t / attack;
        double tail = duration - t;
        if (tail < 0.01) env *= tail / 0.01;  // no click at the end
        out[first + i] += static_cast<float>(Wave(kind, phase, noise) * env * volume);
    }
}

// Converts a name to a MIDI number, then to equal temperament around A4: "A4" gives 12 * 5 + 9 =
// 69 and so 440 Hz. "Bb3" gives 48 + 10 = 58, about 233 Hz. A missing octave makes stoi throw,
// which main reports.
double NoteFrequency(const std::string& token) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') throw std::runtime_error("bad note \"" + token + "\"");
    int semi = kSemis[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#')
        semi += 1, ++i;
    else if (token[i] == 'b')
        semi -= 1, ++i;
    int octave = std::stoi(token.substr(i));
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Repeated spaces produce no empty tokens, but "-" is kept, because a rest must still take up its
// step.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

void AddLine(std::vector<float>& out, int rate, const std::string& line, const std::string& wave, double eighth,
             double volume) {
    auto tokens = Tokens(line);
    for (size_t n = 0; n < tokens.size(); ++n) {
        if (tokens[n] == "-") continue;
        // The token's index fixes its start time. The note fills 95% of its step, so repeated
        // notes stay separate and the last one ends before the loop point.
        Json layer = {{"wave", wave},        {"freq", NoteFrequency(tokens[n])}, {"volume", volume},
                      {"start", n * eighth}, {"duration", eighth * 0.95},        {"decay", 3.0}};
        AddLayer(out, rate, layer, out.size() / static_cast<double>(rate));
    }
}

bool WriteWav(const std::string& file, const std::vector<float>& samples, int rate) {
    if (!assetgen::MakeParentDirs(file)) return false;
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size field counts what follows it: 36 more header bytes plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        // Summed layers can exceed 1. Without the clamp, 1.2 would become 39320 and wrap to a
        // negative 16-bit value, heard as a loud crack.
        float c = s < -1 ? -1 : (s > 1 ? 1 : s);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tank_soundgen sounds.json OUT_DIR\n");
        return 2;
    }
    Json doc;
    std::string error;
    if (!assetgen::ReadJsonFile(argv[1], doc, error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    const int rate = doc.value("sampleRate", 22050);
    int made = 0;
    try {
        for (const auto& entry : doc.value("sounds", Json::array()))
            for (const auto& sound : assetgen::ExpandVariants(entry)) {
                std::string name = sound.at("name").get<std::string>();
                // Checked after expansion, so text substituted into the name is covered too.
                if (!assetgen::IsSafeOutputPath(name)) throw std::runtime_error("unsafe name \"" + name + "\"");
                double length = sound.at("length").get<double>();
                // The upper limit also bounds the buffer: 60 s at the default rate is 1,323,000
                // samples.
                if (length <= 0 || length > 60) throw std::runtime_error(name + ": length out of range");
                std::vector<float> samples(static_cast<size_t>(length * rate), 0.0f);
                for (const auto& layer : sound.at("layers")) AddLayer(samples, rate, layer, length);
                if (!WriteWav(std::string(argv[2]) + "/Audio/" + name + ".wav", samples, rate)) {
                    std::fprintf(stderr, "soundgen: cannot write %s\n", name.c_str());
                    return 1;
                }
                ++made;
            }
        for (const auto& track : doc.value("music", Json::array())) {
            std::string name = track.at("name").get<std::string>();
            if (!assetgen::IsSafeOutputPath(name)) throw std::runtime_error("unsafe name \"" + name + "\"");
            // A beat lasts 60 / bpm seconds and an eighth note is half of that: 0.25 s at 120 bpm.
            double eighth = 30.0 / track.value("bpm", 120.0);
            std::string melody = track.value("melody", ""), bass = track.value("bass", "");
            // The longer line sets the track's length; the shorter one is silent for the remaining
            // steps.
            size_t steps = std::max(Tokens(melody).size(), Tokens(bass).size());
            std::vector<float> samples(static_cast<size_t>(steps * eighth * rate), 0.0f);
            double volume = track.value("volume", 0.25);
            AddLine(samples, rate, melody, track.value("wave", "triangle"), eighth, volume);
            // Mixed at 60% of the melody's volume, so 0.15 by default.
            AddLine(samples, rate, bass, track.value("bassWave", "square"), eighth, volume * 0.6);
            if (!WriteWav(std::string(argv[2]) + "/Audio/" + name + ".wav", samples, rate)) {
                std::fprintf(stderr, "soundgen: cannot write %s\n", name.c_str());
                return 1;
            }
            ++made;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    std::printf("soundgen: %d sounds\n", made);
    return 0;
}
