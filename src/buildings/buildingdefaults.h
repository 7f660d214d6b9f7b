#pragma once

#include <cstdint>

namespace caldrix {

// The starting looks of a house and the library folders its material rows offer, shared by
// the house itself and its creation settings.
inline constexpr int32_t kHouseNameText = 6431;
inline constexpr const char* kHouseRoofTexture = "data\\building\\roof\\roof174.jpg";
inline constexpr const char* kHouseRoofLibrary =
    "#material,data\\building\\roof\\,data\\washes\\,data\\hatch\\";
inline constexpr const char* kHouseSidingTexture = "data\\building\\wall2\\lap_$Ta5b8c6.jpg";
inline constexpr const char* kHouseSidingLibrary =
    "#material,data\\building\\wall\\,data\\building\\wall2\\,data\\retwall\\,data\\rock\\,"
    "data\\washes\\,data\\hatch\\";

}  // namespace caldrix
