#include "render/shaders/alpha/alphashader.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "mesh/plangeometry.h"
#include "render/lightscene.h"
#include "render/shaders/alpha/fireshader.h"
#include "render/shaders/alpha/particleshader.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/lines/widelineshaders.h"
#include "render/shaders/post/posteffects.h"

namespace caldrix {
namespace {

// Grey meshes, except the pane: see-through in the pane colour.
class PaneShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    shading->colour = {0.6f, 0.6f, 0.6f, 1.0f};
    shading->cull = false;
    if (&mesh == pane) {
      shading->colour = paneColour;
      shading->renderGroup = paneGroup;
      shading->textures[0] = paneTexture;
      for (int i = 0; i < 3; ++i) shading->pbr[i] = panePbr[i];
    }
  }
  const Mesh* pane = nullptr;
  Float4 paneColour{1.0f, 0.0f, 0.0f, 0.4f};
  int paneGroup = kShaderAlphaMesh;
  TextureRef paneTexture;
  float panePbr[3] = {0.0f, 0.4f, 0.0f};
};

// An RGBA8 picture of `width` x 1 texels (low byte red), as items hold it.
TextureRef MakeRowTexture(const std::vector<uint32_t>& texels) {
  namespace gpu = platform::gpu;
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  desc.width = static_cast<uint32_t>(texels.size());
  desc.height = 1;
  desc.bindings = gpu::kBindShaderResource;
  auto holder = std::make_shared<std::pair<gpu::Texture, gpu::View>>();
  holder->first = gpu::CreateTexture(desc);
  EXPECT_TRUE(
      gpu::WritePixels(holder->first, 0, 0, desc.width, 1, std::as_bytes(std::span(texels))));
  holder->second = gpu::View::Create(holder->first, gpu::ViewKind::kShaderResource, desc.format);
  return TextureRef(holder, &holder->second);
}

// A card from (x0, y0) to (x1, y1) at depth z facing -z, the picture's u across it and its top
// row (v 0) at the top.
std::unique_ptr<Mesh> MakeCard(float x0, float y0, float x1, float y1, float z) {
  const Point3 n{0, 0, -1};
  const std::vector<MeshVertex> vertices = {{{x0, y0, z}, n, 0.0f, 1.0f},
                                            {{x0, y1, z}, n, 0.0f, 0.0f},
                                            {{x1, y1, z}, n, 1.0f, 0.0f},
                                            {{x1, y0, z}, n, 1.0f, 1.0f}};
  return Mesh::Create(nullptr, std::vector<int32_t>{0, 1, 2, 0, 2, 3}, vertices);
}

// The noon sun in a light grey haze: fog from `start` on, thickening by `falloff`, up to
// `amount`.
RenderPassOptions HazyNoon(float start, float falloff, float amount) {
  RenderPassOptions options = test::SunOptions(12.0f);
  options.passSwitches |= kEffectFog;
  options.atmosphere[0] = start;
  options.atmosphere[1] = falloff;
  options.atmosphere[2] = amount;
  for (int i = 4; i < 7; ++i) options.atmosphere[i] = 0.6f;
  return options;
}

class AlphaSceneTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    pane_ = test::MakeBox({-40, 130, -40}, {40, 132, 40});
    paneShading_.pane = pane_.get();
    SetMeshShadingSource(&paneShading_);
  }

  // An item of child `index` at `depth`, queued through the child.
  ShaderItem* QueueAt(int index, float depth, float alpha = 1.0f) {
    Shader* child = GetShader(index);
    auto* item = static_cast<MeshItem*>(child->TakeItem());
    item->sortDepth = depth;
    item->constants.colour[3] = alpha;
    item->constants.scale = 1.0f;
    child->Append(item);
    return item;
  }

  // The pixel showing the middle of the pane, over the top of the box, after a frame
  // with the pane in `colour` (none: without the pane).
  std::array<int, 4> ThroughPane(const Float4* colour) {
    SetCamera({0, 600, -300}, {0, 100, 0}, test::SunOptions(12.0f));
    items_.meshes = {ground_.get(), box_.get()};
    if (colour) {
      paneShading_.paneColour = *colour;
      items_.meshes.push_back(pane_.get());
    }
    RenderFrame();
    const auto [x, y] = Project({0, 132, 0});
    return Pixel(x, y);
  }

  std::unique_ptr<Mesh> pane_;
  PaneShading paneShading_;
};

// The list is farthest first with ties in queue order; the unsorted depth goes last even when
// queued first.
TEST_F(AlphaSceneTest, ItemsDrawFarthestFirstAndTheUnsortedDepthLast) {
  SetCamera({0, 150, 500}, {0, 50, 0}, test::SunOptions(12.0f));
  AlphaShader* alpha = GetAlphaShader();
  ASSERT_NE(alpha, nullptr);
  const ShaderItem* last = QueueAt(kShaderAlphaMesh, kUnsortedInstanceable);
  const ShaderItem* five = QueueAt(kShaderAlphaMesh, 5.0f);
  const ShaderItem* nine = QueueAt(kShaderAlphaMeshMod, 9.0f);
  const ShaderItem* seven = QueueAt(kShaderAlphaMesh, 7.0f);
  const ShaderItem* secondSeven = QueueAt(kShaderAlphaMesh, 7.0f);
  std::vector<const ShaderItem*> order;
  for (const ShaderItem* item = alpha->Items().Head(); item; item = item->next)
    order.push_back(item);
  EXPECT_EQ(order, (std::vector<const ShaderItem*>{nine, seven, secondSeven, five, last}));
  EXPECT_EQ(nine->childSlot, kShaderAlphaMeshMod - kAlphaFirstChild);
  EndShaderFrame();
  EXPECT_TRUE(alpha->Queue().Empty());
  EXPECT_EQ(GetShader(kShaderAlphaMesh)->Pool().Count(), 4u) << "items went back to their child";
}

// Consecutive items of one child with the same modes bind the child once and no further blend
// or depth state; a change of child, blend or cull binds again.
TEST_F(AlphaSceneTest, StateChangesOnlyWhereConsecutiveItemsDiffer) {
  SetCamera({0, 150, 500}, {0, 50, 0}, test::SunOptions(12.0f));
  AlphaShader* alpha = GetAlphaShader();
  QueueAt(kShaderAlphaMesh, 9.0f);
  QueueAt(kShaderAlphaMesh, 8.0f);
  alpha->Draw();
  // Blend and depth start at alpha blending and no depth; the glass asks for both once.
  EXPECT_EQ(alpha->lastDraw, (AlphaDrawStats{2, 1, 1, 1, 1}));
  EndShaderFrame();

  QueueAt(kShaderAlphaMesh, 9.0f);
  QueueAt(kShaderAlphaMeshMod, 8.0f)->cullMode = kCullBack;
  QueueAt(kShaderAlphaMeshUI, 7.0f);
  alpha->Draw();
  EXPECT_EQ(alpha->lastDraw, (AlphaDrawStats{3, 3, 3, 2, 3}));
  EndShaderFrame();
}

// How each child sets its items' modes: mirrors write depth when nearly opaque; a fading glass
// keeps only its reflections.
TEST_F(AlphaSceneTest, ChildrenSetTheirItemsModes) {
  struct Case {
    int child;
    float alpha;
    float fade;
    int depth;
    int blend;
    float keptAlpha;
  } cases[] = {
      {kShaderAlphaMesh, 0.6f, 1.0f, kAlphaDepthTest, kAlphaBlendPremultiplied2, 0.6f},
      {kShaderAlphaMesh, 0.6f, 0.5f, kAlphaDepthTest, kAlphaBlendPremultiplied2, 0.0f},
      {kShaderAlphaMeshMod, 0.6f, 0.5f, kAlphaDepthTest, kAlphaBlendMultiply, 0.6f},
      {kShaderAlphaMeshUI, 0.6f, 0.5f, kAlphaDepthOff, kAlphaBlendAlpha, 0.6f},
      {kShaderAlphaMirror, 0.5f, 1.0f, kAlphaDepthTest, kAlphaBlendAlpha, 0.5f},
      {kShaderAlphaMirror, 0.9f, 1.0f, kAlphaDepthTestWrite, kAlphaBlendAlpha, 0.9f},
  };
  for (const Case& c : cases) {
    Shader* child = GetShader(c.child);
    auto* item = static_cast<MeshItem*>(child->TakeItem());
    item->constants.colour[3] = c.alpha;
    item->constants.scale = c.fade;
    child->Append(item);
    EXPECT_EQ(item->depthMode, c.depth) << c.child << " alpha " << c.alpha;
    EXPECT_EQ(item->blendMode, c.blend) << c.child;
    EXPECT_EQ(item->constants.colour[3], c.keptAlpha) << c.child << " fade " << c.fade;
    EndShaderFrame();
  }
}

// Glass held over a grey box in the lit perspective frame: the box shows through, tinted by the
// glass; the same pane made opaque hides it.
TEST_F(AlphaSceneTest, GlassIsSeeThroughInPerspective) {
  const std::array<int, 4> bare = ThroughPane(nullptr);
  const Float4 glass{1.0f, 0.0f, 0.0f, 0.4f};
  const std::array<int, 4> through = ThroughPane(&glass);
  const Float4 solid{1.0f, 0.0f, 0.0f, 1.0f};
  const std::array<int, 4> hidden = ThroughPane(&solid);
  ASSERT_GT(bare[1], 40) << "the lit box";
  EXPECT_GT(through[0], through[1] + 10) << "tinted red";
  EXPECT_LT(through[1], bare[1] - 10) << "the glass takes some of the box's light";
  EXPECT_GT(through[1], hidden[1] + 15)
      << "the box shows through: " << through[1] << " vs " << hidden[1];
  EXPECT_EQ(GetAlphaShader()->lastDraw.items, 1u);
}

// A plant's picture on a card in haze: where the picture is clear around its leaves the view
// shows the fogged scene behind as it is without the card (no faint frame of reflections);
// the leaves themselves show.
TEST_F(AlphaSceneTest, ClearPartsOfACutOutPictureLeaveTheFogAlone) {
  options_ = HazyNoon(200.0f, 1.0f / 3000.0f, 0.8f);
  // Clear white texels around a green stem, as plant pictures are stored.
  std::vector<uint32_t> texels(8, 0x00FFFFFFu);
  texels[3] = texels[4] = 0xFF208020u;
  paneShading_.paneTexture = MakeRowTexture(texels);
  paneShading_.paneColour = {1.0f, 1.0f, 1.0f, 1.0f};
  // Polished metal, so that any reflection where the picture is clear shows plainly.
  paneShading_.panePbr[0] = 1.0f;
  paneShading_.panePbr[1] = 0.8f;
  pane_ = MakeCard(-150.0f, 0.0f, 150.0f, 300.0f, 600.0f);
  paneShading_.pane = pane_.get();
  const Point3 clearSpots[] = {{-110, 150, 600}, {110, 150, 600}, {-110, 40, 600}, {110, 260, 600}};
  const Point3 stem{0, 150, 600};

  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  auto frame = [&](bool withCard) {
    SetCamera({0, 150, -400}, {0, 150, 600}, options_);
    items_.meshes = {ground_.get()};
    if (withCard) items_.meshes.push_back(pane_.get());
    RenderFrame();
    std::vector<std::array<int, 4>> pixels;
    for (const Point3& p : clearSpots) {
      const auto [x, y] = Project(p);
      pixels.push_back(Pixel(x, y));
    }
    const auto [x, y] = Project(stem);
    pixels.push_back(Pixel(x, y));
    return pixels;
  };
  const std::vector<std::array<int, 4>> bare = frame(false);
  ASSERT_TRUE(GetShader(kShaderFog)->IsEnabled());
  const std::vector<std::array<int, 4>> withCard = frame(true);
  ASSERT_EQ(GetAlphaShader()->lastDraw.items, 1u);
  for (size_t i = 0; i < std::size(clearSpots); ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(withCard[i][c], bare[i][c], 2)
          << "clear spot " << i << " channel " << c << " over the fogged scene";
  const std::array<int, 4> leaf = withCard.back();
  EXPECT_GT(leaf[1], leaf[0] + 10) << "the green stem shows";
}

// See-through cards in haze fade like the scene around them: far in the fog a plant's picture,
// a glass pane and a tinted film come out as the fogged scene without them; a picture short of
// the fog start is drawn as without fog.
TEST_F(AlphaSceneTest, SeeThroughItemsFadeIntoTheFog) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  struct Case {
    const char* name;
    int group;
    Float4 colour;
    float z;  // the card's depth; the eye stands at z -400
  } const cases[] = {
      {"picture far", kShaderAlphaMesh, {1.0f, 0.0f, 0.0f, 1.0f}, 9000.0f},
      {"picture near", kShaderAlphaMesh, {1.0f, 0.0f, 0.0f, 1.0f}, 100.0f},
      {"glass far", kShaderAlphaMesh, {1.0f, 0.0f, 0.0f, 0.5f}, 9000.0f},
      {"tinted film far", kShaderAlphaMeshMod, {0.1f, 0.1f, 0.8f, 1.0f}, 9000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paneShading_.paneGroup = c.group;
    paneShading_.paneColour = c.colour;
    paneShading_.paneTexture = nullptr;
    // As wide in view wherever it stands.
    const float half = 60.0f * (c.z + 400.0f) / 500.0f;
    pane_ = MakeCard(-half, 150.0f - half, half, 150.0f + half, c.z);
    paneShading_.pane = pane_.get();
    const Point3 middle{0.0f, 150.0f, c.z};
    auto frame = [&](bool fogged, bool withCard) {
      options_ = fogged ? HazyNoon(1000.0f, 1.0f / 1000.0f, 1.0f) : test::SunOptions(12.0f);
      SetCamera({0, 150, -400}, {0, 150, 600}, options_);
      items_.meshes = {ground_.get()};
      if (withCard) items_.meshes.push_back(pane_.get());
      RenderFrame();
      EXPECT_EQ(GetAlphaShader()->lastDraw.items, withCard ? 1u : 0u);
      const auto [x, y] = Project(middle);
      return Pixel(x, y);
    };
    const std::array<int, 4> clear = frame(false, true);
    const std::array<int, 4> bare = frame(false, false);
    ASSERT_GT(std::abs(clear[0] - bare[0]) + std::abs(clear[2] - bare[2]), 60)
        << "the card shows plainly without fog";
    const std::array<int, 4> fogged = frame(true, true);
    ASSERT_TRUE(GetShader(kShaderFog)->IsEnabled());
    const std::array<int, 4> reference = c.z > 1000.0f ? frame(true, false) : clear;
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_NEAR(fogged[ch], reference[ch], 4)
          << "channel " << ch << ": " << fogged[0] << "," << fogged[1] << "," << fogged[2]
          << " against " << reference[0] << "," << reference[1] << "," << reference[2];
  }
}

// Half-way into the fog a see-through card fades by the cover the fog pass gives an opaque
// card in its place: fogged, the two differ no more than they differ in clear air (the cover
// only draws both towards the same fog colour).
TEST_F(AlphaSceneTest, HalfWayIntoTheFogASeeThroughCardFadesAsAnOpaqueOne) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  const float z = 1300.0f;  // 1700 from the eye: 700 beyond the fog start, cover about 0.5
  const float half = 60.0f * (z + 400.0f) / 500.0f;
  pane_ = MakeCard(-half, 150.0f - half, half, 150.0f + half, z);
  paneShading_.pane = pane_.get();
  paneShading_.paneColour = {1.0f, 0.0f, 0.0f, 1.0f};
  paneShading_.paneTexture = nullptr;
  auto frame = [&](int group, bool fogged) {
    paneShading_.paneGroup = group;
    options_ = fogged ? HazyNoon(1000.0f, 1.0f / 1000.0f, 1.0f) : test::SunOptions(12.0f);
    SetCamera({0, 150, -400}, {0, 150, 600}, options_);
    items_.meshes = {ground_.get(), pane_.get()};
    RenderFrame();
    const auto [x, y] = Project({0.0f, 150.0f, z});
    return Pixel(x, y);
  };
  const std::array<int, 4> clearAlpha = frame(kShaderAlphaMesh, false);
  const std::array<int, 4> clearOpaque = frame(kShaderMesh, false);
  const std::array<int, 4> foggedAlpha = frame(kShaderAlphaMesh, true);
  const std::array<int, 4> foggedOpaque = frame(kShaderMesh, true);
  ASSERT_GT(std::abs(foggedOpaque[0] - clearOpaque[0]) + std::abs(foggedOpaque[2] - clearOpaque[2]),
            60)
      << "the fog shows plainly at this distance";
  for (int ch = 0; ch < 3; ++ch)
    EXPECT_LE(std::abs(foggedAlpha[ch] - foggedOpaque[ch]),
              std::abs(clearAlpha[ch] - clearOpaque[ch]) + 4)
        << "channel " << ch << ": see-through " << foggedAlpha[0] << "," << foggedAlpha[1] << ","
        << foggedAlpha[2] << " against opaque " << foggedOpaque[0] << "," << foggedOpaque[1]
        << "," << foggedOpaque[2] << "; in clear air " << clearAlpha[0] << "," << clearAlpha[1]
        << "," << clearAlpha[2] << " against " << clearOpaque[0] << "," << clearOpaque[1] << ","
        << clearOpaque[2];
}

// A wide line of a 3D view queued over the ground shows in its colour, tested against depth.
TEST_F(AlphaSceneTest, WideLinesShowInPerspective) {
  SetCamera({0, 150, 500}, {0, 50, 0}, test::SunOptions(12.0f));
  LineStyle style;
  style.style = 1;
  style.width = 12.0f;
  style.corner = 1;
  style.color = 0xFF0000FFu;  // red
  WideLine line(style, {{{-200, 2, 150}, {200, 2, 150}}}, false, kKeepHeight, 0, false, false);
  ASSERT_EQ(line.DepthFlag(), 1);
  SetFrameQueue([&] {
    items_.Queue();
    line.Draw(style, 0.0f);
  });
  RenderFrame();
  const auto [x, y] = Project({0, 2, 150});
  const std::array<int, 4> onLine = Pixel(x, y);
  const auto [bx, by] = Project({0, 2, 200});
  const std::array<int, 4> beside = Pixel(bx, by);
  EXPECT_GT(onLine[0], 150) << onLine[0] << " " << onLine[1] << " " << onLine[2];
  EXPECT_LT(onLine[1], 60);
  EXPECT_LT(std::abs(beside[0] - beside[1]), 20) << "grey ground beside the line";
  EXPECT_EQ(GetAlphaShader()->lastDraw.items, 1u);
}

// `count` white quads of `size` inches, all at `at`, written facing the camera.
class StackedParticles : public ParticleQuadSource {
 public:
  StackedParticles(size_t count, const Point3& at, float size)
      : count_(count), at_(at), size_(size) {}
  size_t LiveCount() const override { return count_; }
  void AppendQuads(ParticleVertex* vertices, int& count, float fade, int capacity,
                   const Matrix& view) const override {
    Point3 centre = at_;
    view.TransformPoints(&centre, 1);
    const uint32_t alpha = static_cast<uint32_t>(fade * 255.0f) << 24;
    static constexpr float kCorners[4][2] = {
        {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (size_t i = 0; i < count_; ++i) {
      if (count + 4 > capacity) continue;
      for (const auto& c : kCorners)
        vertices[count++] = {centre.x + c[0] * size_,
                             centre.y + c[1] * size_,
                             centre.z,
                             alpha | 0xFFFFFFu,
                             c[0] + 0.5f,
                             c[1] + 0.5f};
    }
  }

 private:
  size_t count_;
  Point3 at_;
  float size_;
};

// Particles queued over the ground show as bright quads among the see-through items; a source
// with more particles than one draw holds shows the first 500, and one without any draws nothing.
TEST_F(AlphaSceneTest, ParticlesShowInPerspectiveUpToTheirLimit) {
  SetCamera({0, 150, 500}, {0, 50, 0}, test::SunOptions(12.0f));
  ParticleShader* shader = GetParticleShader();
  ASSERT_NE(shader, nullptr);
  struct Case {
    size_t live;
    int quads;
  };
  for (const Case& c : {Case{600, 500}, Case{0, 0}}) {
    const StackedParticles spray(c.live, {0, 60, 250}, 30.0f);
    SetFrameQueue([&] {
      items_.Queue();
      shader->AddItem(spray, nullptr, 1, 1.0f, 500.0f);
    });
    RenderFrame();
    EXPECT_EQ(shader->lastQuads, c.quads) << c.live;
    const auto [x, y] = Project({0, 60, 250});
    const std::array<int, 4> on = Pixel(x, y);
    const auto [bx, by] = Project({120, 60, 250});
    const std::array<int, 4> beside = Pixel(bx, by);
    if (c.quads > 0) {
      EXPECT_GT(on[0], 200) << on[0] << " " << on[1] << " " << on[2];
      EXPECT_GT(on[2], 200);
      EXPECT_GT(on[1], beside[1] + 40) << "brighter than what lies beside it";
    }
  }
}

// A flame queued at night shows warm and bright over the dark ground, brightest low in its
// middle and fading out at its distance fade; a flame hidden behind the box does not show.
TEST_F(AlphaSceneTest, FlamesShowWarmAmongTheSeeThroughItems) {
  RenderPassOptions night;
  night.colour1[0] = night.colour1[1] = night.colour1[2] = 0.0f;
  night.colour2[0] = night.colour2[1] = night.colour2[2] = 0.0f;
  SetCamera({0, 60, 500}, {0, 40, 0}, night);
  FireShader* shader = GetFireShader();
  ASSERT_NE(shader, nullptr);
  const float whole[4] = {1, 1, 0, 0};
  // A flame 30 wide and 40 high standing at `base`, in view space.
  auto flameAt = [&](Point3 base) {
    Matrix m;
    m.TranslateXYZ(0, 1, 0);
    m.ScaleXYZ(15, 20, 1);
    m.TranslateXYZ(base.x, base.y, base.z);
    m.Multiply(pass_.view);
    return m;
  };
  struct Case {
    Point3 base;
    float alpha;
    bool shows;
  };
  auto pixelAt = [&](Point3 world) {
    const auto [x, y] = Project(world);
    return Pixel(x, y);
  };
  const Case cases[] = {{{0, 0, 200}, 1.0f, true},
                        {{0, 0, 200}, 0.0f, false},
                        {{0, 0, -150}, 1.0f, false}};  // behind the box
  for (const Case& c : cases) {
    SetFrameQueue([&] {
      items_.Queue();
      shader->AddItem(flameAt(c.base), whole, whole, c.alpha, 0.0f, nullptr, 300.0f);
    });
    RenderFrame();
    EXPECT_EQ(shader->flamesDrawn, 1);
    const std::array<int, 4> core = pixelAt({c.base.x, c.base.y + 12, c.base.z});
    if (c.shows) {
      EXPECT_GT(core[0], 150) << core[0] << " " << core[1] << " " << core[2];
      EXPECT_GT(core[0], core[2] + 60) << "warm";
      EXPECT_LT(pixelAt({c.base.x + 40, c.base.y + 12, c.base.z})[0], 20) << "beside it";
    } else {
      EXPECT_LT(core[0], 20);
    }
  }
}

}  // namespace
}  // namespace caldrix
