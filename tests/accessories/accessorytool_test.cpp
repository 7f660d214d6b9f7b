#include "accessories/accessorytool.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/moveaccessorytool.h"
#include "accessories/registertypes.h"
#include "environment/effectlib.h"
#include "environment/envsettings2.h"
#include "environment/fireeffect.h"
#include "scene/soundeffect.h"
#include "environment/particleemitter.h"
#include "foundation/math/box3.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "panels/settingsdlghost.h"
#include "persist/datapaths.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/input.h"
#include "render/textures/texture.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/placement.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

using platform::Vk;

constexpr const char* kBench = "data\\accessory\\garden\\bench_wood.cxm";
constexpr const char* kRail = "data\\accessory\\rail.cxm";
// A model with effect marker parts: one naming the library's fountain spray, one naming no
// definition, one that serves another feature.
constexpr const char* kFountain = "data\\accessory\\fountain.cxm";
// A fire place: one marker naming the library's fire.
constexpr const char* kFirePlace = "data\\accessory\\fireplace.cxm";
constexpr float kQuarterTurn = 1.5707963f;

// The accessory tool over the creation tools' design and plan view, with a model cache that
// answers every path with a 40 x 20 x 10 box.
class AccessoryToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Model& source = Source(path);
      instances.push_back(std::make_unique<Model>(source.name() + "|instance"));
      instances.back()->CopyFrom(source);
      return instances.back().get();
    };
    SetModelCacheHooks(hooks);
    manager.reset();
    RegisterAccessories(registry);
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    viewHost.controls = {manager.get()};
    manager->SetTool(ToolMgr::kDefaultTool, 0);
    AccessoryToolDefaults() = GetPropTemplate(Accessory::TypeId);
  }
  void TearDown() override {
    manager.reset();
    undo.Clear();
    DeleteSceneObjects();
    table.FlushDeletes();
    SetModelCacheHooks({});
    SetPlacementModels(nullptr);
    instances.clear();
    sources.clear();
    AccessoryToolDefaults().clear();
    CreationToolTest::TearDown();
  }

  static Model& Source(std::string_view path) {
    auto& slot = sources[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      const std::vector<MeshVertex> vertices = {{{0, 0, 0}, {0, 1, 0}, 0, 0},
                                                {{1, 1, 0}, {0, 1, 0}, 1, 0},
                                                {{1, 1, 1}, {0, 1, 0}, 1, 1},
                                                {{0, 0, 1}, {0, 1, 0}, 0, 1}};
      auto root = std::make_unique<ModelPart>("", slot.get());
      auto body = std::make_unique<ModelPart>("body", slot.get());
      body->AddMesh(Mesh::Create(std::make_shared<Material>(), {0, 2, 1, 0, 3, 2}, vertices));
      body->local.ScaleXYZ(40, 20, 10);
      root->AddChild(std::move(body));
      if (MakeRelativeDataPath(path) == MakeRelativeDataPath(kRail)) {
        // Connection points at both ends, facing out along x.
        for (const float end : {0.0f, 40.0f}) {
          auto point = std::make_unique<ModelPart>("fx_snapmodel", slot.get());
          point->local.RotateZ(end > 0 ? kQuarterTurn : -kQuarterTurn);
          point->local.m[3][0] = end;
          point->local.m[3][2] = 5;
          root->AddChild(std::move(point));
        }
      }
      const bool fountain = MakeRelativeDataPath(path) == MakeRelativeDataPath(kFountain);
      if (fountain || MakeRelativeDataPath(path) == MakeRelativeDataPath(kFirePlace)) {
        const std::vector<const char*> names =
            fountain
                ? std::vector<const char*>{"fx_fountain_spray", "fx_no_such_effect", "fx_light_1"}
                : std::vector<const char*>{"fx_fire"};
        for (const char* name : names) {
          auto marker = std::make_unique<ModelPart>(name, slot.get());
          marker->AddMesh(Mesh::Create(std::make_shared<Material>(), {0, 2, 1}, vertices));
          marker->local.TranslateXYZ(20, 30, 5);
          marker->SetVisible(false);
          root->AddChild(std::move(marker));
        }
      }
      slot->SetRootPart(std::move(root));
    }
    return *slot;
  }

  AddAccessoryTool& Tool() {
    return static_cast<AddAccessoryTool&>(*manager->tool(AddAccessoryTool::kToolIndex));
  }
  std::vector<Accessory*> Accessories() {
    std::vector<Accessory*> out;
    for (Object* object : InScene()) {
      if (auto* accessory = dynamic_cast<Accessory*>(object)) out.push_back(accessory);
    }
    return out;
  }
  void SetDefault(int32_t id, const std::string& value) {
    for (Prop& prop : AccessoryToolDefaults()) {
      if (prop.id == id) prop.value = value;
    }
  }

  // The program's own data folders for the effect library, for one test.
  struct SourceData {
    SourceData() {
      platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
      SetSuperFileMgr(&files);
      EffectLib::Clear();
    }
    ~SourceData() {
      EffectLib::Clear();
      SetSuperFileMgr(nullptr);
      platform::SetProgramFolder({});
    }
    SuperFileMgr files;
  };

  static inline std::map<std::string, std::unique_ptr<Model>> sources;
  static inline std::vector<std::unique_ptr<Model>> instances;
};

TEST_F(AccessoryToolTest, IsAttachedToItsSlotWithItsCommandAndKind) {
  EXPECT_TRUE(HasToolFactory(AddAccessoryTool::kToolIndex));
  EXPECT_EQ(Tool().GetCommandId(), 1500);
  EXPECT_EQ(Tool().GetObjectTypeId(), kAccessoryTypeId);
  EXPECT_EQ(&Tool().GetDefaultProps(), &AccessoryToolDefaults());
}

// The family's own move tool takes its slot whether the view tools attached their plain
// stand-in before or after it.
TEST_F(AccessoryToolTest, TheAccessoryMoveToolKeepsItsSlot) {
  EXPECT_NE(dynamic_cast<MoveAccessoryTool*>(manager->tool(MoveAccessoryTool::kToolIndex)),
            nullptr);
  AttachViewTools();
  manager = std::make_unique<ToolMgr>(ObjectRef{});
  viewHost.controls = {manager.get()};
  EXPECT_NE(dynamic_cast<MoveAccessoryTool*>(manager->tool(MoveAccessoryTool::kToolIndex)),
            nullptr);
}

// A move record puts the accessory at its reference point plus the offset with the current
// angles, and back with the start angles; a turn record keeps it in place and swaps the
// angles.
TEST_F(AccessoryToolTest, AccessoryMoveAndTurnRecordsApplyAndRevert) {
  manager->SetTool(AddAccessoryTool::kToolIndex, 0);
  Click({400, 300});
  ASSERT_EQ(Accessories().size(), 1u);
  Accessory& accessory = *Accessories()[0];
  accessory.angles = {0.0f, 10.0f, 20.0f};
  accessory.elevation = 5.0f;
  const Point3 start = accessory.GetTransformState();

  MoveAccessoryObj move(accessory);
  EXPECT_EQ(move.currentAngles, accessory.angles);
  move.delta = {10.0f, 3.0f, -20.0f};
  move.currentAngles = {30.0f, 10.0f, -45.0f};
  move.Apply();
  EXPECT_FLOAT_EQ(accessory.position.x, start.x + 10.0f);
  EXPECT_FLOAT_EQ(accessory.elevation, 8.0f);
  EXPECT_FLOAT_EQ(accessory.position.z, start.z - 20.0f);
  EXPECT_EQ(accessory.angles, (Point3{30.0f, 10.0f, -45.0f}));
  move.Revert();
  EXPECT_EQ(accessory.GetTransformState(), start);
  EXPECT_EQ(accessory.angles, (Point3{0.0f, 10.0f, 20.0f}));

  RotateAccessoryObj turn(accessory);
  turn.currentAngles = {0.0f, 100.0f, 20.0f};
  turn.Apply();
  EXPECT_EQ(accessory.GetTransformState(), start);
  EXPECT_EQ(accessory.angles, (Point3{0.0f, 100.0f, 20.0f}));
  turn.Revert();
  EXPECT_EQ(accessory.angles, (Point3{0.0f, 10.0f, 20.0f}));
}

// The first move makes one preview in the design; further moves only place it again; the
// click commits it where the click was, selected, and the tool hands over to the move tool.
// Undo takes it away and gives the selection back.
TEST_F(AccessoryToolTest, APreviewFollowsTheCursorAndTheClickPlacesIt) {
  Thing* kept = Add("kept");
  Select({kept});
  SetDefault(13, kBench);
  SetDefault(16, "12");
  manager->SetTool(AddAccessoryTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddAccessoryTool::kToolIndex);
  EXPECT_EQ(viewHost.shownProps, &AccessoryToolDefaults());
  EXPECT_EQ(Tool().preview(), nullptr);

  Move({300, 200});
  ASSERT_EQ(Accessories().size(), 1u);
  Accessory* preview = Accessories()[0];
  EXPECT_EQ(Tool().preview(), preview);
  Move({420, 330});
  ASSERT_EQ(Accessories().size(), 1u);
  EXPECT_EQ(Accessories()[0], preview);
  const Point3 under = WorldOf({420, 330});
  EXPECT_NEAR(preview->position.x, under.x, 0.01f);
  EXPECT_NEAR(preview->position.z, under.z, 0.01f);
  EXPECT_FLOAT_EQ(preview->elevation, 12.0f);
  EXPECT_EQ(preview->GetModelPath(), kBench);
  EXPECT_FLOAT_EQ(preview->size.x, 40.0f);

  const Point3 target = WorldOf({500, 250});
  Click({500, 250});
  ASSERT_EQ(Accessories().size(), 1u);
  Accessory* placed = Accessories()[0];
  EXPECT_NEAR(placed->position.x, target.x, 0.01f);
  EXPECT_NEAR(placed->position.z, target.z, 0.01f);
  EXPECT_EQ(Tool().preview(), nullptr);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_EQ(Selection(), std::vector<Object*>{placed});
  EXPECT_EQ(undo.currentIndex(), 0);

  // Once updated it stands where it was placed, lifted by the elevation, at its size.
  scene->Tick();
  const Box3 box = placed->GetBox3();
  EXPECT_NEAR(box.minX, target.x, 0.01f);
  EXPECT_NEAR(box.maxX, target.x + 40.0f, 0.01f);
  EXPECT_NEAR(box.minY, 12.0f, 0.01f);
  EXPECT_NEAR(box.maxY, 32.0f, 0.01f);

  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(Accessories().empty());
  EXPECT_EQ(Selection(), std::vector<Object*>{kept});
  ASSERT_TRUE(undo.Redo());
  EXPECT_EQ(Accessories().size(), 1u);
}

// A press without any earlier move still places the accessory under the press; Ctrl keeps
// the tool for the next one, whose preview comes with the next move.
TEST_F(AccessoryToolTest, APressWithoutAMovePlacesAndCtrlKeepsTheTool) {
  manager->SetTool(AddAccessoryTool::kToolIndex, 0);
  Hold(Vk::kControl);
  const Point3 target = WorldOf({350, 280});
  manager->OnLButtonDown({350, 280});
  manager->OnLButtonUp({350, 280});
  Release(Vk::kControl);
  ASSERT_EQ(Accessories().size(), 1u);
  EXPECT_NEAR(Accessories()[0]->position.x, target.x, 0.01f);
  EXPECT_EQ(Accessories()[0]->GetModelPath(), Accessory::kDefaultModelPath);
  EXPECT_EQ(manager->currentIndex(), AddAccessoryTool::kToolIndex);
  manager->Tick();
  Move({200, 200});
  EXPECT_EQ(Accessories().size(), 2u);
  EXPECT_NE(Tool().preview(), nullptr);
}

// Esc, or another tool, takes the preview out of the design, deletes it and gives the
// selection back; nothing is filed.
TEST_F(AccessoryToolTest, LeavingTheToolRemovesThePreview) {
  Thing* kept = Add("kept");
  for (bool byEscape : {true, false}) {
    Select({kept});
    manager->SetTool(AddAccessoryTool::kToolIndex, 0);
    Move({300, 200});
    ASSERT_EQ(Accessories().size(), 1u);
    const ObjectRef handle = Accessories()[0]->handle;
    if (byEscape) {
      Key(Vk::kEscape);
    } else {
      manager->SetTool(6, 0);
    }
    EXPECT_TRUE(Accessories().empty());
    EXPECT_EQ(Tool().preview(), nullptr);
    EXPECT_EQ(table.ResolveObject(handle), nullptr);
    EXPECT_EQ(Selection(), std::vector<Object*>{kept});
    EXPECT_EQ(undo.currentIndex(), -1);
    table.FlushDeletes();
  }
}

// A move with snapping of the only selected accessory brings its connection point onto a
// facing one of another accessory within reach; without snapping, or for a selection of two,
// the move is plain.
TEST_F(AccessoryToolTest, SnappedMovesJoinConnectionPoints) {
  auto place = [&](float x) {
    auto* rail = static_cast<Accessory*>(table.CreateObject(kAccessoryTypeId));
    rail->Setup(kRail, {x, 0, 1000}, {0, 0, 0}, {0, 0, 0}, 0, false, false, true);
    scene->AddObject(rail);
    return rail;
  };
  Accessory* fixed = place(1000);
  Accessory* moved = place(1100);
  scene->Tick();
  ASSERT_EQ(moved->snapFrames.size(), 2u);
  const struct {
    bool snap;
    bool both;
    float x, z;
  } cases[] = {{true, false, 1040, 1000}, {false, false, 1050, 1003}, {true, true, 1050, 1003}};
  for (const auto& c : cases) {
    Select(c.both ? std::vector<Object*>{fixed, moved} : std::vector<Object*>{moved});
    moved->TranslateFrom(moved->GetXform(), {1100, 0, 1000}, {-50, 0, 3}, false, c.snap);
    EXPECT_NEAR(moved->position.x, c.x, 0.01f) << c.snap << c.both;
    EXPECT_NEAR(moved->position.z, c.z, 0.01f) << c.snap << c.both;
    EXPECT_NEAR(moved->angles.y, 0.0f, 0.01f);
    EXPECT_FALSE(moved->mirror);
    moved->position = {1100, 0, 1000};
  }
}

// Ticking "snap to surface" on the page changes which move a selected accessory takes: the
// current tool is asked for again; an accessory not selected asks nothing.
TEST_F(AccessoryToolTest, TheSnapRowAsksForTheToolAgainWhenTheAccessoryIsSelected) {
  auto* bench = static_cast<Accessory*>(table.CreateObject(kAccessoryTypeId));
  bench->Setup(kBench, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false, false, false);
  scene->AddObject(bench);
  for (bool selected : {false, true}) {
    Select(selected ? std::vector<Object*>{bench} : std::vector<Object*>{});
    host.tools.clear();
    bench->SetProp(Accessory::kSnapPropId, selected ? "1" : "0", nullptr);
    EXPECT_EQ(host.tools.size(), selected ? 1u : 0u) << selected;
  }
  EXPECT_TRUE(bench->snapToSurf);
}

// A model's effect parts run as effects of the design while the accessory stands in it: one
// emitter for the definition the library has, none for a missing one or a light marker. They
// follow the accessory out with a deletion and back with its undo, and the design file holds
// none of them.
TEST_F(AccessoryToolTest, EffectPartsRunWhileTheAccessoryIsInTheDesign) {
  const SourceData data;
  SetDefault(13, kFountain);
  manager->SetTool(AddAccessoryTool::kToolIndex, 0);
  const Point3 target = WorldOf({400, 300});
  Click({400, 300});
  scene->Tick();
  ASSERT_EQ(Accessories().size(), 1u);
  Accessory* placed = Accessories()[0];
  auto liveEmitters = [&] {
    std::vector<ParticleEmitter*> out;
    for (const ObjectRef& ref : scene->effects) {
      if (Control* effect = table.Resolve(ref, kEffectTypeId))
        out.push_back(dynamic_cast<ParticleEmitter*>(effect));
    }
    return out;
  };
  ASSERT_EQ(placed->effects.size(), 1u);
  std::vector<ParticleEmitter*> emitters = liveEmitters();
  ASSERT_EQ(emitters.size(), 1u);
  ParticleEmitter* spray = emitters[0];
  ASSERT_NE(spray, nullptr);
  EXPECT_EQ(spray->handle, placed->effects[0]);
  EXPECT_EQ(spray->name, "fountain_spray");
  EXPECT_EQ(spray->owner, placed->handle);
  // At the centre of the marker's mesh (a triangle over the unit cube) where it stands.
  EXPECT_NEAR(spray->Position().x, target.x + 20.5f, 0.01f);
  EXPECT_NEAR(spray->Position().z, target.z + 5.5f, 0.01f);
  EXPECT_GT(spray->Settings().velocity.y, 0.0f) << "the marker faces up";
  for (int frame = 1; frame <= 3; ++frame) {
    host.clock = 0.1f * static_cast<float>(frame);
    scene->Tick();
  }
  EXPECT_EQ(spray->LiveCount(), 3u) << "one birth in each frame the scene stepped it";

  const std::string saved = DesignBytes();
  EXPECT_EQ(saved.find("ParticleEmitter"), std::string::npos);
  EXPECT_EQ(saved.find("fountain_spray"), std::string::npos);

  Select({placed});
  undo.Execute(DeleteObjectsCmd::FromSelection(*scene, DeleteObjectsCmd::kDeleteStringId));
  EXPECT_TRUE(Accessories().empty());
  EXPECT_TRUE(liveEmitters().empty());
  scene->Tick();
  EXPECT_TRUE(scene->effects.empty()) << "dead handles leave the list";

  ASSERT_TRUE(undo.Undo());
  scene->Tick();
  ASSERT_EQ(Accessories().size(), 1u);
  emitters = liveEmitters();
  ASSERT_EQ(emitters.size(), 1u);
  EXPECT_EQ(emitters[0]->owner, placed->handle);
}

// An accessory outside a design runs no effects, and the library makes nothing for a name it
// has no definition of or one that would leave its folder.
TEST_F(AccessoryToolTest, EffectsNeedADesignAndADefinition) {
  const SourceData data;
  Accessory* loose = static_cast<Accessory*>(table.CreateObject(Accessory::TypeId));
  loose->Setup(kFountain, {}, {}, {}, 0.0f, false, false, true);
  loose->Update();
  EXPECT_TRUE(loose->effects.empty());
  EXPECT_TRUE(scene->effects.empty());
  table.QueueDelete(loose);
  for (const char* name : {"no_such_effect", "..\\effect\\fountain_spray", ""})
    EXPECT_EQ(EffectLib::CreateEffect(name, {}, {0, 1, 0}, nullptr), nullptr) << name;
  EXPECT_EQ(EffectLib::GetType("fountain_spray"), "Particle");
}

// A "Fire" definition makes a flame at the marker while the design lets fires burn, and
// nothing while it does not.
TEST_F(AccessoryToolTest, FireDefinitionsMakeFlamesWhileFiresAreEnabled) {
  const SourceData data;
  Settings* settings = Settings::Global();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(EffectLib::GetType("fire"), "Fire");
  Effect* made = EffectLib::CreateEffect("fire", {10, 0, 20}, {0, 1, 0}, nullptr);
  auto* fire = dynamic_cast<FireEffect*>(made);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->name, "fire");
  EXPECT_EQ(fire->pos, (Point3{10, 0, 20}));
  EXPECT_GT(fire->width, 0.0f);
  EXPECT_TRUE(fire->hasLight);
  table.QueueDelete(fire);
  const bool saved = settings->FireEnabled;
  settings->FireEnabled = false;
  EXPECT_EQ(EffectLib::CreateEffect("fire", {}, {0, 1, 0}, nullptr), nullptr);
  settings->FireEnabled = saved;
}

// "Sound" definitions are made by the maker the accessories attach: a placed sound with the
// definition's distances and loop, silent here (the tests open no sound device).
TEST_F(AccessoryToolTest, SoundDefinitionsMakePlacedSoundEffects) {
  const SourceData data;
  for (const char* name : {"sound_fire", "sound_fountain", "sound_waterfall_slow"}) {
    EXPECT_EQ(EffectLib::GetType(name), "Sound") << name;
    auto* sound =
        dynamic_cast<SoundEffect*>(EffectLib::CreateEffect(name, {10, 2, 20}, {0, 1, 0}, nullptr));
    ASSERT_NE(sound, nullptr) << name;
    EXPECT_EQ(sound->name, name);
    EXPECT_EQ(sound->position, (Point3{10, 2, 20}));
    EXPECT_TRUE(sound->loop) << name;
    EXPECT_GT(sound->maxDist, sound->minDist) << name;
    EXPECT_FALSE(sound->audible()) << name;
    table.QueueDelete(sound);
  }
}

// A fire place placed while fires are off burns once the walkthrough page turns fires on, as
// one placed afterwards does.
TEST_F(AccessoryToolTest, TurningFiresOnLightsTheFirePlacesOfTheDesign) {
  const SourceData data;
  Settings* settings = Settings::Global();
  ASSERT_NE(settings, nullptr);
  const bool saved = settings->FireEnabled;
  settings->FireEnabled = false;
  SetDefault(13, kFirePlace);
  manager->SetTool(AddAccessoryTool::kToolIndex, 0);
  Click({400, 300});
  scene->Tick();
  ASSERT_EQ(Accessories().size(), 1u);
  Accessory* placed = Accessories()[0];
  EXPECT_TRUE(placed->effects.empty());

  struct DesignHost : SettingsDlgHost {
    Scene* design = nullptr;
    Scene* GetScene() override { return design; }
  } dialogs;
  dialogs.design = scene.get();
  SetSettingsDlgHost(&dialogs);
  for (const bool fire : {false, true}) {
    EnvSettings2 page;
    page.values.fire = fire;
    page.OnOK();
    scene->Tick();
    EXPECT_EQ(settings->FireEnabled, fire);
    ASSERT_EQ(placed->effects.size(), fire ? 1u : 0u) << fire;
  }
  SetSettingsDlgHost(nullptr);
  EXPECT_NE(dynamic_cast<FireEffect*>(table.Resolve(placed->effects[0], kEffectTypeId)), nullptr);
  EXPECT_FALSE(placed->waitsForFire);
  settings->FireEnabled = saved;
}

}  // namespace
}  // namespace caldrix::test
