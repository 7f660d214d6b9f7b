#pragma once

#include <cstdint>
#include <vector>

#include "materials/viewmaterial.h"

namespace caldrix {

class Region;
struct Prop;

// The rows ponds and streams share with each other: the bed material's flags, groups, the
// depth, bank slope and edge style, the point editing rows and the closing information.
inline constexpr int32_t kWaterBedRowFlags = ViewMaterial::kCustomViewFlag |
                                             ViewMaterial::kOfferTransparency |
                                             ViewMaterial::kOfferLineStyle;

Prop WaterGroupRow(int32_t id, uint32_t caption, bool open, const char* owner);
// The depth (length, whole inches) between `minimum` and `maximum`, the slider up to
// `sliderMax`.
Prop WaterDepthRow(int32_t id, float depth, float minimum, float maximum, float sliderMax);
Prop WaterTaperRow(int32_t id, float taper);
Prop WaterEdgeStyleRow(int32_t id, int32_t style);
// "Edit points", the shape options and the outline's curve type (ids edit, edit + 1, edit + 2).
void AppendWaterPointRows(std::vector<Prop>& props, int32_t editPointsId, int32_t pointType);
// The ground area's rows that a water kind keeps on its object page: its material group and
// the bed material's rows (every row from 37 up is the water kind's own).
void AppendRegionMaterialRows(Region& region, std::vector<Prop>& props);
// The information group with the area and the perimeter (ids 79 to 81).
void AppendWaterInfoRows(std::vector<Prop>& props, const char* owner, float area,
                         float perimeter);

}  // namespace caldrix
