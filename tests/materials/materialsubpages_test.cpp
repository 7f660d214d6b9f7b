/*
 * Tests the material rows of ShapePropDlg: which rows show, which object values they change, and
 * how the chooser puts a picked texture into a material. LookThing lists the rows of a
 * ViewMaterial and an ObjectMaterial under separate id ranges, the page finds them by those ids,
 * and an edited control ends in the object's fields, after which OnSceneChanged() brings the page
 * up to date. RegisterMaterials() must come before the page is made, or the look's rows stay
 * disabled. The last fixture adds the copied texture library and drives the page with simulated
 * clicks and a modal dialog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "materials/materialchooserdlg.h"
#include "materials/objectmaterial.h"
#include "materials/objectmaterialpropdlg.h"
#include "materials/registertypes.h"
#include "materials/viewmaterial.h"
#include "materials/viewmaterialpropdlg.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "panels/shapepagefixture.h"
#include "panels/texturewindow.h"
#include "panels/uicheckbox.h"
#include "panels/uitabbar.h"
#include "panels/uitexture.h"
#include "persist/superfilemgr.h"
#include "platform/listview.h"
#include "platform/testing/testkit.h"
#include "ui/tabbar.h"

namespace caldrix {
namespace {

// This range and the slot's must stay apart: LookThing offers an id to the look first, so a shared
// id would never reach the slot.
constexpr int32_t kLookBase = 13;  // the plan look's rows, 13 .. 36
constexpr int32_t kSlotBase = 60;  // a material slot's rows, 60 .. 69
constexpr int32_t kSlotGroup = 59;

// An outline object with a plan look and one more material slot, as a ground area holds
// them.
class LookThing : public test::OutlineThing {
 public:
  static constexpr int32_t kTypeId = kPatioTypeId;

  LookThing(const ObjectRef& handle, int32_t typeId) : OutlineThing(handle, typeId) {
    look.basePropId = kLookBase;
    // The two inner materials sit at fixed offsets inside the look's own range, so a row's id is
    // the look's base plus the material's offset plus the row.
    look.perspective.basePropId = kLookBase + ViewMaterial::kPerspectiveBase;
    look.plan.basePropId = kLookBase + ViewMaterial::kPlanBase;
    look.perspective.optionBits = ObjectMaterial::kOffsetRows | ObjectMaterial::kSurfaceRows;
    look.plan.optionBits = ObjectMaterial::kOffsetRows;
    for (ObjectMaterial* material : {&look.perspective, &look.plan}) {
      material->libraryFolders = "#material,data\\region\\";
      material->caption = "Povrch";
    }
    look.plan.chooserKind = 3;
    slot.basePropId = kSlotBase;
    slot.optionBits = ObjectMaterial::kOffsetRows | ObjectMaterial::kSurfaceRows |
                      ObjectMaterial::kTransparencyRow;
  }

  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(test::kOutlineTitle, Prop::kTitle, "Plocha"));
    props.push_back(Prop(test::kOutlineGroup, "Vzhled", Prop::kGroup, "1", "Test"));
    look.ListProps(props);
    props.push_back(Prop(test::kOutlineEditPoints, "#6286", Prop::kToggle, "0,2"));
    props.push_back(Prop(kSlotGroup, "Okraj", Prop::kGroup, "1", "Test"));
    slot.GetProps(props);
  }
  // The look answers first and returns false for an id outside its rows; only then is the slot
  // asked.
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override {
    if (!look.GetProp(id, value, extra)) slot.GetProp(id, value, extra);
  }
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override {
    if (!look.SetProp(id, value, extra)) slot.SetProp(id, value, extra);
  }

  ViewMaterial look;
  ObjectMaterial slot;
};

class MaterialSubPageTest : public test::ShapePageTest {
 protected:
  void SetUp() override {
    ShapePageTest::SetUp();
    // The id is the patio's, lent to LookThing here; without the factory, CreateObject() in
    // AddLook() could not make one.
    ASSERT_TRUE(design_.registry.AttachFactory(LookThing::kTypeId, &lookCreator_));
    RegisterMaterials();
  }
  void TearDown() override {
    UnregisterMaterials();
    ShapePageTest::TearDown();
  }

  LookThing* AddLook() {
    auto* thing = static_cast<LookThing*>(design_.table.CreateObject(LookThing::kTypeId));
    scene().AddObject(thing);
    scene().SelectObjects({thing});
    return thing;
  }
  // The page is told where each group of rows begins, so these ids must be the ones LookThing
  // lists its rows under.
  std::unique_ptr<ShapePropDlg> Page(LookThing* thing) {
    auto page = std::make_unique<ShapePropDlg>(std::vector<Object*>{thing}, kLookBase, kSlotBase,
                                               test::kOutlineEditPoints, -1, -1);
    page->Create(frame_.get(), {0, 0, 300, 600});
    return page;
  }
  // A control that does not exist counts as not shown, so a false result does not tell a hidden
  // row from one that was never made.
  static bool Shown(ShapePropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && !control->hidden;
  }
  // The user sets a row's value, and the frame refreshes the page afterwards.
  static void Edit(ShapePropDlg& page, int32_t id, const std::string& value) {
    // The id must belong to an existing row; Shown() is the call for ids that may be missing.
    page.FindControl(id)->SetText(value, true, true);
    page.OnSceneChanged();
  }

  // The registry is given this object's address, so it is a member of the fixture and not a local
  // of SetUp().
  test::ThingCreator<LookThing> lookCreator_{LookThing::kTypeId};
};

TEST_F(MaterialSubPageTest, TheSlotHidesItsSurfaceValuesWhileItFollowsTheDisplaySettings) {
  LookThing* thing = AddLook();
  auto page = Page(thing);
  ASSERT_NE(page->objectMaterial(), nullptr);
  // A new slot follows the display settings, so of its ids 60 to 69 only 60 to 65 show; 66 to 69
  // are the surface values.
  for (int32_t j = 0; j <= 5; ++j) EXPECT_TRUE(Shown(*page, kSlotBase + j)) << j;
  for (int32_t j = 6; j <= 9; ++j) EXPECT_FALSE(Shown(*page, kSlotBase + j)) << j;

  Edit(*page, kSlotBase + ObjectMaterial::kDefaultRenderRow, "0");
  EXPECT_FALSE(thing->slot.defaultRender);
  for (int32_t j = 6; j <= 9; ++j) EXPECT_TRUE(Shown(*page, kSlotBase + j)) << j;
  Edit(*page, kSlotBase + ObjectMaterial::kDefaultRenderRow, "1");
  for (int32_t j = 6; j <= 9; ++j) EXPECT_FALSE(Shown(*page, kSlotBase + j)) << j;
}

TEST_F(MaterialSubPageTest, RowsWithheldByTheOwnerStayHidden) {
  LookThing* thing = AddLook();
  thing->slot.optionBits = ObjectMaterial::kSurfaceRows;
  // Following is switched off so that it hides nothing: whatever is missing now is missing because
  // of the option bits.
  thing->slot.defaultRender = false;
  auto page = Page(thing);
  EXPECT_FALSE(Shown(*page, kSlotBase + ObjectMaterial::kOffsetXRow));
  EXPECT_FALSE(Shown(*page, kSlotBase + ObjectMaterial::kTransparencyRowId));
  EXPECT_TRUE(Shown(*page, kSlotBase + ObjectMaterial::kMetallicRow));
}

TEST_F(MaterialSubPageTest, ThePlanLookShowsTheLookBeingEdited) {
  LookThing* thing = AddLook();
  auto page = Page(thing);
  ASSERT_NE(page->planLook(), nullptr);
  const int32_t perspective = kLookBase + ViewMaterial::kPerspectiveBase;
  const int32_t plan = kLookBase + ViewMaterial::kPlanBase;
  // The plan follows the 3D look: neither its rows nor the tab bar show, and the 3D slot
  // hides its surface values while it follows the display settings.
  EXPECT_FALSE(Shown(*page, kLookBase + ViewMaterial::kTabRow));
  EXPECT_TRUE(Shown(*page, perspective));
  EXPECT_TRUE(Shown(*page, perspective + ObjectMaterial::kSizeRow));
  EXPECT_FALSE(Shown(*page, perspective + ObjectMaterial::kMetallicRow));
  EXPECT_FALSE(Shown(*page, plan));
  EXPECT_FALSE(Shown(*page, kLookBase + ViewMaterial::kPlanTransparencyRow));
  EXPECT_FALSE(Shown(*page, kLookBase + ViewMaterial::kLineStyleRow));

  // With the switch on in the plan view the Plan tab is chosen: only the plan rows.
  Edit(*page, kLookBase + ViewMaterial::kCustomViewRow, "1");
  EXPECT_TRUE(thing->look.customView);
  auto* tabs = dynamic_cast<UITabbar*>(page->FindControl(kLookBase + ViewMaterial::kTabRow));
  ASSERT_NE(tabs, nullptr);
  // Tab 0 is the plan and tab 1 the 3D look.
  EXPECT_EQ(tabs->tabbar().current, 0);
  EXPECT_TRUE(Shown(*page, kLookBase + ViewMaterial::kTabRow));
  EXPECT_TRUE(Shown(*page, plan));
  EXPECT_TRUE(Shown(*page, kLookBase + ViewMaterial::kPlanTransparencyRow));
  EXPECT_TRUE(Shown(*page, kLookBase + ViewMaterial::kLineStyleRow));
  EXPECT_FALSE(Shown(*page, perspective));

  // The Perspective tab shows the 3D rows again.
  tabs->tabbar().current = 1;
  // The index is set directly, so the page has to be notified by hand before it swaps the rows.
  page->OnControlNotify(kLookBase + ViewMaterial::kTabRow);
  EXPECT_TRUE(Shown(*page, perspective));
  EXPECT_FALSE(Shown(*page, plan));
  EXPECT_FALSE(Shown(*page, kLookBase + ViewMaterial::kLineStyleRow));
}

TEST_F(MaterialSubPageTest, WithoutTheSwitchThePlanRowsMirrorThe3DValues) {
  LookThing* thing = AddLook();
  auto page = Page(thing);
  Edit(*page, kLookBase + ViewMaterial::kPerspectiveBase + ObjectMaterial::kAngleRow, "30");
  // Only the 3D angle was edited; with customView off the plan takes the 30 as well, in the object
  // and in its row.
  EXPECT_FLOAT_EQ(thing->look.plan.angle, 30.0f);
  EXPECT_EQ(
      page->FindControl(kLookBase + ViewMaterial::kPlanBase + ObjectMaterial::kAngleRow)->GetText(),
      page->FindControl(kLookBase + ViewMaterial::kPerspectiveBase + ObjectMaterial::kAngleRow)
          ->GetText());
}

TEST_F(MaterialSubPageTest, WithoutTheMakerTheRowsStayDisabled) {
  // Taken out before Page(), so that no sub-page can be made for the look.
  UnregisterMaterials();
  LookThing* thing = AddLook();
  auto page = Page(thing);
  EXPECT_EQ(page->planLook(), nullptr);
  EXPECT_FALSE(page->FindControl(kLookBase)->IsEnabled());
  // Put back so that TearDown() finds something to unregister, as after the other tests.
  RegisterMaterials();
}

// As a user does it on a display: the page of an area shows its look, a click on the
// texture's thumbnail opens the chooser over the starter library, and the picked paving
// becomes the area's material in 3D and plan. With CALDRIX_SHOT_DIR set, the page and the
// chooser are written there as pictures.
class XvfbMaterialPageTest : public MaterialSubPageTest {
 protected:
  void SetUp() override {
    MaterialSubPageTest::SetUp();
    for (const char* folder : {"region", "terrain", "rock", "deck_fence", "accessory"})
      CopyData(folder);
    // A data-file stack that sees the copied library.
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
    SetResourceTags(&tags_);
    // The descriptions are loaded with the file stack and the tags already installed, and the
    // table is published only once it is filled.
    LoadResourceInfo(info_);
    SetResourceInfoTable(&info_);
  }
  void TearDown() override {
    SetResourceInfoTable(nullptr);
    SetResourceTags(nullptr);
    MaterialSubPageTest::TearDown();
  }
  static void Shot(platform::Wnd& wnd, const char* name) {
    // Without the variable nothing is grabbed; with it, the folder must exist already, as opening
    // a file does not create one.
    const char* folder = std::getenv("CALDRIX_SHOT_DIR");
    if (!folder) return;
    const std::vector<uint8_t> png = platform::testkit::Grab(wnd).Encode("png");
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  std::unique_ptr<SuperFileMgr> files_;
  ResourceTags tags_;
  // Declared after tags_, which its initialiser uses.
  ResourceInfoTable info_{tags_};
};

TEST_F(XvfbMaterialPageTest, TheChooserSetsAStarterMaterial) {
  namespace kit = platform::testkit;
  LookThing* thing = AddLook();
  thing->look.perspective.SetFromText("data\\terrain\\grass_lawn.dds");
  thing->look.plan.SetFromText("data\\terrain\\grass_lawn.dds");
  auto page = Page(thing);
  page->OnSceneChanged();
  kit::Pump();
  auto* row =
      dynamic_cast<UITexture*>(page->FindControl(kLookBase + ViewMaterial::kPerspectiveBase));
  ASSERT_NE(row, nullptr);
  Shot(*frame_, "page_before.png");
  // Queued before the click: the chooser runs modally, so the test can reach it only through this
  // handler.
  kit::OnNextModal([&](platform::Dialog& d) {
    auto& chooser = static_cast<MaterialChooserDlg&>(d);
    EXPECT_GE(chooser.materials().size(), 40u);
    const auto& categories = chooser.categories();
    const auto pavers = std::find(categories.begin(), categories.end(), "Dlažba");
    ASSERT_NE(pavers, categories.end());
    // The chooser takes a category by its position in the list, so the name is turned into an
    // index.
    chooser.ShowCategory(static_cast<int>(pavers - categories.begin()));
    chooser.SelectPath("data\\region\\paver_herringbone.dds");
    kit::Pump();
    Shot(d, "chooser.png");
    d.SendCommand(platform::kIdOk);
  });
  const platform::Rect thumb = row->thumbnail().ClientRect();
  kit::Click(row->thumbnail(), {thumb.Width() / 2, thumb.Height() / 2});
  kit::Pump();
  // The switch for a separate plan look was never set, so one pick changes both materials.
  EXPECT_EQ(thing->look.perspective.TextureName(), "data\\region\\paver_herringbone.dds");
  EXPECT_EQ(thing->look.plan.TextureName(), "data\\region\\paver_herringbone.dds");
  page->OnSceneChanged();
  kit::Pump();
  // The thumbnail is compared only after the refresh, which carries the object's new texture into
  // the row.
  EXPECT_EQ(row->thumbnail().item(), "data\\region\\paver_herringbone.dds");
  Shot(*frame_, "page_after.png");
}

}  // namespace
}  // namespace caldrix
