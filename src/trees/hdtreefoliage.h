#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/curves/range.h"
#include "foundation/math/point3.h"
#include "trees/hdtreeplacement.h"

namespace caldrix {

class LeafFormLibrary;
class Model;
class PersistStream;
class Texture;

// The leaf picture of a slot that names none.
inline constexpr std::string_view kDefaultFoliagePath =
    "data\\hdplant\\foliage\\default_foliage.dds";

// Where the leaves of a slot sit on the twigs.
enum FoliageAttach : int32_t {
  kAttachStem = 0,
  kAttachStemAndEnd = 1,
  kAttachEnd = 2,
  kAttachOuterEnd = 3,
};

// One foliage slot of a tree style: the leaf form and picture, the size and turn of the leaves,
// and their placement on the twigs.
struct HDTreeFoliage {
  // The leaf form's name ("Default": the built-in cards) and its index in the form list.
  std::string formName = "Default";
  int32_t formIndex = 0;
  // The leaf picture (relative data path); empty: the white texture.
  std::string texturePath;
  bool enabled = false;
  Range size = MakeTreeRange(0.5f, 120.0f, 6.0f);  // the leaf's largest extent, inches
  Range sunAngle = MakeTreeRange(0.0f, 90.0f, 0.0f);
  Range sunAngleStrength = MakeTreeRange(0.0f, 100.0f, 0.0f);
  Range gravity = MakeTreeRange(-100.0f, 100.0f, 0.0f);
  int32_t attach = kAttachStem;
  bool fallInWind = false;
  bool smooth = false;
  int32_t shininess = 0;
  HDTreePlacement placement = DefaultPlacement();
  // Curl axes: 0 none, 1 X, 2 Y, 3 X and Y.
  int32_t curl = 0;
  Range curlAngle = MakeTreeRange(-60.0f, 60.0f, 0.0f);
  // The plant designer's entry this slot was built from, -1 for none; never stored.
  int32_t sourceIndex = -1;
  // The one-leaf model of GetLeafModel, shared by the copies of the slot; never stored.
  std::shared_ptr<Model> leafModel;

  static HDTreePlacement DefaultPlacement();

  void Save(PersistStream& stream) const;
  // Reads the slot written by Save; absent keys take their defaults (see the .cpp). A form
  // name the leaf form list does not know becomes "Default". Values are clamped into range.
  void Load(PersistStream& stream);
  // Stores `index` and the form list's name at it (index 0, "Default", when out of the list).
  void SetFoliageType(int32_t index);
  // The slot's leaf picture while it is enabled and names one, else the white texture. A
  // picture that cannot be found is said once in the log and the white texture stands in.
  // Null only before the texture cache exists (tools, tests).
  Texture* GetTextureOrDefault() const;

  // The extents of the slot's leaf form curled by `curlAngle` (radians), in the form's own
  // units; every extent negative when there is no form. Without `forms` the program's library
  // (or, without one, a library of the data folder made for the call).
  Point3 GetFormSize(float curlAngle, LeafFormLibrary* forms = nullptr) const;
  // The slot's leaf alone, for leaves that fall from the tree: its largest extent the leaf
  // size, its lowest point 0.5 above the origin, both faces drawn with the leaf picture. Made
  // on first use and kept (later changes of the slot do not remake it). Null when the form
  // gives no triangles (asked again next time). Draws from the program-wide generator.
  std::shared_ptr<Model> GetLeafModel(LeafFormLibrary* forms = nullptr);
};

}  // namespace caldrix
