#include "view/viewimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderdevicestateguard.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "render/probemgr.h"
#include "render/renderinputs.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planmeshshader.h"
#include "render/shaders/shadertable.h"
#include "render/testobject.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"
#include "scene/planshadows.h"
#include "support/tempdir.h"
#include "ui/progressdlg.h"
#include "ui/uitestwindows.h"
#include "view/scenecube.h"
#include "view/viewfixture.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
namespace gpu = platform::gpu;
namespace pf = pixelformat;

// The plan shader's mesh entry, which draws flat quads in one colour.
constexpr int kPlanMesh = 104;

// A square marker of `side` inches on the ground around (x, z), in one colour.
class Marker {
 public:
  Marker(float x, float z, float side, Float4 colour) : colour_(colour) {
    GpuMeshVertex v[4];
    const float h = side / 2.0f;
    const float corners[4][2] = {{x - h, z - h}, {x + h, z - h}, {x + h, z + h}, {x - h, z + h}};
    for (int i = 0; i < 4; ++i) {
      v[i].x = corners[i][0];
      v[i].z = corners[i][1];
      v[i].ny = 1.0f;
    }
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    geom_ = std::make_unique<MeshRenderGeom>(v, 4, indices, 6, nullptr, nullptr, nullptr, false);
  }
  // A quad through four corners anywhere, lit as the ground is (its normal up).
  Marker(const std::array<Point3, 4>& corners, Float4 colour) : colour_(colour) {
    GpuMeshVertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i].x = corners[static_cast<size_t>(i)].x;
      v[i].y = corners[static_cast<size_t>(i)].y;
      v[i].z = corners[static_cast<size_t>(i)].z;
      v[i].ny = 1.0f;
    }
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    geom_ = std::make_unique<MeshRenderGeom>(v, 4, indices, 6, nullptr, nullptr, nullptr, false);
  }
  void Queue() const {
    auto* item = static_cast<MeshItem*>(GetShader(kPlanMesh)->TakeItem());
    MeshDrawRequest request;
    request.shader = kPlanMesh;
    MeshShading shading;
    shading.colour = colour_;
    shading.cull = false;
    request.shading = &shading;
    item->Setup(request);
    item->geom = geom_.get();
    const TempBufferSlice slice =
        Device()->VertexTemporaries().Append(&item->record, sizeof(MeshInstanceRecord));
    item->instanceBuffer = slice.buffer;
    item->instanceOffset = slice.offset;
    item->instanceCount = 1;
    GetShader(kPlanMesh)->Append(item);
  }

 private:
  Float4 colour_;
  std::unique_ptr<MeshRenderGeom> geom_;
};

class ViewImageTest : public ViewTest {
 protected:
  static void SetUpTestSuite() { device_ = MakeSuiteDevice(); }
  static void TearDownTestSuite() { ReleaseSuiteDevice(device_); }
  void SetUp() override {
    ViewTest::SetUp();
    GetRenderInputs().environmentReady = true;
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return kAnswerOk;
    });
    // The plan shows z 1100 .. 1900 (its eye height 400 is half the height shown).
    view.SetCamera(View::kPlan, {1500, 400, 1500}, {1500, 0, 1500});
    SetFrameQueue([this] {
      for (const Marker* marker : markers) marker->Queue();
      if (onFrame) onFrame();
    });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    SetMessagePresenter(nullptr);
    device_->simulateRemoval = false;
    ViewTest::TearDown();
  }

  static platform::Image Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::Image::Decode(bytes.data(), bytes.size());
  }
  std::string PathOf(const char* name) const { return PortableFromNative(dir_.path() / name); }
  std::filesystem::path NativeOf(const char* name) const { return dir_.path() / name; }

  static inline RenderDevice* device_ = nullptr;
  ProgramData data_;
  FakeUiHost app_;
  TempDir dir_;
  std::vector<const Marker*> markers;
  std::function<void()> onFrame;
  std::vector<std::string> messages;
};

// A 2000 x 1000 plan picture at the plan's zoom shows 1600 x 800 inches: a marker 40 inches
// wide is 50 pixels wide and high, and one 700 inches left of the centre still shows, at the
// place the scale puts it.
TEST_F(ViewImageTest, APlanPictureTwiceAsWideShowsTwiceTheWidthAtTheSameZoom) {
  const Marker centre(1500, 1500, 40, {1, 0, 0, 1});
  const Marker left(800, 1500, 40, {0, 0, 1, 1});
  markers = {&centre, &left};
  const RenderPass* screenPass = CurrentPass();
  ASSERT_TRUE(view.SaveViewImage(PathOf("plan.png"), 2000, 1000));
  EXPECT_EQ(CurrentPass(), screenPass);
  EXPECT_FALSE(device_->highQualityMode);
  EXPECT_EQ(viewHost.ViewHost::WaitCursorCount(), 0);
  const platform::Image picture = Load(NativeOf("plan.png"));
  ASSERT_FALSE(picture.IsEmpty());
  ASSERT_EQ(picture.width(), 2000);
  ASSERT_EQ(picture.height(), 1000);
  auto red = [&](int x, int y) {
    const platform::Color c = picture.Pixel(x, y);
    return c.r > 200 && c.g < 60 && c.b < 60;
  };
  auto blue = [&](int x, int y) {
    const platform::Color c = picture.Pixel(x, y);
    return c.b > 200 && c.r < 60 && c.g < 60;
  };
  // The centre marker spans x 975 .. 1025 and y 475 .. 525.
  EXPECT_TRUE(red(1000, 500));
  EXPECT_TRUE(red(978, 500));
  EXPECT_TRUE(red(1022, 500));
  EXPECT_TRUE(red(1000, 478));
  EXPECT_TRUE(red(1000, 522));
  EXPECT_FALSE(red(970, 500));
  EXPECT_FALSE(red(1000, 470));
  // (800 - 700) / 1600 * 2000 = 125.
  EXPECT_TRUE(blue(125, 500));
  EXPECT_FALSE(blue(95, 500));
  // Elsewhere the export's white.
  const platform::Color corner = picture.Pixel(400, 100);
  EXPECT_GT(corner.r, 240);
  EXPECT_GT(corner.b, 240);
  EXPECT_EQ(corner.a, 255);
}

// A one-pixel line strip through world points on the ground, in one colour.
void QueueLine(std::initializer_list<Point3> points, uint32_t packed) {
  constexpr int kLineStrip = 69;
  const std::vector<Point3> vertices(points);
  const TempBufferSlice slice = Device()->VertexTemporaries().Append(
      vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(Point3)));
  static_cast<LineStripShader*>(GetShader(kLineStrip))
      ->AddItem(slice, static_cast<uint32_t>(vertices.size()), packed);
}

int LargestChannelDifference(const platform::Image& a, const platform::Image& b, int x, int y) {
  const platform::Color p = a.Pixel(x, y);
  const platform::Color q = b.Pixel(x, y);
  return std::max(
      {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

// A picture drawn in tiles (some overlapping, for the size does not divide evenly) is the
// picture drawn whole: markers and one-pixel lines that cross the tiles' edges, with the
// accumulation's jitter, join without seams. A plan showing something animated (the photo's
// water, which reads beyond its pixel) is drawn again whole; the perspective is always whole.
TEST_F(ViewImageTest, APictureDrawnInTilesIsThePictureDrawnWhole) {
  constexpr int kWidth = 301;
  constexpr int kHeight = 203;
  const Marker centre(1500, 1500, 130, {1, 0, 0, 1});
  const Marker corner(1040, 1180, 90, {0, 0.6f, 0, 1});
  markers = {&centre, &corner};
  bool animated = false;
  int frames = 0;
  onFrame = [&] {
    ++frames;
    QueueLine({{1000, 0, 1150}, {2000, 0, 1850}}, 0xFF202020u);
    QueueLine({{1150, 0, 1300}, {1900, 0, 1310}, {1905, 0, 1700}}, 0xFFC03000u);
    if (animated) Device()->pictureAnimated = true;
  };
  struct Case {
    const char* name;
    int kind;
    bool animated;
  };
  for (const Case& c : {Case{"plan", View::kPlan, false}, Case{"animated plan", View::kPlan, true},
                        Case{"perspective", View::kPerspective, false}}) {
    SCOPED_TRACE(c.name);
    animated = c.animated;
    if (c.kind == View::kPerspective) {
      view.SetCamera(View::kPerspective, {1500, 500, 700}, {1500, 0, 1500});
      view.SetViewKind(View::kPerspective, true);
    }
    SetViewImageTileEdge(0);
    // Both pictures start from the same environment: none captured yet (a perspective
    // picture's first frame captures it, and those frames count too).
    ReleaseEnvironmentProbes();
    frames = 0;
    ASSERT_TRUE(view.SaveViewImage(PathOf("whole.png"), kWidth, kHeight));
    const int wholeFrames = frames;
    SetViewImageTileEdge(128);
    ReleaseEnvironmentProbes();
    frames = 0;
    const bool saved = view.SaveViewImage(PathOf("tiled.png"), kWidth, kHeight);
    SetViewImageTileEdge(1024);
    ASSERT_TRUE(saved);
    // Each tile is a whole accumulation of its own; the animated plan's whole picture comes after.
    const int tileCount =
        c.kind == View::kPlan ? static_cast<int>(PictureTiles(kWidth, kHeight, 128).size()) : 1;
    EXPECT_EQ(frames, wholeFrames * (tileCount + (c.animated ? 1 : 0)));
    const platform::Image whole = Load(NativeOf("whole.png"));
    const platform::Image tiled = Load(NativeOf("tiled.png"));
    ASSERT_EQ(tiled.width(), kWidth);
    ASSERT_EQ(tiled.height(), kHeight);
    if (c.kind == View::kPlan) {
      // The plan shows the red marker at the centre.
      const platform::Color middle = whole.Pixel(kWidth / 2, kHeight / 2);
      EXPECT_GT(middle.r, 150);
      EXPECT_LT(middle.g, 90);
    }
    int unlike = 0;
    int worst = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int difference = LargestChannelDifference(whole, tiled, x, y);
        worst = std::max(worst, difference);
        if (difference > 12) ++unlike;
      }
    }
    EXPECT_LE(unlike, kWidth * kHeight / 50) << "largest difference " << worst;
    // Along the tiles' seams (x 101, 200 and y 101) nothing differs visibly.
    int seamUnlike = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x : {100, 101, 199, 200, 201})
        if (LargestChannelDifference(whole, tiled, x, y) > 12) ++seamUnlike;
    for (int x = 0; x < kWidth; ++x)
      for (int y : {100, 101, 102})
        if (LargestChannelDifference(whole, tiled, x, y) > 12) ++seamUnlike;
    EXPECT_EQ(seamUnlike, 0);
  }
}

// A box standing on the ground that draws its mesh in whatever pass is current.
class ShadowBox : public RenderTestObject {
 public:
  ShadowBox(Point3 lo, Point3 hi)
      : RenderTestObject(MakeBox3(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z)), mesh_(MakeBox(lo, hi)) {}
  void Draw() override {
    DrawMesh(*mesh_, this, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  }

 private:
  std::unique_ptr<Mesh> mesh_;
};

// The view's own frame of the plan (the interactive pass) at `width` x `height` with the
// camera and zoom an export of that size uses, as the bytes of an sRGB picture.
ScratchImage RenderViewFrame(View& view, int width, int height) {
  gpu::Texture texture;
  gpu::View target;
  gpu::View picture;
  EXPECT_TRUE(CheckGpuResult(
      CreateTextureWithViews(gpu::Format::kR8G8B8A8UnormSrgb, static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height), &texture, &target, &picture, nullptr,
                             false, 0, nullptr, 0, 0),
      "test", __LINE__));
  RenderTargetSet set(width, height, &target, true);
  view.PrepareViewport(View::kPlan);
  const ViewRecord& rec = view.CurrentRecord();
  Matrix projection;
  const float e = rec.eye.y;
  projection.m[0][0] = static_cast<float>(height) / (e * static_cast<float>(width));
  projection.m[1][1] = 1.0f / e;
  projection.m[2][2] = 1.0f / (rec.pass.farPlane - rec.pass.nearPlane);
  projection.m[3][2] = rec.pass.nearPlane / (rec.pass.nearPlane - rec.pass.farPlane);
  RenderPassParams params;
  params.kind = kPassPlan;
  params.mask = kRenderInteractive;
  params.targetSet = &set;
  params.camera = {view.camera().view, view.camera().inverseView};
  params.projection = projection;
  params.fieldOfView = rec.pass.fieldOfView;
  params.nearPlane = rec.pass.nearPlane;
  params.farPlane = rec.pass.farPlane;
  RenderPass pass(params);
  RenderPassScope previous;
  RenderPass::Apply(&pass);
  EXPECT_TRUE(Device()->RenderFrame(nullptr, 0xffffffffu, nullptr));
  return ReadBackTexture(picture, false, "view frame");
}

// Plan shadows show in a plan picture drawn in tiles as in the view's own frame: the box's
// shadow as dark and in the same place, the ground beside it as it is, the picture opaque.
TEST_F(ViewImageTest, APlanPictureDrawnInTilesShowsThePlanShadowsAsTheView) {
  constexpr int kWidth = 301;
  constexpr int kHeight = 203;
  ShadowBox box({1400, 0, 1400}, {1600, 60, 1600});
  box.advFlags |= Object::kAdvOwnPlanShadowSize;
  box.planShadowOffset = 80.0f;
  Settings shadowSettings;
  shadowSettings.PlanShadowsEnabled = true;
  shadowSettings.PlanShadowDarkness = 45;
  shadowSettings.PlanShadowsUseCustomDir = true;
  shadowSettings.PlanShadowsCustomDir = 0;
  std::vector<Object*> casters = {&box};
  PlanShadows shadows;
  PlanShadows::FrameInputs inputs;
  inputs.renderOrder = &casters;
  inputs.settings = &shadowSettings;
  inputs.now = 100.0f;
  onFrame = [&] {
    box.Draw();
    shadows.Draw(inputs);
  };
  // The view waits for a quiet second before it shows the shadows: its frame once they show.
  RenderViewFrame(view, kWidth, kHeight);
  shadows.MarkDirty(inputs.now - 5.0f, 0.0f);
  const ScratchImage screen = RenderViewFrame(view, kWidth, kHeight);
  ASSERT_FALSE(screen.IsEmpty());
  SetViewImageTileEdge(128);
  const bool saved = view.SaveViewImage(PathOf("shadows.png"), kWidth, kHeight);
  SetViewImageTileEdge(1024);
  ASSERT_TRUE(saved);
  const platform::Image picture = Load(NativeOf("shadows.png"));
  ASSERT_EQ(picture.width(), kWidth);
  // The plan shows x 907 .. 2093 and z 1100 .. 1900, 800 / 203 inches to the pixel.
  const float inchesPerPixel = 800.0f / static_cast<float>(kHeight);
  auto column = [&](float x) { return static_cast<int>((x - 907.0f) / inchesPerPixel); };
  auto screenRed = [&](int x, int y) {
    return static_cast<int>(screen.Level(0)[static_cast<size_t>((y * kWidth + x) * 4)]);
  };
  const int row = kHeight / 2;
  struct Spot {
    const char* what;
    float x;
    bool shadow;
  };
  const Spot spots[] = {{"in the shadow", 1640.0f, true},
                        {"ground on the sunny side", 1340.0f, false},
                        {"ground beyond the shadow", 1800.0f, false}};
  // The picture is opaque throughout: a shadowed plan written with its alpha channel must not
  // turn transparent (viewers show that as an empty, white picture).
  int transparent = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (picture.Pixel(x, y).a != 255) ++transparent;
  EXPECT_EQ(transparent, 0);
  const int ground = screenRed(10, 10);
  ASSERT_GT(ground, 200);
  EXPECT_NEAR(picture.Pixel(10, 10).r, ground, 3);
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    const int x = column(spot.x);
    const int onScreen = screenRed(x, row);
    if (spot.shadow)
      EXPECT_LE(onScreen, ground * 8 / 10);
    else
      EXPECT_NEAR(onScreen, ground, 3);
    EXPECT_NEAR(picture.Pixel(x, row).r, onScreen, 12);
  }
}

// A picture filter stylises the export: the red marker loses most of its colour under the
// pencil (a drawing in grey, at 0.7 strength) and stays red as a watercolour; no filter leaves
// it red.
TEST_F(ViewImageTest, APictureFilterStylisesTheExport) {
  const Marker centre(1500, 1500, 120, {1, 0, 0, 1});
  markers = {&centre};
  struct Case {
    int filter;
    bool red;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{3, true}}) {
    SCOPED_TRACE(c.filter);
    ASSERT_TRUE(view.SaveViewImage(PathOf("filtered.png"), 200, 100, false, c.filter));
    const platform::Image picture = Load(NativeOf("filtered.png"));
    ASSERT_FALSE(picture.IsEmpty());
    const platform::Color middle = picture.Pixel(100, 50);
    EXPECT_EQ(middle.r > middle.g + 60 && middle.r > middle.b + 60, c.red);
  }
}

// The view saved to a ".pdf" is one page, 96 pixels to the inch, that shows what the ".png"
// of the same view shows: pixel for pixel away from edges, where the PDF renderer's own
// sampling of the page may blend neighbours.
TEST_F(ViewImageTest, APdfOfTheViewShowsThePicture) {
  const Marker centre(1500, 1500, 200, {1, 0, 0, 1});
  const Marker left(1100, 1300, 120, {0, 0, 1, 1});
  markers = {&centre, &left};
  ASSERT_TRUE(view.SaveViewImage(PathOf("view.png"), 240, 120));
  ASSERT_TRUE(view.SaveViewImage(PathOf("view.pdf"), 240, 120));
  platform::PdfStatus status;
  const std::unique_ptr<platform::PdfDocument> doc =
      platform::PdfDocument::Open(NativeOf("view.pdf").string(), &status);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->PageCount(), 1);
  EXPECT_DOUBLE_EQ(doc->PageWidth(0), 180);
  EXPECT_DOUBLE_EQ(doc->PageHeight(0), 90);
  const platform::Image page = doc->Render(0, 96, 96, 0, 0, 240, 120);
  const platform::Image picture = Load(NativeOf("view.png"));
  ASSERT_EQ(page.size(), picture.size());
  int worst = 0, compared = 0;
  for (int y = 1; y + 1 < 120; ++y)
    for (int x = 1; x + 1 < 240; ++x) {
      bool flat = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          flat = flat && picture.Pixel(x + dx, y + dy) == picture.Pixel(x, y);
      if (!flat) continue;
      ++compared;
      worst = std::max(worst, LargestChannelDifference(page, picture, x, y));
    }
  EXPECT_GT(compared, 20000);
  EXPECT_EQ(worst, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ViewImageTest, BadRequestsWriteNothing) {
  const struct {
    const char* name;
    const char* file;
    int width;
    int height;
    bool panorama;
  } cases[] = {
      {"a zero size", "zero.png", 0, 100, false},
      {"beyond the largest target", "huge.png", 100, 100000, false},
      {"a zero-sized panorama", "pano.jpg", 0, 0, true},
      {"an unknown extension", "picture.xyz", 64, 32, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(view.SaveViewImage(PathOf(c.file), c.width, c.height, c.panorama));
    EXPECT_FALSE(std::filesystem::exists(NativeOf(c.file)));
  }
  // An unwritable place (a file stands where the folder would be made) writes nothing.
  dir_.Write("blocker", "not a folder");
  EXPECT_FALSE(view.SaveViewImage(PathOf("blocker/x.png"), 64, 32));
  EXPECT_FALSE(std::filesystem::exists(NativeOf("blocker/x.png")));
  EXPECT_TRUE(messages.empty());
  // Missing folders are made, as for every picture written.
  EXPECT_TRUE(view.SaveViewImage(PathOf("missing/folder/x.png"), 64, 32));
}

// A panorama from inside a box whose walls are patches coloured by their direction from the
// camera (red along +X, green up, blue along +Z): the six views meet without seams, each
// direction lands where the 360-degree picture puts it, and the file tells viewers what it is.
TEST_F(ViewImageTest, APanoramaIsSeamlessAroundTheCameraAndSaysItIsOne) {
  const Point3 eye{1500, 500, 1500};
  view.SetCamera(View::kPerspective, eye, {1500, 500, 2500});
  view.SetViewKind(View::kPerspective, true);
  constexpr int kCells = 8;
  constexpr float kHalf = 1000;
  // Two triangles per patch, each patch in its own colour (packed red in the low byte).
  struct Patch {
    std::array<Point3, 6> corners;
    uint32_t packed;
  };
  std::vector<Patch> patches;
  // Each wall: the axis it faces along, and its two in-plane axes.
  const int walls[6][3] = {{0, 1, 2}, {0, 1, 2}, {1, 0, 2}, {1, 0, 2}, {2, 0, 1}, {2, 0, 1}};
  for (int w = 0; w < 6; ++w) {
    const float side = w % 2 == 0 ? kHalf : -kHalf;
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        const float step = 2 * kHalf / kCells;
        const float a[6] = {i * step, (i + 1) * step, (i + 1) * step,
                            i * step, (i + 1) * step, i * step};
        const float b[6] = {j * step, j * step,       (j + 1) * step,
                            j * step, (j + 1) * step, (j + 1) * step};
        Patch patch;
        float centre[3] = {};
        for (size_t k = 0; k < 6; ++k) {
          float p[3];
          p[walls[w][0]] = side;
          p[walls[w][1]] = a[k] - kHalf;
          p[walls[w][2]] = b[k] - kHalf;
          for (int n = 0; n < 3; ++n) centre[n] += p[n] / 6;
          patch.corners[k] = {eye.x + p[0], eye.y + p[1], eye.z + p[2]};
        }
        const float length =
            std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]);
        auto channel = [&](int n) {
          return static_cast<uint32_t>(std::lround(127.5f + 127.5f * centre[n] / length));
        };
        patch.packed = 0xFF000000u | channel(0) | (channel(1) << 8) | (channel(2) << 16);
        patches.push_back(patch);
      }
  }
  onFrame = [&] {
    auto* polygons = static_cast<PolyUIShader*>(GetShader(67));
    for (const Patch& patch : patches) {
      const TempBufferSlice slice = Device()->VertexTemporaries().Append(
          patch.corners.data(), static_cast<uint32_t>(sizeof(patch.corners)));
      polygons->AddItem(slice, TempBufferSlice{}, 6, patch.packed);
    }
  };
  SetPanoramaFaceSize(64);
  constexpr int kWidth = 256, kHeight = 128;
  const bool saved = view.SaveViewImage(PathOf("pano.jpg"), kWidth, kHeight, true);
  SetPanoramaFaceSize(SceneCubeRenderer::kFaceSize);
  ASSERT_TRUE(saved);
  std::ifstream in(NativeOf("pano.jpg"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const platform::Image picture = platform::Image::Decode(bytes.data(), bytes.size());
  if (const char* keep = std::getenv("CALDRIX_KEEP_PANORAMA")) std::ofstream(keep) << bytes;
  ASSERT_EQ(picture.width(), kWidth);
  ASSERT_EQ(picture.height(), kHeight);
  EXPECT_NE(bytes.find("<GPano:ProjectionType>equirectangular<"), std::string::npos);
  EXPECT_NE(bytes.find("<GPano:FullPanoWidthPixels>256<"), std::string::npos);
  EXPECT_NE(bytes.find("<GPano:FullPanoHeightPixels>128<"), std::string::npos);

  // Directions: the centre looks along +Z, a quarter right +X, the top row up.
  const platform::Color ahead = picture.Pixel(kWidth / 2, kHeight / 2);
  const platform::Color behind = picture.Pixel(2, kHeight / 2);
  const platform::Color right = picture.Pixel(kWidth * 3 / 4, kHeight / 2);
  const platform::Color left = picture.Pixel(kWidth / 4, kHeight / 2);
  const platform::Color up = picture.Pixel(kWidth / 2, 2);
  const platform::Color down = picture.Pixel(kWidth / 2, kHeight - 3);
  EXPECT_GT(ahead.b, behind.b + 80);
  EXPECT_GT(right.r, left.r + 80);
  EXPECT_GT(up.g, down.g + 80);
  // Across every seam between two views the colours go on: the four upright seams at headings
  // of 45 and 135 degrees either way, and the edges of the up and down views (elevation 45
  // degrees above and below each face's middle).
  auto difference = [&](int x0, int y0, int x1, int y1) {
    const platform::Color p = picture.Pixel(x0, y0);
    const platform::Color q = picture.Pixel(x1, y1);
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
  };
  for (int seam : {kWidth / 8, kWidth * 3 / 8, kWidth * 5 / 8, kWidth * 7 / 8})
    for (int y = kHeight * 3 / 8; y < kHeight * 5 / 8; y += 4)
      EXPECT_LE(difference(seam - 2, y, seam + 1, y), 40) << "upright seam " << seam << ", " << y;
  // Nor does a line show where the up and down views meet the others, anywhere along them.
  int worstStep = 0;
  for (int y = kHeight / 8; y < kHeight * 7 / 8; ++y)
    for (int x = 0; x < kWidth; ++x) worstStep = std::max(worstStep, difference(x, y, x, y + 1));
  EXPECT_LE(worstStep, 40);
  for (int x : {kWidth / 4, kWidth / 2, kWidth * 3 / 4, 4}) {
    EXPECT_LE(difference(x, kHeight / 4 - 2, x, kHeight / 4 + 1), 40) << "top seam " << x;
    EXPECT_LE(difference(x, kHeight * 3 / 4 - 2, x, kHeight * 3 / 4 + 1), 40)
        << "bottom seam " << x;
  }
}

TEST_F(ViewImageTest, CancelAndALostDeviceLeaveNoFileAndEverythingAsItWas) {
  device_->outputResolution = 300;
  const RenderPass* screenPass = CurrentPass();
  // Cancel pressed while the picture renders.
  onFrame = [] {
    for (platform::Wnd* w = platform::FocusWnd(); w; w = w->Parent()) {
      if (auto* progress = dynamic_cast<ProgressDlg*>(w)) {
        progress->SendCommand(platform::kIdCancel);
        return;
      }
    }
  };
  EXPECT_FALSE(view.SaveViewImage(PathOf("cancel.png"), 64, 32));
  EXPECT_FALSE(std::filesystem::exists(NativeOf("cancel.png")));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Tvorba obrázku zrušena");

  // The device removed while the GPU finishes: nothing is written.
  onFrame = [] { Device()->simulateRemoval = true; };
  EXPECT_FALSE(view.SaveViewImage(PathOf("lost.png"), 64, 32));
  EXPECT_FALSE(std::filesystem::exists(NativeOf("lost.png")));
  EXPECT_EQ(messages.size(), 1u);

  EXPECT_EQ(CurrentPass(), screenPass);
  EXPECT_FALSE(device_->highQualityMode);
  EXPECT_FALSE(device_->noAccumulation);
  EXPECT_EQ(device_->outputResolution, 96);  // the screen's, kept outside output mode
  EXPECT_EQ(viewHost.ViewHost::WaitCursorCount(), 0);
}

// With "RenderToFilePt" a perspective picture is path-traced: the device holds a tracer of the
// setting's samples during the frame, and none afterwards.
TEST_F(ViewImageTest, APathTracedPerspectivePictureRunsTheTracerDuringItsFrame) {
  view.SetCamera(View::kPerspective, {0, 600, -600}, {0, 0, 0});
  view.SetViewKind(View::kPerspective, true);
  settings.RenderToFilePt = true;
  settings.RenderToFilePtSamples = 8;
  int tracerSamples = 0;
  onFrame = [&] {
    if (device_->pathTracer) tracerSamples = device_->pathTracer->samples;
  };
  ASSERT_TRUE(view.SaveViewImage(PathOf("traced.png"), 48, 32));
  EXPECT_EQ(tracerSamples, 16);
  EXPECT_FALSE(device_->pathTracer);
  EXPECT_FALSE(Load(NativeOf("traced.png")).IsEmpty());
  settings.RenderToFilePt = false;
}

TEST(ViewImageHelpersTest, PathTracedSamplesStayBetween16And256) {
  EXPECT_EQ(PtSampleCount(8), 16);
  EXPECT_EQ(PtSampleCount(16), 16);
  EXPECT_EQ(PtSampleCount(100), 100);
  EXPECT_EQ(PtSampleCount(1000), 256);
}

// The sharpening: centre 20, neighbours -2, a twelfth of the sum, clamped; the border, and
// alpha, as they were.
TEST(ViewImageHelpersTest, TheSharpeningGivesKnownBytes) {
  ScratchImage image;
  ASSERT_TRUE(image.Initialize(pf::kR8G8B8A8Unorm, 3, 3));
  const uint8_t grey[9] = {10, 20, 30, 40, 120, 60, 70, 80, 250};
  std::span<uint8_t> pixels = image.Level(0);
  for (size_t i = 0; i < 9; ++i) {
    pixels[4 * i + 0] = grey[i];
    pixels[4 * i + 1] = static_cast<uint8_t>(255 - grey[i]);
    pixels[4 * i + 2] = 0;
    pixels[4 * i + 3] = 77;
  }
  SharpenViewImage(image);
  // Red: (20 * 120 - 2 * (20 + 40 + 60 + 80)) / 12 = 166. Green: (20 * 135 - 2 * (235 + 215 +
  // 195 + 175)) / 12 = 88. Blue stays 0.
  EXPECT_EQ(pixels[4 * 4 + 0], 166);
  EXPECT_EQ(pixels[4 * 4 + 1], 88);
  EXPECT_EQ(pixels[4 * 4 + 2], 0);
  EXPECT_EQ(pixels[4 * 4 + 3], 77);
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u}) EXPECT_EQ(pixels[4 * i], grey[i]) << i;
}

}  // namespace
}  // namespace caldrix::test
