#pragma once

namespace caldrix {

// The display's part in point editing: marker sizes and pick tolerances follow the display
// scale (dpi / 96, at least 1), which the application sets once at start-up. UI thread only.
struct ShapeEditSettings {
  // The display scale s.
  float displayScale = 1.0f;
  // Half size of a point or handle marker, 7·s pixels.
  float markerHalfSize = 7.0f;
  // Squared pixel distance within which a pick takes the outline, (14·s)².
  float outlinePickTolerance2 = 14.0f * 14.0f;
  // Squared pixel distance within which a pick takes a point or handle, (17.5·s)².
  float pointPickTolerance2 = 17.5f * 17.5f;
};

// The current settings (the values above until SetShapeDisplayScale is called).
const ShapeEditSettings& GetShapeEditSettings();

// Derives the marker size and pick tolerances from the display scale; a scale below 1 (or not
// a number) counts as 1.
void SetShapeDisplayScale(float scale);

}  // namespace caldrix
