// Writes the starter accessory library into the data library: garden furniture, planters and
// pots, a bird bath, an arbour and a pergola, umbrellas, lamps, rocks, the default model, the
// stage the light-profile previews are drawn on, the parts fences are built from, the panels
// and gates of panel fences,
// and the part library (sphere, torus, cone, cylinder, cube) with its own ".inf" file,
// each a ".cxm" file with three levels of detail (finer round parts near the camera) built
// from the program's own mesh builders and the starter materials, and the folder's ".inf"
// file with the display names and categories. Run it again to remake them all.
// Usage: makemodels [program folder]   (the source tree's by default)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/math/point2.h"
#include "lights/iesprofile.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "objects/resourceregistries.h"
#include "outline/shape.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "render/textures/texutils.h"
#include "roads/sidewalkpiecemodel.h"

namespace caldrix {
namespace {

constexpr float kPi = 3.14159265358979f;

enum Surface {
  kWood,
  kTeak,
  kSteel,
  kBlackMetal,
  kCopper,
  kGranite,
  kSandstone,
  kConcrete,
  kBrick,
  kGlass,
  kCanvas,
  kTerracotta,
  kSoil,
  kLampGlow,
  kClearGlass,
  kSignRed,
  kSignWhite,
  kSignBlue,
  kSignYellow,
  kTrimPaint,
  kBlind,
  kRoomDark,
  kFlagCloth,
  kSurfaceCount
};

MaterialRef MakeSurface(Surface surface) {
  struct Entry {
    const char* texture;  // null: a plain colour
    Float4 color;
    const char* name;
    int shader;
  };
  static const Entry kEntries[kSurfaceCount] = {
      {"data\\deck_fence\\board\\deck_cedar.dds", {1, 1, 1, 1}, "wood", -1},
      {"data\\deck_fence\\board\\deck_ipe.dds", {1, 1, 1, 1}, "teak", -1},
      {"data\\accessory\\texture\\metal_steel_brushed.dds", {1, 1, 1, 1}, "steel", -1},
      {"data\\accessory\\texture\\metal_aluminium_black.dds", {1, 1, 1, 1}, "black metal", -1},
      {"data\\accessory\\texture\\metal_copper.dds", {1, 1, 1, 1}, "copper", -1},
      {"data\\rock\\stone_granite.dds", {1, 1, 1, 1}, "granite", -1},
      {"data\\rock\\stone_sandstone_block.dds", {1, 1, 1, 1}, "sandstone", -1},
      {"data\\region\\concrete_smooth.dds", {1, 1, 1, 1}, "concrete", -1},
      {"data\\region\\brick_old.dds", {1, 1, 1, 1}, "brick", -1},
      {"data\\accessory\\texture\\glass_frosted.dds", {1, 1, 1, 0.6f}, "glass", 125},
      {nullptr, {0.85f, 0.82f, 0.74f, 1}, "canvas", -1},
      {nullptr, {0.72f, 0.38f, 0.22f, 1}, "terracotta", -1},
      {nullptr, {0.25f, 0.17f, 0.11f, 1}, "soil", -1},
      {nullptr, {1.0f, 0.93f, 0.75f, 1}, "lamp glass", -1},
      {"data\\accessory\\texture\\glass_clear.dds", {1, 1, 1, 0.3f}, "clear glass", 125},
      {nullptr, {0.78f, 0.08f, 0.07f, 1}, "signal red", -1},
      {nullptr, {0.95f, 0.95f, 0.93f, 1}, "signal white", -1},
      {nullptr, {0.05f, 0.27f, 0.62f, 1}, "signal blue", -1},
      {nullptr, {0.96f, 0.76f, 0.05f, 1}, "signal yellow", -1},
      {nullptr, {1, 1, 1, 1}, "trim paint", -1},
      {nullptr, {0.93f, 0.9f, 0.84f, 1}, "blind", -1},
      {nullptr, {0.08f, 0.09f, 0.1f, 1}, "room", -1},
      {"data\\accessory\\texture\\flag_garden.dds", {1, 1, 1, 1}, "flag", -1},
  };
  const Entry& e = kEntries[surface];
  Texture* texture = e.texture ? GetTexture(e.texture, 0) : nullptr;
  auto material = std::make_shared<Material>(
      Material::FromColor(e.color, texture, 0, e.shader, texture != nullptr));
  material->name = e.name;
  return material;
}

// One model being built: per surface a builder, for the level being made.
class Shapes {
 public:
  explicit Shapes(int level) : level_(level) {
    for (int i = 0; i < kSurfaceCount; ++i) builders_.emplace_back(true);
  }
  int level() const { return level_; }
  // Round parts get fewer sides further away.
  int Sides(int nearSides) const { return std::max(6, nearSides >> level_); }

  void Box(Surface s, float x0, float y0, float z0, float x1, float y1, float z1) {
    Box3 box;
    box.AddPoint({x0, y0, z0});
    box.AddPoint({x1, y1, z1});
    builders_[s].AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  }
  // An upright cylinder or cone standing at (x, y, z).
  void Cylinder(Surface s, float x, float y, float z, float height, float bottom, float top,
                int nearSides = 24) {
    Matrix m;
    m.TranslateXYZ(x, y, z);
    builders_[s].AddCylinder(height, bottom, top, true, 1.0f / 36.0f, Sides(nearSides), true, &m);
  }
  // A slanted cylinder from a to b (posts of an umbrella frame, arbour arches).
  void Rod(Surface s, const Point3& a, const Point3& b, float radius) {
    const Point3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length < 0.01f) return;
    Matrix m;
    const float tilt = std::acos(std::clamp(d.y / length, -1.0f, 1.0f));
    const float heading = std::atan2(d.x, d.z);
    m.RotateX(tilt);
    m.RotateY(heading);
    m.TranslateXYZ(a.x, a.y, a.z);
    builders_[s].AddCylinder(length, radius, radius, true, 1.0f / 36.0f, Sides(8), true, &m);
  }
  // A lumpy rock: a sphere stretched and turned.
  void Rock(Surface s, float sx, float sy, float sz, float turn) {
    MeshBuilder sphere(true);
    sphere.AddSphere(1.0f);
    MeshList meshes;
    sphere.EmitMesh(meshes, Surfaces()[s], true);
    if (meshes.empty()) return;
    Matrix m;
    m.ScaleXYZ(sx, sy, sz);
    m.RotateY(turn);
    m.TranslateXYZ(0, sy * 0.8f, 0);
    MeshList placed;
    Mesh::CloneAllTransformed(placed, meshes, m, false);
    builders_[s].AddMeshes(placed, nullptr);
  }

  // A surface of revolution about the Y axis: the profile's points (radius, height) with their
  // smooth normals (outward radius part, height part), turned full circle.
  struct ProfilePoint {
    float radius, y, normalRadius, normalY;
  };
  void Revolve(Surface s, const std::vector<ProfilePoint>& profile, int nearSides) {
    const int sides = Sides(nearSides);
    auto vertex = [&](const ProfilePoint& p, int side) {
      const float a = 2.0f * kPi * static_cast<float>(side) / static_cast<float>(sides);
      const float c = std::cos(a), n = std::sin(a);
      return MeshVertex{{p.radius * c, p.y, p.radius * n},
                        {p.normalRadius * c, p.normalY, p.normalRadius * n}};
    };
    auto facing = [&](MeshVertex a, MeshVertex b, MeshVertex c) {
      const Point3 n = a.normal + b.normal + c.normal;
      if (Dot(Cross(b.position - a.position, c.position - a.position), n) < 0.0f) std::swap(b, c);
      builders_[s].AddTriangle(a, b, c);
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
      for (int j = 0; j < sides; ++j) {
        const MeshVertex a = vertex(profile[i], j), b = vertex(profile[i], j + 1);
        const MeshVertex c = vertex(profile[i + 1], j + 1), d = vertex(profile[i + 1], j);
        if (profile[i].radius > 1e-4f) facing(a, b, c);
        if (profile[i + 1].radius > 1e-4f) facing(a, c, d);
      }
    }
  }

  // A flat picture facing -z, the models' front (a model placed unturned shows it to the
  // starting perspective view), from (x0, y0) to (x1, y1) at depth z, its texture spanning it
  // once with the picture's left at x0 (the left seen from the front: the world is
  // left-handed) and its top row at the top (a screen that shows a video).
  void Screen(Surface s, float x0, float y0, float x1, float y1, float z) {
    const Point3 n{0, 0, -1};
    const MeshVertex a{{x0, y0, z}, n, 0, 1}, b{{x1, y0, z}, n, 1, 1};
    const MeshVertex c{{x1, y1, z}, n, 1, 0}, d{{x0, y1, z}, n, 0, 0};
    // Wound about the facing normal, as every face of the models is.
    builders_[s].AddTriangle(a, c, b);
    builders_[s].AddTriangle(a, d, c);
  }

  // A convex profile in the x-y plane (counter-clockwise seen from +z) made solid from z0 to z1.
  void Prism(Surface s, const std::vector<Point2>& profile, float z0, float z1) {
    const size_t n = profile.size();
    auto face = [&](Point3 a, Point3 b, Point3 c, const Point3& normal) {
      if (Dot(Cross(b - a, c - a), normal) < 0.0f) std::swap(b, c);
      builders_[s].AddTriangle({a, normal, a.x / 12, a.y / 12}, {b, normal, b.x / 12, b.y / 12},
                               {c, normal, c.x / 12, c.y / 12});
    };
    for (size_t i = 1; i + 1 < n; ++i) {
      face({profile[0].x, profile[0].y, z1}, {profile[i].x, profile[i].y, z1},
           {profile[i + 1].x, profile[i + 1].y, z1}, {0, 0, 1});
      face({profile[0].x, profile[0].y, z0}, {profile[i].x, profile[i].y, z0},
           {profile[i + 1].x, profile[i + 1].y, z0}, {0, 0, -1});
    }
    for (size_t i = 0; i < n; ++i) {
      const Point2 a = profile[i], b = profile[(i + 1) % n];
      Point3 normal{b.y - a.y, a.x - b.x, 0};
      normal.Normalize();
      const Point3 p0{a.x, a.y, z0}, p1{b.x, b.y, z0}, p2{b.x, b.y, z1}, p3{a.x, a.y, z1};
      auto side = [&](Point3 x, Point3 y, Point3 z) {
        if (Dot(Cross(y - x, z - x), normal) < 0.0f) std::swap(y, z);
        builders_[s].AddTriangle({x, normal, (x.x + x.z) / 12, x.y / 12},
                                 {y, normal, (y.x + y.z) / 12, y.y / 12},
                                 {z, normal, (z.x + z.z) / 12, z.y / 12});
      };
      side(p0, p1, p2);
      side(p0, p2, p3);
    }
  }

  void Emit(ModelPart& part) {
    for (int i = 0; i < kSurfaceCount; ++i) {
      MeshList meshes;
      builders_[i].EmitMesh(meshes, Surfaces()[i], true);
      for (auto& mesh : meshes) part.AddMesh(std::move(mesh));
    }
  }
  static const std::vector<MaterialRef>& Surfaces() {
    static const std::vector<MaterialRef> surfaces = [] {
      std::vector<MaterialRef> list;
      for (int i = 0; i < kSurfaceCount; ++i) list.push_back(MakeSurface(Surface(i)));
      return list;
    }();
    return surfaces;
  }

 private:
  int level_;
  std::vector<MeshBuilder> builders_;
};

using Maker = std::function<void(Shapes&)>;

void Legs(Shapes& s, Surface m, float w, float d, float h, float t) {
  s.Box(m, 0, 0, 0, t, h, t);
  s.Box(m, w - t, 0, 0, w, h, t);
  s.Box(m, 0, 0, d - t, t, h, d);
  s.Box(m, w - t, 0, d - t, w, h, d);
}

void Bench(Shapes& s, Surface seat, Surface frame, bool back) {
  Legs(s, frame, 60, 18, 16, 2.5f);
  for (int slat = 0; slat < 4; ++slat) {
    const float z = 0.5f + slat * 4.4f;
    s.Box(seat, -2, 16, z, 62, 17.5f, z + 3.6f);
  }
  if (back) {
    s.Box(frame, 0, 16, 16, 2.5f, 34, 18);
    s.Box(frame, 57.5f, 16, 16, 60, 34, 18);
    for (int slat = 0; slat < 3; ++slat)
      s.Box(seat, -2, 21 + slat * 4.5f, 16.5f, 62, 24 + slat * 4.5f, 18);
  }
}

void Chair(Shapes& s, Surface seat, Surface frame) {
  Legs(s, frame, 18, 18, 17, 1.5f);
  s.Box(seat, -0.5f, 17, -0.5f, 18.5f, 18.5f, 18.5f);
  s.Box(frame, 0, 18.5f, 16.5f, 1.5f, 34, 18);
  s.Box(frame, 16.5f, 18.5f, 16.5f, 18, 34, 18);
  s.Box(seat, 0, 24, 16.5f, 18, 33, 18);
}

void Pot(Shapes& s, Surface m, float radius, float height, float flare) {
  s.Cylinder(m, 0, 0, 0, height, radius, radius * flare, 32);
  s.Cylinder(m, 0, height, 0, 1.5f, radius * flare + 1, radius * flare + 1, 32);
  s.Cylinder(kSoil, 0, height - 2, 0, 2.6f, radius * flare - 0.5f, radius * flare - 0.5f, 32);
}

void Planter(Shapes& s, Surface m, float w, float d, float h) {
  s.Box(m, 0, 0, 0, w, h, d);
  s.Box(kSoil, 1.5f, h, 1.5f, w - 1.5f, h + 0.3f, d - 1.5f);
}

void Umbrella(Shapes& s, bool square) {
  s.Cylinder(kConcrete, 0, 0, 0, 4, 12, 12);
  s.Cylinder(kSteel, 0, 4, 0, 90, 0.8f, 0.8f, 8);
  const int ribs = square ? 4 : 8;
  const float radius = square ? 60 : 50;
  s.Cylinder(kCanvas, 0, 72, 0, 20, radius, 0.5f, square ? 4 : 16);
  if (s.level() < 2) {
    for (int r = 0; r < ribs; ++r) {
      const float a = 2 * kPi * (r + 0.5f) / ribs;
      s.Rod(kSteel, {0, 90, 0}, {std::sin(a) * radius * 0.95f, 72.5f, std::cos(a) * radius * 0.95f},
            0.3f);
    }
  }
}

void LampPost(Shapes& s, float height, bool lantern) {
  s.Cylinder(kBlackMetal, 0, 0, 0, 4, 5, 4, 16);
  s.Cylinder(kBlackMetal, 0, 4, 0, height - 14, 1.5f, 1.2f, 12);
  if (lantern) {
    // A glowing bulb behind frosted panes.
    s.Cylinder(kLampGlow, 0, height - 8, 0, 4, 1.5f, 1.5f, 12);
    s.Box(kGlass, -4, height - 10, -4, 4, height - 2, 4);
    s.Cylinder(kBlackMetal, 0, height - 2, 0, 4, 6.5f, 0.5f, 4);
  } else {
    s.Cylinder(kLampGlow, 0, height - 10, 0, 8, 4, 4, 16);
    s.Cylinder(kBlackMetal, 0, height - 2, 0, 2, 5, 5, 16);
  }
}

struct Entry {
  const char* file;
  const char* category;
  const char* displayName;
  Maker make;
  // Where the lamp's light sits: an emitter part "light_1" found by the lights by its name.
  // A negative height: no light.
  Point3 light{0, -1, 0};
  // An effect the model runs where it stands: a hidden "fx_" marker part named by the effect
  // definition, a small flat square at `effectAt` facing up (the effect's direction).
  const char* effect = nullptr;
  Point3 effectAt{};
  // A screen part "nocol_moviescreen", on which an accessory plays its movie; none when empty.
  Maker screen = {};
  // Still water: flat discs facing up, each a part "pool_N" that the accessory turns into a
  // water surface (height, radius); each lies just above the top of its basin, brim-full.
  std::vector<std::pair<float, float>> water = {};
  // A sound the model makes where its effect stands: a second "fx_" marker named by the
  // sound's effect definition; none when null.
  const char* sound = nullptr;
  // A flag part "nocol_clothflag" that the accessory turns into waving cloth: its mesh from
  // the part's origin up and along +x, the hoist at x = 0, placed by `clothAt`; none when
  // empty.
  Maker cloth = {};
  Point3 clothAt{};
};

const std::vector<Entry>& Catalogue() {
  static const std::vector<Entry> entries = {
      {"bench_wood", "Lavičky", "Dřevěná lavička",
       [](Shapes& s) { Bench(s, kWood, kBlackMetal, true); }},
      {"bench_teak", "Lavičky", "Teaková lavička", [](Shapes& s) { Bench(s, kTeak, kTeak, true); }},
      {"bench_flat", "Lavičky", "Lavice bez opěradla",
       [](Shapes& s) { Bench(s, kWood, kSteel, false); }},
      {"bench_stone", "Lavičky", "Kamenná lavice",
       [](Shapes& s) {
         s.Box(kGranite, 4, 0, 2, 12, 15, 16);
         s.Box(kGranite, 48, 0, 2, 56, 15, 16);
         s.Box(kGranite, 0, 15, 0, 60, 18, 18);
       }},
      {"table_round", "Stoly", "Kulatý stůl",
       [](Shapes& s) {
         s.Cylinder(kBlackMetal, 0, 0, 0, 2, 10, 10);
         s.Cylinder(kBlackMetal, 0, 2, 0, 26, 1.5f, 1.5f, 12);
         s.Cylinder(kTeak, 0, 28, 0, 1.5f, 20, 20, 40);
       }},
      {"table_square", "Stoly", "Čtvercový stůl",
       [](Shapes& s) {
         Legs(s, kSteel, 32, 32, 28, 1.5f);
         s.Box(kWood, -1, 28, -1, 33, 29.5f, 33);
       }},
      {"table_glass", "Stoly", "Skleněný stolek",
       [](Shapes& s) {
         Legs(s, kSteel, 36, 24, 17, 1.2f);
         // A steel rim under the glass; the ground shows through its middle.
         s.Box(kSteel, 0, 16, 0, 36, 17, 1.2f);
         s.Box(kSteel, 0, 16, 22.8f, 36, 17, 24);
         s.Box(kSteel, 0, 16, 0, 1.2f, 17, 24);
         s.Box(kSteel, 34.8f, 16, 0, 36, 17, 24);
         s.Box(kClearGlass, -1, 17, -1, 37, 17.5f, 25);
       }},
      {"table_picnic", "Stoly", "Piknikový stůl",
       [](Shapes& s) {
         Legs(s, kWood, 72, 28, 28, 3);
         s.Box(kWood, -2, 28, -2, 74, 30, 30);
         s.Box(kWood, -2, 16, -14, 74, 17.5f, -4);
         s.Box(kWood, -2, 16, 32, 74, 17.5f, 42);
         s.Box(kWood, 10, 0, -12, 13, 16, 40);
         s.Box(kWood, 59, 0, -12, 62, 16, 40);
       }},
      {"screen_outdoor",
       "Zábava",
       "Venkovní obrazovka",
       [](Shapes& s) {
         // A frame on two posts; the picture itself is the screen part, on the frame's front.
         s.Box(kBlackMetal, 0, 0, 0, 3, 60, 3);
         s.Box(kBlackMetal, 57, 0, 0, 60, 60, 3);
         s.Box(kBlackMetal, -1, 28, -0.5f, 61, 62, 3.5f);
       },
       {0, -1, 0},
       nullptr,
       {},
       [](Shapes& s) { s.Screen(kBlackMetal, 1, 30, 59, 60, -0.6f); }},
      {"chair_wood", "Židle", "Dřevěná židle", [](Shapes& s) { Chair(s, kWood, kWood); }},
      {"chair_metal", "Židle", "Kovová židle", [](Shapes& s) { Chair(s, kSteel, kBlackMetal); }},
      {"stool", "Židle", "Stolička",
       [](Shapes& s) {
         s.Cylinder(kTeak, 0, 0, 0, 17, 6, 7, 24);
         s.Cylinder(kTeak, 0, 17, 0, 1.5f, 8, 8, 24);
       }},
      {"planter_small", "Truhlíky", "Malý truhlík",
       [](Shapes& s) { Planter(s, kWood, 18, 18, 16); }},
      {"planter_large", "Truhlíky", "Velký truhlík",
       [](Shapes& s) { Planter(s, kConcrete, 36, 36, 20); }},
      {"planter_long", "Truhlíky", "Dlouhý truhlík",
       [](Shapes& s) { Planter(s, kCopper, 72, 16, 18); }},
      {"planter_brick", "Truhlíky", "Zděný truhlík",
       [](Shapes& s) { Planter(s, kBrick, 48, 24, 24); }},
      {"pot_small", "Květináče", "Malý květináč",
       [](Shapes& s) { Pot(s, kTerracotta, 5, 9, 1.3f); }},
      {"pot_large", "Květináče", "Velký květináč",
       [](Shapes& s) { Pot(s, kTerracotta, 10, 18, 1.3f); }},
      {"pot_tall", "Květináče", "Vysoký květináč",
       [](Shapes& s) { Pot(s, kConcrete, 8, 30, 1.15f); }},
      {"pot_bowl", "Květináče", "Mísa", [](Shapes& s) { Pot(s, kGranite, 9, 8, 1.7f); }},
      {"urn", "Květináče", "Urna",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 4, 7, 6, 24);
         s.Cylinder(kSandstone, 0, 4, 0, 8, 3, 3, 16);
         s.Cylinder(kSandstone, 0, 12, 0, 14, 5, 11, 32);
         s.Cylinder(kSoil, 0, 24, 0, 2.4f, 10, 10, 32);
       }},
      {"bird_bath",
       "Zahradní doplňky",
       "Ptačí napajedlo",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 3, 9, 8, 24);
         s.Cylinder(kSandstone, 0, 3, 0, 24, 3.5f, 3, 16);
         s.Cylinder(kSandstone, 0, 27, 0, 5, 5, 14, 40);
       },
       {0, -1, 0},
       nullptr,
       {},
       {},
       {{32.2f, 13.5f}}},
      {"fountain_tiered",
       "Zahradní doplňky",
       "Fontána se dvěma mísami",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 14, 34, 32, 48);
         s.Cylinder(kSandstone, 0, 14, 0, 18, 4, 3, 16);
         s.Cylinder(kSandstone, 0, 32, 0, 5, 6, 16, 40);
         s.Cylinder(kSandstone, 0, 37, 0, 8, 1.5f, 1.2f, 12);
         s.Cylinder(kCopper, 0, 45, 0, 1, 1, 0.5f, 12);
       },
       {0, -1, 0},
       "fountain_spray",
       {0, 46, 0},
       {},
       {{14.2f, 31.0f}, {37.2f, 14.5f}},
       "sound_fountain"},
      {"fire_pit",
       "Zahradní doplňky",
       "Ohniště",
       [](Shapes& s) {
         // A ring of stone around a bed of embers; the flame burns above the embers.
         s.Cylinder(kGranite, 0, 0, 0, 12, 22, 21, 32);
         s.Cylinder(kSoil, 0, 12, 0, 0.5f, 17, 17, 32);
         s.Cylinder(kBlackMetal, 0, 12.5f, 0, 2, 9, 6, 12);
       },
       {0, -1, 0},
       "fire",
       {0, 14.5f, 0},
       {},
       {},
       "sound_fire"},
      {"sundial", "Zahradní doplňky", "Sluneční hodiny",
       [](Shapes& s) {
         s.Cylinder(kGranite, 0, 0, 0, 30, 5, 4, 16);
         s.Cylinder(kCopper, 0, 30, 0, 1, 8, 8, 32);
         s.Box(kCopper, -0.3f, 31, -6, 0.3f, 36, 0);
       }},
      {"arbour", "Stavby", "Pergola s obloukem",
       [](Shapes& s) {
         for (float x : {0.0f, 48.0f}) {
           for (float z : {0.0f, 24.0f}) s.Box(kWood, x, 0, z, x + 4, 84, z + 4);
         }
         const int steps = s.level() == 0 ? 12 : s.level() == 1 ? 6 : 3;
         for (float z : {0.0f, 24.0f}) {
           for (int i = 0; i < steps; ++i) {
             const float a0 = kPi * i / steps, a1 = kPi * (i + 1) / steps;
             s.Rod(kWood, {26 - 24 * std::cos(a0), 84 + 14 * std::sin(a0), z + 2},
                   {26 - 24 * std::cos(a1), 84 + 14 * std::sin(a1), z + 2}, 1.5f);
           }
         }
         if (s.level() < 2) {
           for (int i = 0; i < 7; ++i) s.Box(kWood, 2 + i * 7.5f, 84 + 6, -2, 4 + i * 7.5f, 92, 30);
         }
       }},
      {"pergola", "Stavby", "Pergola",
       [](Shapes& s) {
         for (float x : {0.0f, 116.0f}) {
           for (float z : {0.0f, 116.0f}) s.Box(kWood, x, 0, z, x + 6, 96, z + 6);
         }
         s.Box(kWood, -6, 96, 0, 128, 104, 4);
         s.Box(kWood, -6, 96, 118, 128, 104, 122);
         const int rafters = s.level() == 2 ? 4 : 10;
         for (int i = 0; i < rafters; ++i) {
           const float x = i * 120.0f / (rafters - 1);
           s.Box(kWood, x, 104, -8, x + 2, 110, 130);
         }
       }},
      {"umbrella_round", "Slunečníky", "Kulatý slunečník", [](Shapes& s) { Umbrella(s, false); }},
      {"umbrella_square", "Slunečníky", "Čtvercový slunečník",
       [](Shapes& s) { Umbrella(s, true); }},
      {"lamp_post",
       "Osvětlení",
       "Sloupková lampa",
       [](Shapes& s) { LampPost(s, 84, false); },
       {0, 78, 0}},
      {"lamp_lantern",
       "Osvětlení",
       "Lucerna na sloupku",
       [](Shapes& s) { LampPost(s, 72, true); },
       {0, 66, 0}},
      {"lamp_bollard",
       "Osvětlení",
       "Nízké svítidlo",
       [](Shapes& s) {
         s.Cylinder(kSteel, 0, 0, 0, 24, 3, 3, 24);
         s.Cylinder(kLampGlow, 0, 24, 0, 4, 2.8f, 2.8f, 24);
         s.Cylinder(kSteel, 0, 28, 0, 1, 3.5f, 3.5f, 24);
       },
       {0, 26, 0}},
      {"lamp_globe",
       "Osvětlení",
       "Kulové svítidlo",
       [](Shapes& s) {
         s.Cylinder(kConcrete, 0, 0, 0, 2, 8, 8, 24);
         s.Cylinder(kLampGlow, 0, 2, 0, 8, 6, 8, 24);
         s.Cylinder(kLampGlow, 0, 10, 0, 8, 8, 1, 24);
       },
       {0, 10, 0}},
      {"rock_small", "Kameny", "Malý kámen", [](Shapes& s) { s.Rock(kGranite, 9, 5, 7, 0.4f); }},
      {"rock_medium", "Kameny", "Střední kámen",
       [](Shapes& s) { s.Rock(kSandstone, 18, 11, 14, 1.1f); }},
      {"rock_large", "Kameny", "Velký kámen",
       [](Shapes& s) { s.Rock(kGranite, 36, 22, 26, 2.3f); }},
      {"rock_flat", "Kameny", "Plochý kámen",
       [](Shapes& s) { s.Rock(kSandstone, 24, 4, 18, 0.7f); }},
      {"flag_pole",
       "Zahradní doplňky",
       "Vlajka na stožáru",
       [](Shapes& s) {
         s.Cylinder(kConcrete, 0, 0, 0, 3, 5, 5, 24);
         s.Cylinder(kSteel, 0, 3, 0, 117, 1.2f, 0.9f, 16);
         s.Cylinder(kSteel, 0, 120, 0, 2, 1.6f, 0.2f, 16);
       },
       {0, -1, 0},
       nullptr,
       {},
       {},
       {},
       nullptr,
       // The flag's picture is twice as wide as high: the cloth takes its proportions.
       [](Shapes& s) { s.Screen(kFlagCloth, 0, 0, 48, 24, 0); },
       {1.0f, 92, 0}},
  };
  return entries;
}

// The pool accessories ("pool\\accessory\\"): steps and a slide to stand at a pool's edge, a
// spa tub and a fountain bowl whose "pool_1" water the pool accessory fills with its own
// water effect.
const std::vector<Entry>& PoolAccessoryCatalogue() {
  static const std::vector<Entry> entries = {
      {"Stairs1", "Žebříky a schůdky", "Bazénový žebřík",
       [](Shapes& s) {
         const int steps = s.level() == 2 ? 4 : 8;
         for (float x : {-10.0f, 10.0f}) {
           // Each rail rises out of the water and bends back over the coping.
           for (int i = 0; i < steps; ++i) {
             const float a0 = kPi * i / steps, a1 = kPi * (i + 1) / steps;
             s.Rod(kSteel, {x, 36 + 8 * std::sin(a0), -8 + 8 * std::cos(a0)},
                   {x, 36 + 8 * std::sin(a1), -8 + 8 * std::cos(a1)}, 0.8f);
           }
           s.Rod(kSteel, {x, -40, 0}, {x, 36, 0}, 0.8f);
           s.Rod(kSteel, {x, 36, -16}, {x, 0, -16}, 0.8f);
         }
         for (float y : {-30.0f, -18.0f, -6.0f}) s.Box(kSteel, -10, y, -2, 10, y + 1, 2);
       }},
      {"Slide1", "Skluzavky", "Bazénová skluzavka",
       [](Shapes& s) {
         for (float x : {-10.0f, 10.0f}) s.Rod(kSteel, {x, 0, -60}, {x, 72, -40}, 0.8f);
         for (int i = 1; i < 6; ++i) {
           const float t = i / 6.0f;
           s.Box(kSteel, -10, 72 * t - 0.5f, -60 + 20 * t - 1.5f, 10, 72 * t + 0.5f,
                 -60 + 20 * t + 1.5f);
         }
         s.Box(kCanvas, -12, 70, -40, 12, 72, -30);
         const int pieces = s.level() == 2 ? 3 : 8;
         for (int i = 0; i < pieces; ++i) {
           const float z0 = -30 + 50.0f * i / pieces, z1 = -30 + 50.0f * (i + 1) / pieces;
           const float y0 = 70 - 62 * std::sqrt((z0 + 30) / 50),
                       y1 = 70 - 62 * std::sqrt((z1 + 30) / 50);
           s.Box(kCanvas, -11, std::min(y0, y1) - 1, z0, 11, std::max(y0, y1), z1);
         }
       }},
      {"Spa1",
       "Vířivky",
       "Kulatá vířivka",
       [](Shapes& s) {
         s.Cylinder(kTeak, 0, 0, 0, 36, 42, 42, 48);
         s.Cylinder(kConcrete, 0, 36, 0, 1, 42, 42, 48);
       },
       {0, -1, 0},
       nullptr,
       {},
       {},
       {{37.2f, 38.0f}}},
      {"Fountain1",
       "Fontány",
       "Fontánová mísa",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 4, 14, 12, 24);
         s.Cylinder(kSandstone, 0, 4, 0, 20, 4, 3.5f, 16);
         s.Cylinder(kSandstone, 0, 24, 0, 6, 6, 20, 40);
       },
       {0, -1, 0},
       nullptr,
       {},
       {},
       {{30.2f, 19.0f}}},
  };
  return entries;
}

// The part library: primitive modelling parts, each standing on the origin.
const std::vector<Entry>& PartCatalogue() {
  static const std::vector<Entry> entries = {
      {"Smooth Sphere2", "Díly", "Koule",
       [](Shapes& s) {
         std::vector<Shapes::ProfilePoint> profile;
         const int rings = std::max(4, 16 >> s.level());
         for (int i = 0; i <= rings; ++i) {
           const float phi = kPi * (static_cast<float>(i) / rings - 0.5f);
           profile.push_back(
               {12 * std::cos(phi), 12 + 12 * std::sin(phi), std::cos(phi), std::sin(phi)});
         }
         s.Revolve(kConcrete, profile, 32);
       }},
      {"Torus", "Díly", "Prstenec",
       [](Shapes& s) {
         std::vector<Shapes::ProfilePoint> profile;
         const int steps = std::max(6, 16 >> s.level());
         for (int i = 0; i <= steps; ++i) {
           const float a = 2 * kPi * static_cast<float>(i) / steps;
           profile.push_back({9 + 3 * std::cos(a), 3 + 3 * std::sin(a), std::cos(a), std::sin(a)});
         }
         s.Revolve(kConcrete, profile, 32);
       }},
      {"Cone", "Díly", "Kužel", [](Shapes& s) { s.Cylinder(kConcrete, 0, 0, 0, 24, 12, 0, 32); }},
      {"Cylinder", "Díly", "Válec",
       [](Shapes& s) { s.Cylinder(kConcrete, 0, 0, 0, 24, 12, 12, 32); }},
      {"Cube", "Díly", "Krychle", [](Shapes& s) { s.Box(kConcrete, -12, 0, -12, 12, 24, 12); }},
  };
  return entries;
}

// The stones that edgings and stepping-stone paths repeat along their curves: one level of
// detail each (many copies are drawn at once), in their own library folders.
struct StoneEntry {
  const char* folder;
  const char* file;
  const char* category;
  const char* displayName;
  Maker make;
  // Made standing in the x-y plane: turned to lie flat on the ground.
  bool lieFlat = false;
};

// A scalloped edging unit 16 long (x), 2.5 deep (z), its top arched from 6 up to 8.
void ScallopedEdging(Shapes& s, Surface m, float lengthX, float low, float high, float depth) {
  std::vector<Point2> profile = {{0, 0}, {lengthX, 0}};
  const int steps = 10;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float x = lengthX * (1 - t);
    profile.push_back({x, low + (high - low) * std::sin(kPi * t)});
  }
  s.Prism(m, profile, 0, depth);
}

// A flat stepping stone: an irregular slab `height` thick about the origin.
void SteppingStone(Shapes& s, Surface m, float radius, float height, int sides, float wobble) {
  std::vector<Point2> profile;
  for (int i = 0; i < sides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / sides;
    const float r = radius * (1 - wobble * (i % 3 == 0 ? 1.0f : i % 3 == 1 ? 0.3f : 0.6f));
    profile.push_back({r * std::cos(a), r * std::sin(a)});
  }
  s.Prism(m, profile, 0, height);
}

const std::vector<StoneEntry>& StoneCatalogue() {
  static const std::vector<StoneEntry> entries = {
      {"stoneedging", "Scalloped2", "Obrubníky", "Obloukový obrubník",
       [](Shapes& s) { ScallopedEdging(s, kConcrete, 16, 6, 8, 2.5f); }},
      {"stoneedging", "Brick Edging1", "Obrubníky", "Cihlový obrubník",
       [](Shapes& s) { s.Box(kBrick, 0, 0, 0, 8, 4, 4); }},
      {"stonepath", "Stepping Stone72", "Nášlapné kameny", "Nášlapný kámen",
       [](Shapes& s) { SteppingStone(s, kSandstone, 9, 2, 11, 0.12f); }, true},
      {"stonepath", "Square Paver3", "Nášlapné kameny", "Čtvercová dlaždice",
       [](Shapes& s) { s.Box(kConcrete, -8, 0, -8, 8, 2, 8); }},
      // Porch columns, 96 tall, standing on the origin.
      {"column", "column9", "Sloupy", "Kulatý sloup",
       [](Shapes& s) {
         s.Box(kConcrete, -6, 0, -6, 6, 3, 6);
         s.Cylinder(kConcrete, 0, 3, 0, 4, 5.5f, 4.5f, 24);
         s.Cylinder(kConcrete, 0, 7, 0, 82, 4.5f, 3.8f, 24);
         s.Cylinder(kConcrete, 0, 89, 0, 3, 3.8f, 5, 24);
         s.Box(kConcrete, -6, 92, -6, 6, 96, 6);
       }},
      {"column", "column10", "Sloupy", "Hranatý sloup",
       [](Shapes& s) {
         s.Box(kWood, -5, 0, -5, 5, 6, 5);
         s.Box(kWood, -3.75f, 6, -3.75f, 3.75f, 90, 3.75f);
         s.Box(kWood, -5, 90, -5, 5, 96, 5);
       }},
  };
  return entries;
}

// Railing balusters, standing on the origin, 30 tall (the railing fits them between its rails).
const std::vector<StoneEntry>& BalusterCatalogue() {
  static const std::vector<StoneEntry> entries = {
      {"", "Metal5", "Balustrády", "Kovová tyč",
       [](Shapes& s) {
         s.Box(kBlackMetal, -0.375f, 0, -0.375f, 0.375f, 30, 0.375f);
         s.Cylinder(kBlackMetal, 0, 14, 0, 2, 0.9f, 0.9f, 12);
       }},
      {"", "Wood Square2", "Balustrády", "Dřevěná hranolová",
       [](Shapes& s) { s.Box(kWood, -0.75f, 0, -0.75f, 0.75f, 30, 0.75f); }},
      {"", "Turned Wood3", "Balustrády", "Soustružená dřevěná",
       [](Shapes& s) {
         s.Box(kWood, -0.875f, 0, -0.875f, 0.875f, 5, 0.875f);
         s.Cylinder(kWood, 0, 5, 0, 8, 0.6f, 0.9f, 16);
         s.Cylinder(kWood, 0, 13, 0, 12, 0.9f, 0.5f, 16);
         s.Box(kWood, -0.875f, 25, -0.875f, 0.875f, 30, 0.875f);
       }},
  };
  return entries;
}

// A fence board 6 wide (x from -3 to 3) and 0.75 thick about z = 0, between `bottom` and
// `top` (heights over x), in upright strips so that hollow tops stay solid.
void FenceBoard(Shapes& s, const std::function<float(float)>& top,
                const std::function<float(float)>& bottom, int strips) {
  for (int i = 0; i < strips; ++i) {
    const float x0 = -3.0f + 6.0f * static_cast<float>(i) / static_cast<float>(strips);
    const float x1 = -3.0f + 6.0f * static_cast<float>(i + 1) / static_cast<float>(strips);
    s.Prism(kWood, {{x0, bottom(x0)}, {x1, bottom(x1)}, {x1, top(x1)}, {x0, top(x0)}}, -0.375f,
            0.375f);
  }
}

// The parts a fence is built from, in the sizes the fence scales them from: a post 3.5
// square and 72 high on its origin, a rail 72 long along x from its origin (1.5 deep, 3.5
// high about its centre) and the seven board shapes, 72 at their highest.
const std::vector<StoneEntry>& FencePartCatalogue() {
  const auto flat = [](float) { return 0.0f; };
  const auto hollow = [](float x) { return 70.0f + 2.0f * (x / 3.0f) * (x / 3.0f); };
  static const std::vector<StoneEntry> entries = {
      {"", "fence_post", "", "",
       [](Shapes& s) { s.Box(kWood, -1.75f, 0, -1.75f, 1.75f, 72, 1.75f); }},
      {"", "fence_rail", "", "",
       [](Shapes& s) { s.Box(kWood, 0, -1.75f, -0.75f, 72, 1.75f, 0.75f); }},
      {"", "fence_board_square", "", "",
       [flat](Shapes& s) {
         FenceBoard(
             s, [](float) { return 72.0f; }, flat, 1);
       }},
      {"", "fence_board_round", "", "",
       [flat](Shapes& s) {
         FenceBoard(
             s, [](float x) { return 69.0f + 3.0f * std::sqrt(std::max(0.0f, 1 - x * x / 9)); },
             flat, 12);
       }},
      {"", "fence_board_dogear", "", "",
       [flat](Shapes& s) {
         FenceBoard(
             s, [](float x) { return 72.0f - std::max(0.0f, std::fabs(x) - 1.5f); }, flat, 4);
       }},
      {"", "fence_board_gothic", "", "",
       [flat](Shapes& s) {
         FenceBoard(
             s, [](float x) { return 67.0f + 5.0f * std::pow(1 - std::fabs(x) / 3, 0.6f); }, flat,
             12);
       }},
      {"", "fence_board_frenchgothic", "", "",
       [flat](Shapes& s) {
         // A point above two shoulders.
         FenceBoard(
             s,
             [](float x) {
               const float a = std::fabs(x);
               return a > 2.25f ? 67.0f : 66.0f + 6.0f * (1 - a / 2.25f);
             },
             flat, 16);
       }},
      {"", "fence_board_contemporary", "", "",
       [flat, hollow](Shapes& s) { FenceBoard(s, hollow, flat, 12); }},
      {"", "fence_board_mediterranean", "", "",
       [hollow](Shapes& s) {
         FenceBoard(
             s, hollow, [](float x) { return 2.0f - 2.0f * (x / 3.0f) * (x / 3.0f); }, 12);
       }},
  };
  return entries;
}

// Post caps for fences and railings, on the post top (y = 0) and centred over it: a 3.5 post
// carries them, the wood takes the fence's texture.
const std::vector<StoneEntry>& PostCapCatalogue() {
  static const std::vector<StoneEntry> entries = {
      {"", "Pyramid1", "Hlavice", "Jehlan",
       [](Shapes& s) {
         s.Box(kWood, -2.25f, 0, -2.25f, 2.25f, 0.75f, 2.25f);
         s.Cylinder(kWood, 0, 0.75f, 0, 2.25f, 2.6f, 0.15f, 4);
       }},
      {"", "Flat1", "Hlavice", "Plochá deska",
       [](Shapes& s) { s.Box(kWood, -2.5f, 0, -2.5f, 2.5f, 1.0f, 2.5f); }},
  };
  return entries;
}

// Garden gates, 36 wide about x = 0 and 60 high on y = 0, boards in front of a frame; the
// fence scales them to its opening and post height.
const std::vector<StoneEntry>& GateCatalogue() {
  static const std::vector<StoneEntry> entries = {
      {"", "gate10", "Branky", "Laťková branka",
       [](Shapes& s) {
         s.Box(kWood, -17.5f, 8, -1.5f, 17.5f, 11.5f, 0);
         s.Box(kWood, -17.5f, 48, -1.5f, 17.5f, 51.5f, 0);
         for (int i = 0; i < 6; ++i) {
           const float x0 = -17.5f + 6.0f * static_cast<float>(i);
           s.Box(kWood, x0, 2, 0, x0 + 5, 60, 0.75f);
         }
       }},
      {"", "gate11", "Branky", "Plná branka s obloukem",
       [](Shapes& s) {
         s.Box(kWood, -17.5f, 8, -1.5f, 17.5f, 11.5f, 0);
         s.Box(kWood, -17.5f, 44, -1.5f, 17.5f, 47.5f, 0);
         for (int i = 0; i < 12; ++i) {
           const float x0 = -18.0f + 3.0f * static_cast<float>(i);
           const float mid = x0 + 1.5f;
           const float top = 54.0f + 6.0f * std::cos(mid / 18.0f * 1.5707963f);
           s.Box(kWood, x0, 1, 0, x0 + 3, top, 0.75f);
         }
       }},
  };
  return entries;
}

// A library model of named parts: panels of panel fences (the start post "post_a", the end
// post "post_b" and the infill) and their gates ("gate", or "gate_l" and "gate_r").
struct PartedEntry {
  const char* file;
  const char* category;
  const char* displayName;
  std::vector<std::pair<const char*, Maker>> parts;
};

// The posts of a panel: `width` between their centres, `size` square, `height` high, a flat cap
// on each.
std::vector<std::pair<const char*, Maker>> PanelPosts(Surface s, float width, float size,
                                                      float height) {
  const float h = size * 0.5f;
  auto post = [s, h, height](float x) {
    return [s, h, height, x](Shapes& m) {
      m.Box(s, x - h, 0, -h, x + h, height, h);
      m.Box(s, x - h - 0.5f, height, -h - 0.5f, x + h + 0.5f, height + 0.75f, h + 0.5f);
    };
  };
  return {{"post_a", post(0.0f)}, {"post_b", post(width)}};
}

// Panel fences, 72 between post centres along x on y = 0, their infill between the posts.
const std::vector<PartedEntry>& PanelFenceCatalogue() {
  static const std::vector<PartedEntry> entries = [] {
    std::vector<PartedEntry> list;
    PartedEntry picket{"Fence01", "Panelové ploty", "Laťkový plot",
                       PanelPosts(kWood, 72, 3.5f, 44)};
    picket.parts.push_back({"infill", [](Shapes& s) {
                              s.Box(kWood, 1.75f, 8, 1.75f, 70.25f, 11.5f, 3.25f);
                              s.Box(kWood, 1.75f, 32, 1.75f, 70.25f, 35.5f, 3.25f);
                              for (int i = 0; i < 12; ++i) {
                                const float x0 = 3.0f + 5.7f * static_cast<float>(i);
                                s.Box(kWood, x0, 2, 3.25f, x0 + 3.5f, 40, 4.0f);
                                s.Cylinder(kWood, x0 + 1.75f, 40, 3.6f, 2.5f, 1.8f, 0.1f, 4);
                              }
                            }});
    list.push_back(picket);
    PartedEntry privacy{"Fence02", "Panelové ploty", "Plný plot s mřížkou",
                        PanelPosts(kWood, 72, 3.5f, 72)};
    privacy.parts.push_back({"infill", [](Shapes& s) {
                               s.Box(kWood, 1.75f, 1, -0.4f, 70.25f, 54, 0.4f);
                               s.Box(kWood, 1.75f, 54, -1.0f, 70.25f, 55.5f, 1.0f);
                               s.Box(kWood, 1.75f, 69, -1.0f, 70.25f, 71, 1.0f);
                               for (int i = 0; i < 16; ++i) {
                                 const float x0 = 2.0f + 4.25f * static_cast<float>(i);
                                 s.Box(kWood, x0, 55.5f, -0.3f, x0 + 0.9f, 69, 0.3f);
                               }
                               for (int i = 0; i < 3; ++i) {
                                 const float y0 = 58.0f + 3.75f * static_cast<float>(i);
                                 s.Box(kWood, 1.75f, y0, 0.3f, 70.25f, y0 + 0.9f, 0.6f);
                               }
                             }});
    list.push_back(privacy);
    PartedEntry slats{"Fence03", "Panelové ploty", "Plot z vodorovných lamel",
                      PanelPosts(kTeak, 72, 4.0f, 66)};
    slats.parts.push_back({"infill", [](Shapes& s) {
                             for (int i = 0; i < 10; ++i) {
                               const float y0 = 2.0f + 6.25f * static_cast<float>(i);
                               s.Box(kTeak, 2.0f, y0, -0.5f, 70.0f, y0 + 5.5f, 0.5f);
                             }
                           }});
    list.push_back(slats);
    PartedEntry iron{"Fence04", "Panelové ploty", "Kovaný plot",
                     PanelPosts(kBlackMetal, 72, 2.0f, 54)};
    iron.parts.push_back({"infill", [](Shapes& s) {
                            s.Box(kBlackMetal, 1, 4, -0.5f, 71, 5, 0.5f);
                            s.Box(kBlackMetal, 1, 46, -0.5f, 71, 47, 0.5f);
                            for (int i = 0; i < 15; ++i) {
                              const float x = 4.5f + 4.5f * static_cast<float>(i);
                              s.Cylinder(kBlackMetal, x, 2, 0, 48, 0.3f, 0.3f, 8);
                              s.Cylinder(kBlackMetal, x, 50, 0, 2.5f, 0.7f, 0.05f, 6);
                            }
                          }});
    list.push_back(iron);
    return list;
  }();
  return entries;
}

// Panel gates, centred on x = 0 on y = 0: the leaves swing about their outer edges.
const std::vector<PartedEntry>& PanelGateCatalogue() {
  static const std::vector<PartedEntry> entries = {
      {"Fence13 Gate1",
       "Panelové branky",
       "Laťková branka",
       {{"gate",
         [](Shapes& s) {
           s.Box(kWood, -18, 8, -0.75f, 18, 11.5f, 0.75f);
           s.Box(kWood, -18, 32, -0.75f, 18, 35.5f, 0.75f);
           for (int i = 0; i < 7; ++i) {
             const float x0 = -17.5f + 5.1f * static_cast<float>(i);
             s.Box(kWood, x0, 2, 0.75f, x0 + 3.5f, 40, 1.5f);
             s.Cylinder(kWood, x0 + 1.75f, 40, 1.1f, 2.5f, 1.8f, 0.1f, 4);
           }
         }}}},
      {"Fence13 Gate2",
       "Panelové branky",
       "Dvoukřídlá vrata",
       {{"gate_l",
         [](Shapes& s) {
           s.Box(kWood, -48, 1, -0.5f, -0.25f, 70, 0.5f);
           s.Box(kWood, -48, 6, 0.5f, -0.25f, 10, 1.5f);
           s.Box(kWood, -48, 60, 0.5f, -0.25f, 64, 1.5f);
         }},
        {"gate_r",
         [](Shapes& s) {
           s.Box(kWood, 0.25f, 1, -0.5f, 48, 70, 0.5f);
           s.Box(kWood, 0.25f, 6, 0.5f, 48, 10, 1.5f);
           s.Box(kWood, 0.25f, 60, 0.5f, 48, 64, 1.5f);
         }}}},
      {"Fence04 Gate1",
       "Panelové branky",
       "Kovaná branka",
       {{"gate",
         [](Shapes& s) {
           s.Box(kBlackMetal, -20, 4, -0.5f, 20, 5, 0.5f);
           s.Box(kBlackMetal, -20, 46, -0.5f, 20, 47, 0.5f);
           for (int i = 0; i < 9; ++i) {
             const float x = -18.0f + 4.5f * static_cast<float>(i);
             s.Cylinder(kBlackMetal, x, 2, 0, 48, 0.3f, 0.3f, 8);
             s.Cylinder(kBlackMetal, x, 50, 0, 2.5f, 0.7f, 0.05f, 6);
           }
         }}}},
  };
  return entries;
}

bool WritePartedModel(const std::string& path, const PartedEntry& entry) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  for (const auto& [name, make] : entry.parts) {
    auto part = std::make_unique<ModelPart>(name, &model);
    Shapes shapes(0);
    make(shapes);
    shapes.Emit(*part);
    root->AddChild(std::move(part));
  }
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

bool WriteStoneModel(const std::string& path, const StoneEntry& entry) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  Shapes shapes(0);
  entry.make(shapes);
  shapes.Emit(*root);
  if (entry.lieFlat) {
    Matrix m;
    m.RotateX(-kPi / 2);
    MeshList flat;
    Mesh::CloneAllTransformed(flat, root->Meshes(), m, false);
    root->MutableMeshes() = std::move(flat);
  }
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// A flat disc of water facing up at `height`, `radius` wide: one mesh, every normal straight up
// (the accessory builds water only on flat parts).
void WaterDisc(ModelPart& part, float height, float radius) {
  constexpr int kSides = 48;
  MeshBuilder disc(true);
  const Point3 up{0, 1, 0};
  const MeshVertex centre{{0, height, 0}, up};
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kSides;
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / kSides;
    const MeshVertex p0{{radius * std::cos(a0), height, radius * std::sin(a0)}, up};
    const MeshVertex p1{{radius * std::cos(a1), height, radius * std::sin(a1)}, up};
    // Wound as the effect markers' squares are, so that the face looks up.
    disc.AddTriangle(centre, p1, p0);
  }
  MeshList meshes;
  disc.EmitMesh(meshes, Shapes::Surfaces()[kClearGlass], true);
  for (auto& mesh : meshes) part.AddMesh(std::move(mesh));
}

// The three levels of detail of `make` under `root`.
void AddDetailLevels(ModelPart& root, Model& model, const Maker& make) {
  const uint32_t bits[3] = {kPartLod0, kPartLod1, kPartLod2};
  for (int level = 0; level < 3; ++level) {
    auto part = std::make_unique<ModelPart>("lod" + std::to_string(level), &model);
    part->flags |= bits[level];
    Shapes shapes(level);
    make(shapes);
    shapes.Emit(*part);
    root.AddChild(std::move(part));
  }
}

// A hidden marker part "fx_<name>" under `root`: a flat square `size` wide at `at`, facing up.
void AddHiddenMarker(ModelPart& root, Model& model, const std::string& name, const Point3& at,
                     float size) {
  auto marker = std::make_unique<ModelPart>("fx_" + name, &model);
  MeshBuilder square(true);
  const Point3 up{0, 1, 0};
  const float h = 0.5f * size;
  const MeshVertex a{{-h, 0, -h}, up}, b{{-h, 0, h}, up}, c{{h, 0, h}, up}, d{{h, 0, -h}, up};
  square.AddTriangle(a, b, c);
  square.AddTriangle(a, c, d);
  MeshList meshes;
  square.EmitMesh(meshes, Shapes::Surfaces()[kClearGlass], true);
  for (auto& mesh : meshes) marker->AddMesh(std::move(mesh));
  marker->local.TranslateXYZ(at.x, at.y, at.z);
  marker->SetVisible(false);
  root.AddChild(std::move(marker));
}

// Where birds may sit on a model: hidden "fx_bird" markers that the walkthrough's birds take
// as perches (the bench's back posts, the bird bath's rim).
std::vector<Point3> BirdPerches(std::string_view file) {
  if (file == "bird_bath") return {{12.5f, 32, 0}, {-12.5f, 32, 0}};
  if (file == "bench_wood" || file == "bench_teak") return {{1.25f, 34, 17}, {58.75f, 34, 17}};
  return {};
}

// Builds the three levels under one root and writes the file.
bool WriteModel(const std::string& path, const Entry& entry) {
  const Maker& make = entry.make;
  const Point3& light = entry.light;
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  AddDetailLevels(*root, model, make);
  if (light.y >= 0) {
    auto emitter = std::make_unique<ModelPart>("light_1", &model);
    emitter->local.TranslateXYZ(light.x, light.y, light.z);
    root->AddChild(std::move(emitter));
  }
  if (entry.screen) {
    auto part = std::make_unique<ModelPart>("nocol_moviescreen", &model);
    Shapes shapes(0);
    entry.screen(shapes);
    shapes.Emit(*part);
    root->AddChild(std::move(part));
  }
  for (size_t i = 0; i < entry.water.size(); ++i) {
    auto pool = std::make_unique<ModelPart>("pool_" + std::to_string(i + 1), &model);
    WaterDisc(*pool, entry.water[i].first, entry.water[i].second);
    root->AddChild(std::move(pool));
  }
  for (const char* effect : {entry.effect, entry.sound})
    if (effect) AddHiddenMarker(*root, model, effect, entry.effectAt, 1.0f);
  if (entry.cloth) {
    auto part = std::make_unique<ModelPart>("nocol_clothflag", &model);
    Shapes shapes(0);
    entry.cloth(shapes);
    shapes.Emit(*part);
    part->local.TranslateXYZ(entry.clothAt.x, entry.clothAt.y, entry.clothAt.z);
    root->AddChild(std::move(part));
  }
  const std::vector<Point3> perches = BirdPerches(entry.file);
  for (size_t i = 0; i < perches.size(); ++i)
    AddHiddenMarker(*root, model, "bird" + std::to_string(i + 1), perches[i], 1.0f);
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// A library light: the fixture in three levels of detail, its glowing "glass" part and one
// hidden "fx_" marker per beam, whose small mesh places the light and whose z axis is the
// beam (turned down by a quarter turn about x unless it is a level "lt_point").
struct LightEntry {
  const char* folder;  // under data
  const char* file;
  const char* category;
  const char* displayName;
  Maker make;
  Maker glass;
  Point3 light;
  const char* marker;  // after "fx_"
  bool down;
  const char* defaults;  // the "_Color", "_Range", "_Angle" and "_FixtureShadows" columns
  // The "_SnapToSurface" column ("H": the light stands on whatever surface it is placed on,
  // turned with it); its folder then has the column. Null for none.
  const char* snap = nullptr;
};

const std::vector<LightEntry>& LightCatalogue() {
  static const std::vector<LightEntry> entries = {
      {"light",
       "Light174",
       "Sloupková světla",
       "Lucerna na sloupku",
       [](Shapes& s) {
         s.Cylinder(kBlackMetal, 0, 0, 0, 4, 5, 4, 16);
         s.Cylinder(kBlackMetal, 0, 4, 0, 58, 1.5f, 1.2f, 12);
         s.Cylinder(kBlackMetal, 0, 70, 0, 4, 6.5f, 0.5f, 4);
       },
       [](Shapes& s) { s.Box(kLampGlow, -4, 62, -4, 4, 70, 4); },
       {0, 64, 0},
       "light_1",
       true,
       "255,214,170\t120\t120\t0"},
      {"light",
       "Light175",
       "Nízká světla",
       "Sloupek se čtyřmi paprsky",
       [](Shapes& s) {
         s.Cylinder(kSteel, 0, 0, 0, 24, 3, 3, 24);
         s.Cylinder(kSteel, 0, 28, 0, 1, 3.5f, 3.5f, 24);
       },
       [](Shapes& s) { s.Cylinder(kLampGlow, 0, 24, 0, 4, 2.8f, 2.8f, 24); },
       {0, 26, 0},
       "lt_point",
       false,
       "255,230,200\t60\t100\t0"},
      {"light",
       "Light176",
       "Reflektory",
       "Zemní reflektor",
       [](Shapes& s) { s.Cylinder(kBlackMetal, 0, 0, 0, 3, 4, 4, 16); },
       [](Shapes& s) { s.Cylinder(kLampGlow, 0, 3, 0, 0.5f, 3.5f, 3.5f, 16); },
       {0, 4, 0},
       "lt_up",
       false,
       "255,255,255\t144\t40\t0"},
      {"road\\light",
       "Street Light7",
       "Uliční lampy",
       "Uliční lampa",
       [](Shapes& s) {
         s.Cylinder(kConcrete, 0, 0, 0, 12, 9, 8, 16);
         s.Cylinder(kBlackMetal, 0, 12, 0, 204, 4, 3, 12);
         s.Rod(kBlackMetal, {0, 210, 0}, {0, 216, 48}, 2);
         s.Box(kBlackMetal, -8, 214, 36, 8, 220, 64);
       },
       [](Shapes& s) { s.Box(kLampGlow, -6, 212, 38, 6, 214, 62); },
       {0, 212, 50},
       "light_1",
       true,
       "255,220,180\t480\t140\t0"},
      // House lights: the back plate lies on the wall (z = 0), the lamp stands out along +z.
      {"building\\light",
       "House Light59",
       "Nástěnná světla",
       "Nástěnná lucerna",
       [](Shapes& s) {
         s.Box(kBlackMetal, -2.5f, 3, 0, 2.5f, 11, 0.6f);
         s.Rod(kBlackMetal, {0, 9, 0.6f}, {0, 9, 4}, 0.4f);
         s.Box(kBlackMetal, -4, 0, 0.6f, 4, 1, 7.4f);
         s.Cylinder(kBlackMetal, 0, 12, 4, 2, 4, 0.5f, 4);
       },
       [](Shapes& s) { s.Box(kLampGlow, -3.5f, 1, 1.1f, 3.5f, 12, 6.9f); },
       {0, 8, 4},
       "light_1",
       true,
       "255,214,170\t144\t120\t0"},
      {"building\\light",
       "House Light60",
       "Nástěnná světla",
       "Nástěnné válcové světlo",
       [](Shapes& s) {
         s.Box(kSteel, -2, 0, 0, 2, 12, 0.5f);
         s.Cylinder(kSteel, 0, 0, 3, 12, 2.6f, 2.6f, 16);
       },
       [](Shapes& s) { s.Cylinder(kLampGlow, 0, -0.1f, 3, 0.2f, 2.4f, 2.4f, 16); },
       {0, 0.5f, 3},
       "light_1",
       true,
       "255,230,200\t96\t60\t0"},
      // Pool lights shine out of the surface they stick to (a wall, the floor).
      {"pool\\light",
       "Pool Light1",
       "Bazénová světla",
       "Kruhové bazénové světlo",
       [](Shapes& s) { s.Cylinder(kSteel, 0, 0, 0, 1, 5, 5, 24); },
       [](Shapes& s) { s.Cylinder(kLampGlow, 0, 1, 0, 0.6f, 4, 3.6f, 24); },
       {0, 1.8f, 0},
       "lt_up",
       false,
       "200,230,255\t180\t120\t0",
       "H"},
      {"pool\\light",
       "Pool Light2",
       "Bazénová světla",
       "Čtvercové bazénové světlo",
       [](Shapes& s) { s.Box(kSteel, -3, 0, -3, 3, 0.8f, 3); },
       [](Shapes& s) { s.Box(kLampGlow, -2.4f, 0.8f, -2.4f, 2.4f, 1.2f, 2.4f); },
       {0, 1.4f, 0},
       "lt_up",
       false,
       "255,255,255\t120\t100\t0",
       "H"},
  };
  return entries;
}

bool WriteLightModel(const std::string& path, const LightEntry& entry) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  AddDetailLevels(*root, model, entry.make);
  auto glass = std::make_unique<ModelPart>("glass", &model);
  Shapes glow(0);
  entry.glass(glow);
  glow.Emit(*glass);
  root->AddChild(std::move(glass));
  auto marker = std::make_unique<ModelPart>(std::string("fx_") + entry.marker, &model);
  Shapes dot(2);
  dot.Box(kLampGlow, -0.25f, -0.25f, -0.25f, 0.25f, 0.25f, 0.25f);
  dot.Emit(*marker);
  // Up-lights keep their z axis turned up, down-lights down.
  const bool up = std::string(entry.marker) == "lt_up";
  if (entry.down) marker->local.RotateX(kPi / 2.0f);
  if (up) marker->local.RotateX(-kPi / 2.0f);
  marker->local.TranslateXYZ(entry.light.x, entry.light.y, entry.light.z);
  root->AddChild(std::move(marker));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// A light profile of our own (IES LM-63 text): a wall-washing beam, brightest 30 degrees off
// the nadir towards the front, darker behind.
std::string WallWashProfile() {
  std::string text =
      "IESNA:LM-63-2002\r\n[TEST] Caldrix starter profile\r\n[MANUFAC] Caldrix\r\n"
      "TILT=NONE\r\n1 800 1 10 5 1 2 0 0 0\r\n1 1 12\r\n";
  const int vertical[10] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  const int horizontal[5] = {0, 45, 90, 135, 180};
  for (int v : vertical) text += std::to_string(v) + " ";
  text += "\r\n";
  for (int h : horizontal) text += std::to_string(h) + " ";
  text += "\r\n";
  for (int h : horizontal) {
    for (int v : vertical) {
      const float front = 1.0f - static_cast<float>(h) / 180.0f * 0.7f;
      const float peak = std::exp(-std::pow((static_cast<float>(v) - 30.0f) / 25.0f, 2.0f));
      const float fall = v >= 90 ? 0.0f : 1.0f;
      text += std::to_string(static_cast<int>(std::lround(600.0f * front * peak * fall))) + " ";
    }
    text += "\r\n";
  }
  return text;
}

// The model that stands in for one that cannot be read: a plain marker cube.
bool WriteDefaultModel() {
  Model model(kDefaultModelPath);
  auto root = std::make_unique<ModelPart>("", &model);
  MeshBuilder builder(true);
  Box3 box;
  box.AddPoint({-6, 0, -6});
  box.AddPoint({6, 12, 6});
  builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  MeshList meshes;
  builder.EmitMesh(meshes, MakeSurface(kConcrete), true);
  root->AppendMeshes(std::move(meshes));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(kDefaultModelPath, nullptr);
}

// The stage of the light-profile previews: a pale floor and the wall behind it, which the
// profile's pool of light washes. The wall stands at z = 0 facing -z, the floor at y = 0; both
// reach well past what the preview camera sees.
bool WriteIesPreviewModel() {
  const std::string path = "data\\ui\\ies_preview.cxm";
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  MeshBuilder builder(true);
  Box3 floor;
  floor.AddPoint({-60, -1, -60});
  floor.AddPoint({60, 0, 0});
  builder.AddBox(floor, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  Box3 wall;
  wall.AddPoint({-60, -1, 0});
  wall.AddPoint({60, 60, 1});
  builder.AddBox(wall, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
  auto material =
      std::make_shared<Material>(Material::FromColor({0.8f, 0.8f, 0.8f, 1}, nullptr, 0, -1, false));
  material->name = "preview stage";
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  root->AppendMeshes(std::move(meshes));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// The camera that camera tours and 3D labels show at their eye (tours at half this size): the
// lens ends at the eye and everything lies behind it (-z; the camera looks along +z), so that a
// view through the camera never shows the camera itself. A dark body, a viewfinder on top and a
// red lens ring, so that the camera's facing reads in the plan.
bool WriteTourCameraModel() {
  const std::string path = "data\\ui\\camera.cxm";
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  const auto addBoxes = [&](const std::vector<std::pair<Point3, Point3>>& boxes, Float4 color,
                            const char* name) {
    MeshBuilder builder(true);
    for (const auto& [low, high] : boxes) {
      Box3 box;
      box.AddPoint(low);
      box.AddPoint(high);
      builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
    }
    auto material = std::make_shared<Material>(Material::FromColor(color, nullptr, 0, -1, false));
    material->name = name;
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    root->AppendMeshes(std::move(meshes));
  };
  addBoxes({{{-8, -6, -28}, {8, 6, -8}}, {{-3, 6, -24}, {3, 10, -16}}}, {0.18f, 0.18f, 0.2f, 1},
           "camera body");
  addBoxes({{{-5, -5, -8}, {5, 5, -5}}}, {0.85f, 0.1f, 0.08f, 1}, "camera lens ring");
  addBoxes({{{-4, -4, -5}, {4, 4, 0}}}, {0.1f, 0.1f, 0.12f, 1}, "camera lens");
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// The sprinkler head that sprinkler heads place: a pop-up body flush with the ground, the riser
// with its nozzle (part "nozzle", shown while the head sprays) and eight jet markers
// "fx_sprn1" .. "fx_sprn8" around the nozzle. Jet N points 30 degrees up and outward at
// (N - 0.5) * 45 degrees from +z towards +x, so that a sector of N * 45 degrees runs jets 1 to N.
bool WriteSprinklerHeadModel() {
  const std::string path = "data\\sprinkler\\sprinkler head.cxm";
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  auto body = std::make_unique<ModelPart>("body", &model);
  {
    Shapes s(0);
    s.Cylinder(kBlackMetal, 0, 0, 0, 0.8f, 1.8f, 1.7f, 24);
    s.Cylinder(kBlackMetal, 0, 0.8f, 0, 0.2f, 1.1f, 0.9f, 24);
    s.Emit(*body);
  }
  root->AddChild(std::move(body));
  auto nozzle = std::make_unique<ModelPart>("nozzle", &model);
  {
    Shapes s(0);
    s.Cylinder(kSteel, 0, 1.0f, 0, 3.0f, 0.45f, 0.45f, 16);
    s.Cylinder(kCopper, 0, 4.0f, 0, 0.9f, 0.7f, 0.55f, 16);
    s.Emit(*nozzle);
  }
  root->AddChild(std::move(nozzle));
  const float elevation = 30.0f * kPi / 180.0f;
  for (int jet = 1; jet <= 8; ++jet) {
    const float a = (static_cast<float>(jet) - 0.5f) * kPi / 4.0f;
    const Point3 out{std::sin(a), 0, std::cos(a)};
    const Point3 direction{out.x * std::cos(elevation), std::sin(elevation),
                           out.z * std::cos(elevation)};
    const Point3 centre{out.x * 0.7f, 4.45f, out.z * 0.7f};
    // A small triangle across the jet, wound so that its normal is the jet's direction.
    Point3 u = Cross(direction, Point3{0, 1, 0});
    u.Normalize();
    Point3 v = Cross(u, direction);
    v.Normalize();
    Point3 p0 = centre + u * 0.1f, p1 = centre + v * 0.1f, p2 = centre - u * 0.1f;
    if (Dot(Cross(p1 - p0, p2 - p0), direction) < 0.0f) std::swap(p1, p2);
    const std::vector<MeshVertex> vertices = {
        {p0, direction, 0, 0}, {p1, direction, 0, 1}, {p2, direction, 1, 1}};
    auto marker = std::make_unique<ModelPart>("fx_sprn" + std::to_string(jet), &model);
    marker->AddMesh(Mesh::Create(Shapes::Surfaces()[kClearGlass], {0, 1, 2}, vertices));
    marker->SetVisible(false);
    root->AddChild(std::move(marker));
  }
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// The gutter pieces houses sweep along their eaves: one mesh each, a length of gutter running
// from its cross-section at z = 0 (the back plane, where the house reads the profile) to
// z = 24. The profile lies in x (outward from the fascia) and y (down from the roof edge) and
// starts at the origin, against the fascia: "gutter1.cxm" a rectangle 5 deep, "gutter2.cxm" a
// half-round of radius 2.9.
bool WriteGutterModel(const std::string& path, const std::vector<Point3>& profile) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  constexpr float kLength = 24.0f;
  for (size_t k = 0; k < profile.size(); ++k) {
    const Point3 a = profile[k];
    const Point3 along = k + 1 < profile.size() ? profile[k + 1] - a : a - profile[k - 1];
    Point3 normal{along.y, -along.x, 0.0f};
    normal.Normalize();
    const float u = static_cast<float>(k) / static_cast<float>(profile.size() - 1);
    vertices.push_back({a, normal, u, 0.0f});
    vertices.push_back({{a.x, a.y, kLength}, normal, u, 1.0f});
  }
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const int32_t a0 = static_cast<int32_t>(2 * k), a1 = a0 + 2, b0 = a0 + 1, b1 = a0 + 3;
    for (int32_t i : {a0, a1, b1, a0, b1, b0}) indices.push_back(i);
  }
  root->AddMesh(Mesh::Create(MakeSurface(kSteel), indices, vertices));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

bool WriteGutterModels() {
  const std::vector<Point3> box = {{0, 0, 0}, {0, -5, 0}, {5, -5, 0}, {5.5f, 0.5f, 0}};
  std::vector<Point3> round = {{0, 0, 0}};
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = kPi * static_cast<float>(i) / kSteps;
    round.push_back({2.9f - 2.9f * std::cos(t), -2.9f * std::sin(t), 0});
  }
  round.push_back({6.1f, 0.3f, 0});
  return WriteGutterModel("data\\building\\gutter\\gutter1.cxm", box) &&
         WriteGutterModel("data\\building\\gutter\\gutter2.cxm", round);
}

// UTF-16 with a byte-order mark, TAB-separated, CR LF lines: how ".inf" files are read.
void WriteInf(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string bytes = "\xFF\xFE";
  for (const std::string& line : lines) {
    const std::u16string units = platform::Utf8ToUtf16(line + "\r\n");
    for (char16_t unit : units) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

// The road accessories ("road\accessory\"), standing on the origin, faces towards +z;
// "Street Sign4" is a new road accessory's own.
const std::vector<StoneEntry>& RoadAccessoryCatalogue() {
  const auto pole = [](Shapes& s, float height) {
    s.Cylinder(kSteel, 0, 0, 0, height, 1.2f, 1.2f, 12);
  };
  static const std::vector<StoneEntry> entries = {
      {"road\\accessory", "Street Sign4", "Dopravní značky", "Stop",
       [pole](Shapes& s) {
         pole(s, 90);
         s.Rod(kSignRed, {0, 84, 1.2f}, {0, 84, 1.6f}, 13);
         s.Box(kSignWhite, -8, 82.5f, 1.6f, 8, 85.5f, 1.7f);
       }},
      {"road\\accessory", "Street Sign7", "Dopravní značky", "Parkoviště",
       [pole](Shapes& s) {
         pole(s, 96);
         s.Box(kSignBlue, -11, 74, 1.2f, 11, 96, 1.6f);
         s.Box(kSignWhite, -5, 78, 1.6f, -2, 92, 1.7f);
         s.Box(kSignWhite, -2, 86, 1.6f, 4, 92, 1.7f);
       }},
      {"road\\accessory", "Crossing Sign2", "Dopravní značky", "Přechod pro chodce",
       [pole](Shapes& s) {
         pole(s, 96);
         s.Box(kSignBlue, -11, 74, 1.2f, 11, 96, 1.6f);
         s.Box(kSignWhite, -8, 77, 1.6f, 8, 93, 1.7f);
       }},
      {"road\\accessory", "Fire Hydrant1", "Hydranty", "Hydrant",
       [](Shapes& s) {
         s.Cylinder(kSignRed, 0, 0, 0, 3, 7, 7, 16);
         s.Cylinder(kSignRed, 0, 3, 0, 24, 4.5f, 4.5f, 16);
         s.Cylinder(kSignRed, 0, 27, 0, 5, 5, 1.5f, 16);
         s.Rod(kSignRed, {-4, 18, 0}, {-8, 18, 0}, 2);
         s.Rod(kSignRed, {4, 18, 0}, {8, 18, 0}, 2);
         s.Rod(kSignRed, {0, 16, 4}, {0, 16, 8}, 2.5f);
       }},
      {"road\\accessory", "Mailbox2", "Poštovní schránky", "Poštovní schránka",
       [](Shapes& s) {
         s.Box(kWood, -2, 0, -2, 2, 40, 2);
         s.Box(kSignYellow, -6, 40, -10, 6, 50, 10);
         s.Box(kBlackMetal, -4, 47, 10, 4, 48, 10.3f);
       }},
      {"road\\accessory", "Bollard3", "Sloupky", "Sloupek",
       [](Shapes& s) {
         s.Cylinder(kConcrete, 0, 0, 0, 34, 4, 4, 16);
         s.Cylinder(kSignWhite, 0, 26, 0, 4, 4.1f, 4.1f, 16);
         s.Cylinder(kConcrete, 0, 34, 0, 2, 4, 2, 16);
       }},
      {"road\\accessory", "Bus Stop1", "Zastávky", "Autobusová zastávka",
       [](Shapes& s) {
         s.Box(kSteel, -72, 0, -30, -69, 90, -27);
         s.Box(kSteel, 69, 0, -30, 72, 90, -27);
         s.Box(kSteel, -72, 0, 27, -69, 90, 30);
         s.Box(kSteel, 69, 0, 27, 72, 90, 30);
         s.Box(kSteel, -76, 90, -34, 76, 94, 34);
         s.Box(kClearGlass, -69, 12, -29, 69, 86, -28);
         s.Box(kWood, -48, 16, -24, 48, 18, -12);
         s.Box(kSteel, -46, 0, -20, -44, 16, -18);
         s.Box(kSteel, 44, 0, -20, 46, 16, -18);
       }},
  };
  return entries;
}

// Writes every model of `catalogue` with `write` into the data folder `dataFolder`
// ("rock\model") and its description file; the count of models that could not be written.
template <typename EntryType>
int WriteLibrary(const std::filesystem::path& folder, const std::string& dataFolder,
                 const std::vector<EntryType>& catalogue,
                 bool (*write)(const std::string&, const EntryType&)) {
  std::string nativeFolder = dataFolder;
  std::replace(nativeFolder.begin(), nativeFolder.end(), '\\', '/');
  std::filesystem::create_directories(folder / "data" / nativeFolder);
  int failures = 0;
  std::vector<std::string> inf = {"Filename\tCategory\tDisplayName"};
  for (const EntryType& entry : catalogue) {
    const std::string path = "data\\" + dataFolder + "\\" + entry.file + ".cxm";
    if (!write(path, entry)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    inf.push_back(std::string(entry.file) + ".cxm\t" + entry.category + "\t" + entry.displayName);
  }
  WriteInf(folder / "data" / nativeFolder / "models.inf", inf);
  return failures;
}

int WriteModelLibrary(const std::filesystem::path& folder, const std::string& dataFolder,
                      const std::vector<StoneEntry>& catalogue) {
  return WriteLibrary(folder, dataFolder, catalogue, &WriteStoneModel);
}

// The boulders of the rock tool ("rock\model\"), lumps of granite and sandstone the rock
// material then dresses; "HD Boulder14" is a new rock's own.
const std::vector<StoneEntry>& BoulderCatalogue() {
  static const std::vector<StoneEntry> entries = {
      {"rock\\model", "HD Boulder14", "Balvany", "Balvan",
       [](Shapes& s) { s.Rock(kGranite, 20, 14, 16, 0.6f); }},
      {"rock\\model", "HD Boulder3", "Balvany", "Velký balvan",
       [](Shapes& s) { s.Rock(kGranite, 34, 22, 28, 1.9f); }},
      {"rock\\model", "HD Boulder7", "Balvany", "Plochý balvan",
       [](Shapes& s) { s.Rock(kSandstone, 26, 8, 20, 0.3f); }},
      {"rock\\model", "HD Boulder9", "Balvany", "Kulatý kámen",
       [](Shapes& s) { s.Rock(kSandstone, 10, 8, 9, 2.4f); }},
  };
  return entries;
}

// The two rows of rock borders ("rock\rockborder\rock border1.cxm" rough, "rock border2.cxm"
// smoother): six rocks for a rock size of 12 laid along x, each its own "rockN" part.
bool WriteRockBorderRow(const std::string& path, bool smooth) {
  struct Piece {
    float sx, sy, sz, turn;
  };
  const Piece rough[] = {{6.5f, 4.5f, 5.5f, 0.3f}, {5.0f, 5.5f, 6.0f, 1.2f},
                         {7.0f, 4.0f, 5.0f, 2.1f}, {5.5f, 5.0f, 6.5f, 0.8f},
                         {6.0f, 6.0f, 5.0f, 2.7f}, {4.5f, 4.0f, 5.5f, 1.6f}};
  const Piece smoother[] = {{6.0f, 4.0f, 5.5f, 0.0f}, {5.5f, 4.5f, 5.5f, 0.4f},
                            {6.5f, 4.0f, 6.0f, 0.9f}, {6.0f, 4.5f, 5.0f, 1.3f},
                            {5.5f, 4.0f, 6.0f, 1.8f}, {6.0f, 4.5f, 5.5f, 2.2f}};
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  float x = 0.0f;
  for (int i = 0; i < 6; ++i) {
    const Piece& p = smooth ? smoother[i] : rough[i];
    auto part = std::make_unique<ModelPart>("rock" + std::to_string(i + 1), &model);
    Shapes shapes(0);
    shapes.Rock(smooth ? kSandstone : kGranite, p.sx, p.sy, p.sz, p.turn);
    shapes.Emit(*part);
    Matrix along;
    along.TranslateXYZ(x + p.sx, 0, 0);
    MeshList placed;
    Mesh::CloneAllTransformed(placed, part->Meshes(), along, false);
    part->MutableMeshes() = std::move(placed);
    x += 2.0f * p.sx;
    root->AddChild(std::move(part));
  }
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// The guardrail's W-beam cross-section as an outline file ("road\data\guardrail.shp"): in
// plan, the beam's height runs along z and its depth along x, the back (largest x) at 0 where
// the centre valley meets the spacer blocks and the two ridges 3.2 inches in front of it.
// Guardrails scale it to their own rail height.
bool WriteGuardrailProfile() {
  constexpr int kSteps = 24;
  constexpr float kHalfHeight = 6.0f;
  constexpr float kRidgeDepth = 3.2f;
  std::vector<Point3> points;
  for (int i = 0; i <= kSteps; ++i) {
    const float z = -kHalfHeight + 2.0f * kHalfHeight * static_cast<float>(i) / kSteps;
    const float x = -kRidgeDepth / 2.0f * (1.0f - std::cos(kPi * z / (kHalfHeight / 2.0f)));
    points.push_back({x, 0.0f, z});
  }
  Shape shape;
  return shape.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                             false) &&
         shape.SaveFile("data\\road\\data\\guardrail.shp", 0, false);
}

// The sidewalk library model ("road\data\Sidewalk.cxm"): the slab and curb pieces that
// sidewalks, curbs and roads stretch along their lines.
bool WriteSidewalkPieces() {
  const std::string path = "data\\road\\data\\Sidewalk.cxm";
  Model model(path);
  BuildSidewalkPieceModel(model);
  return model.SaveToFile(path, nullptr);
}

// The water features ("waterfall\\", "fountain\\"): rock and wall models standing in a basin
// whose "pool_1" water catches what they pour. Hidden "fx_" markers say where the water goes:
// "wf<n>_<k>" is corner k of falling sheet n (0 and 1 along the lip, 3 and 2 below them),
// "splash<n>" a point where it lands (a lip's markers stand at its front edge: the water runs
// on over the lip before it falls); a fountain's "bell", "trump", "bubbler" and "wf_ring"
// markers are its nozzles. The models face -z.
struct WaterMarker {
  std::string name;  // after "fx_"
  Point3 at;
  float size = 1.0f;
};

struct WaterFeatureEntry {
  const char* file;
  const char* category;
  const char* displayName;
  Maker make;
  std::pair<float, float> water;  // the basin's water: height, radius
  std::vector<WaterMarker> markers;
};

// Corners 0..3 of sheet `sheet`: the lip from `left` to `right`, falling to `drop` below and
// `out` in front of it (towards -z).
std::vector<WaterMarker> SheetMarkers(int sheet, const Point3& left, const Point3& right,
                                      float drop, float out) {
  const std::string prefix = "wf" + std::to_string(sheet) + "_";
  const Point3 corners[4] = {left, right, {right.x, right.y - drop, right.z - out},
                             {left.x, left.y - drop, left.z - out}};
  std::vector<WaterMarker> markers;
  for (int k = 0; k < 4; ++k) markers.push_back({prefix + std::to_string(k), corners[k], 0.2f});
  return markers;
}

std::vector<WaterMarker> Joined(std::vector<WaterMarker> a, const std::vector<WaterMarker>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<WaterFeatureEntry>& WaterfallCatalogue() {
  static const std::vector<WaterFeatureEntry> entries = {
      {"waterfall44", "Kaskády", "Kamenná kaskáda",
       [](Shapes& s) {
         s.Cylinder(kGranite, 0, 0, 0, 4, 36, 34, 40);
         s.Box(kGranite, -20, 4, 8, 20, 30, 30);
         s.Box(kSandstone, -15, 30, 4, 15, 34, 30);
         s.Box(kGranite, -20, 34, 14, 20, 46, 30);
       },
       {4.2f, 33.0f},
       Joined(SheetMarkers(1, {-12, 34.3f, 4.6f}, {12, 34.3f, 4.6f}, 30, 4.6f),
              {{"splash1", {0, 4.2f, 1.5f}}})},
      {"spillway", "Přepady", "Betonový přepad",
       [](Shapes& s) {
         s.Cylinder(kConcrete, 0, 0, 0, 4, 40, 38, 40);
         s.Box(kConcrete, -24, 4, 6, 24, 30, 12);
         s.Box(kConcrete, -26, 4, 12, 26, 34, 16);
       },
       {4.2f, 37.0f},
       SheetMarkers(1, {-20, 30.3f, 11.5f}, {20, 30.3f, 11.5f}, 26, 21.5f)},
      {"wall spout", "Chrliče", "Chrlič ve zdi",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 6, 30, 28, 40);
         s.Box(kBrick, -30, 0, 12, 30, 60, 22);
         s.Box(kCopper, -2, 40, 4, 2, 42, 12);
       },
       {6.2f, 27.0f},
       SheetMarkers(1, {-1.5f, 42.3f, 4.5f}, {1.5f, 42.3f, 4.5f}, 20, 16)},
      {"flowing water", "Kaskády", "Tekoucí voda",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 3, 40, 38, 40);
         s.Box(kSandstone, -18, 3, 0, 18, 14, 30);
         s.Box(kSandstone, -18, 14, 12, 18, 26, 30);
       },
       {3.2f, 37.0f},
       Joined(SheetMarkers(1, {-14, 26.3f, 12.5f}, {14, 26.3f, 12.5f}, 12, 10),
              SheetMarkers(2, {-14, 14.3f, 0.5f}, {14, 14.3f, 0.5f}, 11, 10))},
  };
  return entries;
}

const std::vector<WaterFeatureEntry>& FountainCatalogue() {
  static const std::vector<WaterFeatureEntry> entries = {
      {"Pillar84", "Sloupové fontány", "Fontána se zvonem",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 10, 42, 40, 48);
         s.Cylinder(kSandstone, 0, 10, 0, 34, 5, 4, 24);
         s.Cylinder(kCopper, 0, 44, 0, 4, 2, 1, 12);
       },
       {10.2f, 39.0f},
       {{"bell1", {0, 48, 0}, 2.0f}}},
      {"water spray", "Vodotrysky", "Vodotrysk",
       [](Shapes& s) {
         s.Cylinder(kConcrete, 0, 0, 0, 8, 36, 34, 48);
         s.Cylinder(kCopper, 0, 8, 0, 3, 2, 1.5f, 12);
       },
       {8.2f, 33.0f},
       {{"gusher", {0, 11, 0}, 1.0f}, {"fountain_spray", {0, 11, 0}, 1.0f}}},
      {"bubbler", "Vodotrysky", "Bublinková fontána",
       [](Shapes& s) {
         s.Cylinder(kGranite, 0, 0, 0, 6, 24, 22, 40);
         s.Rock(kGranite, 10, 12, 10, 0.4f);
       },
       {6.2f, 21.0f},
       {{"bubbler_sm", {0, 22, 0}, 1.0f}}},
      {"ring fountain", "Patrové fontány", "Patrová fontána",
       [](Shapes& s) {
         s.Cylinder(kSandstone, 0, 0, 0, 8, 48, 46, 48);
         s.Cylinder(kSandstone, 0, 8, 0, 30, 6, 5, 24);
         s.Cylinder(kSandstone, 0, 38, 0, 4, 10, 22, 40);
         s.Cylinder(kCopper, 0, 42, 0, 6, 2, 1.5f, 12);
       },
       {8.2f, 45.0f},
       {{"wf_ring", {0, 42.5f, 0}, 1.0f}, {"trump1", {0, 48, 0}, 1.0f}}},
  };
  return entries;
}

bool WriteWaterFeatureModel(const std::string& path, const WaterFeatureEntry& entry) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  AddDetailLevels(*root, model, entry.make);
  auto pool = std::make_unique<ModelPart>("pool_1", &model);
  WaterDisc(*pool, entry.water.first, entry.water.second);
  root->AddChild(std::move(pool));
  for (const WaterMarker& marker : entry.markers)
    AddHiddenMarker(*root, model, marker.name, marker.at, marker.size);
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// The jumping jet's fixture ("data\jumpingjet\jumping_jet.cxm"): a round base that stays level
// ("nocol_base"), the nozzle pointing along +z and its hidden marker "fx_jet" facing that way,
// so that the placed jet's pitch aims the water.
bool WriteJumpingJetModel() {
  const std::string path = "data\\jumpingjet\\jumping_jet.cxm";
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  auto base = std::make_unique<ModelPart>("nocol_base", &model);
  {
    Shapes s(0);
    s.Cylinder(kBlackMetal, 0, 0, 0, 2.5f, 5.0f, 4.2f, 24);
    s.Emit(*base);
  }
  root->AddChild(std::move(base));
  auto nozzle = std::make_unique<ModelPart>("nozzle", &model);
  {
    Shapes s(0);
    s.Rod(kSteel, {0, 3.5f, -1.5f}, {0, 3.5f, 2.5f}, 0.7f);
    s.Rod(kCopper, {0, 3.5f, 2.5f}, {0, 3.5f, 3.0f}, 0.4f);
    s.Emit(*nozzle);
  }
  root->AddChild(std::move(nozzle));
  // A small triangle across the nozzle's mouth, wound so that its normal points along +z.
  const Point3 direction{0, 0, 1};
  const Point3 centre{0, 3.5f, 3.1f};
  const std::vector<MeshVertex> vertices = {{centre + Point3{0.1f, 0, 0}, direction, 0, 0},
                                            {centre + Point3{0, 0.1f, 0}, direction, 0, 1},
                                            {centre + Point3{-0.1f, 0, 0}, direction, 1, 1}};
  auto marker = std::make_unique<ModelPart>("fx_jet", &model);
  marker->AddMesh(Mesh::Create(Shapes::Surfaces()[kClearGlass], {0, 1, 2}, vertices));
  marker->SetVisible(false);
  root->AddChild(std::move(marker));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

int WriteWaterFeatureLibrary(const std::filesystem::path& folder, const std::string& dataFolder,
                             const std::vector<WaterFeatureEntry>& catalogue) {
  std::filesystem::create_directories(folder / "data" / dataFolder);
  int failures = 0;
  std::vector<std::string> inf = {"Filename\tCategory\tDisplayName"};
  for (const WaterFeatureEntry& entry : catalogue) {
    const std::string path = "data\\" + dataFolder + "\\" + entry.file + ".cxm";
    if (!WriteWaterFeatureModel(path, entry)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    inf.push_back(std::string(entry.file) + ".cxm\t" + entry.category + "\t" + entry.displayName);
  }
  WriteInf(folder / "data" / dataFolder / "models.inf", inf);
  return failures;
}

// The doors and windows of houses ("building\\door\\", "building\\window\\"): the opening's
// bottom middle at the origin, the wall's face at z = 0 and the outside towards +z (walls have
// no thickness, so the frame reaches a little into the house). The model's box is the
// opening the house cuts: "trim" parts take the house's trim colour, "glass" the panes, a
// hidden "covering" the blind behind them, hidden "fx_opening" quads the room seen through
// the panes and a hidden "fx_clip" box what the wall loses.
struct Pane {
  float x0, y0, x1, y1;
};

struct WallModelEntry {
  const char* folder;  // under data
  const char* file;
  const char* category;
  const char* displayName;
  float width, height;
  Maker trim;      // frame, sashes, leaves
  Maker hardware;  // handles and hinges in their own materials; may be empty
  std::vector<Pane> panes;
};

constexpr float kFrameBack = -1.0f;   // the frame's back, inside the house
constexpr float kGlassZ = 0.5f;       // the panes' middle
constexpr float kRoomZ = -0.8f;       // the room's picture, behind the panes
constexpr float kBlindZ = -0.4f;      // the blind, between the two
constexpr float kClipBack = -6.0f;    // the wall cut reaches this far in ...
constexpr float kClipFront = 3.0f;    // ... and out

// The casing round a `w` x `h` opening: jambs and head `side` wide, a sill standing out when
// `sill` (windows), none for doors.
void Casing(Shapes& s, float w, float h, float side, bool sill) {
  const float x = w * 0.5f;
  s.Box(kTrimPaint, -x, 0, kFrameBack, -x + side, h, 2);
  s.Box(kTrimPaint, x - side, 0, kFrameBack, x, h, 2);
  s.Box(kTrimPaint, -x + side, h - side, kFrameBack, x - side, h, 2);
  if (sill) s.Box(kTrimPaint, -x + side, 0, kFrameBack, x - side, side, 3);
}

// A flat quad at depth z over a pane, facing out of the house (+z).
void PaneQuad(MeshBuilder& builder, const Pane& p, float z) {
  const Point3 n{0, 0, 1};
  const MeshVertex a{{p.x0, p.y0, z}, n, 0, 1}, b{{p.x1, p.y0, z}, n, 1, 1};
  const MeshVertex c{{p.x1, p.y1, z}, n, 1, 0}, d{{p.x0, p.y1, z}, n, 0, 0};
  builder.AddTriangle(a, b, c);
  builder.AddTriangle(a, c, d);
}

std::unique_ptr<ModelPart> PartOf(Model& model, const std::string& name, const Maker& make,
                                  bool visible) {
  auto part = std::make_unique<ModelPart>(name, &model);
  Shapes shapes(0);
  make(shapes);
  shapes.Emit(*part);
  part->SetVisible(visible);
  return part;
}

std::unique_ptr<ModelPart> QuadPart(Model& model, const std::string& name,
                                    const std::vector<Pane>& panes, float z, Surface surface) {
  auto part = std::make_unique<ModelPart>(name, &model);
  MeshBuilder quads(true);
  for (const Pane& pane : panes) PaneQuad(quads, pane, z);
  MeshList meshes;
  quads.EmitMesh(meshes, Shapes::Surfaces()[surface], true);
  for (auto& mesh : meshes) part->AddMesh(std::move(mesh));
  part->SetVisible(false);
  return part;
}

bool WriteWallModel(const std::string& path, const WallModelEntry& entry) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  root->AddChild(PartOf(model, "trim", entry.trim, true));
  if (entry.hardware) root->AddChild(PartOf(model, "hardware", entry.hardware, true));
  if (!entry.panes.empty()) {
    root->AddChild(PartOf(
        model, "glass",
        [&](Shapes& s) {
          for (const Pane& p : entry.panes)
            s.Box(kClearGlass, p.x0, p.y0, kGlassZ - 0.1f, p.x1, p.y1, kGlassZ + 0.1f);
        },
        true));
    // The blind covers the panes' whole span, its texture's v running from top to bottom.
    Pane span = entry.panes.front();
    for (const Pane& p : entry.panes) {
      span = {std::min(span.x0, p.x0), std::min(span.y0, p.y0), std::max(span.x1, p.x1),
              std::max(span.y1, p.y1)};
    }
    root->AddChild(QuadPart(model, "covering", {span}, kBlindZ, kBlind));
    root->AddChild(QuadPart(model, "fx_opening", entry.panes, kRoomZ, kRoomDark));
  }
  const float x = entry.width * 0.5f;
  root->AddChild(PartOf(
      model, "fx_clip",
      [&](Shapes& s) { s.Box(kClearGlass, -x, 0, kClipBack, x, entry.height, kClipFront); },
      false));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

const std::vector<WallModelEntry>& WallModelCatalogue() {
  static const std::vector<WallModelEntry> entries = {
      {"building\\window", "window23", "Posuvná okna", "Dvoudílné posuvné okno", 36, 48,
       [](Shapes& s) {
         Casing(s, 36, 48, 2.5f, true);
         s.Box(kTrimPaint, -15.5f, 23, -0.5f, 15.5f, 25, 1.5f);  // the meeting rail
         s.Box(kTrimPaint, -0.5f, 2.5f, 0.7f, 0.5f, 45.5f, 1.1f);  // the muntins
         s.Box(kTrimPaint, -15.5f, 12.5f, 0.7f, 15.5f, 13.5f, 1.1f);
         s.Box(kTrimPaint, -15.5f, 34.5f, 0.7f, 15.5f, 35.5f, 1.1f);
       },
       {},
       {{-15.5f, 2.5f, 15.5f, 23}, {-15.5f, 25, 15.5f, 45.5f}}},
      {"building\\window", "window24", "Pevná okna", "Pevné okno", 48, 36,
       [](Shapes& s) { Casing(s, 48, 36, 2.5f, true); },
       {},
       {{-21.5f, 2.5f, 21.5f, 33.5f}}},
      {"building\\window", "Awning Window1", "Výklopná okna", "Výklopné okno", 36, 24,
       [](Shapes& s) {
         Casing(s, 36, 24, 2.5f, true);
         s.Box(kTrimPaint, -15.5f, 2.5f, 0, 15.5f, 4, 1.5f);  // the sash's bottom rail
       },
       [](Shapes& s) { s.Box(kSteel, -3, 4.2f, 1.5f, 3, 5, 2.5f); },
       {{-15.5f, 4, 15.5f, 21.5f}}},
      {"building\\door", "door152", "Vchodové dveře", "Kazetové dveře", 36, 80,
       [](Shapes& s) {
         Casing(s, 36, 80, 2, false);
         s.Box(kTrimPaint, -16, 0, -0.5f, 16, 78, 1.25f);  // the leaf and its four panels
         for (const float y : {6.0f, 42.0f}) {
           s.Box(kTrimPaint, -12, y, 1.25f, -1.5f, y + 30, 1.75f);
           s.Box(kTrimPaint, 1.5f, y, 1.25f, 12, y + 30, 1.75f);
         }
       },
       [](Shapes& s) {
         s.Rod(kSteel, {12.5f, 36, 1.25f}, {12.5f, 36, 3.5f}, 0.4f);
         s.Box(kSteel, 11.5f, 35, 3.5f, 13.5f, 37, 4);
       },
       {}},
      {"building\\door", "door153", "Vchodové dveře", "Prosklené dveře", 36, 80,
       [](Shapes& s) {
         Casing(s, 36, 80, 2, false);
         s.Box(kTrimPaint, -16, 0, -0.5f, -11, 78, 1.25f);  // stiles and rails round the glass
         s.Box(kTrimPaint, 11, 0, -0.5f, 16, 78, 1.25f);
         s.Box(kTrimPaint, -11, 0, -0.5f, 11, 36, 1.25f);
         s.Box(kTrimPaint, -11, 73, -0.5f, 11, 78, 1.25f);
         s.Box(kTrimPaint, -7, 6, 1.25f, 7, 30, 1.75f);
       },
       [](Shapes& s) {
         s.Rod(kSteel, {13.5f, 36, 1.25f}, {13.5f, 36, 3.5f}, 0.4f);
         s.Box(kSteel, 12.5f, 35, 3.5f, 14.5f, 37, 4);
       },
       {{-11, 36, 11, 73}}},
      {"building\\door", "Garage Door1", "Garážová vrata", "Sekční garážová vrata", 96, 84,
       [](Shapes& s) {
         Casing(s, 96, 84, 3, false);
         // Four sections with a groove between each two.
         for (int k = 0; k < 4; ++k) {
           const float y0 = 20.25f * static_cast<float>(k) + 0.25f;
           s.Box(kTrimPaint, -45, y0, -0.5f, 45, y0 + 19.75f, 1);
         }
       },
       [](Shapes& s) { s.Box(kSteel, -4, 10, 1, 4, 11.5f, 2); },
       {}},
  };
  return entries;
}

int WriteWallModelLibrary(const std::filesystem::path& folder) {
  int failures = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> infs;
  for (const WallModelEntry& entry : WallModelCatalogue()) {
    const std::string path = std::string("data\\") + entry.folder + "\\" + entry.file + ".cxm";
    std::string nativeFolder = entry.folder;
    std::replace(nativeFolder.begin(), nativeFolder.end(), '\\', '/');
    std::filesystem::create_directories(folder / "data" / nativeFolder);
    if (!WriteWallModel(path, entry)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    auto found = std::find_if(infs.begin(), infs.end(),
                              [&](const auto& e) { return e.first == nativeFolder; });
    if (found == infs.end()) {
      infs.push_back({nativeFolder, {"Filename\tCategory\tDisplayName"}});
      found = infs.end() - 1;
    }
    found->second.push_back(std::string(entry.file) + ".cxm\t" + entry.category + "\t" +
                            entry.displayName);
  }
  for (const auto& [nativeFolder, lines] : infs)
    WriteInf(folder / "data" / nativeFolder / "models.inf", lines);
  return failures;
}

// The house details ("building\detail\"): each with the "_Type" that says where it sits.
// Wall, gable and corner pieces face out of their -z with their back on z = 0; roof pieces
// stand on y = 0 with what lies below sunk into the roof (cut away there).
struct DetailEntry {
  const char* file;
  const char* displayName;
  const char* type;
  Maker make;
  // Painted in the house's trim colour.
  bool trim;
};

const std::vector<DetailEntry>& DetailCatalogue() {
  static const std::vector<DetailEntry> entries = {
      {"Corbel1", "Konzola", "Wall",
       [](Shapes& s) {
         s.Box(kWood, -3, 0, -1.5f, 3, 14, 0);
         s.Box(kWood, -2.5f, 9, -7, 2.5f, 14, -1.5f);
         s.Box(kWood, -2.5f, 5, -4.5f, 2.5f, 9, -1.5f);
         s.Box(kWood, -2.5f, 2, -2.5f, 2.5f, 5, -1.5f);
       },
       true},
      {"Corner Board1", "Rohová lišta", "Corner",
       [](Shapes& s) {
         s.Box(kTrimPaint, 0, 0, 0, 4.5f, 96, 1);
         s.Box(kTrimPaint, 0, 0, 1, 1, 96, 4.5f);
       },
       true},
      {"Gable Ornament1", "Ozdoba štítu", "Gable",
       [](Shapes& s) {
         s.Prism(kTrimPaint, {{-24, -14}, {24, -14}, {0, 0}}, -1, 0);
         s.Prism(kWood, {{-12, -12}, {12, -12}, {0, -5}}, -2, -1);
       },
       true},
      {"Cupola1", "Větrací věžička", "Cupola",
       [](Shapes& s) {
         s.Box(kWood, -12, -30, -12, 12, 20, 12);
         s.Box(kTrimPaint, -13, 20, -13, 13, 22, 13);
         s.Cylinder(kCopper, 0, 22, 0, 14, 19, 0, 4);
         s.Cylinder(kBlackMetal, 0, 36, 0, 10, 0.4f, 0.4f, 8);
       },
       false},
      {"Finial1", "Hrotnice", "Finial",
       [](Shapes& s) {
         s.Cylinder(kBlackMetal, 0, -4, 0, 8, 1.5f, 1.2f, 12);
         s.Cylinder(kBlackMetal, 0, 4, 0, 3, 2.5f, 2.5f, 12);
         s.Cylinder(kBlackMetal, 0, 7, 0, 14, 0.8f, 0, 12);
       },
       false},
      {"Roof Vent1", "Střešní větrák", "Slope",
       [](Shapes& s) {
         s.Box(kBlackMetal, -8, 0, -8, 8, 1, 8);
         s.Box(kBlackMetal, -5, 1, -5, 5, 5, 5);
       },
       false},
  };
  return entries;
}

int WriteDetailLibrary(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "data" / "building" / "detail");
  int failures = 0;
  std::vector<std::string> inf = {"Filename\tCategory\tDisplayName\t_Type"};
  for (const DetailEntry& entry : DetailCatalogue()) {
    const std::string path = std::string("data\\building\\detail\\") + entry.file + ".cxm";
    Model model(path);
    auto root = std::make_unique<ModelPart>("", &model);
    root->AddChild(PartOf(model, entry.trim ? "trim" : "body", entry.make, true));
    model.SetRootPart(std::move(root));
    if (!model.SaveToFile(path, nullptr)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    inf.push_back(std::string(entry.file) + ".cxm\tDoplňky\t" + entry.displayName + "\t" + entry.type);
  }
  WriteInf(folder / "data" / "building" / "detail" / "models.inf", inf);
  return failures;
}

// The downspout fittings ("data\building\gutter\downspout1_<bend><variant>.cxm" rectangular,
// "downspout2_..." round): the inlet centred on the origin facing up, the pipe dropping from
// it and bending towards -x by the fitting's angle (a straight length for 0), parts
// "nocol_downspout" (the pipe), "nocol_cap0" and "nocol_cap1" closing inlet and outlet, and a
// hidden "preview" stub of the pipe above the inlet. Variant "b" turns the rectangular
// section a quarter, for fittings that leave the wall sideways.
struct ElbowSection {
  std::vector<Point2> points;   // across the pipe: x in the bend's plane, y along z
  std::vector<Point2> normals;
};

ElbowSection RectangleSection(float w, float d) {
  ElbowSection s;
  const Point2 c[4] = {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}};
  const Point2 n[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int k = 0; k < 4; ++k) {
    s.points.push_back(c[k]);
    s.points.push_back(c[(k + 1) % 4]);
    s.normals.push_back(n[k]);
    s.normals.push_back(n[k]);
  }
  return s;
}

ElbowSection RoundSection(float radius, int steps) {
  ElbowSection s;
  for (int k = 0; k < steps; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(steps);
    s.points.push_back({radius * std::cos(a), radius * std::sin(a)});
    s.normals.push_back({std::cos(a), std::sin(a)});
  }
  return s;
}

float Span(const Point3& a) { return std::sqrt(Dot(a, a)); }

// A triangle of `builder` wound to face `facing`.
void FacingTriangle(MeshBuilder& builder, MeshVertex a, MeshVertex b, MeshVertex c, const Point3& facing) {
  const Point3 n = Cross(b.position - a.position, c.position - a.position);
  if (Dot(n, facing) < 0.0f) std::swap(b, c);
  builder.AddTriangle(a, b, c);
}

// The pipe's centre line at `t` (0 inlet, 1 outlet) with its direction of flow.
void ElbowCentre(float bend, float t, Point3& at, Point3& flow) {
  constexpr float kTop = 1.0f, kRadius = 2.5f, kTail = 1.5f, kStraight = 6.0f;
  if (bend <= 0.0f) {
    at = {0, -kStraight * t, 0};
    flow = {0, -1, 0};
    return;
  }
  const float arc = kRadius * bend, total = kTop + arc + kTail, s = total * t;
  const float phi = std::clamp((s - kTop) / kRadius, 0.0f, bend);
  flow = {-std::sin(phi), -std::cos(phi), 0};
  at = {-kRadius + kRadius * std::cos(phi), -kTop - kRadius * std::sin(phi), 0};
  if (s < kTop) at = {0, -s, 0};
  if (s > kTop + arc) at = at + flow * (s - kTop - arc);
}

std::vector<Point3> ElbowRing(const ElbowSection& section, const Point3& at, const Point3& flow,
                              std::vector<Point3>* normals) {
  const Point3 side{-flow.y, flow.x, 0};  // across the flow in the bend's plane
  std::vector<Point3> ring;
  for (size_t k = 0; k < section.points.size(); ++k) {
    ring.push_back(at + side * section.points[k].x + Point3{0, 0, section.points[k].y});
    if (normals) normals->push_back(side * section.normals[k].x + Point3{0, 0, section.normals[k].y});
  }
  return ring;
}

// Closes a ring with a fan facing `facing` (each corner once).
std::unique_ptr<ModelPart> ElbowCap(Model& model, const std::string& name, std::vector<Point3> ring,
                                    const Point3& centre, const Point3& facing) {
  ring.erase(std::unique(ring.begin(), ring.end(),
                         [](const Point3& a, const Point3& b) { return Span(a - b) < 1e-4f; }),
             ring.end());
  if (ring.size() > 1 && Span(ring.front() - ring.back()) < 1e-4f) ring.pop_back();
  MeshBuilder builder(true);
  const MeshVertex c{centre, facing, 0.5f, 0.5f};
  for (size_t k = 0; k < ring.size(); ++k)
    FacingTriangle(builder, c, {ring[k], facing, 0, 0}, {ring[(k + 1) % ring.size()], facing, 1, 0}, facing);
  auto part = std::make_unique<ModelPart>(name, &model);
  MeshList meshes;
  builder.EmitMesh(meshes, MakeSurface(kSteel), true);
  for (auto& mesh : meshes) part->AddMesh(std::move(mesh));
  return part;
}

// The pipe between `from` and `to` along the centre line, `steps` rings.
void ElbowPipe(MeshBuilder& builder, const ElbowSection& section, float bend, float from, float to, int steps) {
  std::vector<std::vector<Point3>> rings, normals;
  for (int i = 0; i <= steps; ++i) {
    Point3 at, flow;
    ElbowCentre(bend, from + (to - from) * static_cast<float>(i) / static_cast<float>(steps), at, flow);
    normals.emplace_back();
    rings.push_back(ElbowRing(section, at, flow, &normals.back()));
  }
  const size_t m = section.points.size();
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (size_t k = 0; k < m; ++k) {
      const size_t l = (k + 1) % m;
      const float u0 = static_cast<float>(k) / m, u1 = static_cast<float>(k + 1) / m;
      const float v0 = static_cast<float>(i) / steps, v1 = static_cast<float>(i + 1) / steps;
      const MeshVertex a{rings[i][k], normals[i][k], u0, v0}, b{rings[i][l], normals[i][l], u1, v0};
      const MeshVertex c{rings[i + 1][l], normals[i + 1][l], u1, v1}, d{rings[i + 1][k], normals[i + 1][k], u0, v1};
      const Point3 out = normals[i][k] + normals[i][l];
      if (Span(a.position - b.position) < 1e-5f) continue;
      FacingTriangle(builder, a, b, c, out);
      FacingTriangle(builder, a, c, d, out);
    }
}

bool WriteElbowModel(const std::string& path, const ElbowSection& section, float bend) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  const int steps = bend <= 0.0f ? 1 : std::max(3, static_cast<int>(bend / (kPi / 12.0f)) + 2);
  MeshBuilder pipe(true);
  ElbowPipe(pipe, section, bend, 0.0f, 1.0f, steps);
  auto body = std::make_unique<ModelPart>("nocol_downspout", &model);
  MeshList meshes;
  pipe.EmitMesh(meshes, MakeSurface(kSteel), true);
  for (auto& mesh : meshes) body->AddMesh(std::move(mesh));
  root->AddChild(std::move(body));
  Point3 inlet, inFlow, outlet, outFlow;
  ElbowCentre(bend, 0.0f, inlet, inFlow);
  ElbowCentre(bend, 1.0f, outlet, outFlow);
  root->AddChild(ElbowCap(model, "nocol_cap0", ElbowRing(section, inlet, inFlow, nullptr), inlet, {0, 1, 0}));
  root->AddChild(ElbowCap(model, "nocol_cap1", ElbowRing(section, outlet, outFlow, nullptr), outlet, outFlow));
  // The pipe that would lead into the fitting, for a picture of it on its own.
  MeshBuilder stub(true);
  ElbowPipe(stub, section, 0.0f, -0.5f, 0.0f, 1);
  auto preview = std::make_unique<ModelPart>("preview", &model);
  MeshList stubMeshes;
  stub.EmitMesh(stubMeshes, MakeSurface(kSteel), true);
  for (auto& mesh : stubMeshes) preview->AddMesh(std::move(mesh));
  preview->SetVisible(false);
  root->AddChild(std::move(preview));
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

int WriteDownspoutElbows() {
  int failures = 0;
  for (const int style : {1, 2})
    for (const int degrees : {0, 30, 45, 75, 90})
      for (const char* variant : {"a", "b"}) {
        const bool turned = variant[0] == 'b';
        const ElbowSection section = style == 1 ? RectangleSection(turned ? 3.0f : 2.0f, turned ? 2.0f : 3.0f)
                                                : RoundSection(1.5f, 16);
        const std::string path = "data\\building\\gutter\\downspout" + std::to_string(style) + "_" +
                                 std::to_string(degrees) + variant + ".cxm";
        if (!WriteElbowModel(path, section, static_cast<float>(degrees) * kPi / 180.0f)) {
          std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
          ++failures;
        }
      }
  return failures;
}

// The light libraries, each folder with its description file and light defaults; the count of
// models that could not be written.
int WriteLightLibraries(const std::filesystem::path& folder) {
  int failures = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> lightInfs;
  for (const LightEntry& entry : LightCatalogue()) {
    const std::string path = std::string("data\\") + entry.folder + "\\" + entry.file + ".cxm";
    std::string nativeFolder = entry.folder;
    std::replace(nativeFolder.begin(), nativeFolder.end(), '\\', '/');
    std::filesystem::create_directories(folder / "data" / nativeFolder);
    if (!WriteLightModel(path, entry)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    auto found = std::find_if(lightInfs.begin(), lightInfs.end(),
                              [&](const auto& e) { return e.first == nativeFolder; });
    if (found == lightInfs.end()) {
      std::string header =
          "Filename\tCategory\tDisplayName\t_Color\t_Range\t_Angle\t_FixtureShadows";
      if (entry.snap) header += "\t_SnapToSurface";
      lightInfs.push_back({nativeFolder, {header}});
      found = lightInfs.end() - 1;
    }
    found->second.push_back(std::string(entry.file) + ".cxm\t" + entry.category + "\t" +
                            entry.displayName + "\t" + entry.defaults +
                            (entry.snap ? std::string("\t") + entry.snap : std::string()));
  }
  for (const auto& [nativeFolder, lines] : lightInfs)
    WriteInf(folder / "data" / nativeFolder / "models.inf", lines);
  return failures;
}

// The stone libraries, each folder with its description file; the count of models that could
// not be written.
int WriteStoneLibraries(const std::filesystem::path& folder) {
  int failures = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> stoneInfs;
  for (const StoneEntry& entry : StoneCatalogue()) {
    const std::string path = std::string("data\\") + entry.folder + "\\" + entry.file + ".cxm";
    std::filesystem::create_directories(folder / "data" / entry.folder);
    if (!WriteStoneModel(path, entry)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    auto found = std::find_if(stoneInfs.begin(), stoneInfs.end(),
                              [&](const auto& e) { return e.first == entry.folder; });
    if (found == stoneInfs.end()) {
      stoneInfs.push_back({entry.folder, {"Filename\tCategory\tDisplayName"}});
      found = stoneInfs.end() - 1;
    }
    found->second.push_back(std::string(entry.file) + ".cxm\t" + entry.category + "\t" +
                            entry.displayName);
  }
  for (const auto& [stoneFolder, lines] : stoneInfs)
    WriteInf(folder / "data" / stoneFolder / "models.inf", lines);
  return failures;
}

}  // namespace
}  // namespace caldrix

// The starter flag's picture, 128 x 64: a green field with a white band along the fly and a
// yellow disc by the hoist.
bool WriteFlagPicture() {
  using namespace caldrix;
  ScratchImage picture;
  constexpr uint32_t kWidth = 128;
  constexpr uint32_t kHeight = 64;
  if (!picture.Initialize(pixelformat::kR8G8B8A8Unorm, kWidth, kHeight)) return false;
  std::span<uint8_t> pixels = picture.Level(0);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      uint8_t rgb[3] = {22, 110, 52};
      if (y >= 26 && y < 38) rgb[0] = rgb[1] = rgb[2] = 240;
      const float dx = static_cast<float>(x) - 30.0f, dy = static_cast<float>(y) - 32.0f;
      if (dx * dx + dy * dy < 14.0f * 14.0f) rgb[0] = 246, rgb[1] = 196, rgb[2] = 20;
      uint8_t* p = &pixels[(y * kWidth + x) * 4];
      p[0] = rgb[0];
      p[1] = rgb[1];
      p[2] = rgb[2];
      p[3] = 255;
    }
  }
  return SaveImageByExtension("data\\accessory\\texture\\flag_garden.dds", picture);
}

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  std::filesystem::create_directories(folder / "data" / "accessory" / "garden");
  int failures = WriteDefaultModel() ? 0 : 1;
  // Before the first model: the flag's surface loads its picture when the surfaces are made.
  std::filesystem::create_directories(folder / "data" / "accessory" / "texture");
  if (!WriteFlagPicture()) {
    std::fprintf(stderr, "error: the flag's picture could not be written\n");
    ++failures;
  }
  std::filesystem::create_directories(folder / "data" / "sprinkler");
  if (!WriteSprinklerHeadModel()) {
    std::fprintf(stderr, "error: the sprinkler head could not be written\n");
    ++failures;
  }
  std::filesystem::create_directories(folder / "data" / "building" / "gutter");
  if (!WriteGutterModels()) {
    std::fprintf(stderr, "error: the gutter models could not be written\n");
    ++failures;
  }
  std::filesystem::create_directories(folder / "data" / "ui");
  if (!WriteIesPreviewModel()) {
    std::fprintf(stderr, "error: the light-profile preview stage could not be written\n");
    ++failures;
  }
  if (!WriteTourCameraModel()) {
    std::fprintf(stderr, "error: the tour camera could not be written\n");
    ++failures;
  }
  failures += WriteLibrary(folder, "accessory\\garden", Catalogue(), &WriteModel);
  failures += WriteLibrary(folder, "part", PartCatalogue(), &WriteModel);
  failures += WriteLibrary(folder, "pool\\accessory", PoolAccessoryCatalogue(), &WriteModel);
  failures += WriteLightLibraries(folder);
  failures += WriteStoneLibraries(folder);
  failures += WriteModelLibrary(folder, "deck_fence\\baluster", BalusterCatalogue());
  std::filesystem::create_directories(folder / "data" / "deck_fence" / "fence_model");
  for (const StoneEntry& entry : FencePartCatalogue()) {
    const std::string path = std::string("data\\deck_fence\\fence_model\\") + entry.file + ".cxm";
    if (!WriteStoneModel(path, entry)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
  }
  failures += WriteModelLibrary(folder, "deck_fence\\postcap", PostCapCatalogue());
  failures += WriteModelLibrary(folder, "deck_fence\\gate", GateCatalogue());
  for (const auto& [sub, catalogue] :
       {std::pair{"", &PanelFenceCatalogue()}, std::pair{"gate", &PanelGateCatalogue()}}) {
    const std::string native =
        std::string("data\\panelfence\\") + (*sub ? sub + std::string("\\") : "");
    std::filesystem::path dir = folder / "data" / "panelfence";
    if (*sub) dir /= sub;
    std::filesystem::create_directories(dir);
    std::vector<std::string> inf = {"Filename\tCategory\tDisplayName"};
    for (const PartedEntry& entry : *catalogue) {
      const std::string path = native + entry.file + ".cxm";
      if (!WritePartedModel(path, entry)) {
        std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
        ++failures;
      }
      inf.push_back(std::string(entry.file) + ".cxm\t" + entry.category + "\t" + entry.displayName);
    }
    WriteInf(dir / "models.inf", inf);
  }
  std::filesystem::create_directories(folder / "data" / "light" / "profile");
  std::ofstream(folder / "data" / "light" / "profile" / "Wall Wash1.ies", std::ios::binary)
      << WallWashProfile();
  // The lights' default profile, the same beam as a picture.
  IesProfile profile;
  ScratchImage picture;
  if (ReadIesProfile(WallWashProfile(), profile) != IesStatus::kOk ||
      !MakeIesProfilePicture(profile, picture) ||
      !SaveImageByExtension("data\\light\\profile\\Light Profile14.dds", picture)) {
    std::fprintf(stderr, "error: the default light profile could not be written\n");
    ++failures;
  }
  failures += WriteModelLibrary(folder, "rock\\model", BoulderCatalogue());
  failures += WriteModelLibrary(folder, "road\\accessory", RoadAccessoryCatalogue());
  std::filesystem::create_directories(folder / "data" / "rock" / "rockborder");
  for (const bool smooth : {false, true}) {
    const std::string path = smooth ? "data\\rock\\rockborder\\rock border2.cxm"
                                    : "data\\rock\\rockborder\\rock border1.cxm";
    if (!WriteRockBorderRow(path, smooth)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
  }
  if (!WriteGuardrailProfile()) {
    std::fprintf(stderr, "error: the guardrail profile could not be written\n");
    ++failures;
  }
  if (!WriteSidewalkPieces()) {
    std::fprintf(stderr, "error: the sidewalk pieces could not be written\n");
    ++failures;
  }
  failures += WriteWaterFeatureLibrary(folder, "waterfall", WaterfallCatalogue());
  failures += WriteWaterFeatureLibrary(folder, "fountain", FountainCatalogue());
  std::filesystem::create_directories(folder / "data" / "jumpingjet");
  if (!WriteJumpingJetModel()) {
    std::fprintf(stderr, "error: the jumping jet could not be written\n");
    ++failures;
  }
  failures += WriteWallModelLibrary(folder);
  failures += WriteDetailLibrary(folder);
  failures += WriteDownspoutElbows();
  std::printf("%zu models, %zu parts, %zu lights and the default model written\n",
              Catalogue().size(), PartCatalogue().size(), LightCatalogue().size());
  UnregisterMaterials();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  return failures == 0 ? 0 : 1;
}
