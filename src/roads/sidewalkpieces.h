#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "mesh/sectiongrid.h"
#include "objects/prop.h"

namespace caldrix {

class Model;
class PersistStream;
struct LineStyle;

// The pieces of the sidewalk library model: the run kinds a sidewalk or curb is made of.
enum SidewalkPiece : int32_t {
  kPieceStraight = 0,
  kPieceDriveLeft = 1,
  kPieceDriveRamp = 2,
  kPieceDriveRight = 3,
  kPieceWalkRamp = 4,
};

// The two bands of a sidewalk: the curb along the drawn line and the slab beyond it.
enum SidewalkPart : int32_t { kPartCurb = 0, kPartSlab = 1 };

// The program-wide table of the cross-sections that sidewalks, curbs and roads stretch along
// their lines, cut once per run from the library model "data\road\data\Sidewalk.cxm": per curb
// type (0 none, 1 standard, 2 with gutter, 3 rounded), per piece kind and per band. Curb type
// 0 holds slabs only; the others their own curb and a copy of the slab. A faulty piece of the
// model (missing, found twice, more than one mesh) stays empty and is reported once; the
// builds that need it then make nothing for their runs. UI thread only.
class SidewalkPieceTable {
 public:
  static constexpr int kCurbTypes = 4;
  static constexpr int kPieceKinds = 5;
  static constexpr const char* kModelPath = "data\\road\\data\\Sidewalk.cxm";
  // The width of a curb whose type has no piece to measure.
  static constexpr float kFallbackCurbWidth = 12.0f;

  // The piece names of the model, by piece kind.
  static const char* PieceName(int piece);

  // An empty entry for types or kinds out of range.
  const SectionGrid& Entry(int curbType, int piece, int part) const;
  // True until a load filled the standard curb's straight piece.
  bool IsEmpty() const;
  // Across the line: the width of the curb type's straight curb piece.
  float DefaultCurbWidth(int curbType) const;

  // Fills every entry from `model` (the table empties first). Returns the number of faulty
  // pieces, each logged; `faults` (optional) receives their part names.
  int LoadFromModel(Model& model, std::string* faults = nullptr);
  void Clear();

 private:
  SectionGrid entries_[kCurbTypes][kPieceKinds][2];
};

// The table the program shares.
SidewalkPieceTable& GetSidewalkPieceTable();

// Loads the shared table from the library model through the model cache when it is empty:
// once per run (a model that cannot give the pieces is not read again). A faulty model shows
// the open-error message once and leaves its pieces empty.
void LoadSidewalkPieces();

// The curb width after the curb-type row of a road or sidewalk is set to `curbType`: the width
// the undo data in `extra` keeps (the row's Get puts it there), else the new type's own width.
float CurbWidthForTypeRow(int32_t curbType, const PropExtra* extra);

// The slab and curb keys roads and sidewalks keep after the band's size, in the files' order:
// "SlabLength", "JointType", "CurbType" and "CurbWidth".
struct SlabCurbKeys {
  float& slabLength;
  int32_t& jointType;
  int32_t& curbType;
  float& curbWidth;
};
void SaveSlabCurbKeys(PersistStream& stream, const SlabCurbKeys& keys);
// A missing key reads as 0; with `finiteOnly` a number that is not finite does too (a road;
// a sidewalk's own limits mend it).
void LoadSlabCurbKeys(PersistStream& stream, const SlabCurbKeys& keys, bool finiteOnly);
// "JointLineStyle": its first line only.
void LoadJointLineStyle(PersistStream& stream, LineStyle& style);

// The joint texture beside a surface texture. `surface` is the surface's texture name (its
// colour adjustments included); the joint file is looked for in the "joint\" folder beside the
// picture as "<name><suffix>.tga", then ".png" (`exists` answers for data paths), else
// `fallback`. The result carries the surface's adjustments. Empty for a surface that names no
// picture.
std::string FindJointTextureName(std::string_view surface, std::string_view suffix,
                                 std::string_view fallback,
                                 const std::function<bool(const std::string&)>& exists);

}  // namespace caldrix
