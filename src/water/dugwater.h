#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "terrain/region.h"
#include "water/rockedging.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {

class PersistStream;

// What a dug water kind gives its area: its type and rock-border rows and size, its update
// priority, the bed material's caption and chooser texts, its starting fill level in percent
// and the ids of its depth and water-level rows.
struct DugWaterKind {
  int32_t typeId;
  RockEdgingRows rockRows;
  float rockSize;
  uint32_t updatePriority;
  int32_t fillCaptionText;
  int32_t fillChooserText;
  float waterLevel;
  int32_t depthRow;
  int32_t waterLevelRow;
};

// A water area dug into the ground (ponds, streams): the ground area that lowers the ground
// by its depth, the water filled into it up to a share of the depth, and the rocks along the
// edges flagged for them. The kind builds its own water and keeps its own keys around
// `SaveRocksAndLevel`. UI thread only.
class DugWater : public Region {
 public:
  // How deep a new area digs, in inches.
  static constexpr float kDefaultDepth = 24.0f;

  DugWater(const ObjectRef& handle, const DugWaterKind& kind);
  ~DugWater() override;

  float Depth() const { return -topologyHeight; }

  // The rock rows, the depth and the water level; false for any other row. A changed value
  // marks the area for a full rebuild; a depth within 1e-5 of the current one, or a number
  // that is not finite, changes nothing.
  bool SetDugWaterRow(int32_t id, const std::string& value, PropExtra* extra);
  bool GetDugWaterRow(int32_t id, std::string& value, PropExtra* extra);

  void DrawSorted() override;
  // No grass grows under the rocks.
  void QueueGrassBlocker() override;
  bool AcceptsPick(PickRecord& pick) override;
  // Within the bounds: the rocks, the water (`PickWater`) and, for ground picks, the area.
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  WaterList* GetWaterList() override { return &waters; }
  // A library texture changed on disk.
  bool RefreshTexture(std::string_view textureName);
  // The kind's water at its fill level, with its height.
  virtual void BuildWaterSurface() = 0;

  // Another outline taken as this area's: closed, holes allowed, and every edge flagged for
  // rocks when it comes from another kind.
  void TakeOutline(const Shape& source, int32_t sourceTypeId);
  // The rock material, size, smoothness, the water level and the border switch in the keys'
  // order; read back with `borderDefault` where the file has no border switch.
  void SaveRocksAndLevel(PersistStream& stream) const;
  void LoadRocksAndLevel(PersistStream& stream, bool borderDefault);

  // --- Settings (saved) ---
  RockEdging rocks;
  float waterLevel;  // percent of the depth

  // --- Derived by the last build ---
  WaterList waters;
  WaterSplashList splashes;
  bool splashesPending = false;

 protected:
  const int32_t depthRow_;
  const int32_t waterLevelRow_;

  // The water under the ray of a pick that is no ground pick.
  virtual void PickWater(PickRecord& pick) = 0;
  // The update's end once the area is built: the rocks along their edges, in the bounds with
  // the water, and the splashes asked for again. The water is laid here at level 0, on flat
  // ground or without a terrain; otherwise the terrain pass lays it (PrepareGradingRun), on
  // the ground as it stands before the areas dig it.
  void BuildRocksAndWater();
};

// Whether the design's terrain is flat ground (no terrain is not).
bool DugWaterOnFlatGround();
// `box` grown by `by`; an empty `by` changes nothing.
void GrowDugWaterBox(Box3& box, const Box3& by);

// A stored flag (a number above 0), or `current` when the key is missing.
bool ReadWaterFlag(PersistStream& stream, const char* key, bool current, uint32_t level = 0);
// A stored number, or `current` when it is missing or not finite.
float ReadWaterFinite(PersistStream& stream, const char* key, float current);

}  // namespace caldrix
