/*
 * Implements a picture laid flat as a rectangle: a Region whose outline and texture mapping follow
 * from position, sides, angle and flips. Edits, loading and transforms set these fields and mark
 * the object dirty where a rebuild is due. Update then limits the size, fetches the drawing,
 * builds the placement and mapping, and hands over to Region. In plan passes a .cxt drawing goes
 * to the embed shader, and other drawing goes through Region. With UseCompass on, the program's
 * compass angle places the overlay instead of its stored one. With Aspect on, the picture's
 * proportion ties the two sides together.
 */
#include "drawing/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "drawing/overlaypage.h"
#include "foundation/math/angles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/settingsvalues.h"
#include "render/device/renderpass.h"
#include "render/shaders/shadertable.h"
#include "render/textures/embedtex.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/modelutilities.h"
#include "scene/sceneobjectlist.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kAddTitleText = 6438;
constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kPictureCaptionText = 6340;
constexpr uint32_t kPictureChooserText = 5323;
constexpr uint32_t kTranspText = 6409;
constexpr uint32_t kWidthText = 6425;
constexpr uint32_t kLengthText = 6310;
constexpr uint32_t kAngleText = 6244;
constexpr uint32_t kAspectText = 6320;
constexpr uint32_t kFlipHorizText = 6542;
constexpr uint32_t kFlipVertText = 6543;
constexpr uint32_t kUseCompassText = 9553;
constexpr uint32_t kTervaloText = 6371;
constexpr uint32_t kResizeText = 8425;
constexpr int32_t kListGroupText = 6068;
constexpr int32_t kListItemText = 6089;
constexpr int32_t kPictureChooserKind = 1;
constexpr int32_t kLengthUnit = 1;
constexpr int32_t kAngleUnit = 3;
constexpr size_t kMaxEncPoly = 32668;
constexpr float kMinScaleChange = 1e-5f;
constexpr float kNearZero = 1e-5f;
// Degrees per radian: multiply radians by it to get degrees, divide degrees by it to get radians.
constexpr float kDegrees = 180.0f / kPiF;
// The region's options group, where the overlay's transparency row goes before.
constexpr int32_t kOptionsGroupRow = 37;
constexpr int kEmbedShaderIndex = 116;
// The region's rows an overlay does without.
constexpr int32_t kDroppedRows[] = {38, 40, 41, 42, 43, 44, 39, 79, 80, 81};

// AddMaterialProp appends to a list, so the row is made in a scratch list and handed out alone.
Prop PictureRow(int32_t id, const std::string& texture) {
  std::vector<Prop> rows;
  AddMaterialProp(id, texture, Overlay::kPictureFolder, GetResString(kPictureCaptionText),
                  GetResString(kPictureChooserText), rows, Overlay::TypeId, kPictureChooserKind);
  return rows.front();
}

Prop SideRow(int32_t id, float value, uint32_t caption) {
  return Prop::MakeFloat(id, kLengthUnit, value, 0, Overlay::kMinSide, Overlay::kMaxSide,
                         GetResString(caption), Overlay::kMinSide, Overlay::kMaxSide / 2.0f);
}

Prop AngleRow(float degrees) {
  return Prop::MakeFloat(Overlay::kAngleProp, kAngleUnit, degrees, 2, -180.0f, 180.0f,
                         GetResString(kAngleText), -180.0f, 180.0f);
}

Prop TranspRow(float percent) {
  return Prop::MakeFloat(Overlay::kTranspProp, 0, percent, 0, 0.0f, 100.0f,
                         GetResString(kTranspText), 0.0f, 100.0f);
}

void RemoveRow(std::vector<Prop>& props, int32_t id) {
  std::erase_if(props, [id](const Prop& prop) { return prop.id == id; });
}

// Both ends are included: 16 to 22 covers seven ids.
void RemoveRows(std::vector<Prop>& props, int32_t first, int32_t last) {
  std::erase_if(props, [=](const Prop& prop) { return prop.id >= first && prop.id <= last; });
}

// Replaces the row `id` by `row` (appended when absent).
void ReplaceRow(std::vector<Prop>& props, int32_t id, Prop row) {
  // Replacing in place keeps the row's position on the page.
  const int index = FindPropIndex(props, id);
  if (index < 0) {
    props.push_back(std::move(row));
  } else {
    props[static_cast<size_t>(index)] = std::move(row);
  }
}

// An absent row reads as 0, as does a number that is not finite. ReadValue differs: it keeps the
// value it is handed.
float RowFloat(const std::vector<Prop>& values, int32_t id) {
  const Prop* row = FindRowOf(values, id);
  if (!row) return 0.0f;
  const double value = ParseCDouble(row->value);
  return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

bool RowFlag(const std::vector<Prop>& values, int32_t id) {
  const Prop* row = FindRowOf(values, id);
  return row && ParseCInteger(row->value) > 0;
}

// A typed number; `fallback` for text that is no finite number.
float ReadValue(const std::string& text, float fallback) {
  // `used` stays 0 when no number was found, which tells such text apart from a typed 0.
  size_t used = 0;
  const double value = ParseCDouble(text, &used);
  return used > 0 && std::isfinite(value) ? static_cast<float>(value) : fallback;
}

bool ReadFlag(const std::string& text) { return ParseCInteger(text) > 0; }

std::string FixedText(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

bool EndsWithCxt(const std::string& name) {
  // Only the part of the name before a '*' is tested, so Plan.CXT*2 counts as a .cxt file. Without
  // a '*' find returns npos and substr takes the whole name.
  const std::string file = name.substr(0, name.find('*'));
  if (file.size() < 4) return false;
  std::string extension = file.substr(file.size() - 4);
  // The cast matters: tolower is undefined for a negative char, which letters outside ASCII can
  // be.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".cxt";
}

// The kept size of an undo buffer: two floats in the first slot.
bool ReadKeptSize(const PropExtra* extra, float& width, float& length) {
  // A first slot of another length holds something else and is not read as a size.
  if (!extra || extra->buffers.empty() || extra->buffers[0].size() != 2 * sizeof(float))
    return false;
  // Copied with memcpy because a byte buffer need not be aligned for floats. Width comes first, as
  // KeepSize writes it.
  std::memcpy(&width, extra->buffers[0].data(), sizeof(float));
  std::memcpy(&length, extra->buffers[0].data() + sizeof(float), sizeof(float));
  return std::isfinite(width) && std::isfinite(length);
}

// Overwrites the first slot, so a row that keeps a size here cannot store other undo data in it.
void KeepSize(PropExtra* extra, float width, float length) {
  if (!extra) return;
  if (extra->buffers.empty()) extra->buffers.resize(1);
  std::vector<uint8_t>& slot = extra->buffers[0];
  slot.resize(2 * sizeof(float));
  std::memcpy(slot.data(), &width, sizeof(float));
  std::memcpy(slot.data() + sizeof(float), &length, sizeof(float));
}

}  // namespace

Overlay::Overlay(const ObjectRef& handle) : Region(handle) {
  // The rectangle's edges show their lengths whenever the overlay is selected.
  shape.alwaysShowLengths = true;
  addBorder = false;
  // Both looks get the default picture, so that ActiveLook has one whichever of the two it
  // returns.
  for (ObjectMaterial* look : {&areaMaterial.perspective, &areaMaterial.plan}) {
    look->ownerTypeId = TypeId;
    look->libraryFolders = kPictureFolder;
    look->SetTexture(GetTexture(kDefaultPicture, 0), true);
    look->UpdateUVTransform();
  }
  for (ObjectMaterial* look : {&borderMaterial.perspective, &borderMaterial.plan})
    look->ownerTypeId = TypeId;
}

Overlay::~Overlay() = default;

// ---- Properties -------------------------------------------------------------------------

void Overlay::BuildPropTemplate() {
  // The region's template first: building it may move the list of templates.
  Region::BuildPropTemplate();
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is kept as it is, so calling this again neither doubles rows nor resets
  // their values.
  if (!props.empty()) return;
  props = GetPropTemplate(Region::TypeId);
  // The first copied row is taken to be the region's title, so the region's template must not be
  // empty here.
  props.front() = MakeTemplateTitle(GetResString(kNameText), kTitleProp);
  props.front().value = FormatResString(kAddTitleText, kNameText);
  // These three ranges spare the ids 44 and 74, which GetProps takes out as well.
  RemoveRows(props, 38, 43);
  RemoveRows(props, 45, 73);
  RemoveRows(props, 75, 78);
  ReplaceRow(props, kPictureProp, PictureRow(kPictureProp, kDefaultPicture));
  ReplaceRow(props, kPlanPictureProp, PictureRow(kPlanPictureProp, kDefaultPicture));
  props.push_back(TranspRow(0.0f));
  props.push_back(SideRow(kWidthProp, kDefaultSide, kWidthText));
  props.push_back(SideRow(kLengthProp, kDefaultSide, kLengthText));
  props.push_back(AngleRow(0.0f));
  props.push_back(Prop::MakeCheck(kAspectProp, 1, GetResString(kAspectText)));
  props.push_back(Prop::MakeCheck(kFlipHorizProp, 0, GetResString(kFlipHorizText)));
  props.push_back(Prop::MakeCheck(kFlipVertProp, 0, GetResString(kFlipVertText)));
  props.push_back(Prop::MakeCheck(kTervaloProp, 1, GetResString(kTervaloText)));
  RegisterPropTemplate(TypeId, &props);
}

void Overlay::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a caller that has already put rows in gets no
  // second one.
  if (props.empty())
    props.push_back(
        Prop::MakeSimple(kTitleProp, Prop::kTitle, FormatResString(kEditTitleText, kNameText)));
  // Region adds its full set and the unwanted ids are removed afterwards. The overlay's own rows
  // at the end must follow the removals, or a range could catch one of them.
  Region::GetProps(props);
  for (int32_t id : kDroppedRows) RemoveRow(props, id);
  RemoveRows(props, 45, 74);
  RemoveRows(props, 75, 78);
  ReplaceRow(props, kPictureProp, PictureRow(kPictureProp, areaMaterial.perspective.TextureName()));
  RemoveRows(props, 16, 22);
  RemoveRow(props, 24);
  ReplaceRow(props, kPlanPictureProp,
             PictureRow(kPlanPictureProp, areaMaterial.plan.TextureName()));
  RemoveRows(props, 26, 32);
  RemoveRow(props, 34);
  const int options = FindPropIndex(props, kOptionsGroupRow);
  // Without an options group the transparency row goes to the end of the list at this point.
  props.insert(options < 0 ? props.end() : props.begin() + options, TranspRow(Transp));
  props.push_back(SideRow(kWidthProp, Width, kWidthText));
  props.push_back(SideRow(kLengthProp, Length, kLengthText));
  // Shows the angle in force, which is the compass angle while UseCompass is on; GetProp gives the
  // stored Angle.
  props.push_back(AngleRow(AngleInUse()));
  props.push_back(Prop::MakeCheck(kAspectProp, Aspect ? 1 : 0, GetResString(kAspectText)));
  props.push_back(Prop::MakeCheck(kFlipHorizProp, FlipHoriz ? 1 : 0, GetResString(kFlipHorizText)));
  props.push_back(Prop::MakeCheck(kFlipVertProp, FlipVert ? 1 : 0, GetResString(kFlipVertText)));
  props.push_back(
      Prop::MakeCheck(kUseCompassProp, UseCompass ? 1 : 0, GetResString(kUseCompassText)));
  props.push_back(Prop::MakeCheck(kTervaloProp, Tervalo ? 1 : 0, GetResString(kTervaloText)));
  props.push_back(Prop(kResizeToggleProp, GetResString(kResizeText), Prop::kToggle, "0,1"));
}

// Takes back a kept size first, then offers the row to the area material, to the overlay's own
// cases and at last to Region. The first one that knows the row ends the search.
void Overlay::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  float keptWidth = 0.0f, keptLength = 0.0f;
  if (ReadKeptSize(extra, keptWidth, keptLength)) {
    // The undo of a size change brings both sides back as they were.
    Width = keptWidth;
    Length = keptLength;
    MarkDirty(kDirtyFull);
  }
  if (areaMaterial.SetProp(id, value, extra)) {
    // The picture may have changed and with it the proportion, so the length is worked out again
    // from the width.
    if (Aspect) LengthFromWidth();
    MarkDirty(kDirtyFull);
    return;
  }
  // During an undo the kept size has already restored both sides. Deriving one side from the other
  // again would overwrite it, so the cases below skip that step.
  const bool undoing = extra && !extra->IsEmpty();
  switch (id) {
    case kTranspProp:
      // Text that is no number keeps the present value; 130 is stored as 100.
      Transp = std::clamp(ReadValue(value, Transp), 0.0f, 100.0f);
      break;
    case kWidthProp:
      Width = std::max(ReadValue(value, Width), kMinSide);
      // The side just typed leads and the other follows: at an aspect of 1.5 a width of 60 gives a
      // length of 40.
      if (!undoing && Aspect) LengthFromWidth();
      break;
    case kLengthProp:
      Length = std::max(ReadValue(value, Length), kMinSide);
      // The same relation the other way round: a length of 40 at an aspect of 1.5 gives a width of
      // 60.
      if (!undoing && Aspect) Width = std::max(PictureAspect() * Length, kMinSide);
      break;
    case kAngleProp:
      // Stored even while UseCompass is on, but it takes effect only once that is off.
      Angle = ReadValue(value, Angle);
      break;
    case kAspectProp:
      Aspect = ReadFlag(value);
      if (Aspect && !undoing) LengthFromWidth();
      break;
    case kFlipHorizProp:
      FlipHoriz = ReadFlag(value);
      break;
    case kFlipVertProp:
      FlipVert = ReadFlag(value);
      break;
    case kUseCompassProp:
      UseCompass = ReadFlag(value);
      break;
    case kTervaloProp:
      // Only what the walkthrough draws changes: nothing to rebuild.
      Tervalo = ReadFlag(value);
      return;
    case kUseDrawingSizeProp:
      // Drawings that know their own size are the only ones the switch applies to.
      if (!drawing_ || drawing_->GetKind() != kEmbedDrawing) return;
      UseDrawingSize = ReadFlag(value);
      break;
    default:
      // Returns without a dirty mark of its own and leaves the handling of the row to Region.
      Region::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void Overlay::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Each of these rows can alter a side, the picture through its proportion, so their undo data
  // carries both sides. SetProp reads them back before it looks at the row.
  if (id == kPictureProp || id == kWidthProp || id == kLengthProp || id == kAspectProp)
    KeepSize(extra, Width, Length);
  switch (id) {
    case kTranspProp:
      value = FixedText(Transp);
      return;
    case kWidthProp:
      value = FixedText(Width);
      return;
    case kLengthProp:
      value = FixedText(Length);
      return;
    case kAngleProp:
      value = FixedText(Angle);
      return;
    case kAspectProp:
      value = Aspect ? "1" : "0";
      return;
    case kFlipHorizProp:
      value = FlipHoriz ? "1" : "0";
      return;
    case kFlipVertProp:
      value = FlipVert ? "1" : "0";
      return;
    case kUseCompassProp:
      value = UseCompass ? "1" : "0";
      return;
    case kTervaloProp:
      value = Tervalo ? "1" : "0";
      return;
    case kUseDrawingSizeProp:
      value = UseDrawingSize ? "1" : "0";
      return;
    default:
      // For the picture row the first slot of `extra` already holds the size, so the material gets
      // no buffer it could write over it.
      if (areaMaterial.GetProp(id, value, id == kPictureProp ? nullptr : extra)) return;
      Region::GetProp(id, value, extra);
      return;
  }
}

PropDlg* Overlay::CreatePropDlg(const std::vector<Object*>& selection) {
  return new OverlayPropDlg(selection);
}

// ---- Creation -----------------------------------------------------------------------------

void Overlay::SetFromTemplate(const Point3& point, const std::vector<Prop>& values,
                              const std::optional<Point2>& size, const SceneObjectList* objects) {
  Pos = point;
  // Rows missing from `values` come out as 0 or off, not as the values the fields had before.
  Width = RowFloat(values, kWidthProp);
  Length = RowFloat(values, kLengthProp);
  Angle = RowFloat(values, kAngleProp);
  Aspect = RowFlag(values, kAspectProp);
  Tervalo = RowFlag(values, kTervaloProp);
  FlipHoriz = RowFlag(values, kFlipHorizProp);
  FlipVert = RowFlag(values, kFlipVertProp);
  Transp = RowFloat(values, kTranspProp);
  areaMaterial.ApplyPropValues(values);
  // Without an object list there is nothing to rank against, and the priority stays as it was.
  if (objects) renderPriority = objects->GetNextRenderPriority(kRenderClass);
  if (size) {
    Width = size->x;
    Length = size->y;
    // A side near zero makes no usable rectangle. The size then comes from the picture's material
    // info, or is kDefaultSide both ways when there is none.
    if (std::fabs(Width) < kNearZero || std::fabs(Length) < kNearZero) {
      Texture* picture = areaMaterial.perspective.colorTex.get();
      const MaterialInfo* info = picture ? picture->GetMaterialInfo() : nullptr;
      Width = info ? info->sizeX : kDefaultSide;
      Length = info ? info->sizeY : kDefaultSide;
    }
  }
  // Comes after the size is settled, so with Aspect on a given length gives way to the picture's
  // proportion.
  if (Aspect) LengthFromWidth();
  MarkDirty(kDirtyFull);
}

// ---- Size and placement -------------------------------------------------------------------

float Overlay::PictureAspect() const {
  // The result is width divided by length for the look in use. No picture, a value that is not
  // finite or one near zero counts as square, which keeps the divisions by it finite.
  const Texture* picture = ActiveLook().colorTex.get();
  const float aspect = picture ? picture->aspect : 1.0f;
  return std::isfinite(aspect) && aspect > kNearZero ? aspect : 1.0f;
}

// The lower limit wins over the proportion: a very wide picture on a narrow rectangle stops at
// kMinSide.
void Overlay::LengthFromWidth() { Length = std::max(Width / PictureAspect(), kMinSide); }

// With Aspect on, `length` is ignored and follows from the width. A size equal to the present one
// returns early and causes no rebuild.
void Overlay::ApplySize(float width, float length) {
  float w = std::max(width, kMinSide);
  float l = std::max(length, kMinSide);
  if (Aspect) l = std::max(w / PictureAspect(), kMinSide);
  if (w == Width && l == Length) return;
  Width = w;
  Length = l;
  MarkDirty(kDirtyFull);
}

// The result is in degrees. Without global settings the stored angle is used even when UseCompass
// is on.
float Overlay::AngleInUse() const {
  if (UseCompass) {
    if (const Settings* settings = Settings::Global()) return settings->CompassAngle;
  }
  return Angle;
}

// Shrinks both sides by one factor, so the proportion survives: if the larger side is twice
// kMaxSide, both are halved.
void Overlay::ClampSize() {
  const float larger = std::max(Width, Length);
  if (!(larger > kMaxSide)) return;
  const float factor = kMaxSide / larger;
  Width *= factor;
  Length *= factor;
}

// With customView on, the plan look decides the proportion and the drawing as well, not just the
// picture shown.
const ObjectMaterial& Overlay::ActiveLook() const {
  return areaMaterial.customView ? areaMaterial.plan : areaMaterial.perspective;
}

void Overlay::LoadDrawing() {
  const std::string& path = ActiveLook().TextureName();
  // Any other picture is an ordinary texture. Dropping the drawing makes Draw take the Region path
  // again.
  if (!EndsWithCxt(path)) {
    drawing_.reset();
    drawingLayers.clear();
    return;
  }
  // A new path makes a new drawing and reads its layer names. The same path keeps the drawing and
  // only marks it dirty, which is held back during a live change so that not every step does so.
  if (!drawing_ || drawing_->name() != path) {
    drawing_ = EmbeddedTexture::Create(path);
    // Only a DwgTexture has layers. The cast also gives null when there is no drawing, and the
    // list is then empty.
    auto* dwg = dynamic_cast<DwgTexture*>(drawing_.get());
    drawingLayers = dwg ? dwg->layers : std::vector<std::string>{};
  } else if (!IsInChange()) {
    drawing_->dirty = true;
  }
}

void Overlay::BuildPlacement() {
  placement_ = Matrix::Identity;
  // The flips must come before the turn and the move: here they act about the rectangle's own
  // centre, later they would mirror its position too.
  if (FlipHoriz) placement_.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  if (FlipVert) placement_.ScaleXYZ(1.0f, 1.0f, -1.0f);
  // Angle runs against RotateY's sense, so it is negated and turned into radians: 90 degrees
  // becomes about -1.571.
  placement_.RotateY(-AngleInUse() / kDegrees);
  placement_.TranslateXYZ(Pos.x, Pos.y, Pos.z);
}

// The plan look's own transparency counts only in plan and with customView on; otherwise Transp
// applies. 25 percent gives 0.75.
float Overlay::AreaOpacity(bool plan) const {
  const float percent = plan && areaMaterial.customView ? areaMaterial.planTransparency : Transp;
  return 1.0f - std::clamp(percent / 100.0f, 0.0f, 1.0f);
}

// ---- Persistence ----------------------------------------------------------------------------

void Overlay::Save(PersistStream& stream) {
  // Calls Object and not Region: the outline is not stored, because Update makes it again from the
  // position, sides, angle and flips. Load reads the keys in this same order, so the two must be
  // changed together.
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteString("Pos", detail::PointText(Pos));
  areaMaterial.Save(stream);
  stream.WriteUInt("RenderPriority", renderPriority);
  stream.WriteFloat("Width", Width);
  stream.WriteFloat("Length", Length);
  stream.WriteFloat("Angle", Angle);
  stream.WriteInt("Aspect", Aspect ? 1 : 0);
  stream.WriteInt("Tervalo", Tervalo ? 1 : 0);
  stream.WriteInt("Mirror", Mirror ? 1 : 0);
  stream.WriteFloat("Transp", Transp);
  stream.WriteInt("UseCompass", UseCompass ? 1 : 0);
  // Cuts the text at its first line break or at kMaxEncPoly characters, whichever comes first.
  // Without a line break find_first_of gives npos and the limit applies.
  std::string poly = EncPoly.substr(0, std::min(EncPoly.find_first_of("\r\n"), kMaxEncPoly));
  stream.WriteString("EncPoly", poly);
  stream.WriteInt("FlipHoriz", FlipHoriz ? 1 : 0);
  stream.WriteInt("FlipVert", FlipVert ? 1 : 0);
}

void Overlay::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  Pos = detail::ReadPointValue(stream, "Pos");
  areaMaterial.Load(stream);
  renderPriority = 0;
  stream.ReadUInt("RenderPriority", renderPriority);
  // Zeroed first, so that a key the stream lacks leaves 0 and not a value from before the load.
  Width = Length = Angle = 0.0f;
  stream.ReadFloat("Width", Width);
  stream.ReadFloat("Length", Length);
  stream.ReadFloat("Angle", Angle);
  Aspect = detail::ReadFlagValue(stream, "Aspect", false);
  Tervalo = detail::ReadFlagValue(stream, "Tervalo", false);
  Mirror = detail::ReadFlagValue(stream, "Mirror", false);
  Transp = 0.0f;
  stream.ReadFloat("Transp", Transp);
  UseCompass = detail::ReadFlagValue(stream, "UseCompass", false);
  EncPoly.clear();
  stream.ReadString("EncPoly", EncPoly);
  FlipHoriz = detail::ReadFlagValue(stream, "FlipHoriz", false);
  FlipVert = detail::ReadFlagValue(stream, "FlipVert", false);
  // A damaged file's size must not make a rectangle that cannot be drawn.
  if (!std::isfinite(Width)) Width = 0.0f;
  if (!std::isfinite(Length)) Length = 0.0f;
  if (!std::isfinite(Angle)) Angle = 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Object ---------------------------------------------------------------------------------

void Overlay::OnNotify(uint32_t code) {
  constexpr uint32_t kSiteChanged = 9;
  constexpr uint32_t kNorthChanged = 5;
  // A new north direction moves the overlay only while its angle follows the compass.
  if (code == kSiteChanged || (code == kNorthChanged && UseCompass)) MarkDirty(kDirtyFull);
}

// The order matters: the limited size goes into the corners, placement_ into both outline and
// mapping, and Region::Update runs once the shape and textureMapping are set.
void Overlay::Update() {
  edgeStyle = 2;
  addBorder = false;
  // The picture spans the rectangle once, whatever its library size.
  for (ObjectMaterial* look : {&areaMaterial.perspective, &areaMaterial.plan}) {
    look->optionBits |= ObjectMaterial::kSquareMapping;
    look->size = 36.0f;
    look->UpdateUVTransform();
  }
  areaMaterial.perspective.metallic = 0.0f;
  areaMaterial.perspective.roughness = 0.0f;
  areaMaterial.perspective.emission = 0.0f;
  ClampSize();
  LoadDrawing();
  BuildPlacement();
  const float hw = Width / 2.0f;
  const float hl = Length / 2.0f;
  // The corners lie around the rectangle's own centre, so Pos is its middle. A width of 60 and a
  // length of 40 give x from -30 to 30 and z from -20 to 20 before the placement.
  shape.SetFromPoints(placement_, {{-hw, 0, -hl}, {-hw, 0, hl}, {hw, 0, hl}, {hw, 0, -hl}},
                      {0, 0, 0, 0}, true);
  // World to picture: back into the rectangle, x across 0..1, z up the picture 1..0 (or 0..1
  // mirrored).
  Matrix toPicture;
  // Together with the 0.5 offset below, a width of 60 takes x = -30 to 0 and x = 30 to 1. The
  // lower limit avoids a division by zero for a side of 0, which Load can leave.
  toPicture.m[0][0] = 1.0f / std::max(Width, kMinSide);
  // Height takes no part in the picture coordinates, so the y term is cleared.
  toPicture.m[1][1] = 0.0f;
  toPicture.m[2][2] = 0.0f;
  // z runs along the picture's second coordinate: at a length of 40, z = 20 gives 1 and z = -20
  // gives 0, and Mirror swaps the two.
  toPicture.m[2][1] = (Mirror ? -1.0f : 1.0f) / std::max(Length, kMinSide);
  toPicture.m[3][0] = 0.5f;
  toPicture.m[3][1] = 0.5f;
  // The inverse takes a world point back into the unturned rectangle before it is scaled. As
  // placement_ contains the flips, the picture turns over with them.
  textureMapping = MatrixProduct(MatrixInverse(placement_), toPicture);
  Region::Update();
  // A preview or a drag changes the overlay live: its picture follows at once.
  if (IsInChange()) {
    UpdateBounds();
    RebuildFill();
  }
}

void Overlay::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  // A drawing replaces the region's whole look in plan, so this branch returns and draws the
  // outline itself when edit markers are shown. Other passes go on to the test below.
  if (drawing_ && pass->kind == kPassPlan) {
    // The drawing's page, rendered for the part in view at the view's resolution.
    if (auto* embed = dynamic_cast<EmbedShader*>(GetShader(kEmbedShaderIndex)))
      QueueEmbedItem(*embed, *drawing_, Pos, {Width, Length}, -AngleInUse() / kDegrees,
                     AreaOpacity(true), false, Mirror, IsInChange(), kEmbedBackground, kEmbedDepth);
    if (ShowsEditMarkers()) DrawOutline(*this, shape, true);
    return;
  }
  AnnotationPass annotation;
  annotation.viewKind = pass->kind;
  annotation.renderMode = pass->mask;
  // A running walkthrough counts, and so does a pass rendered for one while none is running.
  annotation.walkthrough =
      GetSceneServices().IsWalkthrough() || pass->renderPurpose == kPurposeWalkthrough;
  // Tervalo is read here at each draw, which is why SetProp stores it without a dirty mark.
  if (ShouldDrawAnnotation(annotation, Tervalo)) Region::Draw();
}

// Radians of the stored Angle, even while the compass angle places the overlay.
float Overlay::GetAngle() { return Angle / kDegrees; }

void Overlay::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  const std::string& texture = areaMaterial.perspective.TextureName();
  // Either slash ends the folder part: Maps/site.png is shown as site.png, and a bare name is
  // shown whole.
  const size_t slash = texture.find_last_of("\\/");
  name = slash == std::string::npos ? texture : texture.substr(slash + 1);
  textId = kNameText;
}

void Overlay::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListItem(*this, kListGroupText, kListItemText,
                           areaMaterial.perspective.TextureName(), 1.0f, 0, 0.0f);
}

// ---- Transforms -----------------------------------------------------------------------------

ScaleOverlay::ScaleOverlay(Overlay& overlay)
    : ScaleObj(overlay), useDrawingSize(overlay.UseDrawingSize) {
  // The initializer has already kept the old switch in the record, from where RevertScale restores
  // it.
  overlay.UseDrawingSize = false;
}

// The record must be this type for RevertScale to find the kept switch through its cast.
ScaleObj* Overlay::NewScaleObj() { return new ScaleOverlay(*this); }

void Overlay::ApplyScale(ScaleObj& record) {
  // Works from the record's start state and not from the present one, so repeated calls during a
  // drag do not add up.
  ScaleAbout(record.startXform, record.center, record.pivot, record.baseScale, record.deltaScale);
  // The switch must be cleared here as well, since RevertScale may have set it again before the
  // scale is applied anew. Changes under 1e-5 on every axis leave it alone.
  const Point3& d = record.deltaScale;
  if (std::fabs(d.x) >= kMinScaleChange || std::fabs(d.y) >= kMinScaleChange ||
      std::fabs(d.z) >= kMinScaleChange)
    UseDrawingSize = false;
}

void Overlay::RevertScale(ScaleObj& record) {
  // A zero change makes each factor 1, which brings back the start position in x and z and the
  // base size.
  ScaleAbout(record.startXform, record.center, record.pivot, record.baseScale, Point3{});
  if (auto* own = dynamic_cast<ScaleOverlay*>(&record)) UseDrawingSize = own->useDrawingSize;
}

void Overlay::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                            const Point3& delta, bool /*flag*/, bool /*snap*/) {
  // Measured from the start of the move, so repeated calls do not add up. The height is set to 0,
  // which keeps the overlay on the ground.
  Pos = {startPosition.x + delta.x, 0.0f, startPosition.z + delta.z};
  MarkDirty(kDirtyFull);
}

void Overlay::RotateAbout(const Matrix& start, const Point3& center, const Point3& /*pivot*/,
                          float baseAngle, float deltaAngle) {
  Matrix turn;
  // Shifts the centre to the origin, turns there and shifts back, so the position swings around
  // `center`.
  turn.TranslateXYZ(-center.x, -center.y, -center.z);
  turn.RotateY(deltaAngle);
  turn.TranslateXYZ(center.x, center.y, center.z);
  // The last row of the start matrix holds its position.
  const Point3 startPos{start.m[3][0], start.m[3][1], start.m[3][2]};
  turn.TransformCoord(Pos, startPos);
  Pos.y = 0.0f;
  // The incoming angles are radians and the field is in degrees. The change is subtracted to match
  // the negated angle in BuildPlacement: a base of 30 degrees and a turn of 10 give 20.
  Angle = WrapAnglePi(baseAngle - deltaAngle) * kDegrees;
  MarkDirty(kDirtyFull);
}

void Overlay::ScaleAbout(const Matrix& start, const Point3& center, const Point3& /*pivot*/,
                         const Point3& baseScale, const Point3& deltaScale) {
  Point3 d = deltaScale;
  if (Aspect) {
    // One factor for both sides: the change of the larger magnitude, so that shrinking works
    // as well as growing.
    const float one = std::fabs(d.x) >= std::fabs(d.z) ? d.x : d.z;
    // A change of -0.5 in x and 0.2 in z therefore scales both sides by 0.5.
    d = {one, one, one};
  }
  const Point3 startPos{start.m[3][0], start.m[3][1], start.m[3][2]};
  // The distance from the centre grows with the sides: with the centre at 0, a start at x = 100
  // and a change of 0.5 lead to x = 150.
  Pos = {center.x + (startPos.x - center.x) * (1.0f + d.x), 0.0f,
         center.z + (startPos.z - center.z) * (1.0f + d.z)};
  // A change of -1 or below would leave a side of zero or less, so kMinSide is the floor.
  Width = std::max(baseScale.x * (1.0f + d.x), kMinSide);
  Length = std::max(baseScale.z * (1.0f + d.z), kMinSide);
  MarkDirty(kDirtyFull);
}

// While the compass sets the angle, turning by hand would change only the stored Angle and not how
// the overlay lies, so the rotate handle is refused.
bool Overlay::AllowsHandle(int32_t handleKind) {
  constexpr int32_t kRotateHandle = 5;
  return !(handleKind == kRotateHandle && UseCompass);
}

void Overlay::TransformShape(const Matrix& matrix) {
  // The turn and position only: the flips are the overlay's own settings and stay.
  Matrix m;
  m.RotateY(-AngleInUse() / kDegrees);
  m.TranslateXYZ(Pos.x, Pos.y, Pos.z);
  m.Multiply(matrix);
  // The height from the matrix is kept here, whereas moving, rotating and scaling set it to 0.
  Pos = {m.m[3][0], m.m[3][1], m.m[3][2]};
  const bool reflected = matrix.IsMirrored();
  // This row is the direction the rectangle's z axis has after the transform, and the new angle is
  // read from it.
  Point3 zRow{m.m[2][0], m.m[2][1], m.m[2][2]};
  // Belongs with the Mirror toggle below: Mirror reverses the picture along this same axis, so one
  // must not be changed without the other.
  if (reflected) zRow = {-zRow.x, -zRow.y, -zRow.z};
  Angle = WrapDegrees(-(GetHeadingXZ(zRow) + kHalfPiF) * kDegrees);
  // Only a reflection mirrors the picture; a paste moves it as it is.
  if (reflected) Mirror = !Mirror;
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorOverlay() {
  // Built at the first call and kept until the program ends, so the returned reference stays valid
  // and each call gives the same creator.
  static KindCreator<Overlay> creator("Overlay");
  return creator;
}

}  // namespace caldrix
