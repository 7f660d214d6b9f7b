/*
 * Cuts the cross-sections of sidewalks and curbs out of the library model and keeps them in one
 * shared table. LoadSidewalkPieces makes the single attempt per run: it fetches the model, lets
 * LoadFromModel fill the table and reports the faulty pieces. Readers then go through Entry, which
 * gives an empty grid where nothing was loaded, so a failed load needs no special handling there.
 * The remaining functions serve the objects that use the table: they choose a curb width, find the
 * joint texture beside a surface and read or write the slab and curb keys.
 */
#include "roads/sidewalkpieces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/linestyle.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "persist/appservices.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "render/textures/texturespec.h"

namespace caldrix {

namespace {

constexpr uint32_t kPiecesOpenErrorText = 6138;

// Entry returns a reference, so its out-of-range answer has to be an object that outlives the
// call.
const SectionGrid& EmptyPieceGrid() {
  static const SectionGrid empty;
  return empty;
}

// The vertices of the one mesh of the part named by `prefix`, placed by the part's matrices
// and moved so that their box starts at the origin. False (logged) when the part is missing,
// found more than once or holds more than one mesh; an empty mesh gives an empty list.
bool ReadPieceVertices(ModelPart& root, const std::string& prefix, std::vector<MeshVertex>& out) {
  // Cleared first, so a piece that fails leaves an empty list and not the vertices of the piece
  // read before it.
  out.clear();
  std::vector<FoundPart> found;
  root.FindByPrefix(prefix, found, Matrix::Identity, true);
  // The search goes by prefix, which works because no piece name begins with another piece's whole
  // name. A second hit therefore means a real duplicate, and neither of the two is picked.
  if (found.size() != 1 || found[0].part->CountMeshes() != 1) {
    LogError("sidewalk pieces: \"%s\" is found %zu times with %d meshes", prefix.c_str(),
             found.size(), found.empty() ? 0 : found[0].part->CountMeshes());
    return false;
  }
  ModelPart& part = *found[0].part;
  std::vector<Mesh*> meshes;
  part.CollectMeshes(meshes, true, PartFilter::kAll);
  if (meshes.empty()) return false;
  // The part's own matrix is applied before that of its parents, which takes the vertices from the
  // mesh through the part to the model.
  Matrix placement = part.local;
  placement.Multiply(found[0].parentWorld);
  meshes[0]->GetTransformedVertices(placement, out);
  if (out.empty()) return true;
  Box3 box;
  for (const MeshVertex& v : out) box.AddPoint(v.position);
  // With the smallest corner moved to zero, a piece's place in the model no longer matters: a curb
  // drawn from z = 40 to z = 52 comes out as 0 to 12.
  const Point3 origin{box.minX, box.minY, box.minZ};
  for (MeshVertex& v : out) v.position = v.position - origin;
  return true;
}

}  // namespace

const char* SidewalkPieceTable::PieceName(int piece) {
  static const char* const kNames[kPieceKinds] = {"straight", "drive_left", "drive_ramp",
                                                  "drive_right", "walk_ramp"};
  return piece >= 0 && piece < kPieceKinds ? kNames[piece] : "";
}

const SectionGrid& SidewalkPieceTable::Entry(int curbType, int piece, int part) const {
  if (curbType < 0 || curbType >= kCurbTypes || piece < 0 || piece >= kPieceKinds || part < 0 ||
      part > 1)
    return EmptyPieceGrid();
  return entries_[curbType][piece][part];
}

// One piece stands for the whole table, so this can still say empty after a load that filled other
// entries but failed on the standard straight curb.
bool SidewalkPieceTable::IsEmpty() const {
  return entries_[1][kPieceStraight][kPartCurb].columns.empty();
}

float SidewalkPieceTable::DefaultCurbWidth(int curbType) const {
  const SectionGrid& curb = Entry(curbType, kPieceStraight, kPartCurb);
  // Type 0 never gets a curb band, so it takes the fallback width, as do a type out of range and a
  // curb without extent in z.
  return curb.columns.empty() || curb.size.z <= 0.0f ? kFallbackCurbWidth : curb.size.z;
}

void SidewalkPieceTable::Clear() {
  for (auto& type : entries_)
    for (auto& kind : type)
      for (SectionGrid& grid : kind) grid = SectionGrid{};
}

// Slabs are read first and kept, since each curb type from 1 up gets its own copy of them. Five
// slabs and three types of five curbs make 20 pieces, so at most 20 faults are counted; a model
// without a root part counts as one fault.
int SidewalkPieceTable::LoadFromModel(Model& model, std::string* faults) {
  Clear();
  model.RefreshTransforms();
  ModelPart* root = model.Root();
  int faulty = 0;
  const auto fault = [&](const std::string& name) {
    ++faulty;
    // Names are joined with a comma, as in "nocol_straight, nocol_curb2_walk_ramp".
    if (faults) *faults += (faults->empty() ? "" : ", ") + name;
  };
  if (!root) {
    fault("(no parts)");
    return faulty;
  }
  std::vector<MeshVertex> slabs[kPieceKinds];
  for (int k = 0; k < kPieceKinds; ++k) {
    const std::string name = std::string("nocol_") + PieceName(k);
    // A faulty slab still goes through FromVertices with an empty list, and the curbs of that kind
    // are loaded all the same.
    if (!ReadPieceVertices(*root, name, slabs[k])) fault(name);
    entries_[0][k][kPartSlab].FromVertices(slabs[k]);
  }
  std::vector<MeshVertex> curb;
  for (int type = 1; type < kCurbTypes; ++type) {
    for (int k = 0; k < kPieceKinds; ++k) {
      const std::string name = "nocol_curb" + std::to_string(type) + "_" + PieceName(k);
      if (!ReadPieceVertices(*root, name, curb)) {
        fault(name);
        // The slab of this type and kind stays empty too, even when the shared slab was read well.
        continue;
      }
      // A curb piece without vertices leaves both bands of its kind empty.
      if (curb.empty()) continue;
      entries_[type][k][kPartCurb].FromVertices(curb);
      entries_[type][k][kPartSlab].FromVertices(slabs[k]);
    }
  }
  return faulty;
}

SidewalkPieceTable& GetSidewalkPieceTable() {
  static SidewalkPieceTable table;
  return table;
}

void LoadSidewalkPieces() {
  // IsEmpty alone could not stop repeated loads, because a faulty model may leave the table
  // looking empty. The flag is set before the model is fetched, so a model that cannot be had uses
  // up the one attempt as well.
  static bool tried = false;
  SidewalkPieceTable& table = GetSidewalkPieceTable();
  if (tried || !table.IsEmpty()) return;
  tried = true;
  Model* model = GetModelInstance(SidewalkPieceTable::kModelPath);
  if (!model) return;
  // The reference is held across the load and the error message and given back at the end.
  model->AddRef();
  std::string faults;
  if (table.LoadFromModel(*model, &faults) > 0) {
    LogError("sidewalk pieces missing or faulty in %s: %s", SidewalkPieceTable::kModelPath,
             faults.c_str());
    ShowErrorById(kPiecesOpenErrorText, SidewalkPieceTable::kModelPath);
  }
  model->Release();
}

// With the surface "walk\slab.jpg" and the suffix "_a" the candidates are "walk\joint\slab_a.tga"
// and then "walk\joint\slab_a.png". Without an `exists` function neither is tried and the fallback
// is taken.
std::string FindJointTextureName(std::string_view surface, std::string_view suffix,
                                 std::string_view fallback,
                                 const std::function<bool(const std::string&)>& exists) {
  TextureSpec texture = ParseTextureSpec(surface);
  if (texture.kind != kTexturePicture || texture.name.empty()) return {};
  const std::string& path = texture.name;
  const size_t slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // The dot is looked for in the file name alone, so a dot in a folder name cuts nothing off.
  if (const size_t dot = file.find_last_of('.'); dot != std::string::npos) file.resize(dot);
  std::string chosen(fallback);
  for (const char* extension : {".tga", ".png"}) {
    const std::string candidate = folder + "joint\\" + file + std::string(suffix) + extension;
    if (exists && exists(candidate)) {
      chosen = candidate;
      break;
    }
  }
  // `path` refers to this very string, so it may change only now that folder and file have been
  // copied out of it. The other fields of the parsed surface stay and carry its adjustments over.
  texture.name = chosen;
  return FormatTextureSpec(texture);
}

float CurbWidthForTypeRow(int32_t curbType, const PropExtra* extra) {
  const std::optional<float> kept = extra ? extra->GetFloat(0) : std::nullopt;
  // A kept width that is not finite is passed over like a missing one. The table is loaded only
  // when it is needed for the answer.
  if (kept && std::isfinite(*kept)) return *kept;
  LoadSidewalkPieces();
  return GetSidewalkPieceTable().DefaultCurbWidth(curbType);
}

void SaveSlabCurbKeys(PersistStream& stream, const SlabCurbKeys& keys) {
  stream.WriteFloat("SlabLength", keys.slabLength);
  stream.WriteInt("JointType", keys.jointType);
  stream.WriteInt("CurbType", keys.curbType);
  stream.WriteFloat("CurbWidth", keys.curbWidth);
}

// The struct is const but its members are references, so the values land directly in the fields of
// the caller's object.
void LoadSlabCurbKeys(PersistStream& stream, const SlabCurbKeys& keys, bool finiteOnly) {
  const auto number = [&stream, finiteOnly](const char* key) {
    float value = 0.0f;
    if (!stream.ReadFloat(key, value)) return 0.0f;
    return finiteOnly && !std::isfinite(value) ? 0.0f : value;
  };
  keys.slabLength = number("SlabLength");
  // Preset so that a missing key leaves 0 and not the value the object had before.
  keys.jointType = 0;
  stream.ReadInt("JointType", keys.jointType);
  keys.curbType = 0;
  stream.ReadInt("CurbType", keys.curbType);
  keys.curbWidth = number("CurbWidth");
}

void LoadJointLineStyle(PersistStream& stream, LineStyle& style) {
  std::string text;
  stream.ReadText("JointLineStyle", text);
  if (const size_t end = text.find_first_of("\r\n"); end != std::string::npos) text.resize(end);
  LineStyleFromText(style, text);
}

}  // namespace caldrix
