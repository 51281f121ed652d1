// Clips and the mixer under every sound: voices with volume, pitch, pan and loop,
// mixed on SDL's audio callback, or timed by the frame in the null back end.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// Decoded samples: 32-bit float, interleaved stereo.
class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  ///< L, R, L, R, ...

    [[nodiscard]] int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
    [[nodiscard]] float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0; }

    // Mono samples duplicated to both sides (tests, the synthesiser).
    static std::shared_ptr<AudioClip> FromMono(std::string name, int sampleRate, const std::vector<float>& mono);
    // Silence of `seconds` (timing tests).
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int sampleRate = 8000);
};

// Reads a WAV file into a clip; null with `error` set when it cannot.
std::shared_ptr<AudioClip> LoadWav(const std::string& file, std::string& error);
// "Audio/shot" -> resources/Audio/shot.wav in the asset roots, through core::Resources.
void RegisterClipLoader();

enum class Bus { Sources = 0, Groups = 1, Playlists = 2, Count = 3 };

using VoiceId = uint64_t;

struct VoiceParams {
    float volume = 1;
    float pitch = 1;  ///< playback speed; 0 holds the voice
    float pan = 0;    ///< -1 left, 1 right
    bool loop = false;
    Bus bus = Bus::Sources;
};

class Mixer {
public:
    static Mixer& Instance();

    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
    void Stop(VoiceId id);
    void StopBus(Bus bus);
    void StopAll();
    void SetPaused(VoiceId id, bool paused);
    void SetParams(VoiceId id, const VoiceParams& params);
    [[nodiscard]] bool IsPlaying(VoiceId id) const;  ///< false once ended or stopped; true while paused
    [[nodiscard]] float Time(VoiceId id) const;      ///< seconds into the clip
    // Volume after bus, master and mute: what reaches the speakers.
    [[nodiscard]] float EffectiveVolume(VoiceId id) const;
    [[nodiscard]] size_t voiceCount() const;

    void SetBusVolume(Bus bus, float volume);
    [[nodiscard]] float BusVolume(Bus bus) const;
    void SetBusMuted(Bus bus, bool muted);
    void SetMasterVolume(float volume);
    [[nodiscard]] float masterVolume() const;

    // The null back end: advances every voice by `seconds` of real time.
    void Advance(double seconds);
    // The SDL back end: adds `frames` stereo frames at `rate` into `out` (cleared first).
    void Mix(float* out, int frames, int rate);

    void Reset();  ///< tests

private:
    Mixer() = default;
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0;  ///< in clip frames
        bool paused = false;
        bool ended = false;
    };
    [[nodiscard]] const Voice* Find(VoiceId id) const;
    Voice* Find(VoiceId id);
    [[nodiscard]] float Gain(const Voice& v) const;
    void Step(Voice& v, double clipFrames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float busVolume_[3] = {1, 1, 1};
    bool busMuted_[3] = {false, false, false};
    float master_ = 1;
};

// Opens the output: SDL audio when `headless` is false and a device opens, otherwise
// the null back end, which the frame advances. Returns true for a real device.
bool OpenOutput(bool headless);
void CloseOutput();
[[nodiscard]] bool OutputIsNull();

}  // namespace audio
