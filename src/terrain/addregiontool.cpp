#include "terrain/addregiontool.h"

#include <cstdlib>

#include "objects/objecttable.h"
#include "outline/shape.h"
#include "scene/scene.h"
#include "terrain/region.h"

namespace caldrix {

namespace {

constexpr const char* kLibraryFolders =
    "#material,data\\region\\,data\\road\\surface,data\\retwall\\,data\\washes\\,data\\hatch\\";
constexpr const char* kAreaTexture = "data\\region\\grass53.jpg";
constexpr const char* kBorderTexture = "data\\retwall\\brick37.jpg";
// The curve-type row: 1 is a polygon, each further item the next point type.
constexpr int32_t kCurveTypeProp = 43;
constexpr int32_t kMaterialFlags = ViewMaterial::kCustomViewFlag |
                                   ViewMaterial::kOfferTransparency | ViewMaterial::kOfferLineStyle;

}  // namespace

AddRegionTool::AddRegionTool(int toolIndex)
    : AddShapeTool(toolIndex), settings_(DefaultSettings()) {}

std::vector<Prop> AddRegionTool::DefaultSettings() {
  std::vector<Prop> props;
  ViewMaterial::GetProps(Region::kAreaMaterialProp, kAreaTexture, kLibraryFolders, "", "", props,
                         Region::TypeId, nullptr, nullptr, kMaterialFlags);
  ViewMaterial::GetProps(Region::kBorderMaterialProp, kBorderTexture, kLibraryFolders, "", "",
                         props, Region::TypeId, nullptr, nullptr, kMaterialFlags);
  const struct {
    int32_t id;
    const char* value;
    int32_t type;
  } rows[] = {{Region::kTopologyHeightProp, "0", Prop::kFloat},
              {Region::kTopologyTaperProp, "0", Prop::kFloat},
              {Region::kEdgeStyleProp, "1", Prop::kListBox},
              {kCurveTypeProp, "1", Prop::kCurveType},
              {Region::kAddBorderProp, "0", Prop::kCheck},
              {Region::kBorderInsetProp, "0", Prop::kFloat},
              {Region::kBorderWidthProp, "10", Prop::kFloat},
              {Region::kAddGrassProp, "0", Prop::kCheck},
              {Region::kGrassWidthProp, "1", Prop::kListBox},
              {Region::kGrassHeightProp, "2", Prop::kListBox}};
  for (const auto& row : rows) PutProp(props, Prop(row.id, row.value, row.type));
  return props;
}

int32_t AddRegionTool::GetObjectTypeId() { return Region::TypeId; }

int32_t AddRegionTool::GetPointType() {
  const int index = FindPropIndex(settings_, kCurveTypeProp);
  if (index < 0) return 0;
  const int32_t type =
      static_cast<int32_t>(std::strtol(settings_[index].value.c_str(), nullptr, 10));
  return type > 1 ? type - 1 : 0;
}

void AddRegionTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                                      const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, list, types, true);
  shape.UpdatePolyline(1, 0.0f);
}

void AddRegionTool::Finish(bool closed) {
  ObjectTable* table = GetObjectTable();
  if (!closed || points_.size() < 3 || !table) {
    ClearPoints();
    return;
  }
  auto* region = dynamic_cast<Region*>(table->CreateObject(Region::TypeId));
  if (!region) {
    ClearPoints();
    return;
  }
  Scene* design = scene();
  region->InitFromOutline(points_, pointTypes_, settings_, design ? &design->Objects() : nullptr);
  ClearPoints();
  Commit(region, kCommandId);
}

}  // namespace caldrix
