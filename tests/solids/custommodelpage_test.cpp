/*
 * Drives the custom model's property page over a real block in the fixture's scene and checks that
 * three states move together: the model's edit mode, the scene's sub-object mode and the page's
 * rows. AddBlock supplies a selected model, presses go in through OnButton with a row id, and the
 * static helpers read the controls back. A selection made on the model directly is followed by
 * UpdateControls before the rows are read.
 */
#include "solids/custommodelpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "panels/shapepagefixture.h"
#include "panels/uicontrol.h"
#include "panels/uitoggle.h"
#include "scene/scene.h"
#include "solids/custommodel.h"

namespace caldrix::test {
namespace {

// The custom model's page over a block in the fixture's design.
class CustomModelPageTest : public ShapePageTest {
 protected:
  void SetUp() override {
    ShapePageTest::SetUp();
    // The object table creates models by type id, so the factory has to be registered before
    // AddBlock runs; a failed assertion here keeps the test body from running.
    ASSERT_TRUE(design_.registry.AttachFactory(CustomModel::TypeId, &GetCreatorCustomModel()));
  }
  // Builds a 36 x 12 x 24 box in world coordinates and moves its meshes into a new model.
  // TakeWorldMeshes returns the base point for those meshes, and Place puts the model there. The
  // model is added to the scene before it is selected.
  CustomModel* AddBlock() {
    auto* model = static_cast<CustomModel*>(design_.table.CreateObject(CustomModel::TypeId));
    Box3 box;
    box.AddPoint({0, 0, 0});
    box.AddPoint({36, 12, 24});
    MeshBuilder builder(true);
    builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
    MeshList meshes;
    builder.EmitMesh(meshes, std::make_shared<Material>(), true);
    const Point3 base = model->TakeWorldMeshes(std::move(meshes));
    model->Place(base, 0.0f);
    model->Update();
    scene().AddObject(model);
    scene().SelectObjects({model});
    return model;
  }
  // Gives -2 when the row has no control or its control is not a toggle, so a comparison with 0 or
  // 1 fails instead of dereferencing null.
  static int ToggleState(PropDlg& page, int32_t id) {
    auto* toggle = dynamic_cast<UIToggle*>(page.FindControl(id));
    return toggle ? toggle->state() : -2;
  }
  // A row without a control counts as not shown, so false covers both a hidden and an absent row.
  static bool Shown(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && !control->hidden;
  }
  static bool Enabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }
};

// The two toggles switch point and triangle editing, one at a time; the triangle commands
// show in triangle editing and take input once a triangle is picked; the models leave their
// mode with the page once point editing is off.
TEST_F(CustomModelPageTest, TogglesSwitchTheEditModeAndTheRowsFollowIt) {
  CustomModel* model = AddBlock();
  auto page = std::make_unique<CustomModelPropDlg>(std::vector<Object*>{model});
  page->Create(frame_.get(), {0, 0, 300, 900});
  EXPECT_FALSE(Shown(*page, CustomModel::kSelectConnectedRow));
  EXPECT_FALSE(Shown(*page, CustomModel::kPointHeightRow));
  EXPECT_TRUE(Enabled(*page, CustomModel::kTextureRow));

  page->OnButton(CustomModel::kEditPointsRow);
  EXPECT_TRUE(scene().SubObjectMode());
  EXPECT_EQ(model->editMode, CustomModel::kEditPoints);
  EXPECT_EQ(ToggleState(*page, CustomModel::kEditPointsRow), 1);
  EXPECT_TRUE(Shown(*page, CustomModel::kPointHeightRow));
  EXPECT_FALSE(Enabled(*page, CustomModel::kTextureRow));

  // Pressed while point editing is still on: the scene stays in sub-object mode and the model
  // passes straight from one edit mode to the other.
  page->OnButton(CustomModel::kEditTrianglesRow);
  EXPECT_TRUE(scene().SubObjectMode());
  EXPECT_EQ(model->editMode, CustomModel::kEditTriangles);
  EXPECT_EQ(ToggleState(*page, CustomModel::kEditPointsRow), 0);
  EXPECT_EQ(ToggleState(*page, CustomModel::kEditTrianglesRow), 1);
  EXPECT_TRUE(Shown(*page, CustomModel::kSelectConnectedRow));
  EXPECT_FALSE(Shown(*page, CustomModel::kPointHeightRow));
  EXPECT_FALSE(Enabled(*page, CustomModel::kSelectConnectedRow));

  // A triangle's sub-object id is its index with kTriangleBit set, here triangle 0.
  model->SelectSubObject(0 | CustomModel::kTriangleBit, true);
  page->UpdateControls();
  EXPECT_TRUE(Enabled(*page, CustomModel::kSelectConnectedRow));
  EXPECT_TRUE(Enabled(*page, CustomModel::kTextureRow));
  EXPECT_TRUE(Shown(*page, CustomModel::kSelectedTrisInfoRow));
  page->OnButton(CustomModel::kSelectConnectedRow);
  // The pick spreads from one triangle over the whole box: six faces of two triangles each make
  // 12.
  EXPECT_EQ(model->SelectedTriangles().size(), 12u);

  page->OnButton(CustomModel::kEditTrianglesRow);
  EXPECT_FALSE(scene().SubObjectMode());
  // The scene has already left sub-object mode, but the model's own mode is read after the page is
  // destroyed, because leaving it is tied to the page's end.
  page.reset();
  EXPECT_EQ(model->editMode, CustomModel::kEditNone);
}

}  // namespace
}  // namespace caldrix::test
