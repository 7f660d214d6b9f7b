#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace caldrix::test {

// The bytes of a wave file: a "fmt " chunk of `fmtSize` bytes and a "data" chunk that claims
// `claimed` bytes (negative: the real length) of which `samples` are written.
inline std::string MakeWaveBytes(uint16_t tag, uint16_t channels, uint32_t rate,
                                 const std::vector<int16_t>& samples, uint32_t fmtSize = 16,
                                 int64_t claimed = -1) {
  std::string out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out += "RIFF";
  u32(4 + 8 + fmtSize + 8 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  u32(fmtSize);
  u16(tag);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  for (uint32_t i = 16; i < fmtSize; ++i) out.push_back(0);
  out += "data";
  u32(claimed < 0 ? dataBytes : static_cast<uint32_t>(claimed));
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return out;
}

// `seconds` of a sine tone of `hz` at half of full scale.
inline std::vector<int16_t> MakeTone(uint32_t rate, float hz, float seconds, int channels = 1) {
  std::vector<int16_t> samples;
  const auto frames = static_cast<size_t>(rate * seconds);
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(16383.0 * std::sin(2.0 * M_PI * hz * double(i) / rate));
    for (int c = 0; c < channels; ++c) samples.push_back(v);
  }
  return samples;
}

}  // namespace caldrix::test
