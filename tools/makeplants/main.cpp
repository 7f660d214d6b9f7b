// Writes the starter plant library into the data library: the descriptions (".inf") of the
// tree and shrub seeds (names, botanical names, hardiness zones, mature age and height), the
// flowers and ground covers as small ".cxm" plant models with a flowering and a resting
// variant each, their descriptions, and the default plan symbol picture. Run it again to
// remake them all.
// Usage: makeplants [program folder]   (the source tree's by default)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "platform/text.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

constexpr float kPi = 3.14159265358979f;

// One described plant file: file, category, display name, then the plant columns.
struct Described {
  // The strings are UTF-8 and go into the TAB-separated description file as they stand, so none
  // may contain a TAB or a line break. Zones are a comma-separated list within one column.
  const char* file;
  const char* category;
  const char* displayName;
  const char* botanical;
  const char* zones;
  // For the flowers this is also part of the variant names in the model file, not only the
  // MatureAge column.
  int matureYears;
  int matureHeight;  // inches
};

const std::vector<Described>& Seeds() {
  static const std::vector<Described> seeds = {
      {"oak.hdt", "Listnaté stromy", "Dub letní", "Quercus robur", "4,5,6,7,8", 60, 900},
      {"maple.hdt", "Listnaté stromy", "Javor mléč", "Acer platanoides", "3,4,5,6,7", 40, 720},
      {"linden.hdt", "Listnaté stromy", "Lípa srdčitá", "Tilia cordata", "3,4,5,6,7", 60, 960},
      {"beech.hdt", "Listnaté stromy", "Buk lesní", "Fagus sylvatica", "4,5,6,7", 60, 1000},
      {"ash.hdt", "Listnaté stromy", "Jasan ztepilý", "Fraxinus excelsior", "4,5,6,7", 50, 960},
      {"birch.hdt", "Listnaté stromy", "Bříza bělokorá", "Betula pendula", "2,3,4,5,6,7", 30, 720},
      {"walnut.hdt", "Listnaté stromy", "Ořešák královský", "Juglans regia", "5,6,7,8", 50, 720},
      {"willow_weeping.hdt", "Listnaté stromy", "Vrba smuteční", "Salix babylonica", "4,5,6,7,8,9",
       30, 600},
      {"birch_weeping.hdt", "Listnaté stromy", "Bříza převislá", "Betula pendula 'Youngii'",
       "2,3,4,5,6,7", 30, 480},
      {"poplar_columnar.hdt", "Listnaté stromy", "Topol vlašský", "Populus nigra 'Italica'",
       "3,4,5,6,7,8,9", 30, 960},
      {"hornbeam_columnar.hdt", "Listnaté stromy", "Habr sloupovitý",
       "Carpinus betulus 'Fastigiata'", "4,5,6,7,8", 40, 600},
      {"cherry_flowering.hdt", "Okrasné stromy", "Sakura", "Prunus serrulata 'Kanzan'", "5,6,7,8",
       25, 360},
      {"apple.hdt", "Ovocné stromy", "Jabloň domácí", "Malus domestica", "4,5,6,7,8", 30, 300},
      {"magnolia.hdt", "Okrasné stromy", "Magnólie Soulangeova", "Magnolia x soulangeana",
       "5,6,7,8,9", 30, 300},
      {"spruce.hdt", "Jehličnany", "Smrk ztepilý", "Picea abies", "2,3,4,5,6,7", 50, 1200},
      {"fir.hdt", "Jehličnany", "Jedle bělokorá", "Abies alba", "4,5,6", 50, 1200},
      {"pine.hdt", "Jehličnany", "Borovice lesní", "Pinus sylvestris", "2,3,4,5,6,7", 50, 960},
      {"thuja_columnar.hdt", "Jehličnany", "Zerav západní", "Thuja occidentalis 'Smaragd'",
       "3,4,5,6,7", 20, 240},
      {"juniper.hdt", "Jehličnany", "Jalovec obecný", "Juniperus communis", "2,3,4,5,6", 20, 180},
      {"palm_date.hdt", "Palmy", "Datlovník pravý", "Phoenix dactylifera", "9,10,11", 40, 720},
      {"palm_fan.hdt", "Palmy", "Vašingtonie vláknitá", "Washingtonia filifera", "9,10,11", 30,
       480},
      {"lilac.hdt", "Okrasné keře", "Šeřík obecný", "Syringa vulgaris", "3,4,5,6,7", 15, 180},
      {"forsythia.hdt", "Okrasné keře", "Zlatice prostřední", "Forsythia x intermedia", "5,6,7,8",
       10, 120},
      {"hydrangea.hdt", "Okrasné keře", "Hortenzie velkolistá", "Hydrangea macrophylla", "6,7,8,9",
       8, 60},
      {"rose_shrub.hdt", "Okrasné keře", "Růže svraskalá", "Rosa rugosa", "2,3,4,5,6,7", 8, 72},
      {"boxwood.hdt", "Okrasné keře", "Zimostráz vždyzelený", "Buxus sempervirens", "5,6,7,8", 20,
       60},
      {"hazel.hdt", "Okrasné keře", "Líska obecná", "Corylus avellana", "4,5,6,7,8", 20, 240},
  };
  return seeds;
}

// ---- Flowers and ground covers ----------------------------------------------------------

struct Colours {
  Float4 leaf;
  Float4 bloom;
  Float4 centre;
};

// Each call makes a new material, so every Parts object, and with it each variant of a flower, has
// its own set of three.
MaterialRef Plain(const Float4& colour, const char* name) {
  auto material = std::make_shared<Material>(Material::FromColor(colour, nullptr, 0, -1, false));
  material->name = name;
  return material;
}

// One variant's geometry, by material.
class Parts {
 public:
  explicit Parts(const Colours& colours)
      : leaf_(Plain(colours.leaf, "leaf")),
        bloom_(Plain(colours.bloom, "bloom")),
        centre_(Plain(colours.centre, "centre")),
        leaves_(true),
        blooms_(true),
        centres_(true) {}

  MeshBuilder& leaves() { return leaves_; }
  MeshBuilder& blooms() { return blooms_; }
  MeshBuilder& centres() { return centres_; }

  // An ellipsoid at `at` with radii `r`, turned about y by `turn`: `slices` facets around and
  // half as many rings from top to bottom, with smooth normals, so that it reads as round and
  // not as the square of a coarse sphere seen from above.
  static void Blob(MeshBuilder& builder, const Point3& at, const Point3& r, float turn = 0,
                   int slices = 6) {
    // The default 6 slices give 3 rings, 8 give 4 and 10 give 5. The minimum of 2 keeps a row of
    // vertices between the poles.
    const int rings = std::max(slices / 2, 2);
    Matrix m;
    // The turn comes before the move, so the blob spins about its own centre and not about the
    // plant's origin.
    m.RotateY(turn);
    m.TranslateXYZ(at.x, at.y, at.z);
    auto vertex = [&](int ring, int slice) {
      // Ring 0 is the top pole and ring `rings` the bottom one. Slice `slices` lands on slice 0
      // again after a full circle, so the loops below need no wrap-around.
      const float polar = kPi * ring / rings;
      const float azimuth = 2 * kPi * slice / slices;
      const Point3 unit{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                        std::sin(polar) * std::sin(azimuth)};
      MeshVertex v;
      m.TransformCoord(v.position, {unit.x * r.x, unit.y * r.y, unit.z * r.z});
      // The normal of an ellipsoid is the unit direction divided by the radii, not multiplied by
      // them; scaling it like the position would light flattened blobs wrongly. No radius may
      // therefore be zero.
      v.normal = {unit.x / r.x, unit.y / r.y, unit.z / r.z};
      m.TransformNormal(v.normal, true);
      return v;
    };
    for (int ring = 0; ring < rings; ++ring) {
      for (int slice = 0; slice < slices; ++slice) {
        const MeshVertex a = vertex(ring, slice), b = vertex(ring, slice + 1);
        const MeshVertex c = vertex(ring + 1, slice + 1), d = vertex(ring + 1, slice);
        // Every quad is two triangles, except at the poles, where two of its corners coincide and
        // one triangle would have no area. With 6 slices and 3 rings that leaves 6 + 12 + 6 = 24
        // triangles.
        if (ring > 0) builder.AddTriangle(a, b, c);
        if (ring + 1 < rings) builder.AddTriangle(c, d, a);
      }
    }
  }
  // A ring of `count` flat petals around `centre`, each `length` long and `width` wide, raised
  // by `lift` (radians) from the horizontal; both faces show.
  static void Petals(MeshBuilder& builder, const Point3& centre, int count, float length,
                     float width, float lift, float turn = 0) {
    // The outline of one petal along +x from its base, by increasing angle around its middle.
    const Point3 outline[] = {
        {0, 0, 0},      {0.3f * length, 0, -width / 2},       {0.8f * length, 0, -0.7f * width / 2},
        {length, 0, 0}, {0.8f * length, 0, 0.7f * width / 2}, {0.3f * length, 0, width / 2}};
    constexpr int kCorners = static_cast<int>(sizeof outline / sizeof outline[0]);
    for (int k = 0; k < count; ++k) {
      Matrix m;
      // The petal is tilted while it still lies along +x with its base at the origin, then turned
      // to its place in the ring, then moved. Turning first would tilt the petals about one shared
      // axis instead of raising each from its base.
      m.RotateZ(lift);
      m.RotateY(turn + 2 * kPi * k / count);
      m.TranslateXYZ(centre.x, centre.y, centre.z);
      MeshVertex middle;
      m.TransformCoord(middle.position, {length / 2, 0, 0});
      Point3 up{0, 1, 0};
      m.TransformNormal(up, true);
      MeshVertex corners[kCorners];
      for (int i = 0; i < kCorners; ++i) m.TransformCoord(corners[i].position, outline[i]);
      for (int i = 0; i < kCorners; ++i) {
        // Each outline edge forms a triangle with the middle, and the modulo joins the last corner
        // to the first. The triangle is added a second time with reversed winding and the opposite
        // normal, which makes the other face visible: 12 triangles for a petal.
        MeshVertex a = corners[i], b = corners[(i + 1) % kCorners], c = middle;
        a.normal = b.normal = c.normal = up;
        builder.AddTriangle(c, b, a);
        a.normal = b.normal = c.normal = {-up.x, -up.y, -up.z};
        builder.AddTriangle(c, a, b);
      }
    }
  }
  // A thin stalk from `base` leaning towards `top`.
  static void Stalk(MeshBuilder& builder, const Point3& base, const Point3& top, float radius) {
    const Point3 d{top.x - base.x, top.y - base.y, top.z - base.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Without this exit, equal end points would divide by zero below.
    if (length < 0.01f) return;
    Matrix m;
    // Tilts the y axis by the stalk's angle from the vertical, then turns it to the heading of the
    // lean. Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. An
    // upright stalk gets zero for both angles.
    m.RotateX(std::acos(std::clamp(d.y / length, -1.0f, 1.0f)));
    m.RotateY(std::atan2(d.x, d.z));
    m.TranslateXYZ(base.x, base.y, base.z);
    builder.AddCylinder(length, radius, radius * 0.6f, false, 1.0f / 12.0f, 5, true, &m);
  }

  void Emit(ModelPart& part) {
    // Pairs each builder with its material, so leaves, blooms and centres end up as separate
    // meshes in the same part. The shape function must have filled the builders before this runs.
    const std::pair<MeshBuilder*, MaterialRef> sets[] = {
        {&leaves_, leaf_}, {&blooms_, bloom_}, {&centres_, centre_}};
    for (const auto& [builder, material] : sets) {
      MeshList meshes;
      builder->EmitMesh(meshes, material, true);
      for (auto& mesh : meshes) part.AddMesh(std::move(mesh));
    }
  }

 private:
  MaterialRef leaf_;
  MaterialRef bloom_;
  MaterialRef centre_;
  MeshBuilder leaves_;
  MeshBuilder blooms_;
  MeshBuilder centres_;
};

// A repeatable scatter: the n-th point of a golden-angle spiral in a disc of `radius`.
Point3 Spiral(int n, int count, float radius) {
  // The square root spreads the points evenly over the area rather than crowding them in the
  // middle. The half step keeps them off the exact centre and inside the rim: for 7 points in a
  // radius of 5 the distances run from about 1.34 to 4.82. `count` must not be zero.
  const float r = radius * std::sqrt((n + 0.5f) / count);
  // The golden angle in radians, about 137.5 degrees, so successive points do not line up in
  // spokes.
  const float a = n * 2.39996323f;
  return {r * std::cos(a), 0, r * std::sin(a)};
}

using Shape = std::function<void(Parts&, bool flowering)>;

void Lavender(Parts& p, bool flowering) {
  for (int i = 0; i < 40; ++i) {
    const Point3 at = Spiral(i, 40, 10);
    const Point3 top{at.x * 1.6f, 14.0f + (i % 5), at.z * 1.6f};
    Parts::Stalk(p.leaves(), {at.x * 0.3f, 0, at.z * 0.3f}, top, 0.35f);
    if (flowering) Parts::Blob(p.blooms(), {top.x, top.y + 2.5f, top.z}, {0.7f, 3, 0.7f});
  }
  // The foliage mound spans heights -1 to 11, so its underside is sunk below the ground and no gap
  // shows.
  Parts::Blob(p.leaves(), {0, 5, 0}, {11, 6, 11});
}

void Tulip(Parts& p, bool flowering) {
  for (int i = 0; i < 7; ++i) {
    const Point3 at = Spiral(i, 7, 5);
    // Gives heights of 14, 15.5 and 17 in turn, so that the blooms do not all sit level.
    const float height = 14 + (i % 3) * 1.5f;
    Parts::Stalk(p.leaves(), at, {at.x, height, at.z}, 0.3f);
    Parts::Blob(p.leaves(), {at.x * 1.3f, 4, at.z * 1.3f}, {1.2f, 5, 0.4f}, i * 0.9f);
    if (!flowering) continue;
    // A cup of six petals standing round a small dome.
    Parts::Blob(p.blooms(), {at.x, height + 1.2f, at.z}, {1.1f, 1.3f, 1.1f}, 0, 8);
    // The lift of 1.15 radians is about 66 degrees: a petal 3 long rises about 2.7 and spreads
    // only 1.2, which makes the cup.
    Parts::Petals(p.blooms(), {at.x, height + 0.4f, at.z}, 6, 3.0f, 1.8f, 1.15f, i * 0.5f);
  }
}

// Shared by three flowers in the tables below, which get the same geometry and differ only in
// colours and description. A change of size here alters all of them.
void Daisy(Parts& p, bool flowering) {
  Parts::Blob(p.leaves(), {0, 4, 0}, {10, 5, 10}, 0, 10);
  for (int i = 0; i < 14; ++i) {
    const Point3 at = Spiral(i, 14, 8);
    const Point3 top{at.x * 1.4f, 24.0f + (i % 4) * 2, at.z * 1.4f};
    Parts::Stalk(p.leaves(), {at.x * 0.5f, 0, at.z * 0.5f}, top, 0.3f);
    if (flowering) {
      // A ray of narrow petals round a domed centre.
      Parts::Petals(p.blooms(), top, 10, 2.6f, 0.9f, 0.12f, i * 0.7f);
      // The dome reaches from 0.25 below the stalk's top to 0.65 above it and hides the point
      // where the petal bases meet.
      Parts::Blob(p.centres(), {top.x, top.y + 0.2f, top.z}, {0.8f, 0.45f, 0.8f});
    }
  }
}

void Hosta(Parts& p, bool flowering) {
  for (int i = 0; i < 18; ++i) {
    const float a = i * 2 * kPi / 18;
    const float reach = 9 + (i % 3) * 2;
    // The blob is longest along x, and turning it by -a points that axis away from the plant's
    // middle. The three reaches of 9, 11 and 13 stagger the leaves, and the mound below, 8 in
    // radius, covers their inner ends.
    Parts::Blob(p.leaves(), {reach * std::cos(a), 8.0f + (i % 4), reach * std::sin(a)},
                {7, 1.2f, 3.5f}, -a);
  }
  Parts::Blob(p.leaves(), {0, 8, 0}, {8, 6, 8});
  if (flowering) {
    for (int i = 0; i < 5; ++i) {
      const Point3 at = Spiral(i, 5, 4);
      const Point3 top{at.x, 28.0f + i, at.z};
      Parts::Stalk(p.leaves(), at, top, 0.3f);
      Parts::Blob(p.blooms(), {top.x, top.y + 2, top.z}, {1, 3, 1});
    }
  }
}

void Fern(Parts& p, bool flowering) {
  // The fern has no blooms; its growing season shows as 16 fronds instead of 10. The angle step
  // follows the count, so either number closes the circle evenly.
  const int fronds = flowering ? 16 : 10;
  for (int i = 0; i < fronds; ++i) {
    const float a = i * 2 * kPi / fronds;
    // A frond's centre is 12 out and its half length is 13, so the inner ends pass the middle by 1
    // and overlap there.
    Parts::Blob(p.leaves(), {12 * std::cos(a), 18, 12 * std::sin(a)}, {13, 1.5f, 3.5f}, -a);
  }
  Parts::Blob(p.leaves(), {0, 10, 0}, {5, 10, 5});
}

void Grass(Parts& p, bool flowering) {
  for (int i = 0; i < 60; ++i) {
    const Point3 at = Spiral(i, 60, 8);
    const Point3 top{at.x * 3.5f, 54.0f + (i % 7) * 2, at.z * 3.5f};
    Parts::Stalk(p.leaves(), {at.x * 0.4f, 0, at.z * 0.4f}, top, 0.45f);
    // Every third blade carries a plume, 20 of the 60. The plume is centred 6 above the tip with a
    // half height of 7, so it overlaps the blade by 1 and does not float.
    if (flowering && i % 3 == 0) Parts::Blob(p.blooms(), {top.x, top.y + 6, top.z}, {1, 7, 1});
  }
}

void Ivy(Parts& p, bool flowering) {
  // Only the number of leaves changes with the season. As the count also goes to Spiral, both
  // variants cover the same disc of radius 30, one more thinly than the other.
  const int count = flowering ? 90 : 70;
  for (int i = 0; i < count; ++i) {
    const Point3 at = Spiral(i, count, 30);
    Parts::Blob(p.leaves(), {at.x, 3.0f + (i % 3), at.z}, {3, 1, 2.4f}, i * 1.3f);
  }
}

void Thyme(Parts& p, bool flowering) {
  // The flat mat tops out at height 4, and the blooms span 2.9 to 4.1, so they sit in its upper
  // surface. The resting variant is the mat alone.
  Parts::Blob(p.leaves(), {0, 1.5f, 0}, {18, 2.5f, 18});
  if (!flowering) return;
  for (int i = 0; i < 80; ++i) {
    const Point3 at = Spiral(i, 80, 16);
    Parts::Blob(p.blooms(), {at.x, 3.5f, at.z}, {0.8f, 0.6f, 0.8f});
  }
}

struct Flower {
  Described info;
  Colours colours;
  Shape shape;
};

// The row's file name serves both as the model's path and as the Filename column, which keeps the
// two in step. Colours are given as leaf, bloom, centre; fern and ivy repeat one colour because
// their shapes add leaves only.
const std::vector<Flower>& Flowers() {
  static const std::vector<Flower> flowers = {
      {{"lavender.cxm", "Trvalky", "Levandule úzkolistá", "Lavandula angustifolia", "5,6,7,8,9", 5,
        24},
       {{0.42f, 0.52f, 0.40f, 1}, {0.55f, 0.40f, 0.78f, 1}, {0.55f, 0.40f, 0.78f, 1}},
       Lavender},
      {{"tulip.cxm", "Cibuloviny", "Tulipán zahradní", "Tulipa gesneriana", "3,4,5,6,7,8", 1, 18},
       {{0.30f, 0.55f, 0.28f, 1}, {0.85f, 0.12f, 0.15f, 1}, {0.95f, 0.85f, 0.2f, 1}},
       Tulip},
      {{"daisy.cxm", "Trvalky", "Kopretina velkokvětá", "Leucanthemum x superbum", "5,6,7,8,9", 3,
        30},
       {{0.25f, 0.48f, 0.22f, 1}, {0.96f, 0.96f, 0.94f, 1}, {0.95f, 0.78f, 0.1f, 1}},
       Daisy},
      {{"hosta.cxm", "Trvalky", "Bohyška Siboldova", "Hosta sieboldiana", "3,4,5,6,7,8,9", 5, 30},
       {{0.35f, 0.55f, 0.52f, 1}, {0.80f, 0.75f, 0.92f, 1}, {0.80f, 0.75f, 0.92f, 1}},
       Hosta},
      {{"fern.cxm", "Kapradiny", "Kapraď samec", "Dryopteris filix-mas", "4,5,6,7,8", 5, 36},
       {{0.22f, 0.50f, 0.18f, 1}, {0.22f, 0.50f, 0.18f, 1}, {0.22f, 0.50f, 0.18f, 1}},
       Fern},
      {{"grass_ornamental.cxm", "Trávy", "Ozdobnice čínská", "Miscanthus sinensis", "5,6,7,8,9", 4,
        72},
       {{0.45f, 0.58f, 0.32f, 1}, {0.86f, 0.78f, 0.62f, 1}, {0.86f, 0.78f, 0.62f, 1}},
       Grass},
      {{"ivy_groundcover.cxm", "Půdopokryvné", "Břečťan popínavý", "Hedera helix", "5,6,7,8,9,10",
        3, 8},
       {{0.12f, 0.32f, 0.12f, 1}, {0.12f, 0.32f, 0.12f, 1}, {0.12f, 0.32f, 0.12f, 1}},
       Ivy},
      {{"thyme_groundcover.cxm", "Půdopokryvné", "Mateřídouška", "Thymus serpyllum", "4,5,6,7,8,9",
        3, 4},
       {{0.35f, 0.45f, 0.30f, 1}, {0.85f, 0.50f, 0.75f, 1}, {0.85f, 0.50f, 0.75f, 1}},
       Thyme},
  };
  return flowers;
}

// The default kinds of new plant fills and plant rows, each in the folder those objects name.
struct FolderFlower {
  const char* folder;
  Flower flower;
};

// Each entry gets a description file of its own in its folder. Two entries with the same folder
// would overwrite each other's, so the folder names must differ.
const std::vector<FolderFlower>& GroupFlowers() {
  static const std::vector<FolderFlower> flowers = {
      {"plant3",
       {{"Orange Gerbera Daisy.cxm", "Trvalky", "Gerbera oranžová", "Gerbera jamesonii",
         "8,9,10,11", 2, 18},
        {{0.28f, 0.50f, 0.22f, 1}, {0.98f, 0.50f, 0.10f, 1}, {0.35f, 0.22f, 0.08f, 1}},
        Daisy}},
      {"plant2",
       {{"Leopards Bane.cxm", "Trvalky", "Kamzičník", "Doronicum orientale", "4,5,6,7,8", 3, 24},
        {{0.30f, 0.52f, 0.25f, 1}, {0.98f, 0.85f, 0.15f, 1}, {0.90f, 0.65f, 0.05f, 1}},
        Daisy}},
  };
  return flowers;
}

// The model of a flower: a flowering variant for spring and summer and a resting one for
// winter and fall, both at the mature age.
bool WriteFlower(const std::string& path, const Flower& flower) {
  Model model(path);
  // The root is an unnamed part without geometry of its own; the two variants hang below it as
  // children.
  auto root = std::make_unique<ModelPart>("", &model);
  const std::string age = std::to_string(flower.info.matureYears);
  for (const bool flowering : {true, false}) {
    // The name encodes age and seasons: lavender, mature at 5 years, gets "plantstyle_5_sp_su" and
    // "plantstyle_5_w_f".
    auto part =
        std::make_unique<ModelPart>("plantstyle_" + age + (flowering ? "_sp_su" : "_w_f"), &model);
    // Made anew for each variant, so that the flowering geometry does not carry over into the
    // resting one.
    Parts parts(flower.colours);
    flower.shape(parts, flowering);
    parts.Emit(*part);
    root->AddChild(std::move(part));
  }
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// ---- The default plan symbol: a round crown seen from above ------------------------------

bool WriteDefaultSymbol(const std::filesystem::path& file) {
  constexpr int kSize = 256;
  // The 18-byte TGA header. Fields not set below stay zero: no image id, no colour map and no
  // offset.
  std::string bytes(18, '\0');
  bytes[2] = 2;  // uncompressed true colour
  // Width and height are stored low byte first. 256 does not fit in one byte, so it becomes 0 and
  // 1.
  bytes[12] = static_cast<char>(kSize & 0xFF);
  bytes[13] = static_cast<char>(kSize >> 8);
  bytes[14] = static_cast<char>(kSize & 0xFF);
  bytes[15] = static_cast<char>(kSize >> 8);
  bytes[16] = 32;
  bytes[17] = 0x28;  // top-left origin, 8 alpha bits
  // The centre, 127.5, lies between pixels, so dx and dy run from exactly -1 to 1 and no pixel
  // gives atan2 two zeros.
  const float c = (kSize - 1) / 2.0f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x - c) / c;
      const float dy = (y - c) / c;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::atan2(dy, dx);
      // A crown with nine soft lobes, darker towards its rim, with a lit centre.
      const float edge = 0.9f + 0.06f * std::cos(9 * a);
      // The crown's edge lies between 0.84 and 0.96 of the half width. The factor 40 fades alpha
      // from 1 to 0 over 0.025 of it, about 3 pixels, which smooths the outline.
      const float alpha = std::clamp((edge - r) * 40.0f, 0.0f, 1.0f);
      // Adding r to the phase bends the light lobes into a swirl. The multiplier of the angle must
      // stay a whole number, or a seam would show where atan2 jumps from pi to -pi.
      const float lobes = 0.5f + 0.5f * std::cos(9 * a + r * 14);
      const float shade = std::clamp(1.05f - 0.55f * r + 0.12f * lobes, 0.0f, 1.0f);
      // The outer 0.05 of the radius is darkened, drawing an outline that follows the lobes.
      const float rim = r > edge - 0.05f ? 0.55f : 1.0f;
      const float g = 150 * shade * rim + 30;
      // TGA stores a pixel as blue, green, red, alpha, so the 50 is blue and the 70 red.
      const uint8_t pixel[4] = {static_cast<uint8_t>(std::clamp(50 * shade * rim, 0.0f, 255.0f)),
                                static_cast<uint8_t>(std::clamp(g, 0.0f, 255.0f)),
                                static_cast<uint8_t>(std::clamp(70 * shade * rim, 0.0f, 255.0f)),
                                static_cast<uint8_t>(alpha * 255)};
      bytes.append(reinterpret_cast<const char*>(pixel), 4);
    }
  }
  // The version 2 footer, which the readers look for.
  static constexpr char kFooter[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
  // sizeof counts the embedded zeros and the closing one, which the footer needs: 8 + 17 + 1 = 26
  // bytes. The length must be passed, since a plain C string would end at the first zero.
  bytes.append(kFooter, sizeof kFooter);
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  // Also false if the file could not be opened, because writing to an unopened stream marks it as
  // failed.
  return static_cast<bool>(out);
}

// ---- The hedge's default look: clipped juniper foliage and its leaf card ------------------

// A small hash of a cell, 0..1, so the foliage is the same at every run.
float Speckle(int x, int y, int salt) {
  // Unsigned arithmetic wraps around by definition, where signed overflow would be undefined. The
  // salt gives unrelated patterns for the same cell; the callers use 1 to 4.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps 16 bits, so both 0 and 1 can occur.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Dense dark-green needles with lighter tips, tiling at 256 pixels.
bool WriteHedgeBody(const std::filesystem::path& file) {
  constexpr int kSize = 256;
  platform::Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Integer division makes whole blocks share one value: 8-pixel patches of light and dark,
      // with noise for single pixels on top.
      const float coarse = Speckle(x / 8, y / 8, 1);
      const float fine = Speckle(x, y, 2);
      // Roughly 18 percent of the 3-pixel cells pass the threshold and become light tips.
      const float tip = Speckle(x / 3, y / 3, 3) > 0.82f ? 0.25f : 0.0f;
      // The sum runs from 0.55 to 1.3 and is cut at 1.2, so the brightest green is 150 * 1.2 =
      // 180.
      const float shade = std::clamp(0.55f + 0.3f * coarse + 0.2f * fine + tip, 0.0f, 1.2f);
      image.SetPixel(
          x, y,
          platform::Color{static_cast<uint8_t>(std::clamp(70 * shade, 0.0f, 255.0f)),
                          static_cast<uint8_t>(std::clamp(150 * shade, 0.0f, 255.0f)),
                          static_cast<uint8_t>(std::clamp(62 * shade, 0.0f, 255.0f)), 255});
    }
  }
  const std::vector<uint8_t> bytes = image.Encode("jpg");
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // An empty encoding has to be tested separately, because writing zero bytes leaves the stream in
  // a good state.
  return !bytes.empty() && out.good();
}

// A sprig seen flat: a pointed green shape on a transparent ground, as a 64-pixel TGA.
bool WriteHedgeLeaf(const std::filesystem::path& file) {
  constexpr int kSize = 64;
  std::string bytes(18, '\0');
  bytes[2] = 2;
  // 64 fits in the low byte, and the high bytes stay zero. A size of 256 or more would need both
  // bytes, as in the plan symbol.
  bytes[12] = kSize;
  bytes[14] = kSize;
  bytes[16] = 32;
  bytes[17] = 0x28;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The card's tip is at the top middle, its base along the bottom.
      const float u = (x + 0.5f) / kSize * 2 - 1;
      const float v = (y + 0.5f) / kSize;
      // The width is nearly zero at the top, largest at v = 0.55 and narrower again at the base.
      // Scaled by 2.2, the widest point is about 0.57 of the card's half width, so the sprig stays
      // clear of the sides.
      const float half = 0.85f * v * (1.1f - v);
      // The factor 12 fades the edge over 1/12 of the half width, a little under 3 pixels.
      const float inside = std::clamp((half * 2.2f - std::fabs(u)) * 12.0f, 0.0f, 1.0f);
      const float shade = 0.7f + 0.3f * Speckle(x / 2, y / 2, 4);
      const uint8_t pixel[4] = {static_cast<uint8_t>(85 * shade), static_cast<uint8_t>(165 * shade),
                                static_cast<uint8_t>(70 * shade),
                                static_cast<uint8_t>(inside * 255)};
      bytes.append(reinterpret_cast<const char*>(pixel), 4);
    }
  }
  static constexpr char kFooter[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
  bytes.append(kFooter, sizeof kFooter);
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// UTF-16 with a byte-order mark, TAB-separated, CR LF lines: how ".inf" files are read.
bool WriteInf(const std::filesystem::path& file, const std::vector<Described>& rows, bool densivo) {
  // The extra column must be added to the header and to every row under the same flag, or the
  // columns would no longer match.
  std::vector<std::string> lines = {
      std::string("Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\tMatureHeight") +
      (densivo ? "\t_DensivoCxm" : "")};
  for (const Described& d : rows) {
    lines.push_back(std::string(d.file) + "\t" + d.category + "\t" + d.displayName + "\t" +
                    d.botanical + "\t" + d.zones + "\t" + std::to_string(d.matureYears) + "\t" +
                    std::to_string(d.matureHeight) + (densivo ? "\t1" : ""));
  }
  // These two bytes mark little-endian UTF-16, so each unit below goes out low byte first: "Š",
  // U+0160, becomes 60 01.
  std::string bytes = "\xFF\xFE";
  for (const std::string& line : lines) {
    for (char16_t unit : platform::Utf8ToUtf16(line + "\r\n")) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
  }
  // Binary mode matters here: text mode on Windows would put another CR byte before each LF byte
  // and break the two-byte units.
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  // The argument replaces the source folder fixed at build time. All output goes into "data" below
  // it.
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  // The file manager and the registries are locals whose addresses are registered globally, so
  // they must outlive all model work below and be unregistered before main returns.
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  // Existing folders are no error, so repeated runs work; a folder that cannot be created throws
  // and ends the program.
  std::filesystem::create_directories(folder / "data" / "plant");
  std::filesystem::create_directories(folder / "data" / "default");
  int failures = 0;
  std::vector<Described> flowerRows;
  for (const Flower& flower : Flowers()) {
    const std::string path = std::string("data\\plant\\") + flower.info.file;
    if (!WriteFlower(path, flower)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      // A failure is counted and the run goes on, so one bad file does not keep the others from
      // being written. The flower's row goes into the description file either way.
      ++failures;
    }
    flowerRows.push_back(flower.info);
  }
  if (!WriteInf(folder / "data" / "plant" / "plants.inf", flowerRows, false)) ++failures;
  for (const FolderFlower& entry : GroupFlowers()) {
    std::filesystem::create_directories(folder / "data" / entry.folder);
    const std::string path = std::string("data\\") + entry.folder + "\\" + entry.flower.info.file;
    if (!WriteFlower(path, entry.flower)) {
      std::fprintf(stderr, "error: %s could not be written\n", path.c_str());
      ++failures;
    }
    if (!WriteInf(folder / "data" / entry.folder / "plants.inf", {entry.flower.info}, false)) {
      ++failures;
    }
  }
  // An output stream creates no folders, and "hdplant/form" is not made here, so it must exist
  // beforehand or this step counts as a failure.
  if (!WriteInf(folder / "data" / "hdplant" / "form" / "plants.inf", Seeds(), true)) ++failures;
  if (!WriteDefaultSymbol(folder / "data" / "default" / "default_plant_symbol.tga")) ++failures;
  // Creates "hedge" as well as "leaf", so this must come before both hedge pictures.
  std::filesystem::create_directories(folder / "data" / "hedge" / "leaf");
  if (!WriteHedgeBody(folder / "data" / "hedge" / "Juniper.jpg")) ++failures;
  if (!WriteHedgeLeaf(folder / "data" / "hedge" / "leaf" / "Juniper_leaf.tga")) ++failures;
  std::printf("%zu flowers, %zu seed descriptions and the default plan symbol written\n",
              Flowers().size(), Seeds().size());
  // Taken down in the reverse order of the setup. The models are gone by now, since each lives
  // only inside WriteFlower.
  UnregisterMaterials();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  // One failure of any kind makes the exit code 1, so a calling script can notice it.
  return failures == 0 ? 0 : 1;
}
