/*
 * Simulates a flag as a grid of particles joined by springs and draws it in place of a model's
 * mesh. Build takes size, placement and picture aspect from the mesh, hides it and lays out a flat
 * grid; Update advances the grid by the frame clock, and Draw queues its current shape. Forces and
 * normals are kept in the particles between steps. The settled flag ends unforced stepping until a
 * mode change clears it.
 */
#include "accessories/cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "objects/programconstants.h"
#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/mesh/clothshader.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kSpringPasses = 4;
// Only movies can reach this cap: a frame 12 steps behind takes 10 now and leaves 2 for the next
// update.
constexpr int kMostStepsPerFrame = 10;
constexpr float kDamping = 0.99f;
// A share of unit: with a unit of 2, a kModeNone flag rests once no particle moves 0.1 or more on
// an axis in a step.
constexpr float kSettleShare = 0.05f;
constexpr float kGravity = -0.5f;

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The unit vector of (b - a) x (c - a); a zero vector stays zero.
Point3 TriangleNormal(const Point3& a, const Point3& b, const Point3& c) {
  Point3 n = Cross(b - a, c - a);
  const float length = std::sqrt(Dot(n, n));
  return length > 0.0f ? n * (1.0f / length) : Point3{0, 0, 0};
}

// The width / height of the mesh's colour picture; 1 without one.
float PictureAspect(const Mesh& mesh) {
  const MaterialRef& material = mesh.GetMaterial();
  if (!material || !material->colorTex) return 1.0f;
  const Texture& texture = *material->colorTex;
  if (texture.width == 0 || texture.height == 0) return 1.0f;
  return static_cast<float>(texture.width) / static_cast<float>(texture.height);
}

// The mesh is drawn through its cloth from now on: the material's render group goes.
void HideMesh(Mesh& mesh) {
  const MaterialRef& material = mesh.GetMaterial();
  if (!material || material->shader == -1) return;
  auto hidden = std::make_shared<Material>(*material);
  hidden->shader = -1;
  hidden->key = 0;
  mesh.SetMaterial(std::move(hidden));
}

}  // namespace

Cloth::Cloth() = default;
Cloth::~Cloth() = default;

float Cloth::WindStrength(int windMode) { return WindModeStrength(windMode); }

int Cloth::ModeFromWindAmount(int windAmount) { return WindModeOfAmount(windAmount); }

// Returns false, with nothing changed, when the part has no mesh; otherwise its first mesh alone
// becomes the cloth. Draw uses the mesh through a plain pointer, so the mesh must outlive the
// cloth.
bool Cloth::Build(const FoundPart& record, int requested, const ClothFrame& frame) {
  ModelPart* part = record.part;
  Mesh* mesh = part && !part->Meshes().empty() ? part->MutableMeshes().front().get() : nullptr;
  if (!mesh) return false;
  mesh_ = mesh;
  Matrix m = part->local;
  m.Multiply(record.parentWorld);
  Box3 meshBounds;
  mesh->ExtendBounds(Matrix::Identity, meshBounds);
  const float aspect = PictureAspect(*mesh);
  HideMesh(*mesh);
  BuildGrid(m, meshBounds, aspect, requested, frame);
  return true;
}

void Cloth::BuildGrid(const Matrix& m, const Box3& meshBounds, float aspect, int requested,
                      const ClothFrame& frame) {
  requestedMode = mode = requested;
  bounds = Box3{};
  phase = 10.0f * RandomUnit();
  lastStep = 0.0f;
  settled = false;
  world_ = m;

  height = meshBounds.IsEmpty() ? 0.0f : meshBounds.maxY - meshBounds.minY;
  // The width comes from the picture, not from the mesh: a height of 2 with a 300 by 200 picture
  // gives 3. The box then reaches 3 to both sides on x and z, leaving room for the cloth to swing
  // round its hoist.
  width = aspect * std::max(height, 1.0f);
  const float half = std::max(width, height);
  Box3 local;
  local.AddPoint({-half, std::min(meshBounds.minY, -half), -half});
  local.AddPoint({half, std::max(meshBounds.maxY, half), half});
  local.Transform(m);
  bounds = local;

  particles_.assign(kParticleCount, ClothParticle{});
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      ClothParticle& p = At(i, j);
      m.TransformCoord(p.position, {i * width / (kColumns - 1), j * height / (kRows - 1), 0.0f});
      p.anchor = p.previous = p.position;
      p.u = static_cast<float>(i) / (kColumns - 1);
      p.v = 1.0f - static_cast<float>(j) / (kRows - 1);
    }
  }
  // The height is measured after the placement, so unit grows with the model's scale, and with it
  // gravity, wind, the starting wave and the settle tolerance.
  Point3 up{0.0f, height, 0.0f};
  m.TransformNormal(up, false);
  unit = std::sqrt(Dot(up, up)) / (kColumns - 1);
  // Rest lengths are the particles' present distances, so this has to run while the grid is flat,
  // before InitWave bends it.
  BuildSprings();
  BuildIndices();

  if (requestedMode == kModeFromDesign) TakeDesignMode(frame.windAmount);
  if (mode != kModeStatic) InitWave();
  Update(true, frame);
  settled = mode == kModeStatic;
}

void Cloth::BuildSprings() {
  springs_.clear();
  auto spring = [this](int a, int b) {
    const Point3 d = particles_[b].position - particles_[a].position;
    springs_.push_back({a, b, std::sqrt(Dot(d, d))});
  };
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      const int a = j * kColumns + i;
      if (i < kColumns - 1) spring(a, a + 1);
      if (j < kRows - 1) spring(a, a + kColumns);
      if (i < kColumns - 1 && j < kRows - 1) spring(a, a + kColumns + 1);
    }
  }
  // Longer springs keep the flag from folding: two across, two up, and one across two up.
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      const int a = j * kColumns + i;
      if (i < kColumns - 2) spring(a, a + 2);
      if (j < kRows - 2) spring(a, a + 2 * kColumns);
      if (i < kColumns - 2 && j < kRows - 2) spring(a, a + 2 * kColumns + 1);
    }
  }
}

// Splits each cell along the same diagonal as ApplyWind. With 10 columns the first cell would give
// 0, 10, 1 and 1, 10, 11. Without a device the index buffer stays null: the cloth still simulates,
// but Draw skips it.
void Cloth::BuildIndices() {
  indices_.clear();
  indices_.reserve(kIndexCount);
  for (int j = 0; j < kRows - 1; ++j) {
    for (int i = 0; i < kColumns - 1; ++i) {
      const auto a = static_cast<uint32_t>(j * kColumns + i);
      for (uint32_t index : {a, a + kColumns, a + 1, a + 1, a + kColumns, a + kColumns + 1})
        indices_.push_back(index);
    }
  }
  indexBuffer_.reset();
  if (!Device()) return;
  gpu::Status status = gpu::Status::kOk;
  gpu::Buffer buffer = gpu::CreateBuffer(indices_.size() * sizeof(uint32_t),
                                         gpu::BufferUsage::kImmutable, indices_.data(), &status);
  if (!CheckGpuResult(status, "cloth", __LINE__)) return;
  indexBuffer_ = std::make_shared<const gpu::Buffer>(std::move(buffer));
}

void Cloth::TakeDesignMode(int windAmount) {
  const int mapped = ModeFromWindAmount(windAmount);
  // A negative result keeps the present mode. An unchanged mode returns too, since going on would
  // wake a settled flag at each update.
  if (mapped < 0 || mapped == mode) return;
  mode = mapped;
  settled = false;
  if (mode == kModeNone) InitWave();
}

void Cloth::Update(bool forced, const ClothFrame& frame) {
  if (!forced && !frame.recordingMovie && frame.paused) return;
  if (requestedMode == kModeStatic) {
    if (!forced) return;
    mode = kModeStatic;
  } else if (requestedMode >= 1 && requestedMode <= 4) {
    mode = requestedMode;
  } else {
    TakeDesignMode(frame.windAmount);
  }
  if (lastStep == 0.0f) lastStep = frame.clock;
  if (forced) {
    // Backdating lets the loop below run even when no time has passed, as Build needs. A movie
    // works off the backlog; elsewhere the first step sets lastStep to the clock and ends the
    // loop.
    lastStep = frame.clock - 4 * kClothStep;
  } else if (settled) {
    return;
  }
  // The cloth moves shadows: every cascade is drawn again.
  if (RenderDevice* device = Device()) device->cascadeEye.x = 9999999.0f;
  for (int n = 0; n < kMostStepsPerFrame && frame.clock - lastStep >= kClothStep; ++n) {
    // Step uses up the forces of the previous round and clears them and the normals. Gravity and
    // wind therefore come after it: they load the next step, and ApplyWind rebuilds the normals
    // for Draw from the new positions.
    Step();
    if (requestedMode != kModeStatic) {
      for (ClothParticle& p : particles_) p.force.y += kGravity * unit * kForceScale;
    }
    ApplyWind(frame.clock);
    lastStep += kClothStep;
    // Outside a movie one step per frame; a movie's clock is caught up with.
    if (!frame.recordingMovie) lastStep = frame.clock;
  }
}

void Cloth::Step() {
  bool finite = true;
  for (ClothParticle& p : particles_) {
    // Velocity is not stored: the way from previous to position stands for it, so code that moves
    // position alone also gives the particle a push.
    const Point3 next = p.position + kDamping * (p.position - p.previous) + kForceScale * p.force;
    p.previous = p.position;
    p.position = next;
    p.force = {0, 0, 0};
    p.normalSum = {0, 0, 0};
  }
  for (int pass = 0; pass < kSpringPasses; ++pass) {
    for (const ClothSpring& s : springs_) {
      ClothParticle& a = particles_[s.a];
      ClothParticle& b = particles_[s.b];
      const Point3 d = b.position - a.position;
      const float length = std::sqrt(Dot(d, d));
      // Each end takes half the error: a spring of rest 1 stretched to 1.2 gives c = 0.083, and
      // both ends move 0.1 toward each other. The lower bound avoids dividing by zero when two
      // particles coincide.
      const float c = (length - s.rest) / std::max(length, 0.00001f) * 0.5f;
      a.position = a.position + c * d;
      b.position = b.position - c * d;
    }
  }
  // The springs have just pulled at the hoist, so its first two columns return to their anchors
  // last. Holding two columns also fixes the direction in which the flag leaves the hoist.
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < 2; ++i) {
      ClothParticle& p = At(i, j);
      p.position = p.anchor;
      p.force = {0, 0, 0};
    }
  }
  for (const ClothParticle& p : particles_) finite = finite && IsFinitePoint(p.position);
  if (!finite) {
    // A step that ran away (a degenerate placement, absurd forces) starts the flag again
    // from where it was built rather than drawing garbage.
    if (restarts++ == 0) LogWarning("Cloth: a step was not finite; the flag starts again");
    for (ClothParticle& p : particles_) {
      p.position = p.previous = p.anchor;
      p.force = {0, 0, 0};
    }
    return;
  }
  if (mode == kModeNone) {
    const float tolerance = kSettleShare * unit;
    settled = std::none_of(particles_.begin(), particles_.end(), [&](const ClothParticle& p) {
      return std::fabs(p.position.x - p.previous.x) >= tolerance ||
             std::fabs(p.position.y - p.previous.y) >= tolerance ||
             std::fabs(p.position.z - p.previous.z) >= tolerance;
    });
  }
}

void Cloth::ApplyWind(float clock) {
  const float strength = WindStrength(mode);
  const float t = clock + phase;
  Point3 z{world_.m[2][0], world_.m[2][1], world_.m[2][2]};
  z.Normalize();
  const float heading = GetHeadingXZ(z) + kPiF / 2;
  // The sines add up to at most 3, so gust stays within 0.3 either way and swings the wind by up
  // to about 18 degrees around its main part of 0.9.
  const float gust = (std::sin(2 * t) + std::sin(t) + std::sin(0.3f * t)) * 0.1f;
  Matrix turn;
  turn.RotateY(heading);
  Point3 d{0.9f, 0.0f, gust};
  turn.TransformNormal(d, true);
  const float f = strength * unit * kForceScale;
  for (int j = 0; j < kRows - 1; ++j) {
    for (int i = 0; i < kColumns - 1; ++i) {
      ClothParticle& p00 = At(i, j);
      ClothParticle& p01 = At(i + 1, j);
      ClothParticle& p10 = At(i, j + 1);
      ClothParticle& p11 = At(i + 1, j + 1);
      const Point3 n1 = TriangleNormal(p00.position, p10.position, p01.position);
      const Point3 n2 = TriangleNormal(p10.position, p11.position, p01.position);
      // The push follows the wind, scaled by how squarely it meets the triangle; the absolute
      // value makes front and back count alike, and a triangle edge-on gets none.
      const Point3 w1 = d * (std::fabs(Dot(n1, d)) * f);
      const Point3 w2 = d * (std::fabs(Dot(n2, d)) * f);
      p00.force = p00.force + w1;
      p01.force = p01.force + w1 + w2;
      p10.force = p10.force + w1 + w2;
      p11.force = p11.force + w2;
      p00.normalSum = p00.normalSum + n1;
      p01.normalSum = p01.normalSum + n1 + n2;
      p10.normalSum = p10.normalSum + n1 + n2;
      p11.normalSum = p11.normalSum + n2;
    }
  }
}

// Shifts all but the last row and column. With a unit of 2 the first particle moves 0.5 in z and
// 0.25 in y. Since previous stays behind, the next step also reads the shift as speed.
void Cloth::InitWave() {
  const float a = unit * 0.25f;
  for (int j = 0; j < kRows - 1; ++j) {
    for (int i = 0; i < kColumns - 1; ++i) {
      const float e = std::sin(20.0f * j / kRows) * a + std::cos(20.0f * i / kColumns) * a;
      ClothParticle& p = At(i, j);
      p.position.z += e;
      p.position.y += e / 2;
    }
  }
}

// Static is refused here, and repeating the present request must not wake a settled flag. The mode
// itself follows at the next update that a pause does not hold back.
void Cloth::SetRequestedMode(int requested) {
  if (requested == kModeStatic || requested == requestedMode) return;
  if (mode == kModeStatic) InitWave();
  requestedMode = requested;
  settled = false;
}

void Cloth::Draw(Object* owner) {
  RenderPass* pass = CurrentPass();
  RenderDevice* device = Device();
  if (!pass || !device || !mesh_ || !indexBuffer_ || particles_.empty()) return;
  if (pass->mask & kRenderLitVolume) return;
  const bool depthPass = pass->kind == kPassDepthOnly;
  if (!depthPass && pass->kind != kPassPerspective && pass->kind != kPassTopDown) return;
  ClothShaderBase* shader = GetClothShader(depthPass ? kShaderClothDepth : kShaderCloth);
  if (!shader) return;
  vertices_.resize(particles_.size());
  for (size_t k = 0; k < particles_.size(); ++k) {
    const ClothParticle& p = particles_[k];
    vertices_[k] = {p.position.x,  p.position.y,  p.position.z, p.normalSum.x,
                    p.normalSum.y, p.normalSum.z, p.u,          p.v};
  }
  // The particles may have moved since the last draw, so the vertices are uploaded anew; the
  // selection glow below shares this slice.
  const TempBufferSlice slice = device->VertexTemporaries().Append(
      vertices_.data(), static_cast<uint32_t>(vertices_.size() * sizeof(ClothVertex)));
  if (!slice.buffer) return;
  MeshShading material;
  if (const MeshShadingSource* source = GetMeshShadingSource()) source->Describe(*mesh_, &material);
  const ClothGeometry geometry{slice.buffer, slice.offset};
  ClothItem* item = shader->QueueCloth(owner, geometry, indexBuffer_, kIndexCount, material);
  if (!depthPass && item && item->selection != 0) {
    if (ClothShaderBase* glow = GetClothShader(kShaderClothSelGlow))
      glow->QueueCloth(owner, geometry, indexBuffer_, kIndexCount, material);
  }
  // A waving flag changes the picture with time alone.
  if (!settled) device->pictureAnimated = true;
}

}  // namespace caldrix
