// The 3D label's picture against the view's own picture export from the same camera, over a
// small design of boxes on the ground (llvmpipe).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "annotation/cad3dlabel.h"
#include "annotation/registertypes.h"
#include "foundation/math/angles.h"
#include "materials/objectpictures.h"
#include "persist/nativepath.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/testobject.h"
#include "render/textures/scratchimage.h"
#include "support/tempdir.h"
#include "view/view.h"
#include "view/viewfixture.h"

namespace caldrix::test {
namespace {

class LabelViewTest : public ObjectPictureTest<&RegisterAnnotation> {
 protected:
  void SetUp() override {
    platform::testkit::App();
    ObjectPictureTest::SetUp();
    view_.SetViewport(&viewport_);
  }
  void TearDown() override {
    if (label_) table.QueueDelete(label_);
    table.FlushDeletes();
    ObjectPictureTest::TearDown();
  }

  // Not drawn itself: the pictures show only the design.
  Cad3DLabel* label_ = nullptr;

  FakeViewHost host_;
  FakeViewport viewport_;
  View view_{host_};
  std::vector<std::unique_ptr<Mesh>> boxes_;
  TempDir dir_;
};

// Both pictures show the same boxes in the same places and light: most pixels nearly alike,
// the rest along edges and in the effects the small picture does without.
TEST_F(LabelViewTest, TheLabelsPictureMatchesTheViewsExportOfItsCamera) {
  auto* label = dynamic_cast<Cad3DLabel*>(table.CreateObject(Cad3DLabel::TypeId));
  ASSERT_NE(label, nullptr);
  label_ = label;
  label->SetupFromTool({{0, 0, 0}, {300, 0, 300}, {0, 0, 600}}, {0, 0, 0},
                       GetPropTemplate(Cad3DLabel::TypeId));
  label->Update();
  label->cameraPosition = {0, 60, 600};
  label->heading = 20.0f;
  label->pitch = 14.0f;
  const float heading = -label->heading * 3.14159265f / 180.0f;
  const float pitch = label->pitch * 3.14159265f / 180.0f;
  Point3 ahead;
  PointAhead(ahead, label->cameraPosition, heading, pitch);
  // Three boxes ahead of the camera: one in the middle, one to each side, at their distances.
  Point3 forward = ahead - label->cameraPosition;
  forward.y = 0.0f;
  forward.Normalize();
  const Point3 side{-forward.z, 0.0f, forward.x};
  const struct {
    float distance, across, half, height;
  } kBoxes[] = {{260, 60, 25, 40}, {300, -20, 40, 90}, {420, -150, 50, 140}};
  for (const auto& b : kBoxes) {
    const Point3 c = label->cameraPosition + forward * b.distance + side * b.across;
    boxes_.push_back(MakeBox({c.x - b.half, 0, c.z - b.half}, {c.x + b.half, b.height, c.z + b.half}));
    items_.meshes.push_back(boxes_.back().get());
  }
  options_ = SunOptions(10.0f);
  RenderPass::Apply(&Device()->DefaultPass());

  constexpr int kWidth = 128;
  constexpr int kHeight = 96;
  view_.SetCamera(View::kPerspective, label->cameraPosition, ahead);
  view_.SetViewKind(View::kPerspective, true);
  const ScratchImage picture = label->RenderCameraView(kWidth, kHeight);
  ASSERT_EQ(picture.width(), static_cast<uint32_t>(kWidth));
  ASSERT_EQ(picture.height(), static_cast<uint32_t>(kHeight));
  const std::string path = PortableFromNative(dir_.path() / "view.png");
  ASSERT_TRUE(view_.SaveViewImage(path, kWidth, kHeight));
  const std::string bytes = TempDir::Read(dir_.path() / "view.png");
  const platform::Image exported = platform::Image::Decode(bytes.data(), bytes.size());
  ASSERT_EQ(exported.width(), kWidth);
  ASSERT_EQ(exported.height(), kHeight);

  // The label keeps the scene's linear colour (its frame's texture is encoded for the screen
  // with the rest of the frame); the file holds the encoded picture. The label's picture
  // leaves the sky clear: only the design is compared.
  const bool bgra = picture.format() == pixelformat::kB8G8R8A8Unorm;
  const auto pixels = picture.Level(0);
  const auto encoded = [](int linear) {
    return static_cast<int>(std::lround(255.0 * std::pow(linear / 255.0, 1.0 / 2.2)));
  };
  int compared = 0;
  int near = 0;
  long total = 0;
  int boxPixels = 0;
  const platform::Color ground = exported.Pixel(kWidth / 2, kHeight - 1);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p =
          &pixels[static_cast<size_t>(y) * picture.RowPitch(0) + static_cast<size_t>(x) * 4];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      const int ours[3] = {encoded(bgra ? p[2] : p[0]), encoded(p[1]), encoded(bgra ? p[0] : p[2])};
      const platform::Color e = exported.Pixel(x, y);
      const int theirs[3] = {e.r, e.g, e.b};
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(ours[c] - theirs[c]);
        worst = std::max(worst, d);
        total += d;
      }
      ++compared;
      near += worst <= 16;
      boxPixels += std::abs(e.r - ground.r) > 24;
    }
  }
  // The design fills much of the picture, and the boxes a good part of it.
  ASSERT_GE(compared, kWidth * kHeight / 3);
  EXPECT_GT(boxPixels, kWidth * kHeight / 20);
  EXPECT_GE(near, compared * 9 / 10);
  EXPECT_LE(total / (compared * 3), 6);
}

}  // namespace
}  // namespace caldrix::test
