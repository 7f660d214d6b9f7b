#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix {

// One entry of the design's photo light presets: a packed colour (low byte red), a value the
// renderer does not read, the sun's angles about y and about x (radians), and another value
// the renderer does not read.
struct PhotoLightPreset {
  uint32_t colour = 0xFFFFFFFF;
  int32_t reserved1 = 0;
  float sunAngleY = 0.0f;
  float sunAngleX = 0.0f;
  int32_t reserved2 = 0;
};

// What the renderer reads of the application and of the open design. The application frame
// owns these values and updates them every frame tick and whenever the design's settings
// change; until it exists, tests and headless exports fill them.
struct RenderInputs {
  // Application frame.
  uint32_t passCounter = 0;       // numbers passes and render target sets; never reused
  uint32_t frameCounter = 0;      // frames ticked since start; steps the shadow round-robin
  float frameTimeStep = 0.0f;     // seconds, 0.001..0.1 once the frame tick runs
  float animationClock = 0.0f;    // seconds
  float applicationTime = 0.0f;   // seconds
  bool environmentReady = false;  // the default environment cubes exist

  // Design settings.
  uint32_t terrainWallColor = 0x808080;  // "TerrainWallColor", low byte red
  int windAmount = 2;                    // "WindAmt", 0..4
  float compassAngle = 0.0f;             // "CompassAngle", degrees
  std::string skyStyle;                  // "SkyStyle"
  int moonStyle = 0;                     // "MoonStyle"
  uint32_t flags = 0;                    // the settings' first flag word
  int photoTimeOfDay = 0;                // "PhotoTimeOfDay": index into the presets
  std::vector<PhotoLightPreset> photoLightPresets;
};

// The one set of inputs (UI thread only).
RenderInputs& GetRenderInputs();

// The wind mode of the setting "WindAmt": 1 none, 2 light, 3 medium, 4 strong, the amount 0
// counting as light; -1 for an amount outside 0..4.
int WindModeOfAmount(int windAmount);
// The wind's strength in a mode: 0.25 light, 0.5 medium, 1 strong, 0 in any other mode.
float WindModeStrength(int mode);

class Settings;
// Copies the design's settings into the inputs: the fields under "Design settings" above,
// with the photo light presets made of the photo lighting sets 0 (day) and 1 (night): the
// ambient colour and the two shadow angles of each. The frame calls it before every frame.
void ReadDesignRenderInputs(const Settings& settings, RenderInputs& inputs);

// The next value of the pass counter (incremented first), for pass and target-set numbers.
uint32_t NextPassNumber();

}  // namespace caldrix
