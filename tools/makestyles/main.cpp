// Writes the starter deck styles of the data library (data/deck_fence/deck_style/*.sty) with
// the deck's own style writer, one style per decking board texture of the library, each with
// its own board direction, fascia and skirting choices; the starter railing styles
// (data/deck_fence/railing_style/*.sty) with the railing's own writer; and the railing model
// whose parts are the rail cross-sections (data/deck_fence/deck_model/railing.cxm); and the
// starter fence styles (data/deck_fence/fence_style/*.sty) with the fence style writer; and the
// pool wizard's starter pool styles (data/pool/style/*.sty) made of the pool objects; and the
// house wizard's starter house styles (data/building/style/*.sty): houses with their doors,
// windows, lights, gutters, downspouts and a deck, each with its preview drawn from above; and
// the pond wizard's starter pond styles (data/pond/*.sty): ponds with rocks, a waterfall,
// plants, a stream and a fountain, each with its preview drawn from above; and
// the accent wizard's starter accent styles (data/accent/style/*.sty) of accent shapes and
// strips, with their previews.
// Usage: makestyles [program folder]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildinglight.h"
#include "buildings/door.h"
#include "buildings/downspout.h"
#include "buildings/housestyle.h"
#include "buildings/housewizard.h"
#include "buildings/registertypes.h"
#include "buildings/window.h"
#include "decks/deck.h"
#include "decks/deckedgeref.h"
#include "decks/deckstairs.h"
#include "decks/deckwizard.h"
#include "decks/railing.h"
#include "decks/railprofiles.h"
#include "decks/registertypes.h"
#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/creatorregistry.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resourceregistries.h"
#include "objects/sceneservices.h"
#include "library/previewfiles.h"
#include "persist/filestream.h"
#include "../toolmodels.h"
#include "library/previewpicture.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "pools/pool.h"
#include "pools/pooldecking.h"
#include "pools/poolwall.h"
#include "pools/poolwater.h"
#include "pools/poolwizard.h"
#include "pools/registertypes.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "outline/shape.h"
#include "walls/fencestyle.h"
#include "plants/plant.h"
#include "plants/registertypes.h"
#include "water/fountain.h"
#include "water/pond.h"
#include "water/pondwizard.h"
#include "water/registertypes.h"
#include "water/stream.h"
#include "water/watertools.h"
#include "water/waterfall.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"
#include "walls/accentshape.h"
#include "walls/accentstrip.h"
#include "walls/accentwizard.h"
#include "walls/registertypes.h"

namespace caldrix {
namespace {

struct StarterStyle {
  const char* file;
  const char* decking;  // the board texture of the decking, fascia and frame
  float boardDir;
  bool skirting;
  bool defaultFascia;
  float fasciaHeight;
};

constexpr StarterStyle kStyles[] = {
    {"Deck Style1", "data\\deck_fence\\board\\deck_pine.dds", 0, false, true, 9.5f},
    {"Deck Style2", "data\\deck_fence\\board\\deck_redwood.dds", 90, false, true, 9.5f},
    {"Deck Style3", "data\\deck_fence\\board\\deck_ipe.dds", 0, true, false, 11.25f},
    {"Deck Style4", "data\\deck_fence\\board\\deck_composite_grey.dds", 45, true, false, 7.25f},
    {"Deck Style14", "data\\deck_fence\\board\\deck_cedar.dds", 0, false, true, 9.5f},
};

void Dress(ObjectMaterial& slot, const char* texture) {
  if (Texture* t = GetTexture(texture, 0)) slot.SetTexture(t, true);
  slot.UpdateUVTransform();
}

bool WriteStyle(const StarterStyle& style) {
  Deck deck(ObjectRef{});
  Dress(deck.DeckingLook.perspective, style.decking);
  Dress(deck.DeckingLook.plan, style.decking);
  // The skirting wears the decking boards too: the library holds no lattice picture.
  for (ObjectMaterial* slot : {&deck.FasciaMaterial, &deck.SkirtingMaterial, &deck.RailPostMaterial,
                               &deck.TopRailMaterial, &deck.BottomRailMaterial})
    Dress(*slot, style.decking);
  deck.FrameTexture = style.decking;
  deck.BoardDir = style.boardDir;
  deck.AddSkirting = style.skirting;
  deck.DefaultFascia = style.defaultFascia;
  deck.FasciaHeight = style.fasciaHeight;
  deck.DefaultFrame = true;
  return deck.SaveStyleFile(std::string(Deck::kStyleFolder) + style.file + ".sty");
}

// One rail cross-section: its part name and its outline in x (across) and y (up).
struct Section {
  std::string name;
  std::vector<Point2> outline;
};

std::vector<Point2> Rect(float width, float bottom, float top) {
  const float h = width / 2.0f;
  return {{-h, bottom}, {h, bottom}, {h, top}, {-h, top}};
}

std::vector<Point2> Round(float diameter, float bottom, int sides) {
  std::vector<Point2> points;
  const float r = diameter / 2.0f;
  for (int i = 0; i < sides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    points.push_back({r * std::cos(a), bottom + r + r * std::sin(a)});
  }
  return points;
}

// The section swept 12 inches along z from 0: flat sides (each edge its own normal) and both
// end faces. Each side quad's first triangle has two corners on the start face, which is how
// the profile list finds the outline again.
std::unique_ptr<ModelPart> SweptPart(const Section& section, Model& model, MaterialRef material) {
  MeshBuilder builder(true);
  const std::vector<Point2>& o = section.outline;
  const size_t n = o.size();
  float u = 0.0f;
  for (size_t j = 0; j < n; ++j) {
    const Point2 a = o[j];
    const Point2 b = o[(j + 1) % n];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    Point3 normal{b.y - a.y, -(b.x - a.x), 0.0f};
    normal.Normalize();
    auto vertex = [&](const Point2& p, float z, float along) {
      MeshVertex v;
      v.position = {p.x, p.y, z};
      v.normal = normal;
      v.u = along / 12.5f;
      v.v = z / 12.5f;
      return v;
    };
    builder.AddQuad(vertex(a, 0, u), vertex(b, 0, u + length), vertex(b, 12, u + length),
                    vertex(a, 12, u));
    u += length;
  }
  std::vector<Point3> start;
  std::vector<Point3> end;
  for (const Point2& p : o) {
    start.push_back({p.x, p.y, 0});
    end.push_back({p.x, p.y, 12});
  }
  std::reverse(start.begin(), start.end());
  builder.AddTessellatedPolygon(&start, 1, {0, 0, -1}, Matrix::Identity);
  builder.AddTessellatedPolygon(&end, 1, {0, 0, 1}, Matrix::Identity);
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  auto part = std::make_unique<ModelPart>(section.name, &model);
  part->AppendMeshes(std::move(meshes));
  return part;
}

bool WriteRailingModel() {
  const std::vector<Section> sections = {
      {"nocol_top0", Rect(5.5f, 0.0f, 1.5f)},         // a flat 2 x 6 cap
      {"nocol_top1", Rect(3.5f, 0.0f, 1.5f)},         // a flat 2 x 4
      {"nocol_top2", Round(2.5f, 0.0f, 16)},          // a round handrail
      {"nocol_top3_chrome", Round(1.9f, 0.0f, 16)},   // a steel tube
      {"nocol_bot0", Rect(3.5f, -1.5f, 0.0f)},        // a flat 2 x 4
      {"nocol_bot1", Rect(1.5f, -1.5f, 0.0f)},        // a 2 x 2
      {"nocol_bot2_chrome", Round(1.5f, -1.5f, 16)},  // a steel tube
  };
  Model model(RailProfileList::kModelPath);
  auto root = std::make_unique<ModelPart>("", &model);
  const MaterialRef wood = std::make_shared<Material>(Material::FromColor(
      {1, 1, 1, 1}, GetTexture("data\\deck_fence\\board\\deck_cedar.dds", 0), 0, -1, true));
  for (const Section& section : sections) root->AddChild(SweptPart(section, model, wood));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(RailProfileList::kModelPath, nullptr);
}

struct StarterRailing {
  const char* file;
  const char* texture;  // posts and rails
  float postSize;
  float postSpacing;
  int topRail;
  float topHeight;
  float bottomOffset;
  float balusterSpacing;
};

constexpr StarterRailing kRailings[] = {
    {"Railing Style1", "data\\deck_fence\\board\\deck_pine.dds", 3.5f, 72, 0, 36, 4, 4},
    {"Railing Style2", "data\\deck_fence\\board\\deck_redwood.dds", 5.5f, 96, 1, 36, 3, 4},
    {"Railing Style3", "data\\deck_fence\\board\\deck_composite_grey.dds", 3.5f, 96, 2, 42, 4,
     3.5f},
    {"Railing Style4", "data\\deck_fence\\wood8.jpg", 3.5f, 96, 0, 36, 4, 4},
};

bool WriteRailingStyle(const StarterRailing& style) {
  Railing railing(ObjectRef{});
  railing.RailPostTexture = style.texture;
  railing.TopRailTexture = style.texture;
  railing.BottomRailTexture = style.texture;
  railing.RailPostSize = style.postSize;
  railing.RailPostSpacing = style.postSpacing;
  railing.TopRailIndex = style.topRail;
  railing.TopRailHeight = style.topHeight;
  railing.BottomRailOffset = style.bottomOffset;
  railing.BalusterSpacing = style.balusterSpacing;
  return railing.SaveStyleFile(std::string(Railing::kStyleFolder) + style.file + ".sty");
}

struct StarterFence {
  const char* file;
  float postHeight, postSpacing, boardWidth, boardHeight, boardSpacing, boardOffset;
  float railOffset;
  int railStyle, boardStyle, numRails;
  const char* cap;  // a post-cap model's name; "none" for no cap
  const char* texture;
  bool shadowBox;
};

// Privacy, picket, shadow-box and split-rail fences; style 1 is the landscape wizard's, style
// 39 the fence tool's first choice.
constexpr StarterFence kFences[] = {
    {"fence style1", 72, 96, 6, 72, 0.5f, 2, 8, 0, 2, 2, "Pyramid1", "data\\deck_fence\\wood11.jpg",
     false},
    {"fence style2", 72, 96, 6, 72, 0.25f, 2, 8, 0, 0, 3, "Pyramid1",
     "data\\deck_fence\\wood11.jpg", false},
    {"fence style3", 48, 96, 3.5f, 42, 2.5f, 4, 8, 0, 1, 2, "none",
     "data\\deck_fence\\painted wood11.jpg", false},
    {"fence style4", 42, 96, 3.5f, 36, 3, 4, 6, 0, 3, 2, "none",
     "data\\deck_fence\\painted wood11.jpg", false},
    {"fence style5", 48, 96, 3.5f, 44, 2, 4, 8, 0, 4, 2, "Pyramid1",
     "data\\deck_fence\\painted wood11.jpg", false},
    {"fence style6", 72, 96, 6, 72, 3, 2, 8, 0, 0, 3, "Pyramid1", "data\\deck_fence\\wood12.jpg",
     true},
    {"fence style7", 60, 96, 5.5f, 60, 2.5f, 2, 8, 0, 2, 2, "Pyramid1",
     "data\\deck_fence\\wood11.jpg", true},
    {"fence style8", 48, 120, 6, 48, 1, 0, 6, 1, 0, 2, "none", "data\\deck_fence\\wood12.jpg",
     false},
    {"fence style9", 42, 120, 6, 42, 1, 0, 8, 1, 0, 3, "none", "data\\deck_fence\\wood11.jpg",
     false},
    {"fence style10", 72, 96, 6, 68, 0.5f, 4, 8, 0, 5, 3, "Pyramid1",
     "data\\deck_fence\\wood12.jpg", false},
    {"fence style11", 72, 96, 6, 68, 0.5f, 4, 8, 0, 6, 3, "Pyramid1",
     "data\\deck_fence\\wood11.jpg", false},
    {"fence style12", 36, 72, 3.5f, 32, 3.5f, 4, 6, 0, 1, 2, "none",
     "data\\deck_fence\\painted wood11.jpg", false},
    {"fence style13", 96, 96, 6, 96, 0.5f, 2, 10, 0, 0, 4, "Pyramid1",
     "data\\deck_fence\\wood12.jpg", false},
    {"fence style39", 72, 96, 6, 72, 1, 2, 8, 0, 2, 2, "Pyramid1", "data\\deck_fence\\wood11.jpg",
     false},
};

bool WriteFenceStyle(const StarterFence& style) {
  FenceStyleProps props;
  props.postHeight = style.postHeight;
  props.postSpacing = style.postSpacing;
  props.boardWidth = style.boardWidth;
  props.boardHeight = style.boardHeight;
  props.boardSpacing = style.boardSpacing;
  props.boardOffset = style.boardOffset;
  props.railOffset = style.railOffset;
  props.railStyle = style.railStyle;
  props.boardStyle = style.boardStyle;
  props.numRails = style.numRails;
  props.texture = style.texture;
  props.shadowBox = style.shadowBox;
  // The file names the cap; index 0 saves the name of the list's second entry.
  props.capIndex = 0;
  const std::vector<std::string> caps{"", style.cap};
  return SaveFenceStyle(std::string("data\\deck_fence\\fence_style\\") + style.file + ".sty", props,
                        caps, "Fence");
}

// The deck wizard's starter deck type: a 16 x 12 ft deck 30 inches up with railings on three
// sides, open at the back (where a house would stand), and 4 ft wide stairs down the front.
bool WriteDeckType(ObjectTable& table) {
  auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
  auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  if (!deck || !stairs) return false;
  deck->Style = std::string(Deck::kStyleFolder) + "Deck Style1.sty";
  deck->LoadStyle();
  const std::vector<Point3> points = {{0, 0, 0}, {192, 0, 0}, {192, 0, 144}, {0, 0, 144}};
  deck->InitFromPoints(points, std::vector<int32_t>(points.size(), 0));
  // The outline may have been turned to its own winding: an edge's railing flag sits on the
  // point that starts it, so the back edge is found by where it lies.
  auto& corners = deck->outline.curves[0]->points;
  for (size_t i = 0; i < corners.size(); ++i) {
    const bool back =
        corners[i].position.z > 143 && corners[(i + 1) % corners.size()].position.z > 143;
    corners[i].data[0] = back ? 0.0f : 1.0f;
  }
  deck->Elevation = 30;
  deck->Update();
  stairs->Width = 48;
  DeckEdgeRef edge;
  deck->FindNearestEdge({96, 0, -10}, &edge, nullptr);
  stairs->AttachTo(edge);
  stairs->Update();
  FileStream file;
  const std::string path(DeckWizard::kDefaultDeckType);
  if (!file.OpenReplacement(path, TextMode::kDetect).ok()) return false;
  {
    PersistStream stream(&file, PersistStream::kWrite);
    stream.WriteUInt("FileVersion", 416);
    WriteObjectBlock(stream, {deck, stairs});
  }
  return file.Commit().ok();
}

std::vector<Point3> Rect(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

Pool* NewPool(ObjectTable& table, const std::vector<Point3>& points) {
  auto* pool = dynamic_cast<Pool*>(table.CreateObject(Pool::TypeId));
  if (pool) pool->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
  return pool;
}

PoolDecking* NewDecking(ObjectTable& table, const std::vector<Point3>& points) {
  auto* decking = dynamic_cast<PoolDecking*>(table.CreateObject(PoolDecking::TypeId));
  PoolDecking::BuildPropTemplate();
  if (decking)
    decking->InitFromTool(points, std::vector<int32_t>(points.size(), 0),
                          GetPropTemplate(PoolDecking::TypeId));
  return decking;
}

bool WriteObjectsFile(const std::string& path, const std::vector<Object*>& objects) {
  for (Object* object : objects)
    if (!object) return false;
  FileStream file;
  if (!file.OpenReplacement(path, TextMode::kDetect).ok()) return false;
  {
    PersistStream stream(&file, PersistStream::kWrite);
    stream.WriteUInt("FileVersion", 416);
    WriteObjectBlock(stream, objects);
  }
  return file.Commit().ok();
}

// The pool wizard's starter styles: a 15 x 30 ft pool with coping in a decking 4 ft wide all
// round; a raised spa of pool walls with its water; a pool whose far edge is a vanishing edge
// with water running over it, in a decking open on that side.
bool WritePoolStyles(ObjectTable& table) {
  Pool::BuildPropTemplate();
  PoolWall::BuildPropTemplate();
  PoolWater::BuildPropTemplate();
  const std::string folder(PoolWizard::kStyleFolder);
  Pool* plain = NewPool(table, Rect(0, 0, 360, 180));
  bool ok = WriteObjectsFile(folder + "Pool Style1.sty",
                             {plain, NewDecking(table, Rect(-48, -48, 408, 228))});
  auto* wall = dynamic_cast<PoolWall*>(table.CreateObject(PoolWall::TypeId));
  auto* water = dynamic_cast<PoolWater*>(table.CreateObject(PoolWater::TypeId));
  if (wall && water) {
    const std::vector<Point3> ring = Rect(0, 0, 96, 96);
    wall->InitFromPoints(ring, std::vector<int32_t>(4, 0), true, {});
    water->InitFromPoints(Rect(9, 9, 87, 87), std::vector<int32_t>(4, 0), {});
    water->elevation = 30.0f;
    water->waterEffect = 5;
  }
  ok = WriteObjectsFile(folder + "Pool Style2.sty", {wall, water}) && ok;
  Pool* vanishing = NewPool(table, Rect(0, 0, 360, 180));
  if (vanishing) {
    // The edge along the far side (largest z) spills over; the outline may wind either way.
    auto& rim = vanishing->outline.curves[0]->points;
    for (size_t i = 0; i < rim.size(); ++i) {
      const bool far = rim[i].position.z > 179.0f && rim[(i + 1) % rim.size()].position.z > 179.0f;
      if (far) rim[i].data[Pool::kEdgeKindSlot] = 2;
    }
    vanishing->negEdgeWater = 2;
  }
  ok = WriteObjectsFile(folder + "Pool Style3.sty",
                        {vanishing, NewDecking(table, Rect(-48, -48, 408, 180))}) &&
       ok;
  return ok;
}

// One wall child of kind T on `house`, nearest `point`, from its tool's settings.
template <class T>
T* NewWallChild(ObjectTable& table, Building& house, const Point3& point) {
  auto* child = dynamic_cast<T*>(table.CreateObject(T::TypeId));
  if (!child) return nullptr;
  T::BuildPropTemplate();
  if constexpr (std::is_same_v<T, BuildingLight>) {
    child->modelPath = BuildingLight::kDefaultModel;
    child->light.Setup(child, GetPropTemplate(T::TypeId));
  }
  child->InitOnWall(house, point, GetPropTemplate(T::TypeId));
  return child;
}

Downspout* NewDownspout(ObjectTable& table, Building& house, const Point3& point) {
  auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
  if (!pipe) return nullptr;
  Downspout::BuildPropTemplate();
  pipe->ApplyValues(GetPropTemplate(Downspout::TypeId));
  BuildingAttachment where;
  where.building = house.handle;
  pipe->Attach(where);
  pipe->PlaceNear(point);
  return pipe;
}

Building* NewHouse(ObjectTable& table, const std::vector<Point3>& corners, float wallHeight,
                   float pitch) {
  auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
  if (!house) return nullptr;
  house->SetFromPoints(corners);
  house->wallHeight = wallHeight;
  house->roofPitch = pitch;
  house->Update();
  return house;
}

Deck* NewStyleDeck(ObjectTable& table, const std::vector<Point3>& points, float elevation) {
  auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
  if (!deck) return nullptr;
  deck->Style = std::string(Deck::kStyleFolder) + "Deck Style1.sty";
  deck->LoadStyle();
  deck->InitFromPoints(points, std::vector<int32_t>(points.size(), 0));
  deck->Elevation = elevation;
  deck->Update();
  return deck;
}

// The usual dressing of a house: a front door and a back door, windows, two lights beside
// the front door and a downspout at two corners. The front is the side at z = 0.
void DressHouse(ObjectTable& table, Building& house, float width, float depth,
                std::vector<Object*>& objects) {
  objects.push_back(NewWallChild<Door>(table, house, {width / 2, 0, 0}));
  objects.push_back(NewWallChild<Door>(table, house, {width / 2, 0, depth}));
  for (float x : {width / 5, 4 * width / 5}) {
    objects.push_back(NewWallChild<Window>(table, house, {x, 0, 0}));
    objects.push_back(NewWallChild<Window>(table, house, {x, 0, depth}));
  }
  objects.push_back(NewWallChild<Window>(table, house, {0, 0, depth / 2}));
  objects.push_back(NewWallChild<Window>(table, house, {width, 0, depth / 2}));
  for (float x : {width / 2 - 36, width / 2 + 36})
    objects.push_back(NewWallChild<BuildingLight>(table, house, {x, 0, 0}));
  objects.push_back(NewDownspout(table, house, {0, 0, 0}));
  objects.push_back(NewDownspout(table, house, {width, 0, depth}));
}

// One kind of outline in a style's preview: filled, with an edge.
struct PreviewLayer {
  std::vector<std::vector<Point3>> outlines;
  platform::Color fill;
  platform::Color edge;
};

// A style's preview from above: `layers` in order on `ground`, every outline fitted into the
// picture with a margin (north, +z, up).
bool WritePlanPreview(const std::string& stylePath, const std::vector<PreviewLayer>& layers,
                      platform::Color ground) {
  Box3 box;
  for (const PreviewLayer& layer : layers)
    for (const auto& outline : layer.outlines)
      for (const Point3& p : outline) box.AddPoint(p);
  if (box.IsEmpty()) return false;
  constexpr int kSide = kPreviewSize;
  constexpr float kMargin = 18.0f;
  const float scale = (kSide - 2 * kMargin) / std::max(box.maxX - box.minX, box.maxZ - box.minZ);
  const float cx = (box.minX + box.maxX) / 2.0f;
  const float cz = (box.minZ + box.maxZ) / 2.0f;
  platform::Image image(kSide, kSide);
  image.Fill(ground);
  {
    platform::Canvas canvas(image);
    for (const PreviewLayer& layer : layers)
      for (const auto& outline : layer.outlines) {
        std::vector<platform::PointF> polygon;
        for (const Point3& p : outline)
          polygon.push_back({kSide / 2.0 + (p.x - cx) * scale, kSide / 2.0 - (p.z - cz) * scale});
        canvas.SetBrush(layer.fill);
        canvas.SetPen(layer.edge, 2);
        canvas.Polygon(polygon);
      }
  }
  const ScratchImage picture = PictureFromBitmap(PreviewBitmapOpaque(std::move(image)));
  if (picture.IsEmpty()) return false;
  return SavePreviewImage(GetPreviewFilePath(stylePath), picture, true);
}

// A house style's preview: its decks under its buildings on a lawn.
bool WriteHouseStylePreview(const std::string& stylePath, const std::vector<Object*>& objects) {
  std::vector<Object*> houses;
  std::vector<Object*> decks;
  for (Object* object : objects) {
    if (!object) continue;
    if (object->IsKindOf(Building::TypeId)) houses.push_back(object);
    else if (object->IsKindOf(Deck::TypeId)) decks.push_back(object);
  }
  return WritePlanPreview(
      stylePath,
      {{HouseFootprints(decks), {198, 152, 104, 255}, {120, 84, 52, 255}},
       {HouseFootprints(houses), {150, 72, 54, 255}, {240, 236, 226, 255}}},
      {96, 150, 70, 255});
}

bool WriteHouseStyleFile(const std::string& path, const std::vector<Object*>& objects) {
  return WriteObjectsFile(path, objects) && WriteHouseStylePreview(path, objects);
}

// The four starter house styles: a plain house with a back deck (the wizards' first choice),
// a bungalow with a wide low roof and a deck along its back, a two-storey house with a dormer
// on its roof, and an L-shaped house with a garage wing.
bool WriteHouseStyles(ObjectTable& table) {
  const std::string folder(HouseStyle::kFolder);
  bool ok = true;
  {
    std::vector<Object*> objects;
    Building* house = NewHouse(table, Rect(0, 0, 600, 400), 108, 30);
    if (house) {
      objects.push_back(house);
      DressHouse(table, *house, 600, 400, objects);
    }
    objects.push_back(NewStyleDeck(table, Rect(150, 400, 450, 592), 24));
    ok = WriteHouseStyleFile(folder + "house style1.sty", objects) && ok;
  }
  {
    std::vector<Object*> objects;
    Building* house = NewHouse(table, Rect(0, 0, 720, 360), 96, 22);
    if (house) {
      house->roofOverhang = 24;
      objects.push_back(house);
      DressHouse(table, *house, 720, 360, objects);
    }
    objects.push_back(NewStyleDeck(table, Rect(0, 360, 720, 504), 18));
    ok = WriteHouseStyleFile(folder + "house style2.sty", objects) && ok;
  }
  {
    std::vector<Object*> objects;
    Building* house = NewHouse(table, Rect(0, 0, 480, 360), 216, 40);
    if (house) {
      objects.push_back(house);
      DressHouse(table, *house, 480, 360, objects);
    }
    // The dormer: a small house whose walls rise from the front slope of the roof.
    if (Building* dormer = NewHouse(table, Rect(180, 24, 300, 120), 60, 35)) {
      dormer->wallDormer = true;
      dormer->elevation = 216;
      dormer->Update();
      objects.push_back(dormer);
      objects.push_back(NewWallChild<Window>(table, *dormer, {240, 0, 24}));
    }
    objects.push_back(NewStyleDeck(table, Rect(120, 360, 360, 528), 30));
    ok = WriteHouseStyleFile(folder + "house style3.sty", objects) && ok;
  }
  {
    std::vector<Object*> objects;
    const std::vector<Point3> ell = {{0, 0, 0},     {720, 0, 0},   {720, 0, 300},
                                     {360, 0, 300}, {360, 0, 600}, {0, 0, 600}};
    Building* house = NewHouse(table, ell, 108, 30);
    if (house) {
      objects.push_back(house);
      DressHouse(table, *house, 360, 600, objects);
      // The garage door on the wing's front.
      objects.push_back(NewWallChild<Door>(table, *house, {600, 0, 0}));
    }
    objects.push_back(NewStyleDeck(table, Rect(360, 300, 600, 480), 24));
    ok = WriteHouseStyleFile(folder + "house style4.sty", objects) && ok;
  }
  return ok;
}

// The outline of a shaped object (a pond or a stream) in the world; empty without one.
std::vector<Point3> WorldOutline(Object& object) {
  object.Update();
  const Shape* shape = object.GetShape();
  if (!shape) return {};
  std::vector<Point3> points = shape->outline.points;
  if (points.empty()) shape->GetTransformedPoints(points);
  return points;
}

// A pond style's preview: its water from above on a lawn, grey rims where rocks line it,
// waterfalls as stone discs, fountains as white rings and plants as green dots (north, +z,
// up), the whole arrangement fitted into the picture with a margin.
bool WritePondStylePreview(const std::string& stylePath, const std::vector<Object*>& objects) {
  struct Water {
    std::vector<Point3> outline;
    bool rocks = false;
  };
  std::vector<Water> waters;
  Box3 box;
  for (Object* object : objects) {
    if (!object) continue;
    bool rocks = false;
    if (auto* pond = dynamic_cast<Pond*>(object)) rocks = pond->rocks.enabled;
    else if (auto* stream = dynamic_cast<Stream*>(object)) rocks = stream->rocks.enabled;
    else continue;
    Water water{WorldOutline(*object), rocks};
    for (const Point3& p : water.outline) box.AddPoint(p);
    if (!water.outline.empty()) waters.push_back(std::move(water));
  }
  // Waterfalls, fountains and plants as discs of a set size where they stand.
  struct Marker {
    Point3 centre;
    float radius;
    platform::Color fill;
    platform::Color edge;
  };
  std::vector<Marker> markers;
  for (Object* object : objects) {
    if (!object || dynamic_cast<Pond*>(object) || dynamic_cast<Stream*>(object)) continue;
    object->Update();
    Marker marker{object->GetCenter(), 16.0f, {46, 110, 40, 255}, {30, 80, 26, 255}};
    if (dynamic_cast<Fountain*>(object))
      marker = {marker.centre, 10.0f, {200, 226, 244, 255}, {250, 250, 250, 255}};
    else if (dynamic_cast<Waterfall*>(object))
      marker = {marker.centre, 18.0f, {128, 122, 114, 255}, {90, 86, 80, 255}};
    box.AddPoint(marker.centre - Point3{marker.radius, 0, marker.radius});
    box.AddPoint(marker.centre + Point3{marker.radius, 0, marker.radius});
    markers.push_back(marker);
  }
  if (box.IsEmpty()) return false;
  constexpr int kSide = kPreviewSize;
  constexpr float kMargin = 18.0f;
  const float scale =
      (kSide - 2 * kMargin) / std::max({box.maxX - box.minX, box.maxZ - box.minZ, 1.0f});
  const float cx = (box.minX + box.maxX) / 2.0f;
  const float cz = (box.minZ + box.maxZ) / 2.0f;
  const auto at = [&](const Point3& p) {
    return platform::PointF{kSide / 2.0 + (p.x - cx) * scale, kSide / 2.0 - (p.z - cz) * scale};
  };
  platform::Image image(kSide, kSide);
  image.Fill({96, 150, 70, 255});
  {
    platform::Canvas canvas(image);
    for (const Water& water : waters) {
      std::vector<platform::PointF> polygon;
      for (const Point3& p : water.outline) polygon.push_back(at(p));
      canvas.SetBrush({58, 112, 168, 255});
      if (water.rocks) canvas.SetPen({150, 146, 138, 255}, 6);
      else canvas.SetPen({222, 214, 196, 255}, 4);
      canvas.Polygon(polygon);
    }
    for (const Marker& marker : markers) {
      const platform::PointF p = at(marker.centre);
      std::vector<platform::PointF> ring;
      for (int k = 0; k < 16; ++k) {
        const double a = k * 2.0 * 3.14159265358979 / 16.0;
        ring.push_back({p.x + marker.radius * scale * std::cos(a),
                        p.y + marker.radius * scale * std::sin(a)});
      }
      canvas.SetBrush(marker.fill);
      canvas.SetPen(marker.edge, 2);
      canvas.Polygon(ring);
    }
  }
  const ScratchImage picture = PictureFromBitmap(PreviewBitmapOpaque(std::move(image)));
  if (picture.IsEmpty()) return false;
  return SavePreviewImage(GetPreviewFilePath(stylePath), picture, true);
}

Pond* NewStylePond(ObjectTable& table, const std::vector<Point3>& outline) {
  auto* pond = dynamic_cast<Pond*>(table.CreateObject(Pond::TypeId));
  if (pond)
    pond->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                          GetPropTemplate(Pond::TypeId));
  return pond;
}

// A closed curve of `count` points round (cx, cz) with radii rx, rz, bulged by `wobble`.
std::vector<Point3> Blob(float cx, float cz, float rx, float rz, int count, float wobble) {
  std::vector<Point3> points;
  for (int i = 0; i < count; ++i) {
    const float a = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(count);
    const float bulge = 1.0f + wobble * std::sin(3.0f * a);
    points.push_back({cx + rx * bulge * std::cos(a), 0.0f, cz + rz * bulge * std::sin(a)});
  }
  return points;
}

std::vector<Point3> Circle(float cx, float cz, float radius, int sides) {
  std::vector<Point3> points;
  for (int i = 0; i < sides; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    points.push_back({cx + radius * std::cos(a), 0, cz + radius * std::sin(a)});
  }
  return points;
}

template <class T>
T* NewStyleModel(ObjectTable& table, const char* path, const Point3& point) {
  auto* made = dynamic_cast<T*>(table.CreateObject(T::TypeId));
  if (made) made->Setup(path, point, 0.0f);
  return made;
}

Plant* NewStylePlant(ObjectTable& table, const char* path, const Point3& point, float heading) {
  auto* plant = dynamic_cast<Plant*>(table.CreateObject(Plant::TypeId));
  if (plant) plant->Setup(path, point, 0.0f, heading);
  return plant;
}

bool WritePondStyleFile(const std::string& path, const std::vector<Object*>& objects) {
  return WriteObjectsFile(path, objects) && WritePondStylePreview(path, objects);
}

// The pond wizard's starter styles: a rock-bordered pond with a waterfall at its back and
// plants round it (the wizard's first choice); a pond fed by a stream from the north-east; a
// formal rectangular pond without rocks, a fountain in its middle.
bool WritePondStyles(ObjectTable& table) {
  Pond::BuildPropTemplate();
  Stream::BuildPropTemplate();
  const std::string folder(PondStyle::kFolder);
  bool ok = true;
  {
    std::vector<Object*> objects{NewStylePond(table, Blob(0, 0, 96, 66, 14, 0.12f))};
    objects.push_back(NewStyleModel<Waterfall>(table, Waterfall::kModelPath, {0, 0, 84}));
    const struct {
      const char* path;
      Point3 at;
    } plants[] = {{"data\\plant\\fern.cxm", {-84, 0, 66}},
                  {"data\\plant\\hosta.cxm", {60, 0, 80}},
                  {"data\\plant\\grass_ornamental.cxm", {118, 0, -10}},
                  {"data\\plant\\lavender.cxm", {-116, 0, -24}},
                  {"data\\plant\\daisy.cxm", {30, 0, -88}}};
    float heading = 0.0f;
    for (const auto& plant : plants) {
      objects.push_back(NewStylePlant(table, plant.path, plant.at, heading));
      heading += 70.0f;
    }
    ok = WritePondStyleFile(folder + "Pond Style1.sty", objects) && ok;
  }
  {
    std::vector<Object*> objects{NewStylePond(table, Blob(0, 0, 84, 60, 12, 0.1f))};
    const std::vector<Point3> centre = {{40, 0, 20}, {120, 0, 90}, {170, 0, 200}, {260, 0, 260}};
    std::vector<int32_t> types(centre.size(), 0);
    std::vector<Point3> outline;
    std::vector<int32_t> outlineTypes;
    AddStreamTool::BuildStreamOutline(centre, types, 42.0f, outline, outlineTypes);
    auto* stream = dynamic_cast<Stream*>(table.CreateObject(Stream::TypeId));
    if (stream)
      stream->InitFromCenterline(outline, outlineTypes, centre, types,
                                 GetPropTemplate(Stream::TypeId));
    objects.push_back(stream);
    objects.push_back(NewStylePlant(table, "data\\plant\\fern.cxm", {200, 0, 150}, 0.0f));
    objects.push_back(NewStylePlant(table, "data\\plant\\hosta.cxm", {-70, 0, 70}, 90.0f));
    ok = WritePondStyleFile(folder + "Pond Style2.sty", objects) && ok;
  }
  {
    Pond* formal = NewStylePond(table, Rect(-120, -72, 120, 72));
    if (formal) formal->rocks.enabled = false;
    std::vector<Object*> objects{formal};
    objects.push_back(NewStyleModel<Fountain>(table, Fountain::kModelPath, {0, 0, 0}));
    for (const float x : {-150.0f, 150.0f})
      objects.push_back(NewStylePlant(table, "data\\plant\\lavender.cxm", {x, 0, 0}, 0.0f));
    ok = WritePondStyleFile(folder + "Pond Style3.sty", objects) && ok;
  }
  return ok;
}

// One piece of a starter accent style: a shape over a closed outline or a closed strip along
// it, with its texture, its border and its colour in the preview.
struct StarterAccent {
  bool strip;
  std::vector<Point3> points;
  const char* texture;
  float stripWidth;   // strips only
  float borderWidth;  // 0: no border
  platform::Color previewFill;
  float textureAngle = 0.0f;
};

Accent* NewAccent(ObjectTable& table, const StarterAccent& piece) {
  const std::vector<int32_t> types(piece.points.size(), 0);
  Accent* accent = nullptr;
  if (piece.strip) {
    auto* strip = dynamic_cast<AccentStrip*>(table.CreateObject(AccentStrip::TypeId));
    if (!strip) return nullptr;
    strip->InitFromPoints(piece.points, types, true, GetPropTemplate(AccentStrip::TypeId));
    strip->width = piece.stripWidth;
    // The band lies inside its line: one built outside it is put on the other side.
    Box3 line;
    for (const Point3& p : piece.points) line.AddPoint(p);
    strip->Update();
    if (strip->box.maxX > line.maxX + 1.0f) {
      strip->switchSides = true;
      strip->MarkDirty(Object::kDirtyFull);
    }
    accent = strip;
  } else {
    auto* shape = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
    if (!shape) return nullptr;
    shape->InitFromPoints(piece.points, types, GetPropTemplate(AccentShape::TypeId));
    accent = shape;
  }
  for (ObjectMaterial* look : {&accent->material.perspective, &accent->material.plan}) {
    look->angle = piece.textureAngle;
    Dress(*look, piece.texture);
  }
  accent->addBorder = piece.borderWidth > 0;
  if (accent->addBorder) accent->borderWidth = piece.borderWidth;
  return accent;
}

bool WriteAccentStyle(ObjectTable& table, const std::string& path,
                      const std::vector<StarterAccent>& pieces) {
  std::vector<Object*> objects;
  std::vector<PreviewLayer> layers;
  for (const StarterAccent& piece : pieces) {
    objects.push_back(NewAccent(table, piece));
    const platform::Color edge{60, 56, 50, 255};
    if (!piece.strip) {
      layers.push_back({{piece.points}, piece.previewFill, edge});
      continue;
    }
    // A closed strip lies inside its line: the band is the ring between the line and the
    // line pulled in by the strip's width, drawn as the whole area less the inner one.
    Box3 box;
    for (const Point3& p : piece.points) box.AddPoint(p);
    const float cx = (box.minX + box.maxX) / 2.0f;
    const float cz = (box.minZ + box.maxZ) / 2.0f;
    const float half = std::max(box.maxX - box.minX, box.maxZ - box.minZ) / 2.0f;
    const float keep = half > piece.stripWidth ? (half - piece.stripWidth) / half : 0.0f;
    std::vector<Point3> inner;
    for (const Point3& p : piece.points)
      inner.push_back({cx + (p.x - cx) * keep, 0, cz + (p.z - cz) * keep});
    layers.push_back({{piece.points}, piece.previewFill, edge});
    layers.push_back({{inner}, {126, 122, 112, 255}, edge});
  }
  return WriteObjectsFile(path, objects) && WritePlanPreview(path, layers, {96, 150, 70, 255});
}

// The accent wizard's starter styles: a square paver inlay with a border (the wizard's first
// choice), a stone circle ringed by a brick band, and a board pattern: two cedar panels and
// a redwood one whose boards run across theirs.
bool WriteAccentStyles(ObjectTable& table) {
  AccentShape::BuildPropTemplate();
  AccentStrip::BuildPropTemplate();
  const std::string folder(AccentStyle::kFolder);
  bool ok = WriteAccentStyle(table, folder + "Patio1.sty",
                             {{false, Rect(0, 0, 144, 144), "data\\region\\paver_square.dds", 0, 4,
                               {176, 170, 160, 255}}});
  ok = WriteAccentStyle(table, folder + "Patio2.sty",
                        {{false, Circle(0, 0, 84, 32), "data\\region\\flagstone_slate.dds", 0, 0,
                          {120, 124, 130, 255}},
                         {true, Circle(0, 0, 96, 32), "data\\region\\brick_running.dds", 12, 0,
                          {168, 84, 62, 255}}}) &&
       ok;
  ok = WriteAccentStyle(table, folder + "Deck1.sty",
                        {{false, Rect(0, 0, 96, 96), "data\\deck_fence\\board\\deck_cedar.dds", 0, 2,
                          {190, 136, 92, 255}},
                         {false, Rect(96, 0, 192, 96), "data\\deck_fence\\board\\deck_redwood.dds",
                          0, 2, {160, 92, 70, 255}, 90},
                         {false, Rect(0, 96, 192, 192), "data\\deck_fence\\board\\deck_cedar.dds", 0,
                          2, {190, 136, 92, 255}}}) &&
       ok;
  return ok;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  LoadStringTable(folder.string());
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  std::filesystem::create_directories(folder / "data" / "deck_fence" / "deck_style");
  std::filesystem::create_directories(folder / "data" / "deck_fence" / "deck_model");
  int failures = 0;
  if (!WriteRailingModel()) {
    std::fprintf(stderr, "error: the railing model could not be written\n");
    ++failures;
  }
  for (const StarterStyle& style : kStyles) {
    if (!WriteStyle(style)) {
      std::fprintf(stderr, "error: %s could not be written\n", style.file);
      ++failures;
    }
  }
  std::filesystem::create_directories(folder / "data" / "deck_fence" / "railing_style");
  for (const StarterRailing& style : kRailings) {
    if (!WriteRailingStyle(style)) {
      std::fprintf(stderr, "error: %s could not be written\n", style.file);
      ++failures;
    }
  }
  std::filesystem::create_directories(folder / "data" / "deck_fence" / "fence_style");
  for (const StarterFence& style : kFences) {
    if (!WriteFenceStyle(style)) {
      std::fprintf(stderr, "error: %s could not be written\n", style.file);
      ++failures;
    }
  }
  {
    CreatorRegistry registry;
    RegisterObjectTypes(registry);
    RegisterDecks(registry);
    ObjectTable table(registry);
    SetObjectTable(&table);
    BasicSceneServices services;
    SetSceneServices(&services);
    std::filesystem::create_directories(folder / "data" / "deck_fence" / "deck_type");
    if (!WriteDeckType(table)) {
      std::fprintf(stderr, "error: the starter deck type could not be written\n");
      ++failures;
    }
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
  }
  {
    CreatorRegistry registry;
    RegisterObjectTypes(registry);
    RegisterPools(registry);
    ObjectTable table(registry);
    SetObjectTable(&table);
    BasicSceneServices services;
    SetSceneServices(&services);
    std::filesystem::create_directories(folder / "data" / "pool" / "style");
    if (!WritePoolStyles(table)) {
      std::fprintf(stderr, "error: the starter pool styles could not be written\n");
      ++failures;
    }
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
  }
  {
    CreatorRegistry registry;
    RegisterObjectTypes(registry);
    RegisterDecks(registry);
    RegisterBuildings(registry);
    ObjectTable table(registry);
    SetObjectTable(&table);
    BasicSceneServices services;
    SetSceneServices(&services);
    std::filesystem::create_directories(folder / "data" / "building" / "style");
    if (!WriteHouseStyles(table)) {
      std::fprintf(stderr, "error: the starter house styles could not be written\n");
      ++failures;
    }
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
  }
  {
    CreatorRegistry registry;
    RegisterObjectTypes(registry);
    RegisterPlants(registry);
    RegisterWater(registry);
    ObjectTable table(registry);
    SetObjectTable(&table);
    BasicSceneServices services;
    SetSceneServices(&services);
    // The pond styles' waterfalls, fountains and plants stand on library models.
    SetModelCacheHooks(ToolModelHooks());
    std::filesystem::create_directories(folder / "data" / "pond");
    if (!WritePondStyles(table)) {
      std::fprintf(stderr, "error: the starter pond styles could not be written\n");
      ++failures;
    }
    SetModelCacheHooks({});
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
  }
  {
    CreatorRegistry registry;
    RegisterObjectTypes(registry);
    RegisterWalls(registry);
    ObjectTable table(registry);
    SetObjectTable(&table);
    BasicSceneServices services;
    SetSceneServices(&services);
    std::filesystem::create_directories(folder / "data" / "accent" / "style");
    if (!WriteAccentStyles(table)) {
      std::fprintf(stderr, "error: the starter accent styles could not be written\n");
      ++failures;
    }
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
  }
  std::printf(
      "%zu deck styles, %zu railing styles, %zu fence styles and the railing model written\n",
      std::size(kStyles), std::size(kRailings), std::size(kFences));
  UnregisterMaterials();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  return failures == 0 ? 0 : 1;
}
