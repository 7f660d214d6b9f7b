#pragma once

#include <functional>
#include <string>

namespace caldrix {

// The steps of start-up, the frame tick and shut-down that belong to subsystems built in
// later libraries (splash, lights, arrow shapes, plants, trees, animation, snow, cursors,
// sound, tools, grass, test tools, sample export, update check). Each library fills its
// entries when the program is put together; the application skips a step whose entry is
// empty with one log line. UI thread only.
struct SubsystemHooks {
  // A step the frame tick runs for a batch job (the auto test, the sample export).
  using FrameStep = std::function<void()>;

  // ---- Start-up, in the order it runs them ------------------------------------------------
  std::function<void()> fillColorTemperatureTable;
  std::function<void()> createSplash;
  std::function<void()> createArrowShapes;
  // The animation set library, the plant model manager and the tree generator.
  std::function<void()> createResourceCompanions;
  std::function<void()> loadPlantDefaults;
  std::function<void()> createSnowMap;
  std::function<void()> loadCursorTable;
  // Made muted, for the frame's window.
  std::function<void()> startSound;
  std::function<void()> destroySplash;
  // The tool manager's SetTool (`tool`, `argument`).
  std::function<void(int tool, int argument)> setTool;
  // Only on a full hardware device, with the "GrassQuality" setting.
  std::function<void(int quality)> createGrassMap;
  // The video-card compatibility message; true when the user asked not to see it again.
  std::function<bool()> showVideoCardMessage;
  // Start the auto test and the sample export; each returns the step the frame tick runs.
  std::function<FrameStep()> startAutoTest;
  std::function<FrameStep()> startSampleExport;
  std::function<void()> checkForUpdates;

  // ---- Shut-down, in the order it runs them -----------------------------------------------
  // The UI-test recorder, the auto-test runner and the sample exporter.
  std::function<void()> stopTestTools;
  std::function<void()> stopSound;
  // Program-wide lists made on first use, the grass map, the snow map, the companions.
  std::function<void()> releaseSubsystems;
  std::function<void()> destroyCursorTable;

  // ---- On request -------------------------------------------------------------------------
  // Renders the library thumbnail of `path` again (a plan symbol's with `symbol`), after the
  // picture editor saved it; the preview cache attaches it.
  std::function<void(const std::string& path, bool symbol)> renderPreview;
};

}  // namespace caldrix
