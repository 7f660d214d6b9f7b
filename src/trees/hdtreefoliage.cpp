#include "trees/hdtreefoliage.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "trees/leafformlibrary.h"
#include "trees/treetextures.h"

namespace caldrix {

namespace {

// The longest form name a file keeps.
constexpr size_t kMaxFormNameLength = 32668;

bool ReadSlotFlag(PersistStream& stream, std::string_view key) {
  int32_t value = 0;
  return stream.ReadInt(key, value) && value > 0;
}

}  // namespace

HDTreePlacement HDTreeFoliage::DefaultPlacement() {
  HDTreePlacement p;
  p.startDist = MakeTreeRange(0.0f, 72.0f, 3.0f);
  p.endDist = MakeTreeRange(0.0f, 72.0f, 3.0f);
  p.spacing = MakeTreeRange(0.5f, 36.0f, 3.0f);
  p.yaw = MakeTreeRange(-360.0f, 360.0f, 0.0f);
  p.pitch = MakeTreeRange(-89.0f, 89.0f, 0.0f);
  p.roll = MakeTreeRange(-180.0f, 180.0f, 0.0f);
  p.clusters = MakeTreeRange(0.0f, 0.0f, 0.0f);
  p.probability = MakeTreeRange(0.0f, 100.0f, 100.0f);
  return p;
}

void HDTreeFoliage::Save(PersistStream& stream) const {
  stream.WriteInt("FoliageEnabled", enabled ? 1 : 0);
  stream.WritePath("FoliagePath", texturePath);
  size.Save(stream, "FoliageSize");
  placement.startDist.Save(stream, "FoliageStartDist");
  placement.endDist.Save(stream, "FoliageEndDist");
  placement.spacing.Save(stream, "FoliageSpacing");
  placement.yaw.Save(stream, "FoliageYaw");
  placement.pitch.Save(stream, "FoliagePitch");
  placement.roll.Save(stream, "FoliageRoll");
  sunAngle.Save(stream, "SunAngle");
  sunAngleStrength.Save(stream, "SunAngleStrength");
  gravity.Save(stream, "FoliageGravity");
  stream.WriteInt("UseEndpoint", placement.useEnd ? 1 : 0);
  stream.WriteInt("YawSymmetry", placement.yawSymmetry ? 1 : 0);
  stream.WriteInt("Attach", attach);
  stream.WriteInt("FallInWind", fallInWind ? 1 : 0);
  stream.WriteInt("Smooth", smooth ? 1 : 0);
  stream.WriteInt("Shininess", shininess);
  placement.probability.Save(stream, "FoliageProbability");
  const std::vector<std::string>& names = LeafFormNames();
  std::string name = formIndex >= 0 && static_cast<size_t>(formIndex) < names.size()
                         ? names[static_cast<size_t>(formIndex)]
                         : std::string("Default");
  name = name.substr(0, std::min(name.find_first_of("\r\n"), kMaxFormNameLength));
  stream.WriteString("FoliageType", name);
  stream.WriteInt("Curl", curl);
  curlAngle.Save(stream, "CurlAngle");
}

void HDTreeFoliage::Load(PersistStream& stream) {
  enabled = ReadSlotFlag(stream, "FoliageEnabled");
  std::string path;
  if (stream.ReadString("FoliagePath", path)) {
    stream.MountCustomData(path);
  } else {
    path.clear();
  }
  size.Load(stream, "FoliageSize");
  placement.startDist.Load(stream, "FoliageStartDist");
  placement.endDist.Load(stream, "FoliageEndDist");
  placement.spacing.Load(stream, "FoliageSpacing");
  placement.yaw.Load(stream, "FoliageYaw");
  placement.pitch.Load(stream, "FoliagePitch");
  placement.roll.Load(stream, "FoliageRoll");
  sunAngle.Load(stream, "SunAngle");
  sunAngleStrength.Load(stream, "SunAngleStrength");
  gravity.Load(stream, "FoliageGravity");
  ReadSlotFlag(stream, "UseEndpoint");
  placement.yawSymmetry = ReadSlotFlag(stream, "YawSymmetry");
  attach = 0;
  stream.ReadInt("Attach", attach);
  attach = std::clamp(attach, 0, 3);
  fallInWind = ReadSlotFlag(stream, "FallInWind");
  smooth = ReadSlotFlag(stream, "Smooth");
  stream.ReadInt("Shininess", shininess);
  placement.probability.Load(stream, "FoliageProbability");
  std::string name;
  if (!stream.ReadString("FoliageType", name)) name = "Default";
  curl = 0;
  stream.ReadInt("Curl", curl);
  curl = std::clamp(curl, 0, 3);
  curlAngle.Load(stream, "CurlAngle");
  // The end point carries leaves exactly when the attachment names it.
  placement.useEnd = attach > 0;
  SetFoliageType(FindLeafFormIndex(name));
  texturePath = MakeRelativeDataPath(path);
  for (Range* range : {&size, &sunAngle, &sunAngleStrength, &gravity, &curlAngle})
    ClampTreeRange(*range);
  placement.ClampValues();
}

void HDTreeFoliage::SetFoliageType(int32_t index) {
  const std::vector<std::string>& names = LeafFormNames();
  if (index < 0 || static_cast<size_t>(index) >= names.size()) index = 0;
  formIndex = index;
  formName = names.empty() ? std::string("Default") : names[static_cast<size_t>(index)];
}

Texture* HDTreeFoliage::GetTextureOrDefault() const {
  if (enabled && !texturePath.empty()) return GetTreeTexture(texturePath);
  return GetTreeTexture({});
}

}  // namespace caldrix
