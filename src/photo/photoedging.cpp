/*
 * Builds a flat textured band around a drawn line and tests whether a ground point lies on it.
 * Kind and traits constants carry the edging's property ids, limits and drawing depths to the
 * shared line base class, which the constructor and the property template both use. Update turns
 * the line and its width into two edges, fills the plan mesh from them and grows the bounds as it
 * goes.
 */
#include "photo/photoedging.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/wideoutline.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "photo/photoedgingpage.h"
#include "photo/photolinematerial.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kEdgingWidthText = 6373;
// Edgings lie over the areas they border, under pictures and masks.
constexpr float kEdgingPlanSortDepth = 1.5e5f;
constexpr float kEdgingGroundLift = 0.085f;

constexpr PhotoLineKind kEdgingKind{PhotoEdging::TypeId, PhotoEdging::kMaterialProp,
                                    PhotoEdging::kEditPointsProp, PhotoEdging::kShapeOptionsProp,
                                    PhotoEdging::kDefaultTexture};

// Ground (x, z) in inches as texture coordinates in yards, the unit of a material's repeat
// matrix.
constexpr float kEdgingYardsPerInch = 1.0f / 36.0f;

// Filled by position: the minimum, maximum and default widths are neighbouring floats, so
// exchanging two of them would still compile.
constexpr PhotoLineTraits kEdgingTraits{PhotoEdging::kNameText,     PhotoEdging::kTitleProp,
                                    PhotoEdging::kWidthProp,    kEdgingWidthText,
                                    PhotoEdging::kMinWidth,     PhotoEdging::kMaxWidth,
                                    PhotoEdging::kDefaultWidth, PhotoEdging::kVersion,
                                    "PhotoEdgingVersion",       "Width",
                                    kEdgingPlanSortDepth,       kEdgingGroundLift};

}  // namespace

PhotoEdging::PhotoEdging(const ObjectRef& handle)
    : PhotoLineObject(handle, kEdgingKind, kEdgingTraits) {
  // Over the areas, under pictures and masks.
  renderPriority = kDefaultRenderPriority - 0xC00000;
}

PhotoEdging::~PhotoEdging() = default;

void PhotoEdging::BuildPropTemplate() { BuildLineTemplate(kEdgingKind, kEdgingTraits); }

PropDlg* PhotoEdging::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PhotoEdgingPropDlg(selection);
}

void PhotoEdging::Update() {
  if (!BeginLineUpdate()) return;
  std::vector<std::vector<Point3>> outlines;
  std::vector<Point3> along, against;
  // One flag for each outline point, so the list is sized from the same points that are passed on.
  const std::vector<uint8_t> mitred(shape.outline.points.size(), 1);
  BuildWideOutline(shape.outline.points, lineSize(), mitred, outlines, along, against,
                   shape.outline.closed);
  // The band between its two edges, which run point for point side by side.
  const size_t n = std::min(along.size(), against.size());
  // One pair of edge points spans no area, so no triangles are made.
  if (n < 2) return;
  // Flattens the point to y = 0, adds it to the bounds and derives its texture coordinates from
  // its ground position: x = 72 inches gives 2. The pattern therefore stays fixed to the ground
  // instead of following the line's direction.
  auto vertex = [&](const Point3& p) {
    bounds_.AddPoint({p.x, 0.0f, p.z});
    return PlanShapeVertex{p.x, 0.0f, p.z, p.x * kEdgingYardsPerInch, p.z * kEdgingYardsPerInch};
  };
  // Pairs are interleaved: pair i has its along point at index 2i and its against point at 2i + 1.
  for (size_t i = 0; i < n; ++i) {
    planFill_.vertices.push_back(vertex(along[i]));
    planFill_.vertices.push_back(vertex(against[i]));
  }
  // Two triangles join each pair to the next: for i = 0 they are 0, 1, 2 and 1, 3, 2, which share
  // the diagonal 1-2 and wind the same way.
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    planFill_.indices.insert(planFill_.indices.end(), {a, b, c, b, d, c});
  }
  // The vertices all lie at y = 0, so the box is widened by an inch below and above to give it
  // height.
  bounds_.AddPoint({bounds_.minX, bounds_.minY - 1.0f, bounds_.minZ});
  bounds_.AddPoint({bounds_.maxX, bounds_.maxY + 1.0f, bounds_.maxZ});
}

bool PhotoEdging::LineCovers(float x, float z) const {
  Point3 nearest;
  float distance = 0.0f;
  FindClosestPointOnPolyline(nearest, {x, 0.0f, z}, shape.outline.points, shape.outline.closed,
                             &distance, nullptr, nullptr, true);
  // The line runs along the middle of the band: at a width of 4 inches, points up to 2 inches away
  // count, the edge included.
  return distance <= 0.5f * lineSize();
}

ControlCreator& GetCreatorPhotoEdging() {
  static KindCreator<PhotoEdging> creator("PhotoEdging");
  return creator;
}

}  // namespace caldrix
