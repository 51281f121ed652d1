// Voices, buses, and the two back ends.
#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace audio {

// Each sample is written to both channels, so the clip has as many frames as the input has
// samples.
std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, int sampleRate, const std::vector<float>& mono) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples.resize(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) clip->samples[2 * i] = clip->samples[2 * i + 1] = mono[i];
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    // Rounds to the nearest frame: 0.5 seconds at 8000 gives 4000 frames.
    return FromMono(std::move(name), sampleRate,
                    std::vector<float>(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f));
}

// SDL decodes the file, then the data is converted to stereo floats at its own sample rate.
// Differences from the output rate are handled during mixing. The clip's name is left empty for
// the caller to fill.
std::shared_ptr<AudioClip> LoadWav(const std::string& file, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        error = core::Str("cannot read the sound \"", file, "\": ", SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec.freq) < 0) {
        error = core::Str("cannot convert the sound \"", file, "\": ", SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size, which is
    // len_mult times the input. Going from 16-bit mono to float stereo alone makes the data four
    // times as large.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(buffer, buffer + length, work.begin());
    // The samples now live in the vector, so the error return below has nothing of SDL's to free.
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = core::Str("cannot convert the sound \"", file, "\": ", SDL_GetError());
        return nullptr;
    }
    // The converted length can be smaller than the work buffer, so the clip is sized from it and
    // not from the buffer.
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = spec.freq;
    clip->samples.resize(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
    return clip;
}

void RegisterClipLoader() {
    core::Resources::RegisterLoader<AudioClip>(
        [](std::string_view path, std::string& error) -> std::shared_ptr<AudioClip> {
            auto file = core::FindAsset(core::Str("resources/", path, ".wav"));
            if (!file) {
                error = core::Str("sound not found: \"", path, "\"");
                return nullptr;
            }
            auto clip = LoadWav(file->string(), error);
            if (clip) {
                // The clip is named after the last path segment: "Audio/shot" becomes "shot", and
                // a path without a slash is used whole.
                size_t slash = path.rfind('/');
                clip->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
            }
            return clip;
        });
}

// ---------------------------------------------------------------- mixer

Mixer& Mixer::Instance() {
    static Mixer mixer;
    return mixer;
}

// The caller must hold mutex_. Locking here would deadlock, as the mutex is not recursive. The
// pointer is good only until the lock is released or voices_ changes.
const Mixer::Voice* Mixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    // An empty clip is refused because mixing reads at least one frame and looping takes a
    // remainder by the frame count. The returned 0 means no voice, as real ids start at 1.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(mutex_);
    // Ids are not reused until Reset(), so a stale id finds nothing instead of hitting a newer
    // voice.
    VoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), params});
    return id;
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    // An unknown id is simply ignored. The lock keeps the voice from vanishing while the audio
    // thread is mixing it.
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}
void Mixer::StopBus(Bus bus) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [bus](const Voice& v) { return v.params.bus == bus; });
}
void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}
void Mixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    // The voice may have ended on the audio thread since the caller last looked, so a missing one
    // is not an error.
    if (Voice* v = Find(id)) v->paused = paused;
}
void Mixer::SetParams(VoiceId id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    // Replaces all parameters at once; the position and the paused state are kept.
    if (Voice* v = Find(id)) v->params = params;
}
bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && !v->ended;
}
float Mixer::Time(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // Position counts clip frames, so 22050 frames of a 44100 Hz clip read as 0.5 seconds whatever
    // the output rate or pitch.
    return v ? static_cast<float>(v->position / v->clip->sampleRate) : 0.0f;
}
// Called with mutex_ held. A voice at 0.5 on a bus at 0.8 with master 0.5 comes out at 0.2. Muting
// bypasses the bus volume without changing it.
float Mixer::Gain(const Voice& v) const {
    int b = static_cast<int>(v.params.bus);
    return busMuted_[b] ? 0.0f : v.params.volume * busVolume_[b] * master_;
}
// Leaves out pan and pausing, so a paused voice still reports its volume.
float Mixer::EffectiveVolume(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v ? Gain(*v) : 0.0f;
}
size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}
void Mixer::SetBusVolume(Bus bus, float volume) {
    std::lock_guard lock(mutex_);
    busVolume_[static_cast<int>(bus)] = volume;
}
float Mixer::BusVolume(Bus bus) const {
    std::lock_guard lock(mutex_);
    return busVolume_[static_cast<int>(bus)];
}
void Mixer::SetBusMuted(Bus bus, bool muted) {
    std::lock_guard lock(mutex_);
    busMuted_[static_cast<int>(bus)] = muted;
}
void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = volume;
}
float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// Shared by both back ends so they agree on pitch, looping and ending. Ended voices are only
// marked, because the callers are iterating over voices_ and erase them afterwards.
void Mixer::Step(Voice& v, double clipFrames) {
    if (v.paused || v.ended) return;
    // Sound never plays backwards: a negative pitch holds the voice where it is.
    v.position += clipFrames * std::max(v.params.pitch, 0.0f);
    double n = static_cast<double>(v.clip->frames());
    // The remainder keeps the overshoot, so loops stay in time: in a clip of 1000 frames, position
    // 1001.5 wraps to 1.5. It also covers a step longer than the whole clip.
    if (v.position >= n) {
        if (v.params.loop)
            v.position = std::fmod(v.position, n);
        else
            v.ended = true;
    }
}

void Mixer::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    // Seconds become frames at each clip's own rate, so 0.01 seconds is 441 frames at 44100 Hz.
    for (Voice& v : voices_) Step(v, seconds * v.clip->sampleRate);
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void Mixer::Mix(float* out, int frames, int rate) {
    // Voices are added on top of each other, so the buffer must start at zero; with no voices it
    // stays silent.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.paused || v.ended) continue;
        float gain = Gain(v);
        float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
        // Panning only turns down the far side: 0 leaves both at full gain, while 0.5 gives left
        // 0.5 and right 1.
        float left = gain * std::min(1.0f, 1.0f - pan), right = gain * std::min(1.0f, 1.0f + pan);
        // Converts between clip and output rate: a 22050 Hz clip on a 44100 Hz output moves half a
        // frame per output frame, before pitch.
        double perFrame = static_cast<double>(v.clip->sampleRate) / rate;
        const float* s = v.clip->samples.data();
        int64_t n = v.clip->frames();
        // Stopping at the end of the clip also keeps the position below n, so the reads stay in
        // range.
        for (int i = 0; i < frames && !v.ended; ++i) {
            // Linear interpolation between neighbouring frames carries the pitch.
            auto a = static_cast<int64_t>(v.position);
            // The last frame has no successor: a looping voice blends towards frame 0 for a smooth
            // join, and a single play repeats the last frame instead of reading past the end.
            int64_t b = a + 1 < n ? a + 1 : (v.params.loop ? 0 : a);
            float t = static_cast<float>(v.position - static_cast<double>(a));
            out[2 * i] += (s[2 * a] + (s[2 * b] - s[2 * a]) * t) * left;
            out[2 * i + 1] += (s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * t) * right;
            Step(v, perFrame);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void Mixer::Reset() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    // Ids start over, so any held from before a reset must be discarded.
    nextId_ = 1;
    for (int i = 0; i < 3; ++i) {
        busVolume_[i] = 1;
        busMuted_[i] = false;
    }
    master_ = 1;
}

// ---------------------------------------------------------------- output

namespace {
// Zero marks the null back end, matching the value SDL returns when a device cannot be opened.
SDL_AudioDeviceID gDevice = 0;
int gRate = 44100;

void Callback(void*, Uint8* stream, int len) {
    // SDL calls this on its own thread with a length in bytes. A stereo float frame takes 8 bytes,
    // so 8192 bytes are 1024 frames.
    Mixer::Instance().Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)), gRate);
}
}  // namespace

bool OpenOutput(bool headless) {
    if (gDevice) return true;
    if (headless) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::ErrorChannel::Report(core::Str("no sound output (silent timing instead): ", SDL_GetError()));
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // Allowing no changes makes SDL convert for the hardware, so the callback can rely on stereo
    // floats.
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!gDevice) {
        core::ErrorChannel::Report(core::Str("no sound output (silent timing instead): ", SDL_GetError()));
        // Balances the successful init above, since CloseOutput() does nothing without a device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The rate is stored before unpausing because the callback reads it. SDL opens devices paused,
    // so no callback has needed it yet.
    gRate = have.freq;
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void CloseOutput() {
    if (!gDevice) return;
    // Closing comes before clearing the id, so the callback is finished by the time the frame
    // clock takes over any voices still in the mixer.
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool OutputIsNull() {
    return gDevice == 0;
}

}  // namespace audio
