#pragma once

#include <array>
#include <cstdint>
#include <string>

// The preset tables and derived sizes that the program has in place before start-up runs.
// The label texts of the presets are built by their owners when they first show a list.

namespace caldrix {

// A frame size of the movie and render-to-file dialogs.
struct FrameSizePreset {
  bool spherical = false;
  int32_t width = 0;
  int32_t height = 0;
  // String-table id of the size's name; 0 for none.
  uint32_t nameId = 0;
};

// The movie dialog's sizes, in list order; matched by width, height and spherical flag.
inline constexpr std::array<FrameSizePreset, 5> kMovieFrameSizes = {{
    {false, 640, 480, 10280},
    {false, 1280, 720, 10281},
    {false, 1920, 1080, 10282},
    {false, 3840, 2160, 10283},
    {true, 4096, 2048, 10286},
}};

// The render-to-file dialog's sizes, in list order (no names, none spherical).
inline constexpr std::array<FrameSizePreset, 6> kRenderImageSizes = {{
    {false, 640, 480, 0},
    {false, 1280, 720, 0},
    {false, 1920, 1080, 0},
    {false, 3840, 2160, 0},
    {false, 4096, 2048, 0},
    {false, 8192, 4096, 0},
}};

// A width of the line-width list: shown in inches with imperial units, and with metric
// units as a whole number of centimetres (held in inches).
struct LineWidthPreset {
  float imperial = 0;
  float metric = 0;
  int32_t number = 0;
};

namespace detail {
constexpr float Centimetres(double cm) { return static_cast<float>(10.0 / 25.4 * cm); }
}  // namespace detail

inline constexpr std::array<LineWidthPreset, 7> kLineWidths = {{
    {0.1f, detail::Centimetres(0.25), 1},
    {1.0f, detail::Centimetres(2), 2},
    {2.0f, detail::Centimetres(5), 3},
    {4.0f, detail::Centimetres(10), 6},
    {6.0f, detail::Centimetres(15), 8},
    {12.0f, detail::Centimetres(30), 10},
    {24.0f, detail::Centimetres(60), 14},
}};

// The line-width list's label: a blank and the width as a length with one decimal, metric
// or imperial as `metric` says.
std::string LineWidthLabel(const LineWidthPreset& preset, bool metric);

// The line-pattern list: patterns 0 to 5.
inline constexpr int32_t kLinePatternCount = 6;

// The interface scale at the moment the material list's pixel sizes are computed: they are
// fixed before the real scale is known.
inline constexpr int32_t kStartupInterfaceScale = 1;
inline constexpr int32_t kMaterialListPictureSize = 85 * kStartupInterfaceScale / 4;
inline constexpr int32_t kMaterialListSmallPictureSize = 85 * kStartupInterfaceScale / 8;

// The name of a new design (string 7031 "Bezejmenný").
inline constexpr uint32_t kUntitledDesignNameId = 7031;

}  // namespace caldrix
