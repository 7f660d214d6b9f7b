// Writes the program's own sounds: "data/default/default.wav", the loops of water, fire and
// birds under "data/sound/" and the ambient loop of wind under "data/sound/ambient/". Every sound
// is synthesised here from fixed seeds, mono 16-bit PCM at 22050 Hz, so that repeated runs
// write the same bytes. The loops fade in and out over their seam-free ends.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

using Signal = std::vector<double>;

// White noise through a one-pole low-pass of cut-off `hz`.
Signal Rumble(size_t n, double hz, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> white(-1.0, 1.0);
  const double a = std::exp(-kTwoPi * hz / kRate);
  Signal out(n);
  double y = 0.0;
  for (size_t i = 0; i < n; ++i) out[i] = y = (1.0 - a) * white(random) + a * y;
  return out;
}

// Cross-fades the last `overlap` samples into the first ones, so the sound loops unheard.
Signal MakeLoop(Signal s, size_t overlap) {
  const size_t n = s.size() - overlap;
  for (size_t i = 0; i < overlap; ++i) {
    const double t = double(i) / overlap;
    s[i] = s[i] * t + s[n + i] * (1.0 - t);
  }
  s.resize(n);
  return s;
}

std::vector<int16_t> ToPcm(const Signal& s, double peak) {
  double high = 1e-9;
  for (double v : s) high = std::max(high, std::abs(v));
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(32767.0 * peak * s[i] / high));
  return pcm;
}

Signal Water(size_t n) {
  Signal low = Rumble(n, 900.0, 11);
  Signal high = Rumble(n, 4000.0, 12);
  Signal out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // Gurgles: the splash band swells a few times a second.
    const double swell = 0.6 + 0.4 * std::sin(kTwoPi * 3.1 * t) * std::sin(kTwoPi * 0.7 * t);
    out[i] = low[i] + 0.5 * swell * high[i];
  }
  return out;
}

Signal Fire(size_t n) {
  Signal out = Rumble(n, 300.0, 21);
  std::mt19937 random(22);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Crackles: short decaying clicks at random times.
  for (size_t i = 0; i < n; ++i) {
    if (unit(random) > 0.9993) {
      const double level = 2.0 + 4.0 * unit(random);
      for (size_t k = 0; k < 220 && i + k < n; ++k)
        out[i + k] += level * std::exp(-double(k) / 30.0) * (unit(random) * 2.0 - 1.0);
    }
  }
  return out;
}

Signal Wind(size_t n) {
  Signal out = Rumble(n, 500.0, 31);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    out[i] *= 0.55 + 0.45 * std::sin(kTwoPi * 0.33 * t + 0.5 * std::sin(kTwoPi * 0.11 * t));
  }
  return out;
}

Signal Birds(size_t n) {
  Signal out = Rumble(n, 200.0, 41);
  for (double& v : out) v *= 0.05;
  std::mt19937 random(42);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  size_t at = kRate / 5;
  while (at + kRate / 2 < n) {
    // One call: two to four chirps sweeping down from 3 to 5 kHz.
    const int chirps = 2 + static_cast<int>(unit(random) * 3.0);
    const double top = 3000.0 + 2000.0 * unit(random);
    for (int c = 0; c < chirps; ++c) {
      const size_t length = kRate / 14;
      double phase = 0.0;
      for (size_t k = 0; k < length && at + k < n; ++k) {
        const double u = double(k) / length;
        phase += kTwoPi * top * (1.0 - 0.35 * u) / kRate;
        out[at + k] += 0.5 * std::sin(kTwoPi * 0.5 * u) * std::sin(phase);
      }
      at += length + kRate / 30;
    }
    at += static_cast<size_t>(kRate * (0.4 + 0.8 * unit(random)));
  }
  return out;
}

Signal Beep(size_t n) {
  Signal out(n);
  for (size_t i = 0; i < n; ++i) {
    const double u = double(i) / n;
    out[i] = std::sin(kTwoPi * 880.0 * i / kRate) * std::sin(kTwoPi * 0.5 * u);
  }
  return out;
}

bool Write(const std::filesystem::path& file, const Signal& s, double peak) {
  std::filesystem::create_directories(file.parent_path());
  if (!caldrix::platform::WriteWaveFile(file.string(), ToPcm(s, peak), 1, kRate)) {
    std::fprintf(stderr, "makesounds: cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path data =
      std::filesystem::path(argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR) / "data";
  const size_t overlap = kRate / 4;
  bool ok = Write(data / "default" / "default.wav", Beep(kRate / 2), 0.5);
  ok =
      Write(data / "sound" / "water.wav", MakeLoop(Water(2 * kRate + overlap), overlap), 0.7) && ok;
  ok = Write(data / "sound" / "fire.wav", MakeLoop(Fire(2 * kRate + overlap), overlap), 0.7) && ok;
  // The ambient list shows file titles: the ambient loops are named in the edition's language.
  ok = Write(data / "sound" / "ambient" / "V\u00edtr.wav",
             MakeLoop(Wind(3 * kRate + overlap), overlap), 0.5) &&
       ok;
  ok =
      Write(data / "sound" / "birds.wav", MakeLoop(Birds(4 * kRate + overlap), overlap), 0.5) && ok;
  return ok ? 0 : 1;
}
