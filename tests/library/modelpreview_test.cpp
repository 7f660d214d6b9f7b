#include "library/modelpreview.h"

#include <gtest/gtest.h>

#include "library/camerawindow.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library/previewfiles.h"
#include "library/previewpicture.h"
#include "library/previewtest.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "persist/datapaths.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// The preview cache over a program folder that has the program's shaders and default data
// and one starter model, with a software render device and the model cache's instances.
class ModelPreviewTest : public test::PreviewLibrary {
 protected:
  void SetUp() override {
    PreviewLibrary::SetUp();
    const fs::path source = fs::path(CALDRIX_SOURCE_DIR) / "data";
    fs::create_directory_symlink(source / "shaders", programNative() / "data" / "shaders");
    for (const char* name : {"default.cxm", "brdf.dds", "default_cube.dds", "black_cube.dds"})
      fs::copy_file(source / "default" / name, programNative() / "data" / "default" / name,
                    fs::copy_options::overwrite_existing);
    fs::create_directories(programNative() / "data" / "accessory" / "garden");
    fs::copy_file(source / "accessory" / "garden" / "bench_teak.cxm",
                  programNative() / "data" / "accessory" / "garden" / "bench_teak.cxm");
    RegisterMaterials();
    GetRenderInputs() = RenderInputs();
    GetRenderInputs().environmentReady = true;
    device_ = std::make_unique<RenderDevice>();
    device_->Create(nullptr, 64, 64);
    device_->noAccumulation = true;
    CreateShaders();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      auto model = std::make_unique<Model>(MakeRelativeDataPath(path));
      model->Load();
      Instances().push_back(std::move(model));
      return Instances().back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    SetModelCacheHooks({});
    Instances().clear();
    ReleaseShaders();
    device_.reset();
    GetRenderInputs() = RenderInputs();
    UnregisterMaterials();
    PreviewLibrary::TearDown();
  }
  static std::vector<std::unique_ptr<Model>>& Instances() {
    static std::vector<std::unique_ptr<Model>> instances;
    return instances;
  }

  // A box model of one material, `size` wide, high and deep.
  static std::unique_ptr<Model> BoxModel(Point3 size) {
    auto material = std::make_shared<Material>();
    material->color = {0.9f, 0.2f, 0.1f, 1.0f};
    std::vector<MeshVertex> vertices;
    std::vector<int32_t> indices;
    const Point3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Point3& n : normals) {
      // Two axes across the face, the face at the box's side along n.
      const Point3 a = n.x != 0 ? Point3{0, 1, 0} : Point3{1, 0, 0};
      const Point3 b = n.z != 0 ? Point3{0, 1, 0} : Point3{0, 0, 1};
      const int32_t base = static_cast<int32_t>(vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        const float s = corner == 1 || corner == 2 ? 0.5f : -0.5f;
        const float t = corner >= 2 ? 0.5f : -0.5f;
        const Point3 p{(n.x * 0.5f + a.x * s + b.x * t) * size.x,
                       (n.y * 0.5f + a.y * s + b.y * t + 0.5f) * size.y,
                       (n.z * 0.5f + a.z * s + b.z * t) * size.z};
        vertices.push_back({p, n, 0, 0});
      }
      // Both windings: the test does not depend on which side the renderer culls.
      for (int32_t i : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) indices.push_back(base + i);
    }
    auto model = std::make_unique<Model>("box");
    auto root = std::make_unique<ModelPart>("root", model.get());
    root->AddMesh(Mesh::Create(material, indices, vertices));
    model->SetRootPart(std::move(root));
    model->flags |= kModelFileRead;
    return model;
  }

  // Pixels of a picture that differ from its top-left corner (the background).
  static double DrawnShare(const ScratchImage& picture) {
    std::span<const uint8_t> p = picture.Level(0);
    int drawn = 0;
    for (size_t i = 0; i < p.size(); i += 4) {
      int difference = 0;
      for (size_t c = 0; c < 3; ++c) difference += std::abs(p[i + c] - p[c]);
      if (difference > 24) ++drawn;
    }
    return static_cast<double>(drawn) / static_cast<double>(p.size() / 4);
  }
  static bool DrawnAt(const ScratchImage& picture, uint32_t x, uint32_t y) {
    std::span<const uint8_t> p = picture.Level(0);
    const size_t at = (static_cast<size_t>(y) * picture.width() + x) * 4;
    int difference = 0;
    for (size_t c = 0; c < 3; ++c) difference += std::abs(p[at + c] - p[c]);
    return difference > 24;
  }

  std::unique_ptr<RenderDevice> device_;
};

// A starter model's preview is rendered, stored beside it and framed in the middle of the
// cell; a model that does not load gives a failed entry.
TEST_F(ModelPreviewTest, StarterModelPreviewIsRenderedAndStored) {
  auto handle = previews->GetModelPreviewBitmap("data\\accessory\\garden\\bench_teak.cxm");
  ASSERT_FALSE(handle->entry().failed);
  ASSERT_NE(handle->GetBitmap(), nullptr);
  EXPECT_EQ(handle->GetWidth(), 200);
  EXPECT_EQ(handle->GetHeight(), 200);
  EXPECT_TRUE(fs::exists(programNative() / "data/accessory/garden/preview/preview_bench_teak.dds"));
  const ScratchImage picture = PictureFromBitmap(*handle->GetBitmap());
  EXPECT_TRUE(DrawnAt(picture, 100, 100));
  EXPECT_GT(DrawnShare(picture), 0.1);

  auto missing = previews->GetModelPreviewBitmap("data\\accessory\\garden\\gone.cxm");
  EXPECT_TRUE(missing->entry().failed);
  EXPECT_FALSE(fs::exists(programNative() / "data/accessory/garden/preview/preview_gone.dds"));
}

// A flat slab is seen from straight above and fills the picture; a thin post is scaled up
// and framed from the side, background on both sides of it.
TEST_F(ModelPreviewTest, FlatModelsFromAboveThinOnesFromTheSide) {
  ModelPictureOptions small;
  small.renderSize = 400;
  std::unique_ptr<Model> slab = BoxModel({200, 5, 200});
  const ScratchImage top = RenderModelPicture("", slab.get(), small);
  ASSERT_EQ(top.width(), 200u);
  EXPECT_GT(DrawnShare(top), 0.7);

  std::unique_ptr<Model> post = BoxModel({2, 100, 2});
  const ScratchImage side = RenderModelPicture("", post.get(), small);
  ASSERT_FALSE(side.IsEmpty());
  EXPECT_TRUE(DrawnAt(side, 100, 100));
  EXPECT_FALSE(DrawnAt(side, 30, 100));
  EXPECT_FALSE(DrawnAt(side, 170, 100));
}

// A model of one transparent mesh is drawn at least 20 % opaque and fully glossy, so a
// nearly clear pane looks like a pane of those values; the model given is not changed.
TEST_F(ModelPreviewTest, GlassOnlyModelsStayVisible) {
  auto pane = [](float alpha, float gloss) {
    std::unique_ptr<Model> model = BoxModel({100, 100, 10});
    std::vector<Mesh*> meshes;
    model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    auto glass = std::make_shared<Material>(*meshes[0]->GetMaterial());
    glass->shader = kAlphaMeshShader;
    glass->color = {0.1f, 0.2f, 0.9f, alpha};
    glass->pbr[0] = glass->pbr[1] = gloss;
    glass->pbr[2] = 0.0f;
    meshes[0]->SetMaterial(glass);
    return model;
  };
  ModelPictureOptions small;
  small.renderSize = 400;
  std::unique_ptr<Model> clear = pane(0.02f, 0.3f);
  std::unique_ptr<Model> shown = pane(0.2f, 1.0f);
  const ScratchImage a = RenderModelPicture("", clear.get(), small);
  const ScratchImage b = RenderModelPicture("", shown.get(), small);
  ASSERT_FALSE(a.IsEmpty());
  ASSERT_FALSE(b.IsEmpty());
  const size_t at = (100 * 200 + 100) * 4;
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(a.Level(0)[at + c], b.Level(0)[at + c], 3) << c;
  std::vector<Mesh*> meshes;
  clear->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  EXPECT_EQ(meshes[0]->GetMaterial()->color.w, 0.02f);
}

// A sky style without a preview is drawn at 9, 18 and 21 o'clock side by side over a lawn,
// and stored; the lawn shows at the bottom of each cell.
TEST_F(ModelPreviewTest, SkyStylesAreDrawnAsStripsOfThreeHours) {
  fs::create_directories(programNative() / "data/sky/style");
  fs::copy_file(fs::path(CALDRIX_SOURCE_DIR) / "data/sky/style/Sky1.jpg",
                programNative() / "data/sky/style/Sky1.jpg");
  auto handle = previews->GetStylePreviewBitmap("data\\sky\\style\\Sky1.jpg");
  ASSERT_NE(handle->GetBitmap(), nullptr);
  EXPECT_EQ(handle->GetWidth(), 600);
  EXPECT_EQ(handle->GetHeight(), 200);
  EXPECT_TRUE(fs::exists(programNative() / "data/sky/style/preview/preview_Sky1.dds"));
  for (int cell = 0; cell < 3; ++cell) {
    const platform::Color lawn = handle->GetBitmap()->Pixel(cell * 200 + 100, 196);
    EXPECT_GT(lawn.g, lawn.b) << cell;
  }
}

// The camera window draws the model alone through its camera, holding a reference on it.
TEST_F(ModelPreviewTest, CameraWindowRendersItsModel) {
  std::unique_ptr<Model> box = BoxModel({100, 100, 100});
  CameraWindow window;
  window.SetModel(box.get());
  EXPECT_EQ(box->refCount(), 1);
  window.camera.view.SetLookAt({150, 200, -300}, {0, 50, 0}, {0, 1, 0});
  window.camera.world = window.camera.view;
  window.camera.world.Invert();
  const platform::Image frame = window.Render(96, 64);
  ASSERT_EQ(frame.width(), 96);
  ASSERT_EQ(frame.height(), 64);
  const ScratchImage picture = PictureFromBitmap(frame);
  EXPECT_TRUE(DrawnAt(picture, 48, 32));
  EXPECT_FALSE(DrawnAt(picture, 2, 62));
  window.SetModel(nullptr);
  EXPECT_EQ(box->refCount(), 0);
}

}  // namespace
}  // namespace caldrix
