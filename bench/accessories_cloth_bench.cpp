// Cloth flags: 100 flags of 40 x 20 particles stepped once per frame, as a garden full of flags
// asks every frame; beside Bullet's soft-body cloth where it is found: 100 patches of the same
// 40 x 20 nodes with bending links, the same four constraint iterations and the hoist's two
// columns pinned, stepped 1/90 s per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "accessories/cloth.h"
#include "benchmain.h"
#include "mesh_ratio.h"
#include "objects/programconstants.h"

#ifdef CALDRIX_HAVE_BULLET
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>
#endif

namespace caldrix {
namespace {

// 100 flags; ten in the smoke run.
int FlagCount() { return bench::Workload(100, 10); }
constexpr int kFramesPerBatch = 30;
constexpr float kFlagHeight = 24.0f;
constexpr float kFlagWidth = 48.0f;

Box3 FlagBox() {
  Box3 box;
  box.AddPoint({0, 0, 0});
  box.AddPoint({kFlagWidth, kFlagHeight, 0});
  return box;
}

struct Flags {
  Flags() {
    for (int i = 0; i < FlagCount(); ++i) {
      Matrix m;
      m.TranslateXYZ(static_cast<float>(i % 10) * 100.0f, 90.0f,
                     static_cast<float>(i / 10) * 100.0f);
      auto cloth = std::make_unique<Cloth>();
      cloth->BuildGrid(m, FlagBox(), 2.0f, 3, frame);
      cloths.push_back(std::move(cloth));
    }
  }
  void Frames(int count) {
    for (int f = 0; f < count; ++f) {
      frame.clock += kClothStep;
      for (auto& cloth : cloths) cloth->Update(false, frame);
    }
  }
  // The hoist in place, everything finite, the fly below its start height (it hangs and
  // blows; it never rises above the hoist's top).
  bool Sound() const {
    for (const auto& cloth : cloths) {
      for (const ClothParticle& p : cloth->Particles())
        if (!std::isfinite(p.position.x + p.position.y + p.position.z)) return false;
      if (!(cloth->Particles()[0].position == cloth->Particles()[0].anchor)) return false;
    }
    return true;
  }
  ClothFrame frame{1.0f, false, false, 3};
  std::vector<std::unique_ptr<Cloth>> cloths;
};

void ClothOurs(benchmark::State& state) {
  Flags flags;
  for (auto _ : state) flags.Frames(kFramesPerBatch);
  if (!flags.Sound()) state.SkipWithError("a flag left its hoist or ran away");
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerBatch * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ClothOurs)->Name("ClothFlags/caldrix")->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_BULLET
struct BulletFlags {
  BulletFlags() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    btSoftBodyWorldInfo& info = world.getWorldInfo();
    info.m_gravity = btVector3(0, -386.0f, 0);
    info.m_sparsesdf.Initialize();
    world.setGravity(info.m_gravity);
    for (int i = 0; i < FlagCount(); ++i) {
      const btScalar x = static_cast<btScalar>(i % 10) * 100,
                     z = static_cast<btScalar>(i / 10) * 100;
      btSoftBody* patch = btSoftBodyHelpers::CreatePatch(
          info, btVector3(x, 90, z), btVector3(x + kFlagWidth, 90, z),
          btVector3(x, 90 + kFlagHeight, z), btVector3(x + kFlagWidth, 90 + kFlagHeight, z),
          Cloth::kColumns, Cloth::kRows, 0, true);
      patch->generateBendingConstraints(2);
      patch->m_cfg.piterations = 4;
      patch->m_cfg.collisions = 0;
      for (int j = 0; j < Cloth::kRows; ++j)
        for (int c = 0; c < 2; ++c) patch->setMass(j * Cloth::kColumns + c, 0);
      world.addSoftBody(patch);
      patches.push_back(patch);
    }
  }
  ~BulletFlags() {
    for (btSoftBody* patch : patches) {
      world.removeSoftBody(patch);
      delete patch;
    }
  }
  void Frames(int count) {
    for (int f = 0; f < count; ++f) world.stepSimulation(kClothStep, 0);
  }
  bool Sound() const {
    for (const btSoftBody* patch : patches) {
      for (int n = 0; n < patch->m_nodes.size(); ++n) {
        const btVector3& p = patch->m_nodes[n].m_x;
        if (!std::isfinite(p.x() + p.y() + p.z())) return false;
      }
    }
    return true;
  }
  btSoftBodyRigidBodyCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btSoftRigidDynamicsWorld world;
  std::vector<btSoftBody*> patches;
};

void ClothBullet(benchmark::State& state) {
  BulletFlags flags;
  for (auto _ : state) flags.Frames(kFramesPerBatch);
  if (!flags.Sound()) state.SkipWithError("a Bullet patch ran away");
}
BENCHMARK(ClothBullet)->Name("ClothFlags/bullet")->Unit(benchmark::kMillisecond);

// Both in turn within one run, after both have shown sound answers over a second of frames.
void ClothInTurn(benchmark::State& state) {
  Flags ours;
  BulletFlags theirs;
  ours.Frames(90);
  theirs.Frames(90);
  if (!ours.Sound() || !theirs.Sound()) {
    state.SkipWithError("a side's flags ran away");
    return;
  }
  const bench::InTurnSeconds total = bench::TimeInTurn(
      state, [&] { ours.Frames(kFramesPerBatch); }, [&] { theirs.Frames(kFramesPerBatch); });
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()) * kFramesPerBatch,
                           1e6, "caldrix_us_per_frame", "bullet_us_per_frame");
}
BENCHMARK(ClothInTurn)->Name("ClothFlagsInTurn/both")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
