#pragma once

#include <optional>
#include <vector>

#include "foundation/math/point3.h"

// The lot arithmetic of the landscape wizard: the seven lot sides on offer, the square of
// ground made for a lot, the lot as placed, and the fence that runs round the lot and stops
// at the house. Lengths are inches; the ground plane is X-Z.

namespace caldrix {

// The number of lot sides on offer (50' to 500').
constexpr int kLotSideCount = 7;
// A placed lot side is never longer than this, so that it fits on the largest ground.
constexpr float kMaxPlacedLotSide = 5856.0f;
// How far off the house the fence starts and ends.
constexpr float kFenceHouseGap = 4.0f;

// Side `index` (0..6, kept in range) of the lot: 50, 100, 150, 200, 300, 400, 500 feet in
// inches, or in metric its whole five metres below (15 m to 150 m) in inches.
float LotSideInches(int index, bool metric);
// The whole metres a side of `inches` shows as in metric labels.
int LotSideMetres(float inches);
// The side of the square ground for a lot: 3000 inches when both sides with 50 more fit in
// it, else 6000.
float LotTerrainExtent(float width, float length);
// A side as the lot is laid out: at most kMaxPlacedLotSide, in metric cut to whole metres.
float PlacedLotSide(float side, bool metric);

// The four corners of a width x length lot round `centre`: from (-x, +z) clockwise seen from
// above, at the centre's height.
std::vector<Point3> LotCorners(const Point3& centre, float width, float length);

// The fence path round the lot `corners` (LotCorners' order) that the house `footprints`
// (closed outlines in X-Z) interrupt: it starts kFenceHouseGap off the house on the first
// edge that meets it, runs back round the corners and ends that far off the house again; a
// lot that no footprint meets gets the closed rectangle (first corner repeated). None when
// every corner lies inside the house.
std::optional<std::vector<Point3>> RouteLotFence(
    std::vector<Point3> corners, const std::vector<std::vector<Point3>>& footprints);

}  // namespace caldrix
