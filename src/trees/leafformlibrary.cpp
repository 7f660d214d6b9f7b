/*
 * Supplies the leaf cards that tree foliage is built from and hands out each leaf bent as its
 * settings ask. GetLeafGeometry picks a form by index, or by curl and picture width for index 0,
 * copies its mesh, bends the copy in CurlLeaf and caches the result. Forms come from model files
 * or through AddForm, while MakeBuiltInLeafForm computes the standard cards without needing a
 * library. Cached variants hold plain pointers to forms, so both lists have to be emptied
 * together. The tube rings depend on nothing that is loaded and are computed once in the
 * constructor.
 */
#include "trees/leafformlibrary.h"

#include <cmath>
#include <numbers>

#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"
#include "trees/treetextures.h"

namespace caldrix {

namespace {

LeafFormLibrary* g_library = nullptr;

// The model-file kind of the data-file manager's listings.
constexpr int32_t kModelFileKind = 2;
// Pictures wider than this (width over height) take the wide ("b") cards.
constexpr float kWideAspect = 1.5f;
// In radians. Decides both when a curl counts as none and when two curl angles share one cached
// variant.
constexpr float kAngleTolerance = 1e-5f;

// Turns a position about `pivot` and its normal by `rotation`.
void Rotate(MeshVertex& vertex, const Matrix& rotation, const Point3& pivot) {
  Point3 p = vertex.position - pivot;
  rotation.TransformCoord(p, p);
  vertex.position = p + pivot;
  rotation.TransformNormal(vertex.normal, true);
}

}  // namespace

bool LeafFormModel::LoadFromModel(std::string_view path) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kUtf16);
  if (!stream || !stream->IsOpen()) return false;
  Model model(path);
  if (!model.ReadStream(*stream, nullptr) || !model.Root()) return false;
  name = GetFileTitle(path);
  model.RefreshTransforms();
  std::vector<MeshInstance> meshes;
  model.Root()->CollectMeshInstances(meshes, PartFilter::kAll);
  bounds = Box3();
  // Each mesh with geometry overwrites the vertices and indices of the one before, while the
  // bounds keep growing. A mesh without vertices or indices is passed over and leaves the earlier
  // result standing.
  for (const MeshInstance& instance : meshes) {
    const MeshGeometry& geometry = instance.mesh->Geometry();
    if (geometry.vertices.empty() || geometry.indices.empty()) continue;
    instance.mesh->GetTransformedVertices(instance.world, vertices);
    indices = geometry.indices;
    for (const MeshVertex& vertex : vertices) bounds.AddPoint(vertex.position);
  }
  return !vertices.empty();
}

LeafFormLibrary::LeafFormLibrary() { BuildTubeRings(); }

LeafFormLibrary::~LeafFormLibrary() {
  // Destroying a library that has already been replaced must leave its successor registered.
  if (g_library == this) g_library = nullptr;
}

void LeafFormLibrary::BuildTubeRings() {
  for (int sides = 3; sides <= 8; ++sides) {
    // The side count is itself the index, so entries 0 to 2 stay empty; GetTubeRing clamps its
    // argument to keep clear of them.
    TubeRing& ring = rings_[static_cast<size_t>(sides)];
    ring.vertices.clear();
    for (int k = 0; k <= sides; ++k) {
      // The seam vertex takes angle 0 instead of 2 pi, so it lies exactly on the first vertex with
      // no rounding gap. Only u differs, 1 against 0. With 4 sides, k = 1 lies at about (0, -0.5)
      // and has u = 0.25.
      const double theta = k == sides ? 0.0 : k * 2.0 * std::numbers::pi / sides;
      const float c = static_cast<float>(std::cos(theta));
      const float s = static_cast<float>(std::sin(theta));
      MeshVertex vertex;
      vertex.position = {0.5f * c, -0.5f * s, 0.0f};
      vertex.normal = {c, -s, 0.0f};
      vertex.u = k == sides ? 1.0f : static_cast<float>(k) / static_cast<float>(sides);
      vertex.v = 0.0f;
      ring.vertices.push_back(vertex);
    }
  }
}

const TubeRing& LeafFormLibrary::GetTubeRing(int sides) const {
  return rings_[static_cast<size_t>(std::clamp(sides, 3, 8))];
}

// Frees all forms, so a pointer obtained from FindForm must not be kept across this call. A file
// that cannot be read is logged and left out, and the rest still load.
void LeafFormLibrary::Load() {
  names_ = {"Default"};
  // Curled variants point at the forms they were made from.
  variants_.clear();
  forms_.clear();
  builtInForms_.clear();
  loaded_ = true;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return;
  std::vector<std::string> paths;
  files->ListFilesOfKind(kModelFileKind, GetFullDataPath(kLeafFormFolder), paths);
  for (const std::string& path : paths) {
    LeafFormModel form;
    if (!form.LoadFromModel(MakeRelativeDataPath(path))) {
      LogWarning("Leaf form %s could not be read", path.c_str());
      continue;
    }
    AddForm(std::move(form));
  }
}

// Setting loaded_ lets a library be filled from code without reading the folder, but only if a
// built-in form is among those added. Otherwise LoadIfNeeded calls Load at the next FindForm,
// which drops the added forms.
void LeafFormLibrary::AddForm(LeafFormModel form) {
  if (names_.empty()) names_ = {"Default"};
  loaded_ = true;
  if (StartsWithNoCase(form.name, kBuiltInFormPrefix)) {
    builtInForms_.push_back(std::make_unique<LeafFormModel>(std::move(form)));
  } else {
    // The name is copied before the form is moved from. names_ stays one longer than forms_,
    // because index 0 is "Default".
    names_.push_back(form.name);
    forms_.push_back(std::make_unique<LeafFormModel>(std::move(form)));
  }
}

void LeafFormLibrary::LoadIfNeeded() {
  // Without any built-in form the folder is listed again at each use, so forms installed
  // while the program runs are found.
  if (!loaded_ || builtInForms_.empty()) Load();
}

const std::vector<std::string>& LeafFormLibrary::GetFormNames() {
  // names_ is empty only until the first Load or AddForm, as both put "Default" in it. After that
  // this call does not look at the folder again.
  if (names_.empty()) LoadIfNeeded();
  return names_;
}

const LeafFormModel* LeafFormLibrary::FindForm(int32_t formIndex, int32_t curlType, float curlAngle,
                                               const LeafTexture* texture) {
  LoadIfNeeded();
  std::string wanted;
  if (formIndex == 0) {
    if (std::fabs(curlAngle) < kAngleTolerance || curlType == 0) {
      wanted = "default_quad";
    } else if (curlType == 1) {
      wanted = "default_curlx";
    } else if (curlType == 2) {
      wanted = "default_curly";
    } else if (curlType == 3) {
      wanted = "default_curlxy";
    } else {
      // An unknown curl type ends up as "Defaulta" or "Defaultb". No built-in form can have such a
      // name, since theirs begin with "default_", so the result is null.
      wanted = "Default";
    }
    // Curl type 2 at a clear angle with a picture of aspect 2 gives "default_curlyb". An aspect of
    // exactly 1.5, or no texture, gives the "a" card.
    wanted += texture && texture->aspect > kWideAspect ? "b" : "a";
    for (const auto& form : builtInForms_) {
      if (platform::EqualsNoCase(form->name, wanted)) return form.get();
    }
    return nullptr;
  }
  if (formIndex < 0 || static_cast<size_t>(formIndex) >= names_.size()) return nullptr;
  wanted = names_[static_cast<size_t>(formIndex)];
  for (const auto& form : forms_) {
    if (platform::EqualsNoCase(form->name, wanted)) return form.get();
  }
  return nullptr;
}

void LeafFormLibrary::GetLeafGeometry(int32_t formIndex, int32_t curlType, float curlAngle,
                                      const LeafTexture* texture, std::vector<MeshVertex>& vertices,
                                      std::vector<uint32_t>& indices, Point3* pivot,
                                      bool* openBase) {
  if (pivot) *pivot = {};
  if (openBase) *openBase = false;
  const LeafFormModel* form = FindForm(formIndex, curlType, curlAngle, texture);
  if (!form) return;
  vertices = form->vertices;
  indices = form->indices;
  const std::string path = texture ? MakeRelativeDataPath(texture->path) : std::string();
  // The picture belongs to the key because its open base changes the pivot and the final turn. On
  // a hit the indices copied from the form stay valid, as curling moves vertices without adding or
  // reordering them.
  for (const Variant& variant : variants_) {
    if (variant.form == form && variant.curlType == curlType &&
        std::fabs(variant.curlAngle - curlAngle) < kAngleTolerance &&
        platform::EqualsNoCase(variant.texturePath, path)) {
      vertices = variant.vertices;
      if (pivot) *pivot = variant.pivot;
      if (openBase) *openBase = variant.openBase;
      return;
    }
  }
  Variant variant;
  variant.form = form;
  variant.texturePath = path;
  variant.curlType = curlType;
  variant.curlAngle = curlAngle;
  CurlLeaf(*form, curlType, curlAngle, path, vertices, variant.pivot, variant.openBase);
  variant.vertices = vertices;
  variant.created = ++variantClock_;
  if (pivot) *pivot = variant.pivot;
  if (openBase) *openBase = variant.openBase;
  if (variants_.size() < kMaxVariants) {
    variants_.push_back(std::move(variant));
  } else {
    // A full cache gives up its most recently created variant, so the other 999 stay.
    size_t newest = 0;
    for (size_t i = 1; i < variants_.size(); ++i) {
      if (variants_[i].created > variants_[newest].created) newest = i;
    }
    variants_[newest] = std::move(variant);
  }
}

void LeafFormLibrary::CurlLeaf(const LeafFormModel& form, int32_t curlType, float curlAngle,
                               std::string_view texturePath, std::vector<MeshVertex>& vertices,
                               Point3& pivot, bool& openBase) {
  const Box3& b = form.bounds;
  // The pivot is the middle of the card in x and y. In z it is 0, the attachment, unless the
  // picture has an open base, which moves it to half the length.
  const float cx = (b.minX + b.maxX) / 2.0f;
  const float cy = (b.minY + b.maxY) / 2.0f;
  openBase = !texturePath.empty() && HasOpenBase(texturePath);
  const float cz = openBase ? (b.minZ + b.maxZ) / 2.0f : 0.0f;
  pivot = {cx, cy, cz};
  const bool bends = std::fabs(curlAngle) >= kAngleTolerance;
  // The turn grows linearly from none at the centre to curlAngle at the right edge and -curlAngle
  // at the left. With x from -0.5 to 0.5, a vertex at 0.25 turns by half the angle. The test on
  // maxX prevents a division by zero for a card without width.
  if (bends && (curlType == 2 || curlType == 3) && b.maxX != cx) {
    for (MeshVertex& vertex : vertices) {
      Matrix rotation;
      rotation.RotateZ((vertex.position.x - cx) / (b.maxX - cx) * curlAngle);
      Rotate(vertex, rotation, pivot);
    }
  }
  // For type 3 this works on vertices already bent about Z, which left their z unchanged, so the
  // share of the angle is still right. With cz = 0 the base does not turn; with an open base and z
  // from 0 to 1 it turns opposite to the tip.
  if (bends && (curlType == 1 || curlType == 3) && b.maxZ != cz) {
    for (MeshVertex& vertex : vertices) {
      Matrix rotation;
      rotation.RotateX(-curlAngle * (vertex.position.z - cz) / (b.maxZ - cz));
      Rotate(vertex, rotation, pivot);
    }
  }
  // Applies to uncurled leaves too. It comes last because both bends measure x and z in the form's
  // own axes.
  if (openBase) {
    Matrix rotation;
    rotation.RotateX(static_cast<float>(std::numbers::pi / 2.0));
    for (MeshVertex& vertex : vertices) Rotate(vertex, rotation, pivot);
  }
}

bool LeafFormLibrary::HasOpenBase(std::string_view texturePath) {
  // Results survive Load, so a picture changed on disk keeps its first answer for the life of the
  // library.
  if (auto found = baseTests_.find(texturePath); found != baseTests_.end()) return found->second;
  const bool result = TestLeafPictureOpenBase(texturePath);
  baseTests_.emplace(std::string(texturePath), result);
  return result;
}

void SetLeafFormLibrary(LeafFormLibrary* library) { g_library = library; }

LeafFormLibrary* GetLeafFormLibrary() { return g_library; }

const std::vector<std::string>& LeafFormNames() {
  static const std::vector<std::string> kDefaultOnly = {"Default"};
  return g_library ? g_library->GetFormNames() : kDefaultOnly;
}

int32_t FindLeafFormIndex(std::string_view name) {
  const std::vector<std::string>& names = LeafFormNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (platform::EqualsNoCase(names[i], name)) return static_cast<int32_t>(i);
  }
  return 0;
}

const std::vector<std::string>& BuiltInLeafFormNames() {
  static const std::vector<std::string> kNames = {
      "default_quada",  "default_quadb",  "default_curlxa",  "default_curlxb",
      "default_curlya", "default_curlyb", "default_curlxya", "default_curlxyb"};
  return kNames;
}

LeafFormModel MakeBuiltInLeafForm(std::string_view name) {
  LeafFormModel form;
  const std::string title(name);
  if (!StartsWithNoCase(title, kBuiltInFormPrefix) || title.size() < kBuiltInFormPrefix.size() + 2)
    return form;
  // Drops the 8 characters of the prefix and the final letter: "default_curlxb" has 14 characters,
  // so 5 remain, "curlx".
  const std::string kind = title.substr(kBuiltInFormPrefix.size(), title.size() - 9);
  const char variant = title.back();
  if (variant != 'a' && variant != 'b') return form;
  int columns = 1;
  int rows = 1;
  // A curl about X bends along the length (rows along z); about Z, across (columns along x).
  if (kind == "quad") {
  } else if (kind == "curlx") {
    rows = 4;
  } else if (kind == "curly") {
    columns = 4;
  } else if (kind == "curlxy") {
    rows = 4;
    columns = 4;
  } else {
    return form;
  }
  const float width = variant == 'b' ? 2.0f : 1.0f;
  form.name = title;
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(columns);
      const float along = static_cast<float>(r) / static_cast<float>(rows);
      MeshVertex vertex;
      vertex.position = {(u - 0.5f) * width, 0.0f, along};
      vertex.normal = {0.0f, 1.0f, 0.0f};
      vertex.u = u;
      // The picture's bottom row is the leaf's base.
      vertex.v = 1.0f - along;
      form.vertices.push_back(vertex);
      form.bounds.AddPoint(vertex.position);
    }
  }
  // Vertices are stored row by row. A "curlx" card has 5 rows of 2 vertices, so its stride is 2
  // and its first cell gives 0, 2, 3 and 0, 3, 1.
  const uint32_t stride = static_cast<uint32_t>(columns + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r) {
    for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
      const uint32_t v0 = r * stride + c;
      // Clockwise seen from +y, the side the card faces.
      form.indices.insert(form.indices.end(),
                          {v0, v0 + stride, v0 + stride + 1, v0, v0 + stride + 1, v0 + 1});
    }
  }
  return form;
}

}  // namespace caldrix
