/*
 * Builds, changes, compares and names the records that say how a mesh is drawn. Materials come
 * from a plain colour, an object's slot or a stored name, and setting a colour texture pulls in
 * its companion bump and PBR maps through LoadTextureMaps. The type must be set before the maps
 * are loaded, because the two rough-stone types force their own bump. The grouping key is cached
 * in the material, so code that writes a field used by GetKey must set key back to 0.
 */
#include "materials/material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/text/textutils.h"
#include "materials/objectmaterial.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "render/textures/texturespec.h"

namespace caldrix {

namespace {

// Indices of the renderer's table of well-known textures.
constexpr int kWhiteIndex = 3;
constexpr int kBumpIndex = 4;
constexpr int kRoughCutIndex = 5;
constexpr int kRoughFaceIndex = 6;

struct FurRow {
  float smoothness;
  float emission;
};
// The row is the number after "shader_fur" in a material name. ApplyNameRules clamps it to 0..7,
// so a change in the number of rows needs a change there too.
constexpr FurRow kFurTable[8] = {{0.5f, 0.0f},  {0.5f, 0.75f},  {0.7f, 0.75f}, {0.75f, 0.5f},
                                 {0.75f, 0.8f}, {0.85f, 0.75f}, {0.9f, 0.5f},  {1.0f, 0.5f}};

bool BeginsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// ApplyNameRules uses the offset found in the lower-cased copy to cut the original name, which
// relies on lower-casing keeping byte positions.
size_t FindNoCase(std::string_view text, std::string_view word) {
  const std::string lower = platform::ToLowerCase(text);
  return lower.find(platform::ToLowerCase(word));
}

// The integer that follows a word, as the C library reads it; 0 when none.
int32_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Clamping after every digit keeps a long run of digits from overflowing: "2147483648" ends as
    // 2147483647.
    value = std::min<int64_t>(value * 10 + (text[i++] - '0'), 0x7FFFFFFF);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

Texture* DefaultWhiteMap() { return GetDefaultTexture(kWhiteIndex); }
Texture* DefaultBumpMap() { return GetDefaultTexture(kBumpIndex); }
Texture* RoughCutBumpMap() { return GetDefaultTexture(kRoughCutIndex); }
Texture* RoughFaceBumpMap() { return GetDefaultTexture(kRoughFaceIndex); }

bool IsDefaultWhite(const Texture* texture) {
  // A white map not yet loaded is no material's texture: the test loads nothing, since
  // materials are saved on several threads at once.
  return !texture || texture == FindDefaultTexture(kWhiteIndex) ||
         platform::EqualsNoCase(texture->name(), kDefaultWhitePath);
}

const std::string& LegacyMaterialCodePage() {
  static std::string codePage = platform::SystemAnsiCodePage();
  return codePage;
}

void SetLegacyMaterialCodePage(std::string_view codePage) {
  // Writes to the function's own static string, which is not const itself, so references handed
  // out earlier see the new code page.
  const_cast<std::string&>(LegacyMaterialCodePage()) = std::string(codePage);
}

Material::Material() {
  colorTex.Set(DefaultWhiteMap());
  bumpTex.Set(DefaultBumpMap());
  pbrTex.Set(DefaultWhiteMap());
}

Material Material::FromColor(const Float4& color, Texture* colorTexture, int32_t type,
                             int32_t shader, bool loadMaps) {
  Material material;
  material.color = color;
  material.type = type;
  material.shader = shader == -1 ? kMeshShader : shader;
  material.colorTex.Set(colorTexture ? colorTexture : DefaultWhiteMap());
  // Without loadMaps the bump and PBR maps stay at the defaults set by the constructor.
  if (loadMaps) material.LoadTextureMaps();
  material.key = 0;
  return material;
}

Material Material::FromObjectMaterial(const ObjectMaterial& slot, int32_t type, int32_t shader) {
  Material material;
  material.type = type;
  // Set before the fill, which picks a shader from the opacity only when it finds -1 here.
  material.shader = shader;
  material.SetFromObjectMaterial(slot, -1);
  return material;
}

// Takes only the opacity into the colour and leaves red, green and blue as they were. A
// transparency of 30 gives 1 - 30 / 100 = 0.7, which turns a shader of -1 into 125.
void Material::SetFromObjectMaterial(const ObjectMaterial& slot, int32_t newType) {
  const float opacity =
      slot.defaultRender ? 1.0f : std::clamp(1.0f - slot.transparency / 100.0f, 0.0f, 1.0f);
  color.w = opacity;
  if (newType != -1) type = newType;
  if (shader == -1) shader = opacity < 1.0f - 1e-5f ? kAlphaMeshShader : kMeshShader;
  if (type == -1) type = 0;
  colorTex = slot.colorTex;
  bumpTex = slot.bumpTex;
  // The slot's PBR map is used only while the slot follows the display settings; otherwise the
  // white map stands in and the PBR values from GetEnvironment work alone.
  if (slot.defaultRender) {
    pbrTex = slot.pbrTex;
  } else {
    pbrTex.Set(DefaultWhiteMap());
  }
  const std::array<float, 3> environment = slot.GetEnvironment();
  for (int i = 0; i < 3; ++i) pbr[i] = environment[i];
  // Each UV row is a column of the matrix, so the offsets held in matrix row 3 end up in the w
  // components.
  const Matrix& m = slot.uvMatrix;
  uvMat0 = {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0]};
  uvMat1 = {m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]};
  key = 0;
}

void Material::SetColorTexture(Texture* texture) {
  if (!texture) {
    texture = DefaultWhiteMap();
  } else {
    const TextureSpec look = ParseTextureSpec(texture->name());
    // Red is the lowest byte and alpha the highest. The name's colour 0x80FF0000 gives x 0, y 0, z
    // 1 and multiplies the opacity by 128 / 255, about 0.502.
    if (look.kind == kTextureSolidColour) {
      color.x = static_cast<float>(look.colour & 0xFF) / 255.0f;
      color.y = static_cast<float>((look.colour >> 8) & 0xFF) / 255.0f;
      color.z = static_cast<float>((look.colour >> 16) & 0xFF) / 255.0f;
      color.w *= static_cast<float>(look.colour >> 24) / 255.0f;
      texture = DefaultWhiteMap();
    } else {
      color.x = color.y = color.z = 1.0f;
    }
  }
  // The maps already belong to this texture, but the colour may have changed above, so the key
  // must still be cleared.
  if (texture == colorTex.get()) {
    key = 0;
    return;
  }
  colorTex.Set(texture);
  LoadTextureMaps();
  key = 0;
}

// The type wins over the argument, so the texture returned can differ from the one passed in.
// Changing the type later does not replace the bump by itself.
Texture* Material::SetBumpTexture(Texture* texture) {
  if (type == kRoughCutType) {
    texture = RoughCutBumpMap();
  } else if (type == kRoughFaceType) {
    texture = RoughFaceBumpMap();
  } else if (!texture) {
    texture = DefaultBumpMap();
  }
  bumpTex.Set(texture);
  key = 0;
  return texture;
}

void Material::LoadTextureMaps() {
  const MaterialInfo* info = colorTex ? colorTex->GetMaterialInfo() : nullptr;
  Texture* bump = nullptr;
  if (info && !info->detailBump.empty()) bump = GetTexture(info->detailBump, kBumpMapLoadFlags);
  // Goes through SetBumpTexture so that rough-stone types keep their bump whatever the library
  // names for the colour map.
  SetBumpTexture(bump ? bump : DefaultBumpMap());
  // With noPbrTex set, the PBR map already held is left in place.
  if (!noPbrTex) {
    Texture* map = nullptr;
    if (info && !info->detailColour.empty()) map = GetTexture(info->detailColour, kPbrMapLoadFlags);
    pbrTex.Set(map ? map : DefaultWhiteMap());
  }
  key = 0;
}

// The order of steps matters: the type is settled first because loading the maps depends on it,
// and the "shader_" suffix comes last so that it overrides the opacity rule.
void Material::ApplyNameRules(std::string_view path, PersistStream* stream) {
  std::vector<std::string> parts;
  SplitString(name, parts, ',');
  // For example "granite,rc" leaves the name "granite" and sets type 47. Unknown marks are dropped
  // with the rest of the text after the first comma.
  if (!parts.empty()) {
    name = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
      if (platform::EqualsNoCase(parts[i], "rc")) type = kRoughCutType;
      if (platform::EqualsNoCase(parts[i], "rf")) type = kRoughFaceType;
    }
  }
  if (platform::EqualsNoCase(name, "roughcut")) type = kRoughCutType;
  if (platform::EqualsNoCase(name, "roughface")) type = kRoughFaceType;

  if (!path.empty()) {
    Texture* texture = GetTexture(path, 0);
    // A texture that cannot be had falls back to white, and the white test below then keeps its
    // path from being mounted.
    if (!texture) {
      colorTex.Set(DefaultWhiteMap());
      LoadTextureMaps();
    } else if (texture != colorTex.get()) {
      colorTex.Set(texture);
      LoadTextureMaps();
    }
    key = 0;
    color.x = color.y = color.z = 1.0f;
    if (stream && !IsDefaultWhite(colorTex.get())) stream->MountCustomData(path);
  }

  // Only the plain mesh shader is switched: an opacity of 0.9 turns 8 into 125, while other
  // shaders keep their own handling of opacity.
  if (color.w < 0.95f && shader == kMeshShader) shader = kAlphaMeshShader;

  const size_t at = FindNoCase(name, "shader_");
  if (at == std::string::npos) return;
  // The suffix runs to the end of the name and must match a whole word below, except for the fur
  // names, which carry a number.
  const std::string rest = name.substr(at);
  auto is = [&rest](std::string_view word) { return platform::EqualsNoCase(rest, word); };
  auto setPbr = [this](float metallic, float smoothness, float emission) {
    pbr[0] = metallic;
    pbr[1] = smoothness;
    pbr[2] = emission;
  };
  if (is("shader_alpha")) {
    shader = kAlphaMeshShader;
  } else if (BeginsWithNoCase(rest, "shader_fur")) {
    shader = kFurShader;
    // The prefix is 10 characters long. "shader_fur3" picks row 3, smoothness 0.75 and emission
    // 0.5; "shader_fur12" is clamped to row 7, and no number gives row 0. The metallic value is
    // left alone.
    const int32_t row = std::clamp(LeadingInteger(std::string_view(rest).substr(10)), 0, 7);
    pbr[1] = kFurTable[row].smoothness;
    pbr[2] = kFurTable[row].emission;
  } else if (is("shader_hair")) {
    shader = kHairShader;
    cull = false;
  } else if (is("shader_chrome")) {
    setPbr(1.0f, 0.925f, 0.0f);
    // The look now lives in the PBR values. With the name cleared, GetSaveName has no such suffix
    // to hand back.
    name.clear();
  } else if (is("shader_phongenv_low")) {
    setPbr(0.0f, 0.9f, 0.0f);
    if (noPbrTex) pbrTex.Set(DefaultWhiteMap());
    name.clear();
  } else if (is("shader_phongenv_med")) {
    setPbr(0.0f, 1.0f, 0.0f);
    name.clear();
  } else if (is("shader_mirror")) {
    setPbr(0.0f, 1.0f, 0.0f);
    shader = kAlphaMirrorShader;
  } else if (is("shader_window")) {
    setPbr(0.0f, 1.0f, 0.0f);
    shader = kAlphaMirrorShader;
    // Window and mirror share shader 126 and differ only in this opacity, so GetSaveName returns
    // "shader_mirror" for both.
    color.w = 0.5f;
  } else if (is("shader_glass")) {
    setPbr(0.0f, 1.0f, 0.0f);
    shader = kAlphaMeshShader;
    color.w = 0.05f;
    name.clear();
  } else if (is("shader_hdplant")) {
    shader = kHDPlantShader;
    setPbr(0.0f, 0.2f, 0.0f);
  } else if (is("shader_covering")) {
    shader = kCoveringShader;
  } else if (is("shader_meshdecal")) {
    shader = kMeshDecalShader;
  } else if (is("shader_walldecal")) {
    shader = kWallDecalShader;
  } else if (is("shader_meshaccent")) {
    shader = kMeshAccentShader;
  } else if (is("shader_meshlit")) {
    shader = kMeshLitShader;
  } else if (is("shader_picture")) {
    shader = kPictureShader;
  } else if (is("shader_plant")) {
    shader = kPlantShader;
    setPbr(0.0f, 0.2f, 0.0f);
  } else if (is("shader_photo_water")) {
    shader = kPhotoWaterShader;
  }
}

// The shader is looked at before the stone type, so a rough-cut material with a listed shader is
// saved under the shader's name. Fur and hair are not listed and return the stored name, which for
// fur still carries the row number.
std::string Material::GetSaveName() const {
  switch (shader) {
    case kMeshLitShader:
      return "shader_meshlit";
    case kMeshAccentShader:
      return "shader_meshaccent";
    case kMeshDecalShader:
      return "shader_meshdecal";
    case kWallDecalShader:
      return "shader_walldecal";
    case kCoveringShader:
      return "shader_covering";
    case kPlantShader:
      return "shader_plant";
    case kPictureShader:
      return "shader_picture";
    case kHDPlantShader:
      return "shader_hdplant";
    case kPhotoWaterShader:
      return "shader_photo_water";
    case kAlphaMirrorShader:
      return "shader_mirror";
    default:
      break;
  }
  if (type == kRoughCutType) return "roughcut";
  if (type == kRoughFaceType) return "roughface";
  return name;
}

int32_t Material::GetKey() const {
  // A sum that happens to be 0 reads as not computed and is simply worked out again on the next
  // call.
  if (key != 0) return key;
  // A texture's identity is its serial number, not its address: the key picks the bucket a
  // mesh is drawn from, and an address would change the draw order (and so which of two
  // surfaces at one depth shows) from one run of the program to the next. Serial 0 is a
  // texture too, so the identity counts from 1 and no texture stays 0.
  auto identity = [](const Texture* texture) {
    return texture ? static_cast<uint32_t>(texture->serial) + 1u : 0u;
  };
  // Colours read from files may be any float: values no 32-bit integer holds (and NaN) count
  // as 0 instead of being converted, which is undefined.
  auto scaled = [](float value, float scale) {
    const float x = value * scale;
    // The test is written as a negated range because NaN fails both comparisons and so also takes
    // this branch.
    if (!(x > -2147483648.0f && x < 2147483648.0f)) return 0u;
    return static_cast<uint32_t>(static_cast<int32_t>(x));
  };
  // The channels have different weights, so swapping two of them normally changes the key. Opaque
  // white gives 1111000 before the shader and texture numbers are added. Unsigned addition wraps
  // without undefined behaviour. Different materials can still share a key, so equal keys alone do
  // not prove equal materials.
  uint32_t sum = scaled(color.w, 1000000.0f) + scaled(color.z, 100000.0f) +
                 scaled(color.y, 10000.0f) + scaled(color.x, 1000.0f) + identity(bumpTex.get()) +
                 identity(colorTex.get()) + static_cast<uint32_t>(shader);
  if (!noPbrTex) sum += identity(pbrTex.get());
  key = static_cast<int32_t>(sum);
  return key;
}

namespace {

// The tolerance is absolute, and a NaN is near nothing, not even itself.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f; }
bool Near4(const Float4& a, const Float4& b) {
  return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w);
}
bool NearPbr(const float a[3], const float b[3]) {
  return Near(a[0], b[0]) && Near(a[1], b[1]) && Near(a[2], b[2]);
}
// Rounds to whole steps: 0.5 at scale 255 is 127.5 and gives 128, while 0.499 gives 127, so the
// two count as the same look.
int64_t Steps(float value, float scale) { return std::llround(static_cast<double>(value) * scale); }

}  // namespace

// Any mode other than kVisual gets the exact test. The visual test is not transitive: 127 matches
// 128 and 128 matches 129, but 127 does not match 129, so it cannot serve as an ordering or
// hashing rule.
bool Material::Equals(const Material& other, int mode) const {
  if (mode == kVisual) {
    return colorTex.get() == other.colorTex.get() && bumpTex.get() == other.bumpTex.get() &&
           pbrTex.get() == other.pbrTex.get() && cull == other.cull && clamp == other.clamp &&
           noPbrTex == other.noPbrTex && NearPbr(pbr, other.pbr) && Near4(uvMat0, other.uvMat0) &&
           Near4(uvMat1, other.uvMat1) &&
           std::llabs(Steps(color.x, 255) - Steps(other.color.x, 255)) <= 1 &&
           std::llabs(Steps(color.y, 255) - Steps(other.color.y, 255)) <= 1 &&
           std::llabs(Steps(color.z, 255) - Steps(other.color.z, 255)) <= 1 &&
           std::llabs(Steps(color.w, 100) - Steps(other.color.w, 100)) <= 1;
  }
  // Here the PBR maps count only when they are in use, while the visual test compares them in any
  // case.
  if (noPbrTex != other.noPbrTex) return false;
  if (!noPbrTex && pbrTex.get() != other.pbrTex.get()) return false;
  // The keys come last because working them out costs the most. They can be stricter than the 1e-5
  // tolerance: opacities 0.5 and 0.500005 are near, yet scaled by 1000000 they give different
  // keys.
  return type == other.type && shader == other.shader && colorTex.get() == other.colorTex.get() &&
         bumpTex.get() == other.bumpTex.get() && cull == other.cull && clamp == other.clamp &&
         shaderParm == other.shaderParm && NearPbr(pbr, other.pbr) && Near4(uvMat0, other.uvMat0) &&
         Near4(uvMat1, other.uvMat1) && Near4(color, other.color) && GetKey() == other.GetKey();
}

bool Material::HasPbrTexture() const { return !noPbrTex && !IsDefaultWhite(pbrTex.get()); }

float Material::GetSortDistance(const Matrix& world, const Point3& point) const {
  if (shader < 125 || shader > 133) return 9999998.0f;
  const RenderPass* pass = CurrentPass();
  // Outside a render pass there is no eye point to measure from, so the material is treated as
  // unsorted.
  if (!pass) return 9999998.0f;
  Point3 placed;
  world.TransformCoord(placed, point);
  const float dx = placed.x - pass->eye.x, dy = placed.y - pass->eye.y, dz = placed.z - pass->eye.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A slot can bring in a solid-colour texture as it is, with its alpha not yet in the colour, so it
// is applied here: opacity 0.5 with alpha 128 gives about 0.251. After SetColorTexture the alpha
// is already in color.w and the map is white, so it is not counted twice.
float Material::GetEffectiveOpacity() const {
  if (colorTex) {
    const TextureSpec look = ParseTextureSpec(colorTex->name());
    if (look.kind == kTextureSolidColour)
      return color.w * static_cast<float>(look.colour >> 24) / 255.0f;
  }
  return color.w;
}

Texture* Material::GetDisplayTexture() const {
  if (!colorTex) return DefaultWhiteMap();
  TextureSpec look = ParseTextureSpec(colorTex->name());
  const bool plainFile = look.kind == kTexturePicture && look.brightness == 0 &&
                         look.contrast == 0 && look.saturation == 0 && look.hue == 0 &&
                         look.tint == 0;
  // A look that already carries a tint or other adjustment, or is no picture, is shown as it
  // stands.
  if (!plainFile) return colorTex.get();
  auto channel = [](float value) {
    // Truncates instead of rounding, so 0.5 becomes 127, and values outside 0..1 are held to
    // 0..255.
    return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(value * 255.0f), 0, 255));
  };
  const uint32_t r = channel(color.x), g = channel(color.y), b = channel(color.z);
  if (IsDefaultWhite(colorTex.get())) {
    TextureSpec solid;
    solid.kind = kTextureSolidColour;
    solid.name.clear();
    // The opacity is left out: red over white gives 0xFF0000FF whatever color.w is.
    solid.colour = 0xFF000000u | b << 16 | g << 8 | r;
    Texture* texture = GetTexture(FormatTextureSpec(solid), 0);
    return texture ? texture : colorTex.get();
  }
  if (shader != kWallDecalShader &&
      !(Near(color.x, 1.0f) && Near(color.y, 1.0f) && Near(color.z, 1.0f))) {
    // Here the top byte is the material's opacity. Colour (1, 0.5, 0) at opacity 1 gives the tint
    // 0xFF007FFF. If the tinted texture cannot be had, the untinted colour map is returned.
    look.tint = channel(color.w) << 24 | b << 16 | g << 8 | r;
    Texture* texture = GetTexture(FormatTextureSpec(look), 0);
    return texture ? texture : colorTex.get();
  }
  return colorTex.get();
}

}  // namespace caldrix
