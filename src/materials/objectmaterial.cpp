/*
 * Turns a slot's settings into a UV matrix and surface factors, and carries those settings through
 * property rows, copy text, a binary block and saved keys. Texture names go through SetFromText,
 * or straight from ApplyPropValues, into SetTexture, which also picks the bump and PBR companions.
 * UpdateUVTransform has to run after a texture or mapping change, because the setters leave
 * uvMatrix stale until then. Row numbers are ids minus basePropId, so the owner must assign
 * non-overlapping bases before it routes ids through GetSlotProp or SetSlotProp.
 */
#include "materials/objectmaterial.h"

#include <cmath>
#include <cstring>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "objects/prop.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "platform/text.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr int32_t kSlotSaveVersion = 203;
// GetCopyText writes this number as the second field and SetFromText compares against it, so a
// change to the field order needs a new number here.
constexpr int32_t kCopyFormVersion = 2;
// Seven floats take bytes 0 to 27 and the default-render flag takes byte 28; the remaining three
// bytes stay zero.
constexpr size_t kMappingBlockSize = 32;

std::string Fixed(float value) { return FormatFixed(value, 6); }

float ParseFloat(std::string_view text) { return static_cast<float>(ParseCDouble(text)); }

// TextureName returns a reference, so the empty result needs storage that outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

// Roughness stored by the oldest slots as a shininess step.
float RoughnessOfShininess(int32_t shininess) {
  // The steps are not an ascending scale: 0 gives 40, 1 gives 0 and 4 gives 100. A number outside
  // 0 to 4 gives 0, the same as step 1.
  switch (shininess) {
    case 0:
      return 40.0f;
    case 1:
      return 0.0f;
    case 2:
      return 20.0f;
    case 3:
      return 60.0f;
    case 4:
      return 100.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

// The defaults are held as fractions and the members as percent, hence the factor 100, which
// GetEnvironment divides out again. The matrix is not computed here.
ObjectMaterial::ObjectMaterial()
    : metallic(100.0f * kDefaultPbr[0]),
      roughness(100.0f * kDefaultPbr[1]),
      emission(100.0f * kDefaultPbr[2]) {
  colorTex.Set(DefaultWhiteMap());
  bumpTex.Set(DefaultBumpMap());
  pbrTex.Set(DefaultWhiteMap());
}

ObjectMaterial::~ObjectMaterial() = default;

void ObjectMaterial::SetTexture(Texture* texture, bool force) {
  // Setting the same texture again skips the companion lookup. A caller whose library entry has
  // changed behind the same pointer must pass `force`, as ViewMaterial::RefreshTexture does.
  if (texture == colorTex.get() && !force) return;
  colorTex.Set(texture);
  const MaterialInfo* info = texture ? texture->GetMaterialInfo() : nullptr;
  Texture* bump = nullptr;
  // A companion that is not named, or for which GetTexture returns null, falls back to the default
  // map, so neither companion keeps the one of the previous texture. A null `texture` takes the
  // same path.
  if (info && !info->detailBump.empty()) bump = GetTexture(info->detailBump, kBumpMapLoadFlags);
  bumpTex.Set(bump ? bump : DefaultBumpMap());
  Texture* map = nullptr;
  if (info && !info->detailColour.empty()) map = GetTexture(info->detailColour, kPbrMapLoadFlags);
  pbrTex.Set(map ? map : DefaultWhiteMap());
}

void ObjectMaterial::UpdateUVTransform() {
  // Without a texture or library entry the proportions are square and a size of 0 becomes 36,
  // which gives a scale of exactly 1.
  float width = 36.0f, height = 36.0f;
  if (colorTex) {
    if (const MaterialInfo* info = colorTex->GetMaterialInfo()) {
      width = info->sizeX;
      height = info->sizeY;
    }
  }
  // Rows built with this factor flip V through its minus sign. A texture 72 wide and 36 high gives
  // -2, so V runs twice as fast as U and the picture keeps its shape. The lower bound of 1 keeps a
  // height of 0 from dividing by zero.
  const double aspect =
      (optionBits & kSquareMapping) ? -1.0 : -(double{width} / std::max(double{height}, 1.0));
  // The width is stored, not just used, so a later texture change keeps this number unless the
  // caller sets size back to 0 first.
  if (size == 0.0f) size = width;
  // A size of 72 gives 0.5 and a size of 18 gives 2. Sizes below 1 scale as 1, though the member
  // keeps its value.
  const double scale = 36.0 / std::max(double{size}, 1.0);
  const double radians = double{angle} * 3.14159265358979323846 / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  Matrix m;
  m.m[0][0] = static_cast<float>(c * scale);
  m.m[0][1] = static_cast<float>(s * scale * aspect);
  m.m[1][0] = static_cast<float>(-s * scale);
  m.m[1][1] = static_cast<float>(c * scale * aspect);
  // The offsets go into the translation row after rotation and scale, so they count in repeats of
  // the texture: 25 percent shifts by 0.25 whatever the size or angle.
  m.m[3][0] = static_cast<float>(double{offsetX} / 100.0);
  m.m[3][1] = static_cast<float>(double{offsetY} / 100.0);
  uvMatrix = m;
}

bool ObjectMaterial::SetFromText(std::string_view text) {
  if (!text.empty()) {
    // The first star counts, and only when a 0 follows it: "brick*0..." is cut to "*0...", while a
    // name with another character after the star stays whole. The cut comes before the split at
    // '?', so it works on the name inside a copy form too.
    const size_t star = text.find('*');
    if (star != std::string_view::npos && star + 1 < text.size() && text[star + 1] == '0') {
      text.remove_prefix(star);
    }
  }
  std::string textureName;
  bool full = false;
  if (text.find('?') != std::string_view::npos) {
    std::vector<std::string> parts;
    SplitString(text, parts, '?');
    // Both the field count and the version must match before a value is taken. Text such as
    // "oak?1?30" therefore sets the texture "oak", leaves the mapping alone and returns false.
    if (parts.size() == 11 && ParseCInteger(parts[1]) == kCopyFormVersion) {
      textureName = parts[0];
      angle = ParseFloat(parts[2]);
      size = ParseFloat(parts[3]);
      offsetX = ParseFloat(parts[4]);
      offsetY = ParseFloat(parts[5]);
      defaultRender = ParseCInteger(parts[6]) != 0;
      metallic = ParseFloat(parts[7]);
      roughness = ParseFloat(parts[8]);
      emission = ParseFloat(parts[9]);
      transparency = ParseFloat(parts[10]);
      full = true;
    } else if (!parts.empty()) {
      textureName = parts[0];
    }
  } else {
    textureName = std::string(text);
  }
  // An empty name means the white map, so clearing the text gives a plain surface and not a slot
  // without a texture.
  Texture* texture = textureName.empty() ? DefaultWhiteMap() : GetTexture(textureName, 0);
  SetTexture(texture, false);
  return full;
}

const std::string& ObjectMaterial::TextureName() const {
  return colorTex ? colorTex->name() : EmptyName();
}

std::string ObjectMaterial::GetCopyText() const {
  std::string text = TextureName();
  // The field order must match the indexes in SetFromText: name, version, four mapping values, the
  // flag and four surface values make the eleven fields it demands. Angle comes before size here,
  // the reverse of the binary block in GetProp.
  text += '?' + std::to_string(kCopyFormVersion);
  for (float value : {angle, size, offsetX, offsetY}) text += '?' + Fixed(value);
  text += '?' + std::to_string(defaultRender ? 1 : 0);
  for (float value : {metallic, roughness, emission, transparency}) text += '?' + Fixed(value);
  return text;
}

void ObjectMaterial::GetProps(std::vector<Prop>& props) const {
  const int32_t base = basePropId;
  // The result is a hidden flag, so it is 1 when the option bit is missing. Rows that are not
  // offered are still appended, marked hidden, which keeps the ten ids in place for the panel.
  auto hiddenUnless = [this](int32_t bit) { return (optionBits & bit) ? 0 : 1; };
  PutProp(props, Prop(base + kTextureRow, TextureName(), kTexturePropType, caption, libraryFolders,
                      chooserText, ownerTypeId, chooserKind));
  PutProp(props, Prop::MakeFloat(base + kSizeRow, kUnitLength, size, 1, 1.0f, 36000.0f,
                                 GetResString(6323), 1.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(base + kAngleRow, kUnitAngle, angle, 0, 0.0f, 359.0f,
                                 GetResString(6322), 0.0f, 359.0f));
  PutProp(props, Prop::MakeFloat(base + kOffsetXRow, kUnitNumber, offsetX, 1, 0.0f, 100.0f,
                                 GetResString(6332), 0.0f, 100.0f, 1, hiddenUnless(kOffsetRows)));
  PutProp(props, Prop::MakeFloat(base + kOffsetYRow, kUnitNumber, offsetY, 1, 0.0f, 100.0f,
                                 GetResString(6333), 0.0f, 100.0f, 1, hiddenUnless(kOffsetRows)));
  PutProp(props, Prop::MakeCheck(base + kDefaultRenderRow, defaultRender ? 1 : 0,
                                 GetResString(10152), std::to_string(hiddenUnless(kSurfaceRows))));
  PutProp(props, Prop::MakeFloat(base + kMetallicRow, kUnitNumber, metallic, 0, 0.0f, 100.0f,
                                 GetResString(10153), 0.0f, 100.0f, 1, hiddenUnless(kSurfaceRows)));
  PutProp(props, Prop::MakeFloat(base + kRoughnessRow, kUnitNumber, roughness, 0, 0.0f, 100.0f,
                                 GetResString(10154), 0.0f, 100.0f, 1, hiddenUnless(kSurfaceRows)));
  PutProp(props,
          Prop::MakeFloat(base + kTransparencyRowId, kUnitNumber, transparency, 0, 0.0f, 100.0f,
                          GetResString(6409), 0.0f, 100.0f, 1, hiddenUnless(kTransparencyRow)));
  PutProp(props, Prop::MakeFloat(base + kEmissionRow, kUnitNumber, emission, 0, 0.0f, 100.0f,
                                 GetResString(10155), 0.0f, 100.0f, 1, hiddenUnless(kSurfaceRows)));
}

bool ObjectMaterial::GetProp(int32_t id, std::string& value, PropExtra* extra) const {
  const int32_t row = id - basePropId;
  if (row < 0 || row > kEmissionRow) return false;
  switch (row) {
    case kTextureRow: {
      // `value` is read before it is overwritten: the caller puts the copy request in it to get
      // the long form, and other content yields the plain name.
      value = platform::EqualsNoCase(value, kCopyRequest) ? GetCopyText() : TextureName();
      if (extra) {
        if (extra->buffers.size() <= kMappingSlot) extra->buffers.resize(kMappingSlot + 1);
        std::vector<uint8_t>& block = extra->buffers[kMappingSlot];
        block.assign(kMappingBlockSize, 0);
        // SetProp unpacks this block by position, so the order here and there must stay equal.
        // Transparency is not part of it and travels through its own row or the copy text.
        const float values[7] = {size, angle, offsetX, offsetY, metallic, roughness, emission};
        std::memcpy(block.data(), values, sizeof(values));
        block[28] = defaultRender ? 1 : 0;
      }
      break;
    }
    case kSizeRow:
      value = Fixed(size);
      break;
    case kAngleRow:
      value = Fixed(angle);
      break;
    case kOffsetXRow:
      value = Fixed(offsetX);
      break;
    case kOffsetYRow:
      value = Fixed(offsetY);
      break;
    case kDefaultRenderRow:
      value = defaultRender ? "1" : "0";
      break;
    case kMetallicRow:
      value = Fixed(metallic);
      break;
    case kRoughnessRow:
      value = Fixed(roughness);
      break;
    case kTransparencyRowId:
      value = Fixed(transparency);
      break;
    case kEmissionRow:
      value = Fixed(emission);
      break;
  }
  return true;
}

bool ObjectMaterial::SetProp(int32_t id, std::string_view text, const PropExtra* extra) {
  const int32_t row = id - basePropId;
  if (row < 0 || row > kEmissionRow) return false;
  switch (row) {
    case kTextureRow:
      if (extra) {
        // A missing or short block leaves the mapping and surface values as they are, and the text
        // is applied either way. The block is unpacked first, so a full copy form in the text
        // overrides it.
        if (extra->buffers.size() > kMappingSlot &&
            extra->buffers[kMappingSlot].size() >= kMappingBlockSize) {
          const std::vector<uint8_t>& block = extra->buffers[kMappingSlot];
          float values[7];
          std::memcpy(values, block.data(), sizeof(values));
          size = values[0];
          angle = values[1];
          offsetX = values[2];
          offsetY = values[3];
          metallic = values[4];
          roughness = values[5];
          emission = values[6];
          defaultRender = block[28] != 0;
        }
        SetFromText(text);
      } else {
        // The old title has to be taken before SetFromText replaces the texture. A different title
        // makes the slot adopt the new texture's real-world width, while the same title under
        // another path keeps the user's size. A full copy form brings its own size and skips this.
        const std::string before = GetFileTitle(SplitResourcePath(TextureName()));
        if (!SetFromText(text) &&
            !platform::EqualsNoCase(GetFileTitle(SplitResourcePath(text)), before) && colorTex) {
          if (const MaterialInfo* info = colorTex->GetMaterialInfo()) size = info->sizeX;
        }
      }
      UpdateUVTransform();
      break;
    case kSizeRow:
      size = ParseFloat(text);
      UpdateUVTransform();
      break;
    case kAngleRow:
      angle = ParseFloat(text);
      UpdateUVTransform();
      break;
    case kOffsetXRow:
      offsetX = ParseFloat(text);
      UpdateUVTransform();
      break;
    case kOffsetYRow:
      offsetY = ParseFloat(text);
      UpdateUVTransform();
      break;
    // From here on the rows do not enter the UV matrix, so they store their value without
    // rebuilding it.
    case kDefaultRenderRow:
      defaultRender = ParseCInteger(text) > 0;
      break;
    case kMetallicRow:
      metallic = ParseFloat(text);
      break;
    case kRoughnessRow:
      roughness = ParseFloat(text);
      break;
    case kTransparencyRowId:
      transparency = ParseFloat(text);
      break;
    case kEmissionRow:
      emission = ParseFloat(text);
      break;
  }
  return true;
}

void ObjectMaterial::ApplyPropValues(const std::vector<Prop>& values) {
  std::string textureName;
  const int index = FindPropIndex(values, basePropId);
  if (index >= 0) textureName = values[static_cast<size_t>(index)].value;
  // The zero size is what makes UpdateUVTransform take the width of the new texture. Metallic,
  // roughness, emission and the default-render flag keep their values.
  size = angle = offsetX = offsetY = transparency = 0.0f;
  SetTexture(textureName.empty() ? DefaultWhiteMap() : GetTexture(textureName, 0), false);
  UpdateUVTransform();
}

void ObjectMaterial::Save(PersistStream& stream) const {
  // Load chooses the surface keys to read by this number, so it goes first.
  stream.WriteInt("Version", kSlotSaveVersion);
  stream.WritePath("Material", TextureName());
  stream.WriteFloat("MatSize", size);
  stream.WriteFloat("MatAngle", angle);
  stream.WriteVec2("MatOffset", offsetX, offsetY);
  stream.WriteInt("DefaultRender", defaultRender ? 1 : 0);
  std::string values;
  AppendFloatShort(values, metallic, ',');
  AppendFloatShort(values, roughness, ',');
  AppendFloatShort(values, emission);
  stream.WriteEntry("Pbr", values);
  stream.WriteFloat("Transp", transparency);
}

void ObjectMaterial::Load(PersistStream& stream) {
  int32_t version = 0;
  stream.ReadInt("Version", version);
  std::string textureName;
  if (stream.ReadString("Material", textureName)) stream.MountCustomData(textureName);
  // A missing key leaves size as it was, unlike angle and offsets, which are cleared before their
  // keys are read.
  stream.ReadFloat("MatSize", size);
  angle = 0.0f;
  stream.ReadFloat("MatAngle", angle);
  offsetX = offsetY = 0.0f;
  float x = 0.0f, y = 0.0f;
  if (stream.ReadVec2("MatOffset", x, y)) {
    offsetX = x;
    offsetY = y;
  }
  // Version 201 holds a shininess step in place of the PBR values. Lower numbers, including the 0
  // of a missing key, read neither group and keep the surface values the slot had.
  if (version == 201) {
    int32_t shininess = 0;
    stream.ReadInt("Shininess", shininess);
    roughness = RoughnessOfShininess(shininess);
    stream.ReadValue("EnableBump");
  } else if (version >= 202) {
    int32_t flag = 1;
    stream.ReadInt("DefaultRender", flag);
    defaultRender = flag > 0;
    if (stream.ReadValue("Pbr")) {
      // The current values seed the array, so a number that the scan does not fill in stays
      // unchanged.
      float values[3] = {metallic, roughness, emission};
      detail::ScanFloats(stream.value(), values, 3);
      metallic = values[0];
      roughness = values[1];
      emission = values[2];
    }
    transparency = 0.0f;
    stream.ReadFloat("Transp", transparency);
    stream.ReadValue("BumpScale");
  }
  // The texture comes after the mapping keys because the matrix needs both, and a loaded size of 0
  // can then resolve to the width of this texture.
  SetFromText(textureName);
  UpdateUVTransform();
}

std::array<float, 3> ObjectMaterial::GetEnvironment() const {
  // Percent becomes a fraction, so metallic 50 gives 0.5. Under default rendering a slot with no
  // PBR map of its own gets the program defaults, and one with a map gets factors of 1, which
  // leave the map's values unscaled.
  if (!defaultRender) return {metallic / 100.0f, roughness / 100.0f, emission / 100.0f};
  if (IsDefaultWhite(pbrTex.get())) return {kDefaultPbr[0], kDefaultPbr[1], kDefaultPbr[2]};
  return {1.0f, 1.0f, 1.0f};
}

bool GetSlotProp(std::initializer_list<const ObjectMaterial*> slots, int32_t id, std::string& value,
                 PropExtra* extra) {
  // A slot that refuses the id returns before it touches `value` or `extra`, so the request text
  // reaches the next slot intact.
  for (const ObjectMaterial* slot : slots)
    if (slot->GetProp(id, value, extra)) return true;
  return false;
}

bool SetSlotProp(std::initializer_list<ObjectMaterial*> slots, int32_t id, std::string_view text,
                 const PropExtra* extra) {
  for (ObjectMaterial* slot : slots)
    if (slot->SetProp(id, text, extra)) return true;
  return false;
}

void AddMaterialProp(int32_t id, std::string_view textureName, std::string_view libraryFolders,
                     std::string_view caption, std::string_view chooserText,
                     std::vector<Prop>& props, int32_t ownerTypeId, int32_t chooserKind) {
  PutProp(props,
          Prop(id, std::string(textureName), kTexturePropType, std::string(caption),
               std::string(libraryFolders), std::string(chooserText), ownerTypeId, chooserKind));
}

}  // namespace caldrix
