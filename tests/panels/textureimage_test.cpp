#include "panels/textureimage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "panels/panelsfixture.h"
#include "platform/canvas.h"
#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

// A picture of the interface files, 800 x 600.
constexpr int kPictureId = 2238;
constexpr const char* kPicturePath = "data\\ui\\bitmaps\\2238.png";
// A background no picture pixel of the file has (0x00BBGGRR: pure green).
constexpr uint32_t kGreen = 0x00FF00;

// A parent that writes down the commands its children send.
class CommandParent : public platform::Wnd {
 public:
  struct Heard {
    int id;
    int code;
  };
  std::vector<Heard> heard;

 protected:
  void OnCommand(const platform::CommandEvent& event) override {
    heard.push_back({event.id, event.code});
  }
};

class TextureImageTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    parent_ = std::make_unique<CommandParent>();
    parent_->Create(frame_.get(), {0, 0, 300, 300}, 0, 0);
    parent_->Show(true);
  }
  void TearDown() override {
    parent_.reset();
    PanelTest::TearDown();
  }
  // A 200 x 100 picture window at (20, 30) of the parent.
  std::unique_ptr<TextureImage> Make(bool keepAspect, bool hover, uint32_t back, int id = 42) {
    auto image = std::make_unique<TextureImage>(keepAspect, hover, back);
    image->Create(parent_.get(), platform::Rect::FromSize(20, 30, 200, 100), id);
    return image;
  }
  // The colour at a pixel as 0x00BBGGRR.
  static uint32_t Pixel(const platform::Image& image, int x, int y) {
    return image.Pixel(x, y).ToColorRef();
  }

  std::unique_ptr<CommandParent> parent_;
};

TEST(FitPictureRectTest, KeepsTheAspectAndCentresAcrossTheFreeDirection) {
  struct Case {
    platform::Size picture;
    platform::Rect box;
    platform::Rect fitted;
  };
  const std::vector<Case> cases = {
      // Wider than the box: full width, centred vertically.
      {{400, 100}, {0, 0, 200, 200}, {0, 75, 200, 125}},
      // Taller: full height, centred across.
      {{100, 400}, {10, 10, 210, 210}, {85, 10, 135, 210}},
      // The same aspect fills the box.
      {{800, 600}, {0, 0, 400, 300}, {0, 0, 400, 300}},
      // A box whose height was rounded from the picture's proportions is filled.
      {{1000, 333}, {0, 0, 780, 260}, {0, 0, 780, 260}},
      {{333, 1000}, {0, 0, 260, 780}, {0, 0, 260, 780}},
      // One pixel more than that is not.
      {{1000, 333}, {0, 0, 780, 261}, {0, 1, 780, 260}},
      // A thin picture still gets a pixel.
      {{10000, 1}, {0, 0, 100, 100}, {0, 49, 100, 50}},
      // Nothing to fit: the box.
      {{0, 10}, {0, 0, 50, 40}, {0, 0, 50, 40}},
      {{10, 10}, {0, 0, 0, 40}, {0, 0, 0, 40}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPictureRect(c.picture, c.box), c.fitted)
        << c.picture.width << "x" << c.picture.height;
  }
}

TEST_F(TextureImageTest, APictureFileIsFittedWithItsAspectAndFramed) {
  auto image = Make(false, false, kGreen);
  EXPECT_TRUE(image->SetPicture(kPicturePath));
  // 800 x 600 into 200 x 100: 133 x 100, centred across.
  EXPECT_EQ(image->image().size(), (platform::Size{133, 100}));
  const platform::Image shown = platform::testkit::Grab(*image);
  EXPECT_EQ(Pixel(shown, 0, 0), GetThemeColors().DivLineColor);
  EXPECT_EQ(Pixel(shown, 20, 50), kGreen);
  EXPECT_NE(Pixel(shown, 100, 50), kGreen);
  // A file that is no picture leaves the background; an empty path clears the picture.
  EXPECT_FALSE(image->SetPicture("data\\ui\\bitmaps\\missing.png"));
  EXPECT_TRUE(image->image().IsEmpty());
  EXPECT_TRUE(image->SetPicture(kPicturePath));
  EXPECT_FALSE(image->SetPicture(""));
  EXPECT_TRUE(image->image().IsEmpty());
  EXPECT_EQ(Pixel(platform::testkit::Grab(*image), 100, 50), kGreen);
}

TEST_F(TextureImageTest, AProgramBitmapIsFittedOrStretched) {
  for (const bool keepAspect : {true, false}) {
    auto image = Make(keepAspect, false, kGreen);
    EXPECT_TRUE(image->SetImage(kPictureId));
    EXPECT_EQ(image->image().size(), (platform::Size{200, 100})) << keepAspect;
    // Fitted, the picture leaves the background at its sides; stretched it covers them.
    EXPECT_EQ(Pixel(image->image(), 10, 50) == kGreen, keepAspect);
    EXPECT_FALSE(image->SetImage(12345));
    EXPECT_TRUE(image->image().IsEmpty());
  }
}

TEST_F(TextureImageTest, PressesReachTheParent) {
  auto image = Make(false, false, 0);
  platform::testkit::Click(*image, {5, 6});
  platform::testkit::Click(*image, {7, 8}, platform::MouseButton::kRight);
  platform::testkit::Pump();
  ASSERT_EQ(parent_->heard.size(), 2u);
  EXPECT_EQ(parent_->heard[0].id, 42);
  EXPECT_EQ(parent_->heard[0].code, TextureImage::kClicked);
  EXPECT_EQ(parent_->heard[1].code, TextureImage::kRightClicked);
  // In the parent's client coordinates.
  EXPECT_EQ(image->rightClickPoint, (platform::Point{27, 38}));
}

TEST_F(TextureImageTest, TheHoverFrameShowsOnlyOverAnEnabledTrackingWindow) {
  auto image = Make(false, true, kGreen);
  const platform::Point inside = image->ClientToScreen({50, 50});
  const platform::Point outside = image->ClientToScreen({250, 50});
  image->UpdateHover(inside);
  EXPECT_TRUE(image->hover());
  EXPECT_EQ(Pixel(platform::testkit::Grab(*image), 2, 50), TextureImage::kHoverColor);
  image->UpdateHover(outside);
  EXPECT_FALSE(image->hover());
  EXPECT_EQ(Pixel(platform::testkit::Grab(*image), 2, 50), kGreen);
  image->Enable(false);
  image->UpdateHover(inside);
  EXPECT_FALSE(image->hover());
}

}  // namespace
}  // namespace caldrix
