#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "materials/objectpictures.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/objecttable.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "plants/hedge.h"
#include "plants/plant.h"
#include "plants/plantcards.h"
#include "plants/plantdefaults.h"
#include "plants/plantfill.h"
#include "plants/plantrow.h"
#include "plants/plantsymbolquad.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"
#include "plants/registertypes.h"
#include "platform/text.h"
#include "render/coarsepicture.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/plan/planshader.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "scene/planshadows.h"

namespace caldrix {
namespace {

// The plant groups and the hedge over the program's own plant library.
class PlantPictureTest : public test::ObjectPictureTest<RegisterPlants> {
 protected:
  void SetUp() override {
    ObjectPictureTest::SetUp();
    ModelCacheHooks hooks;
    hooks.getModel = &PictureSource;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      pictureInstances.push_back(std::make_unique<Model>(MakeRelativeDataPath(path) + "|" +
                                                         std::to_string(pictureInstances.size())));
      pictureInstances.back()->CopyFrom(*PictureSource(path));
      return pictureInstances.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    for (Object* object : objects) table.QueueDelete(object);
    objects.clear();
    table.FlushDeletes();
    PlantCards::Release();
    GetPlantModelCache().Clear();
    GetPlantDefaults().Clear();
    SetModelCacheHooks({});
    pictureInstances.clear();
    pictureSources.clear();
    ObjectPictureTest::TearDown();
  }
  static Model* PictureSource(std::string_view path) {
    auto& slot = pictureSources[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      slot->Load();
    }
    return slot.get();
  }
  template <typename T>
  T* Make(const std::vector<Point3>& points, bool closed) {
    auto* object = dynamic_cast<T*>(table.CreateObject(T::TypeId));
    object->Outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                  closed);
    objects.push_back(object);
    return object;
  }

  // A plant of the library's picture of a maple at the origin.
  Plant* MakePicturePlant() {
    auto* plant = dynamic_cast<Plant*>(table.CreateObject(Plant::TypeId));
    objects.push_back(plant);
    plant->Setup(kMaplePicture, {0, 0, 0}, 0, 0);
    plant->Update();
    return plant;
  }
  // The sum of red, green and blue at the picture's pixel (x, y).
  static int Level(const platform::Image& picture, int x, int y) {
    const platform::Color c = picture.Pixel(x, y);
    return c.r + c.g + c.b;
  }

  // The pixels of two pictures of one size whose red, green or blue differ by more than
  // `tolerance`.
  static int DifferentPixels(const platform::Image& a, const platform::Image& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        const platform::Color p = a.Pixel(x, y);
        const platform::Color q = b.Pixel(x, y);
        count += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                         std::abs(p.b - q.b) > tolerance
                     ? 1
                     : 0;
      }
    }
    return count;
  }

  static constexpr const char* kMaplePicture = "data\\plant_picture\\maple.png";
  static inline std::map<std::string, std::unique_ptr<Model>> pictureSources;
  static inline std::vector<std::unique_ptr<Model>> pictureInstances;
};

// A bed of gerberas, a row of leopard's bane along it and an L-shaped juniper hedge behind
// them, as a user sees them: symbols and the hedge's top in plan, plants and the hedge's
// rounded body with its leaves in perspective.
TEST_F(PlantPictureTest, FillRowAndHedgeInPlanAndPerspective) {
  auto* fill = Make<PlantFill>({{-200, 0, 0}, {-20, 0, 0}, {-20, 0, 160}, {-200, 0, 160}}, true);
  fill->MaxPlants = 40;
  auto* row = Make<PlantRow>({{-200, 0, -60}, {200, 0, -60}}, false);
  row->NumPlants = 8;
  auto* hedge = dynamic_cast<Hedge*>(table.CreateObject(Hedge::TypeId));
  objects.push_back(hedge);
  hedge->InitFromPoints({{40, 0, 180}, {220, 0, 180}, {220, 0, -20}}, {0, 0, 0});
  for (Object* object : objects) object->Update();
  ASSERT_EQ(row->Placed.size(), 8u);
  ASSERT_GT(fill->Placed.size(), 20u);
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "plantgroups",
                 {0, 0, 60}, 260, {-150, 260, -420}, {0, 20, 60});
}

// A picture plant stands as its picture and turns to face the camera: seen from beside its
// plane, the picture's trunk shows against the ground far behind it; held at its heading
// instead, the picture is seen edge-on and the ground shows.
TEST_F(PlantPictureTest, APicturePlantTurnsItsPictureToTheCamera) {
  Plant* plant = MakePicturePlant();
  const float height = plant->model->size.y;
  ASSERT_GT(height, 24.0f);
  const Point3 eye{0, height / 2, 4 * height};
  const Point3 middle{0, height / 2, 0};
  // The trunk's pixels: the middle columns from a quarter to nearly half the plant's height,
  // where the view looks past the plant at the ground far behind it (its shadow falls near).
  auto trunk = [&](const platform::Image& picture, const platform::Image& empty) {
    SetCamera(eye, middle, test::SunOptions(10.0f));
    const int top = Project({0, 0.45f * height, 0})[1];
    const int bottom = Project({0, 0.25f * height, 0})[1];
    int darker = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = kSize / 2 - 4; x <= kSize / 2 + 4; ++x)
        darker += Level(picture, x, y) < Level(empty, x, y) - 60 ? 1 : 0;
    }
    return darker;
  };
  auto view = [&] {
    SetCamera(eye, middle, test::SunOptions(10.0f));
    RenderFrame();
    return Picture();
  };
  objects.clear();
  const platform::Image empty = view();
  objects.push_back(plant);
  // The view looks along z; the picture at heading 90 stands edge-on to it unless it turns.
  plant->Angles.y = 90;
  for (bool facing : {true, false}) {
    plant->Facing = facing;
    plant->MarkDirty(Object::kDirtyFull);
    plant->Update();
    const int darker = trunk(view(), empty);
    if (facing) {
      EXPECT_GT(darker, 5);
    } else {
      EXPECT_EQ(darker, 0);
    }
  }
}

// The plan symbol casts its plan shadow one offset along the shadow's direction, in the shape
// of its picture (the square's see-through corners cast nothing); a symbol 30 % transparent or
// more casts none.
TEST_F(PlantPictureTest, ThePlanSymbolCastsTheShadowOfItsPicture) {
  Plant* plant = MakePicturePlant();
  const float r = plant->symbolQuad->box.maxX;
  ASSERT_GT(r, 12.0f);
  plant->advFlags |= Object::kAdvOwnPlanShadowSize;
  plant->planShadowOffset = r;
  Settings settings;
  settings.PlanShadowsEnabled = true;
  settings.PlanShadowDarkness = 60;
  settings.PlanShadowsUseCustomDir = true;
  settings.PlanShadowsCustomDir = 0;  // along +x
  PlanShadows shadows;
  PlanShadows::FrameInputs inputs;
  inputs.renderOrder = &objects;
  inputs.settings = &settings;
  SetFrameQueue([&] {
    items_.Queue();
    for (Object* object : objects) object->Draw();
    shadows.Draw(inputs);
  });
  const float half = 3 * r;
  // The plan from 500 inches up (the view shows plan shadows below 540 at full strength).
  SetPlanCamera({0, 0, 0}, half, 500.0f);
  auto settled = [&] {
    inputs.now += 10.0f;
    RenderFrame();
    shadows.MarkDirty(inputs.now - 5.0f, 0.0f);
    RenderFrame();
    return Picture();
  };
  // The level of the ground point (x, z) in the plan picture.
  auto at = [&](const platform::Image& picture, float x, float z) {
    const auto [px, py] = Project({x, 0, z});
    return Level(picture, px, py);
  };
  platform::Image picture = settled();
  const int ground = at(picture, -2.5f * r, -2.5f * r);
  ASSERT_GT(ground, 60);
  // Just past the symbol's edge, inside the shifted picture's solid disc.
  EXPECT_LT(at(picture, 1.05f * r, 0), ground * 8 / 10);
  // The shifted square's corner lies outside its disc: open.
  EXPECT_NEAR(at(picture, 1.9f * r, 0.9f * r), ground, 12);
  // Against the direction nothing.
  EXPECT_NEAR(at(picture, -1.5f * r, 0), ground, 12);

  plant->SymTransp = 40;
  plant->MarkDirty(Object::kDirtyFull);
  plant->Update();
  picture = settled();
  EXPECT_NEAR(at(picture, 1.05f * r, 0), ground, 12);
  SetFrameQueue(nullptr);
}

// While symbols are deferred, a plant whose symbol is not in the cache shows the default
// symbol under the cache file's name at once; every plant of the same file shares that one
// waiting symbol. Making it writes the cache file and loads it into the very texture the
// plants draw; rebuilt, they show what a plant made later from the cache file shows.
TEST_F(PlantPictureTest, ADeferredSymbolShowsTheDefaultUntilItIsMadeInPlace) {
  constexpr const char* kHosta = "data\\plant\\hosta.cxm";
  auto plantOf = [&](const Point3& at) {
    auto* plant = dynamic_cast<Plant*>(table.CreateObject(Plant::TypeId));
    objects.push_back(plant);
    plant->Setup(kHosta, at, 0, 0);
    plant->Update();
    return plant;
  };
  SetFrameQueue([&] {
    items_.Queue();
    for (Object* object : objects) object->Draw();
  });
  auto plan = [&](Plant& plant) {
    SetPlanCamera(plant.Pos, plant.symbolQuad->box.maxX - plant.Pos.x, 500.0f);
    RenderFrame();
    return Picture();
  };
  // The name of the symbol made at once, and the picture of the default symbol.
  Plant* direct = plantOf({0, 0, 0});
  ASSERT_TRUE(direct->symbolQuad);
  const std::string made = direct->Symbol;
  ASSERT_NE(made, PlantSymbolQuad::kDefaultSymbolPath);
  const platform::Image madePicture = plan(*direct);
  direct->UseDefSym = false;
  direct->Symbol.clear();
  direct->MarkDirty(Object::kDirtyFull);
  direct->Update();
  const platform::Image defaultPicture = plan(*direct);
  ASSERT_GT(DifferentPixels(madePicture, defaultPicture, 24), 100);
  objects.clear();
  table.QueueDelete(direct);
  table.FlushDeletes();

  // The cache emptied, as on a first start.
  plantsymbols::ReleaseSymbolRenderer();
  std::filesystem::remove(*NativeFromPortable(GetFullDataPath(made)));
  plantsymbols::SetSymbolsDeferred(true);
  Plant* first = plantOf({0, 0, 0});
  Plant* second = plantOf({400, 0, 0});
  EXPECT_EQ(plantsymbols::PendingSymbolCount(), 1u);
  EXPECT_EQ(first->Symbol, made);
  EXPECT_EQ(first->symbolQuad->texture.get(), second->symbolQuad->texture.get());
  EXPECT_FALSE(std::filesystem::exists(*NativeFromPortable(GetFullDataPath(made))));
  EXPECT_EQ(DifferentPixels(plan(*first), defaultPicture, 24), 0);

  EXPECT_TRUE(platform::EqualsNoCase(plantsymbols::MakePendingSymbol(), made));
  EXPECT_TRUE(plantsymbols::MakePendingSymbol().empty());
  EXPECT_EQ(plantsymbols::PendingSymbolCount(), 0u);
  EXPECT_TRUE(std::filesystem::exists(*NativeFromPortable(GetFullDataPath(made))));
  // The program rebuilds the plants of a made symbol (their plan shadows follow them).
  first->MarkDirty(Object::kDirtyFull);
  first->Update();
  const platform::Image shown = plan(*first);
  EXPECT_GT(DifferentPixels(shown, defaultPicture, 24), 100);
  // A plant made later from the cache file shows the same.
  objects.clear();
  table.QueueDelete(first);
  table.QueueDelete(second);
  table.FlushDeletes();
  plantsymbols::SetSymbolsDeferred(false);
  plantsymbols::ReleaseSymbolRenderer();
  Plant* later = plantOf({0, 0, 0});
  EXPECT_EQ(later->Symbol, made);
  EXPECT_EQ(DifferentPixels(plan(*later), shown, 24), 0);
  SetFrameQueue(nullptr);
}

// A symbol queued frame after frame keeps the values it made while nothing they come from
// changed: after a change of the view, of its colour, of the dimming or of the square itself it
// queues the item that a symbol queued for the first time queues, byte for byte.
TEST_F(PlantPictureTest, ASymbolQueuedAgainQueuesTheItemOfAFirstQueue) {
  Plant* plant = MakePicturePlant();
  Texture* picture = plant->symbolQuad->texture.get();
  ASSERT_NE(picture, nullptr);
  objects.clear();
  table.QueueDelete(plant);
  table.FlushDeletes();
  Point3 centre{0, 16, 0};
  PlantSymbolQuad kept;
  kept.Build(centre, 48, 0.3f, picture, {1, 1, 1, 1});
  int dim = 0;
  std::string difference;
  SetFrameQueue([&] {
    difference.clear();
    PlantSymbolQuad fresh;
    fresh.Build(centre, 48, 0.3f, picture, kept.colour);
    device().dimDepth += dim;
    kept.Draw(*CurrentPass(), false);
    fresh.Draw(*CurrentPass(), false);
    device().dimDepth -= dim;
    const ShaderItem* first = GetPlanShader()->List(3).Head();
    if (!first || !first->next || first->next->next) {
      difference = "not two symbols queued";
      return;
    }
    const auto& a = *static_cast<const PlantSymbolItem*>(first);
    const auto& b = *static_cast<const PlantSymbolItem*>(first->next);
    const PlantSymbolBounds& p = a.bounds;
    const PlantSymbolBounds& q = b.bounds;
    if (std::memcmp(&a.constants, &b.constants, sizeof(a.constants)) != 0) {
      difference = "constants";
    } else if (a.pixelRect.left != b.pixelRect.left || a.pixelRect.top != b.pixelRect.top ||
               a.pixelRect.right != b.pixelRect.right || a.pixelRect.bottom != b.pixelRect.bottom) {
      difference = "pixel rectangle";
    } else if (p.left != q.left || p.bottom != q.bottom || p.right != q.right || p.top != q.top ||
               p.bounded != q.bounded) {
      difference = "bounds";
    } else if (a.height != b.height || a.texture != b.texture || a.sortDepth != b.sortDepth) {
      difference = "height, picture or depth";
    }
  });
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"first", [] {}},
      {"again", [] {}},
      {"the camera moved",
       [&] {
         SetPlanCamera({30, 0, -20}, 200.0f);
       }},
      {"the camera zoomed",
       [&] {
         SetPlanCamera({30, 0, -20}, 120.0f);
       }},
      {"its colour",
       [&] {
         kept.colour = {1, 1, 1, 0.5f};
       }},
      {"dimmed", [&] { dim = 1; }},
      {"no longer dimmed", [&] { dim = 0; }},
      {"built elsewhere",
       [&] {
         centre.x += 10.0f;
         kept.Build(centre, 48, 0.3f, picture, kept.colour);
       }},
  };
  SetPlanCamera({0, 0, 0}, 100.0f);
  for (const Step& step : steps) {
    step.change();
    difference = "not queued";
    RenderFrame();
    EXPECT_EQ(difference, "") << step.what;
  }
  SetFrameQueue(nullptr);
}

// A plant far from the camera stands as its card: the picture of its model from the side,
// turned to the view. From low over the ground it covers what the model covers, give or take
// its edge; seen from above it draws its model (an upright card would be seen edge-on).
TEST_F(PlantPictureTest, AFarPlantStandsAsACardOfItsModel) {
  auto* plant = dynamic_cast<Plant*>(table.CreateObject(Plant::TypeId));
  objects.push_back(plant);
  plant->Setup("data\\plant\\hosta.cxm", {0, 0, 0}, 0, 0);
  plant->Update();
  const float height = plant->model->size.y;
  const float radius = std::max({plant->model->size.x, height, plant->model->size.z}) / 2;
  ASSERT_GT(radius, 1.0f);
  SetFrameQueue([&] {
    items_.Queue();
    for (Object* object : objects) object->Draw();
  });
  // The pixels the plant covers against the empty ground, and the picture itself.
  const platform::Image empty = [&] {
    objects.clear();
    SetCamera({0, height, -40 * radius}, {0, height / 2, 0}, test::SunOptions(10.0f));
    RenderFrame();
    objects.push_back(plant);
    return Picture();
  }();
  auto view = [&](bool cards, const Point3& eye) {
    PlantCards::SetEnabled(cards);
    SetCamera(eye, {0, height / 2, 0}, test::SunOptions(10.0f));
    RenderFrame();
    PlantCards::SetEnabled(true);
    return Picture();
  };
  const Point3 low{0, height, -40 * radius};
  const platform::Image model = view(false, low);
  EXPECT_EQ(plant->card, nullptr);
  // The first frame queues the card and shows the model; the next shows the card.
  EXPECT_EQ(DifferentPixels(view(true, low), model, 0), 0);
  EXPECT_EQ(PlantCards::MakePendingCards(), 1u);
  const platform::Image card = view(true, low);
  ASSERT_NE(plant->card, nullptr);
  const int covered = DifferentPixels(model, empty, 24);
  ASSERT_GT(covered, 20);
  EXPECT_GT(DifferentPixels(card, empty, 24), covered / 2);
  EXPECT_LT(DifferentPixels(card, model, 48), covered);
  // From above: the model, the same picture as without cards.
  const Point3 above{0, 40 * radius, -radius};
  EXPECT_EQ(DifferentPixels(view(true, above), view(false, above), 0), 0);
  SetFrameQueue(nullptr);
}

// The coarse picture of a moving camera shows a plant as its card from nearer than the full
// picture that follows when the camera rests.
TEST_F(PlantPictureTest, AMovingCameraShowsCardsFromNearer) {
  auto* plant = dynamic_cast<Plant*>(table.CreateObject(Plant::TypeId));
  objects.push_back(plant);
  plant->Setup("data\\plant\\hosta.cxm", {0, 0, 0}, 0, 0);
  plant->Update();
  const PlantModelRef& ref = *plant->model;
  const float radius = std::max({ref.size.x, ref.size.y, ref.size.z}) / 2;
  RenderPass pass;
  pass.kind = kPassPerspective;
  pass.mask = kRenderInteractive;
  const Point3 middle{ref.position.x, ref.position.y + ref.size.y / 2, ref.position.z};
  auto cardAt = [&](float radii, bool coarse) {
    pass.eye = {middle.x, middle.y, middle.z - radii * radius};
    DrawingCoarsePicture() = coarse;
    const bool card = PlantCards::UseCard(pass, ref);
    DrawingCoarsePicture() = false;
    return card;
  };
  EXPECT_TRUE(cardAt(PlantCards::kCardDistance + 0.5f, false));
  EXPECT_FALSE(cardAt(PlantCards::kCardDistance - 0.5f, false));
  EXPECT_TRUE(cardAt(PlantCards::kCardDistance - 0.5f, true));
  EXPECT_TRUE(cardAt(PlantCards::kMovingCardDistance + 0.5f, true));
  EXPECT_FALSE(cardAt(PlantCards::kMovingCardDistance - 0.5f, true));
}

// A rendered top view reaches eight bits gamma-encoded: every half-float pattern in each colour
// channel (one pattern a pixel, in red, green and blue) gives the byte of its clamped value
// raised to 1 / 2.2, the nearest one; black stays black and the cut-out makes it transparent.
TEST(PlantSymbolPictureTest, EveryHalfFloatColourBecomesTheNearestGammaEncodedByte) {
  ScratchImage rendered;
  ASSERT_TRUE(rendered.Initialize(pixelformat::kR16G16B16A16Float, 256, 256));
  std::span<uint8_t> in = rendered.Level(0);
  for (uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
    const uint16_t half = static_cast<uint16_t>(bits);
    for (size_t c = 0; c < 4; ++c) std::memcpy(&in[(bits * 4 + c) * 2], &half, 2);
  }
  const ScratchImage picture = plantsymbols::CutOutPicture(rendered);
  ASSERT_FALSE(picture.IsEmpty());
  std::span<const uint8_t> out = picture.Level(0);
  int wrong = 0;
  for (uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
    const float v = std::clamp(HalfToFloat(static_cast<uint16_t>(bits)), 0.0f, 1.0f);
    const auto expected = static_cast<uint8_t>(std::lround(std::pow(v, 1.0f / 2.2f) * 255));
    for (size_t c = 0; c < 3; ++c) wrong += out[bits * 4 + c] != expected;
    wrong += out[bits * 4 + 3] != (expected != 0 ? 255 : 0);
    if (wrong > 0) {
      ADD_FAILURE() << "half 0x" << std::hex << bits;
      break;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace caldrix
