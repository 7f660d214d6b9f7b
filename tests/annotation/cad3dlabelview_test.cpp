// The 3D label's picture against the view's own picture export from the same camera, over a
// small design of boxes on the ground (llvmpipe).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "annotation/cad3dlabel.h"
#include "annotation/registertypes.h"
#include "foundation/math/angles.h"
#include "materials/objectpictures.h"
#include "persist/nativepath.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/testobject.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "support/tempdir.h"
#include "view/view.h"
#include "view/viewfixture.h"

namespace caldrix::test {
namespace {

struct Likeness {
  int compared = 0;   // pixels of the design in both pictures
  int near = 0;       // of them, within 16 on every channel
  long total = 0;     // the sum of the channel differences
  int boxPixels = 0;  // of them, where the export shows something other than the ground
};

// The label's picture against the export in the columns left of `xEnd`.
// The label keeps the scene's linear colour (its frame's texture is encoded for the screen
// with the rest of the frame); the file holds the encoded picture. The label's picture
// leaves the sky clear: only the design is compared.
Likeness Compare(const ScratchImage& picture, const platform::Image& exported, int xEnd) {
  const bool bgra = picture.format() == pixelformat::kB8G8R8A8Unorm;
  const auto pixels = picture.Level(0);
  const auto encoded = [](int linear) {
    return static_cast<int>(std::lround(255.0 * std::pow(linear / 255.0, 1.0 / 2.2)));
  };
  Likeness like;
  const platform::Color ground = exported.Pixel(exported.width() / 2, exported.height() - 1);
  for (int y = 0; y < exported.height(); ++y) {
    for (int x = 0; x < xEnd; ++x) {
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
        like.total += d;
      }
      ++like.compared;
      like.near += worst <= 16;
      like.boxPixels += std::abs(e.r - ground.r) > 24;
    }
  }
  return like;
}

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

  struct BoxPlace {
    float distance, across, half, height;
  };

  // A label whose camera stands 60 above the ground looking 20 degrees aside and 14 down, and
  // boxes ahead of it at their distances and offsets across the view.
  Cad3DLabel* MakeLabelAndBoxes(std::span<const BoxPlace> places) {
    auto* label = dynamic_cast<Cad3DLabel*>(table.CreateObject(Cad3DLabel::TypeId));
    if (!label) return nullptr;
    label_ = label;
    label->SetupFromTool({{0, 0, 0}, {300, 0, 300}, {0, 0, 600}}, {0, 0, 0},
                         GetPropTemplate(Cad3DLabel::TypeId));
    label->Update();
    label->cameraPosition = {0, 60, 600};
    label->heading = 20.0f;
    label->pitch = 14.0f;
    const float heading = -label->heading * 3.14159265f / 180.0f;
    const float pitch = label->pitch * 3.14159265f / 180.0f;
    PointAhead(ahead_, label->cameraPosition, heading, pitch);
    Point3 forward = ahead_ - label->cameraPosition;
    forward.y = 0.0f;
    forward.Normalize();
    const Point3 side{-forward.z, 0.0f, forward.x};
    for (const BoxPlace& b : places) {
      const Point3 c = label->cameraPosition + forward * b.distance + side * b.across;
      boxes_.push_back(
          MakeBox({c.x - b.half, 0, c.z - b.half}, {c.x + b.half, b.height, c.z + b.half}));
      items_.meshes.push_back(boxes_.back().get());
    }
    options_ = SunOptions(10.0f);
    RenderPass::Apply(&Device()->DefaultPass());
    return label;
  }

  void LookThroughLabel(const Cad3DLabel& label) {
    view_.SetCamera(View::kPerspective, label.cameraPosition, ahead_);
    view_.SetViewKind(View::kPerspective, true);
  }

  // The view's own export of the label's camera, `width` by `height`.
  platform::Image ExportThroughView(const Cad3DLabel& label, int width, int height) {
    LookThroughLabel(label);
    const std::string path = PortableFromNative(dir_.path() / "view.png");
    if (!view_.SaveViewImage(path, width, height)) return {};
    const std::string bytes = TempDir::Read(dir_.path() / "view.png");
    return platform::Image::Decode(bytes.data(), bytes.size());
  }

  Point3 ahead_;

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
  // One in the middle, one to each side.
  const BoxPlace kBoxes[] = {{260, 60, 25, 40}, {300, -20, 40, 90}, {420, -150, 50, 140}};
  Cad3DLabel* label = MakeLabelAndBoxes(kBoxes);
  ASSERT_NE(label, nullptr);

  constexpr int kWidth = 128;
  constexpr int kHeight = 96;
  LookThroughLabel(*label);
  const ScratchImage picture = label->RenderCameraView(kWidth, kHeight);
  ASSERT_EQ(picture.width(), static_cast<uint32_t>(kWidth));
  ASSERT_EQ(picture.height(), static_cast<uint32_t>(kHeight));
  const platform::Image exported = ExportThroughView(*label, kWidth, kHeight);
  ASSERT_EQ(exported.width(), kWidth);
  ASSERT_EQ(exported.height(), kHeight);

  const Likeness all = Compare(picture, exported, kWidth);
  // The design fills much of the picture, and the boxes a good part of it.
  ASSERT_GE(all.compared, kWidth * kHeight / 3);
  EXPECT_GT(all.boxPixels, kWidth * kHeight / 20);
  EXPECT_GE(all.near, all.compared * 9 / 10);
  EXPECT_LE(all.total / (all.compared * 3), 6);
}

// A box at the picture's left edge, with the main view turned away from the label's camera:
// the label's picture still shows it where the export of the label's camera does.
TEST_F(LabelViewTest, ABoxAtTheEdgeOfTheLabelsPictureIsDrawn) {
  const BoxPlace kBoxes[] = {{300, 225, 30, 120}};
  Cad3DLabel* label = MakeLabelAndBoxes(kBoxes);
  ASSERT_NE(label, nullptr);
  constexpr int kWidth = 128;
  constexpr int kHeight = 96;
  const platform::Image exported = ExportThroughView(*label, kWidth, kHeight);
  view_.SetCamera(View::kPerspective, label->cameraPosition, label->cameraPosition * 2.0f - ahead_);
  view_.SetViewKind(View::kPerspective, true);
  const ScratchImage picture = label->RenderCameraView(kWidth, kHeight);
  ASSERT_EQ(picture.width(), static_cast<uint32_t>(kWidth));
  ASSERT_EQ(exported.width(), kWidth);
  ASSERT_EQ(exported.height(), kHeight);
  // The left quarter, where the box stands: its pixels as the export has them.
  const Likeness left = Compare(picture, exported, kWidth / 4);
  ASSERT_GE(left.compared, kWidth * kHeight / 8);
  EXPECT_GT(left.boxPixels, kWidth * kHeight / 300);
  EXPECT_GE(left.near, left.compared * 9 / 10);
}

// The picture's bytes hold linear colour: the frame's texture samples them as they are, not as
// sRGB, or the frame would show the design darker than the export of its camera.
TEST_F(LabelViewTest, TheFrameSamplesThePictureAsLinearColour) {
  const BoxPlace kBoxes[] = {{300, -20, 40, 90}};
  Cad3DLabel* label = MakeLabelAndBoxes(kBoxes);
  ASSERT_NE(label, nullptr);
  LookThroughLabel(*label);
  label->SetSelected(true);
  label->Update();
  ASSERT_TRUE(label->ShowsPicture());
  ASSERT_NE(label->picture(), nullptr);
  ASSERT_TRUE(label->picture()->view);
  EXPECT_EQ(label->picture()->view->GetFormat(), platform::gpu::Format::kR8G8B8A8Unorm);
}

}  // namespace
}  // namespace caldrix::test
