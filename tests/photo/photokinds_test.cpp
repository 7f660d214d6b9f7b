// The photo kinds laid over the photograph by their creation tools: pictures, edgings,
// retaining walls, the library models standing on it (accessories and lights) and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/fontlist.h"
#include "lights/lightsettings.h"
#include "lights/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/objectsfixture.h"
#include "objects/proptemplates.h"
#include "objects/transformobj.h"
#include "objects/transformobjcmd.h"
#include "panels/creationpages.h"
#include "panels/setpropcmd.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "photo/photoaccessory.h"
#include "photo/photoaccessorytool.h"
#include "photo/photoedging.h"
#include "photo/photoedgingtool.h"
#include "photo/photolight.h"
#include "photo/photolighttool.h"
#include "photo/photopicture.h"
#include "photo/photopicturetool.h"
#include "photo/photoplanttool.h"
#include "photo/photorecttool.h"
#include "photo/photoretwall.h"
#include "photo/photoretwalltool.h"
#include "photo/phototext.h"
#include "photo/phototexttool.h"
#include "photo/registertypes.h"
#include "plan/registerplan.h"
#include "plan/rtextdlg.h"
#include "plan/textprompt.h"
#include "platform/dialogids.h"
#include "platform/folders.h"
#include "platform/richedit.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "terrain/terrain.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// Drives the photo kinds end to end with clicks and keys sent to their creation tools, and checks
// the objects that come out by their selection, box, plan fill and saved lines. The fixture
// registers the object families on top of the creation tool fixture and swaps the model cache's
// lookups for a generated post. Tests either call Draw, which returns what the tool left selected,
// or make objects straight from the table. An object made through the table is updated before its
// box or fill is read. Saved lines serve as the measure of equality for both reloading and
// undoing.
class PhotoKindsTest : public CreationToolTest {
 protected:
  // The base fixture comes first, because the registry and the tool manager used here belong to
  // it. The tools are started last, once every family has been registered.
  void SetUp() override {
    CreationToolTest::SetUp();
    BuildTemperatureTable(TemperatureColorTable());
    // The objects of the test before hold their models until its fixture is gone.
    models.clear();
    // Both lookups lead to BoxModel, so a test may name whatever model path it likes and still get
    // a post, with no model file behind it.
    ModelCacheHooks hooks;
    hooks.getModel = &BoxModel;
    hooks.getModelInstance = &BoxModel;
    SetModelCacheHooks(hooks);
    // As in the program: the families the photo models build on come first.
    RegisterAccessories(registry);
    RegisterLights(registry);
    RegisterPlanKinds(registry);
    RegisterPhoto(registry);
    StartToolsOfKinds();
  }
  // The base fixture is torn down while the hooks still point at BoxModel; only then are they
  // replaced by empty ones. The models are deliberately not freed here: they stay in the static
  // list until the next SetUp clears it.
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
    SetModelCacheHooks({});
  }
  // Every library model is a post 12 x 30 x 12 inches, named by its path.
  static Model* BoxModel(std::string_view path) {
    // A new model is built on each call, even for a path asked for before. Only the bottom and top
    // faces are made, at y 0 and y 30, each from the triangles 0-1-2 and 0-2-3; corners at -6 and
    // 6 are enough to give the post its full box without any sides.
    auto model = std::make_unique<Model>(MakeRelativeDataPath(path));
    auto root = std::make_unique<ModelPart>("", model.get());
    for (float y : {0.0f, 30.0f}) {
      const std::vector<MeshVertex> quad = {{{-6, y, -6}, {0, 1, 0}, 0, 0},
                                            {{6, y, -6}, {0, 1, 0}, 1, 0},
                                            {{6, y, 6}, {0, 1, 0}, 1, 1},
                                            {{-6, y, 6}, {0, 1, 0}, 0, 1}};
      root->AddMesh(Mesh::Create(std::make_shared<Material>(), {0, 1, 2, 0, 2, 3}, quad));
    }
    model->SetRootPart(std::move(root));
    // The list keeps ownership and the caller gets a bare pointer. That pointer stays good when
    // the list grows, since growing moves the unique_ptrs and not the models they hold.
    models.push_back(std::move(model));
    return models.back().get();
  }
  // Static because BoxModel is static, which it must be for its plain address to serve as a hook.
  // The list therefore outlives each fixture object.
  static inline std::vector<std::unique_ptr<Model>> models;
  // Clicks each point; `rightClickLast` ends an open line with a right click on the last.
  std::vector<Object*> Draw(int toolIndex, const std::vector<Point3>& points, bool rightClickLast) {
    // The result is read from the selection, so an empty list means "nothing made" only if nothing
    // was selected beforehand. With `rightClickLast`, three points give two left clicks and one
    // right click, and a single point gives just the right click.
    manager->SetTool(toolIndex, 0);
    EXPECT_EQ(manager->currentIndex(), toolIndex);
    for (size_t i = 0; i < points.size(); ++i) {
      if (rightClickLast && i + 1 == points.size())
        RightClick(ScreenOf(points[i]));
      else
        Click(ScreenOf(points[i]));
    }
    return Selection();
  }
  // Writes the object into memory and splits the result into lines. The stream works on a bare
  // pointer, so `out` has to stay alive until the lines have been taken from it.
  static std::vector<std::string> SavedLines(Object& object) {
    auto out = std::make_unique<DynMemStream>();
    PersistStream stream(out.get(), PersistStream::kWrite);
    object.Save(stream);
    return LinesOf(*out);
  }
  // Saves `object`, reads the lines followed by another object's head into a new object of
  // its kind and saves that again; the reading must stop at the head.
  Object* Reloaded(Object& object, std::vector<std::string>* again) {
    // The extra head stands where the next object would begin in a real file. If Load read too
    // far, the head would be gone when ReadString asks for it below.
    std::vector<std::string> lines = SavedLines(object);
    lines.push_back("[Class]=Next");
    auto* loaded = dynamic_cast<Object*>(table.CreateObject(object.GetTypeId()));
    // EXPECT with a return by hand, since the ASSERT macros work only in functions returning void.
    // On this path `again` is left untouched, so callers must check the returned pointer first.
    EXPECT_NE(loaded, nullptr);
    if (!loaded) return nullptr;
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    loaded->Load(reader);
    loaded->Update();
    std::string head;
    EXPECT_TRUE(reader.ReadString("[Class]", head));
    EXPECT_EQ(head, "Next");
    *again = SavedLines(*loaded);
    return loaded;
  }
};

// Each case is saved, read into a second object and saved again; the two sets of lines must match
// exactly. This catches a key that is written but not read back, provided its value differs from
// what a new object starts with, which is why the cases set their own widths, angles and
// priorities.
TEST_F(PhotoKindsTest, EachKindIsSavedAndReadBackKeyForKey) {
  struct Case {
    const char* name;
    std::function<Object*(ObjectTable&)> make;
  };
  const std::vector<Case> cases = {
      {"picture",
       [](ObjectTable& t) {
         auto* p = dynamic_cast<PhotoPicture*>(t.CreateObject(kPhotoPictureTypeId));
         p->InitFromOutline(AddPhotoPictureTool::Rectangle({10, 0, 20}, {70, 0, 95}), {0, 0, 0, 0});
         p->SetPicture("data\\picture2\\garden\\pot.png*B10");
         return p;
       }},
      {"picture whose file is missing",
       [](ObjectTable& t) {
         auto* p = dynamic_cast<PhotoPicture*>(t.CreateObject(kPhotoPictureTypeId));
         p->InitFromOutline(AddPhotoPictureTool::Rectangle({0, 0, 0}, {30, 0, 30}), {0, 0, 0, 0});
         p->SetPicture("data\\picture2\\gone\\no such picture.png");
         return p;
       }},
      {"open edging",
       [](ObjectTable& t) {
         auto* e = dynamic_cast<PhotoEdging*>(t.CreateObject(kPhotoEdgingTypeId));
         e->InitFromLine({{0, 0, 0}, {80, 0, 0}, {80, 0, 60}}, {0, 0, 0}, false, {});
         // The fractions used in these cases, such as 6.5, 18.25 and 2.5, have exact binary forms,
         // so a trip through text has no rounding to hide behind.
         e->SetWidth(6.5f);
         e->surface.size = 12.0f;
         return e;
       }},
      {"closed edging",
       [](ObjectTable& t) {
         auto* e = dynamic_cast<PhotoEdging*>(t.CreateObject(kPhotoEdgingTypeId));
         e->InitFromLine({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}}, {0, 0, 0, 0}, true, {});
         return e;
       }},
      {"closed retaining wall",
       [](ObjectTable& t) {
         auto* w = dynamic_cast<PhotoRetWall*>(t.CreateObject(kPhotoRetWallTypeId));
         w->InitFromLine({{0, 0, 0}, {60, 0, 10}, {30, 0, 40}}, {0, 0, 0}, true, {});
         w->SetHeight(18.25f);
         w->surface.angle = 15.0f;
         return w;
       }},
      {"accessory moved, sized, turned and put in front",
       [](ObjectTable& t) {
         auto* a = dynamic_cast<PhotoAccessory*>(t.CreateObject(kPhotoAccessoryTypeId));
         a->Setup("data\\accessory\\garden\\pot.cxm", {40, 0, 65}, {20, 45, 20}, {0, 30, 0}, 2.5f,
                  false, false, false);
         // Set relative to the default, so that a reader falling back to the default priority
         // would save a different line.
         a->SetRenderPriority(PhotoObject::kDefaultRenderPriority + 5);
         return a;
       }},
      {"light with its own brightness",
       [](ObjectTable& t) {
         auto* l = dynamic_cast<PhotoLight*>(t.CreateObject(kPhotoLightTypeId));
         // This is a copy of the settings, and the brightness is set on the light itself, so the
         // kind's shared settings stay as they were for later cases.
         std::vector<Prop> props = GetPropTemplate(kPhotoLightTypeId);
         l->Setup({120, 0, 30}, props);
         l->SetProp(LightSource::kBrightnessId, "450", nullptr);
         return l;
       }},
      {"text of two lines, turned and see-through",
       [](ObjectTable& t) {
         auto* x = dynamic_cast<PhotoText*>(t.CreateObject(kPhotoTextTypeId));
         x->SetupFromValues({60, 0, 140}, GetPropTemplate(kPhotoTextTypeId));
         // The line break and the letters beyond ASCII are the hard part here: the value must come
         // back whole from a format that is read line by line.
         x->SetProp(CadText::kTextProp, "Záhon\nrůží", nullptr);
         x->SetProp(CadText::kAngleProp, "12.5", nullptr);
         x->SetProp(CadText::kTransparencyProp, "30", nullptr);
         x->SetProp(CadText::kAlignProp, "1", nullptr);
         return x;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* saved = c.make(table);
    ASSERT_NE(saved, nullptr);
    // Reloaded updates the object it reads, so the original needs its Update too before the boxes
    // can be compared.
    saved->Update();
    std::vector<std::string> again;
    Object* loaded = Reloaded(*saved, &again);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(again, SavedLines(*saved));
    // The lines could agree while the geometry differs, so one low and one high edge of the box
    // are compared as well, exactly and without tolerance.
    EXPECT_EQ(loaded->GetBox3().minX, saved->GetBox3().minX);
    EXPECT_EQ(loaded->GetBox3().maxZ, saved->GetBox3().maxZ);
  }
}

TEST_F(PhotoKindsTest, AMissingPictureIsShownByAPlaceholderAndKeepsItsName) {
  auto* picture = dynamic_cast<PhotoPicture*>(table.CreateObject(kPhotoPictureTypeId));
  ASSERT_NE(picture, nullptr);
  picture->InitFromOutline(AddPhotoPictureTool::Rectangle({0, 0, 0}, {40, 0, 20}), {0, 0, 0, 0});
  picture->SetPicture("data\\picture2\\gone\\missing.png");
  picture->Update();
  EXPECT_FALSE(picture->PictureFound());
  EXPECT_EQ(picture->PictureName(), "data\\picture2\\gone\\missing.png");
  EXPECT_FALSE(picture->PlanFill().IsEmpty()) << "the placeholder still fills the rectangle";
  // The missing name must also reach the file, so that saving a design on a machine without the
  // picture does not lose the user's choice.
  const std::vector<std::string> lines = SavedLines(*picture);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Picture=data\\picture2\\gone\\missing.png"),
            lines.end());
  // An empty choice takes the default picture rather than nothing.
  picture->SetProp(PhotoPicture::kPictureProp, "", nullptr);
  EXPECT_EQ(picture->PictureName(), PhotoPicture::kDefaultPicture);
}

TEST_F(PhotoKindsTest, ThePictureSpansItsRectangleTopUp) {
  auto* picture = dynamic_cast<PhotoPicture*>(table.CreateObject(kPhotoPictureTypeId));
  ASSERT_NE(picture, nullptr);
  picture->InitFromOutline(AddPhotoPictureTool::Rectangle({10, 0, 20}, {50, 0, 80}), {0, 0, 0, 0});
  // The move goes through the transform after the outline is set, so the test also shows that the
  // fill's points follow the transform while the picture stays fixed to its rectangle.
  Matrix moved = picture->GetXform();
  moved.Translate({100, 0, 0});
  picture->SetXform(moved);
  picture->Update();
  ASSERT_FALSE(picture->PlanFill().IsEmpty());
  // The rectangle runs over x 10 to 50 and z 20 to 80, and the move makes that x 110 to 150. So
  // the corner (150, 80) has u = 40 / 40 = 1 and v = 0 / 60 = 0, and the corner (110, 20) has u 0
  // and v 1.
  for (const PlanShapeVertex& v : picture->PlanFill().vertices) {
    // Left edge u 0, right edge u 1; the far side (greater z) is the picture's top, v 0.
    EXPECT_NEAR(v.u, (v.x - 110.0f) / 40.0f, 1e-4f);
    EXPECT_NEAR(v.v, (80.0f - v.z) / 60.0f, 1e-4f);
  }
}

TEST_F(PhotoKindsTest, ToolsMakeOneUndoableObjectFromEnoughPoints) {
  struct Case {
    const char* name;
    int tool;
    std::vector<Point3> points;
    bool rightClickLast;
    int32_t madeType;  // 0: nothing is made
  };
  const std::vector<Case> cases = {
      {"picture from two corners",
       AddPhotoPictureTool::kToolIndex,
       {{0, 0, 0}, {240, 0, 120}},
       false,
       kPhotoPictureTypeId},
      {"picture without area", AddPhotoPictureTool::kToolIndex, {{0, 0, 0}, {240, 0, 0}}, false, 0},
      {"edging along three points",
       AddPhotoEdgingTool::kToolIndex,
       {{0, 0, 0}, {240, 0, 0}, {240, 0, 120}},
       true,
       kPhotoEdgingTypeId},
      {"edging of one point", AddPhotoEdgingTool::kToolIndex, {{0, 0, 0}}, true, 0},
      {"retaining wall along two points",
       AddPhotoRetWallTool::kToolIndex,
       {{0, 0, 0}, {240, 0, 30}},
       true,
       kPhotoRetWallTypeId},
      {"retaining wall of one point", AddPhotoRetWallTool::kToolIndex, {{0, 0, 0}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with nothing selected: the one before was undone or made nothing.
    const std::vector<Object*> made = Draw(c.tool, c.points, c.rightClickLast);
    // A refused drawing leaves no step of its own on the undo list, so the case ends before the
    // Undo below.
    if (c.madeType == 0) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->GetTypeId(), c.madeType);
    made.front()->Update();
    const Box3 box = made.front()->GetBox3();
    // Every case that makes something runs from x 0 to x 240, so one check serves them all. The
    // slack leaves room for clicks that fall on whole pixels and for an edging's width beside its
    // line.
    EXPECT_NEAR(box.maxX - box.minX, 240.0f, 10.0f);
    undo.Undo();
    EXPECT_TRUE(Selection().empty());
  }
}

// The picture tool takes a rectangle of two clicks: a sliver is refused and its first corner
// stays for the next click; the plant tool is a picture tool that stands its plant at one
// click. Neither takes an outline, and Esc leaves them with nothing made.
TEST_F(PhotoKindsTest, PicturesTakeARectanglePlantsOneClick) {
  EXPECT_NE(dynamic_cast<AddPhotoRectTool*>(manager->tool(AddPhotoPictureTool::kToolIndex)),
            nullptr);
  EXPECT_NE(dynamic_cast<AddPhotoPictureTool*>(manager->tool(AddPhotoPlantTool::kToolIndex)),
            nullptr);
  manager->SetTool(AddPhotoPictureTool::kToolIndex, 0);
  EXPECT_FALSE(manager->currentTool()->AcceptsOutline());
  Click(ScreenOf({10, 0, 20}));
  Click(ScreenOf({200, 0, 20}));  // no height: refused
  EXPECT_TRUE(Selection().empty());
  Click(ScreenOf({200, 0, 140}));
  std::vector<Object*> made = Selection();
  ASSERT_EQ(made.size(), 1u);
  ASSERT_EQ(made.front()->GetTypeId(), kPhotoPictureTypeId);
  made.front()->Update();
  const Box3 box = made.front()->GetBox3();
  // Only the first click was at x 10; both later ones were at x 200. A left edge near 10 therefore
  // proves that the refused second click did not replace the first corner.
  EXPECT_NEAR(box.minX, 10.0f, 2.0f);
  EXPECT_NEAR(box.maxZ, 140.0f, 2.0f);
  undo.Undo();

  manager->SetTool(AddPhotoPlantTool::kToolIndex, 0);
  ASSERT_EQ(manager->currentIndex(), AddPhotoPlantTool::kToolIndex);
  Click(ScreenOf({120, 0, 50}));
  made = Selection();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made.front()->GetTypeId(), kPhotoPlantTypeId);
  undo.Undo();

  manager->SetTool(AddPhotoPictureTool::kToolIndex, 0);
  // One corner is already set when Esc comes, so this covers leaving in the middle of a rectangle
  // and not just an idle tool.
  Click(ScreenOf({10, 0, 20}));
  Key(platform::Vk::kEscape);
  EXPECT_EQ(manager->currentIndex(), ToolMgr::kDefaultTool);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(PhotoKindsTest, AnEdgingTakesTheToolsWidthAndKeepsItWithinLimits) {
  // A reference, not a copy: the change goes into the kind's shared settings, which is where the
  // tool takes the width of its next edging from.
  std::vector<Prop>& defaults = GetPropTemplate(kPhotoEdgingTypeId);
  for (Prop& prop : defaults)
    if (prop.id == PhotoEdging::kWidthProp) prop.value = "9";
  const std::vector<Object*> made =
      Draw(AddPhotoEdgingTool::kToolIndex, {{0, 0, 0}, {200, 0, 0}}, true);
  ASSERT_EQ(made.size(), 1u);
  auto* edging = dynamic_cast<PhotoEdging*>(made.front());
  ASSERT_NE(edging, nullptr);
  EXPECT_FLOAT_EQ(edging->Width(), 9.0f);
  edging->Update();
  // The line runs along x, so the depth of the box is the edging's width alone: 9 wide means 4.5
  // to either side of z 0.
  EXPECT_NEAR(edging->GetBox3().maxZ - edging->GetBox3().minZ, 9.0f, 0.5f);

  // Numbers beyond the range end at the nearer limit and 12.5 is kept as it is. The row with "nan"
  // matters because a NaN slips through ordinary comparisons; the float check below would fail on
  // a width that is NaN.
  const struct {
    const char* text;
    float width;
  } widths[] = {{"0", PhotoEdging::kMinWidth},
                {"1e9", PhotoEdging::kMaxWidth},
                {"abc", PhotoEdging::kMaxWidth},
                {"nan", PhotoEdging::kMaxWidth},
                {"12.5", 12.5f}};
  for (const auto& w : widths) {
    edging->SetProp(PhotoEdging::kWidthProp, w.text, nullptr);
    EXPECT_FLOAT_EQ(edging->Width(), w.width) << w.text;
  }
}

// A click on the photograph's ground selects an edging within half its width of its line,
// the closing side of a closed line included, and nothing beside it.
TEST_F(PhotoKindsTest, AnEdgingIsPickedWithinHalfItsWidthOfItsLine) {
  Settings settings;
  settings.TerrainResIndex = 3;
  Terrain ground{ObjectRef{}};
  ASSERT_TRUE(ground.Rebuild(1200, 1200, settings));
  auto* open = dynamic_cast<PhotoEdging*>(table.CreateObject(kPhotoEdgingTypeId));
  auto* closed = dynamic_cast<PhotoEdging*>(table.CreateObject(kPhotoEdgingTypeId));
  ASSERT_TRUE(open && closed);
  open->InitFromLine({{400, 0, 200}, {800, 0, 200}}, {0, 0}, false,
                     {Prop::MakeSimple(PhotoEdging::kWidthProp, Prop::kFloat, "20")});
  closed->InitFromLine({{400, 0, 400}, {800, 0, 400}, {800, 0, 800}, {400, 0, 800}}, {0, 0, 0, 0},
                       true, {Prop::MakeSimple(PhotoEdging::kWidthProp, Prop::kFloat, "10")});
  open->Update();
  closed->Update();
  // The open edging is 20 wide, so its reach is 10: z 205 is 5 from the line and hits, z 189 is 11
  // away and misses. The closed one is 10 wide with a reach of 5. Its closing side runs back from
  // (400, 800) to (400, 400), so x 404 hits at 4 and x 394 misses at 6.
  const struct {
    PhotoEdging* edging;
    float x, z;
    bool picked;
  } clicks[] = {
      {open, 600, 205, true},     // beside the line, within half the width
      {open, 600, 189, false},    // beyond half the width
      {open, 805, 200, true},     // past the end, within reach of it
      {open, 812, 200, false},    // past the end, out of reach
      {closed, 400, 600, true},   // on the closing side
      {closed, 404, 600, true},   // beside the closing side
      {closed, 394, 600, false},  // outside the closing side, out of reach
      {closed, 600, 600, false},  // inside the ring, far from every side
  };
  for (const auto& c : clicks) {
    // The ray falls straight down through (x, z), so the distance to the line is the plain
    // distance in plan. A fresh record for each click keeps an earlier hit from counting again.
    PickRecord pick({c.x, 1000, c.z}, {c.x, -1000, c.z}, 0x7FFF0018);
    // Asserted first, so that a miss below is known to come from the distance and not from the
    // record being turned away.
    ASSERT_TRUE(c.edging->AcceptsPick(pick));
    c.edging->Pick(pick);
    EXPECT_EQ(pick.hit && pick.hitObject == c.edging, c.picked) << c.x << "," << c.z;
  }
}

TEST_F(PhotoKindsTest, ARetainingWallsFaceRisesUpThePictureFromItsFoot) {
  auto* wall = dynamic_cast<PhotoRetWall*>(table.CreateObject(kPhotoRetWallTypeId));
  ASSERT_NE(wall, nullptr);
  wall->InitFromLine({{0, 0, 0}, {100, 0, 50}}, {0, 0}, false, {});
  wall->SetHeight(20.0f);
  wall->Update();
  // The foot climbs from z 0 to z 50 over x 0 to 100 and the face is 20 high, measured along z. At
  // x 50 the foot is at 25 and the top at 45; at x 100 they are at 50 and 70, which puts z 60
  // halfway up and gives the box its far edge of 70.
  const struct {
    float x, z;
    bool onFace;
  } points[] = {
      {50, 25, true},    // on the foot
      {50, 45, true},    // at the top
      {50, 46, false},   // above the top
      {50, 24, false},   // below the foot
      {-1, 5, false},    // before the start
      {100, 60, true},   // at the end, halfway up
      {101, 60, false},  // past the end
  };
  for (const auto& p : points)
    EXPECT_EQ(wall->FaceContains(p.x, p.z), p.onFace) << p.x << "," << p.z;
  EXPECT_FLOAT_EQ(wall->GetBox3().maxZ, 70.0f);
  // The texture runs along the foot in yards and stands upright on the face.
  const std::vector<PlanShapeVertex>& v = wall->PlanFill().vertices;
  ASSERT_EQ(v.size(), 4u);
  // The one stretch of wall has four corners, and the checks depend on their order. Corner 2 lies
  // at the far end, where u is the length of the foot, about 111.8 inches, divided by 36, or about
  // 3.106 yards.
  EXPECT_NEAR(v[2].u, std::hypot(100.0f, 50.0f) / 36.0f, 1e-4f);
  EXPECT_GT(v[0].v, v[1].v);

  const struct {
    const char* text;
    float height;
  } heights[] = {{"0", PhotoRetWall::kMinHeight},
                 {"1e9", PhotoRetWall::kMaxHeight},
                 {"abc", PhotoRetWall::kMaxHeight},
                 {"30", 30.0f}};
  for (const auto& h : heights) {
    wall->SetProp(PhotoRetWall::kHeightProp, h.text, nullptr);
    EXPECT_FLOAT_EQ(wall->Height(), h.height) << h.text;
  }
}

TEST_F(PhotoKindsTest, ModelToolsPlaceTheirKindAtTheClickWithTheToolsModelAndUndo) {
  struct Case {
    const char* name;
    int tool;
    int32_t type;
  };
  const Case cases[] = {
      {"accessory", AddPhotoAccessoryTool::kToolIndex, kPhotoAccessoryTypeId},
      {"light", AddPhotoLightTool::kToolIndex, kPhotoLightTypeId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The model wizard names the next model through the kind's own settings.
    std::vector<Prop>& defaults = GetPropTemplate(c.type);
    const int row = FindPropIndex(defaults, Accessory::kModelPropId);
    // Must hold before the casts below: a missing row would be negative and turn into a huge
    // index.
    ASSERT_GE(row, 0);
    EXPECT_EQ(defaults[static_cast<size_t>(row)].int1, c.type) << "the chooser remembers the kind";
    defaults[static_cast<size_t>(row)].value = "data\\light\\post.cxm";
    const std::vector<Object*> made = Draw(c.tool, {{100, 0, 60}}, false);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made.front()->GetTypeId(), c.type);
    auto* placed = dynamic_cast<Accessory*>(made.front());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetModelPath(), "data\\light\\post.cxm");
    EXPECT_NEAR(placed->position.x, 100.0f, 1.0f);
    EXPECT_NEAR(placed->position.z, 60.0f, 1.0f);
    // Both kinds are also accessories, so this checks that they take the photo objects' priority
    // when placed by their tools.
    EXPECT_EQ(placed->GetRenderPriority(), PhotoObject::kDefaultRenderPriority)
        << "drawn in the photo objects' order";
    undo.Undo();
    EXPECT_TRUE(Selection().empty());
    manager->SetTool(ToolMgr::kDefaultTool, 0);
  }
}

TEST_F(PhotoKindsTest, PhotoLightsFollowThePhotographsLightingNotTheHour) {
  Settings settings;
  settings.LoadProgramSettings();
  // The time of day picks which of the two switches counts: 0 reads PhotoLights0 and 1 reads
  // PhotoLights1. The last two rows reverse the defaults, a dark night and a lit day, so an answer
  // based on the time alone would fail.
  const struct {
    int32_t timeOfDay;
    bool dayLights, nightLights;
    bool lit;
  } cases[] = {
      {0, false, true, false},  // day: lights off by default
      {1, false, true, true},   // night: lights on by default
      {1, false, false, false},
      {0, true, false, true},
  };
  for (const auto& c : cases) {
    settings.PhotoTimeOfDay = c.timeOfDay;
    settings.PhotoLights0 = c.dayLights;
    settings.PhotoLights1 = c.nightLights;
    EXPECT_EQ(PhotoLight::LightsOn(), c.lit) << c.timeOfDay << c.dayLights << c.nightLights;
  }
  // The glow on the photograph grows with the light's reach, within limits.
  auto* light = dynamic_cast<PhotoLight*>(table.CreateObject(kPhotoLightTypeId));
  ASSERT_NE(light, nullptr);
  light->light.setRange = true;
  // The figures agree with a quarter of the range held between 12 and 60: 200 gives 50, while 4
  // would give 1 and is raised to 12, and 4000 would give 1000 and is cut to 60.
  const struct { float range, glow; } reaches[] = {{4, 12}, {200, 50}, {4000, 60}};
  for (const auto& r : reaches) {
    light->light.range = r.range;
    EXPECT_FLOAT_EQ(light->GlowRadius(), r.glow) << r.range;
  }
}

// The text tool asks for the text at the click: OK adds one text there with the page's
// settings, undoably; Cancel adds nothing and leaves the tool; with the "PromptText" option at
// 0 the page's text is placed at once.
TEST_F(PhotoKindsTest, TheTextToolAsksForTheTextAndAddsItUndoably) {
  BuildInstalledFontList();
  // The editor's layout is read from the program's data; options from the program folder.
  TextPromptFolders folders;
  const struct {
    const char* name;
    bool prompt, ok;
    const char* made;  // null: nothing is made
  } cases[] = {{"OK", true, true, "Vjezd"},
               {"Cancel", true, false, nullptr},
               {"without asking", false, false, "Text"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folders.Ask(c.prompt);
    manager->SetTool(AddPhotoTextTool::kToolIndex, 0);
    ASSERT_EQ(manager->currentIndex(), AddPhotoTextTool::kToolIndex);
    bool asked = false;
    // The answer has to be arranged before the click, because the editor opens and closes within
    // it. `asked` is declared for each case, so one case's answer cannot count for the next.
    if (c.prompt) TextPromptFolders::AnswerNextEditor(u"Vjezd", c.ok, asked);
    Click(ScreenOf({150, 0, 90}));
    EXPECT_EQ(asked, c.prompt);
    const std::vector<Object*> made = Selection();
    // After Cancel there is nothing to undo and the tool has already been left, so the case skips
    // the clean-up at the end of the loop.
    if (!c.made) {
      EXPECT_TRUE(made.empty());
      EXPECT_NE(manager->currentIndex(), AddPhotoTextTool::kToolIndex) << "the tool is left";
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    auto* text = dynamic_cast<PhotoText*>(made.front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text.GetPlainText(), c.made);
    EXPECT_NEAR(text->Pos.x, 150.0f, 1.0f);
    EXPECT_NEAR(text->Pos.z, 90.0f, 1.0f);
    EXPECT_FLOAT_EQ(text->Height, PhotoText::kDefaultHeight);
    // The shift keeps only the bits from 24 upwards, which hold the group. The lower bits, the
    // order within the group, may be anything.
    EXPECT_EQ(text->GetRenderPriority() >> 24, CadObject::kPlanRenderGroup >> 24);
    undo.Undo();
    EXPECT_TRUE(Selection().empty());
    manager->SetTool(ToolMgr::kDefaultTool, 0);
  }
}

// Edits of the page and moves and sizes each undo to the text saved before them.
TEST_F(PhotoKindsTest, TextEditsMovesAndSizesUndoToTheSavedText) {
  auto* text = dynamic_cast<PhotoText*>(table.CreateObject(kPhotoTextTypeId));
  ASSERT_NE(text, nullptr);
  text->SetupFromValues({40, 0, 60}, GetPropTemplate(kPhotoTextTypeId));
  text->Update();
  std::vector<Prop> props;
  text->GetProps(props);
  ASSERT_GE(FindPropIndex(props, CadText::kTextProp), 0);
  EXPECT_EQ(props.front().id, CadText::kTitleProp);
  EXPECT_EQ(props[static_cast<size_t>(FindPropIndex(props, CadText::kGroupProp))].unit,
            "PhotoText");
  // The baseline for all the edits. Each one starts from the state the previous Undo restored, so
  // an edit that is not fully undone also upsets those after it.
  const std::vector<std::string> before = SavedLines(*text);
  RichText edited;
  edited.SetPlainText("Nový text", GetFontList().FindFontWithFallback("Arial"), RichRun::kBold, 2,
                      0xFF0000FFu);
  const struct {
    const char* name;
    // A function and not a finished command, because the transform records are built from the text
    // as it stands; each must be made just before it runs, after the edit before has been undone.
    std::function<std::unique_ptr<Cmd>()> make;
  } edits[] = {
      {"text",
       [&] {
         // The new text goes in as the hex form of a RichText, in contrast to the plain "255" of
         // the colour edit.
         return std::make_unique<SetPropCmd>(std::vector<Object*>{text}, CadText::kTextProp,
                                             edited.SaveToHex());
       }},
      {"colour",
       [&] {
         return std::make_unique<SetPropCmd>(std::vector<Object*>{text}, CadText::kColorProp,
                                             "255");
       }},
      {"move",
       [&] {
         auto record = std::make_unique<TranslateObj>(*text);
         record->delta = {25, 0, -10};
         std::vector<std::unique_ptr<TransformObj>> records;
         records.push_back(std::move(record));
         return std::make_unique<TransformObjCmd>(TranslateObj::kTextId, std::move(records));
       }},
      {"size",
       [&] {
         auto record = std::make_unique<ScaleObj>(*text);
         record->center = text->Pos;
         // The record needs the scale the text has now as its starting point. A `deltaScale` of 1
         // on each axis is a real change here, not a neutral factor: the loop below requires the
         // saved lines to differ after it.
         record->baseScale = text->GetScale();
         record->deltaScale = {1, 1, 1};
         std::vector<std::unique_ptr<TransformObj>> records;
         records.push_back(std::move(record));
         return std::make_unique<TransformObjCmd>(ScaleObj::kTextId, std::move(records));
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    undo.Execute(e.make());
    text->Update();
    // Checked before the Undo, since an edit that did nothing would otherwise pass the comparison
    // with `before`.
    EXPECT_NE(SavedLines(*text), before);
    undo.Undo();
    text->Update();
    EXPECT_EQ(SavedLines(*text), before);
  }
}

}  // namespace
}  // namespace caldrix::test
