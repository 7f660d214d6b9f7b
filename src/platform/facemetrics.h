#pragma once

#include <string>
#include <string_view>

namespace caldrix::platform {

// What the system reports of one installed face: the family that draws it, its own weight
// (100..900), style (0 normal, 1 oblique, 2 italic) and width class (1..9, 5 normal), and its
// vertical metrics per em. Offsets are below the baseline, so the strike-through's are
// negative.
struct FaceMetrics {
  std::string family;
  int weight = 400;
  int style = 0;
  int stretch = 5;
  float ascent = 0.0f;
  float descent = 0.0f;
  float underlineOffset = 0.0f;
  float underlineThickness = 0.0f;
  float strikeOffset = 0.0f;
  float strikeThickness = 0.0f;
};

// The metrics of `face` as the text drawing resolves it (stand-ins and fallbacks included);
// the family is empty when the face cannot be matched at all. UI thread.
FaceMetrics MeasureFaceMetrics(std::string_view face);

}  // namespace caldrix::platform
