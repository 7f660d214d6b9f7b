#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/shaders/water/ripplesim.h"
#include "watersurfaces/ripplesource.h"

namespace caldrix {

struct RenderTarget;
class Texture;

// The kinds of simulated surface.
inline constexpr int32_t kWaterSimPool = 0;
inline constexpr int32_t kWaterSimStream = 1;

// The texture-coordinate rectangle of a surface (one unit is 36 inches).
struct WaterTexRect {
  float minU = 9999999.0f;
  float minV = 9999999.0f;
  float maxU = -9999999.0f;
  float maxV = -9999999.0f;
  void Add(float u, float v);
};

// A ripple stamp queued by a step: the whole ripple picture drawn over the cell rectangle
// (column - s, row - s) .. (column + s, row + s) into state texture `target`.
struct RippleStamp {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t target = 0;
};

// The ripple simulation of one surface: a grid of water state, one cell per inch, 4 to 2048
// cells a side, held on the GPU in two zero-filled half-float targets used in turn (the state
// is two channels; the device's half-float target format has four). At most 30 steps a second run;
// before each step the sources that fire stamp the ripple picture into the previous state, and the
// step writes the new state from it. Without the device, or when a target cannot be made, the
// simulation keeps its grid and sources but has no state (`HasState` false) and draws nothing. UI
// thread only.
class WaterSim {
 public:
  static constexpr int32_t kMinCells = 4;
  static constexpr int32_t kMaxCells = 2048;
  static constexpr float kStepTime = 1.0f / 30.0f;

  // kind 0 for still water, 1 for a stream.
  WaterSim(const WaterTexRect& rect, int32_t kind);
  ~WaterSim();
  WaterSim(const WaterSim&) = delete;
  WaterSim& operator=(const WaterSim&) = delete;

  // The grid size of a texture-coordinate extent (clamped to 4..2048 cells).
  static int32_t CellsFor(float extent);

  // Advances the simulation in the current pass (animation clock of the render inputs).
  void Step();
  // The step at animation time `now` in a pass of render mode `passMask`: nothing outside the
  // modes 0xB, nothing when less than 1/30 s passed since the last step; else the firing
  // sources are stamped and one step of exactly 1/30 s is queued. True when it queued a step.
  bool StepAt(float now, uint32_t passMask);

  // The cell of texture coordinates (u, v), clamped into the grid.
  void CellOf(float u, float v, int32_t* column, int32_t* row) const;
  // Adds a source at the cell of (u, v); `small` makes a two-cell stamp. Answers its id.
  uint32_t AddSource(float u, float v, bool small, float start, float span, float offset,
                     bool repeat);
  // Removes source `id`; true when it was there.
  bool RemoveSource(uint32_t id);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t kind() const { return kind_; }
  int32_t current() const { return current_; }
  float stepTime() const { return stepTime_; }
  float lastStep() const { return lastStep_; }
  float offsetU() const { return offsetU_; }
  float offsetV() const { return offsetV_; }
  float scaleU() const { return scaleU_; }
  float scaleV() const { return scaleV_; }
  const std::vector<std::unique_ptr<RippleSource>>& sources() const { return sources_; }
  // The stamps of the step queued last; cleared when the frame's queue is drawn.
  const std::vector<RippleStamp>& stamps() const { return stamps_; }
  void ClearQueued();
  // Both state targets were made.
  bool HasState() const;
  // State target 0 or 1 (null without state).
  const RenderTarget* State(int32_t index) const;
  // Half the ripple picture's width in cells (0 without the picture).
  int32_t FullStampSize() const;
  // What the surface programs read of this simulation (its views are empty without state).
  const WaterSimRecord& Record() const { return record_; }
  // How much of its height a state keeps each step (still water rings longer than a stream).
  float Damping() const;

 private:
  void CreateState();
  void TakeRippleTexture();
  // Hands the step just taken to the ripple and step programs, when the table has them.
  void QueueGpuStep(size_t firstStamp);

  int32_t width_ = kMinCells;
  int32_t height_ = kMinCells;
  std::unique_ptr<RenderTarget> states_[2];
  float lastStep_ = 0.0f;
  float stepTime_ = 1.0f;
  int32_t current_ = 0;
  Texture* rippleTexture_ = nullptr;
  float offsetU_ = 0.0f;
  float offsetV_ = 0.0f;
  float scaleU_ = 1.0f;
  float scaleV_ = 1.0f;
  int32_t kind_ = 0;
  std::vector<std::unique_ptr<RippleSource>> sources_;
  std::vector<RippleStamp> stamps_;
  WaterSimRecord record_;
};

}  // namespace caldrix
