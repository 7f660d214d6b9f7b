/*
 * Implements a camera tour: a path whose points carry view, timing and caption number in data
 * slots, and the list of captions those numbers refer to. Loading, reshaping and transforming mark
 * the tour dirty; Update then rebuilds the path line, drops the stored frames, renumbers the
 * captions and sets the boxes. Caption 0 is a spare that belongs to no point, so the list is kept
 * from being empty. Point edits go through the base class, with the captions saved before the edit
 * and restored after the base class has undone it.
 */
#include "animation/tervalocam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "objects/proptemplates.h"
#include "panels/panelhost.h"
#include "persist/installation.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kCaptionDefaultText = 10142;
// Separates the fields of one caption, while the mark below separates whole captions in an undo
// record and stands for line breaks in a saved name. Caption text is stored as hex, so it can
// contain neither.
constexpr char kFieldSeparator = '\x07';
constexpr char kLineBreakMark = '\x08';
constexpr size_t kMaxNameLength = 32668;
constexpr float kSetThreshold = 0.00001f;
constexpr uint32_t kTourClearedFlags = 0x2 | 0x4 | 0x200000;
constexpr uint32_t kTourAddedFlags = 0x800000;
// Inserted points: heading and pitch turn, heights, holds, speeds and focus run linearly, the
// transition and the caption start afresh, the switches are copied.
constexpr int32_t kTourDataModes[16] = {2, 2, 1, 1, 1, 1, 1, 3, 0, 0, 0, 3, 0, 1, 1, 1};
constexpr const char* kCameraPrefix = "camera ";
constexpr size_t kCameraPrefixLength = 7;

Scene* TourScene() {
  PanelHost* host = GetPanelHost();
  return host ? host->GetScene() : nullptr;
}

bool IsCameraName(std::string_view text) {
  return text.size() >= kCameraPrefixLength &&
         platform::EqualsNoCase(text.substr(0, kCameraPrefixLength), kCameraPrefix);
}

class CreatorTervaloCam : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new TervaloCam(handle); }
  int32_t GetTypeId() const override { return TervaloCam::TypeId; }
  const char* GetTypeName() const override { return "TervaloCam"; }
  void BuildPropTemplate() override;
};

// The view that looks from `from` towards `to`: heading and pitch in degrees.
void AimPoint(const Point3& from, const Point3& to, float& heading, float& pitch) {
  const Point3 v = to - from;
  if (Dot(v, v) > 0.0001f) {
    heading = -(GetHeadingXZ(v) + std::numbers::pi_v<float> / 2.0f) * 180.0f /
              std::numbers::pi_v<float>;
    pitch = GetPitch(v) * 180.0f / std::numbers::pi_v<float>;
  } else {
    heading = pitch = 0.0f;
  }
}

void CreatorTervaloCam::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TervaloCam::TypeId);
  // TakeName comes through here for each new tour, so a template that is already filled must be
  // left alone.
  if (!props.empty()) return;
  TervaloCam::FillPropTemplate(props);
  RegisterPropTemplate(TervaloCam::TypeId, &props);
}

}  // namespace

ControlCreator& GetCreatorTervaloCam() {
  // Made on first use and kept until the program ends, so its address can be handed to a registry.
  static CreatorTervaloCam creator;
  return creator;
}

// ---- Captions ------------------------------------------------------------------------------

TourCaption::TourCaption() {
  const int font = GetFontList().FindFontWithFallback("Arial");
  text.SetPlainText(GetResString(kCaptionDefaultText), font, 0, 0, 0xFFFFFFFFu);
}

// FromText recognises this form by its seven fields and reads them by position, so a change in
// their number or order must be made in both.
std::string TourCaption::ToText() const {
  const char s = kFieldSeparator;
  return text.SaveToHex() + s + std::to_string(enabled ? 1 : 0) + s + std::to_string(fontSize) +
         s + std::to_string(position) + s + std::to_string(margin) + s +
         std::to_string(transparency) + s + std::to_string(shadow ? 1 : 0);
}

// The number of fields tells the form: exactly seven is the one ToText writes, ten or more is the
// old plain-text one. With any other number the caption keeps the values it had, which for a new
// caption are the defaults.
void TourCaption::FromText(std::string_view form) {
  std::vector<std::string> parts;
  SplitString(form, parts, kFieldSeparator);
  const auto number = [&](size_t i) { return static_cast<int32_t>(ParseCInteger(parts[i])); };
  if (parts.size() == 7) {
    text.LoadFromHex(parts[0]);
    enabled = number(1) > 0;
    fontSize = number(2);
    position = std::clamp(number(3), 0, 8);
    margin = number(4);
    transparency = number(5);
    shadow = number(6) > 0;
  } else if (parts.size() > 9) {
    enabled = number(1) > 0;
    const int font = GetFontList().FindFontWithFallback(parts[2]);
    const int32_t oldStyle = number(3);
    // The old form numbers styles 1 and 2 the other way round; 3 stays, and other values become 0.
    const int32_t style = oldStyle == 1 ? 2 : oldStyle == 2 ? 1 : oldStyle == 3 ? 3 : 0;
    fontSize = number(4);
    position = std::clamp(number(5), 0, 8);
    margin = number(6);
    // The old form keeps a colour with red in the low byte.
    const auto bgr = static_cast<uint32_t>(ParseCInteger(parts[7]));
    // Swaps the outer bytes and makes the colour opaque: 0x332211 becomes 0xFF112233.
    const uint32_t argb =
        0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
    transparency = number(8);
    shadow = number(9) > 0;
    text.SetPlainText(parts[0], font, style, 0, argb);
  }
}

// ---- Construction --------------------------------------------------------------------------

TervaloCam::TervaloCam(const ObjectRef& handle) : Object(handle) {
  // The spare caption 0 comes first; captions of points are numbered from 1.
  captions.push_back(std::make_unique<TourCaption>());
  flags &= ~kTourClearedFlags;
  flags |= kTourAddedFlags;
  ApplyPathSettings();
  TakeName();
  model_.Set(GetModelInstance(kModelPath));
  if (!model_) LogError("TervaloCam: the camera model %s could not be loaded", kModelPath);
  viewMask = 1;
}

TervaloCam::~TervaloCam() = default;

// The constructor, TakeShape and Load all call this. The last two do so after filling the path
// from elsewhere, so the tour's own height limits and slot modes hold whatever the source had.
void TervaloCam::ApplyPathSettings() {
  path.heightSlot = kHeightSlot;
  path.minHeight = kMinHeight;
  path.maxHeight = kMaxHeight;
  path.allowHoles = false;
  path.autoOrient = false;
  std::copy(std::begin(kTourDataModes), std::end(kTourDataModes), path.dataModes);
}

// Keeps the template's name unless it is empty or has the numbered camera form; otherwise it takes
// one more than the highest number in the scene. With "Camera 2" and "camera 7" present the result
// is "Camera 8", so gaps are not filled. Without a scene the count starts at 1.
void TervaloCam::TakeName() {
  GetCreatorTervaloCam().BuildPropTemplate();
  name = GetPropValueText(GetPropTemplate(TypeId), kNameRow);
  if (!name.empty() && !IsCameraName(name)) return;
  int64_t highest = 0;
  if (Scene* scene = TourScene()) {
    ObjectListBatch batch(scene->Objects());
    for (Object* object : scene->Objects().UpdateOrder()) {
      auto* tour = dynamic_cast<TervaloCam*>(object);
      if (!tour || tour == this || !IsCameraName(tour->name)) continue;
      highest = std::max(highest, ParseCInteger(tour->name.substr(kCameraPrefixLength)));
    }
  }
  name = StringPrintf("Camera %d", static_cast<int>(highest + 1));
}

const CurvePointList* TervaloCam::Points() const {
  return path.curves.empty() ? nullptr : &path.curves[0]->points;
}

// Turns each point towards the middle of the box around all placed points. With setDefaults it
// also overwrites the remaining listed slots, so it suits points that have no tour data yet.
void TervaloCam::AimAtCentre(bool setDefaults) {
  if (path.curves.empty()) return;
  std::vector<Point3> placed;
  path.GetTransformedPoints(placed);
  Box3 bounds;
  ExtendBoxByPoints(bounds, placed);
  const Point3 centre = (bounds.Min() + bounds.Max()) * 0.5f;
  CurvePointList& points = path.curves[0]->points;
  // The placed points are matched to the stored ones by position in the list, so the aiming is
  // left out if the counts differ.
  if (placed.size() == points.size()) {
    for (size_t i = 0; i < points.size(); ++i)
      AimPoint(placed[i], centre, points[i].data[kHeadingSlot], points[i].data[kPitchSlot]);
  }
  if (!setDefaults) return;
  const std::pair<int, float> defaults[] = {
      {kHeightSlot, kDefaultHeight}, {kHoldSlot, 0.0f},       {kSpeedSlot, 4.0f},
      {kTransitionSlot, 0.0f},       {kDecelerateSlot, 1.0f}, {kAccelerateSlot, 1.0f},
      {kHourSlot, 0.0f},             {kCaptionSlot, 0.0f},    {kBlurSlot, 1.0f}};
  for (CurvePoint& point : points)
    for (const auto& [slot, value] : defaults) point.data[slot] = value;
}

void TervaloCam::InitFromPoints(const std::vector<Point3>& points,
                                const std::vector<int32_t>& types, bool closed) {
  // If the path refuses the points, the tour is neither aimed nor marked for a rebuild.
  if (!path.SetFromPoints(Matrix::Identity, points, types, closed)) return;
  AimAtCentre(true);
  MarkDirty(kDirtyFull);
}

void TervaloCam::TakeShape(const Shape& shape, int32_t sourceTypeId,
                           const std::vector<Prop>& /*values*/) {
  path.CopyFrom(shape, 0);
  // The tour works on curve 0 alone, so further curves are of no use to it.
  path.RemoveHoles();
  ApplyPathSettings();
  // A shape copied from another tour already carries views and timings in its slots; other shapes
  // get them here.
  if (sourceTypeId != TypeId) AimAtCentre(true);
  MarkDirty(kDirtyFull);
}

// ---- Rebuild -------------------------------------------------------------------------------

void TervaloCam::Update() {
  // The frames were made for the path as it was, so they and their frame rate are reset before the
  // rebuild.
  frames_.clear();
  transitionFrames_.clear();
  builtFrameRate = 0.0f;
  CompactCaptions();
  // Mode 5 measures heights from 0, mode 1 from the first surface below each point.
  path.UpdatePolyline(IsAbsoluteHeight() ? 5 : 1, 0.0f, Curve::kNoValue, false, Curve::kNoValue,
                      0x10000);
  // Without points the upper bound is -1, and the outer max brings the index back to 0.
  currentPoint = std::max(0, std::min(currentPoint, path.GetPointCount() - 1));
  const bool editing = IsSelected() && GetSceneServices().GetSubObjectMode();
  SetCameraModelPose(editing ? currentPoint : -1);
  // box_ covers the camera model only, while renderBox_ grows to take in the path line as well. An
  // empty path box is left out, as its corners are not real points.
  box_ = model_ ? model_->GetBounds() : Box3{};
  renderBox_ = box_;
  const Box3 pathBox = path.outline.GetBounds();
  if (!pathBox.IsEmpty()) {
    renderBox_.AddPoint(pathBox.Min());
    renderBox_.AddPoint(pathBox.Max());
  }
}

void TervaloCam::OnNotify(uint32_t code) {
  if (code == kNotifyEnvironment && !GetSceneServices().IsWalkthrough()) MarkDirty(kDirtyFull);
}

// Makes the single selected point the current one; with none or several selected it falls back to
// 0. The tour is marked dirty only on a change, as otherwise each pass would cause another
// rebuild.
void TervaloCam::PostUpdate() {
  const int32_t old = currentPoint;
  currentPoint = 0;
  if (IsSelected() && GetSceneServices().GetSubObjectMode())
    currentPoint = std::max(0, GetSelectedPointIndex());
  if (currentPoint != old) MarkDirty(kDirtyFull);
}

// Returns -1 unless exactly one point is selected while points are being edited; the second
// selected point found ends the search.
int32_t TervaloCam::GetSelectedPointIndex() {
  if (!IsSelected() || !GetSceneServices().GetSubObjectMode()) return -1;
  const CurvePointList* points = Points();
  if (!points) return -1;
  int32_t found = -1;
  for (size_t i = 0; i < points->size(); ++i) {
    if (!IsPointSelected(i)) continue;
    if (found >= 0) return -1;
    found = static_cast<int32_t>(i);
  }
  return found;
}

bool TervaloCam::IsPointSelected(size_t index) const {
  const int32_t id = SubObjectId::Make(static_cast<int>(index), 0, path.shapeIndex);
  return std::find(path.selection.begin(), path.selection.end(), id) != path.selection.end();
}

// Rebuilds the list in point order, so that point i owns caption i + 1 and captions without a
// point disappear. With captions 0 to 3 and slots 3, 0, 1, the points get old caption 3, a new one
// and old caption 1, the slots become 1, 2, 3, and old caption 2 is dropped.
void TervaloCam::CompactCaptions() {
  std::vector<std::unique_ptr<TourCaption>> fresh;
  fresh.push_back(captions.empty() ? std::make_unique<TourCaption>() : std::move(captions[0]));
  if (!path.curves.empty()) {
    for (CurvePoint& point : path.curves[0]->points) {
      const auto k = static_cast<size_t>(std::max(0.0f, point.data[kCaptionSlot]));
      // Moving a caption out leaves a null behind. If two points hold the same number, the first
      // keeps the caption and the second gets a fresh one.
      if (k > 0 && k < captions.size() && captions[k]) {
        fresh.push_back(std::move(captions[k]));
      } else {
        fresh.push_back(std::make_unique<TourCaption>());
      }
      point.data[kCaptionSlot] = static_cast<float>(fresh.size() - 1);
    }
  }
  captions = std::move(fresh);
}

// Gives null for an index out of range and for a point whose number is 0 or past the list. The
// caption stays the tour's own, and the pointer dies when captions are loaded or restored.
TourCaption* TervaloCam::CaptionOf(int32_t index) {
  const CurvePointList* points = Points();
  if (!points || index < 0 || index >= static_cast<int32_t>(points->size())) return nullptr;
  const auto k = static_cast<size_t>(std::max(0.0f, (*points)[static_cast<size_t>(index)].data[kCaptionSlot]));
  return k > 0 && k < captions.size() ? captions[k].get() : nullptr;
}

// ---- Transform -----------------------------------------------------------------------------

void TervaloCam::SetXform(const Matrix& xform) {
  path.matrix = xform;
  MarkDirty(kDirtyFull);
}

// Moves the path and turns each heading with it; the pitch slots stay as they are.
void TervaloCam::TransformShape(const Matrix& matrix) {
  path.Transform(matrix);
  if (!path.curves.empty()) {
    for (CurvePoint& point : path.curves[0]->points) {
      const float heading = point.data[kHeadingSlot] * std::numbers::pi_v<float> / 180.0f;
      // Heading 0 looks along +z and heading 90 along -x.
      Point3 forward{std::sin(-heading), 0.0f, std::cos(-heading)};
      matrix.TransformNormal(forward, false);
      // Turns the direction back into degrees; the loops then bring it into the range from -180 up
      // to but not including 180, so 270 becomes -90.
      float turned = -(GetHeadingXZ(forward) + std::numbers::pi_v<float> / 2.0f) * 180.0f /
                     std::numbers::pi_v<float>;
      while (turned >= 180.0f) turned -= 360.0f;
      while (turned < -180.0f) turned += 360.0f;
      point.data[kHeadingSlot] = turned;
    }
  }
  MarkDirty(kDirtyFull);
}

// ---- Point edits keep the captions with their points ---------------------------------------

void TervaloCam::SaveCaptionUndo(PropExtra& undo) const {
  std::string bundle;
  for (size_t i = 0; i < captions.size(); ++i) {
    if (i > 0) bundle += kLineBreakMark;
    // A missing caption is written as a default one, because a caption's place in the bundle is
    // its number.
    bundle += captions[i] ? captions[i]->ToText() : TourCaption().ToText();
  }
  undo.SetText(bundle, 1);
  std::vector<uint8_t> indices;
  if (const CurvePointList* points = Points()) {
    for (const CurvePoint& point : *points) {
      const auto k = static_cast<int32_t>(point.data[kCaptionSlot]);
      uint8_t bytes[4];
      std::memcpy(bytes, &k, 4);
      indices.insert(indices.end(), bytes, bytes + 4);
    }
  }
  if (undo.buffers.size() < 3) undo.buffers.resize(3);
  undo.buffers[2] = std::move(indices);
}

// Replaces all captions, then gives the points their numbers back. It must follow the base class's
// undo, as the numbers fit only the point list they were saved with.
void TervaloCam::RestoreCaptionUndo(const PropExtra& undo) {
  if (undo.buffers.size() < 2) return;
  std::vector<std::string> parts;
  SplitString(undo.GetText(1), parts, kLineBreakMark);
  captions.clear();
  for (const std::string& part : parts) {
    captions.push_back(std::make_unique<TourCaption>());
    captions.back()->FromText(part);
  }
  if (captions.empty()) captions.push_back(std::make_unique<TourCaption>());
  if (undo.buffers.size() < 3 || path.curves.empty()) return;
  CurvePointList& points = path.curves[0]->points;
  const std::vector<uint8_t>& indices = undo.buffers[2];
  // Five points need 20 bytes. With any other size the slots keep their present values.
  if (indices.size() != points.size() * 4) return;
  for (size_t i = 0; i < points.size(); ++i) {
    int32_t k = 0;
    std::memcpy(&k, indices.data() + i * 4, 4);
    points[i].data[kCaptionSlot] = static_cast<float>(k);
  }
}

int32_t TervaloCam::InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) {
  SaveCaptionUndo(undo);
  return Object::InsertShapePoint(position, id, undo);
}

void TervaloCam::UndoInsertShapePoint(const PropExtra& undo) {
  Object::UndoInsertShapePoint(undo);
  RestoreCaptionUndo(undo);
}

void TervaloCam::DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                                   std::vector<PropExtra>& undo) {
  // The base class fills the list of undo records itself, so the captions wait in a record of
  // their own and move into the first entry afterwards.
  PropExtra captionsBefore;
  SaveCaptionUndo(captionsBefore);
  Object::DeleteShapePoints(entries, undo);
  // The captions need a record even when the base class produced none.
  if (undo.empty()) undo.emplace_back();
  PropExtra& first = undo.front();
  if (first.buffers.size() < 3) first.buffers.resize(3);
  first.buffers[1] = std::move(captionsBefore.buffers[1]);
  first.buffers[2] = std::move(captionsBefore.buffers[2]);
}

void TervaloCam::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  Object::UndoDeleteShapePoints(undo);
  if (!undo.empty()) RestoreCaptionUndo(undo.front());
}

// ---- File form -----------------------------------------------------------------------------

void TervaloCam::SaveCaptions(PersistStream& stream) const {
  stream.WriteInt("NumText", static_cast<int32_t>(captions.size()));
  for (size_t i = 0; i < captions.size(); ++i)
    stream.WriteText(StringPrintf("Text%d", static_cast<int>(i)), captions[i]->ToText());
}

// Expects the path to be loaded already, because the number of points limits how many captions are
// read.
void TervaloCam::LoadCaptions(PersistStream& stream) {
  int32_t count = 0;
  stream.ReadInt("NumText", count);
  captions.clear();
  // More captions than points (plus the spare) would only be dropped at the next rebuild.
  const int32_t most = path.GetPointCount() + 1;
  if (count > most) {
    stream.NoteDamage("NumText");
    count = most;
  }
  for (int32_t i = 0; i < count; ++i) {
    auto caption = std::make_unique<TourCaption>();
    std::string text;
    // A caption whose text is missing stays in the list with its defaults, so those after it keep
    // their numbers.
    if (stream.ReadText(StringPrintf("Text%d", static_cast<int>(i)), text))
      caption->FromText(text);
    captions.push_back(std::move(caption));
  }
  if (captions.empty()) captions.push_back(std::make_unique<TourCaption>());
}

void TervaloCam::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  // Cuts the name to the limit and stores its line breaks as marks, one character for one, so the
  // length stays the same. Load turns the marks back.
  std::string stored = name.substr(0, std::min(name.size(), kMaxNameLength));
  std::replace(stored.begin(), stored.end(), '\n', kLineBreakMark);
  stream.WriteString("Name", stored);
  stream.WriteInt("Reverse", reverse ? 1 : 0);
  path.SaveCurves(stream);
  SaveCaptions(stream);
}

void TervaloCam::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  name.clear();
  stream.ReadString("Name", name);
  std::replace(name.begin(), name.end(), kLineBreakMark, '\n');
  int32_t reversed = 0;
  stream.ReadInt("Reverse", reversed);
  reverse = reversed > 0;
  path.LoadCurves(stream);
  ApplyPathSettings();
  // A stream without a version reads as 0 and so takes the old branch.
  if (version > 302) {
    LoadCaptions(stream);
  } else {
    // Old tours knew only a cut flag; they kept no captions.
    if (!path.curves.empty()) {
      // Slot values above 0.00001 become 1 and the rest 0, so 0.5 turns into a plain cut flag.
      for (CurvePoint& point : path.curves[0]->points)
        point.data[kTransitionSlot] = point.data[kTransitionSlot] > kSetThreshold ? 1.0f : 0.0f;
    }
    captions.clear();
    captions.push_back(std::make_unique<TourCaption>());
  }
  MarkDirty(kDirtyFull);
}

void TervaloCam::GetDisplayName(std::string& text, int32_t& textId, int32_t /*argument*/) {
  text.clear();
  textId = kNameText;
}

// ---- Finding tours -------------------------------------------------------------------------

void ListCameraTours(std::vector<ObjectRef>& tours) {
  if (Scene* scene = TourScene()) {
    ObjectListBatch batch(scene->Objects());
    for (Object* object : scene->Objects().UpdateOrder())
      if (dynamic_cast<TervaloCam*>(object)) tours.push_back(object->handle);
  }
  ObjectTable* table = GetObjectTable();
  const auto nameOf = [table](const ObjectRef& ref) -> std::string {
    // A handle that no longer leads to a tour sorts as an empty name, ahead of the named ones.
    auto* tour = table ? dynamic_cast<TervaloCam*>(table->ResolveObject(ref)) : nullptr;
    return tour ? tour->name : std::string();
  };
  std::sort(tours.begin(), tours.end(), [&](const ObjectRef& a, const ObjectRef& b) {
    return platform::CompareNoCase(nameOf(a), nameOf(b)) < 0;
  });
}

// Returns the place of the first tour with this name, ignoring case, or -1. Entries that no longer
// resolve are passed over, and the result is an index into this very list, so it goes stale once
// the list is sorted or changed.
int32_t FindCameraTour(const std::vector<ObjectRef>& tours, std::string_view text) {
  ObjectTable* table = GetObjectTable();
  if (!table) return -1;
  for (size_t i = 0; i < tours.size(); ++i) {
    auto* tour = dynamic_cast<TervaloCam*>(table->ResolveObject(tours[i]));
    if (tour && platform::EqualsNoCase(tour->name, text)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace caldrix
