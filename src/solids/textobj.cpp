/*
 * Implements the text object: formatted text with a size, depth, angle, tilt and elevation, shown
 * through a model the object owns. Update has BuildTextModel make the lettering and then
 * UpdateTransform place it, by writing the local transform of the model's root, which drawing,
 * picking and bounds work from. Changes to the lettering only mark the object dirty, whereas
 * changes to angle, tilt, elevation or position during a move or turn go straight to
 * UpdateTransform. Property rows, streams and the creation page's values all fill the same fields.
 */
#include "solids/textobj.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/pivotmoves.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "plan/richtextrows.h"
#include "platform/font.h"
#include "platform/glyphoutline.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "solids/geomobj.h"
#include "solids/textmodel.h"
#include "solids/textpage.h"

namespace caldrix {

namespace {

constexpr uint32_t kTextEditTitleText = 6445;
// The same ids go to the helpers that list, set and read the rich text rows, so the three agree on
// which row is which.
constexpr RichTextRowIds kTextRows{Text::kGroupRow, Text::kTextRow,  Text::kFontRow,
                                   Text::kStyleRow, Text::kAlignRow, Text::kColorRow};
constexpr uint32_t kSizeCaption = 6372;
constexpr uint32_t kDepthCaption = 6515;
constexpr uint32_t kAngleCaption = 6244;
constexpr uint32_t kSpacingCaption = 10146;
constexpr uint32_t kTiltCaption = 6405;
constexpr uint32_t kElevationCaption = 6289;
constexpr uint32_t kColorCaption = 6266;
constexpr uint32_t kShowCaption = 6371;
constexpr int32_t kTextLengthUnit = 1;
constexpr int32_t kTextAngleUnit = 3;
constexpr int32_t kSpacingUnit = 19;
// Within this height of the ground a snapped vertical move sets the elevation to 0.
constexpr float kGroundSnap = 6.0f;

std::string TextValueText(float value) { return FormatFixed(value, 6); }

// Gives each text's model its own name, such as text1 and text2. The temporary object of the
// property template uses up a number too.
int32_t g_textModelCounter = 0;

// The colour row's ARGB value of the colour all runs share (0 when they differ).
uint32_t CommonColorArgb(const RichText& text) { return SwapRedBlue(text.GetColor()); }

// The rows of the text kind, with the values of `text` (the defaults for the template);
// `textValue` is the text row's value: a plain text in the template, the hex form otherwise.
void PutTextRows(std::vector<Prop>& props, const Text& text, const std::string& textValue) {
  PutRichTextRows(props, kTextRows, text.text, textValue, "Text");
  PutProp(props, Prop::MakeFloat(Text::kHeightRow, kTextLengthUnit, text.Height, 0,
                                 Text::kMinHeight, Text::kMaxHeight, GetResString(kSizeCaption)));
  PutProp(props, Prop::MakeFloat(Text::kDepthRow, kTextLengthUnit, text.Depth, 0, 1.0f, 48.0f,
                                 GetResString(kDepthCaption)));
  PutProp(props, Prop::MakeFloat(Text::kAngleRow, kTextAngleUnit, text.Angle, 2, 0.0f, 360.0f,
                                 GetResString(kAngleCaption)));
  PutProp(props, Prop::MakeFloat(Text::kLineSpacingRow, kSpacingUnit, text.LineSpacing, 2, 1.0f,
                                 2.0f, GetResString(kSpacingCaption), 1.0f, 2.0f));
  PutProp(props, Prop::MakeFloat(Text::kTiltRow, kTextAngleUnit, text.Tilt, 0, 0.0f, 90.0f,
                                 GetResString(kTiltCaption)));
  PutProp(props, Prop::MakeFloat(Text::kElevationRow, kTextLengthUnit, text.Elevation, 0,
                                 -Text::kMaxElevation, Text::kMaxElevation,
                                 GetResString(kElevationCaption), 0.0f, 360.0f));
  PutProp(props, Prop::MakeColor(Text::kColorRow, CommonColorArgb(text.text),
                                 GetResString(kColorCaption)));
  PutProp(props, Prop::MakeCheck(Text::kShowRow, text.ShowTervalo ? 1 : 0,
                                 GetResString(kShowCaption), "0"));
}

// Makes text objects, and builds the rows that a text shows before one exists.
class CreatorText : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Text(handle); }
  int32_t GetTypeId() const override { return Text::TypeId; }
  const char* GetTypeName() const override { return "Text"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Text::TypeId);
    // A filled template has been built already; going on would append the title a second time.
    if (!props.empty()) return;
    props.push_back(MakeTemplateTitle(GetResString(Text::kLabelText), Text::kTitleRow));
    AppendObjectTemplate(props);
    // A temporary object without a real handle, there only to supply the default values of its
    // fields to the rows.
    Text defaults{ObjectRef{}};
    defaults.text.SetPlainText(GetResString(Text::kDefaultText),
                               GetFontList().FindFontWithFallback("Arial"), 0, 0,
                               SwapRedBlue(Text::kDefaultColor));
    PutTextRows(props, defaults, GetResString(Text::kDefaultText));
    RegisterPropTemplate(Text::TypeId, &props);
  }
};

}  // namespace

// Leaves the object with an empty root but no lettering; the geometry comes with Update. A flag
// present in both masks ends up cleared, because the clearing comes second.
Text::Text(const ObjectRef& handle)
    : Object(handle),
      model_(std::make_unique<Model>("text" + std::to_string(++g_textModelCounter))) {
  flags |= kAddedFlags;
  flags &= ~kClearedFlags;
  model_->AddRef();
  // The root must exist from the start: GetXform and UpdateTransform use it without a check, and
  // BuildTextModel doesn't make one when the text is empty.
  model_->ResetRoot();
}

// Gives back the constructor's reference while the model still exists, as members are destroyed
// after this body.
Text::~Text() { model_->Release(); }

// Fills a new text from the creation page's rows. A missing number row keeps the field's present
// value, while font, style, alignment and colour have defaults of their own. Nothing is built
// here; the object is only marked dirty.
void Text::Setup(const Point3& position, std::string_view initial,
                 const std::vector<Prop>& values) {
  Pos = position;
  // The pointer refers into the caller's list, and null stands for a missing row, which differs
  // from a row with an empty value.
  const auto value = [&values](int32_t id) -> const std::string* {
    const Prop* row = FindRowOf(values, id);
    return row ? &row->value : nullptr;
  };
  const auto number = [&](int32_t id, float fallback) {
    const std::string* v = value(id);
    return v ? RowValueRaw(*v) : fallback;
  };
  const int32_t font =
      GetFontList().FindFontWithFallback(value(kFontRow) ? *value(kFontRow) : "Arial");
  const int32_t style = value(kStyleRow) ? StyleMaskFromText(*value(kStyleRow)) : 0;
  // Not checked against a range: BuildTextModel shifts lines for 1 and 2 and leaves them at the
  // left for other values.
  const int32_t alignment =
      value(kAlignRow) ? static_cast<int32_t>(ParseCInteger(*value(kAlignRow))) : 0;
  const uint32_t argb =
      value(kColorRow) ? static_cast<uint32_t>(ParseCInteger(*value(kColorRow))) : 0xFFFFFFFFu;
  Height = number(kHeightRow, Height);
  Depth = number(kDepthRow, Depth);
  Angle = number(kAngleRow, Angle);
  LineSpacing = number(kLineSpacingRow, LineSpacing);
  Tilt = number(kTiltRow, Tilt);
  Elevation = number(kElevationRow, Elevation);
  // The row holds ARGB but the text keeps red in the low byte, hence the swap: 0xFFFF8000 is
  // stored as 0xFF0080FF.
  text.SetPlainText(initial.empty() ? GetResString(kDefaultText) : std::string(initial), font,
                    style, alignment, SwapRedBlue(argb));
  MarkDirty(kDirtyFull);
}

// ---- Placement ------------------------------------------------------------------------

void Text::UpdateTransform() {
  // Places the finished lettering on the surface below it. It needs the geometry to be built
  // already, since the height of the block decides how far a standing text is raised.
  ModelPart* root = model_->Root();
  // The bounds must be those of the block lying flat and unmoved; with the old tilt still applied
  // the z extent would be wrong.
  root->SetLocalTransform(Matrix::Identity);
  const Box3 block = model_->GetBounds();
  const float blockHeight = block.IsEmpty() ? 0.0f : block.maxZ - block.minZ;
  float ground = FindSurfaceBelow(*this, Pos.x, Pos.z);
  // During a change the text doesn't drop below its present height unless the absolute height flag
  // is set. Outside a change Pos.y simply follows the surface. Elevation is kept apart from Pos.y
  // and added below.
  if (IsInChange() && !(advFlags & kAdvAbsoluteHeight)) ground = std::max(ground, Pos.y);
  if (!IsInChange()) Pos.y = ground;
  Matrix m;
  // A tilt of 90 gives no rotation and leaves the text flat, and a tilt of 0 stands it upright.
  m.RotateX(RadiansFromDegrees(Tilt - 90.0f));
  m.RotateY(-RadiansFromDegrees(Angle));
  // The block's origin is the top of its first line, so a tilted block hangs below it. For a block
  // 30 high the lift is 30 at tilt 0, 15 at tilt 60 and 0 at tilt 90, which keeps the lower edge
  // at the ground plus the elevation.
  m.TranslateXYZ(Pos.x, ground + Elevation + std::cos(RadiansFromDegrees(Tilt)) * blockHeight, Pos.z);
  // The root is at identity here, so what is skipped is a transform that hardly differs from
  // identity.
  if (!Matrix::Equals(m, root->local, 1e-5f)) root->SetLocalTransform(m);
  MarkDirty(kDirtyFull);
}

void Text::Update() {
  // Building comes first, because the placement measures the new block.
  BuildTextModel(*model_, text, Height, LineSpacing, Depth);
  UpdateTransform();
}

// ---- Persistence ----------------------------------------------------------------------

void Text::Save(PersistStream& stream) {
  Object::Save(stream);
  // Load picks its branch by this number: above 100 it expects the rich text format.
  stream.WriteInt("FileVersion", kFileVersion);
  stream.WriteEntry("Pos", FormatPointKey(Pos));
  text.WriteToStream(stream);
  stream.WriteFloat("Height", Height);
  stream.WriteFloat("Depth", Depth);
  stream.WriteFloat("Angle", Angle);
  stream.WriteFloat("Tilt", Tilt);
  stream.WriteFloat("Elevation", Elevation);
  stream.WriteInt("ShowTervalo", ShowTervalo ? 1 : 0);
  stream.WriteFloat("LineSpacing", LineSpacing);
}

void Text::Load(PersistStream& stream) {
  Object::Load(stream);
  // A stream without a version counts as an older file.
  int32_t version = 0;
  stream.ReadInt("FileVersion", version);
  Pos = ReadPointKey(stream, "Pos");
  // A height or depth that is missing from the stream stays 0 rather than keeping the value from
  // before the load.
  Height = 0.0f;
  Depth = 0.0f;
  if (version > 100) {
    if (!text.ReadFromStream(stream)) {
      // Designs of earlier builds of this program kept the text in one format as keys.
      std::string plain;
      std::string font;
      int32_t alignment = 0;
      int32_t style = 0;
      uint32_t argb = kDefaultColor;
      // Without this key the text stays as it was, and the other keys aren't read.
      if (stream.ReadText("Text", plain)) {
        stream.ReadString("Font", font);
        stream.ReadInt("Align", alignment);
        stream.ReadInt("StyleBits", style);
        stream.ReadUInt("ARGB", argb);
        text.SetPlainText(plain, GetFontList().FindFontWithFallback(font), style, alignment,
                          SwapRedBlue(argb));
      }
    }
    stream.ReadFloat("Height", Height);
    stream.ReadFloat("Depth", Depth);
  } else {
    // Older files: style 1 italic, 2 bold, 3 both; the colour with red in the low byte.
    std::string plain;
    std::string font;
    int32_t alignment = 0;
    int32_t style = 0;
    uint32_t color = 0;
    stream.ReadText("Text", plain);
    stream.ReadString("Font", font);
    stream.ReadInt("Align", alignment);
    stream.ReadInt("Style", style);
    // The colour follows the depth; some writers put it before the height.
    const bool colorFirst = stream.ReadUInt("Color", color);
    stream.ReadFloat("Height", Height);
    stream.ReadFloat("Depth", Depth);
    if (!colorFirst) stream.ReadUInt("Color", color);
    const int32_t bits = RichRun::StyleOfNumber(static_cast<uint32_t>(style));
    const int32_t fontIndex = GetFontList().FindFontWithFallback(font);
    // The colour goes in unswapped, as it already has red in the low byte, unlike the ARGB values
    // above.
    text.SetPlainText(plain, fontIndex, bits, alignment, color);
    // Those files placed the text by the top of the line cell, above the letters.
    platform::FontDesc desc;
    desc.face = GetFontList().GetFontName(fontIndex);
    desc.pixelHeight = 100;
    const platform::GlyphOutlineSource glyphs{platform::Font(desc)};
    // Moves the anchor from the cell's top to the top of the letters, toward -z. An internal
    // leading of 0.2 with a height of 20 shifts it by 4.
    Pos.z -= static_cast<float>(glyphs.metrics().internalLeading) * Height;
  }
  // The reads below leave 0 for a key that is absent, whichever branch was taken.
  Angle = Tilt = Elevation = 0.0f;
  stream.ReadFloat("Angle", Angle);
  stream.ReadFloat("Tilt", Tilt);
  stream.ReadFloat("Elevation", Elevation);
  int32_t show = 0;
  // A missing key counts as off.
  ShowTervalo = stream.ReadInt("ShowTervalo", show) && show > 0;
  LineSpacing = 1.0f;
  stream.ReadFloat("LineSpacing", LineSpacing);
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------

void Text::GetProps(std::vector<Prop>& props) {
  // Only an empty list gets the title; a list that already has rows receives just the text rows.
  if (props.empty()) {
    props.emplace_back(kTitleRow, FormatResString(kTextEditTitleText, kLabelText), Prop::kTitle);
  }
  PutTextRows(props, *this, text.SaveToHex());
}

void Text::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The shared helper gets the first chance at each id. The switch sees only the rows it doesn't
  // take.
  if (SetRichTextRow(text, kTextRows, id, value, extra)) {
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kAlignRow:
      text.alignment = static_cast<int32_t>(ParseCInteger(value));
      RestoreWholeTextFormat(text, extra);
      break;
    case kHeightRow:
      Height = RowValueRaw(value);
      break;
    case kDepthRow:
      Depth = RowValueRaw(value);
      break;
    case kLineSpacingRow:
      LineSpacing = RowValueRaw(value);
      break;
    case kAngleRow:
      Angle = RowValueRaw(value);
      // Turning, tilting and raising leave the letters' shape alone, so the placement is enough,
      // and it marks the object dirty itself.
      UpdateTransform();
      return;
    case kTiltRow:
      Tilt = RowValueRaw(value);
      UpdateTransform();
      return;
    case kElevationRow:
      Elevation = RowValueRaw(value);
      UpdateTransform();
      return;
    case kShowRow:
      ShowTervalo = ParseCInteger(value) > 0;
      break;
    default:
      // An unknown id changes nothing and doesn't mark the object dirty.
      return;
  }
  MarkDirty(kDirtyFull);
}

void Text::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // For an id known neither to the helper nor to the switch, the switch leaves the value alone.
  if (GetRichTextRow(text, kTextRows, id, value, extra)) return;
  switch (id) {
    case kHeightRow:
      value = TextValueText(Height);
      break;
    case kDepthRow:
      value = TextValueText(Depth);
      break;
    case kAngleRow:
      value = TextValueText(Angle);
      break;
    case kLineSpacingRow:
      value = TextValueText(LineSpacing);
      break;
    case kTiltRow:
      value = TextValueText(Tilt);
      break;
    case kElevationRow:
      value = TextValueText(Elevation);
      break;
    case kShowRow:
      value = ShowTervalo ? "1" : "0";
      break;
    default:
      break;
  }
}

PropDlg* Text::CreatePropDlg(const std::vector<Object*>& selection) {
  return new TextPropDlg(selection);
}

// ---- Drawing --------------------------------------------------------------------------

void Text::Draw() { model_->Draw(this); }

void Text::DrawSorted() {
  // The flag holds back only this pass; Draw, the selection glow and picking don't look at it.
  if (ShowTervalo) model_->DrawSorted(this);
}

void Text::DrawSelectionGlow() { model_->QueueSelectionGlow(this); }

Box2 Text::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

void Text::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void Text::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // The name is given as a string table id, and the text form is emptied.
  textId = static_cast<int32_t>(kLabelText);
  name.clear();
}

void Text::Pick(PickRecord& pick) {
  // Seen from straight above the whole rectangle of the lettering counts, not only its thin
  // strokes.
  model_->Pick(pick, this, !(flags & kNoPlanRectPick));
}

// ---- Bounds and transforms ------------------------------------------------------------

Box3 Text::GetBox3() { return model_->GetBounds(); }

// The full placement with tilt and elevation, as UpdateTransform last wrote it.
Matrix Text::GetXform() { return model_->Root()->local; }

float Text::GetAngle() { return RadiansFromDegrees(Angle); }

// Works from the position at the start of the drag plus the whole delta, so repeated calls don't
// add up rounding errors.
void Text::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition, const Point3& delta,
                         bool vertical, bool snap) {
  if (vertical) {
    // A vertical move changes the elevation and not Pos.y, which UpdateTransform takes from the
    // surface.
    Elevation = DraggedElevation(startPosition.y, delta.y, {kMaxElevation, kGroundSnap}, snap);
  } else {
    Pos.x = startPosition.x + delta.x;
    Pos.z = startPosition.z + delta.z;
  }
  UpdateTransform();
}

void Text::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                       float baseAngle, float deltaAngle) {
  const Point3 p = TurnedAboutY(center, startPoint, deltaAngle);
  Pos.x = p.x;
  Pos.z = p.z;
  // The delta is subtracted because Angle enters the transform with its sign reversed. From a base
  // of 0, a turn of a quarter circle gives -90 degrees, stored as 270, so the result stays within
  // one positive turn.
  float angle = WrapAnglePi(baseAngle - deltaAngle);
  if (angle < 0.0f) angle += 2.0f * kPiF;
  Angle = DegreesFromRadians(angle);
  UpdateTransform();
}

void Text::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                      const Point3& startSize, const Point3& delta) {
  // The delta is the relative change, so 0.5 means one and a half times the size.
  const Point3 factors{delta.x + 1.0f, delta.y + 1.0f, delta.z + 1.0f};
  const Point3 p = ScaledAbout(center, startPoint, factors);
  Pos.x = p.x;
  Pos.z = p.z;
  // Only the x factor sets the letter size, with startSize.x as the height at the start: 20 with a
  // delta of 0.5 becomes 30. Depth stays as it is.
  const float height = factors.x * startSize.x;
  // The finite test comes first because clamp would let a NaN through.
  Height = std::isfinite(height) ? std::clamp(height, kMinHeight, kMaxHeight) : kMinHeight;
  MarkDirty(kDirtyFull);
}

// Applies a general transform and reads position and heading back out of the result. Only those
// and the alignment are kept: scale is dropped, and height, depth, tilt and elevation stay
// unchanged. A mirror can't be stored, so it is replaced by a placement over the same area that
// still reads properly.
void Text::TransformShape(const Matrix& transform) {
  Matrix m;
  m.RotateY(-RadiansFromDegrees(Angle));
  m.Translate(Pos);
  m.Multiply(transform);
  Pos = {m.m[3][0], m.m[3][1], m.m[3][2]};
  // The images of the reading direction and of the direction toward the letters' tops, in plan.
  // Normalizing them removes the scale.
  Point3 u{m.m[0][0], m.m[0][1], m.m[0][2]};
  Point3 w{m.m[2][0], m.m[2][1], m.m[2][2]};
  u.Normalize();
  w.Normalize();
  // The width and height below must be measured on the unplaced block. The root stays at identity
  // until the next UpdateTransform.
  model_->Root()->SetLocalTransform(Matrix::Identity);
  const Box3 block = model_->GetBounds();
  const float width = block.IsEmpty() ? 0.0f : block.maxX - block.minX;
  const float blockHeight = block.IsEmpty() ? 0.0f : block.maxZ - block.minZ;
  const auto swapAlignment = [this] {
    // A reading direction that starts from the other end exchanges left and right; centred lines
    // stay centred.
    if (text.alignment == 0) {
      text.alignment = 2;
    } else if (text.alignment == 2) {
      text.alignment = 0;
    }
  };
  // Tells a mirror from a plain turn. Unchanged axes u = (1, 0, 0) and w = (0, 0, 1) give -1,
  // while a mirror in x makes u = (-1, 0, 0) and gives 1.
  if (w.x * u.z - w.z * u.x > 0.0f) {
    // A mirror: keep the lettering readable.
    if (w.z < 0.0f) {
      const Point3 original = w;
      // A flat text mirrored top to bottom keeps its reading direction: the anchor moves to the
      // opposite edge, which becomes the new top, and w is turned back.
      Pos = Pos - w * blockHeight;
      w = -w;
      if (Tilt < 89.99999f) {
        // A tilted text has to face the mirrored way, so the step above is undone. The text starts
        // from the other end of its width instead and keeps the mirrored w.
        Pos = Point3{m.m[3][0], m.m[3][1], m.m[3][2]} + u * width;
        swapAlignment();
        w = original;
      }
    } else {
      // The mirror ran the lettering backward from Pos, so its far end becomes the new left edge.
      Pos = Pos + u * width;
      swapAlignment();
    }
  }
  float angle = DegreesFromRadians(-(GetHeadingXZ(w) + kPiF / 2.0f));
  while (angle >= 180.0f) angle -= 360.0f;
  while (angle < -180.0f) angle += 360.0f;
  // Brought into the range from -180 up to but not including 180, so 270 is stored as -90.
  Angle = angle;
  MarkDirty(kDirtyFull);
}

// The creator is made on the first call, and later calls return the same one.
ControlCreator& GetCreatorText() {
  static CreatorText creator;
  return creator;
}

}  // namespace caldrix
