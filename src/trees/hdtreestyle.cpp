/*
 * Gives one age stage of a plant its defaults, its stored form, its falling leaves and its blend
 * with another stage. Save and Load walk the same key tables: the trunk first, then bough, branch
 * and twig, then bark and foliage. The placement of a level lies in the children of its parent
 * level, so the code for level i works on levels i and i - 1 together. Load finishes by bringing
 * the stem values it read back into their limits.
 */
#include "trees/hdtreestyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "objects/storedvalues.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr std::string_view kLevelNames[kTreeLevelCount] = {"Trunk", "Bough", "Branch", "Twig"};
// Indexed by level - 1, since the trunk has no such key.
constexpr std::string_view kAddKeys[3] = {"AddBoughs", "AddBranches", "AddTwigs"};

// Makes the key of a level's value: "Bough" and "StartDist" give "BoughStartDist".
std::string Key(std::string_view prefix, std::string_view name) {
  return std::string(prefix) + std::string(name);
}

// The trunk's ranges kept under their own keys, one after another in the file; some are the
// style's own, the rest its trunk level's.
template <class Style, class Level>
std::array<KeyedTreeRange<Level>, 10> TrunkRanges(Style& style, Level& trunk) {
  // Both Save and Load walk this array, so its order is the order in the file, and a range added
  // here is written and read alike. Renaming a key cuts off the values in existing files.
  return {{{&trunk.len, "TrunkLen"},
           {&trunk.lenScale, "TrunkLenScale"},
           {&trunk.diam, "TrunkDiam"},
           {&style.trunkSpacing, "TrunkSpacing"},
           {&style.trunkYaw, "TrunkYaw"},
           {&style.trunkPitch, "TrunkPitch"},
           {&style.trunkRoll, "TrunkRoll"},
           {&trunk.crookedness, "TrunkCrookedness"},
           {&trunk.curl, "TrunkCurl"},
           {&trunk.gravity, "TrunkGravity"}}};
}

// A bough, branch or twig level's ranges, each under the level's name and its own ending, one
// after another in the file; the placement is the one its parent level holds.
template <class Level, class Placement>
std::array<KeyedTreeRange<Level>, 13> LevelRanges(Level& level, Placement& place) {
  // These are only the endings; the caller puts the level's name before them. The probability is
  // not among them because its key comes after the level's flags.
  return {{{&place.startDist, "StartDist"},
           {&place.endDist, "EndDist"},
           {&level.len, "Len"},
           {&level.lenScale, "LenScale"},
           {&level.diam, "Diam"},
           {&place.spacing, "Spacing"},
           {&place.yaw, "Yaw"},
           {&place.pitch, "Pitch"},
           {&place.roll, "Roll"},
           {&level.curl, "Curl"},
           {&level.gravity, "Gravity"},
           {&level.crookedness, "Crookedness"},
           {&place.clusters, "Clusters"}}};
}

}  // namespace

// A new style can be drawn as it is: each level has its defaults and the first foliage slot is
// enabled with the default picture. The other slots keep their member defaults, which are disabled
// and without a picture.
HDTreeStyle::HDTreeStyle() {
  for (int i = 0; i < kTreeLevelCount; ++i)
    levels[static_cast<size_t>(i)] = HDTreeLevel::Defaults(i);
  HDTreeFoliage& first = foliage[0];
  first.enabled = true;
  first.texturePath = std::string(kDefaultFoliagePath);
}

void HDTreeStyle::Save(PersistStream& stream) const {
  stream.WriteInt("FileVersion", static_cast<int32_t>(kFileVersion));
  stream.WriteFloat("Age", age);
  stream.WriteUInt("Seed", seed);
  stream.WriteUInt("Seasons", seasons);
  stream.WriteInt("ExcludeTwigs", excludeTwigs ? 1 : 0);
  stream.WriteInt("NumTrunks", numTrunks);
  const HDTreeLevel& trunk = levels[kTrunkLevel];
  for (const auto& [range, key] : TrunkRanges(*this, trunk)) range->Save(stream, key);
  // A constant, like the Wind key of each lower level; Load reads these keys and drops their
  // values.
  stream.WriteInt("TrunkWind", 0);
  for (int i = kBoughLevel; i < kTreeLevelCount; ++i) {
    const std::string_view name = kLevelNames[i];
    const HDTreeLevel& level = levels[static_cast<size_t>(i)];
    // The placement of this level is held by its parent level.
    const HDTreePlacement& place = levels[static_cast<size_t>(i - 1)].children;
    stream.WriteInt(kAddKeys[i - 1], place.add ? 1 : 0);
    stream.WriteInt(Key(name, "UseEnd"), place.useEnd ? 1 : 0);
    stream.WriteInt(Key(name, "YawSymmetry"), place.yawSymmetry ? 1 : 0);
    for (const auto& [range, suffix] : LevelRanges(level, place))
      range->Save(stream, Key(name, suffix));
    stream.WriteInt(Key(name, "Wind"), 0);
    stream.WriteInt(Key(name, "LocalCurl"), level.localCurl ? 1 : 0);
    stream.WriteInt(Key(name, "LocalGravity"), level.localGravity ? 1 : 0);
    stream.WriteInt(Key(name, "AutoScaleDiam"), level.autoScaleDiam ? 1 : 0);
    place.probability.Save(stream, Key(name, "Probability"));
  }
  stream.WritePath("Bark", barkPath);
  stream.WriteFloat("BarkSize", barkSize);
  stream.WriteFloat("BarkAngle", barkAngle);
  stream.WriteVec2("BarkOffset", barkOffset[0], barkOffset[1]);
  stream.WriteInt("BarkShininess", barkShininess);
  for (const HDTreeFoliage& slot : foliage) slot.Save(stream);
}

bool HDTreeStyle::Load(PersistStream& stream) {
  uint32_t fileVersion = 0;
  // The presence of this key alone decides the return value. The rest of the function still runs
  // without it, so a caller that gets false must drop the style, as HDTreeSeed::Read does.
  const bool present = stream.ReadUInt("FileVersion", fileVersion);
  age = 0.0f;
  stream.ReadFloat("Age", age);
  seed = 0;
  stream.ReadUInt("Seed", seed);
  seasons = 0;
  stream.ReadUInt("Seasons", seasons);
  // A run-time switch: whatever the file says, a loaded style grows its twigs.
  ReadKeyFlag(stream, "ExcludeTwigs");
  excludeTwigs = false;
  numTrunks = 0;
  stream.ReadInt("NumTrunks", numTrunks);
  HDTreeLevel& trunk = levels[kTrunkLevel];
  for (const auto& [range, key] : TrunkRanges(*this, trunk)) range->Load(stream, key);
  ReadKeyFlag(stream, "TrunkWind");
  for (int i = kBoughLevel; i < kTreeLevelCount; ++i) {
    const std::string_view name = kLevelNames[i];
    HDTreeLevel& level = levels[static_cast<size_t>(i)];
    HDTreePlacement& place = levels[static_cast<size_t>(i - 1)].children;
    place.add = ReadKeyFlag(stream, kAddKeys[i - 1]);
    place.useEnd = ReadKeyFlag(stream, Key(name, "UseEnd"));
    place.yawSymmetry = ReadKeyFlag(stream, Key(name, "YawSymmetry"));
    for (const auto& [range, suffix] : LevelRanges(level, place))
      range->Load(stream, Key(name, suffix));
    ReadKeyFlag(stream, Key(name, "Wind"));
    level.localCurl = ReadKeyFlag(stream, Key(name, "LocalCurl"));
    level.localGravity = ReadKeyFlag(stream, Key(name, "LocalGravity"));
    level.autoScaleDiam = ReadKeyFlag(stream, Key(name, "AutoScaleDiam"));
    place.probability.Load(stream, Key(name, "Probability"));
  }
  // Files before version 104 stored the pitch of side-alternating branches and twigs mirrored.
  if (fileVersion < kFileVersion) {
    // The children of the bough level are the branches, and those of the branch level the twigs.
    // The pitch of the boughs themselves, held by the trunk, is not turned. This comes before the
    // clamping below, so the inverted values are limited too.
    if (levels[kBoughLevel].children.yawSymmetry) levels[kBoughLevel].children.pitch.Invert();
    if (levels[kBranchLevel].children.yawSymmetry) levels[kBranchLevel].children.pitch.Invert();
  }
  // The generator needs at least one trunk, so a count of zero or less becomes 1.
  numTrunks = std::clamp(numTrunks, 1, kMaxTrunks);
  // The file has no keys for these trunk flags, so they are set here. The trunk has no parent stem
  // whose position or diameter it could follow.
  trunk.localCurl = true;
  trunk.localGravity = true;
  trunk.autoScaleDiam = false;
  std::string bark;
  if (stream.ReadString("Bark", bark)) {
    // The path goes to the stream as it was stored, before it is made relative to the data folder.
    stream.MountCustomData(bark);
    barkPath = MakeRelativeDataPath(bark);
  } else {
    barkPath = std::string(kDefaultBarkPath);
  }
  barkSize = 0.0f;
  stream.ReadFloat("BarkSize", barkSize);
  barkAngle = 0.0f;
  stream.ReadFloat("BarkAngle", barkAngle);
  barkOffset[0] = barkOffset[1] = 0.0f;
  stream.ReadVec2("BarkOffset", barkOffset[0], barkOffset[1]);
  stream.ReadInt("BarkShininess", barkShininess);
  for (HDTreeFoliage& slot : foliage) slot.Load(stream);

  // A value that is not finite becomes 0. Age and bark size may not be negative either, while the
  // angle and offsets keep their sign.
  age = std::max(FiniteOr(age, 0.0f), 0.0f);
  barkSize = std::max(FiniteOr(barkSize, 0.0f), 0.0f);
  barkAngle = FiniteOr(barkAngle, 0.0f);
  barkOffset[0] = FiniteOr(barkOffset[0], 0.0f);
  barkOffset[1] = FiniteOr(barkOffset[1], 0.0f);
  // These four ranges belong to the style and not to its trunk level, so the level loop after this
  // one does not reach them.
  for (Range* range : {&trunkSpacing, &trunkYaw, &trunkPitch, &trunkRoll}) ClampTreeRange(*range);
  for (HDTreeLevel& level : levels) level.ClampValues();
  return present;
}

// Gives one model for each slot that is enabled and falls in wind, in slot order. Slots whose form
// gives no model are left out, so the list can be shorter than the number of such slots. The
// models are shared with the slots, which make them on first use; that is why the method is not
// const.
std::vector<std::shared_ptr<Model>> HDTreeStyle::GetFallingLeafModels() {
  std::vector<std::shared_ptr<Model>> leaves;
  for (HDTreeFoliage& slot : foliage) {
    if (!slot.enabled || !slot.fallInWind) continue;
    if (std::shared_ptr<Model> leaf = slot.GetLeafModel()) leaves.push_back(std::move(leaf));
  }
  return leaves;
}

// Expects dst to start as a copy of a: age, seasons, seed and bark are not written here, and the
// foliage slots rely on it up to a factor of 0.5.
void HDTreeStyle::Blend(HDTreeStyle& dst, const HDTreeStyle& a, const HDTreeStyle& b,
                        float factor) {
  const float trunks =
      static_cast<float>(a.numTrunks) + static_cast<float>(b.numTrunks - a.numTrunks) * factor;
  // The count steps at the rounding points: from 1 to 4 trunks, a factor of 0.25 gives 1.75, so 2
  // trunks, and 0.5 gives 2.5, so 3. The clamp also covers a factor outside 0..1.
  dst.numTrunks = std::clamp(static_cast<int32_t>(std::round(trunks)), 1, kMaxTrunks);
  dst.trunkSpacing.Interpolate(a.trunkSpacing, b.trunkSpacing, factor);
  dst.trunkYaw.Interpolate(a.trunkYaw, b.trunkYaw, factor);
  dst.trunkPitch.Interpolate(a.trunkPitch, b.trunkPitch, factor);
  dst.trunkRoll.Interpolate(a.trunkRoll, b.trunkRoll, factor);
  for (size_t i = 0; i < dst.levels.size(); ++i)
    HDTreeLevel::Blend(dst.levels[i], a.levels[i], b.levels[i], factor);
  for (size_t i = 0; i < dst.foliage.size(); ++i) {
    HDTreeFoliage& slot = dst.foliage[i];
    const HDTreeFoliage& from = a.foliage[i];
    const HDTreeFoliage& to = b.foliage[i];
    // Form, picture, curl and flags cannot be mixed, so the whole slot changes over past the
    // middle; at exactly 0.5 it is still that of a. The ranges below are then interpolated from
    // both sides, so the leaf size does not jump with it. The curl angle is not among them and
    // changes over with the slot.
    if (factor > 0.5f) slot = to;
    slot.size.Interpolate(from.size, to.size, factor);
    slot.sunAngle.Interpolate(from.sunAngle, to.sunAngle, factor);
    slot.sunAngleStrength.Interpolate(from.sunAngleStrength, to.sunAngleStrength, factor);
    slot.gravity.Interpolate(from.gravity, to.gravity, factor);
    HDTreePlacement::Blend(slot.placement, from.placement, to.placement, factor);
  }
}

}  // namespace caldrix
