/*
 * Keeps a deck's outline and style, shows them as property rows, saves and loads them, and answers
 * where on its edge stairs hang. Loading, property changes and point edits mark the deck dirty;
 * Update then refreshes the outline and marks the stairs, and outside a running change Rebuild has
 * DeckBuilder make the meshes and gives them their materials. Stairs are held as references and
 * resolved through the object table before use. Edge queries share a cached outline that Update
 * marks stale, and stairs keep a point id and a fraction along the edge, which PlaceOnEdge turns
 * back into a position.
 */
#include "decks/deck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "decks/deckbuilder.h"
#include "decks/deckpage.h"
#include "decks/deckstairs.h"
#include "decks/postlists.h"
#include "decks/railingstyle.h"
#include "decks/railprofiles.h"
#include "decks/stylefiles.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/fieldrows.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/pivotmoves.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "outline/bsp2d.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/filekinds.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"
#include "view/snap/snapengine.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kOptionsText = 6229;
constexpr uint32_t kStyleText = 8313;
constexpr uint32_t kElevationText = 6289;
constexpr uint32_t kBoardDirText = 6251;
constexpr uint32_t kToggleRailingText = 6514;
constexpr uint32_t kSaveStyleText = 6368;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kCurveTypesText = 6121;
constexpr uint32_t kMaterialGroupText = 6227;
constexpr uint32_t kMaterialCaptionText = 6321;
constexpr uint32_t kInfoText = 1928;
constexpr uint32_t kAreaText = 6248;
constexpr uint32_t kPerimeterText = 6358;

constexpr std::string_view kSkirtingFolders =
    "#material,data\\deck_fence\\,data\\deck_fence\\board\\,data\\building\\wall\\,"
    "data\\building\\wall2\\,data\\deck_fence\\lattice\\";
// Flags of the deck: shadows, grass and snow blocking, absolute height, materials list.
constexpr uint32_t kDeckFlags = 0x905406u;

// Counts the decks constructed so far and does not go down when one is destroyed, so a later deck
// does not reuse the number in an earlier one's model names: deck1 and selrailing1, then deck2 and
// selrailing2.
int g_deckModels = 0;

// What the deck's update marks its stairs with, so that they do not mark the deck back.
constexpr uint32_t kStairsMark = 2;

// A number of a row: `missing` when absent or no finite number; one outside the row's range
// is clamped into it. Either fault is damage to the file (PersistStream::ReadFloat).
float ReadNumber(PersistStream& stream, std::string_view key, float missing,
                 float minimum = -std::numeric_limits<float>::max(),
                 float maximum = std::numeric_limits<float>::max()) {
  float value = missing;
  stream.ReadFloat(key, value, minimum, maximum);
  return value;
}

void SetupSlot(ObjectMaterial& slot, int32_t base, std::string_view folders,
               std::string_view texture) {
  SetUpDeckingSlot(slot, Deck::TypeId, base, kMaterialCaptionText, folders, texture);
}

Prop StyleRow(const std::string& style) {
  return StyleFileRow(Deck::kStyleRow, kStyleText, Deck::kStyleFolder, style);
}

std::string StylePathOf(const std::string& text) { return StyleFilePath(Deck::kStyleFolder, text); }

Prop ElevationRow(float value) {
  return Prop::MakeFloat(Deck::kElevationRow, 1, value, 2, -Deck::kMaxElevation,
                         Deck::kMaxElevation, GetResString(kElevationText), 10.0f, 360.0f);
}

Prop FloatRow(int32_t id, float value, uint32_t caption, int32_t decimals, float minimum,
              float maximum, int32_t unit = 1) {
  return Prop::MakeFloat(id, unit, value, decimals, minimum, maximum, GetResString(caption));
}

Prop GroupRow(int32_t id, uint32_t caption, bool open) {
  return Prop(id, GetResString(caption), Prop::kGroup, open ? "1" : "0", "Deck");
}

}  // namespace

// The style and elevation rows put here are the ones InitFromPoints reads back by id for a new
// deck, which therefore starts 24 inches up unless the template has been changed.
void Deck::BuildPropTemplate() {
  std::vector<Prop>* props =
      StartKindTemplate(TypeId, MakeTemplateTitle(GetResString(kLabelText), kTitleRow));
  if (!props) return;
  props->push_back(GroupRow(kOptionsGroupRow, kOptionsText, true));
  props->push_back(StyleRow(std::string(kDefaultStyle)));
  props->push_back(ElevationRow(24.0f));
  props->emplace_back(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle);
  props->emplace_back(kShapeOptionsRow, "", Prop::kShapeOptions);
  RegisterPropTemplate(TypeId, props);
}

float ClampStyleValue(float value, float minimum, float maximum) {
  // The test has to come before the clamp, because comparisons with NaN are false and std::clamp
  // would hand the NaN back. An infinite value also becomes the minimum, not the nearer limit.
  if (!std::isfinite(value)) return minimum;
  return std::clamp(value, minimum, maximum);
}

Deck::Deck(const ObjectRef& handle)
    : RailedOutline(handle, "deck" + std::to_string(g_deckModels + 1),
                    "selrailing" + std::to_string(g_deckModels + 1), kLabelText) {
  ++g_deckModels;
  outline.allowHoles = true;
  outline.segmentData = true;

  DeckingLook.basePropId = kDeckingLookRow;
  SetupSlot(DeckingLook.perspective, kDeckingLookRow + ViewMaterial::kPerspectiveBase,
            kDeckingFolders, kDefaultTexture);
  SetupSlot(DeckingLook.plan, kDeckingLookRow + ViewMaterial::kPlanBase, kDeckingFolders,
            kDefaultTexture);
  // The plan slot differs from the other slots in these two values, so they are set after
  // SetupSlot, which writes 2 and 3 there.
  DeckingLook.plan.chooserKind = 3;
  DeckingLook.plan.optionBits = 1;
  SetupSlot(RailPostMaterial, kRailPostMaterialRow, kDeckingFolders, kDefaultTexture);
  SetupSlot(TopRailMaterial, kTopRailMaterialRow, kDeckingFolders, kDefaultTexture);
  SetupSlot(BottomRailMaterial, kBottomRailMaterialRow, kDeckingFolders, kDefaultTexture);
  SetupSlot(FasciaMaterial, kFasciaMaterialRow, kDeckingFolders, kDefaultTexture);
  SetupSlot(SkirtingMaterial, kSkirtingMaterialRow, kSkirtingFolders, kSkirtingTexture);
  flags |= kDeckFlags;
}

Deck::~Deck() = default;

// A new deck takes its style and elevation from the template rows; a missing row means no style
// and elevation 0. The style file is read through LoadStyle after Style is set, and with an empty
// Style the fields keep the values they had.
void Deck::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  const int style = FindPropIndex(props, kStyleRow);
  Style = style >= 0 ? StylePathOf(props[static_cast<size_t>(style)].value) : std::string();
  const int elevation = FindPropIndex(props, kElevationRow);
  Elevation = elevation >= 0 ? RowValueRaw(props[static_cast<size_t>(elevation)].value) : 0.0f;
  outline.SetFromPoints(Matrix::Identity, points, types, true);
  outline.SetPointData(0, 1.0f, true);
  if (!Style.empty()) LoadStyle();
  MarkDirty(kDirtyFull);
}

void Deck::TakeShape(const Shape& shape, int32_t sourceTypeId, const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  // Set again after the copy, so that the outline has both settings whatever the source shape had;
  // Load does the same after reading the curves.
  outline.allowHoles = true;
  outline.segmentData = true;
  if (!outline.curves.empty()) outline.curves[0]->closed = true;
  // Point data is set afresh for a shape from another kind of object, while the data of another
  // deck's shape is kept.
  if (sourceTypeId != TypeId) outline.SetPointData(0, 1.0f, true);
  // An empty list leaves Style and Elevation as they are. A list that lacks one of the rows resets
  // that value, to an empty style or to 0.
  if (!values.empty()) {
    const int style = FindPropIndex(values, kStyleRow);
    Style = style >= 0 ? StylePathOf(values[static_cast<size_t>(style)].value) : std::string();
    const int elevation = FindPropIndex(values, kElevationRow);
    Elevation = elevation >= 0 ? RowValueRaw(values[static_cast<size_t>(elevation)].value) : 0.0f;
    if (!Style.empty()) LoadStyle();
  }
  MarkDirty(kDirtyFull);
}

// ---- Persistence ----------------------------------------------------------------------

void Deck::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WritePath("Style", Style);
  stream.WriteFloat("Elevation", Elevation);
  stream.WriteInt("AddJoists", AddJoists ? 1 : 0);
  stream.WriteInt("AddFootings", AddFootings ? 1 : 0);
  stream.WriteInt("AddPostsBeams", AddPostsBeams ? 1 : 0);
  stream.WriteInt("HideDecking", HideDecking ? 1 : 0);
  // The style's values go into the deck's own record as well as its path, so Load restores the
  // deck through ReadStyle without opening the style file.
  WriteStyle(stream);
  outline.SaveCurves(stream);
}

void Deck::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  std::string style;
  // Without this row the deck keeps the Style it had.
  if (stream.ReadString("Style", style)) {
    Style = style;
    stream.MountCustomData(style);
  }
  Elevation = ReadNumber(stream, "Elevation", 0.0f, -kMaxElevation, kMaxElevation);
  AddJoists = ReadDeckFlag(stream, "AddJoists", true);
  AddFootings = ReadDeckFlag(stream, "AddFootings", true);
  AddPostsBeams = ReadDeckFlag(stream, "AddPostsBeams", true);
  HideDecking = ReadDeckFlag(stream, "HideDecking", false);
  ReadStyle(stream);
  outline.LoadCurves(stream);
  outline.allowHoles = true;
  outline.segmentData = true;
  MarkDirty(kDirtyFull);
}

void Deck::WriteStyle(PersistStream& stream) const {
  auto writeBool = [&stream](std::string_view key, bool value) {
    stream.WriteInt(key, value ? 1 : 0);
  };
  // Caps and trims are stored by name and looked up again by ReadStyle, so a changed order in the
  // list does not change the deck. An index outside the list is written as an empty name.
  auto listName = [](ModelListMgr& list, int32_t index) {
    const std::vector<std::string>& names = list.names();
    return index >= 0 && static_cast<size_t>(index) < names.size()
               ? CleanStyleString(names[static_cast<size_t>(index)])
               : std::string();
  };
  stream.WriteInt("Version", kStyleVersion);
  stream.WriteFloat("FasciaHeight", FasciaHeight);
  stream.WriteFloat("BoardDir", BoardDir);
  stream.WriteFloat("BalusterWidth", BalusterWidth);
  stream.WriteFloat("TopRailHeight", TopRailHeight);
  stream.WriteFloat("BalusterSpacing", BalusterSpacing);
  stream.WriteString("CapStyle", listName(PostCapMgr::Get(), CapStyle));
  writeBool("DefaultRailPosts", DefaultRailPosts);
  stream.WriteFloat("RailPostSize", RailPostSize);
  stream.WriteFloat("RailPostSpacing", RailPostSpacing);
  writeBool("RailPostInside", RailPostInside);
  writeBool("DefaultTopRail", DefaultTopRail);
  stream.WriteInt("TopRailIndex", TopRailIndex);
  writeBool("AddTopRail", AddTopRail);
  writeBool("DefaultBottomRail", DefaultBottomRail);
  stream.WriteInt("BottomRailIndex", BottomRailIndex);
  stream.WriteFloat("BottomRailOffset", BottomRailOffset);
  writeBool("AddBottomRail", AddBottomRail);
  writeBool("AddSupportBlocks", AddSupportBlocks);
  writeBool("DefaultBalusters", DefaultBalusters);
  stream.WritePath("BalusterModel", BalusterModel);
  // BalusterWidth, BalusterSpacing and FasciaHeight are written twice. ReadStyle reads them twice
  // in the same places, so the two methods have to be changed together.
  stream.WriteFloat("BalusterWidth", BalusterWidth);
  stream.WriteFloat("BalusterSpacing", BalusterSpacing);
  writeBool("DefaultFascia", DefaultFascia);
  stream.WriteFloat("FasciaHeight", FasciaHeight);
  writeBool("DefaultFrame", DefaultFrame);
  stream.WritePath("FrameTexture", FrameTexture);
  writeBool("AddSkirting", AddSkirting);
  writeBool("AutoSkirtingHeight", AutoSkirtingHeight);
  stream.WriteFloat("SkirtingHeight", SkirtingHeight);
  writeBool("AddSkirtingTrim", AddSkirtingTrim);
  // The stored colour has red and blue exchanged against the field; ReadStyle exchanges them back.
  stream.WriteUInt("SkirtingTrimColor", SwapRedBlue(SkirtingTrimColor));
  stream.WriteString("PostTrimStyle", listName(GetPostTrimList(), PostTrimStyle));
  DeckingLook.Save(stream);
  FasciaMaterial.Save(stream);
  SkirtingMaterial.Save(stream);
  RailPostMaterial.Save(stream);
  TopRailMaterial.Save(stream);
  BottomRailMaterial.Save(stream);
}

// Fills the style fields from a stream, either the deck's own record or a style file. A missing
// row gives its default instead of leaving the old value, so a style replaces the previous one
// completely. The reads follow the order in which WriteStyle writes.
void Deck::ReadStyle(PersistStream& stream) {
  const std::string oldTexture(kDefaultTexture);
  int32_t version = 0;
  if (stream.ReadValue("Version")) version = RowValueWhole(stream.value());
  FasciaHeight = ReadNumber(stream, "FasciaHeight", 9.5f);
  BoardDir = ReadNumber(stream, "BoardDir", 0.0f);
  BalusterWidth = ReadNumber(stream, "BalusterWidth", 1.5f);
  TopRailHeight = ReadNumber(stream, "TopRailHeight", 36.0f);
  BalusterSpacing = ReadNumber(stream, "BalusterSpacing", 4.0f);
  const std::string capName = CleanStyleString(ReadDeckText(stream, "CapStyle", kDefaultCap));
  DefaultRailPosts = ReadDeckFlag(stream, "DefaultRailPosts", true);
  const std::string postTexture = ReadDeckText(stream, "RailPostTexture", oldTexture);
  // A missing size or spacing reads as 0 here, and the clamps near the end raise it to the
  // minimum.
  RailPostSize = ReadNumber(stream, "RailPostSize", 0.0f, kMinPostSize, kMaxPostSize);
  RailPostSpacing = ReadNumber(stream, "RailPostSpacing", 0.0f, kMinPostSpacing, kMaxPostSpacing);
  RailPostInside = ReadDeckFlag(stream, "RailPostInside", false);
  DefaultTopRail = ReadDeckFlag(stream, "DefaultTopRail", true);
  const std::string topTexture = ReadDeckText(stream, "TopRailTexture", oldTexture);
  TopRailIndex = stream.ReadValue("TopRailIndex") ? RowValueWhole(stream.value()) : 0;
  AddTopRail = ReadDeckFlag(stream, "AddTopRail", true);
  DefaultBottomRail = ReadDeckFlag(stream, "DefaultBottomRail", true);
  const std::string bottomTexture = ReadDeckText(stream, "BottomRailTexture", oldTexture);
  BottomRailIndex = stream.ReadValue("BottomRailIndex") ? RowValueWhole(stream.value()) : 0;
  BottomRailOffset = ReadNumber(stream, "BottomRailOffset", 4.0f);
  AddBottomRail = ReadDeckFlag(stream, "AddBottomRail", true);
  AddSupportBlocks = ReadDeckFlag(stream, "AddSupportBlocks", true);
  DefaultBalusters = ReadDeckFlag(stream, "DefaultBalusters", true);
  const std::string baluster = ReadDeckText(stream, "BalusterModel", kDefaultBaluster);
  // The value from the first read serves as the default, so a stream that has the row just once
  // still gives the right width.
  BalusterWidth = ReadNumber(stream, "BalusterWidth", BalusterWidth);
  BalusterSpacing = ReadNumber(stream, "BalusterSpacing", BalusterSpacing);
  DefaultFascia = ReadDeckFlag(stream, "DefaultFascia", true);
  FasciaHeight = ReadNumber(stream, "FasciaHeight", FasciaHeight);
  DefaultFrame = ReadDeckFlag(stream, "DefaultFrame", false);
  const std::string frame = ReadDeckText(stream, "FrameTexture", kDefaultTexture);
  AddSkirting = ReadDeckFlag(stream, "AddSkirting", false);
  AutoSkirtingHeight = ReadDeckFlag(stream, "AutoSkirtingHeight", true);
  SkirtingHeight = ReadNumber(stream, "SkirtingHeight", 36.0f, 6.0f, 360.0f);
  AddSkirtingTrim = ReadDeckFlag(stream, "AddSkirtingTrim", true);
  SkirtingTrimColor = 0xFFFFFFFFu;
  if (stream.ReadValue("SkirtingTrimColor"))
    SkirtingTrimColor = SwapRedBlue(static_cast<uint32_t>(ParseCInteger(stream.value())));
  const std::string trimName = CleanStyleString(ReadDeckText(stream, "PostTrimStyle", kDefaultCap));
  DeckingLook.Load(stream);
  FasciaMaterial.Load(stream);
  SkirtingMaterial.Load(stream);
  RailPostMaterial.Load(stream);
  TopRailMaterial.Load(stream);
  BottomRailMaterial.Load(stream);
  // Styles before kStyleVersion name the rail textures as plain text. These are applied after the
  // slots' own Load, so that the text decides how the rails look.
  if (version < kStyleVersion) {
    RailPostMaterial.SetFromText(postTexture);
    TopRailMaterial.SetFromText(topTexture);
    BottomRailMaterial.SetFromText(bottomTexture);
  }
  for (const std::string* path : {&postTexture, &topTexture, &bottomTexture, &baluster, &frame})
    stream.MountCustomData(*path);
  FrameTexture = frame;
  BalusterModel = baluster;

  // Values the rows limit are brought back into range: a post spacing of 0 would lay posts
  // without end, a size of 0 divide by nothing.
  RailPostSize = ClampStyleValue(RailPostSize, kMinPostSize, kMaxPostSize);
  RailPostSpacing = ClampStyleValue(RailPostSpacing, kMinPostSpacing, kMaxPostSpacing);
  BalusterWidth = ClampStyleValue(BalusterWidth, 0.25f, 24.0f);
  BalusterSpacing = ClampStyleValue(BalusterSpacing, 1.5f, 24.0f);
  FasciaHeight = ClampStyleValue(FasciaHeight, 2.0f, 120.0f);
  SkirtingHeight = ClampStyleValue(SkirtingHeight, 6.0f, 360.0f);

  // The counterpart of listName in WriteStyle: names become positions in the lists as they are
  // now.
  CapStyle = PostCapMgr::Get().GetIndexOf(capName);
  PostTrimStyle = GetPostTrimList().GetIndexOf(trimName);
}

// ---- Properties -----------------------------------------------------------------------

void Deck::GetProps(std::vector<Prop>& props) {
  // The title goes in only when the list is still empty. The ids used below must match those in
  // GetProp, SetProp and the field tables, or a row would show a value that cannot be read back or
  // set.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kEditTitleText, kLabelText), Prop::kTitle);
  PutProp(props, GroupRow(kOptionsGroupRow, kOptionsText, true));
  PutProp(props, StyleRow(Style));
  PutProp(props, ElevationRow(Elevation));
  PutProp(props, FloatRow(kBoardDirRow, BoardDir, kBoardDirText, 0, 0.0f, 359.0f, 3));
  PutProp(props, Prop(kToggleRailingRow, GetResString(kToggleRailingText), Prop::kToggle, "0,2"));
  PutProp(props, Prop(kSaveStyleRow, GetResString(kSaveStyleText), Prop::kButton, "1,2"));
  PutProp(props, Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kCurveTypesText)));
  PutProp(props, GroupRow(21, kMaterialGroupText, false));
  DeckingLook.ListProps(props);
  PutProp(props, GroupRow(46, 8386, false));
  PutProp(props, CaptionedCheckRow(47, DefaultFrame, 8387));
  // The frame has a single texture path instead of a material slot, so row 48 is handled by hand
  // in GetProp and SetProp.
  AddMaterialProp(48, FrameTexture, "#material,data\\deck_fence\\",
                  GetResString(kMaterialCaptionText), GetResString(Deck::kDeckingChooserText),
                  props, TypeId, 1);
  PutProp(props, CaptionedCheckRow(49, AddJoists, 8358));
  PutProp(props, CaptionedCheckRow(50, AddPostsBeams, 6564));
  PutProp(props, CaptionedCheckRow(51, AddFootings, 8393));
  PutProp(props, CaptionedCheckRow(52, HideDecking, 6599));
  PutProp(props, GroupRow(53, 8365, false));
  PutProp(props, CaptionedCheckRow(54, DefaultRailPosts, 8366));
  RailPostMaterial.GetProps(props);
  PutProp(props, Prop(65, "", Prop::kDivider));
  // The list runs the other way round from the field: entry 0 means inside, entry 1 not inside.
  // GetProp and SetProp turn it the same way.
  PutProp(props, Prop::MakeInt(70, RailPostInside ? 0 : 1, Prop::kListBox,
                               GetResString(8380) + "," + GetResString(8381)));
  PutProp(props, PostCapRow(68, CapStyle));
  PutProp(props, PostTrimRow(69, PostTrimStyle));
  PutProp(props, FloatRow(66, RailPostSize, 8405, 2, kMinPostSize, kMaxPostSize));
  PutProp(props, FloatRow(67, RailPostSpacing, 8392, 2, kMinPostSpacing, kMaxPostSpacing));
  PutProp(props, GroupRow(71, 8361, false));
  PutProp(props, CaptionedCheckRow(72, AddTopRail, 10750));
  PutProp(props, CaptionedCheckRow(73, DefaultTopRail, 8369));
  TopRailMaterial.GetProps(props);
  PutProp(props, Prop(84, "", Prop::kDivider));
  PutProp(props, RailProfileRow(85, RailProfileList::GetTop(), TopRailIndex));
  PutProp(props, FloatRow(86, TopRailHeight, 6303, 2, 8.0f, 120.0f));
  PutProp(props, GroupRow(87, 8362, false));
  PutProp(props, CaptionedCheckRow(88, AddBottomRail, 10751));
  PutProp(props, CaptionedCheckRow(89, DefaultBottomRail, 8371));
  BottomRailMaterial.GetProps(props);
  PutProp(props, Prop(100, "", Prop::kDivider));
  PutProp(props, RailProfileRow(101, RailProfileList::GetBottom(), BottomRailIndex));
  PutProp(props, FloatRow(103, BottomRailOffset, 7235, 1, 0.0f, 12.0f));
  PutProp(props, CaptionedCheckRow(102, AddSupportBlocks, 8374));
  PutProp(props, GroupRow(104, 8360, false));
  PutProp(props, CaptionedCheckRow(105, DefaultBalusters, 8375));
  PutProp(props, FloatRow(107, BalusterWidth, 6425, 2, 0.25f, 24.0f));
  PutProp(props, FloatRow(108, BalusterSpacing, 7096, 2, 1.5f, 24.0f));
  PutProp(props, GroupRow(110, 8363, false));
  PutProp(props, CaptionedCheckRow(111, DefaultFascia, 8377));
  FasciaMaterial.GetProps(props);
  PutProp(props, FloatRow(122, FasciaHeight, 6303, 2, 2.0f, 120.0f));
  PutProp(props, GroupRow(123, 8364, false));
  PutProp(props, CaptionedCheckRow(124, AddSkirting, 8378));
  SkirtingMaterial.GetProps(props);
  PutProp(props, Prop(135, "", Prop::kDivider));
  PutProp(props, Prop::MakeFloat(137, 1, SkirtingHeight, 2, 6.0f, 360.0f, GetResString(6303), 6.0f,
                                 120.0f));
  PutProp(props, CaptionedCheckRow(136, AutoSkirtingHeight, 6249));
  PutProp(props, CaptionedCheckRow(138, AddSkirtingTrim, 8400));
  PutProp(props, Prop::MakeColor(139, SkirtingTrimColor, GetResString(6411)));
  PutProp(props, GroupRow(140, kInfoText, false));
  // The area and perimeter are worked out while the rows are listed and are static text with no
  // field behind them.
  PutProp(props, Prop(141, FormatUnitValue(9, GetPolygonAreaXZ(outline.outline.points), 1),
                      Prop::kStatic, GetResString(kAreaText)));
  PutProp(props, Prop(142, FormatUnitValue(1, outline.outline.GetPlanLength(), 0), Prop::kStatic,
                      GetResString(kPerimeterText)));
  // The deck does not offer an angle for the decking material, since Update sets it to 0; BoardDir
  // has a row of its own.
  const int angle = FindPropIndex(props, kDeckingAngleRow);
  if (angle >= 0) props.erase(props.begin() + angle);
}

namespace {

// Ties row ids to fields so that GetProp and SetProp share one list. A new check box needs its row
// in GetProps and an entry here under the same id.
constexpr BoolFieldRow<Deck> kBoolRows[] = {
    {47, &Deck::DefaultFrame},        {49, &Deck::AddJoists},
    {50, &Deck::AddPostsBeams},       {51, &Deck::AddFootings},
    {52, &Deck::HideDecking},         {54, &Deck::DefaultRailPosts},
    {72, &Deck::AddTopRail},          {73, &Deck::DefaultTopRail},
    {88, &Deck::AddBottomRail},       {89, &Deck::DefaultBottomRail},
    {102, &Deck::AddSupportBlocks},   {105, &Deck::DefaultBalusters},
    {111, &Deck::DefaultFascia},      {124, &Deck::AddSkirting},
    {136, &Deck::AutoSkirtingHeight}, {138, &Deck::AddSkirtingTrim}};
// The deck takes its numbers as typed, without limits.
constexpr FloatFieldRow<Deck> kFloatRows[] = {
    {14, &Deck::Elevation},       {15, &Deck::BoardDir},         {66, &Deck::RailPostSize},
    {67, &Deck::RailPostSpacing}, {86, &Deck::TopRailHeight},    {103, &Deck::BottomRailOffset},
    {107, &Deck::BalusterWidth},  {108, &Deck::BalusterSpacing}, {122, &Deck::FasciaHeight},
    {137, &Deck::SkirtingHeight}};
// These fields hold positions in the cap, trim and rail profile lists, so a change in those lists
// changes what a stored number means.
constexpr IntFieldRow<Deck> kIntRows[] = {{68, &Deck::CapStyle},
                                          {69, &Deck::PostTrimStyle},
                                          {85, &Deck::TopRailIndex},
                                          {101, &Deck::BottomRailIndex}};
constexpr FieldRows<Deck> kDeckFieldRows{kBoolRows, kFloatRows, kIntRows, {}};

}  // namespace

void Deck::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // The decking look, the five slots and the field tables are asked in turn, and the first that
  // knows the id ends the search. Only ids that none of them knows reach the switch; one unknown
  // there too leaves value untouched.
  if (DeckingLook.GetProp(id, value, extra) ||
      GetSlotProp({&FasciaMaterial, &SkirtingMaterial, &RailPostMaterial, &TopRailMaterial,
                   &BottomRailMaterial},
                  id, value, extra) ||
      kDeckFieldRows.Get(*this, id, value))
    return;
  switch (id) {
    case kStyleRow:
      GetRailingStyleRow(
          Style, [this](PersistStream& stream) { WriteStyle(stream); }, value, extra);
      break;
    case kPointTypeRow: {
      // Stands in when the caller passes no extra, because GetPointTypeText writes to a reference.
      PropExtra list;
      outline.GetPointTypeText(value, extra ? *extra : list);
      break;
    }
    case 48:
      value = FrameTexture;
      break;
    case 70:
      value = RailPostInside ? "0" : "1";
      break;
    case 139:
      value = std::to_string(SkirtingTrimColor);
      break;
    default:
      break;
  }
}

void Deck::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // A row taken by a slot or a field table marks the deck for a full rebuild at once. In the
  // switch below an unknown id, a style that is not taken or a refused point type returns before
  // the mark, so such a call costs no rebuild.
  if (DeckingLook.SetProp(id, value, extra) ||
      SetSlotProp({&FasciaMaterial, &SkirtingMaterial, &RailPostMaterial, &TopRailMaterial,
                   &BottomRailMaterial},
                  id, value, extra) ||
      kDeckFieldRows.Set(*this, id, value)) {
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kStyleRow:
      // ReadStyle and LoadStyle are handed over as callbacks, so this row can replace the style
      // fields as a whole and not just the path.
      if (!SetRailingStyleRow(
              StylePathOf(value), Style, extra,
              [this](PersistStream& stream) { ReadStyle(stream); }, [this] { return LoadStyle(); }))
        return;
      break;
    case kPointTypeRow:
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    case 48:
      FrameTexture = value;
      break;
    case 70:
      RailPostInside = RowValueWhole(value) == 0;
      break;
    case 139:
      // The row carries the colour in the field's own byte order, as GetProp writes it; the
      // exchange of red and blue belongs to the stream alone.
      SkirtingTrimColor = static_cast<uint32_t>(ParseCInteger(value));
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* Deck::CreatePropDlg(const std::vector<Object*>& selection) {
  return new DeckPropDlg(selection);
}

// ---- Building -------------------------------------------------------------------------

void Deck::Update() {
  // The clipper was made from the old outline; GetAccentSurface builds a new one when next asked.
  accentClipper_.reset();
  // The stairs follow the deck: each live one rebuilds after it; gone ones leave the list.
  edgeOutlineStale_ = true;
  // References that no longer resolve are dropped before the rest are marked. The special mark
  // keeps a stair's own update from marking the deck again, which would send the two round in a
  // circle.
  if (ObjectTable* table = GetObjectTable()) {
    std::erase_if(StairsList, [table](const ObjectRef& ref) {
      return table->Resolve(ref, kDeckStairsTypeId) == nullptr;
    });
    for (Object* stairs : LiveStairs()) stairs->MarkDirty(kStairsMark);
  }
  // The decking texture is kept unturned whatever angle a loaded look brought along, and the
  // transform is refreshed to match.
  DeckingLook.perspective.angle = 0.0f;
  DeckingLook.perspective.UpdateUVTransform();
  outline.UpdatePolyline(IsAbsoluteHeight() ? 5 : 2, 0.0f);
  // During a running change just the drawn outline follows, at its top plus Elevation. The meshes
  // stay as they were until an update outside the change reaches Rebuild.
  if (IsInChange()) {
    outline.outline.SetHeight(outlineTop + Elevation);
    return;
  }
  Rebuild();
}

// Makes the model anew and then dresses it. The builder must run first, because TopHeight, the
// part named "top" and the material kinds read below belong to the finished build.
void Deck::Rebuild() {
  DeckBuilder builder;
  builder.Build(*this);
  // The drawn outline lies on the walking surface; the curves keep the heights of the ground
  // below them, so that saving the deck does not change its points.
  outline.outline.SetHeight(TopHeight);
  // The part stays in the model and loses just its visible flag, so GetDeckingArea can still look
  // it up by name.
  if (HideDecking) {
    if (ModelPart* top = model_->Root()->FindByName("top")) {
      top->flags &= ~kPartVisible;
      model_->MarkDirty();
    }
  }
  // Each built mesh takes the look of the slot its kind names.
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const Material* own = mesh->GetMaterial().get();
    // The kind number that the builder left in a mesh's material picks the slot. With the matching
    // Default flag on, a fascia, post or rail takes the decking's look and its own slot is
    // ignored. A mesh without a material or with another kind stays as built.
    const int32_t kind = own ? own->type : -1;
    const ObjectMaterial* slot = nullptr;
    if (kind == DeckBuilder::kKindDecking || kind == DeckBuilder::kKindDefaultFrame)
      slot = &DeckingLook.perspective;
    if (kind == DeckBuilder::kKindSkirting) slot = &SkirtingMaterial;
    if (kind == DeckBuilder::kKindFascia)
      slot = DefaultFascia ? &DeckingLook.perspective : &FasciaMaterial;
    if (kind == DeckBuilder::kKindRailPosts)
      slot = DefaultRailPosts ? &DeckingLook.perspective : &RailPostMaterial;
    if (kind == DeckBuilder::kKindTopRail)
      slot = DefaultTopRail ? &DeckingLook.perspective : &TopRailMaterial;
    if (kind == DeckBuilder::kKindBottomRail)
      slot = DefaultBottomRail ? &DeckingLook.perspective : &BottomRailMaterial;
    if (!slot || !own) continue;
    // The change is made on a copy, because materials are held by shared pointers and another mesh
    // may use the same one.
    Material look = *own;
    look.SetFromObjectMaterial(*slot, -1);
    mesh->SetMaterial(std::make_shared<Material>(look));
  }
  const Box3& built = model_->GetBounds();
  // A build without extent in plan, such as from an outline whose points coincide, gets a
  // placeholder box at the first outline point, or at the outline's own position when it has no
  // points. Both widths must be tiny, so a narrow deck is left alone.
  if (built.IsEmpty() || (built.maxX - built.minX < 1e-5f && built.maxZ - built.minZ < 1e-5f)) {
    const std::vector<Point3>& points = outline.outline.points;
    const Point3 at = points.empty() ? Point3{outline.matrix.m[3][0], 0.0f, outline.matrix.m[3][2]}
                                     : points.front();
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(*model_, *scene, at);
  }
  MarkDirty(kDirtyFull);
}

// ---- Attached stairs -------------------------------------------------------------------

std::vector<Object*> Deck::LiveStairs() const {
  // Resolves the references anew at each call, skipping those that are gone without removing them,
  // which Update does. The plain pointers are meant for immediate use, as a stair may be deleted
  // later. Without an object table the result is empty.
  std::vector<Object*> live;
  ObjectTable* table = GetObjectTable();
  if (!table) return live;
  for (const ObjectRef& ref : StairsList)
    if (Control* control = table->Resolve(ref, kDeckStairsTypeId))
      if (control->IsObject()) live.push_back(static_cast<Object*>(control));
  return live;
}

void Deck::ResetStairsEdgeIds() {
  // An ID of -1 stands for no known edge: PlaceOnEdge, given such a reference, searches for the
  // edge nearest to the stored position and fills in a new id and fraction.
  for (Object* object : LiveStairs())
    if (auto* stairs = dynamic_cast<DeckStairs*>(object)) stairs->attachment.ID = -1;
}

int32_t Deck::InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) {
  // The base class edits the points first. Stored edge ids may then name a shorter edge or a point
  // that is gone, so they are cleared before the rebuild. Deleting points and both undo methods
  // follow the same order.
  const int32_t result = Object::InsertShapePoint(position, id, undo);
  ResetStairsEdgeIds();
  MarkDirty(kDirtyFull);
  return result;
}

void Deck::UndoInsertShapePoint(const PropExtra& undo) {
  Object::UndoInsertShapePoint(undo);
  ResetStairsEdgeIds();
  MarkDirty(kDirtyFull);
}

void Deck::DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                             std::vector<PropExtra>& undo) {
  Object::DeleteShapePoints(entries, undo);
  ResetStairsEdgeIds();
  MarkDirty(kDirtyFull);
}

void Deck::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  Object::UndoDeleteShapePoints(undo);
  ResetStairsEdgeIds();
  MarkDirty(kDirtyFull);
}

void Deck::AddStairs(Object& stairs) {
  // Stairs already in the list are ignored without a rebuild, so the same stairs can be added
  // again without harm.
  if (std::find(StairsList.begin(), StairsList.end(), stairs.handle) != StairsList.end()) return;
  StairsList.push_back(stairs.handle);
  // While the deck or the stairs are in a running change no rebuild is asked for here.
  if (!IsInChange() && !stairs.IsInChange()) MarkDirty(kDirtyFull);
}

void Deck::RemoveStairs(Object& stairs) {
  std::erase(StairsList, stairs.handle);
  if (!IsInChange() && !stairs.IsInChange()) MarkDirty(kDirtyFull);
}

const Polyline& Deck::GetEdgeOutline() {
  // A closed outline needs three points and an open one two. With fewer the cache counts as
  // unusable even when it is not stale, so a deck without a proper outline tries again at each
  // call.
  const size_t minimum = edgeOutline_.closed ? 3 : 2;
  if (edgeOutlineStale_ || edgeOutline_.points.size() < minimum) UpdateEdgeOutline();
  return edgeOutline_;
}

void Deck::UpdateEdgeOutline() {
  edgeOutlineStale_ = false;
  edgeOutline_ = Polyline{};
  if (outline.curves.empty()) return;
  // The work is done on a copy, so the deck's own curve keeps its local coordinates and ground
  // heights. Points and handles are all put at TopHeight before the curve is divided, which makes
  // lengths along the edge plan lengths.
  Curve copy(*outline.curves[0]);
  copy.Transform(outline.matrix);
  for (CurvePoint& p : copy.points) {
    p.position.y = TopHeight;
    p.handleIn.y = TopHeight;
    p.handleOut.y = TopHeight;
  }
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> infos;
  copy.Tessellate(points, false, &infos);
  if (infos.size() != points.size()) infos.assign(points.size(), PolylineVertexInfo{});
  // Points closer than an inch to a neighbour go, unless they lie on an outline point.
  auto onPoint = [&infos](size_t i) { return infos[i].t == 0.0f; };
  // Compares the squared distance with one squared inch, which spares the root.
  auto close = [&points](size_t a, size_t b) {
    const Point3 d = points[b] - points[a];
    return d.x * d.x + d.y * d.y + d.z * d.z < 1.0f;
  };
  // Drops the point between that crowds its neighbour and keeps both when two outline points lie
  // close. With outline points at 0 and 5 and others at 0.4, 0.8 and 1.2, the points at 0.4 and
  // 0.8 go, since each is within an inch of 0, and 0, 1.2 and 5 remain. After a drop i stays, so
  // the new pair is tested too.
  size_t i = 0;
  while (i + 1 < points.size() && points.size() >= 3) {
    size_t drop = SIZE_MAX;
    if (onPoint(i + 1)) {
      if (!onPoint(i) && close(i, i + 1)) drop = i;
    } else if (close(i, i + 1)) {
      drop = i + 1;
    }
    if (drop == SIZE_MAX) {
      ++i;
      continue;
    }
    // Both lists shrink together, because the edge searches use one index for the point and its
    // info.
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(drop));
    infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(drop));
  }
  // The loop does not compare the last point with the first, which are neighbours on a closed
  // outline, so that pair is tested here.
  if (points.size() > 2 && !onPoint(points.size() - 1) && close(points.size() - 1, 0)) {
    points.pop_back();
    infos.pop_back();
  }
  edgeOutline_.points = std::move(points);
  edgeOutline_.vertexInfo = std::move(infos);
  edgeOutline_.closed = true;
}

namespace {

// The index of the curve point with persistent id `id`; -1 when there is none.
int32_t PointIndexOfId(const Shape& shape, int32_t id) {
  if (shape.curves.empty()) return -1;
  const std::vector<CurvePoint>& points = shape.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

float Deck::FindNearestEdge(const Point3& point, DeckEdgeRef* ref, SnapEngine* snap) {
  // The reference is blanked before anything else, so after a call on a deck without an edge it
  // names no deck. The distance returned is then 9999999, which loses against any real edge when a
  // caller compares decks.
  if (ref) *ref = DeckEdgeRef{ObjectRef{}, {0.0f, 0.0f, 0.0f}, 0, 0.0f};
  const Polyline& edge = GetEdgeOutline();
  const std::vector<Point3>& points = edge.points;
  if (points.size() < 2) return 9999999.0f;
  Point3 nearest;
  float distance = 9999999.0f;
  int segment = 0;
  FindClosestPointOnPolyline(nearest, point, points, true, &distance, &segment, nullptr, true);
  // The snapped point may lie off the edge, so it is projected onto the outline once more. The
  // distance is then measured again from the point that was asked for, not from the snapped one.
  if (snap && GetSceneServices().GetSnapEnabled()) {
    const Point3 snapped = snap->SnapFloatPoint({nearest.x, 0.0f, nearest.z}, 0, ~0);
    FindClosestPointOnPolyline(nearest, snapped, points, true, nullptr, &segment, nullptr, true);
    nearest.y = 0.0f;
    const Point3 d = nearest - point;
    distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  nearest.y = 0.0f;
  // The edge: from the outline point at or before the segment to the next one.
  const size_t count = points.size();
  const std::vector<PolylineVertexInfo>& infos = edge.vertexInfo;
  // A curved edge consists of many short segments. From the one that was hit the search goes back
  // and then forward to vertices with t = 0, the outline points: with A, x, y, B and a hit between
  // x and y, first becomes A and last B. Counting to count ends both loops even if no vertex has t
  // = 0.
  size_t first = static_cast<size_t>(segment) % count;
  for (size_t k = 0; k < count && infos[first].t != 0.0f; ++k) first = (first + count - 1) % count;
  size_t last = (first + 1) % count;
  for (size_t k = 0; k < count && infos[last].t != 0.0f; ++k) last = (last + 1) % count;
  const std::vector<Point3> run = EdgeRun(points, first, last);
  if (ref) {
    ref->deck = handle;
    ref->Pos = nearest;
    // The fraction runs along the whole edge between its two outline points, so stairs halfway
    // along stay halfway when the edge grows longer.
    ref->Dist = run.size() >= 2 ? GetFractionAlongPolyline(nearest, run, false) : 0.0f;
    const int32_t pointCount =
        outline.curves.empty() ? 0 : static_cast<int32_t>(outline.curves[0]->points.size());
    // Vertex infos give the position of a point in the curve, which shifts when points are added;
    // the reference stores the point's lasting id instead. The clamp keeps the lookup inside the
    // curve.
    const int32_t index = std::clamp(infos[first].sourceId, 0, std::max(0, pointCount - 1));
    ref->ID = pointCount > 0 ? outline.curves[0]->points[static_cast<size_t>(index)].id : 0;
  }
  return distance;
}

void Deck::PlaceOnEdge(DeckEdgeRef& ref) {
  const Polyline& edge = GetEdgeOutline();
  const int32_t index = PointIndexOfId(outline, ref.ID);
  // The edge's point is gone or was reset, so the edge nearest to the last known position takes
  // its place and ref receives that edge's id and fraction.
  if (index < 0) {
    // Copies are needed because FindNearestEdge blanks ref before it reads the point: given
    // ref.Pos itself it would search from the origin. They also restore the old deck and position
    // when no edge is found.
    const ObjectRef deck = ref.deck;
    const Point3 pos = ref.Pos;
    FindNearestEdge(pos, &ref, nullptr);
    if (ref.deck.Index == -1) {
      ref.deck = deck;
      ref.Pos = pos;
    }
    return;
  }
  const std::vector<Point3>& points = edge.points;
  const std::vector<PolylineVertexInfo>& infos = edge.vertexInfo;
  const size_t count = points.size();
  size_t first = count;
  for (size_t k = 0; k < count; ++k)
    if (infos[k].sourceId == index) {
      first = k;
      break;
    }
  // The point exists in the curve but no vertex comes from it, so ref keeps its old position.
  if (first == count) return;
  size_t last = (first + 1) % count;
  // Vertices from the same source point belong to this edge, and the first one from another point
  // ends it. The remainder wraps the last edge round: on a square deck the edge of point 3 runs
  // from vertex 3 to vertex 0.
  for (size_t k = 0; k < count && infos[last].sourceId == index; ++k) last = (last + 1) % count;
  const std::vector<Point3> run = EdgeRun(points, first, last);
  float length = 0.0f;
  for (size_t k = 0; k + 1 < run.size(); ++k) {
    const Point3 d = run[k + 1] - run[k];
    length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  int cursor = 0;
  float cursorDistance = 0.0f;
  // Turns the fraction into a length: Dist 0.25 on a 120 inch edge puts Pos 30 inches from the
  // edge's first point. ID and Dist stay unchanged, so repeated calls do not drift.
  GetPolylinePointAtDistance(run, ref.Dist * length, ref.Pos, cursor, cursorDistance, false);
}

// ---- Drawing and picking ----------------------------------------------------------------

void Deck::Draw() {
  model_->Draw(this);
  accents_.Draw(&DeckingLook, surfaceHeight + 1.0f);
  if (ShowsEditMarkers()) DrawOutline(*this, outline);
}

// The boards, frame and railings keep the snow off the ground under the deck.
void Deck::QueueSnowBlocker() { model_->DrawSorted(this); }

void Deck::PickSurface(PickRecord& pick) {
  // Meets the pick line with the level plane at TopHeight: from y = 100 to y = 0 with the top at
  // 24, t is (24 - 100) / -100 = 0.76. A nearly level line is left out first, as dy is the
  // divisor, and t outside 0 to 1 means the plane lies beyond the line's ends.
  const float dy = pick.end.y - pick.start.y;
  if (std::fabs(dy) < 1e-9f) return;
  const float t = (TopHeight - pick.start.y) / dy;
  if (t < 0.0f || t > 1.0f) return;
  const Point3 at = pick.start + (pick.end - pick.start) * t;
  if (outline.outline.points.size() < 3 || !IsPointInPolygonXZ(outline.outline, {at.x, at.z}))
    return;
  pick.AddHit(this, {at.x, TopHeight, at.z}, {0, 1, 0}, t * pick.length);
}

void Deck::Pick(PickRecord& pick) {
  // Modes 2, 6 and 7 see just the flat walking surface, as if the railings were not there. Mode 1
  // tries the surface, the models and the accents, and other modes just the models.
  if (pick.mode == 1 || pick.mode == 2 || pick.mode == 6 || pick.mode == 7) PickSurface(pick);
  if (pick.mode == 2 || pick.mode == 6 || pick.mode == 7) return;
  highlightModel_->Pick(pick, this);
  model_->Pick(pick, this);
  if (pick.mode == 1) accents_.HitTest(pick);
}

// ---- Accents ---------------------------------------------------------------------------

bool Deck::GetAccentSurface(AccentSurfaceInfo& info) {
  // Built on first use and kept until Update drops it, so several accents on one deck share the
  // work. The deck owns the clipper; the pointer in info must not be kept past the deck's next
  // update.
  if (!accentClipper_) {
    accentClipper_ = std::make_unique<Bsp2D>();
    accentClipper_->SetTolerance(1e-5);
    accentClipper_->BuildFromPoints(outline.outline.points, -3600.0, 3600.0, false, 0.005f);
  }
  info.clipper = accentClipper_.get();
  info.height = surfaceHeight;
  return true;
}

void Deck::AttachAccent(std::unique_ptr<AccentRef>& entry) { accents_.Insert(std::move(entry)); }

void Deck::FindAccentRefs(const Object* accent, std::vector<AccentRef*>& out) {
  accents_.FindAll(accent, out);
}

void Deck::DetachAccent(Object* accent) { accents_.Remove(accent); }

// ---- Railing parts ---------------------------------------------------------------------

Model* Deck::GetPostCapModel() const {
  PostCapMgr& caps = PostCapMgr::Get();
  // The list is loaded before its models are read.
  caps.Load();
  const std::vector<Model*>& models = caps.models();
  if (models.empty()) return nullptr;
  int index = CapStyle;
  // Default posts carry the default cap whatever CapStyle says, so a style chosen earlier is kept
  // but has no effect until DefaultRailPosts is turned off. Styles 0 and 1 have no cap model.
  if (DefaultRailPosts) {
    index = caps.GetIndexOf(kDefaultCap);
  } else if (CapStyle == 0 || CapStyle == 1) {
    return nullptr;
  }
  // Entry 0 is "Flush with railing": no cap at all (also where the named cap is missing).
  if (index <= 0 || index >= static_cast<int>(models.size())) return nullptr;
  return models[static_cast<size_t>(index)];
}

Model* Deck::GetBalusterModel() const {
  // A null result means there is no model to go by, and GetBalusterDepth then falls back on
  // BalusterWidth.
  if (DefaultBalusters || BalusterModel.empty()) return nullptr;
  return GetCachedModel(BalusterModel);
}

float Deck::GetBalusterDepth() const {
  if (DefaultBalusters) return 1.5f;
  Model* model = GetBalusterModel();
  if (!model) return BalusterWidth;
  const Box3& box = model->GetBounds();
  if (box.IsEmpty()) return BalusterWidth;
  const float width = box.maxX - box.minX;
  const float depth = box.maxZ - box.minZ;
  // A nearly square model counts as square and takes the chosen width: 2 by 2.3 inches gives
  // BalusterWidth, while a flat 1 by 3 model gives its own depth of 3.
  return std::fabs(width - depth) < 0.5f ? BalusterWidth : depth;
}

// ---- Materials list ---------------------------------------------------------------------

float Deck::GetDeckingArea() {
  ModelPart* top = model_->Root()->FindByName("top");
  if (!top) return 0.0f;
  std::vector<Mesh*> meshes;
  top->CollectMeshes(meshes, true, PartFilter::kAll);
  // Adds up the plan areas of the triangles in doubles, which loses less when many small boards
  // are summed.
  double area = 0.0;
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      const MeshVertex& a = g.vertices[g.indices[i]];
      // Counts faces that look upward and passes over sides and undersides, judged by the normal
      // of the triangle's first vertex.
      if (a.normal.y <= 0.5f) continue;
      const Point3& p = a.position;
      const Point3& q = g.vertices[g.indices[i + 1]].position;
      const Point3& r = g.vertices[g.indices[i + 2]].position;
      // Half the cross product in plan: legs of 12 and 10 inches give 60 square inches. fabs makes
      // the winding irrelevant.
      area += std::fabs(static_cast<double>(q.x - p.x) * (r.z - p.z) -
                        static_cast<double>(r.x - p.x) * (q.z - p.z)) /
              2.0;
    }
  }
  return static_cast<float>(area);
}

void Deck::AddToMaterialList(MaterialList& list) {
  // An amount of zero makes no entry. The unit numbers 9 and 1 are those GetProps uses to format
  // the area and the perimeter.
  constexpr int32_t kGroupText = 6064;
  constexpr int32_t kDeckText = 6076;
  constexpr int32_t kSkirtingText = 8404;
  constexpr int32_t kAreaUnit = 9;
  constexpr int32_t kRailingText = 9245;
  constexpr int32_t kLengthUnit = 1;
  const float area = GetDeckingArea();
  if (area > 0.0f)
    list.AddMaterialListItem(*this, kGroupText, kDeckText, DeckingLook.perspective.TextureName(),
                             area, kAreaUnit, 0.0f);
  // The skirting and the railings of the stairs are counted with the deck's.
  float skirting = skirtingArea;
  float railing = railingLength;
  for (Object* object : LiveStairs())
    if (auto* stairs = dynamic_cast<DeckStairs*>(object);
        stairs && (stairs->advFlags & kAdvMaterialsList) != 0) {
      skirting += stairs->SkirtingArea;
      railing += stairs->RailingLength;
    }
  if (railing > 0.0f) {
    std::string text;
    // The railing is listed by a text made from its profiles and baluster model; when no text can
    // be made, the railing gets no entry.
    if (RailingListDescription(TopRailIndex, BottomRailIndex, BalusterModel, text)) {
      list.AddMaterialListText(*this, kGroupText, kRailingText, text, railing, kLengthUnit, 0.0f);
    }
  }
  if (skirting > 0.0f)
    list.AddMaterialListItem(*this, kGroupText, kSkirtingText, SkirtingMaterial.TextureName(),
                             skirting, kAreaUnit, 0.0f);
}

// ---- Placement ------------------------------------------------------------------------

// While nothing is built the pivot stands at the design's origin.
Point3 Deck::GetPivot() { return BoxPivot(GetBox3(), Matrix{}, Elevation); }

void Deck::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                         bool vertical, bool snap) {
  SetXform(MoveByElevation(start, startPosition.y, delta, vertical, snap, {kMaxElevation, 6.0f},
                           Elevation));
}

void Deck::RotateAbout(const Matrix& start, const Point3& center, const Point3& /*pivot*/,
                       float /*baseAngle*/, float deltaAngle) {
  // The turn is applied to the start placement, not the current one, so deltaAngle is the whole
  // turn since the start and repeated calls during a drag add no rounding errors.
  SetXform(PlacementTurnedAboutY(start, center, deltaAngle));
}

void SetUpDeckingSlot(ObjectMaterial& slot, int32_t ownerTypeId, int32_t base, uint32_t caption,
                      std::string_view folders, std::string_view texture) {
  // Gives a slot the identity and choices that the deck's materials share. A texture that cannot
  // be had leaves the slot's texture as it was. The transform is refreshed last, after the texture
  // is in place.
  slot.basePropId = base;
  slot.ownerTypeId = ownerTypeId;
  slot.chooserKind = 2;
  slot.optionBits = 3;
  slot.caption = GetResString(caption);
  slot.chooserText = GetResString(Deck::kDeckingChooserText);
  slot.libraryFolders = std::string(folders);
  if (Texture* t = GetTexture(texture, 0)) slot.SetTexture(t, false);
  slot.UpdateUVTransform();
}

ControlCreator& GetCreatorDeck() {
  // Made at the first call and shared by later ones, so the returned reference stays good until
  // the program ends.
  static KindCreator<Deck> creator("Deck");
  return creator;
}

}  // namespace caldrix
