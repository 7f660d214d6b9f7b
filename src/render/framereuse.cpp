#include "render/framereuse.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "foundation/hash64.h"
#include "foundation/log.h"
#include "foundation/math/point3.h"
#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/coarsepicture.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The pass as drawing reads it. Its clocks and the pass counter move every frame; the previous
// eye is the last frame's. With `slideLeftOut`, also what moves when the camera slides across
// its view: the eye's place (its distance along the view stays) and the translations of the
// view and the view-projection (the inverse follows the view-projection).
void AddPassToKey(Hash64& key, const RenderPass& pass, bool slideLeftOut) {
  key.Add(pass.kind);
  key.Add(pass.mask);
  key.AddPointer(pass.targetSet);
  key.AddPointer(pass.targetSet ? pass.targetSet->outputView : nullptr);
  Matrix view = pass.view;
  Matrix viewProjection = pass.viewProjection;
  Matrix inverseViewProjection = pass.inverseViewProjection;
  PassConstants constants = pass.constants;
  Matrix world = pass.world;
  if (slideLeftOut) {
    key.Add(Dot(pass.eye, pass.forward));
    // Inverting the camera's matrix gives zeros of either sign as it moves: all count as one.
    for (Matrix* matrix : {&view, &viewProjection, &world}) {
      matrix->m[3][0] = matrix->m[3][1] = matrix->m[3][2] = 0.0f;
      for (auto& row : matrix->m)
        for (float& value : row) value += 0.0f;
    }
    inverseViewProjection = Matrix::Identity;
    // The constants hold the matrices transposed: the translation ends each group of four.
    // The camera's own matrix and the light's, made from it, move with the eye too.
    for (float* matrix :
         {constants.view, constants.viewProjection, constants.world, constants.lightMatrix}) {
      matrix[3] = matrix[7] = matrix[11] = 0.0f;
      for (int i = 0; i < 16; ++i) matrix[i] += 0.0f;
    }
    constants.eye[0] = constants.eye[1] = constants.eye[2] = 0.0f;
  } else {
    key.Add(pass.eye);
  }
  key.Add(pass.forward);
  for (const Matrix* matrix : std::initializer_list<const Matrix*>{
           &view, &pass.projection, &world, &pass.inverseProjection, &viewProjection,
           &inverseViewProjection})
    key.Add(*matrix);
  key.Add(pass.viewport);
  key.Add(pass.viewportRect);
  // The world's size of a pixel is worked out through the camera, a rounding apart as it moves;
  // what is drawn from it is in the items and the frame's bytes.
  for (float value : {pass.fieldOfView, pass.aspect, pass.nearPlane, pass.farPlane,
                      slideLeftOut ? 0.0f : pass.pixelSize, pass.northAngle, pass.timeOfDay})
    key.Add(value);
  for (int value : {pass.width, pass.height, pass.moonStyle, pass.renderPurpose,
                    static_cast<int>(pass.mirrored), static_cast<int>(pass.headset),
                    static_cast<int>(pass.horizon), pass.accumulationSample,
                    static_cast<int>(pass.constantsBuilt)})
    key.Add(value);
  key.AddText(pass.skyStyle);
  key.AddPointer(pass.probe);
  key.Add(pass.options);
  constants.frameTimeStep = 0.0f;
  constants.animationClock = 0.0f;
  constants.applicationTime = 0.0f;
  constants.previousEye[0] = constants.previousEye[1] = constants.previousEye[2] = 0.0f;
  key.Add(constants);
}

void AddDeviceToKey(Hash64& key, const RenderDevice& device) {
  // The picture of a moving camera leaves out the anti-aliasing: the full one is not it.
  for (int value :
       {static_cast<int>(DrawingCoarsePicture()), device.dimDepth, device.outputResolution,
        static_cast<int>(device.imageExport), static_cast<int>(device.highQualityMode),
        static_cast<int>(device.noAccumulation)})
    key.Add(value);
  key.Add(device.jitter);
}

// Adds the items of one list, in drawing order, to the frame's key and, when given, to its
// items; false when one cannot give its values. An item's own key also holds the number of
// changes of drawing child before it: a child starts afresh when it begins (the plant symbols'
// mass ids), so an item drawn after another such change draws differently.
bool AddItemsToKey(Hash64& key, int shader, const ShaderItem* item, const RenderPass& pass,
                   int& childChanges, int& lastChild, FrameReuse::Frame* frame) {
  for (; item; item = item->next) {
    if (item->childSlot != lastChild) {
      lastChild = item->childSlot;
      ++childChanges;
    }
    Hash64 own;
    for (int value : {shader, item->kind, item->childSlot, item->depthMode, item->blendMode,
                      item->cullMode, item->flags, childChanges})
      own.Add(value);
    own.Add(item->sortDepth);
    const Hash64 fields = own;
    if (!item->AddToFrameKey(own)) return false;
    key.Add(own.value());
    if (frame) {
      FrameReuse::FrameItem& entry = frame->items.emplace_back();
      entry.key = own.value();
      entry.bounded = item->DrawnRect(pass, entry.rect);
      if (frame->slides) {
        Hash64 pan = fields;
        entry.slides = item->AddToPanKey(pan, pass, entry.place);
        entry.panKey = pan.value();
      }
    }
  }
  key.Add(-1);
  return true;
}

FrameReuse::QueueScope*& CurrentQueueScope() {
  static FrameReuse::QueueScope* scope = nullptr;
  return scope;
}

}  // namespace

FrameReuse::QueueScope::QueueScope() : outer_(CurrentQueueScope()) { CurrentQueueScope() = this; }
FrameReuse::QueueScope::~QueueScope() { CurrentQueueScope() = outer_; }

void FrameReuse::NoteQueuedBytes(const void* data, size_t size) {
  QueueScope* scope = CurrentQueueScope();
  if (!scope) return;
  scope->bytes_.Add(size);
  if (data) scope->bytes_.AddBytes(data, size);
}

std::optional<uint64_t> FrameReuse::QueuedFrameKey(const RenderDevice& device,
                                                   const RenderPass& pass, const QueueScope& queued,
                                                   Frame* frame) {
  Hash64 rest;
  AddDeviceToKey(rest, device);
  if (const Settings* settings = Settings::Global()) settings->AddToKey(rest);
  Hash64 key;
  key.Add(queued.value());
  AddPassToKey(key, pass, false);
  key.Add(rest.value());
  if (frame) {
    frame->base = key.value();
    frame->items.clear();
    // Only the picture of a moving camera slides (the full picture's anti-aliasing does not
    // give the last one's pixels moved): other frames spend nothing on it.
    frame->slides = DrawingCoarsePicture() && PanOriginOf(pass, frame->origin);
    if (frame->slides) {
      Hash64 pan;
      pan.Add(queued.value());
      AddPassToKey(pan, pass, true);
      pan.Add(rest.value());
      frame->panBase = pan.value();
    }
  }
  int childChanges = 0;
  int lastChild = -1;
  if (const PlanShader* plan = GetPlanShader()) {
    for (int list = 0; list < kPlanListCount; ++list)
      if (!AddItemsToKey(key, kShaderPlanParent, plan->List(list).Head(), pass, childChanges,
                         lastChild, frame))
        return std::nullopt;
  }
  for (int index = 0; index < kShaderCount; ++index) {
    const Shader* shader = GetShader(index);
    if (shader &&
        !AddItemsToKey(key, index, shader->Queue().Head(), pass, childChanges, lastChild, frame))
      return std::nullopt;
  }
  return key.value();
}

bool FrameReuse::Keeps(std::optional<uint64_t> key, const RenderTargetSet* set,
                       uint64_t queuedFrom) const {
  return valid_ && key && *key == key_ && set == set_ && queuedFrom == drawnSerial_ &&
         gpu::WriteSerial() == drawnSerial_;
}

std::optional<PassRect> FrameReuse::ChangedRect(const Frame& frame, const RenderTargetSet* set,
                                                uint64_t queuedFrom, int width, int height) const {
  if (!frame_ || frame_->base != frame.base || set != set_ || queuedFrom != drawnSerial_ ||
      gpu::WriteSerial() != drawnSerial_)
    return std::nullopt;
  // The items before and after the first and last that differ are drawn alike; those between,
  // in the last frame and in this one, change the pixels they covered and cover.
  const std::vector<FrameItem>& before = frame_->items;
  const std::vector<FrameItem>& now = frame.items;
  size_t first = 0;
  while (first < before.size() && first < now.size() && before[first].key == now[first].key)
    ++first;
  size_t last = 0;
  while (last < before.size() - first && last < now.size() - first &&
         before[before.size() - 1 - last].key == now[now.size() - 1 - last].key)
    ++last;
  PassRect changed;
  // As many items between as before: each item drawn alike in its place draws the same pixels
  // in the same order with the others, so only those that differ change the picture (a moved
  // plant's symbol and its selection glow, queued far apart).
  if (before.size() == now.size()) {
    for (size_t i = first; i + last < now.size(); ++i) {
      if (before[i].key == now[i].key) continue;
      if (!before[i].bounded || !now[i].bounded) return std::nullopt;
      changed.Include(before[i].rect);
      changed.Include(now[i].rect);
    }
    return ClampedToPicture(changed, width, height);
  }
  for (const std::vector<FrameItem>* items : {&before, &now}) {
    for (size_t i = first; i + last < items->size(); ++i) {
      const FrameItem& item = (*items)[i];
      if (!item.bounded) return std::nullopt;
      changed.Include(item.rect);
    }
  }
  return ClampedToPicture(changed, width, height);
}

namespace {

// How far from whole pixels a slide of the camera, and how far apart an item's places in two
// frames, may be and still count as the picture moved by whole pixels: the rounding of the
// device's own transforms in single precision, far below a pixel.
constexpr double kPanRounding = 1e-2;

// The strips a move of the picture by `move` pixels leaves to draw again, along its width
// (`columns`, `size` wide and `other` high) or its height (`size` high and `other` wide): what
// the move uncovers, and an empty strip at the edge it moves away from (grown by the reach
// when drawn).
void AddPanStrips(int move, int size, bool columns, int other, std::vector<PassRect>& strips) {
  if (move == 0) return;
  const int uncoveredFirst = move > 0 ? 0 : size + move;
  const int uncoveredLast = move > 0 ? move : size;
  const int edge = move > 0 ? size : 0;
  for (const auto& [first, last] :
       {std::pair{uncoveredFirst, uncoveredLast}, std::pair{edge, edge}})
    strips.push_back(columns ? PassRect{first, 0, last, other} : PassRect{0, first, other, last});
}

// Whether `inner` lies wholly within `outer`.
bool Holds(const PassRect& outer, const PassRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

const char* FrameReuse::PanRefusalText(PanRefusal refusal) {
  switch (refusal) {
    case PanRefusal::kAfterStill:
      return "the last picture is not a moving one";
    case PanRefusal::kOtherFrame:
      return "more than the camera's place changed";
    case PanRefusal::kOtherTarget:
      return "the last picture is in other targets";
    case PanRefusal::kMemoryWritten:
      return "GPU memory written since the last picture";
    case PanRefusal::kWrittenQueuing:
      return "GPU memory written while the frame queued";
    case PanRefusal::kNotWholePixels:
      return "the camera slid by a part of a pixel";
    case PanRefusal::kTooFar:
      return "the slide leaves nothing of the last picture";
    case PanRefusal::kItemChanged:
      return "an item changed in the kept pixels";
    case PanRefusal::kItemsAdded:
      return "items came or went in the kept pixels";
    case PanRefusal::kNotWorth:
      return "the strips cover more than half of the picture";
    case PanRefusal::kUnkeyed:
      return "an item cannot say what it draws";
  }
  return "";
}

void FrameReuse::PanRefused(PanRefusal refusal) {
  ++panRefusals[static_cast<size_t>(refusal)];
  if (refusalLogged_ == refusal) return;
  refusalLogged_ = refusal;
  LogDebug("Moving plan frame drawn whole: %s", PanRefusalText(refusal));
}

std::optional<FrameReuse::Pan> FrameReuse::PanOf(const Frame& frame, const RenderTargetSet* set,
                                                 uint64_t queuedFrom, int width, int height,
                                                 int reach, PanRefusal& refusal) const {
  const auto refuse = [&refusal](PanRefusal why) {
    refusal = why;
    return std::nullopt;
  };
  if (!frame_ || !frame_->slides || !frame.slides) return refuse(PanRefusal::kAfterStill);
  if (frame_->panBase != frame.panBase) return refuse(PanRefusal::kOtherFrame);
  if (set != set_) return refuse(PanRefusal::kOtherTarget);
  if (queuedFrom != drawnSerial_) return refuse(PanRefusal::kMemoryWritten);
  if (gpu::WriteSerial() != drawnSerial_) return refuse(PanRefusal::kWrittenQueuing);
  const double moveX = frame.origin.x - frame_->origin.x;
  const double moveY = frame.origin.y - frame_->origin.y;
  Pan pan{static_cast<int>(std::lround(moveX)), static_cast<int>(std::lround(moveY)), {}};
  if (std::fabs(moveX - pan.dx) > kPanRounding || std::fabs(moveY - pan.dy) > kPanRounding)
    return refuse(PanRefusal::kNotWholePixels);
  if (std::abs(pan.dx) >= width || std::abs(pan.dy) >= height) return refuse(PanRefusal::kTooFar);
  AddPanStrips(pan.dx, width, true, height, pan.strips);
  AddPanStrips(pan.dy, height, false, width, pan.strips);
  std::vector<PassRect> reached;
  for (const PassRect& strip : pan.strips)
    reached.push_back(ClampedToPicture(strip.GrownBy(reach), width, height));
  // An item drawn again whole in a strip, or outside the picture, is free to differ; every
  // other one shows in what is kept of the last picture.
  const auto shows = [&](const FrameItem& item, int dx, int dy) {
    if (!item.bounded) return true;
    const PassRect rect = ClampedToPicture(
        {item.rect.left + dx, item.rect.top + dy, item.rect.right + dx, item.rect.bottom + dy},
        width, height);
    if (rect.IsEmpty()) return false;
    for (const PassRect& strip : reached)
      if (Holds(strip, rect)) return false;
    return true;
  };
  const std::vector<FrameItem>& before = frame_->items;
  const std::vector<FrameItem>& now = frame.items;
  size_t i = 0;
  size_t j = 0;
  for (;;) {
    while (i < before.size() && !shows(before[i], pan.dx, pan.dy)) ++i;
    while (j < now.size() && !shows(now[j], 0, 0)) ++j;
    if (i == before.size() || j == now.size()) break;
    const FrameItem& was = before[i++];
    const FrameItem& is = now[j++];
    if (!was.slides || !is.slides || was.panKey != is.panKey ||
        std::fabs(was.place.x - is.place.x) > kPanRounding ||
        std::fabs(was.place.y - is.place.y) > kPanRounding) {
      return refuse(PanRefusal::kItemChanged);
    }
  }
  if (i != before.size() || j != now.size()) return refuse(PanRefusal::kItemsAdded);
  return pan;
}

void FrameReuse::Drawn(std::optional<uint64_t> key, const RenderTargetSet* set,
                       std::optional<Frame> frame) {
  ++framesDrawn;
  valid_ = key.has_value();
  key_ = key.value_or(0);
  set_ = set;
  drawnSerial_ = gpu::WriteSerial();
  frame_ = std::move(frame);
}

}  // namespace caldrix
