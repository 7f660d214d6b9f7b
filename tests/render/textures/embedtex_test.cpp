#include "render/textures/embedtex.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/littleendian.h"
#include "foundation/log.h"
#include "persist/appservices.h"
#include "platform/testing/pdfmaker.h"
#include "platform/testing/testkit.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

TEST(EmbedTextureSizeTest, TheLongerSideStaysWithinTheLimit) {
  struct Case {
    int width, height;
    float aspect;
    int limit;
    int outWidth, outHeight;
  };
  for (const Case& c :
       {Case{3000, 1000, 3.0f, 2048, 2048, 683}, Case{1000, 3000, 1.0f / 3.0f, 2048, 683, 2048},
        Case{1500, 900, 1.0f, 2048, 1500, 900}, Case{9000, 10, 900.0f, 8192, 8192, 9},
        Case{0, 0, 1.0f, 2048, 1, 1}}) {
    int w = 0, h = 0;
    EmbedTextureSize(c.width, c.height, c.aspect, c.limit, &w, &h);
    EXPECT_EQ(w, c.outWidth) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.outHeight) << c.width << "x" << c.height;
  }
}

// An overlay container: header, one table entry holding `payload`, the 552-byte descriptor.
std::vector<uint8_t> Container(const std::string& payload, uint32_t kind, bool tableB = false) {
  std::vector<uint8_t> bytes(256);
  WriteLe32(bytes.data() + 0, 0x12427898);
  WriteLe32(bytes.data() + 4, 100);
  WriteLe32(bytes.data() + 24, 1);
  bytes[28] = tableB ? 1 : 0;
  const size_t table = tableB ? 144 : 32;
  WriteLe32(bytes.data() + table, 256);
  WriteLe32(bytes.data() + table + 4, static_cast<uint32_t>(payload.size()));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  const size_t descriptor = bytes.size();
  bytes.resize(descriptor + 600);
  WriteLe32(bytes.data() + descriptor, 0x48571923);
  WriteLe32(bytes.data() + descriptor + 4, 100);
  WriteLe32(bytes.data() + descriptor + 8, kind);
  return bytes;
}

class EmbedTextureTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    platform::testkit::App();
    DeviceTest::SetUpTestSuite();
  }
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    set_ = std::make_unique<RenderTargetSet>(64, 64, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPlan;
    params.targetSet = set_.get();
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    pdf_ = dir_.path() / "page.pdf";
    ASSERT_TRUE(platform::testkit::WriteTextPdf(pdf_, "CALDRIX"));
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }

  // Texel rows of the texture as RGBA bytes.
  std::vector<uint8_t> Read(const EmbeddedTexture& texture) {
    std::vector<std::byte> texels(static_cast<size_t>(texture.textureWidth) *
                                  static_cast<size_t>(texture.textureHeight) * 4);
    EXPECT_TRUE(gpu::ReadPixels(*texture.view(), 0, 0, texture.textureWidth, texture.textureHeight,
                                texels));
    std::vector<uint8_t> bytes(texels.size());
    std::memcpy(bytes.data(), texels.data(), texels.size());
    return bytes;
  }

  test::TempDir dir_;
  std::filesystem::path pdf_;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
};

// A one-page PDF shows its text in a texture of the visible part's pixel size; the same view
// again renders nothing; a part of the page shows only that part.
TEST_F(EmbedTextureTest, PdfPageRendersAtTheVisibleResolution) {
  PdfTexture texture("overlay.pdf");
  ASSERT_TRUE(texture.LoadFile(pdf_.string()));
  pass_.pixelSize = 1.5f;
  const Box3 full{-144, 0, -108, 144, 0, 108};  // 288 x 216 units: 192 x 144 pixels
  texture.Update(full, full);
  ASSERT_TRUE(texture.view());
  EXPECT_EQ(texture.textureWidth, 192);
  EXPECT_EQ(texture.textureHeight, 144);
  std::vector<uint8_t> texels = Read(texture);
  auto dark = [&](int x0, int x1, int y0, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (texels[(static_cast<size_t>(y) * texture.textureWidth + x) * 4] < 64) ++count;
    return count;
  };
  EXPECT_GT(dark(0, 192, 60, 84), 200);  // the text across the middle
  EXPECT_EQ(dark(0, 192, 0, 30), 0);     // white above it
  EXPECT_EQ(texture.renders, 1u);
  texture.Update(full, full);
  EXPECT_EQ(texture.renders, 1u) << "the same view renders nothing";
  texture.dirty = true;
  texture.Update(full, full);
  EXPECT_EQ(texture.renders, 2u);

  // The left half of the object: half the pixels, the text's left half.
  const Box3 left{-144, 0, -108, 0, 1, 108};
  texture.Update(left, full);
  EXPECT_EQ(texture.textureWidth, 96);
  EXPECT_EQ(texture.textureHeight, 144);
  texels = Read(texture);
  EXPECT_GT(dark(0, 96, 60, 84), 100);

  // A zero-size visible part still gives a texture of one pixel.
  const Box3 line{0, 0, 0, 0, 1, 10};
  texture.Update(line, full);
  EXPECT_EQ(texture.textureWidth, 1);
}

// Containers are checked against their length before anything is read; a bad one gives no
// texture and one log line.
TEST_F(EmbedTextureTest, ContainersAreCheckedBeforeUse) {
  const std::string pdf = test::TempDir::Read(pdf_);
  EXPECT_NE(EmbeddedTexture::CreateFromBytes("data\\overlays\\a.cxt", Container(pdf, 1)), nullptr);
  EXPECT_NE(EmbeddedTexture::CreateFromBytes("data\\overlays\\A.CXT", Container(pdf, 1, true)),
            nullptr);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* path;
  };
  std::vector<Case> cases;
  cases.push_back({"another extension", Container(pdf, 1), "a.pdf"});
  cases.push_back({"a drawing", Container(pdf, 2), "a.cxt"});
  cases.push_back({"another kind", Container(pdf, 7), "a.cxt"});
  cases.push_back({"a damaged PDF", Container("%PDF-1.4 nothing here", 1), "a.cxt"});
  cases.push_back({"too short", std::vector<uint8_t>(200, 0), "a.cxt"});
  std::vector<uint8_t> bad = Container(pdf, 1);
  bad[0] ^= 1;
  cases.push_back({"another magic", bad, "a.cxt"});
  bad = Container(pdf, 1);
  WriteLe32(bad.data() + 4, 101);
  cases.push_back({"another version", bad, "a.cxt"});
  bad = Container(pdf, 1);
  WriteLe32(bad.data() + 24, 0);
  cases.push_back({"no entries", bad, "a.cxt"});
  bad = Container(pdf, 1);
  WriteLe32(bad.data() + 24, 100000);
  cases.push_back({"more entries than the table holds", bad, "a.cxt"});
  bad = Container(pdf, 1);
  WriteLe32(bad.data() + 36, 0xFFFFFF00u);
  cases.push_back({"an entry past the end", bad, "a.cxt"});
  bad = Container(pdf, 1);
  bad.resize(bad.size() - 100);
  cases.push_back({"no room for the descriptor", bad, "a.cxt"});
  bad = Container(pdf, 1);
  WriteLe32(bad.data() + 256 + pdf.size() + 12, 5);
  cases.push_back({"a page out of range", bad, "a.cxt"});
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(EmbeddedTexture::CreateFromBytes(c.path, c.bytes), nullptr) << c.what;
    // One line for each refused container; another extension is simply not a container.
    EXPECT_EQ(capture.Count(), std::string(c.path) == "a.cxt" ? 1u : 0u) << c.what;
  }
}

TEST_F(EmbedTextureTest, DamagedPdfFilesAreRefused) {
  PdfTexture texture("x.pdf");
  const std::filesystem::path damaged = dir_.Write("damaged.pdf", "%PDF-1.7\nnot a pdf");
  EXPECT_FALSE(texture.LoadFile(damaged.string()));
  EXPECT_FALSE(texture.LoadFile((dir_.path() / "missing.pdf").string()));
  pass_.pixelSize = 1.0f;
  const Box3 full{0, 0, 0, 10, 0, 10};
  texture.Update(full, full);  // nothing loaded: a white texture, no crash
  EXPECT_EQ(texture.textureWidth, 10);
}

// A region of the page spans the window extent: the whole page is then larger than it.
TEST(PdfRegionTest, RegionsMapIntoTheWindowExtent) {
  const struct {
    float left, top, right, bottom;
    platform::Size extent;
    platform::Rect draw, page;
  } cases[] = {
      {0, 0, 4.25f, 5.5f, {425, 550}, {0, 0, 425, 550}, {0, 0, 850, 1100}},
      {0, 0, 8.5f, 11, {850, 1100}, {0, 0, 850, 1100}, {0, 0, 850, 1100}},
      {4.25f, 5.5f, 8.5f, 11, {425, 550}, {425, 550, 850, 1100}, {0, 0, 850, 1100}},
      {1, 1, 3, 2, {3, 3}, {2, 3, 5, 6}, {0, 0, 13, 33}},  // 12.75 and 33 round to 13 and 33
  };
  for (const auto& c : cases) {
    const PdfRegionRects rects =
        MapPdfRegion(c.left, c.top, c.right, c.bottom, 8.5f, 11.0f, c.extent);
    EXPECT_EQ(rects.draw, c.draw) << c.left << "," << c.top;
    EXPECT_EQ(rects.page, c.page) << c.left << "," << c.top;
  }
}

// Direct loads name their file: a US letter page is 8.5 x 11 inches; an encrypted file shows
// the encrypted-file message and loads nothing; a missing one shows nothing.
TEST_F(EmbedTextureTest, PdfFilesLoadWithTheirPageSizeInInches) {
  std::vector<std::string> shown;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    shown.push_back(text);
    return kAnswerOk;
  });
  const std::vector<uint8_t> letter = platform::testkit::MinimalPdf(612, 792, false);
  const std::vector<uint8_t> locked = platform::testkit::MinimalPdf(612, 792, true);
  PdfTexture texture("letter.pdf");
  {
    LogCapture log;
    ASSERT_TRUE(texture.LoadFile(dir_.Write("letter.pdf", {letter.begin(), letter.end()})));
    EXPECT_TRUE(log.Contains("Loading letter.pdf"));
  }
  EXPECT_DOUBLE_EQ(texture.PageWidthInches(), 8.5);
  EXPECT_DOUBLE_EQ(texture.PageHeightInches(), 11.0);
  EXPECT_FALSE(texture.LoadFile(dir_.Write("locked.pdf", {locked.begin(), locked.end()})));
  EXPECT_EQ(texture.PageWidthInches(), 0.0) << "the earlier document is released";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], FormatMessageById(9637, "locked.pdf"));
  EXPECT_FALSE(texture.LoadFile((dir_.path() / "missing.pdf").string()));
  EXPECT_FALSE(texture.LoadFile(dir_.Write("bad.pdf", "%PDF-1.4 truncated")));
  ASSERT_EQ(shown.size(), 2u) << "a missing file shows nothing";
  EXPECT_EQ(shown[1], FormatMessageById(6138, "bad.pdf"));
  SetMessagePresenter(nullptr);

  // The left half of the text page drawn into a 96 x 144 picture matches the page's left half.
  PdfTexture text("page.pdf");
  ASSERT_TRUE(text.LoadFile(pdf_.string()));
  platform::Image half(96, 144), whole(192, 144);
  half.Fill({255, 255, 255, 255});
  whole.Fill({255, 255, 255, 255});
  text.DrawRegion(half, 0, 0, 2, 3, {96, 144});
  text.DrawRegion(whole, 0, 0, 4, 3, {192, 144});
  int differing = 0, dark = 0;
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 96; ++x) {
      differing += std::abs(half.Pixel(x, y).r - whole.Pixel(x, y).r) > 8;
      dark += half.Pixel(x, y).r < 64;
    }
  EXPECT_GT(dark, 100);
  EXPECT_LT(differing, 20);
}

// An OLE object without a stored picture shows a framed placeholder; with one, the picture.
TEST_F(EmbedTextureTest, OleObjectsShowTheirPictureOrAPlaceholder) {
  OleTexture texture("ole");
  pass_.pixelSize = 1.0f;
  const Box3 full{0, 0, 0, 20, 0, 20};
  texture.Update(full, full);
  std::vector<uint8_t> texels = Read(texture);
  EXPECT_LT(texels[0], 200);                  // the frame's corner
  EXPECT_EQ(texels[(4 * 20 + 12) * 4], 255);  // inside, off the cross
  texture.picture = platform::Image(2, 2);
  texture.picture.Fill({0, 0, 255, 255});
  texture.dirty = true;
  texture.Update(full, full);
  texels = Read(texture);
  EXPECT_EQ(texels[(10 * 20 + 10) * 4 + 2], 255);
  EXPECT_EQ(texels[(10 * 20 + 10) * 4], 0);
}

// An OLE picture over an object in a top-down plan: drawn over the object, and an object half
// outside the view gets a texture of only its visible part.
TEST_F(EmbedTextureTest, EmbeddedObjectsDrawOverTheirVisiblePart) {
  CreateShaders();
  RenderPassParams params;
  params.kind = kPassPlan;
  params.targetSet = set_.get();
  // Looking down: view y is world z; 100 units across half the view.
  params.camera.view.RotateX(-1.5707963f);
  params.camera.world = params.camera.view;
  params.camera.world.Invert();
  params.projection.ScaleXYZ(0.01f, 0.01f, 0.001f);
  params.projection.TranslateXYZ(0.0f, 0.0f, 0.5f);
  pass_.Setup(params);
  RenderPass::Apply(&pass_);
  OleTexture picture("ole");
  picture.picture = platform::Image(2, 2);
  picture.picture.Fill({0, 0, 255, 255});
  auto& embed = *dynamic_cast<EmbedShader*>(GetShader(116));
  struct Items : RenderItems {
    std::function<void()> queue;
    void Queue() override { queue(); }
  } items;
  items.queue = [&] { embed.AddItem(picture, {0, 0, 0}, 100, 100, 0, false, false, false, 1.0f); };
  const float white[4] = {1, 1, 1, 1};
  device().RenderPasses(&items, white, nullptr, false);
  std::vector<std::byte> texel(4);
  ASSERT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 32, 32, 1, 1, texel));
  EXPECT_EQ(static_cast<uint8_t>(texel[2]), 255);
  EXPECT_EQ(static_cast<uint8_t>(texel[0]), 0);
  ASSERT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 4, 4, 1, 1, texel));
  EXPECT_EQ(static_cast<uint8_t>(texel[0]), 255);
  EXPECT_EQ(picture.textureWidth, 32);

  // Half outside on the right: only the 70 visible units get pixels.
  items.queue = [&] { embed.AddItem(picture, {80, 0, 0}, 100, 100, 0, false, false, false, 1.0f); };
  device().RenderPasses(&items, white, nullptr, false);
  EXPECT_NEAR(picture.visibleBox.maxX, 20.0f, 0.01f);
  EXPECT_NEAR(picture.visibleBox.minX, -50.0f, 0.01f);
  EXPECT_EQ(picture.textureWidth, 22);
  // Wholly outside: nothing queued.
  items.queue = [&] {
    embed.AddItem(picture, {500, 0, 0}, 100, 100, 0, false, false, false, 1.0f);
    EXPECT_TRUE(GetPlanShader()->List(2).Empty());
  };
  device().RenderPasses(&items, white, nullptr, false);
  ReleaseShaders();
}

// Queued pictures come from the embed shader's pool, filled again in every field; one off
// screen is queued all the same, without a picture; the next frame takes the same items.
TEST_F(EmbedTextureTest, QueuedPicturesReuseThePoolAndOffScreenOnesKeepNoPicture) {
  CreateShaders();
  RenderPassParams params;
  params.kind = kPassPlan;
  params.targetSet = set_.get();
  params.camera.view.RotateX(-1.5707963f);
  params.camera.world = params.camera.view;
  params.camera.world.Invert();
  params.projection.ScaleXYZ(0.01f, 0.01f, 0.001f);
  params.projection.TranslateXYZ(0.0f, 0.0f, 0.5f);
  pass_.Setup(params);
  RenderPass::Apply(&pass_);
  OleTexture picture("ole");
  picture.picture = platform::Image(2, 2);
  picture.picture.Fill({0, 0, 255, 255});
  auto& embed = *dynamic_cast<EmbedShader*>(GetShader(116));
  struct Items : RenderItems {
    std::function<void()> queue;
    void Queue() override { queue(); }
  } items;
  // What the parent holds while the frame is queued (items go back clean at its end).
  struct Seen {
    bool mirrorX, mirrorZ, hasPicture;
    float opacity, background, depth;
  };
  std::vector<Seen> seen;
  std::vector<const EmbedItem*> queued;
  items.queue = [&] {
    queued.clear();
    seen.clear();
    for (int i = 0; i < 4; ++i)
      QueueEmbedItem(embed, picture, {static_cast<float>(i) * 10.0f, 0, 0}, {40, 30}, 0.5f, 0.25f,
                     i == 1, i == 2, false, 2.996f, 1.0f);
    QueueEmbedItem(embed, picture, {5000, 0, 0}, {40, 30}, 0, 1, false, false, false, 10, 1);
    for (ShaderItem* item = GetPlanShader()->List(2).Head(); item; item = item->next) {
      const auto* e = dynamic_cast<const EmbedItem*>(item);
      queued.push_back(e);
      if (e) {
        seen.push_back({e->mirrorX, e->mirrorZ, e->parms.view != nullptr, e->parms.block.opacity,
                        e->parms.block.background, e->sortDepth});
      }
    }
  };
  const float white[4] = {1, 1, 1, 1};
  device().RenderPasses(&items, white, nullptr, false);
  ASSERT_EQ(queued.size(), 5u);
  ASSERT_EQ(seen.size(), 5u) << "every item is an embed item";
  EXPECT_TRUE(seen[1].mirrorX);
  EXPECT_TRUE(seen[2].mirrorZ);
  EXPECT_FALSE(seen[0].mirrorX || seen[0].mirrorZ);
  EXPECT_TRUE(seen[0].hasPicture);
  EXPECT_FLOAT_EQ(seen[0].opacity, 0.25f);
  EXPECT_FLOAT_EQ(seen[0].background, 2.996f);
  EXPECT_EQ(seen[0].depth, 1.0f);
  EXPECT_FALSE(seen[4].hasPicture) << "off screen, queued all the same";
  EXPECT_EQ(seen[4].opacity, 1.0f);
  const size_t pooled = embed.Pool().Count();
  EXPECT_EQ(pooled, 5u) << "every item is back in the pool after the frame";
  const std::vector<const EmbedItem*> first = queued;
  device().RenderPasses(&items, white, nullptr, false);
  EXPECT_EQ(embed.Pool().Count(), pooled) << "no new item";
  for (const EmbedItem* item : queued)
    EXPECT_NE(std::find(first.begin(), first.end(), item), first.end());
  // A reused item starts clean: the one that was mirrored last frame may not be now.
  items.queue = [&] {
    queued.clear();
    for (int i = 0; i < 5; ++i)
      QueueEmbedItem(embed, picture, {0, 0, 0}, {40, 30}, 0, 1, false, false, false, 10, 1);
    for (ShaderItem* item = GetPlanShader()->List(2).Head(); item; item = item->next) {
      const auto* embedItem = dynamic_cast<const EmbedItem*>(item);
      EXPECT_FALSE(embedItem->mirrorX || embedItem->mirrorZ);
      EXPECT_EQ(embedItem->parms.block.background, 10.0f);
    }
  };
  device().RenderPasses(&items, white, nullptr, false);
  // Ending a frame again is harmless: nothing is queued any more.
  EndShaderFrame();
  EndShaderFrame();
  EXPECT_EQ(embed.Pool().Count(), pooled);
  ReleaseShaders();
}

}  // namespace
}  // namespace caldrix
