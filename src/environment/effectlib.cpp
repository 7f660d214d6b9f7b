/*
 * Loads effect definitions by name, builds the effect that a definition's "Type" asks for, and
 * finds the places in a model where effects belong. CreateEffect gets the definition through Find,
 * builds fires and particle emitters itself and passes other types to the makers added with
 * RegisterType. EffectSet::Rebuild works apart from this and turns marker parts into names,
 * anchors and directions. Definitions and makers sit in two static lists, of which Clear empties
 * only the definitions.
 */
#include "environment/effectlib.h"

#include <algorithm>
#include <optional>

#include "environment/fireeffect.h"
#include "environment/particleemitter.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "persist/settings.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr std::string_view kEffectFolder = "data\\effect\\";
constexpr std::string_view kMarkerPrefix = "fx_";

// Every name asked for so far, with its definition or none when it has no file.
std::vector<std::pair<std::string, std::optional<EffectDef>>>& Definitions() {
  // Find returns pointers into this vector, so a pointer holds only until another name is added or
  // Clear runs.
  static std::vector<std::pair<std::string, std::optional<EffectDef>>> definitions;
  return definitions;
}

// Centre of the mesh's box and the unit normal of its first triangle, both placed by `m`.
bool GetMeshAnchor(const Matrix& m, const Mesh& mesh, Point3& anchor, Point3& direction) {
  const MeshGeometry& geometry = mesh.Geometry();
  if (geometry.IndexCount() < 3) return false;
  const Box3& b = mesh.Bounds();
  Box3 placed;
  // The bits of `i` choose the corner: 5 takes maxX, minY and maxZ. All eight are needed because a
  // rotation can make any of them the outermost.
  for (int i = 0; i < 8; ++i) {
    Point3 corner{(i & 1) ? b.maxX : b.minX, (i & 2) ? b.maxY : b.minY, (i & 4) ? b.maxZ : b.minZ};
    m.TransformPoints(&corner, 1);
    placed.AddPoint(corner);
  }
  anchor = {(placed.minX + placed.maxX) * 0.5f, (placed.minY + placed.maxY) * 0.5f,
            (placed.minZ + placed.maxZ) * 0.5f};
  Point3 corners[3];
  for (int i = 0; i < 3; ++i) corners[i] = geometry.vertices[geometry.indices[i]].position;
  m.TransformPoints(corners, 3);
  direction = Cross(corners[1] - corners[0], corners[2] - corners[0]);
  // Mirroring reverses the winding of the placed corners and with it the cross product, so the
  // sign is turned back.
  if (m.IsMirrored()) direction = direction * -1.0f;
  direction.Normalize();
  return true;
}

std::vector<std::pair<std::string, EffectLib::EffectMaker>>& EffectMakers() {
  static std::vector<std::pair<std::string, EffectLib::EffectMaker>> makers;
  return makers;
}

}  // namespace

void EffectLib::RegisterType(std::string_view type, EffectMaker maker) {
  // An existing entry is replaced in place because CreateEffect uses the first match and would not
  // reach a second one.
  for (auto& [name, existing] : EffectMakers()) {
    if (platform::EqualsNoCase(name, type)) {
      existing = maker;
      return;
    }
  }
  EffectMakers().emplace_back(std::string(type), maker);
}

const EffectDef* EffectLib::Find(std::string_view name) {
  auto& definitions = Definitions();
  for (const auto& [asked, definition] : definitions)
    if (platform::EqualsNoCase(asked, name)) return definition ? &*definition : nullptr;
  std::optional<EffectDef> loaded;
  // A name is a file title: anything that would leave the folder names no definition.
  if (!name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
      name.find("..") == std::string_view::npos) {
    EffectDef definition;
    definition.name = std::string(name);
    const std::string path = std::string(kEffectFolder) + std::string(name) + ".txt";
    if (definition.keys.Load(path)) loaded = std::move(definition);
  }
  definitions.emplace_back(std::string(name), std::move(loaded));
  const auto& added = definitions.back().second;
  return added ? &*added : nullptr;
}

std::string EffectLib::GetType(std::string_view name) {
  const EffectDef* definition = Find(name);
  if (!definition) return {};
  const KeyValueFile::Entry* type = definition->keys.Find("Type");
  return type ? type->Value : std::string();
}

Effect* EffectLib::CreateEffect(std::string_view name, const Point3& point, const Point3& direction,
                                Object* owner) {
  const EffectDef* definition = Find(name);
  if (!definition) return nullptr;
  ObjectTable* table = GetObjectTable();
  // This asks Find for the same name again; it is in the list by now, so nothing is added and
  // `definition` stays valid.
  const std::string type = GetType(name);
  if (platform::EqualsNoCase(type, "Fire")) {
    const Settings* settings = Settings::Global();
    // Checked before the object is created, so a fire that is turned off leaves nothing in the
    // table. Without settings, fires count as on.
    if (settings && !settings->FireEnabled) return nullptr;
    auto* fire =
        dynamic_cast<FireEffect*>(table ? table->CreateObject(FireEffect::TypeId) : nullptr);
    if (!fire) return nullptr;
    fire->name = definition->name;
    fire->SetOwner(owner);
    fire->Init(definition->keys, point);
    return fire;
  }
  // "Fire" and "Particle" are settled without the list of makers, so a maker registered under
  // either name is not called.
  if (!platform::EqualsNoCase(type, "Particle")) {
    for (const auto& [registered, maker] : EffectMakers()) {
      if (platform::EqualsNoCase(registered, type))
        return maker ? maker(*definition, point, direction, owner) : nullptr;
    }
    return nullptr;
  }
  auto* emitter = dynamic_cast<ParticleEmitter*>(
      table ? table->CreateObject(ParticleEmitter::TypeId) : nullptr);
  if (!emitter) return nullptr;
  emitter->name = definition->name;
  const float now = 0.0f;
  emitter->InitFromDefinition(definition->keys, point, direction, owner, now);
  return emitter;
}

void EffectLib::Clear() { Definitions().clear(); }

void EffectSet::Rebuild(Model& model, std::vector<EffectSetEntry>& out) {
  ModelPart* root = model.Root();
  if (!root) return;
  // The entries are computed from the parts' transforms, so these must be current before the
  // search.
  model.RefreshTransforms();
  std::vector<FoundPart> found;
  root->FindByPrefix(kMarkerPrefix, found, Matrix::Identity, true);
  for (const FoundPart& marker : found) {
    std::vector<Mesh*> meshes;
    marker.part->CollectMeshes(meshes, true, PartFilter::kAll);
    if (meshes.empty()) continue;
    EffectSetEntry entry;
    entry.transform = marker.part->local;
    entry.transform.Multiply(marker.parentWorld);
    // Only the first mesh counts: if it has fewer than three indices the part gives no entry, even
    // when a later mesh has triangles.
    if (!GetMeshAnchor(entry.transform, *meshes.front(), entry.anchor, entry.direction)) continue;
    // "fx_smoke" gives "smoke". The part was found by this prefix, so its name is long enough for
    // the cut.
    entry.name = marker.part->name.substr(kMarkerPrefix.size());
    entry.part = marker.part;
    out.push_back(std::move(entry));
  }
}

}  // namespace caldrix
