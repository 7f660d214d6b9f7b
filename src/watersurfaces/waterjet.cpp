/*
 * Draws water arcs whose vertices belong to the owner and change from frame to frame. The
 * constructor makes two vertex buffers and one index buffer that both share. Update switches
 * buffers and uploads the owner's array; Draw then queues the buffer just switched to, so Update
 * has to run first for the frame to show the current vertices.
 */
#include "watersurfaces/waterjet.h"

#include <algorithm>

#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"

namespace caldrix {

namespace {

// A jet's water is always clear and lively, whatever the owner's effect.
constexpr float kJetWaveFactor = 4.0f;
constexpr float kJetWaveHeight = 1.5f;

// A null array or a count of zero or less adds no point and leaves the box as constructed.
Box3 BoxOf(const WaterVertex* vertices, int32_t count) {
  Box3 box;
  for (int32_t i = 0; vertices && i < count; ++i) {
    box.AddPoint({vertices[i].x, vertices[i].y, vertices[i].z});
  }
  return box;
}

}  // namespace

WaterJet::WaterJet(const WaterVertex* vertices, int32_t vertexCount, const uint32_t* indices,
                   int32_t indexCount)
    : Water(kWaterJet, BoxOf(vertices, vertexCount)), vertices_(vertices) {
  const int32_t count = vertices ? std::max(vertexCount, 0) : 0;
  std::vector<uint32_t> kept;
  if (indices && indexCount > 0) kept.assign(indices, indices + indexCount);
  // Indices are filtered against the vertex count before the upload, and the index count below is
  // taken from what remains, not from `indexCount`.
  DropBadWaterIndices(kept, static_cast<size_t>(count));
  const auto sharedIndices =
      MakeWaterBuffer(kept.data(), kept.size() * sizeof(uint32_t), "jet index");
  for (WaterRenderGeom& geometry : geometry_) {
    geometry.stride = sizeof(WaterVertex);
    geometry.vertexCount = count;
    geometry.indexCount = static_cast<int32_t>(kept.size());
    geometry.indices = sharedIndices;
    geometry.vertices = MakeWaterDynamicBuffer(
        vertices_, static_cast<size_t>(count) * sizeof(WaterVertex), "jet vertex");
  }
}

void WaterJet::Update() {
  // Flips 0 to 1 and 1 to 0. It happens before the buffer check, so a jet with one missing buffer
  // still reaches the other on the next frame.
  current_ = 1 - current_;
  WaterRenderGeom& geometry = geometry_[current_];
  // A buffer that could not be made is skipped: the frame draws without it.
  if (!geometry.vertices || !*geometry.vertices || !vertices_) return;
  platform::gpu::WriteBuffer(*geometry.vertices, 0, vertices_,
                             static_cast<size_t>(geometry.vertexCount) * sizeof(WaterVertex));
  ++uploads_;
}

void WaterJet::Draw() {
  QueuedWaterSheet item{geometry_[current_], WaterColour{}, kJetWaveHeight, kJetWaveFactor, {}};
  // An array member cannot be initialised from another array, so the item starts with a black
  // light and the colour is copied in.
  std::copy(lightColour_, lightColour_ + 3, item.lightColour);
  SubmitWaterSheet(item);
}

void WaterJet::HitTest(PickRecord& pick, Object* owner) {
  if (pick.mode != kPickModeCursor) return;
  ScreenView view;
  if (ActiveWaterScreenView(view)) pick.HitBox(view, box_, owner);
}

void WaterJet::SetLightColor(float r, float g, float b) {
  lightColour_[0] = r;
  lightColour_[1] = g;
  lightColour_[2] = b;
}

}  // namespace caldrix
