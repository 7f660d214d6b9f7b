/*
 * Runs a ripple simulation over a grid of cells kept in two GPU targets that swap roles at each
 * step. The constructor sizes the grid, makes the targets and takes the ripple picture, and only
 * then fills the record that surface programs read. StepAt swaps the targets, turns the firing
 * sources into stamps, and QueueGpuStep queues those stamps ahead of the step that reads them.
 * Stamps pile up in a list until ClearQueued empties it.
 */
#include "watersurfaces/watersim.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Surface texture coordinates are ground inches / 36: 36 cells a unit is one cell per inch.
constexpr float kCellsPerUnit = 36.0f;
constexpr float kMinExtent = 1.0f / kCellsPerUnit;
// The render modes that step the simulation: interactive, final and mirror passes.
constexpr uint32_t kStepModes = 0xB;
constexpr const char* kRipplePath = "data\\effect\\ripple.dds";

}  // namespace

// The rectangle starts with its minima above its maxima, so the first point sets all four sides.
void WaterTexRect::Add(float u, float v) {
  minU = std::min(minU, u);
  minV = std::min(minV, v);
  maxU = std::max(maxU, u);
  maxV = std::max(maxV, v);
}

int32_t WaterSim::CellsFor(float extent) {
  // Written as a negated test so that NaN, as well as the negative extent of a rectangle without
  // points, falls back to one cell's width.
  if (!(extent >= kMinExtent)) extent = kMinExtent;
  // An extent of 2.5 gives 90 cells; 0.05 rounds to 2 and is raised to 4; 60 gives 2160 and is cut
  // to 2048. Clamping happens before the cast, so the integer conversion cannot overflow.
  const double cells = std::round(static_cast<double>(extent) * kCellsPerUnit);
  if (cells <= kMinCells) return kMinCells;
  if (cells >= kMaxCells) return kMaxCells;
  return static_cast<int32_t>(cells);
}

WaterSim::WaterSim(const WaterTexRect& rect, int32_t kind) : kind_(kind) {
  float extentU = rect.maxU - rect.minU;
  float extentV = rect.maxV - rect.minV;
  // The extents are bounded here as well as in CellsFor because the scales below divide by them; a
  // scale is therefore at most 36.
  if (!(extentU >= kMinExtent)) extentU = kMinExtent;
  if (!(extentV >= kMinExtent)) extentV = kMinExtent;
  width_ = CellsFor(extentU);
  height_ = CellsFor(extentV);
  // A rectangle without points (a surface without vertices) sits at the origin.
  const bool hasPoints = rect.minU <= rect.maxU && rect.minV <= rect.maxV;
  // Offset and scale together map the rectangle to 0..1. With minU 2 and maxU 4.5 the offset is -2
  // and the scale 0.4, so u = 3.25 becomes 0.5.
  offsetU_ = hasPoints ? -rect.minU : 0.0f;
  offsetV_ = hasPoints ? -rect.minV : 0.0f;
  scaleU_ = 1.0f / extentU;
  scaleV_ = 1.0f / extentV;
  CreateState();
  TakeRippleTexture();
  record_.width = width_;
  record_.height = height_;
  record_.offset[0] = offsetU_;
  record_.offset[1] = offsetV_;
  record_.scale[0] = scaleU_;
  record_.scale[1] = scaleV_;
  // The record holds addresses inside the two targets, so they must exist by now and must not be
  // replaced while the record is in use.
  if (HasState())
    for (int32_t i = 0; i < 2; ++i) record_.views[i] = &states_[i]->shaderResourceView;
}

WaterSim::~WaterSim() {
  if (rippleTexture_) rippleTexture_->Release();
}

void WaterSim::CreateState() {
  if (!Device()) return;
  for (auto& state : states_) {
    auto target = std::make_unique<RenderTarget>();
    const platform::gpu::Status status = CreateRenderTarget(
        platform::gpu::Format::kR16G16B16A16Float, width_, height_, target.get(), true);
    if (status != platform::gpu::Status::kOk) {
      LogError("Water ripple state %dx%d could not be created: %s", width_, height_,
               platform::gpu::StatusName(status));
      // When the second target fails the first stays allocated, but HasState asks for both, so the
      // simulation still counts as having no state.
      return;
    }
    state = std::move(target);
  }
}

void WaterSim::TakeRippleTexture() {
  Texture* texture = GetTexture(kRipplePath, 0);
  if (!texture) return;
  // The cache stands a default picture in for a missing file; stamping that would flood the
  // surface, so a missing ripple picture means no stamps.
  if ((texture->loadFlags & kTexFromFile) == 0) {
    // Shared by all simulations, so the warning appears once per run and not once per surface.
    static bool said = false;
    if (!said) LogWarning("Water ripple picture %s is missing: no ripples are drawn", kRipplePath);
    said = true;
    return;
  }
  // This reference is given back by Release in the destructor.
  texture->AddRef();
  rippleTexture_ = texture;
}

bool WaterSim::HasState() const { return states_[0] && states_[1]; }

const RenderTarget* WaterSim::State(int32_t index) const {
  if (!HasState() || index < 0 || index > 1) return nullptr;
  return states_[index].get();
}

int32_t WaterSim::FullStampSize() const {
  return rippleTexture_ ? static_cast<int32_t>(rippleTexture_->width / 2) : 0;
}

void WaterSim::Step() {
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  StepAt(GetRenderInputs().animationClock, pass->mask);
}

bool WaterSim::StepAt(float now, uint32_t passMask) {
  if ((passMask & kStepModes) == 0) return false;
  // With the last step at 10.00, a call at 10.02 is too early and one at 10.05 steps. Time beyond
  // one step is not caught up: a long gap still gives a single step.
  if (now - lastStep_ < kStepTime) {
    stepTime_ = 0.0f;
    return false;
  }
  lastStep_ = now;
  // Swapped before the stamps are made, so that 1 - current_ below names the state the step reads
  // from.
  current_ = 1 - current_;
  stepTime_ = kStepTime;
  const size_t firstStamp = stamps_.size();
  for (size_t i = 0; i < sources_.size();) {
    RippleSource& source = *sources_[i];
    if (!source.ShouldFire(now)) {
      ++i;
      continue;
    }
    // A size of 2 at column 10, row 20 stamps cells (8, 18) to (12, 22). The rectangle is not cut
    // to the grid here.
    const int32_t s = source.size == RippleSource::kFullRipple ? FullStampSize() : source.size;
    if (rippleTexture_ && s > 0) {
      stamps_.push_back(
          {source.column - s, source.row - s, source.column + s, source.row + s, 1 - current_});
    }
    // Kept relative to the source's own start: now 12 with start 10 stores 2. It is set even when
    // no stamp could be made, so one-shot sources still expire without the picture.
    source.lastFire = now - source.start;
    if (!source.repeat) {
      // The next source slides into index i, so i must not advance.
      sources_.erase(sources_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  QueueGpuStep(firstStamp);
  return true;
}

// By damping alone, 30 steps leave about 29% of a stream's height and about 64% of a pool's.
float WaterSim::Damping() const { return kind_ == kWaterSimStream ? 0.96f : 0.985f; }

void WaterSim::QueueGpuStep(size_t firstStamp) {
  // Set ahead of the early returns so the record agrees with current_ even when nothing reaches
  // the GPU.
  record_.current = current_;
  if (!HasState()) return;
  WaterRippleShader* ripples = GetWaterRippleShader();
  WaterSimShader* steps = GetWaterSimShader();
  if (!steps) return;
  RenderTarget& previous = *states_[1 - current_];
  RenderTarget& next = *states_[current_];
  if (ripples && rippleTexture_ && rippleTexture_->view) {
    // Starts at this step's first stamp; earlier ones not yet cleared were handled by their own
    // step and would otherwise be drawn twice.
    for (size_t i = firstStamp; i < stamps_.size(); ++i) {
      const RippleStamp& stamp = stamps_[i];
      ripples->QueueStamp(*rippleTexture_->view, states_[stamp.target]->renderTargetView, width_,
                          height_, stamp.left, stamp.top, stamp.right, stamp.bottom, 1.0f);
    }
  }
  // The stream's own waves show its flow; its rings stay where they fell and fade sooner.
  steps->QueueStep(previous.shaderResourceView, next.renderTargetView, width_, height_, Damping(),
                   0.0f);
}

void WaterSim::ClearQueued() {
  stamps_.clear();
  stepTime_ = 0.0f;
}

void WaterSim::CellOf(float u, float v, int32_t* column, int32_t* row) const {
  // In a grid 90 wide, the middle of the rectangle lands in column 45. The far edge rounds to 90
  // and is clamped to 89; a value that is not finite goes to cell 0.
  const double c = std::round(static_cast<double>(width_) * (u + offsetU_) * scaleU_);
  const double r = std::round(static_cast<double>(height_) * (v + offsetV_) * scaleV_);
  *column = static_cast<int32_t>(std::clamp(std::isfinite(c) ? c : 0.0, 0.0, width_ - 1.0));
  *row = static_cast<int32_t>(std::clamp(std::isfinite(r) ? r : 0.0, 0.0, height_ - 1.0));
}

uint32_t WaterSim::AddSource(float u, float v, bool small, float start, float span, float offset,
                             bool repeat) {
  auto source = std::make_unique<RippleSource>();
  CellOf(u, v, &source->column, &source->row);
  source->id = NextRippleId();
  source->size = small ? RippleSource::kSmallRipple : RippleSource::kFullRipple;
  source->start = start;
  source->span = span;
  source->offset = offset;
  source->repeat = repeat;
  const uint32_t id = source->id;
  sources_.push_back(std::move(source));
  // Forgets the last step time, so the new source need not wait out the 1/30 s interval once the
  // clock has passed that value.
  lastStep_ = 0.0f;
  return id;
}

bool WaterSim::RemoveSource(uint32_t id) {
  for (auto it = sources_.begin(); it != sources_.end(); ++it) {
    if ((*it)->id != id) continue;
    // Stamps this source has already queued stay in the list and are still drawn.
    sources_.erase(it);
    lastStep_ = 0.0f;
    return true;
  }
  return false;
}

}  // namespace caldrix
