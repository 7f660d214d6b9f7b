/*
 * Turns a material's picture, mapping and surface into whole percents and degrees and back, merges
 * the settings of several objects, and stores them as a texture text. FromMaterials reads a
 * material, MergeWith marks differences with kMixed, and ApplyTo and TakeText both skip fields so
 * marked. ToText and TakeText share one fixed order of the nine values, so a new field must go
 * into both, and into kSettingsFieldCount. Going to whole numbers loses precision, so a material
 * read and applied again may change slightly.
 */
#include "materials/materialeditsettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/uvtransform.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "materials/materialeditlist.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr int32_t kSettingsFieldCount = 9;

// Cuts off the fraction instead of rounding: 0.399 gives 39.
int32_t Percent(float fraction) { return static_cast<int32_t>(fraction * 100.0f); }

}  // namespace

MaterialEditSettings MaterialEditSettings::FromMaterials(const Material& model,
                                                         const Material& current) {
  MaterialEditSettings s;
  s.texture.Set(current.GetDisplayTexture());
  const Float4 rows[2] = {current.uvMat0, current.uvMat1};
  Point2 uvScale, offset;
  float rotation = 0.0f;
  Decompose2DTransform(rows, uvScale, offset, rotation);
  // The scale shown is the reciprocal of the UV scale: 0.5 gives 200 percent, and ApplyTo turns
  // 200 back into 0.5. A zero scale takes the upper limit instead of dividing by zero. The sign is
  // dropped and only x is read.
  const double inverse = uvScale.x != 0.0f ? std::fabs(1.0 / uvScale.x) * 100.0 : 500.0;
  s.scale = static_cast<int32_t>(std::clamp(std::round(inverse), 1.0, 500.0));
  // fmod keeps the sign, so a negative rotation is moved up by one turn: -90 degrees becomes 270.
  // An angle that rounds to 360, such as 359.7, is held at 359 and does not wrap to 0.
  float turned = std::fmod(rotation, 2.0f * kPiF);
  if (turned < 0.0f) turned += 2.0f * kPiF;
  s.angle = std::clamp(static_cast<int32_t>(std::lround(turned * 180.0f / kPiF)), 0, 359);
  // The sign of an offset is lost: -0.25 reads as 25, and 1.5 stops at 100.
  s.offsetX = std::clamp(static_cast<int32_t>(std::lround(std::fabs(offset.x) * 100.0f)), 0, 100);
  s.offsetY = std::clamp(static_cast<int32_t>(std::lround(std::fabs(offset.y) * 100.0f)), 0, 100);
  const bool samePbr = std::fabs(current.pbr[0] - model.pbr[0]) <= 1e-5f &&
                       std::fabs(current.pbr[1] - model.pbr[1]) <= 1e-5f &&
                       std::fabs(current.pbr[2] - model.pbr[2]) <= 1e-5f;
  const float opacity = current.GetEffectiveOpacity();
  // Only the PBR values and the opacity decide this; a different texture or UV transform still
  // counts as the model's look.
  s.useModelLook = samePbr && std::fabs(opacity - model.GetEffectiveOpacity()) < 1e-5f ? 1 : 0;
  s.metallic = std::clamp(Percent(current.pbr[0]), 0, 100);
  s.smoothness = std::clamp(Percent(current.pbr[1]), 0, 100);
  // The cap keeps a trace of opacity: an opacity of 0 reads as 99, which ApplyTo writes back as
  // 0.01.
  s.transparency = std::clamp(100 - Percent(opacity), 0, 99);
  s.emission = std::clamp(Percent(current.pbr[2]), 0, 100);
  return s;
}

void MaterialEditSettings::ApplyTo(const MaterialEditEntry& entry, Material& material) const {
  if (texture) material.SetColorTexture(texture.get());
  // The transform is taken apart first so that mixed fields keep the material's own scale, offset
  // or rotation when it is built again.
  const Float4 rows[2] = {material.uvMat0, material.uvMat1};
  Point2 uvScale, offset;
  float rotation = 0.0f;
  Decompose2DTransform(rows, uvScale, offset, rotation);
  if (scale != kMixed) uvScale.x = 100.0f / static_cast<float>(std::max(scale, 1));
  // This runs for a mixed scale too, so a picture stretched unevenly takes its x scale both ways.
  uvScale.y = uvScale.x;
  if (offsetX != kMixed) offset.x = static_cast<float>(offsetX) / 100.0f;
  if (offsetY != kMixed) offset.y = static_cast<float>(offsetY) / 100.0f;
  if (angle != kMixed) rotation = static_cast<float>(angle) * kPiF / 180.0f;
  Float4 built[2];
  BuildUVTransform(built, uvScale, offset, rotation);
  material.uvMat0 = built[0];
  material.uvMat1 = built[1];

  const Material& model = entry.modelMaterial;
  // With 0 the numbers replace the PBR map, hence the white map and noPbrTex. With a mixed value
  // neither branch runs and the surface stays, but the shader choice at the end is still made.
  if (useModelLook == 0) {
    if (metallic != kMixed) material.pbr[0] = static_cast<float>(metallic) / 100.0f;
    if (smoothness != kMixed) material.pbr[1] = static_cast<float>(smoothness) / 100.0f;
    if (emission != kMixed) material.pbr[2] = static_cast<float>(emission) / 100.0f;
    material.noPbrTex = true;
    material.pbrTex.Set(DefaultWhiteMap());
    material.key = 0;
    if (transparency != kMixed) material.color.w = static_cast<float>(100 - transparency) / 100.0f;
  } else if (useModelLook == 1) {
    material.noPbrTex = model.noPbrTex;
    if (material.noPbrTex) material.pbrTex.Set(DefaultWhiteMap());
    material.key = 0;
    for (int i = 0; i < 3; ++i) material.pbr[i] = model.pbr[i];
    material.color.w = model.GetEffectiveOpacity();
    material.cull = model.cull;
    material.clamp = model.clamp;
    // A material whose shader is -1 keeps it. Any other takes the model's, with kMeshShader in
    // place of a model's -1.
    if (material.shader != -1) {
      material.shader = model.shader == -1 ? kMeshShader : model.shader;
      material.key = 0;
    }
    // The library's maps of the picture come back with the model's look.
    if (!material.noPbrTex && !IsDefaultWhite(material.colorTex.get())) material.LoadTextureMaps();
  }
  // Comes after both branches because either may have changed the opacity. A transparency of 5
  // gives 0.95 and stays opaque, while 6 gives 0.94 and moves to the alpha shader. Shaders other
  // than these two are left alone.
  if (material.color.w < 0.95f && material.shader == kMeshShader) {
    material.shader = kAlphaMeshShader;
    material.key = 0;
  } else if (material.color.w >= 0.95f && material.shader == kAlphaMeshShader) {
    material.shader = kMeshShader;
    material.key = 0;
  }
}

void MaterialEditSettings::MergeWith(const MaterialEditSettings& other) {
  // Textures are compared by pointer. A field once mixed stays mixed, since neither a real value
  // nor another mixed one can restore it; settings can therefore be merged one after another.
  if (texture.get() != other.texture.get()) texture.Reset();
  for (auto [mine, theirs] : {std::pair{&scale, other.scale},
                              {&angle, other.angle},
                              {&offsetX, other.offsetX},
                              {&offsetY, other.offsetY},
                              {&useModelLook, other.useModelLook},
                              {&metallic, other.metallic},
                              {&smoothness, other.smoothness},
                              {&transparency, other.transparency},
                              {&emission, other.emission}}) {
    if (*mine != theirs) *mine = kMixed;
  }
}

bool MaterialEditSettings::HasMixed() const {
  return !texture || scale == kMixed || angle == kMixed || offsetX == kMixed || offsetY == kMixed ||
         useModelLook == kMixed || metallic == kMixed || smoothness == kMixed ||
         transparency == kMixed || emission == kMixed;
}

// The default settings with a texture named "oak.jpg" give "oak.jpg?9?100?0?0?0?1?0?40?0?0".
std::string MaterialEditSettings::ToText() const {
  if (!texture) return {};
  std::string text = texture->name() + "?" + std::to_string(kSettingsFieldCount);
  for (int32_t value : {scale, angle, offsetX, offsetY, useModelLook, metallic, smoothness,
                        transparency, emission}) {
    text += "?" + std::to_string(value);
  }
  return text;
}

void MaterialEditSettings::TakeText(std::string_view text) {
  std::string name;
  if (text.find('?') != std::string_view::npos) {
    std::vector<std::string> parts;
    SplitString(text, parts, '?');
    // Eleven parts are the name, the field count and nine values. A text of any other shape still
    // yields its picture, but none of its values.
    if (parts.size() == 11 && ParseCInteger(parts[1]) == kSettingsFieldCount) {
      name = parts[0];
      int32_t* fields[kSettingsFieldCount] = {&scale,      &angle,        &offsetX,
                                              &offsetY,    &useModelLook, &metallic,
                                              &smoothness, &transparency, &emission};
      for (int i = 0; i < kSettingsFieldCount; ++i) {
        // Values start at the third part, after name and count. Skipping -1 keeps what this object
        // already holds for a mixed field.
        const int64_t value = ParseCInteger(parts[static_cast<size_t>(i) + 2]);
        if (value != kMixed) *fields[i] = static_cast<int32_t>(value);
      }
    } else {
      name = std::string(text.substr(0, text.find('?')));
    }
  } else {
    name = std::string(text);
  }
  // The empty text that ToText gives for a mixed texture ends here with no name, and so changes
  // nothing.
  if (!name.empty()) texture.Set(GetTexture(name, 0));
}

}  // namespace caldrix
