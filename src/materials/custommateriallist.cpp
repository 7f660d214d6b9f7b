/*
 * Swaps the materials on an object's copy of a model by matching them on look rather than by
 * position. Rebuild numbers the distinct looks among the meshes and writes in the replacements of
 * matching pairs; a change to the pairs reaches the meshes only through it. Load therefore fills
 * the pair list between two Rebuild calls and hands older revisions to LoadLegacy, which matches
 * by picture name instead. The binary form for blobs and undo buffers carries only the name and
 * the pairs. BuildMaterialEditList uses the numbers Rebuild left on the instance's meshes to tie
 * them to dialog entries.
 */
#include "materials/custommateriallist.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "mesh/mesh.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "render/textures/texturespec.h"

namespace caldrix {

namespace {

// The stored model materials of the panel fences' old defaults.
constexpr std::string_view kOldDefaultTexture = "data\\accessory\\texture\\Black Aluminum.jpg";

// A picture name found in legacy data and the name that takes its place while LoadLegacy matches
// pairs.
struct OldName {
  std::string_view from;
  std::string_view to;
};
// The last row maps a name to itself and still matters: a hit in this table also makes LoadLegacy
// accept the pair at hand, whatever picture its model material shows.
constexpr OldName kOldDefaultNames[] = {
    {"Black Aluminum.jpg", "*0*C4278848010"},
    {"*0*C4294111986", "*0*C4292664540"},
    {"*0*C4294967295", "*0*C4294967295"},
};

// Materials may be shared between meshes, so a changed number goes into a fresh copy that is then
// set on the one mesh, never into the material in place.
std::shared_ptr<Material> CopyOf(const Mesh& mesh) {
  return mesh.GetMaterial() ? std::make_shared<Material>(*mesh.GetMaterial())
                            : std::make_shared<Material>();
}

bool IsListedMesh(const Mesh* mesh) {
  return mesh && mesh->GetMaterial() && IsListedMaterial(*mesh->GetMaterial());
}

// Alpha must be 1 whatever `value` is. One 8-bit colour step is about 0.0039, so the tolerance of
// 0.00001 absorbs rounding without taking in a neighbouring shade.
bool NearColor(const Float4& color, float value) {
  return std::fabs(color.x - value) <= 1e-5f && std::fabs(color.y - value) <= 1e-5f &&
         std::fabs(color.z - value) <= 1e-5f && std::fabs(color.w - 1.0f) <= 1e-5f;
}

// Parsing and formatting again brings different spellings of a texture spec to one form, so that
// LoadLegacy can compare names as text.
std::string NormalizeTextureName(std::string_view name) {
  return FormatTextureSpec(ParseTextureSpec(name));
}

void WriteInt(DataStream& stream, int32_t value) { stream.Write(&value, 4); }

// True only when all four bytes arrived; ReadFromStream relies on this to stop at the end of short
// data.
bool ReadInt(DataStream& stream, int32_t& value) { return stream.Read(&value, 4) == 4; }

}  // namespace

// The gate for the whole list: a mesh whose material has another shader gets no number in Rebuild,
// no pair in Complete and no entry in BuildMaterialEditList.
bool IsListedMaterial(const Material& material) {
  return material.shader == kMeshShader || material.shader == kPlantShader ||
         material.shader == kHDPlantShader || material.shader == kAlphaMeshShader;
}

CustomMaterialList::CustomMaterialList(const CustomMaterialList& other) { *this = other; }

// Pairs are owned singly, so each is copied deeply and the two lists share nothing afterwards.
// Without the self test, clearing `pairs` would destroy the source before it is copied.
CustomMaterialList& CustomMaterialList::operator=(const CustomMaterialList& other) {
  if (this == &other) return *this;
  name = other.name;
  migrateOldDefaults = other.migrateOldDefaults;
  pairs.clear();
  for (const auto& pair : other.pairs) pairs.push_back(std::make_unique<MaterialPair>(*pair));
  return *this;
}

void CustomMaterialList::Rebuild(const std::vector<Mesh*>& meshes, std::string_view sourcePath,
                                 std::string_view newName) {
  const std::string_view listName = newName.empty() ? sourcePath : newName;
  if (!platform::EqualsNoCase(name, listName)) Clear();
  name = std::string(listName);

  // The materials as they were when the rebuild began: pairs match these, never a
  // replacement written by an earlier pair.
  std::vector<MaterialRef> before(meshes.size());
  // One entry per look, in order of first appearance. Meshes looking A, B, A get the numbers 0, 1,
  // 0.
  std::vector<const Material*> distinct;
  for (size_t i = 0; i < meshes.size(); ++i) {
    if (!IsListedMesh(meshes[i])) continue;
    before[i] = meshes[i]->GetMaterial();
    int number = -1;
    for (size_t k = 0; k < distinct.size(); ++k) {
      if (distinct[k]->Equals(*before[i], Material::kVisual)) {
        number = static_cast<int>(k);
        break;
      }
    }
    const bool first = number < 0;
    if (first) number = static_cast<int>(distinct.size());
    // A mesh that already has the right number keeps its material object, so repeating a rebuild
    // makes no needless copies here.
    if (before[i]->customIndex != number) {
      std::shared_ptr<Material> numbered = CopyOf(*meshes[i]);
      numbered->customIndex = number;
      meshes[i]->SetMaterial(numbered);
      before[i] = numbered;
    }
    // Only `before` keeps a renumbered copy alive (the material it replaced may be gone), so
    // the distinct list points at the entry as it now stands.
    if (first) distinct.push_back(before[i].get());
  }

  // With pairs A to B and B to C, a mesh that began as A ends as B, not C, because the test looks
  // at `before` and not at the mesh's present material.
  for (const auto& pair : pairs) {
    for (size_t i = 0; i < meshes.size(); ++i) {
      if (!before[i] || !before[i]->Equals(pair->modelMaterial, Material::kVisual)) continue;
      // Both halves of the pair take these values from the mesh being handled, just before the
      // copy for that mesh is made. Several meshes with one look can thus differ in fade, cull or
      // clamp; the pair itself is left with the values of the last one.
      for (Material* m : {&pair->modelMaterial, &pair->replacement}) {
        m->customIndex = before[i]->customIndex;
        m->fade = before[i]->fade;
        m->cull = before[i]->cull;
        m->clamp = before[i]->clamp;
      }
      meshes[i]->SetMaterial(std::make_shared<Material>(pair->replacement));
    }
  }
}

int CustomMaterialList::FindPair(const Material& material) const {
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i]->modelMaterial.Equals(material, Material::kVisual)) return static_cast<int>(i);
  }
  return -1;
}

// `given` must not point into this list's own pairs, since they are destroyed before the copying
// starts. Null pointers are skipped.
void CustomMaterialList::Assign(const std::vector<const MaterialPair*>& given) {
  pairs.clear();
  for (const MaterialPair* pair : given) {
    if (pair) pairs.push_back(std::make_unique<MaterialPair>(*pair));
  }
}

// Only the pair part of each entry is copied; its meshes and their fades stay with the edit list.
void CustomMaterialList::Assign(const MaterialEditList& edits) {
  std::vector<const MaterialPair*> given;
  for (const auto& entry : edits.entries) given.push_back(entry.get());
  Assign(given);
}

int CustomMaterialList::CountChanged() const {
  int count = 0;
  for (const auto& pair : pairs) {
    if (!pair->modelMaterial.Equals(pair->replacement, Material::kVisual)) ++count;
  }
  return count;
}

// FindPair also sees the pairs appended during this loop, so meshes that share a look yield a
// single pair.
void CustomMaterialList::Complete(const std::vector<Mesh*>& meshes) {
  for (Mesh* mesh : meshes) {
    if (!IsListedMesh(mesh) || FindPair(*mesh->GetMaterial()) >= 0) continue;
    auto pair = std::make_unique<MaterialPair>();
    pair->modelMaterial = *mesh->GetMaterial();
    pair->replacement = *mesh->GetMaterial();
    pairs.push_back(std::move(pair));
  }
}

void CustomMaterialList::Save(PersistStream& stream) const {
  stream.WriteUInt("Count", static_cast<uint32_t>(pairs.size()));
  for (size_t i = 0; i < pairs.size(); ++i) {
    const MaterialPair& pair = *pairs[i];
    const bool changed = !pair.modelMaterial.Equals(pair.replacement, Material::kVisual);
    // Unchanged pairs are written too, so "Count" equals the number of "M" lines. Two pairs with
    // only the second changed give Count 2, M0 0, M1 1 and then the two materials of M1.
    stream.WriteEntry("M" + std::to_string(i), changed ? "1" : "0");
    if (changed) {
      pair.modelMaterial.Save(stream);
      pair.replacement.Save(stream);
    }
  }
}

void CustomMaterialList::Load(PersistStream& stream, const std::vector<Mesh*>& meshes,
                              std::string_view sourcePath, bool shortKeys) {
  // A file version ending in 12, 13 or 14 goes to LoadLegacy, one ending in 15 or more is read
  // below, and one ending in less than 12 leaves list and meshes as they are.
  const uint32_t revision = GetSceneServices().GetLoadFileVersion() % 100;
  if (revision < kFirstCustomMaterialRevision) return;
  Rebuild(meshes, sourcePath, {});
  if (revision < kCurrentCustomMaterialRevision) {
    LoadLegacy(stream, meshes, shortKeys);
    Rebuild(meshes, sourcePath, {});
    return;
  }
  int32_t count = 0;
  stream.ReadInt("Count", count);
  if (count <= 0) return;
  // Every entry takes at least one line: a count the stream cannot hold is damage.
  if (!stream.CanHold(count, 8)) {
    stream.NoteDamage("custom material count");
    return;
  }
  // Gives every listed look an identity pair first, so stored changes only have to be laid over
  // them and entries marked 0 need no work.
  Complete(meshes);
  for (int32_t i = 0; i < count; ++i) {
    int32_t changed = 0;
    if (!stream.ReadInt("M" + std::to_string(i), changed) || changed <= 0) continue;
    Material stored;
    stored.Load(stream);
    // With one stored entry and one pair there is no doubt where the change belongs, so an old
    // default texture or colour (242/255 or 1 in each channel) is replaced by the model's present
    // material. The FindPair below then hits pair 0.
    if (migrateOldDefaults && count == 1 && pairs.size() == 1) {
      const bool oldTexture =
          stored.colorTex && platform::EqualsNoCase(stored.colorTex->name(), kOldDefaultTexture);
      if (oldTexture || NearColor(stored.color, 242.0f / 255.0f) || NearColor(stored.color, 1.0f))
        stored = pairs[0]->modelMaterial;
    }
    // Read even if no pair will match, because the next entry starts behind it in the stream. A
    // stored material the model no longer shows is then dropped.
    Material replacement;
    replacement.Load(stream);
    const int index = FindPair(stored);
    if (index >= 0) pairs[static_cast<size_t>(index)]->replacement = replacement;
  }
  Rebuild(meshes, sourcePath, {});
}

void CustomMaterialList::LoadLegacy(PersistStream& stream, const std::vector<Mesh*>& meshes,
                                    bool shortKeys) {
  // Read only to get past the entry; Load has already named the list through Rebuild.
  stream.ReadValue("Path");
  int32_t count = 0;
  stream.ReadInt("Count", count);
  if (count <= 0) return;
  if (!stream.CanHold(count, 8)) {
    stream.NoteDamage("custom material count");
    return;
  }
  Complete(meshes);
  // Meshes and pairs are numbered by pair index here; the Rebuild that Load calls next numbers the
  // meshes afresh by look and writes the replacements.
  for (Mesh* mesh : meshes) {
    if (!IsListedMesh(mesh)) continue;
    const int index = FindPair(*mesh->GetMaterial());
    std::shared_ptr<Material> numbered = CopyOf(*mesh);
    numbered->customIndex = index;
    mesh->SetMaterial(numbered);
  }
  for (size_t j = 0; j < pairs.size(); ++j) {
    pairs[j]->modelMaterial.customIndex = static_cast<int32_t>(j);
    pairs[j]->replacement.customIndex = static_cast<int32_t>(j);
  }
  const std::string oldKey = shortKeys ? "O" : "OrigTex";
  const std::string newKey = shortKeys ? "N" : "NewTex";
  for (int32_t i = 0; i < count; ++i) {
    std::string oldName, newPath;
    // Both names are read before any test, so that a skipped entry still leaves the stream at the
    // next one.
    stream.ReadString(oldKey, oldName);
    if (stream.ReadString(newKey, newPath)) stream.MountCustomData(newPath);
    if (oldName.empty() || newPath.empty()) continue;
    Texture* newTexture = GetTexture(NormalizeTextureName(newPath), 0);
    std::string old = GetFileNameOfPath(NormalizeTextureName(oldName));
    // Legacy data names only a picture, so one entry changes every pair whose model material shows
    // a picture with that file name, in any folder and any case.
    for (auto& pair : pairs) {
      const Texture* shown = pair->modelMaterial.GetDisplayTexture();
      std::string pairName =
          GetFileNameOfPath(NormalizeTextureName(shown ? shown->name() : std::string()));
      if (migrateOldDefaults) {
        for (const OldName& rule : kOldDefaultNames) {
          if (platform::EqualsNoCase(old, rule.from)) {
            old = std::string(rule.to);
            pairName = old;
            break;
          }
        }
      }
      if (!platform::EqualsNoCase(pairName, old)) continue;
      Material& replacement = pair->replacement;
      // A texture that cannot be had turns into the default white map, and the entry still counts
      // as a change.
      if (!newTexture) {
        replacement.colorTex.Set(DefaultWhiteMap());
        replacement.LoadTextureMaps();
      } else if (replacement.colorTex.get() != newTexture) {
        replacement.colorTex.Set(newTexture);
        replacement.LoadTextureMaps();
      }
      replacement.key = 0;
      replacement.color = {1.0f, 1.0f, 1.0f, 1.0f};
      if (replacement.noPbrTex || IsDefaultWhite(replacement.pbrTex.get())) {
        for (int k = 0; k < 3; ++k) replacement.pbr[k] = kDefaultPbr[k];
      }
    }
  }
}

// The length counts the closing zero: the name "ab" is stored as 3 followed by three 16-bit units,
// 10 bytes in all. Each pair follows behind a 1. Pairs are compared with kExact here, where Save
// uses kVisual.
void CustomMaterialList::WriteToStream(std::vector<std::vector<uint8_t>>& blobs) const {
  DynMemStream stream;
  const std::u16string units = platform::Utf8ToUtf16(name);
  WriteInt(stream, static_cast<int32_t>(units.size() + 1));
  stream.Write(units.data(), units.size() * 2);
  const char16_t zero = 0;
  stream.Write(&zero, 2);
  for (const auto& pair : pairs) {
    if (pair->modelMaterial.Equals(pair->replacement, Material::kExact)) continue;
    WriteInt(stream, 1);
    pair->modelMaterial.WriteBinary(stream, nullptr);
    pair->replacement.WriteBinary(stream, nullptr);
  }
  WriteInt(stream, -1);
  if (blobs.empty()) blobs.emplace_back();
  std::vector<uint8_t>& blob = blobs.front();
  blob.resize(static_cast<size_t>(stream.Size()));
  // Writing left the position at the end, so it goes back to the start before the bytes are copied
  // out.
  stream.Seek(0);
  stream.Read(blob.data(), blob.size());
}

void CustomMaterialList::WriteToUndoBuffer(std::vector<std::vector<uint8_t>>& buffers) const {
  std::vector<std::vector<uint8_t>> blobs;
  WriteToStream(blobs);
  if (buffers.empty()) buffers.resize(1);
  buffers[0] = blobs.empty() ? std::vector<uint8_t>{} : blobs[0];
}

void CustomMaterialList::ReadFromUndoBuffer(const std::vector<std::vector<uint8_t>>& buffers) {
  if (!buffers.empty()) ReadFromStream({buffers[0]});
}

void CustomMaterialList::ReadFromStream(const std::vector<std::vector<uint8_t>>& blobs) {
  pairs.clear();
  name.clear();
  if (blobs.empty() || blobs.front().empty()) return;
  const std::vector<uint8_t>& blob = blobs.front();
  MemStream stream;
  stream.Attach(static_cast<const void*>(blob.data()), blob.size(), TextMode::kUtf16);
  int32_t length = 0;
  if (!ReadInt(stream, length)) return;
  if (length >= 1) {
    // Widened to 64 bits before doubling, so a huge length cannot wrap around and pass the test;
    // this comes before the string is allocated.
    if (uint64_t(length) * 2 > stream.Remaining()) {
      LogError(
          "Custom material list rejected: a name of %d characters exceeds the %llu bytes "
          "left",
          length, static_cast<unsigned long long>(stream.Remaining()));
      return;
    }
    std::u16string units(static_cast<size_t>(length), u'\0');
    stream.Read(units.data(), units.size() * 2);
    // Cuts the name at its first zero. If there is none, find gives the largest size value and the
    // minimum keeps the full length.
    units.resize(std::min(units.size(), units.find(u'\0')));
    name = platform::Utf16ToUtf8(units);
  }
  int32_t marker = 0;
  while (ReadInt(stream, marker) && marker != -1) {
    auto pair = std::make_unique<MaterialPair>();
    const bool whole = pair->modelMaterial.ReadBinary(stream, 0, nullptr) &&
                       pair->replacement.ReadBinary(stream, 0, nullptr);
    pairs.push_back(std::move(pair));
    if (!whole) break;
  }
}

// Sums position times character times 255 over both names of each changed pair. The name "ab" adds
// 0 * 97 * 255 + 1 * 98 * 255 = 24990. Each product wraps at 32 bits, the total is 64 bits wide,
// and the order of the pairs does not matter.
uint64_t CustomMaterialList::GetTextureHash() const {
  uint64_t total = 0;
  for (const auto& pair : pairs) {
    const Texture* a = pair->modelMaterial.colorTex.get();
    const Texture* b = pair->replacement.colorTex.get();
    if (a == b) continue;
    for (const Texture* texture : {a, b}) {
      if (!texture) continue;
      const std::u16string units = platform::Utf8ToUtf16(texture->name());
      for (size_t i = 0; i < units.size(); ++i) {
        total += static_cast<uint32_t>(static_cast<uint32_t>(i) * uint32_t{units[i]} * 255u);
      }
    }
  }
  return total;
}

void BuildMaterialEditList(const std::vector<Mesh*>& libraryMeshes,
                           const std::vector<Mesh*>& instanceMeshes, MaterialEditList& out) {
  // Must collect looks by the same rule and in the same order as Rebuild, because a mesh's
  // customIndex is used below as the index of its entry.
  std::vector<const Material*> distinct;
  for (const Mesh* mesh : libraryMeshes) {
    if (!IsListedMesh(mesh)) continue;
    const Material& material = *mesh->GetMaterial();
    const bool known = std::any_of(distinct.begin(), distinct.end(), [&](const Material* d) {
      return d->Equals(material, Material::kVisual);
    });
    if (!known) distinct.push_back(&material);
  }
  out.entries.clear();
  for (const Material* material : distinct) {
    auto entry = std::make_unique<MaterialEditEntry>();
    entry->modelMaterial = *material;
    entry->current() = *material;
    out.entries.push_back(std::move(entry));
  }
  for (Mesh* mesh : instanceMeshes) {
    if (!mesh || !mesh->GetMaterial()) continue;
    // Meshes without a usable number belong to no entry and are left out.
    const int32_t k = mesh->GetMaterial()->customIndex;
    if (k < 0 || static_cast<size_t>(k) >= out.entries.size()) continue;
    MaterialEditEntry& entry = *out.entries[static_cast<size_t>(k)];
    // When several meshes share an entry the last one sets the current material, so each mesh's
    // own fade is kept apart, at the same index as the mesh.
    entry.current() = *mesh->GetMaterial();
    entry.meshes.push_back(mesh);
    entry.meshFades.push_back(mesh->GetMaterial()->fade);
  }
}

}  // namespace caldrix
