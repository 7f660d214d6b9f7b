#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/math/colorbytes.h"
#include "foundation/text/numbertext.h"

namespace caldrix {

// The rows that the 3D measures (`Dimension`, `VertDim`) share: their text, units, line and
// text colours (shown with red and blue swapped, as the colour rows expect), elevation and
// walkthrough switch. Row numbers are the measure's own constants; the walkthrough row is the
// only one whose number differs between them.

// Whether `id` is one of the shared rows; `value` is then its text.
template <typename Measure>
bool GetMeasureRow(const Measure& measure, int32_t id, std::string& value) {
  char buffer[32];
  if (id == Measure::kTextRow) {
    value = measure.text;
    return true;
  }
  if (id == Measure::kUnitsRow) {
    std::snprintf(buffer, sizeof buffer, "%d", measure.units);
  } else if (id == Measure::kLineColorRow) {
    std::snprintf(buffer, sizeof buffer, "%u", SwapRedBlue(measure.lineColor));
  } else if (id == Measure::kTextColorRow) {
    std::snprintf(buffer, sizeof buffer, "%u", SwapRedBlue(measure.textColor));
  } else if (id == Measure::kElevationRow) {
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(measure.elevation));
  } else if (id == Measure::kWalkthroughRow) {
    std::snprintf(buffer, sizeof buffer, "%d", measure.showInWalkthrough ? 1 : 0);
  } else {
    return false;
  }
  value = buffer;
  return true;
}

// What setting a row did: nothing (not a shared row), the look only (colours, the walkthrough
// switch: nothing to rebuild), or what the measure is built from.
enum class MeasureRowChange { kNone, kLook, kShape };

template <typename Measure>
MeasureRowChange SetMeasureRow(Measure& measure, int32_t id, const std::string& value) {
  if (id == Measure::kTextRow) {
    measure.text = value;
  } else if (id == Measure::kUnitsRow) {
    measure.units = static_cast<int32_t>(ParseCInteger(value));
  } else if (id == Measure::kLineColorRow) {
    measure.lineColor = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
    return MeasureRowChange::kLook;
  } else if (id == Measure::kTextColorRow) {
    measure.textColor = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value)));
    return MeasureRowChange::kLook;
  } else if (id == Measure::kElevationRow) {
    measure.elevation = static_cast<float>(std::atof(value.c_str()));
  } else if (id == Measure::kWalkthroughRow) {
    measure.showInWalkthrough = std::atof(value.c_str()) > 0.0;
    return MeasureRowChange::kLook;
  } else {
    return MeasureRowChange::kNone;
  }
  return MeasureRowChange::kShape;
}

}  // namespace caldrix
