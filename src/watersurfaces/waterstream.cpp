/*
 * Builds a stream's surface once, in the constructor, and then draws, ripples and picks from it.
 * The triangles are kept on the CPU for hit tests and copied to GPU buffers for drawing. Their
 * texture coordinates also give the rectangle that sizes the ripple simulation, so ripples and
 * surface share one mapping.
 */
#include "watersurfaces/waterstream.h"

#include <algorithm>

#include "watersurfaces/watereffects.h"
#include "watersurfaces/waterpool.h"
#include "watersurfaces/watersim.h"

namespace caldrix {

WaterStream::WaterStream(const WaterPoolVertex* vertices, int32_t vertexCount,
                         const uint32_t* indices, int32_t indexCount, const Box3& box,
                         int32_t flowRate, uint32_t colour)
    : Water(kWaterStream, box), colour_(UnpackWaterColour(colour)) {
  if (vertices && vertexCount > 0) vertices_.assign(vertices, vertices + vertexCount);
  if (indices && indexCount > 0) indices_.assign(indices, indices + indexCount);
  // Has to come before the grid is built and the index buffer filled: both read indices_, and the
  // grid looks vertices up without a range check.
  DropBadWaterIndices(indices_, vertices_.size());
  triangleGrid_.Build(vertices_, indices_);
  WaterTexRect rect;
  std::vector<WaterVertex> gpu;
  gpu.reserve(vertices_.size());
  for (const WaterPoolVertex& v : vertices_) {
    // Without vertices the rectangle stays inverted, and the simulation falls back to its smallest
    // grid at the origin.
    rect.Add(v.u, v.v);
    gpu.push_back({v.x, v.y, v.z, colour, 0.0f, 1.0f, 0.0f, v.u, v.v});
  }
  geometry_.stride = sizeof(WaterVertex);
  geometry_.vertexCount = static_cast<int32_t>(gpu.size());
  geometry_.indexCount = static_cast<int32_t>(indices_.size());
  geometry_.vertices = MakeWaterBuffer(gpu.data(), gpu.size() * sizeof(WaterVertex), "vertex");
  geometry_.indices = MakeWaterBuffer(indices_.data(), indices_.size() * sizeof(uint32_t), "index");
  // The flow rate runs over the waves of the effect table (1 calm .. 3 medium).
  const WaterEffectFactors& factors = GetWaterEffectFactors(std::clamp(flowRate, 1, 3));
  flowFactor_ = factors.streamFlow;
  waveHeight_ = factors.waveHeight;
  simulation_ = std::make_unique<WaterSim>(rect, kWaterSimStream);
}

WaterStream::~WaterStream() = default;

void WaterStream::Draw() {
  if (!simulation_) return;
  // Stepping first lets the submitted item refer to the newest state. The item carries a plain
  // pointer to the simulation, which this stream owns.
  simulation_->Step();
  SubmitWaterStream({geometry_, colour_, waveHeight_, flowFactor_, simulation_.get()});
}

void WaterStream::DrawSnowDepth() { GetWaterFrameQueue().snowDepth.push_back(geometry_); }

uint32_t WaterStream::AddRipple(Object* owner, const Point3& point, int32_t kind, float start,
                                float span, float offset, bool repeat) {
  return AddWaterRipple(*this, simulation_.get(), owner, point, kind, start, span, offset, repeat);
}

void WaterStream::RemoveRipple(uint32_t id) {
  if (simulation_) simulation_->RemoveSource(id);
}

void WaterStream::HitTest(PickRecord& pick, Object* owner) {
  // The grid stores positions within indices_, so it is valid only while vertices_ and indices_
  // stay as they were at construction.
  HitTestWaterTriangles(pick, owner, this, box_, vertices_, indices_, &triangleGrid_);
}

}  // namespace caldrix
