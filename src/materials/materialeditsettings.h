#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/resref.h"

namespace caldrix {

class Material;
class Texture;
struct MaterialEditEntry;

// What the custom material dialog edits of one listed material: its picture, mapping and
// surface values. Several objects edited together merge theirs: an int of -1, or no texture,
// means that the objects differ there (shown empty, left alone when applied).
struct MaterialEditSettings {
  static constexpr int32_t kMixed = -1;

  // The values a material shows (its display texture, UV scale, angle and offsets, PBR values
  // and opacity), kept in the fields' ranges. `useModelLook` is 1 when its PBR values and
  // opacity are the model material's.
  static MaterialEditSettings FromMaterials(const Material& model, const Material& current);
  // Puts the settings onto `material` (a copy of the entry's current material): the texture,
  // the fixed parts of the UV transform (one scale both ways), and the surface values: its
  // own with `useModelLook` 0, the model material's with 1. An opacity below 0.95 moves an
  // opaque shader to the transparent one and back.
  void ApplyTo(const MaterialEditEntry& entry, Material& material) const;
  // Each field that differs from `other`'s becomes mixed.
  void MergeWith(const MaterialEditSettings& other);
  bool HasMixed() const;

  // The texture text with the settings: "%s?9?" and the nine values (-1 for mixed). A mixed
  // texture gives the empty text.
  std::string ToText() const;
  // Takes a texture text: with "?" and exactly eleven parts whose second is 9, the name and
  // every value that is not -1 (unclamped); any other text with "?" the name before it; a
  // text without "?" is the name. A non-empty name sets the texture.
  void TakeText(std::string_view text);

  ResRef<Texture> texture;
  int32_t scale = 100;  // percent, 1..500
  int32_t angle = 0;    // degrees, 0..359
  int32_t offsetX = 0;  // percent, 0..100
  int32_t offsetY = 0;
  int32_t useModelLook = 1;  // 1 yes, 0 no
  int32_t metallic = 0;      // percent, 0..100
  int32_t smoothness = 40;
  int32_t transparency = 0;  // percent, 0..99
  int32_t emission = 0;
};

}  // namespace caldrix
