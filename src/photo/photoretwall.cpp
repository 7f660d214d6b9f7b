/*
 * Builds a wall's face as a strip of quads standing on its foot line, and tells whether a point
 * lies on that face. Update makes two vertices for each foot point, one on the foot and one
 * lineSize() further up in z, and joins neighbouring pairs. FaceContains works the same face out
 * from the outline instead of the mesh, so a change to the face's form has to be made in both.
 */
#include "photo/photoretwall.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "panels/shapepropdlg.h"
#include "persist/persiststream.h"
#include "photo/photolinematerial.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kRetWallHeightText = 6374;
constexpr float kInchesPerYard = 36.0f;
// Walls lie over the areas, under pictures and masks.
constexpr float kRetWallPlanSortDepth = 1.6e5f;
constexpr float kRetWallGroundLift = 0.087f;

constexpr PhotoLineKind kRetWallKind{PhotoRetWall::TypeId, PhotoRetWall::kMaterialProp,
                                     PhotoRetWall::kEditPointsProp, PhotoRetWall::kShapeOptionsProp,
                                     PhotoRetWall::kDefaultTexture};

// The values are matched by position: swapping two of the same type, such as the least and
// greatest height, would still compile.
constexpr PhotoLineTraits kRetWallTraits{PhotoRetWall::kNameText,      PhotoRetWall::kTitleProp,
                                     PhotoRetWall::kHeightProp,    kRetWallHeightText,
                                     PhotoRetWall::kMinHeight,     PhotoRetWall::kMaxHeight,
                                     PhotoRetWall::kDefaultHeight, PhotoRetWall::kVersion,
                                     "PhotoRetWallVersion",        "Height",
                                     kRetWallPlanSortDepth,        kRetWallGroundLift};

}  // namespace

PhotoRetWall::PhotoRetWall(const ObjectRef& handle)
    : PhotoLineObject(handle, kRetWallKind, kRetWallTraits) {
  // Over the areas, under pictures and masks.
  renderPriority = kDefaultRenderPriority - 0xB00000;
}

PhotoRetWall::~PhotoRetWall() = default;

void PhotoRetWall::BuildPropTemplate() { BuildLineTemplate(kRetWallKind, kRetWallTraits); }

PropDlg* PhotoRetWall::CreatePropDlg(const std::vector<Object*>& selection) {
  return new ShapePropDlg(selection, -1, -1, kEditPointsProp, kShapeOptionsProp, -1);
}

void PhotoRetWall::Update() {
  if (!BeginLineUpdate()) return;
  std::vector<Point3> foot = shape.outline.points;
  // A closed wall repeats its first point at the end, which gives the closing side a face and lets
  // u run on to the full length instead of jumping back to 0.
  if (shape.outline.closed) foot.push_back(foot.front());
  // The face: each foot point and the point the wall's height up the picture from it.
  float along = 0.0f;
  for (size_t i = 0; i < foot.size(); ++i) {
    // u counts yards along the foot: points at x = 0, 36 and 108 with equal z get u = 0, 1 and 3.
    if (i > 0) along += std::hypot(foot[i].x - foot[i - 1].x, foot[i].z - foot[i - 1].z);
    const float u = along / kInchesPerYard;
    // v is 0 along the top edge and grows downward, so a height of 12 gives v = 1/3 at the foot.
    planFill_.vertices.push_back({foot[i].x, 0.0f, foot[i].z, u, lineSize() / kInchesPerYard});
    planFill_.vertices.push_back({foot[i].x, 0.0f, foot[i].z + lineSize(), u, 0.0f});
    // The face is flat at y = 0; one unit either way gives the bounds some thickness.
    bounds_.AddPoint({foot[i].x, -1.0f, foot[i].z});
    bounds_.AddPoint({foot[i].x, 1.0f, foot[i].z + lineSize()});
  }
  for (uint32_t i = 0; i + 1 < foot.size(); ++i) {
    // Point i owns vertices 2i (foot) and 2i + 1 (top). For i = 1 the quad is 2, 3, 4, 5, drawn as
    // triangles 2 3 4 and 3 5 4.
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    planFill_.indices.insert(planFill_.indices.end(), {a, b, c, b, d, c});
  }
}

bool PhotoRetWall::FaceContains(float x, float z) const {
  const std::vector<Point3>& points = shape.outline.points;
  if (points.size() < 2) return false;
  // A closed foot has one side more, from the last point back to the first, which the modulo below
  // reaches.
  const size_t segments = shape.outline.closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Point3& a = points[i];
    const Point3& b = points[(i + 1) % points.size()];
    const float dx = b.x - a.x;
    if (std::fabs(dx) < 1e-6f) continue;  // a foot running up the picture has no face
    const float s = (x - a.x) / dx;
    if (s < 0.0f || s > 1.0f) continue;
    // The foot's z below the point: for a side from (0, 0) to (100, 20), x = 50 gives s = 0.5 and
    // footZ = 10, so with height 12 a z from 10 to 22 hits, both ends included.
    const float footZ = a.z + s * (b.z - a.z);
    if (z >= footZ && z <= footZ + lineSize()) return true;
  }
  return false;
}

ControlCreator& GetCreatorPhotoRetWall() {
  static KindCreator<PhotoRetWall> creator("PhotoRetWall");
  return creator;
}

}  // namespace caldrix
