/*
 * Stores one foliage entry of the plant designer and carries its values to and from the foliage
 * slots of tree styles. InitFromStyle copies a slot into a new entry, and ApplyTo writes an entry
 * back over a slot, both moving whole Range values. Save and Load use named keys, with Load also
 * translating older file versions and bringing values inside their limits. The leaf form lives
 * twice, as the name Type that is stored and as the list position TypeIndex that ApplyTo uses, so
 * the two must be set together.
 */
#include "trees/foliageinfo.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "objects/storedvalues.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "trees/hdtreefoliage.h"
#include "trees/hdtreeplacement.h"
#include "trees/hdtreestyle.h"
#include "trees/leafformlibrary.h"
#include "trees/planteditor.h"
#include "trees/seededitor.h"

namespace caldrix {

namespace {

}  // namespace

// The ranges shared with HDTreeFoliage::DefaultPlacement have the same numbers there. Keep both in
// step, because entries and slots copy these ranges to each other.
FoliageInfo::FoliageInfo()
    : Size(MakeTreeRange(0.5f, 120.0f, 6.0f)),
      StartDist(MakeTreeRange(0.0f, 72.0f, 3.0f)),
      EndDist(MakeTreeRange(0.0f, 72.0f, 3.0f)),
      Spacing(MakeTreeRange(0.5f, 36.0f, 3.0f)),
      Yaw(MakeTreeRange(-360.0f, 360.0f, 0.0f)),
      Pitch(MakeTreeRange(-89.0f, 89.0f, 0.0f)),
      Roll(MakeTreeRange(-180.0f, 180.0f, 0.0f)),
      SunAngle(MakeTreeRange(0.0f, 90.0f, 0.0f)),
      SunAngleStrength(MakeTreeRange(0.0f, 100.0f, 0.0f)),
      Gravity(MakeTreeRange(-100.0f, 100.0f, 0.0f)),
      Probability(MakeTreeRange(0.0f, 100.0f, 100.0f)),
      CurlAngle(MakeTreeRange(-60.0f, 60.0f, 0.0f)) {}

void FoliageInfo::Save(PersistStream& stream) const {
  stream.WriteInt("Ages", Ages);
  stream.WriteUInt("Seasons", Seasons);
  // The form is stored by name, so a file still finds its form when the order of the list changes.
  stream.WriteString("Type", OneLineEntry(Type));
  stream.WritePath("Path", Texture);
  Size.Save(stream, "Size");
  StartDist.Save(stream, "StartDist");
  EndDist.Save(stream, "EndDist");
  Spacing.Save(stream, "Spacing");
  Yaw.Save(stream, "Yaw");
  Pitch.Save(stream, "Pitch");
  Roll.Save(stream, "Roll");
  SunAngle.Save(stream, "SunAngle");
  SunAngleStrength.Save(stream, "SunAngleStrength");
  Gravity.Save(stream, "Gravity");
  stream.WriteInt("Attach", Attach);
  stream.WriteInt("YawSymmetry", YawSymmetry ? 1 : 0);
  stream.WriteInt("FallInWind", FallInWind ? 1 : 0);
  // The entry has no field for these two keys; Save writes a constant 0 and Load drops what it
  // reads.
  stream.WriteInt("Smooth", 0);
  stream.WriteInt("Shininess", 0);
  Probability.Save(stream, "Probability");
  stream.WriteInt("Curl", Curl);
  CurlAngle.Save(stream, "CurlAngle");
}

void FoliageInfo::Load(PersistStream& stream, int32_t version) {
  if (version < 0) version = kVersion;
  Ages = 0;
  stream.ReadInt("Ages", Ages);
  Seasons = 0;
  stream.ReadUInt("Seasons", Seasons);
  // Drops bits that stand for no season.
  Seasons &= kAllSeasons;
  std::string text;
  if (version < 102) {
    // Older files name the form by a number: flowers or leaves.
    int32_t kind = 0;
    stream.ReadInt("Type", kind);
    Type = kind != 0 ? "flower1" : "leaf1";
  } else {
    Type.clear();
    if (stream.ReadString("Type", text)) Type = OneLineEntry(text);
  }
  Texture.clear();
  if (stream.ReadString("Path", text)) {
    stream.MountCustomData(text);
    Texture = text;
  }
  // Only the first element spells out std::pair; that fixes the list's type, so the others can be
  // plain braces.
  for (auto [range, key] : {std::pair{&Size, "Size"},
                            {&StartDist, "StartDist"},
                            {&EndDist, "EndDist"},
                            {&Spacing, "Spacing"},
                            {&Yaw, "Yaw"},
                            {&Pitch, "Pitch"},
                            {&Roll, "Roll"},
                            {&SunAngle, "SunAngle"},
                            {&SunAngleStrength, "SunAngleStrength"},
                            {&Gravity, "Gravity"}})
    range->Load(stream, key);
  Attach = 0;
  stream.ReadInt("Attach", Attach);
  Attach = std::clamp(Attach, 0, 3);
  YawSymmetry = ReadKeyFlag(stream, "YawSymmetry");
  FallInWind = ReadKeyFlag(stream, "FallInWind");
  ReadKeyFlag(stream, "Smooth");
  ReadKeyFlag(stream, "Shininess");
  Probability.Load(stream, "Probability");
  if (version >= 102) {
    Curl = 0;
    stream.ReadInt("Curl", Curl);
    Curl = std::clamp(Curl, 0, 3);
    CurlAngle.Load(stream, "CurlAngle");
  }
  // In version 100 only a stored 1 means the mature styles. A stored 2 becomes 0 here, while in
  // later versions the clamp below turns it into 1.
  if (version == 100) Ages = Ages == 1 ? 1 : 0;
  Ages = std::clamp(Ages, 0, 1);
  // Runs after the loads because a file may hold numbers outside the limits.
  for (Range* range : {&Size, &StartDist, &EndDist, &Spacing, &Yaw, &Pitch, &Roll, &SunAngle,
                       &SunAngleStrength, &Gravity, &Probability, &CurlAngle})
    ClampTreeRange(*range);
  const std::vector<std::string>& names = LeafFormNames();
  // The name is matched without regard to case, and the first match gives TypeIndex. An unknown
  // name resets both name and index, so they still agree.
  const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
    return platform::EqualsNoCase(name, Type);
  });
  if (found == names.end()) {
    Type = "Default";
    TypeIndex = 0;
  } else {
    TypeIndex = static_cast<int32_t>(found - names.begin());
  }
}

void FoliageInfo::InitFromStyle(const PlantEditor& editor) {
  // CurAgeSeason 0 to 3 are the young seasons and 4 to 7 the mature ones, so 6 picks style 1. The
  // chosen style must have at least one foliage slot, as slot 0 is read unchecked.
  const HDTreeStyle& style = editor.Style(editor.CurAgeSeason < 4 ? 0 : 1);
  const HDTreeFoliage& slot = style.foliage[0];
  Ages = 0;
  Seasons = kAllSeasons;
  Size = slot.size;
  SunAngle = slot.sunAngle;
  SunAngleStrength = slot.sunAngleStrength;
  Gravity = slot.gravity;
  StartDist = slot.placement.startDist;
  EndDist = slot.placement.endDist;
  Spacing = slot.placement.spacing;
  Yaw = slot.placement.yaw;
  Pitch = slot.placement.pitch;
  Roll = slot.placement.roll;
  Probability = slot.placement.probability;
  CurlAngle = slot.curlAngle;
  // The slot's number is brought into the 0 to 3 that Load also enforces.
  Attach = std::clamp(slot.attach, 0, 3);
  FallInWind = slot.fallInWind;
  YawSymmetry = slot.placement.yawSymmetry;
  Curl = std::clamp(slot.curl, 0, 3);
  Type = "Default";
  TypeIndex = 0;
  Texture = kNewFoliageTexture;
}

// Overwrites only what an entry holds; the slot's smooth and shininess, for instance, keep the
// style's values.
void FoliageInfo::ApplyTo(HDTreeFoliage& slot) const {
  slot.enabled = true;
  slot.texturePath = MakeRelativeDataPath(Texture);
  // Sets the slot's form index and form name in one go, falling back to form 0 when the index is
  // outside the list.
  slot.SetFoliageType(TypeIndex);
  slot.size = Size;
  slot.placement.startDist = StartDist;
  slot.placement.endDist = EndDist;
  slot.placement.spacing = Spacing;
  slot.placement.yaw = Yaw;
  slot.placement.pitch = Pitch;
  slot.placement.roll = Roll;
  slot.sunAngle = SunAngle;
  slot.sunAngleStrength = SunAngleStrength;
  slot.gravity = Gravity;
  slot.attach = Attach;
  // The end point flag is not a value of its own: it follows Attach, just as HDTreeFoliage::Load
  // derives it.
  slot.placement.useEnd = Attach > 0;
  slot.placement.yawSymmetry = YawSymmetry;
  slot.fallInWind = FallInWind;
  slot.placement.probability = Probability;
  slot.curl = Curl;
  slot.curlAngle = CurlAngle;
}

}  // namespace caldrix
