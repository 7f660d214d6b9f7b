// The sample company logo the logo dialog starts from: a green leaf in a ring beside the words
// "VAŠE FIRMA" (your company) and "zahrady a krajina", on a transparent ground.
#include "samplelogo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/image.h"

namespace caldrix {

namespace {

constexpr int kLogoWidth = 512;
constexpr int kLogoHeight = 192;

constexpr std::string_view kLogoSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="192" viewBox="0 0 512 192">
  <circle cx="96" cy="96" r="80" fill="#ffffff" fill-opacity="0.85" stroke="#2f6b2a" stroke-width="10"/>
  <path d="M60 136 C60 80 96 48 140 48 C140 104 112 136 60 136 Z" fill="#4f9a3c"/>
  <path d="M60 136 L124 64" stroke="#ffffff" stroke-width="5" fill="none"/>
  <rect x="192" y="40" width="308" height="112" rx="14" fill="#ffffff" fill-opacity="0.85"/>
  <text x="346" y="96" font-family="DejaVu Sans, sans-serif" font-size="40" font-weight="bold"
        text-anchor="middle" fill="#2f6b2a">VAŠE FIRMA</text>
  <text x="346" y="134" font-family="DejaVu Sans, sans-serif" font-size="26"
        text-anchor="middle" fill="#4f7f45">zahrady a krajina</text>
</svg>)";

}  // namespace

int WriteSampleLogo(const std::filesystem::path& programFolder) {
  const std::filesystem::path path =
      programFolder / "data" / "symbol" / "other" / "Sample Company Logo1.tga";
  // The words need the toolkit's fonts; no window is shown.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const platform::Application toolkit;
  const platform::Image image = platform::Image::FromSvg(kLogoSvg, kLogoWidth, kLogoHeight);
  const std::vector<uint8_t> bytes = image.Encode("tga");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (bytes.empty() || !out ||
      !out.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
    std::fprintf(stderr, "makesymbols: could not write %s\n", path.string().c_str());
    return 1;
  }
  return 0;
}

}  // namespace caldrix
