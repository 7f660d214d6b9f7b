/*
 * Checks which rows and menu entries the accessory property page offers for a given selection.
 * Each test makes accessories in the fixture, passes raw pointers to them to a page factory,
 * creates the page inside the fixture's frame and then looks controls up by property id. The page
 * has to answer for the whole selection, so the cases mix accessories that differ in one option.
 * The fixture owns the accessories, and a page lives no longer than the loop pass or test that
 * made it.
 */
#include "accessories/accessorypage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/cloth.h"
#include "library/uimodel.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"
#include "persist/datapaths.h"

namespace caldrix::test {
namespace {

class AccessoryPageTest : public PanelTest {
 protected:
  // Handles count up from 1 as the list grows and start at 1 again after a clear. The reference
  // stays good across later calls, because growing the vector moves the owning pointers and not
  // the accessories.
  Accessory& Make(bool snap, bool align, bool absolute) {
    accessories.push_back(
        std::make_unique<Accessory>(ObjectRef{static_cast<int32_t>(accessories.size() + 1), 1}));
    Accessory& a = *accessories.back();
    a.snapToSurf = snap;
    a.alignToTerrain = align;
    if (absolute) a.advFlags |= Object::kAdvAbsoluteHeight;
    return a;
  }
  // A missing row counts as disabled, so an expected false does not prove that the row exists.
  bool Enabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }

  std::vector<std::unique_ptr<Accessory>> accessories;
};

// Align to terrain only for accessories that neither stick to surfaces (also undecided across
// the selection) nor keep an absolute height; the x and z angles not while the terrain decides
// them. The wind and movie rows stay out of sight.
TEST_F(AccessoryPageTest, RowsFollowTheOptions) {
  // The pairs hold one value per selected accessory. In "snap undecided" both are aligned, yet one
  // that sticks to surfaces is enough to disable the align row and leave the angles editable.
  const struct {
    const char* name;
    bool snap[2];
    bool align[2];
    bool absolute;
    bool alignEnabled;
    bool anglesEnabled;
  } cases[] = {
      {"plain", {false, false}, {false, false}, false, true, true},
      {"aligned", {false, false}, {true, true}, false, true, false},
      {"align undecided", {false, false}, {true, false}, false, true, false},
      {"sticks to surfaces", {true, true}, {false, false}, false, false, true},
      {"snap undecided", {true, false}, {true, true}, false, false, true},
      {"absolute height", {false, false}, {true, true}, true, false, true},
  };
  for (const auto& c : cases) {
    // The previous pass's page is already destroyed here, so no page is left pointing at the
    // accessories being deleted.
    accessories.clear();
    // Only the first accessory gets the absolute height, so that case also shows that one such
    // accessory decides for the selection.
    std::vector<Object*> selection = {&Make(c.snap[0], c.align[0], c.absolute),
                                      &Make(c.snap[1], c.align[1], false)};
    std::unique_ptr<PropDlg> page(MakeAccessoryPropDlg(selection));
    page->Create(frame_.get(), {0, 0, 300, 600});
    EXPECT_EQ(Enabled(*page, Accessory::kAlignPropId), c.alignEnabled) << c.name;
    EXPECT_EQ(Enabled(*page, Accessory::kAngleXPropId), c.anglesEnabled) << c.name;
    EXPECT_EQ(Enabled(*page, Accessory::kAngleZPropId), c.anglesEnabled) << c.name;
    EXPECT_TRUE(Enabled(*page, Accessory::kSnapPropId)) << c.name;
    for (int32_t id : {Accessory::kWindPropId, Accessory::kMoviePropId, Accessory::kImportPropId}) {
      UIControl* control = page->FindControl(id);
      // The row may be absent or present but hidden; either passes.
      EXPECT_TRUE(!control || control->hidden) << c.name << " row " << id;
    }
    EXPECT_EQ(page->GetHelpTopic(), AccessoryPropDlg::kObjectHelpTopic);
  }
  // Over the accessory tool's settings it is a template page with its own help.
  std::vector<Prop> settings;
  std::unique_ptr<PropDlg> tool(MakeAccessoryCreationPage(&settings, Accessory::TypeId));
  EXPECT_EQ(tool->GetHelpTopic(), AccessoryPropDlg::kTemplateHelpTopic);
}

// The materials entry of the model row's menu serves only a selection that shows one model
// (paths compared without case); the change entry stays.
TEST_F(AccessoryPageTest, TheMaterialsEntryNeedsOneModelAcrossTheSelection) {
  // Static so that the hook's lambda, which captures nothing, can reach it. It owns the models
  // whose raw pointers the hook hands out.
  static std::vector<std::unique_ptr<Model>> instances;
  ModelCacheHooks hooks;
  hooks.getModelInstance = [](std::string_view path) -> Model* {
    instances.push_back(std::make_unique<Model>(MakeRelativeDataPath(path)));
    return instances.back().get();
  };
  SetModelCacheHooks(hooks);
  AttachModelChoosers();
  const struct {
    const char* name;
    std::vector<const char*> models;
    bool entry;
  } cases[] = {
      {"one", {"data\\accessory\\bench.cxm"}, true},
      {"same model", {"data\\accessory\\bench.cxm", "Data\\Accessory\\Bench.cxm"}, true},
      {"two models", {"data\\accessory\\bench.cxm", "data\\accessory\\rock.cxm"}, false},
  };
  for (const auto& c : cases) {
    accessories.clear();
    std::vector<Object*> selection;
    for (const char* model : c.models) {
      Accessory& a = Make(false, false, false);
      a.SetModel(model);
      selection.push_back(&a);
    }
    std::unique_ptr<PropDlg> page(MakeAccessoryPropDlg(selection));
    page->Create(frame_.get(), {0, 0, 300, 600});
    auto* row = dynamic_cast<UIModel*>(page->FindControl(Accessory::kModelPropId));
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->options().HasEditMaterials(), c.entry) << c.name;
    EXPECT_TRUE(row->options().IsButtonEnabled()) << c.name;
  }
  // The accessories go first and the model instances last, after the hook that fills the list has
  // been replaced.
  accessories.clear();
  DetachModelChoosers();
  SetModelCacheHooks({});
  instances.clear();
}

// The wind row shows once a selected accessory carries a cloth flag.
TEST_F(AccessoryPageTest, TheWindRowShowsForSelectionsWithCloth) {
  Accessory& plain = Make(false, false, false);
  Accessory& flag = Make(false, false, false);
  // A default cloth without a built grid is enough, and only one of the two accessories has it.
  flag.cloths.push_back(std::make_unique<Cloth>());
  std::vector<Object*> selection = {&plain, &flag};
  std::unique_ptr<PropDlg> page(MakeAccessoryPropDlg(selection));
  page->Create(frame_.get(), {0, 0, 300, 600});
  UIControl* wind = page->FindControl(Accessory::kWindPropId);
  ASSERT_NE(wind, nullptr);
  EXPECT_FALSE(wind->hidden);
}

}  // namespace
}  // namespace caldrix::test
