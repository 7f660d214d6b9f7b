/*
 * Keeps a figure of the design: its model, the animation chosen for it and the path it follows.
 * SetModel loads the model and hands over to SetAnim, which looks up the animation set, binds the
 * parts its clip names and refreshes the pose. Load, PlaceAt and the property rows all go through
 * these two, so the model, controller and clip pointers change together. GetProp and SetProp
 * exchange values as text, and changes to model, animation or path mark the object dirty.
 */
#include "animation/character.h"

#include <algorithm>
#include <string>
#include <utility>

#include "animation/animctrl.h"
#include "animation/animsetlibrary.h"
#include "animation/characterpage.h"
#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"

namespace caldrix {

namespace {

constexpr uint32_t kCharacterAddTitle = 6438;
constexpr uint32_t kCharacterEditTitle = 6445;
constexpr int32_t kCharacterModelChooser = 6;
constexpr uint32_t kCharacterModelGroupText = 6228;
constexpr uint32_t kCharacterModelCaption = 6329;
constexpr uint32_t kCharacterLibraryTitle = 9648;
constexpr uint32_t kCharacterFlipText = 6542;
constexpr uint32_t kCharacterAnimGroupText = 9652;
constexpr uint32_t kCharacterDelayText = 6391;
constexpr uint32_t kCharacterPreviewText = 9650;
constexpr uint32_t kCharacterPathGroupText = 9552;
constexpr uint32_t kCharacterClosedText = 6265;
constexpr uint32_t kCharacterSnapText = 8427;
constexpr uint32_t kCharacterLoopText = 9649;
constexpr uint32_t kCharacterEditPointsText = 6286;
constexpr uint32_t kCharacterCurveTypeText = 6121;
constexpr uint32_t kCharacterHeightText = 6289;
// The object capabilities a figure adds (plan shadow size of its own, walkthrough visible)
// and those it does not offer (snow blocking, grass blocking, terrain following).
constexpr uint32_t kCharacterAddedFlags = 0x80000 | 0x800000;
constexpr uint32_t kCharacterClearedFlags = 0x20000 | 0x40000 | 0x200000;
// Bounds both the path's own height range and the height row of the property list.
constexpr float kCharacterHeightLimit = 7200.0f;
constexpr int32_t kCharacterHeightDataMode = 4;
// The longest animation name a design may hold.
constexpr size_t kCharacterMaxAnimName = 32667;

// Shared by the template and GetProps, so the defaults and an existing figure offer the same
// chooser and folders.
Prop CharacterModelRow(const std::string& path) {
  return Prop(Character::kModelRow, path, kCharacterModelChooser,
              GetResString(kCharacterModelCaption), Character::kLibraryFolders,
              GetResString(kCharacterLibraryTitle), Character::TypeId, 0);
}

Prop CharacterGroupRow(int32_t id, uint32_t text) {
  return Prop(id, GetResString(text), Prop::kGroup, "1", "Character");
}

Prop CharacterCheckRow(int32_t id, bool value, uint32_t text) {
  return Prop::MakeCheck(id, value ? 1 : 0, GetResString(text));
}

class CreatorCharacter : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Character(handle); }
  int32_t GetTypeId() const override { return Character::TypeId; }
  const char* GetTypeName() const override { return "Character"; }
  // Fills the template once. Later calls return at the first check, which lets PlaceAt call it
  // freely and keeps whatever default model the template holds by then.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Character::TypeId);
    if (!props.empty()) return;
    props.push_back(Prop(Character::kTitleRow,
                         FormatResString(kCharacterAddTitle, Character::kNameText), Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(CharacterGroupRow(Character::kModelGroupRow, kCharacterModelGroupText));
    props.push_back(CharacterModelRow(Character::kDefaultModelPath));
    RegisterPropTemplate(Character::TypeId, &props);
  }
};

// The first line of an animation name, within what a design may hold.
std::string CharacterAnimName(const std::string& text) {
  // The length is cut first and the line break looked for in what is left: "Walk\r\nRun" becomes
  // "Walk". Save, Load and SetProp all pass names through here, so stored and edited names obey
  // the same limit.
  std::string name = text.substr(0, std::min(text.size(), kCharacterMaxAnimName));
  const size_t end = name.find_first_of("\r\n");
  if (end != std::string::npos) name.resize(end);
  return name;
}

}  // namespace

ControlCreator& GetCreatorCharacter() {
  static CreatorCharacter creator;
  return creator;
}

Character::Character(const ObjectRef& handle) : Object(handle) {
  viewMask = kViewMask;
  flags |= kCharacterAddedFlags;
  flags &= ~kCharacterClearedFlags;
  ApplyPathSettings();
  for (int slot = 0; slot < 3; ++slot) path.dataModes[slot] = kCharacterHeightDataMode;
}

// The controller was built on the model and boundParts points at its parts, so both are dropped
// while model_ still holds it.
Character::~Character() {
  controller_.reset();
  boundParts.clear();
}

// A figure that walks on the ground has no height slot and a range of zero. Otherwise heights live
// in data slot 0 and may run from -7200 to 7200. TakeShape must call this again after copying
// another shape into the path.
void Character::ApplyPathSettings() {
  if (WalksOnGround()) {
    path.heightSlot = -1;
    path.minHeight = path.maxHeight = 0.0f;
  } else {
    path.heightSlot = 0;
    path.minHeight = -kCharacterHeightLimit;
    path.maxHeight = kCharacterHeightLimit;
  }
}

// Only the first curve decides; a path without curves counts as open.
bool Character::IsClosedPath() const { return !path.curves.empty() && path.curves[0]->closed; }

std::string Character::GetModelPath() const {
  return model_ ? SplitResourcePath(model_->GetSourcePath()) : std::string();
}

// ---- Model and clip ------------------------------------------------------------------------

void Character::SetModel(std::string_view modelPath) {
  // The walk is reset first, while the old model, clip and controller are still in place.
  ResetWalk();
  // A model's own size is the figure's; the library describes none of ours otherwise.
  scale = 1.0f;
  const std::string relative = MakeRelativeDataPath(modelPath);
  Model* instance = GetModelInstance(relative);
  // These all refer to the old model or its animation set, so they are cleared before model_ is
  // replaced; a pointer kept past that could outlive what it points to.
  controller_.reset();
  boundParts.clear();
  set_ = nullptr;
  clip_ = nullptr;
  // Without an instance the figure stays without model, names and controller, but animName is
  // kept, so a later SetModel can still ask for that animation.
  if (!instance) {
    LogError("Character: no model cache to load %s", relative.c_str());
    model_.Reset();
    nameList.clear();
    MarkDirty(kDirtyFull);
    return;
  }
  model_.Set(instance);
  AnimSetLibrary* library = GetAnimSetLibrary();
  nameList = library ? library->GetAnimNames(*instance) : std::string();
  controller_ = std::make_unique<AnimCtrl>(*instance);
  // The animation carries over to the new model by name. If the library has no set of that name
  // for it, SetAnim falls back to the standing one.
  SetAnim(std::string(animName));
  MarkDirty(kDirtyFull);
}

// Finds the set for the name, takes its first variant and binds the clip's parts. When nothing can
// be played the figure keeps the model's own pose. It does not mark the object dirty, so callers
// do that themselves.
void Character::SetAnim(std::string_view name) {
  boundParts.clear();
  ResetWalk();
  // A full string is built before the assignment because name may be a view of animName itself, as
  // in the call from PlaceAt.
  animName = std::string(name);
  AnimSetLibrary* library = GetAnimSetLibrary();
  set_ = nullptr;
  if (model_ && library) {
    set_ = library->GetAnimSet(*model_, animName);
    // The fallback also replaces animName, so the property row and the saved design show the
    // standing animation, not the name that was asked for.
    if (!set_) {
      animName = kStandingAnim;
      set_ = library->GetAnimSet(*model_, animName);
    }
  }
  // A set whose first variant has no clip is treated like a missing set, so clip_ is non-null only
  // when there is something to play. SetProp relies on this for the preview.
  if (!set_ || set_->variants.empty() || !set_->variants[0].clip) {
    // The model's own pose: nothing to play.
    set_ = nullptr;
    clip_ = nullptr;
    controller_.reset();
    walks = false;
    // Without a model the lookup and its fallback were skipped, so the name is put back to
    // standing here.
    if (!model_) animName = kStandingAnim;
    UpdatePose();
    return;
  }
  // The branch above drops the controller, so it may have to be made again. A non-null set_
  // implies a model, because the lookup runs only with one.
  if (!controller_ && model_) controller_ = std::make_unique<AnimCtrl>(*model_);
  // Points into the set's own variants, so it is valid only as long as set_ is; the two are
  // cleared together.
  clip_ = &set_->variants[0];
  variantIndex = 0;
  walks = clip_->walks;
  ModelPart* root = model_->Root();
  // boundParts gets exactly one entry per name, null where no part is found, so its indexes match
  // those of partNames.
  for (const std::string& part : clip_->partNames) {
    if (model_->flags & kModelTransformsDirty) model_->RefreshTransforms();
    // An empty name holds the place of a part the model lacks.
    boundParts.push_back(root && !part.empty() ? root->FindByName(part) : nullptr);
  }
  controller_->StartAnim(*clip_->clip, false, 0.0f, 0.0f);
  UpdatePose();
}

// Gives a newly placed figure a straight two-point path running 120 inches toward -z: a click at
// (100, 0, 500) puts the second point at (100, 0, 380). It then returns to the standing animation
// and the template's model.
void Character::PlaceAt(const Point3& point) {
  const std::vector<Point3> points = {point, {point.x, point.y, point.z - 120.0f}};
  path.SetFromPoints(Matrix::Identity, points, {1, 1}, false);
  animName = kStandingAnim;
  std::string modelPath = kDefaultModelPath;
  // The template must exist before its model row is looked up. kDefaultModelPath remains in use if
  // the row is missing or empty.
  GetCreatorCharacter().BuildPropTemplate();
  const std::vector<Prop>& defaults = GetPropTemplate(TypeId);
  const int row = FindPropIndex(defaults, kModelRow);
  if (row >= 0 && !defaults[static_cast<size_t>(row)].value.empty())
    modelPath = defaults[static_cast<size_t>(row)].value;
  // The model is loaded again only if the path differs. In the other branch SetAnim still has to
  // run for the reset animName, and the dirty mark that SetModel would have made is set by hand.
  if (!model_ || GetModelPath() != MakeRelativeDataPath(modelPath)) {
    SetModel(modelPath);
  } else {
    SetAnim(animName);
    MarkDirty(kDirtyFull);
  }
}

// ---- Persistence ---------------------------------------------------------------------------

void Character::Save(PersistStream& stream) {
  // The base object comes first, then the curves, then the figure's own values; Load reads them in
  // the same order.
  Object::Save(stream);
  path.SaveCurves(stream);
  stream.WritePath("Model", GetModelPath());
  stream.WriteFloat("StartDelay", startDelay);
  stream.WriteInt("Loop", loop ? 1 : 0);
  stream.WriteInt("Preview", preview ? 1 : 0);
  stream.WriteString("Anim", CharacterAnimName(animName));
  stream.WriteInt("SnapToGround", snapToGround ? 1 : 0);
  stream.WriteInt("FlipHoriz", flipHoriz ? 1 : 0);
}

// Every value has a fallback, so a design lacking some of these keys still loads.
void Character::Load(PersistStream& stream) {
  Object::Load(stream);
  path.LoadCurves(stream);
  path.allowHoles = false;
  std::string modelPath = kDefaultModelPath;
  // The custom data is mounted only for a path that came from the stream, and before SetModel asks
  // for the model.
  if (stream.ReadString("Model", modelPath)) stream.MountCustomData(modelPath);
  float delay = 0.0f;
  stream.ReadFloat("StartDelay", delay, 0.0f, 120.0f);
  startDelay = delay;
  loop = detail::ReadFlagValue(stream, "Loop", false);
  preview = detail::ReadFlagValue(stream, "Preview", false);
  std::string name = kStandingAnim;
  stream.ReadString("Anim", name, kStandingAnim);
  animName = CharacterAnimName(name);
  // Falls back to the member's present value, unlike the other flags, which fall back to false.
  snapToGround = detail::ReadFlagValue(stream, "SnapToGround", snapToGround);
  flipHoriz = detail::ReadFlagValue(stream, "FlipHoriz", false);
  // Comes after the animation name is read, because SetModel starts whatever animName holds at
  // that moment.
  SetModel(modelPath);
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void Character::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a list that already has rows does not get a
  // second one.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kCharacterEditTitle, kNameText), Prop::kTitle);
  PutProp(props, CharacterGroupRow(kModelGroupRow, kCharacterModelGroupText));
  PutProp(props, CharacterModelRow(GetModelPath()));
  PutProp(props, CharacterCheckRow(kFlipRow, flipHoriz, kCharacterFlipText));
  PutProp(props, CharacterGroupRow(kAnimGroupRow, kCharacterAnimGroupText));
  // The choices are the names SetModel collected for the current model; the list is empty without
  // a model or an animation library.
  PutProp(props, Prop(kAnimRow, animName, Prop::kListString, nameList));
  PutProp(props, Prop::MakeFloat(kDelayRow, 5, startDelay, 1, 0.0f, 120.0f,
                                 GetResString(kCharacterDelayText), 0.0f, 120.0f, 1, 0));
  PutProp(props, CharacterCheckRow(kPreviewRow, preview, kCharacterPreviewText));
  PutProp(props, CharacterGroupRow(kPathGroupRow, kCharacterPathGroupText));
  PutProp(props, CharacterCheckRow(kClosedRow, IsClosedPath(), kCharacterClosedText));
  PutProp(props, CharacterCheckRow(kSnapRow, snapToGround, kCharacterSnapText));
  PutProp(props, CharacterCheckRow(kLoopRow, loop, kCharacterLoopText));
  PutProp(props, Prop(kEditPointsRow, GetResString(kCharacterEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, path.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kCharacterCurveTypeText), "1"));
  const float height = path.GetCommonPointData(0);
  PutProp(props, Prop::MakeFloat(kHeightRow, 1, height, 0, -kCharacterHeightLimit,
                                 kCharacterHeightLimit, GetResString(kCharacterHeightText), 0.0f,
                                 360.0f, 1, 0));
}

// Writes values in the form SetProp parses, so a value read here can be handed back to undo a
// change. An id not handled here leaves value untouched.
void Character::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // The two point rows need somewhere to put their extra data; this stands in when the caller
  // passes none.
  PropExtra scratch;
  switch (id) {
    case kModelRow:
      value = GetModelPath();
      // Undoing a model change brings back the animation it replaced.
      if (extra) extra->SetText(animName, 0);
      break;
    case kFlipRow:
      value = std::to_string(flipHoriz ? 1 : 0);
      break;
    case kAnimRow:
      value = animName;
      break;
    case kDelayRow:
      // Written with six decimals, so 2.5 becomes "2.500000", which SetProp reads back as a
      // number.
      value = StringPrintf("%f", static_cast<double>(startDelay));
      break;
    case kPreviewRow:
      value = std::to_string(preview ? 1 : 0);
      break;
    case kLoopRow:
      value = std::to_string(loop ? 1 : 0);
      break;
    case kClosedRow:
      value = std::to_string(IsClosedPath() ? 1 : 0);
      break;
    case kSnapRow:
      value = std::to_string(snapToGround ? 1 : 0);
      break;
    case kPointTypeRow:
      path.GetPointTypeText(value, extra ? *extra : scratch);
      break;
    case kHeightRow:
      path.GetPointDataText(0, value, extra ? *extra : scratch);
      break;
    default:
      break;
  }
}

// Cases that break out of the switch reach the dirty mark at the end. Those that return either
// changed nothing there, have marked the object themselves, or need no full rebuild.
void Character::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const bool on = ParseCInteger(value) > 0;
  switch (id) {
    case kModelRow:
      // The extra text is the animation name GetProp stored with the old model. It must be in
      // animName before SetModel, which starts the animation of that name.
      if (extra && !extra->GetText(0).empty()) animName = CharacterAnimName(extra->GetText(0));
      SetModel(value);
      return;
    case kFlipRow:
      flipHoriz = on;
      break;
    case kAnimRow:
      SetAnim(CharacterAnimName(value));
      break;
    case kDelayRow:
      // Out-of-range input is pulled to the nearest limit: 500 becomes 120 and -3 becomes 0.
      startDelay = std::clamp(static_cast<float>(ParseCDouble(value)), 0.0f, 120.0f);
      return;
    case kPreviewRow:
      // With no clip there is nothing to preview, so the flag is forced off whatever value was
      // asked for.
      if (!clip_) {
        preview = false;
        return;
      }
      preview = on;
      if (ParseCInteger(value) < 1) {
        ResetWalk();
      } else {
        Play();
      }
      break;
    case kLoopRow:
      loop = on;
      break;
    case kClosedRow:
      // Holes are taken out before the first curve is opened, so an open path is left without
      // them.
      if (!on) path.RemoveHoles();
      path.SetFirstCurveClosed(on);
      break;
    case kSnapRow:
      snapToGround = on;
      break;
    case kPointTypeRow:
      // A false result means the text was not applied, so the object is not marked dirty; the
      // height row below works the same way.
      if (!path.SetPointTypeFromText(value, extra)) return;
      break;
    case kHeightRow:
      if (!path.SetPointDataFromText(0, value, extra)) return;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* Character::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CharacterPropDlg(selection);
}

void Character::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = model_ ? model_->GetSourcePath() : std::string();
  textId = kNameText;
}

void Character::CollectModels(std::vector<Model*>& models) {
  if (model_) models.push_back(model_.get());
}

// ---- Path ----------------------------------------------------------------------------------

void Character::SetXform(const Matrix& xform) {
  path.matrix = xform;
  MarkDirty(kDirtyFull);
}

void Character::TransformShape(const Matrix& matrix) {
  if (!clip_) flipHoriz = !flipHoriz;
  Object::TransformShape(matrix);
}

void Character::TakeShape(const Shape& shape, int32_t sourceTypeId,
                          const std::vector<Prop>& /*values*/) {
  // The copy comes first and the figure's own rules are put back over it: no holes, the height
  // range and the data modes. Done the other way round, the source shape's settings could replace
  // them.
  path.CopyFrom(shape, 0);
  path.allowHoles = false;
  path.RemoveHoles();
  ApplyPathSettings();
  // Heights of another kind's outline mean nothing to a figure's path.
  if (sourceTypeId != TypeId) {
    // Only slot 0 is cleared, the one ApplyPathSettings uses for heights. A path taken from
    // another figure keeps its heights.
    for (size_t i = 0; i < path.curves.size(); ++i)
      for (CurvePoint& point : path.curves[i]->points) point.data[0] = 0.0f;
  }
  // Repeats the constructor's setup, since the copied shape may have brought other modes.
  for (int slot = 0; slot < 3; ++slot) path.dataModes[slot] = kCharacterHeightDataMode;
  MarkDirty(kDirtyFull);
}

}  // namespace caldrix
