// A tiny WAV writer so sound tests can drop clips of a known length into a fixture's assets.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// A 16-bit mono PCM WAV of `seconds` of silence at 8 kHz.
inline std::string SilentWav(float seconds) {
    const uint32_t rate = 8000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    out.append(bytes, '\0');
    return out;
}

}  // namespace testing_support
