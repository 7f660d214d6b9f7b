#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "models/modelpart.h"
#include "platform/gpu.h"

namespace caldrix {

class Mesh;
class Object;

struct ClothParticle {
  Point3 position;   // world
  Point3 anchor;     // the position at build time; pinned particles are held there
  Point3 previous;   // before the last step
  Point3 force;      // accumulated for the next step
  Point3 normalSum;  // the adjacent triangles' unit normals added up
  float u = 0.0f;
  float v = 0.0f;
};

struct ClothSpring {
  int a = 0;
  int b = 0;
  float rest = 0.0f;
};

// What a cloth reads of the program each frame: the clock (the animation clock, which is the
// movie's while one is recorded), the pause count's state, movie recording and the design's
// "WindAmt".
struct ClothFrame {
  float clock = 0.0f;
  bool paused = false;
  bool recordingMovie = false;
  int windAmount = 2;
};

// A flag that waves: the "nocol_clothflag" part of an accessory's model as a grid of 40 x 20
// particles joined by distance springs, pinned along its first two columns (the hoist), moved
// by Verlet steps of 1/90 s under gravity and a gusting wind. It replaces the part's mesh,
// which is no longer drawn. Wind modes (the accessory's "Wind"): 0 the design's "WindAmt",
// 1 none (hangs and settles), 2 low, 3 medium, 4 high, 5 static (one step, then frozen).
// UI thread only.
class Cloth {
 public:
  static constexpr int kColumns = 40;
  static constexpr int kRows = 20;
  static constexpr int kParticleCount = kColumns * kRows;
  static constexpr int kIndexCount = (kRows - 1) * (kColumns - 1) * 6;
  static constexpr float kForceScale = 0.16f;
  static constexpr int kModeFromDesign = 0;
  static constexpr int kModeNone = 1;
  static constexpr int kModeStatic = 5;

  Cloth();
  ~Cloth();
  Cloth(const Cloth&) = delete;
  Cloth& operator=(const Cloth&) = delete;

  // Builds the cloth of `record`'s part (its first mesh; a part without one makes a cloth
  // that draws nothing) and hides that mesh. False when the part has no mesh.
  bool Build(const FoundPart& record, int requestedMode, const ClothFrame& frame);
  // The grid itself: the part's world matrix `m`, the mesh's local bounds and the picture's
  // width / height (the flag takes the picture's proportions).
  void BuildGrid(const Matrix& m, const Box3& meshBounds, float aspect, int requestedMode,
                 const ClothFrame& frame);
  // One frame: steps unless paused (outside a movie), settled or static; `forced` steps even
  // so (the build's single step).
  void Update(bool forced, const ClothFrame& frame);
  void Step();
  void ApplyWind(float clock);
  // Displaces the particles by a sine pattern; the next steps turn it into motion.
  void InitWave();
  // The accessory's "Wind" changed to `mode` (0..4; 5 rebuilds the accessory instead).
  void SetRequestedMode(int mode);
  // Queues the cloth for the current pass: the colour shader in 3D passes (with the glow
  // shader while `owner` glows), the depth shader in depth-map passes.
  void Draw(Object* owner);

  // The wind strength of a mode; the mode "WindAmt" maps to (-1: none, Mode stays).
  static float WindStrength(int mode);
  static int ModeFromWindAmount(int windAmount);

  const std::vector<ClothParticle>& Particles() const { return particles_; }
  std::vector<ClothParticle>& MutableParticles() { return particles_; }
  const std::vector<ClothSpring>& Springs() const { return springs_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  ClothParticle& At(int column, int row) { return particles_[row * kColumns + column]; }

  Box3 bounds;  // world bounds of the moving cloth
  float unit = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  int requestedMode = 0;
  int mode = 0;
  float phase = 0.0f;
  float lastStep = 0.0f;
  bool settled = false;
  // Steps that came out not finite and put the cloth back at its anchors.
  int restarts = 0;

 private:
  // Mode from "WindAmt" for requested mode 0; a change unsettles, and "none" starts a wave.
  void TakeDesignMode(int windAmount);
  void BuildSprings();
  void BuildIndices();

  const Mesh* mesh_ = nullptr;
  Matrix world_;
  std::vector<ClothParticle> particles_;
  std::vector<ClothSpring> springs_;
  std::vector<uint32_t> indices_;
  std::vector<std::array<float, 8>> vertices_;
  std::shared_ptr<const platform::gpu::Buffer> indexBuffer_;
};

}  // namespace caldrix
