#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "materials/materialeditlist.h"

namespace caldrix {

class Mesh;
class PersistStream;

// The materials an object gives the surfaces of its library model instead of the model's
// own, without touching the shared model: pairs of the model's material and the one drawn
// instead. Whenever the owner makes its instance of the model it rebuilds the list over the
// instance's meshes (visible and level-of-detail parts, in tree order), which numbers the
// listed materials and writes the replacements into the meshes. The list is saved with its
// owner, carried in property values as a binary blob and edited through the custom material
// dialog. UI thread only.
class CustomMaterialList {
 public:
  CustomMaterialList() = default;
  CustomMaterialList(const CustomMaterialList& other);
  CustomMaterialList& operator=(const CustomMaterialList& other);

  // Names the list (`name`, or `sourcePath` of the instance when empty) and empties it when
  // it belonged to another model (names compared without regard to case); numbers the listed
  // materials of `meshes` (customIndex) and gives every mesh whose material a pair names that
  // pair's replacement. Meshes keep their own fade, cull and clamp.
  void Rebuild(const std::vector<Mesh*>& meshes, std::string_view sourcePath,
               std::string_view name);
  // The first pair whose model material looks the same (Material::kVisual), or -1.
  int FindPair(const Material& material) const;
  // Empties the list, then appends a copy of each pair.
  void Assign(const std::vector<const MaterialPair*>& pairs);
  void Assign(const MaterialEditList& edits);
  // Empties the list; the name stays.
  void Clear() { pairs.clear(); }
  // The pairs whose two materials look different.
  int CountChanged() const;

  // "Count" and per pair "M%d" (1: the two materials follow, 0: unchanged).
  void Save(PersistStream& stream) const;
  // Reads the current or the legacy form (by the design's format revision) over the
  // instance's `meshes` and applies it; `shortKeys` for the plants' legacy keys.
  void Load(PersistStream& stream, const std::vector<Mesh*>& meshes, std::string_view sourcePath,
            bool shortKeys);
  void LoadLegacy(PersistStream& stream, const std::vector<Mesh*>& meshes, bool shortKeys);

  // The stream form (name, then the pairs that differ exactly, then -1) into blob 0 (made
  // when `blobs` is empty).
  void WriteToStream(std::vector<std::vector<uint8_t>>& blobs) const;
  // Replaces name and pairs from blob 0 (none or empty: an unnamed empty list). Data that ends
  // early, or a record that cannot be read, ends the pair list there (one log line).
  void ReadFromStream(const std::vector<std::vector<uint8_t>>& blobs);
  // The stream form as buffer 0 of a row's undo `buffers` (made when missing), as the model
  // rows keep it; and the list read back from there (no buffer: the list stays).
  void WriteToUndoBuffer(std::vector<std::vector<uint8_t>>& buffers) const;
  void ReadFromUndoBuffer(const std::vector<std::vector<uint8_t>>& buffers);
  // A checksum of the changed pictures' names (0 for a list without them).
  uint64_t GetTextureHash() const;

  std::string name;
  std::vector<std::unique_ptr<MaterialPair>> pairs;
  // Panel fences keep changes stored against their old default materials.
  bool migrateOldDefaults = false;

 private:
  // Appends an identity pair for every listed material of `meshes` that no pair names.
  void Complete(const std::vector<Mesh*>& meshes);
};

// Fills `out` with one entry per distinct listed material of the library model's meshes, the
// current material and the meshes of the owner's instance that stand for it (by the numbers
// of the instance's last Rebuild).
void BuildMaterialEditList(const std::vector<Mesh*>& libraryMeshes,
                           const std::vector<Mesh*>& instanceMeshes, MaterialEditList& out);

// The design's format revision (its FileVersion modulo 100) from which lists are read in the
// current form, and the earliest one that has lists at all.
inline constexpr uint32_t kCurrentCustomMaterialRevision = 15;
inline constexpr uint32_t kFirstCustomMaterialRevision = 12;

}  // namespace caldrix
