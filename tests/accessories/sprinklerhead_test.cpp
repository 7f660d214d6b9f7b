/*
 * Takes sprinkler heads through placing, drawing, picking, scaling, editing, spraying and saving.
 * The fixture serves a small hand-made model through the model cache hook, while the jet
 * definition is the program's own. Most tests add a head that is already built, change it, rebuild
 * it through the scene and look at its outline, parts or emitters. Spraying is tested twice: by
 * calling the head's start and stop directly, and through the design's Walkthrough. Model
 * instances live in static containers, so the heads that use them must be deleted before those are
 * cleared.
 */
#include "accessories/sprinklerhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "accessories/sprinklerheadtool.h"
#include "environment/effectlib.h"
#include "environment/particleemitter.h"
#include "foundation/math/pickrecord.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/objectblock.h"
#include "panels/setpropcmd.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/walkthrough.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

constexpr float kHeadPi = 3.14159265f;

// The direction jet `n` of the head's model sprays in: 30 degrees up, outward at
// (n - 0.5) * 45 degrees from +z towards +x.
Point3 HeadJetDirection(int n) {
  // Jet 1 points 22.5 degrees from +z, jet 2 67.5 and jet 8 337.5, so no jet lies on an axis. The
  // result has length 1, which lets the tests multiply it straight into a speed.
  const float a = (static_cast<float>(n) - 0.5f) * kHeadPi / 4.0f;
  const float up = kHeadPi / 6.0f;
  return {std::sin(a) * std::cos(up), std::sin(up), std::cos(a) * std::cos(up)};
}

// Sprinkler heads over the creation tools' design and plan view, with a model cache whose
// sprinkler model has a body, a "nozzle" and the eight jet markers, and the program's own
// effect definitions.
class SprinklerHeadTest : public CreationToolTest {
 protected:
  // The order matters: the base manager is dropped, the accessories are registered, and only then
  // is a new manager made, so the one that receives the clicks is built with their tools known.
  // The view host's control list has to be refilled, since it would otherwise still hold the old
  // manager's pointer.
  void SetUp() override {
    CreationToolTest::SetUp();
    ModelCacheHooks hooks;
    // Each request gets a new copy of the source model. The vector owns the copies through
    // unique_ptr, so the returned raw pointer stays valid while the vector grows, until TearDown
    // clears it.
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Model& source = HeadModel(path);
      headInstances.push_back(std::make_unique<Model>(source.name() + "|instance"));
      headInstances.back()->CopyFrom(source);
      return headInstances.back().get();
    };
    SetModelCacheHooks(hooks);
    manager.reset();
    RegisterAccessories(registry);
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    viewHost.controls = {manager.get()};
    manager->SetTool(ToolMgr::kDefaultTool, 0);
    // Taken after registration; AddHead passes these rows to InitFromTool for the starting values.
    SprinklerHeadToolDefaults() = GetPropTemplate(SprinklerHead::TypeId);
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    EffectLib::Clear();
  }
  // Also runs after a failed ASSERT, so it lowers the walkthrough flag that such a test may have
  // left up. The manager and the undo history go first, then the objects, and FlushDeletes carries
  // out the queued deletions before the model instances the heads point to are freed.
  void TearDown() override {
    scene->walkthrough = false;
    manager.reset();
    undo.Clear();
    DeleteSceneObjects();
    table.FlushDeletes();
    EffectLib::Clear();
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
    SetModelCacheHooks({});
    headInstances.clear();
    headSources.clear();
    SprinklerHeadToolDefaults().clear();
    CreationToolTest::TearDown();
  }

  // Keyed by the relative data path, so different spellings that reduce to the same path share one
  // source model. The reference into the map stays valid when further models are added.
  static Model& HeadModel(std::string_view path) {
    auto& slot = headSources[MakeRelativeDataPath(path)];
    if (slot) return *slot;
    slot = std::make_unique<Model>(MakeRelativeDataPath(path));
    auto root = std::make_unique<ModelPart>("", slot.get());
    // Builds a triangle at `centre` that faces along `normal`. The side vector u is normal x up,
    // which is zero for a vertical normal, so x stands in for it.
    auto triangle = [](const Point3& centre, const Point3& normal) {
      Point3 u = Cross(normal, Point3{0, 1, 0});
      if (u.Normalize() == 0.0f) u = {1, 0, 0};
      Point3 v = Cross(u, normal);
      v.Normalize();
      Point3 b = centre + v, c = centre - u;
      // The winding must agree with the normal. For normal (0,1,0), u is (1,0,0) and v is (0,0,1);
      // the unswapped corners give a cross product of (0,-2,0), which faces down, so b and c
      // change places.
      if (Dot(Cross(b - (centre + u), c - (centre + u)), normal) < 0.0f) std::swap(b, c);
      return Mesh::Create(std::make_shared<Material>(), {0, 1, 2},
                          {{centre + u, normal, 0, 0}, {b, normal, 0, 1}, {c, normal, 1, 1}});
    };
    auto body = std::make_unique<ModelPart>("body", slot.get());
    body->AddMesh(triangle({0, 0.5f, 0}, {0, 1, 0}));
    root->AddChild(std::move(body));
    auto nozzle = std::make_unique<ModelPart>("nozzle", slot.get());
    nozzle->AddMesh(triangle({0, 3, 0}, {0, 1, 0}));
    root->AddChild(std::move(nozzle));
    for (int n = 1; n <= 8; ++n) {
      auto jet = std::make_unique<ModelPart>("fx_sprn" + std::to_string(n), slot.get());
      // All eight markers sit at the same point, and the normal alone tells them apart. The
      // walkthrough test expects to find that normal again in the emitters' velocities.
      jet->AddMesh(triangle({0, 4, 0}, HeadJetDirection(n)));
      jet->SetVisible(false);
      root->AddChild(std::move(jet));
    }
    slot->SetRootPart(std::move(root));
    return *slot;
  }

  // A head in the design at `at` with `angle` and `radius`, built.
  SprinklerHead* AddHead(const Point3& at, float angle = 360.0f, float radius = 120.0f) {
    // InitFromTool comes first because it applies the tool's defaults, which the arguments then
    // replace. The scene builds the head last, so the first outline already has the wanted angle
    // and radius. The caller does not own the pointer.
    auto* head = static_cast<SprinklerHead*>(table.CreateObject(SprinklerHead::TypeId));
    head->InitFromTool(at, SprinklerHeadToolDefaults());
    head->angle = angle;
    head->radius = radius;
    scene->AddObject(head);
    scene->UpdateObjectNow(head);
    return head;
  }
  std::vector<SprinklerHead*> Heads() {
    std::vector<SprinklerHead*> out;
    for (Object* object : InScene()) {
      if (auto* head = dynamic_cast<SprinklerHead*>(object)) out.push_back(head);
    }
    return out;
  }
  // References that no longer resolve are skipped, so stopped jets do not count even if the head
  // still lists them. An effect that is not a particle emitter comes back as null, which the
  // callers check for.
  std::vector<ParticleEmitter*> LiveJets(const SprinklerHead& head) {
    std::vector<ParticleEmitter*> out;
    for (const ObjectRef& ref : head.extraEffects) {
      if (Control* effect = table.Resolve(ref, kEffectTypeId))
        out.push_back(dynamic_cast<ParticleEmitter*>(effect));
    }
    return out;
  }
  static float Planar(const Point3& p, const Point3& centre) {
    return std::hypot(p.x - centre.x, p.z - centre.z);
  }
  // A vertical ray down through (x, z), offered to `head` alone.
  static bool Hits(SprinklerHead& head, float x, float z) {
    // The ray runs from y = 500 to y = -500, so it crosses the area without the test having to
    // know its height.
    PickRecord pick({x, 500, z}, {x, -500, z}, 0, nullptr, nullptr, nullptr, 1);
    head.Pick(pick);
    return pick.hit && pick.hitObject == &head;
  }

  SuperFileMgr files;
  // Static because the hook's lambda captures nothing and has no fixture to reach them through.
  // TearDown must therefore empty them by hand.
  static inline std::map<std::string, std::unique_ptr<Model>> headSources;
  static inline std::vector<std::unique_ptr<Model>> headInstances;
};

TEST_F(SprinklerHeadTest, TheToolPlacesOneHeadPerClickThatUndoes) {
  // The factory is checked first, because the static_cast below relies on the manager having this
  // tool.
  ASSERT_TRUE(HasToolFactory(AddSprinklerHeadTool::kToolIndex));
  manager->SetTool(AddSprinklerHeadTool::kToolIndex, 0);
  auto& tool = static_cast<AddSprinklerHeadTool&>(*manager->tool(AddSprinklerHeadTool::kToolIndex));
  EXPECT_EQ(tool.GetCommandId(), 1534);
  const Point3 target = WorldOf({400, 300});
  Click({400, 300});
  ASSERT_EQ(Heads().size(), 1u);
  SprinklerHead& head = *Heads()[0];
  EXPECT_NEAR(head.position.x, target.x, 0.01f);
  EXPECT_NEAR(head.position.z, target.z, 0.01f);
  EXPECT_FLOAT_EQ(head.angle, 360.0f);
  EXPECT_FLOAT_EQ(head.radius, 120.0f);
  EXPECT_FLOAT_EQ(head.transparency, 50.0f);
  EXPECT_TRUE(head.onDuringTervalo);
  EXPECT_EQ(head.lineStyle.color, 0xFF404040u);
  EXPECT_NE(head.GetModelPath().find("sprinkler head.cxm"), std::string::npos);
  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(Heads().empty());
  ASSERT_TRUE(undo.Redo());
  EXPECT_EQ(Heads().size(), 1u);
}

// The watered area: a full disc without its centre, or a pie from the centre along the arc and
// back; the fill is light blue at the head's transparency, and none from 99 percent on.
TEST_F(SprinklerHeadTest, TheAreaIsADiscOrAPieWithItsFill) {
  // Alpha is the opaque share of 255, truncated: 50 percent gives 127.5 and so 127, and 0 percent
  // gives 255. At 99 percent a faint alpha of 2 would remain, but the fill is dropped altogether.
  const struct {
    float angle;
    float transparency;
    bool pie;
    bool fill;
    uint32_t alpha;
  } cases[] = {
      {360.0f, 50.0f, false, true, 127},
      {90.0f, 0.0f, true, true, 255},
      {180.0f, 99.0f, true, false, 0},
      {360.0f, 100.0f, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " transparency " << c.transparency);
    const Point3 at{100, 0, -40};
    SprinklerHead* head = AddHead(at, c.angle);
    head->transparency = c.transparency;
    // AddHead has already built the head with its default transparency, so it must be marked dirty
    // for the new value to reach the fill.
    head->MarkDirty(Object::kDirtyFull);
    scene->UpdateObjectNow(head);
    const std::vector<Point3>& points = head->outline.points;
    ASSERT_GT(points.size(), 8u);
    EXPECT_TRUE(head->outline.closed);
    const bool centreAtEnds =
        Planar(points.front(), at) < 1e-3f && Planar(points.back(), at) < 1e-3f;
    EXPECT_EQ(centreAtEnds, c.pie);
    // A pie's first and last points are the centre, so the loop leaves them out and tests the arc
    // alone. The subtraction cannot wrap, as more than 8 points were asserted above.
    for (size_t i = c.pie ? 1 : 0; i < points.size() - (c.pie ? 1 : 0); ++i) {
      ASSERT_NEAR(Planar(points[i], at), 120.0f, 0.5f) << "point " << i;
      EXPECT_NEAR(points[i].y, 2.0f, 1e-3f);
      // The sector opens from +z towards +x.
      if (c.angle == 90.0f) {
        // From +z to +x means that neither x nor z falls below the centre's; the 0.01 allows for
        // rounding at the two straight edges.
        EXPECT_TRUE(points[i].x >= at.x - 0.01f && points[i].z >= at.z - 0.01f);
      }
    }
    ASSERT_EQ(head->areaPart() != nullptr, c.fill);
    ASSERT_NE(head->areaLine(), nullptr) << "the outline is drawn whatever the fill";
    if (c.fill) {
      ASSERT_FALSE(head->areaPart()->Meshes().empty());
      const Material& material = *head->areaPart()->Meshes()[0]->GetMaterial();
      EXPECT_EQ(material.shader, 125);
      // 0.5882, 0.8039 and 0.9569 of 255, truncated.
      EXPECT_NEAR(material.color.x, 149.0f / 255.0f, 1e-4f);
      // Truncation shows here: 0.8039 * 255 is 204.99 and gives 204, where rounding would give
      // 205.
      EXPECT_NEAR(material.color.y, 204.0f / 255.0f, 1e-4f);
      EXPECT_NEAR(material.color.z, 244.0f / 255.0f, 1e-4f);
      EXPECT_NEAR(material.color.w, static_cast<float>(c.alpha) / 255.0f, 1e-4f);
      EXPECT_TRUE(head->areaPart()->IsVisible());
    }
    // The bounds are the watered square, two inches high.
    EXPECT_NEAR(head->GetBox3().maxX - head->GetBox3().minX, 240.0f, 1e-3f);
    // The same extents are expected in all four cases, so the box follows the radius (2 * 120 =
    // 240) and not the angle: a quarter has the box of a full disc.
    EXPECT_NEAR(head->GetBox3().maxY - head->GetBox3().minY, 2.0f, 1e-3f);
  }
}

// A pick hits the area, not the model: a narrow sector leaves the model's own spot outside.
TEST_F(SprinklerHeadTest, APickHitsOnlyTheWateredArea) {
  SprinklerHead* quarter = AddHead({0, 0, 0}, 90.0f);
  // Each miss below has a single cause. (30, 30) is 42.4 from the centre at 45 degrees and hits;
  // (-30, 30) is as near but at -45 degrees; (100, 100) is at 45 degrees but 141.4 away, beyond
  // 120.
  EXPECT_TRUE(Hits(*quarter, 30, 30));
  EXPECT_FALSE(Hits(*quarter, -30, 30)) << "outside the sector";
  EXPECT_FALSE(Hits(*quarter, 100, 100)) << "beyond the radius";
  SprinklerHead* full = AddHead({500, 0, 0}, 360.0f);
  EXPECT_TRUE(Hits(*full, 440, -50));
  // The ray runs at y = 2, the height of the area itself, and within its radius. It is a miss
  // because a ray in that plane has no single crossing point.
  PickRecord level({440, 2, -50}, {460, 2, -50}, 0, nullptr, nullptr, nullptr, 1);
  full->Pick(level);
  EXPECT_FALSE(level.hit) << "a ray parallel to the area misses";
}

// In the walkthrough the area hides and the nozzle and the jets the sector runs spray, their
// reach scaled by the radius; afterwards all is as before.
TEST_F(SprinklerHeadTest, TheWalkthroughRunsTheJetsOfTheSector) {
  // A jet runs when its direction lies within the sector, the edge included. The directions are
  // 22.5, 67.5, 112.5 and so on, so 90 and 100 degrees both give 2 jets and 112.5 gives 3.
  const struct {
    float angle;
    float radius;
    bool on;
    size_t jets;
  } cases[] = {
      {360.0f, 120.0f, true, 8}, {90.0f, 30.0f, true, 2},    {100.0f, 15.0f, true, 2},
      {112.5f, 15.0f, true, 3},  {360.0f, 120.0f, false, 0},
  };
  const EffectDef* definition = EffectLib::Find(SprinklerHead::kJetEffect);
  ASSERT_NE(definition, nullptr) << "the program's jet definition";
  // Read with a direction of all ones, the definition keeps its plain values, to which the checks
  // below apply the jet's direction and the scale.
  const ParticleSettings base = ParticleEmitter::ReadDefinition(definition->keys, {}, {1, 1, 1});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " radius " << c.radius);
    // Heads of earlier cases stay in the design, but start is called on this one alone, so they
    // add no jets to the count.
    SprinklerHead* head = AddHead({0, 0, 0}, c.angle, c.radius);
    head->onDuringTervalo = c.on;
    // The flag is raised before the start call and lowered only after the stop call, so the head
    // sees the walkthrough as running during both.
    scene->walkthrough = true;
    head->OnWalkthroughStart();
    EXPECT_FALSE(head->areaPart()->IsVisible());
    ASSERT_NE(head->nozzlePart(), nullptr);
    EXPECT_EQ(head->nozzlePart()->IsVisible(), c.on);
    const std::vector<ParticleEmitter*> jets = LiveJets(*head);
    ASSERT_EQ(jets.size(), c.jets);
    // Speed and gravity take the same factor, so the flight time 2v/g is unchanged and the reach
    // grows by exactly k. Scaling the speed alone would make it grow by k squared.
    const float k = c.radius / SprinklerHead::kJetRadius;
    for (size_t i = 0; i < jets.size(); ++i) {
      ASSERT_NE(jets[i], nullptr);
      EXPECT_EQ(jets[i]->owner, head->handle);
      const ParticleSettings& s = jets[i]->Settings();
      // The emitters are expected in marker order, so index 0 is jet 1.
      const Point3 d = HeadJetDirection(static_cast<int>(i) + 1);
      EXPECT_NEAR(s.velocity.x, base.velocity.x * d.x * k, 1e-2f);
      EXPECT_NEAR(s.velocity.y, base.velocity.y * d.y * k, 1e-2f);
      EXPECT_NEAR(s.acceleration.y, base.acceleration.y * k, 1e-3f);
      EXPECT_NEAR(s.maxStartSize, base.maxStartSize * k, 1e-4f);
      EXPECT_NEAR(s.maxSizeRate, base.maxSizeRate * k, 1e-4f);
    }
    head->OnWalkthroughStop();
    scene->walkthrough = false;
    EXPECT_TRUE(LiveJets(*head).empty());
    EXPECT_TRUE(head->areaPart()->IsVisible());
    EXPECT_FALSE(head->nozzlePart()->IsVisible());
  }
}

// The design's walkthrough: every head that sprays gets its jets in the scene's effects, the
// scene steps them, and stopping takes them away again; a head left out of the walkthrough
// keeps its area hidden and runs nothing.
TEST_F(SprinklerHeadTest, TheDesignsWalkthroughStartsAndStopsTheJets) {
  SprinklerHead* quarter = AddHead({0, 0, 0}, 90.0f);
  SprinklerHead* off = AddHead({400, 0, 0});
  off->onDuringTervalo = false;
  Settings settings;
  Walkthrough walk(*scene, settings);
  walk.StartWalkthrough(false);
  ASSERT_TRUE(scene->walkthrough);
  std::vector<ParticleEmitter*> jets = LiveJets(*quarter);
  ASSERT_EQ(jets.size(), 2u);
  for (ParticleEmitter* jet : jets) {
    ASSERT_NE(jet, nullptr);
    EXPECT_NE(std::find(scene->effects.begin(), scene->effects.end(), jet->handle),
              scene->effects.end());
  }
  for (int frame = 1; frame <= 3; ++frame) {
    // The clock is moved by hand in steps of 0.1 second, because the jets release particles only
    // as time passes.
    host.clock = 0.1f * static_cast<float>(frame);
    scene->Tick();
  }
  EXPECT_GT(jets[0]->LiveCount(), 0u) << "the scene steps the jets";
  EXPECT_TRUE(LiveJets(*off).empty());
  EXPECT_FALSE(off->areaPart()->IsVisible());
  EXPECT_FALSE(off->nozzlePart()->IsVisible());
  // Running jets are scene effects and must not find their way into a saved design.
  EXPECT_EQ(DesignBytes().find("ParticleEmitter"), std::string::npos);
  // A head rebuilt while the walk runs sprays on, with its area still hidden.
  quarter->MarkDirty(Object::kDirtyFull);
  // The tick rebuilds the dirty head, which may replace its emitters. The jets are therefore
  // looked up afresh, and the pointers gathered earlier are not used again.
  scene->Tick();
  EXPECT_EQ(LiveJets(*quarter).size(), 2u);
  EXPECT_FALSE(quarter->areaPart()->IsVisible());
  EXPECT_TRUE(quarter->nozzlePart()->IsVisible());

  walk.StopWalkthrough();
  // The checks follow one more tick, so they also show that the scene does not bring the jets
  // back.
  scene->Tick();
  EXPECT_TRUE(LiveJets(*quarter).empty());
  EXPECT_TRUE(scene->effects.empty());
  EXPECT_TRUE(quarter->areaPart()->IsVisible());
  EXPECT_TRUE(off->areaPart()->IsVisible());
}

// The jets of the definition land at the head's radius (the nozzle's height aside).
TEST_F(SprinklerHeadTest, AJetLandsNearTheRadius) {
  for (float radius : {15.0f, 120.0f, 600.0f}) {
    SprinklerHead* head = AddHead({0, 0, 0}, 360.0f, radius);
    scene->walkthrough = true;
    head->OnWalkthroughStart();
    const std::vector<ParticleEmitter*> jets = LiveJets(*head);
    ASSERT_FALSE(jets.empty());
    const ParticleSettings& s = jets[0]->Settings();
    const float speed = std::sqrt(Dot(s.velocity, s.velocity));
    const float up = s.velocity.y;
    // Time to rise and fall back to the launch height, 2 * vy / g; the vertical acceleration has
    // to be negative. Reach is the horizontal speed times this. The tolerance grows with the
    // radius: 1.2 at 15 and 48 at 600.
    const float flight = 2.0f * up / -s.acceleration.y;
    const float reach = std::sqrt(speed * speed - up * up) * flight;
    EXPECT_NEAR(reach, radius, 0.08f * radius) << "radius " << radius;
    head->OnWalkthroughStop();
    scene->walkthrough = false;
  }
}

TEST_F(SprinklerHeadTest, ScalingChangesOnlyTheRadiusWithinItsLimits) {
  SprinklerHead* head = AddHead({0, 0, 0});
  const Matrix placed = head->GetXform();
  // The radius becomes start * (1 + delta), held within 12 to 2400. Stretching x or z alone is
  // enough to take 120 to 240; 2000 doubled is 4000 and stops at 2400; 120 * 0.05 is 6 and rises
  // to 12. The start size is passed in each time, so no case builds on the one before.
  const struct {
    float start;
    Point3 delta;
    float radius;
  } cases[] = {{120, {1, 0, 0}, 240},
               {120, {0, 0, 1}, 240},
               {2000, {1, 1, 1}, 2400},
               {120, {-0.95f, -0.95f, -0.95f}, 12}};
  for (const auto& c : cases) {
    head->ScaleAbout(placed, {0, 0, 0}, {0, 0, 0}, {c.start, c.start, c.start}, c.delta);
    EXPECT_FLOAT_EQ(head->radius, c.radius);
  }
  scene->UpdateObjectNow(head);
  EXPECT_EQ(head->GetXform(), placed) << "the model keeps its size";
  EXPECT_EQ(head->GetScale(), (Point3{12, 12, 12}));
}

TEST_F(SprinklerHeadTest, ThePageShowsTheHeadsRowsAndEditsUndo) {
  SprinklerHead* head = AddHead({0, 0, 0});
  std::vector<Prop> props;
  head->GetProps(props);
  ASSERT_FALSE(props.empty());
  EXPECT_EQ(props[0].id, SprinklerHead::kEditTitleRow);
  for (int32_t id : {31, 32, 16, 34, 35, 36, 30}) EXPECT_GE(FindPropIndex(props, id), 0) << id;
  // Accessory rows that a head must not offer; their absence is checked as firmly as the presence
  // of those above.
  for (int32_t id : {13, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27})
    EXPECT_LT(FindPropIndex(props, id), 0) << id;

  // Clearing all bits first means that any bit found afterwards was set by the product edit.
  head->ClearDirtyBits(~0u);
  head->SetProp(SprinklerHead::kProductRow, "  Rotor 5000 \t", nullptr);
  EXPECT_EQ(head->product, "Rotor 5000");
  EXPECT_EQ(head->GetDirtyBits(), 0u) << "the product name rebuilds nothing";

  // One head by count under "Water Features", named by its product.
  MaterialList list;
  PriceList prices;
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  EXPECT_EQ(list.groups[0].groupId, 6069);
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  EXPECT_EQ(list.groups[0].items[0].captionId, 6103);
  EXPECT_EQ(list.groups[0].items[0].quantity, 1.0f);
  EXPECT_EQ(list.groups[0].items[0].unitKind, 0);
  EXPECT_NE(list.groups[0].items[0].source.find("Rotor 5000"), std::string::npos);

  Select({head});
  CheckUndoesToTheByte(
      [&] { undo.Execute(std::make_unique<SetPropCmd>(std::vector<Object*>{head}, 31, "90")); });
  CheckUndoesToTheByte([&] {
    undo.Execute(
        std::make_unique<SetPropCmd>(std::vector<Object*>{head}, 36, "2,3.0000,0,C4278190335,0"));
  });
  // The new colour is still in force, so the undo check leaves the command applied. The row holds
  // the colour in decimal: 4278190335 is 0xFF0000FF.
  EXPECT_EQ(head->lineStyle.color, 0xFF0000FFu);
  std::string text;
  head->GetProp(SprinklerHead::kLineStyleRow, text, nullptr);
  EXPECT_EQ(text, "2,3.0000,0,C4278190335,0");
}

// Saved keys read back to the same bytes; damaged values come back within the rows' limits
// and missing ones keep their defaults.
TEST_F(SprinklerHeadTest, AHeadReopensByteForByteAndBadValuesStayInLimits) {
  // Angle, radius, transparency, switch and product all differ from the defaults, so a key lost on
  // the way shows up as a difference.
  SprinklerHead* head = AddHead({36, 0, 48}, 135.0f, 250.0f);
  head->transparency = 20.0f;
  head->onDuringTervalo = false;
  head->product = "Rotor";
  head->MarkDirty(Object::kDirtyFull);
  scene->UpdateObjectNow(head);
  const std::string saved = WrittenText([&](PersistStream& w) { head->Save(w); });
  // The closing \r pins the whole value, so neither "1350" nor "135.0" would pass.
  EXPECT_NE(saved.find("Angle=135\r"), std::string::npos);
  EXPECT_NE(saved.find("LineStyle=1,1.0000,0,C4282400832,0\r"), std::string::npos);
  const std::string block = WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {head}); });
  // Reads the block, adds the head to the design and builds it, as the outline checks need a built
  // head. Returns null when the block does not yield a sprinkler head.
  auto reopen = [&](const std::string& text) {
    TextReader in(text);
    std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
    EXPECT_EQ(objects.size(), 1u);
    auto* again = objects.empty() ? nullptr : dynamic_cast<SprinklerHead*>(objects[0]);
    if (again) {
      scene->AddObject(again);
      scene->UpdateObjectNow(again);
    }
    return again;
  };
  SprinklerHead* again = reopen(block);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(WrittenText([&](PersistStream& w) { again->Save(w); }), saved);
  EXPECT_EQ(again->outline.points.size(), head->outline.points.size());

  // The last three columns are the expected angle, radius and transparency; fields not damaged
  // keep the saved 135, 250 and 20. Numbers out of range go to the nearest limit, while "nan" and
  // a missing key fall back to the default. A null value stands for removing the line.
  const struct {
    const char* key;
    const char* value;
    float angle, radius, transparency;
  } damaged[] = {
      {"Radius", "0", 135, 12, 20},     {"Radius", "1e30", 135, 2400, 20},
      {"Radius", "nan", 135, 120, 20},  {"Angle", "0", 10, 250, 20},
      {"Angle", "720", 360, 250, 20},   {"Transp", "-50", 135, 250, 0},
      {"Transp", "250", 135, 250, 100}, {"Transp", nullptr, 135, 250, 50},
      {"Angle", nullptr, 360, 250, 20},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.key + std::string("=") + (d.value ? d.value : "(missing)"));
    std::string text = block;
    // The leading newline ties the match to the start of a line, so a longer key that ends in the
    // same word is not found.
    const std::string key = std::string("\n") + d.key + "=";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find('\n', at + 1);
    // `at` is the newline before the key and `end` the one closing its line, so end - at
    // characters from at + 1 cover the line with its ending. That is why the replacement brings
    // its own \r\n and a missing key leaves no blank line.
    text.replace(at + 1, end - at, d.value ? std::string(d.key) + "=" + d.value + "\r\n" : "");
    SprinklerHead* bad = reopen(text);
    ASSERT_NE(bad, nullptr);
    EXPECT_FLOAT_EQ(bad->angle, d.angle);
    EXPECT_FLOAT_EQ(bad->radius, d.radius);
    EXPECT_FLOAT_EQ(bad->transparency, d.transparency);
    // Even a value at its limit must still give an outline that can be drawn.
    EXPECT_GT(bad->outline.points.size(), 2u);
  }
}

}  // namespace
}  // namespace caldrix::test
