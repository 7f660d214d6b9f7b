// The key=value and binary forms of Material.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "materials/material.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "persist/textcodec.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Load accepts any version from 100 up and does not otherwise tell them apart.
constexpr uint32_t kMaterialSaveVersion = 101;
// Record sizes by version: 124 bytes for 107 and 108, 76 for 105 and 106, and 532 for 102 to 104.
// Fields sit at fixed offsets inside them, so changing a size or an offset makes stored records
// unreadable.
constexpr size_t kHeaderSize = 124;
constexpr size_t kHeader106Size = 76;
constexpr size_t kLegacyRecordSize = 532;

// Bits of the flags word in the binary header. kFlagBothSides is the opposite of `cull`; the older
// header is read for the first two only.
constexpr uint32_t kFlagBothSides = 1;
constexpr uint32_t kFlagPbr = 2;
constexpr uint32_t kFlagClamp = 4;
constexpr uint32_t kFlagNoPbrTex = 8;

// Truncates, then clamps: 0.5 gives 127, and 1.2 gives 255 instead of spilling into the
// neighbouring channel.
uint32_t PackedChannel(float value) {
  return static_cast<uint32_t>(std::clamp(static_cast<int32_t>(value * 255.0f), 0, 255));
}

// memcpy lets a field be read at any offset of a byte buffer, whatever its alignment. The bytes
// are taken in the machine's own order.
uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
float F32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void PutF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
Float4 F4(const uint8_t* p) { return {F32(p), F32(p + 4), F32(p + 8), F32(p + 12)}; }
void PutF4(uint8_t* p, const Float4& v) {
  PutF32(p, v.x);
  PutF32(p + 4, v.y);
  PutF32(p + 8, v.z);
  PutF32(p + 12, v.w);
}

// UTF-16LE code units of `text` and a terminating zero.
std::u16string WithTerminator(std::string_view text) {
  // The terminator counts towards the size, so an empty text is one unit long, not zero.
  std::u16string units = platform::Utf8ToUtf16(text);
  units.push_back(u'\0');
  return units;
}

// Reads `units` UTF-16 code units; the text ends at the first zero. The length is checked
// against what the stream holds before anything is allocated.
bool ReadUnits(DataStream& stream, uint32_t units, std::string& out, const char* what) {
  out.clear();
  if (units == 0) return true;
  // Widened to 64 bits before doubling: 0x80000000 units would otherwise wrap to 0 bytes and pass
  // the check.
  if (uint64_t{units} * 2 > stream.Remaining()) {
    LogError("Material record rejected: %s of %u characters exceeds the %llu bytes left", what,
             units, static_cast<unsigned long long>(stream.Remaining()));
    return false;
  }
  std::u16string text(units, u'\0');
  if (stream.Read(text.data(), size_t{units} * 2) != size_t{units} * 2) {
    LogError("Material record rejected: the stream ends inside its %s", what);
    return false;
  }
  // Without a zero in the text, find gives npos and min keeps the full length.
  text.resize(std::min(text.size(), text.find(u'\0')));
  out = platform::Utf16ToUtf8(text);
  return true;
}

}  // namespace

void Material::Save(PersistStream& stream) const {
  stream.WriteEntry("Version", std::to_string(kMaterialSaveVersion));
  stream.WriteString("Name", GetSaveName());
  // From the top byte down the order is w, x, y, z: the colour (1, 0, 0, 1) packs to 0xFFFF0000
  // and is written in decimal as 4294901760. Load unpacks the same order.
  const uint32_t packed = PackedChannel(color.w) << 24 | PackedChannel(color.x) << 16 |
                          PackedChannel(color.y) << 8 | PackedChannel(color.z);
  stream.WriteEntry("Color", std::to_string(packed));
  stream.WriteVec4("UVMat0", uvMat0.x, uvMat0.y, uvMat0.z, uvMat0.w);
  stream.WriteVec4("UVMat1", uvMat1.x, uvMat1.y, uvMat1.z, uvMat1.w);
  std::string values;
  AppendFloatShort(values, pbr[0], ',');
  AppendFloatShort(values, pbr[1], ',');
  AppendFloatShort(values, pbr[2]);
  stream.WriteEntry("Pbr", values);
  stream.WriteEntry("Cull", cull ? "1" : "0");
  stream.WriteEntry("Clamp", clamp ? "1" : "0");
  stream.WriteEntry("NoPbrTex", noPbrTex ? "1" : "0");
  stream.WriteEntry("ShaderParm", FormatFloatShort(shaderParm));
  // The default white texture means that there is no picture, so an empty path is stored instead
  // of its name.
  if (IsDefaultWhite(colorTex.get())) {
    stream.WriteEntry("ColorTex", "");
  } else {
    stream.WritePath("ColorTex", colorTex->name());
  }
}

void Material::Load(PersistStream& stream) {
  int32_t version = 0;
  // Without a usable version the material is left as it was. Past this point each field is reset
  // before it is read, so that values from before the load do not linger where an entry is absent.
  if (!stream.ReadInt("Version", version) || version < 100) return;
  name.clear();
  stream.ReadString("Name", name);
  uint32_t packed = 0;
  stream.ReadUInt("Color", packed);
  color = {static_cast<float>((packed >> 16) & 0xFF) / 255.0f,
           static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
           static_cast<float>(packed & 0xFF) / 255.0f, static_cast<float>(packed >> 24) / 255.0f};
  uvMat0 = {};
  stream.ReadVec4("UVMat0", uvMat0.x, uvMat0.y, uvMat0.z, uvMat0.w);
  uvMat1 = {};
  stream.ReadVec4("UVMat1", uvMat1.x, uvMat1.y, uvMat1.z, uvMat1.w);
  pbr[0] = pbr[1] = pbr[2] = 0.0f;
  if (stream.ReadValue("Pbr")) detail::ScanFloats(stream.value(), pbr, 3);
  // The value starts at 0 so that an absent key reads as false; a number above 0 counts as set.
  auto readFlag = [&stream](std::string_view key) {
    int32_t value = 0;
    stream.ReadInt(key, value);
    return value > 0;
  };
  cull = readFlag("Cull");
  clamp = readFlag("Clamp");
  noPbrTex = readFlag("NoPbrTex");
  shaderParm = 0.0f;
  stream.ReadFloat("ShaderParm", shaderParm);
  std::string path;
  if (stream.ReadString("ColorTex", path)) stream.MountCustomData(path);
  // The path is not made into a texture here but handed to ApplyNameRules, which must come last,
  // once the name and the other fields are in place. ReadBinary ends the same way.
  key = 0;
  ApplyNameRules(path, nullptr);
}

// Writes the layout that ReadBinary expects for versions 107 and 108: the header, then the name
// and the texture path in UTF-16 with their terminators. The record does not hold its version, so
// the reader's caller must know it. With `persist` the path is mapped before it is stored.
bool Material::WriteBinary(DataStream& stream, PersistStream* persist) const {
  const std::u16string nameUnits = WithTerminator(GetSaveName());
  std::string path;
  if (!IsDefaultWhite(colorTex.get())) {
    path = persist ? persist->MapCustomDataPath(colorTex->name()) : colorTex->name();
  }
  const std::u16string pathUnits = WithTerminator(path);

  // Zeroed first, so that bytes no field fills (8 to 11, 40 to 43, and from 88 on) are written as
  // zeros.
  uint8_t header[kHeaderSize] = {};
  PutU32(header, kMaterialTag);
  // Lengths are in UTF-16 units with the terminator: "Oak" is stored as 4 and takes 8 bytes.
  PutU32(header + 4, static_cast<uint32_t>(nameUnits.size()));
  PutF4(header + 12, color);
  PutF32(header + 28, pbr[0]);
  PutF32(header + 32, pbr[1]);
  PutF32(header + 36, pbr[2]);
  PutU32(header + 44, static_cast<uint32_t>(pathUnits.size()));
  // The PBR bit is set in every record written here. A culled, unclamped material with its PBR map
  // gives 2; a two-sided, clamped one gives 7.
  const uint32_t flags = (cull ? 0 : kFlagBothSides) | kFlagPbr | (clamp ? kFlagClamp : 0) |
                         (noPbrTex ? kFlagNoPbrTex : 0);
  PutU32(header + 48, flags);
  PutF4(header + 52, uvMat0);
  PutF4(header + 68, uvMat1);
  PutF32(header + 84, shaderParm);
  if (stream.Write(header, kHeaderSize) != kHeaderSize) return false;
  stream.Write(nameUnits.data(), nameUnits.size() * 2);
  stream.Write(pathUnits.data(), pathUnits.size() * 2);
  return true;
}

bool Material::ReadBinary(DataStream& stream, int32_t version, PersistStream* persist) {
  // Version 0 stands for the newest layout.
  if (version == 0) version = 108;
  std::string path;
  // Reading is wrapped in a lambda so that every failure, at whatever depth, returns to the one
  // reset below.
  auto read = [&]() -> bool {
    if (version < 102 || version > 108) {
      LogError("Material record of unknown version %d", version);
      return false;
    }
    if (version >= 107) {
      uint8_t header[kHeaderSize];
      if (stream.Read(header, kHeaderSize) != kHeaderSize) {
        LogError("Material record rejected: the stream ends inside its header");
        return false;
      }
      if (U32(header) != kMaterialTag) {
        LogError("Material record rejected: wrong tag");
        return false;
      }
      const uint32_t flags = U32(header + 48);
      cull = !(flags & kFlagBothSides);
      clamp = (flags & kFlagClamp) != 0;
      noPbrTex = (flags & kFlagNoPbrTex) != 0;
      shaderParm = F32(header + 84);
      color = F4(header + 12);
      uvMat0 = F4(header + 52);
      uvMat1 = F4(header + 68);
      // Without the bit the PBR values the material already had are kept.
      if (flags & kFlagPbr) {
        for (int i = 0; i < 3; ++i) pbr[i] = F32(header + 28 + 4 * i);
      }
      // The name precedes the path in the stream, and && keeps that order. A name that fails stops
      // the read before the path is tried.
      return ReadUnits(stream, U32(header + 4), name, "name") &&
             ReadUnits(stream, U32(header + 44), path, "texture path");
    }
    if (version >= 105) {
      uint8_t header[kHeader106Size];
      if (stream.Read(header, kHeader106Size) != kHeader106Size) {
        LogError("Material record rejected: the stream ends inside its header");
        return false;
      }
      if (U32(header) != kMaterialTag106) {
        LogError("Material record rejected: wrong tag");
        return false;
      }
      // In this older header the path length and the flags sit four bytes earlier, at 40 and 44.
      // It carries no UV rows, clamp or shader parameter, so those members keep their values.
      uint32_t flags = U32(header + 44);
      cull = !(flags & kFlagBothSides);
      color = F4(header + 12);
      if (!ReadUnits(stream, U32(header + 4), name, "name") ||
          !ReadUnits(stream, U32(header + 40), path, "texture path")) {
        return false;
      }
      // A record without a texture path has its PBR numbers used even when the bit is clear.
      if (path.empty()) flags |= kFlagPbr;
      if (flags & kFlagPbr) {
        for (int i = 0; i < 3; ++i) pbr[i] = F32(header + 28 + 4 * i);
      }
      return true;
    }
    // The oldest layout is one fixed block: the tag, 256 bytes of name from 4, 256 bytes of path
    // from 260, and the colour from 516, which ends at 532. No other member is read from it.
    uint8_t record[kLegacyRecordSize];
    if (stream.Read(record, kLegacyRecordSize) != kLegacyRecordSize) {
      LogError("Material record rejected: the stream ends inside it");
      return false;
    }
    if (U32(record) != kMaterialTagLegacy) {
      LogError("Material record rejected: wrong tag");
      return false;
    }
    const std::string& codePage = LegacyMaterialCodePage();
    name = platform::DecodeCodePage(
        std::string_view(reinterpret_cast<const char*>(record + 4), 256), codePage);
    const uint8_t* pathBytes = record + 260;
    // FF FE is the UTF-16 little-endian byte order mark. After it the 256-byte field has room for
    // 127 units (254 bytes); without it the path is in the legacy code page, like the name.
    if (pathBytes[0] == 0xFF && pathBytes[1] == 0xFE) {
      std::u16string units(127, u'\0');
      std::memcpy(units.data(), pathBytes + 2, 254);
      units.resize(std::min(units.size(), units.find(u'\0')));
      path = platform::Utf16ToUtf8(units);
    } else {
      path = platform::DecodeCodePage(
          std::string_view(reinterpret_cast<const char*>(pathBytes), 256), codePage);
    }
    color = F4(record + 516);
    return true;
  };
  if (!read()) {
    // A damaged record never leaves half a material behind.
    *this = Material();
    return false;
  }
  ApplyNameRules(path, persist);
  return true;
}

}  // namespace caldrix
