#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// The labels of the views: texts under points and beside segments, and the length labels of
// outlines and of point lists, in the label font, size and colours of the settings. Nothing
// is kept between calls. UI thread only.

namespace caldrix {

class SnapCanvas;
struct SegmentLengthLabel;
class Settings;

// Label colours that stand for something: the settings' label colour of the view, and white
// text over a black shadow one pixel down and right.
inline constexpr uint32_t kLabelSettingsColour = 0u;
inline constexpr uint32_t kLabelShadowed = 0xFFFFFFFFu;

// The measurement unit a dimension or a length label carries, as the unit kind of
// FormatUnitValue: 1 feet, 2 inches, 3 feet and inches, 4 metric length, 5 millimetres, 6
// millimetres without unit text; anything else the length in the current units.
int MeasureUnitKind(int measureUnit);

// `text` with every "<>" replaced by `length` (inches) in `measureUnit`.
std::string FormatMeasuredText(std::string_view text, float length, int measureUnit);
// The same; without `withUnits` the value is a whole number of metres (with the "Metric"
// setting) or of feet, rounded half away from zero, with no unit text.
std::string FormatMeasuredValue(std::string_view text, float length, bool withUnits,
                                int measureUnit, bool metric);

// The label of one segment in dimension mode `mode`: 0 the plan length, 1 the true (3D)
// length, 2 the plan length, followed on a second line by the true length marked " (3D)"
// when their texts differ. Any other mode gives no label (an empty text).
std::string BuildLengthLabelText(int mode, float planLength, float trueLength, int measureUnit);

// The colour `colour` stands for in a view of kind `viewKind`: kLabelSettingsColour becomes
// "AutoDimColor" in the perspective view and "PlanAutoDimColor" in the others.
uint32_t ResolveLabelColour(uint32_t colour, const Settings& settings, int viewKind);

// The settings' label size in pixels: the print text height at the output resolution while
// an image is rendered for output, else "AutoDimFontSize" times the interface scale.
float LabelTextSize(const Settings& settings);

// Queues `text` with the top left of its ink at `pos`, turned by `angle` (as DrawScreenText);
// kLabelShadowed draws it in black there and then in white one pixel up and to the left.
void DrawLabelText(SnapCanvas& canvas, std::string_view text, int font, float size, int style,
                   const Point2& pos, uint32_t colour, float angle);

// A label centred under the screen projection of `point`, moved by `offset` pixels, in the
// settings' label font and size. Nothing for an empty text or a point behind the eye.
void DrawScreenLabel(SnapCanvas& canvas, const Settings& settings, const Point3& point,
                     std::string_view text, uint32_t colour, const Point2& offset);

// Queues `text` beside the screen segment a-b, parallel to it and centred on its middle,
// turned so that it never reads upside down: for an `offset` (pixels) of 0 or more on the
// left of a -> b as seen on the screen, else on its right, its near edge 6 pixels (below the
// text) or 3 pixels (above it) plus half the offset from the line. `centred` draws it
// unturned with its top left at the middle moved by half the offset. Font -1 is the
// settings' label font; a size of 0, or any size in a perspective pass, is the settings'
// label size, other sizes are heights in world units.
void DrawSegmentLabel(SnapCanvas& canvas, const Settings& settings, std::string_view text,
                      const Point2& a, const Point2& b, uint32_t colour, float offset, int font,
                      float size, int style, bool centred);

// Labels each segment of the point list with its length (or texts[k], one per segment, when
// given), `offset` world units to its side; `flatten` measures the plan projection. Segments
// with an end behind the eye or not longer than 50 pixels on the screen (35 in author mode)
// get no label.
void DrawSegmentLengths(SnapCanvas& canvas, const Settings& settings,
                        const std::vector<Point3>& points, bool flatten, uint32_t colour,
                        float offset, const std::vector<std::string>* texts, float size,
                        bool centred);

// Labels outline segments in the dimension mode of `settings`, `offset` world units to the
// side of each segment; a label's bearing, when it has one, goes on the other side. Skips
// segments as DrawSegmentLengths does.
void DrawSegmentLengthsByMode(SnapCanvas& canvas, const std::vector<SegmentLengthLabel>& labels,
                              const Settings& settings, uint32_t colour, float offset, int font,
                              float size, int style, int measureUnit);

}  // namespace caldrix
