#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point2.h"

namespace caldrix {

class SnapCanvas;
struct SegmentLengthLabel;
class Settings;

// The measurement unit a dimension or a length label carries, as the unit kind of
// FormatUnitValue: 1 feet, 2 inches, 3 feet and inches, 4 metric length, 5 millimetres, 6
// millimetres without unit text; anything else the length in the current units.
int MeasureUnitKind(int measureUnit);

// `text` with every "<>" replaced by `length` (inches) in `measureUnit`.
std::string FormatMeasuredText(std::string_view text, float length, int measureUnit);

// The label of one segment in dimension mode `mode`: 0 the plan length, 1 the true (3D)
// length, 2 the plan length, followed on a second line by the true length marked " (3D)"
// when their texts differ. Any other mode gives no label (an empty text).
std::string BuildLengthLabelText(int mode, float planLength, float trueLength, int measureUnit);

// Queues `text` beside the screen segment a-b: for an `offset` (pixels) of 0 or more on its
// left as seen on the screen, else on its right, its near edge half the offset plus a few
// pixels from the line; `centred` puts its top left at the middle moved by half the offset.
void DrawSegmentLabel(SnapCanvas& canvas, std::string_view text, const Point2& a, const Point2& b,
                      uint32_t colour, float offset, int font, float size, bool centred);

// Queues the length labels of outline segments in the dimension mode of `settings`, in its
// label colour of the canvas's view, `offset` world units to the side of each segment.
// Segments behind the eye or not longer than 50 pixels on the screen get no label.
void DrawSegmentLengthsByMode(SnapCanvas& canvas, const std::vector<SegmentLengthLabel>& labels,
                              const Settings& settings, float offset, int font, float size,
                              int measureUnit);

}  // namespace caldrix
