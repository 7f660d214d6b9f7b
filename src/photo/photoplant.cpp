/*
 * Shows a plant picture standing on the photograph, sized by its planted height, its growth and
 * its placement. The planted height and starting age are what is stored; the shown height, the
 * width and the age are worked out from them, the global growth setting and the facts read from
 * the picture file. Changes mark the object dirty, Update then makes the outline and the textured
 * quad, and Draw hands that quad to the surface fill. The texture is loaded on first use, and
 * loading it can change the aspect and so mark the plant dirty again.
 */
#include "photo/photoplant.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/math/matrix.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "materials/material.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "plants/plant.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

namespace {

constexpr uint32_t kPlantEditTitleText = 6445;
constexpr uint32_t kPlantPictureCaption = 6557;
constexpr uint32_t kPlantPicturesTitle = 5328;
constexpr uint32_t kPlantHeightCaption = 6374;
constexpr uint32_t kPlantStartAgeCaption = 6392;
constexpr uint32_t kPlantFlipCaption = 6542;
constexpr uint32_t kPlantGrowthCaption = 6302;
constexpr uint32_t kPlantCurrentAgeCaption = 6268;
constexpr uint32_t kPlantMatureAgeCaption = 6324;
constexpr int32_t kPlantPictureRowType = Prop::kTexture;
constexpr int32_t kPlantNamesRowType = 18;
constexpr int32_t kPlantLengthUnit = 1;
// Passed as the upper limit for ages that have none of their own: the design's growth and the
// mature age.
constexpr float kPlantNoAgeLimit = 9999999.0f;
// The plan draws larger sort depths first. Plants come after the photo areas (1e5) and the
// design's own objects (their heights), before the masks; a plant lower in the photograph stands
// nearer the camera and is drawn over those behind it.
constexpr float kPlanSortBase = -1.0e5f;
// Just under the masks' lift of 0.1, so a mask also covers a plant in 3D views.
constexpr float kPlantGroundLift = 0.09f;

std::string PlantFixed(float value) { return FormatFixed(value, 6); }

// Growth belongs to the whole design, not to one plant; without settings it counts as 0.
float PhotoDesignGrowth() {
  const Settings* settings = Settings::Global();
  return settings ? static_cast<float>(settings->PlantGrowth) : 0.0f;
}

// A number typed into a row: NaN and infinities are refused (nullopt-like: false).
bool ReadPlantNumber(const std::string& text, float& out) {
  const double parsed = ParseCDouble(text);
  if (!std::isfinite(parsed)) return false;
  out = static_cast<float>(parsed);
  return true;
}

float ClampPlantStartAge(float months) {
  // Tested before clamping because std::clamp hands a NaN back unchanged.
  if (!std::isfinite(months)) return PhotoPlant::kDefaultStartAge;
  return std::clamp(months, PhotoPlant::kMinStartAge, PhotoPlant::kMaxStartAge);
}

float ClampPlantHeight(float inches) {
  if (!std::isfinite(inches)) return PhotoPlant::kDefaultHeight;
  return std::clamp(inches, PhotoPlant::kMinHeight, PhotoPlant::kMaxHeight);
}

// The length of the placement's up (z) row: how much a scale tool stretched the picture.
float PlantPlacementScale(const Matrix& m) {
  // Turning the plant leaves this length alone; only scaling changes it. A row of (0, 0, 2) gives
  // 2, while a collapsed or non-finite row gives 1, so callers can divide by the result.
  const float s = std::sqrt(m.m[2][0] * m.m[2][0] + m.m[2][1] * m.m[2][1] + m.m[2][2] * m.m[2][2]);
  return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

std::string PlantFirstLine(const std::string& text) {
  // Without a line break find_first_of gives npos, and substr then returns the whole text.
  return text.substr(0, text.find_first_of("\r\n"));
}

Prop PlantPictureRow(const std::string& value) {
  return Prop(PhotoPlant::kPictureProp, value, kPlantPictureRowType,
              GetResString(kPlantPictureCaption), PhotoPlant::kPictureFolders,
              GetResString(kPlantPicturesTitle), PhotoPlant::TypeId, 0);
}

Prop PlantHeightRow(float inches) {
  return Prop::MakeFloat(PhotoPlant::kHeightProp, kPlantLengthUnit, inches, 1,
                         PhotoPlant::kMinHeight, PhotoPlant::kMaxHeight,
                         GetResString(kPlantHeightCaption), 6, 240);
}

// Ages are kept in months and shown in years, so the value and both limits are divided by 12: 30
// months reads 2.5.
Prop PlantStartAgeRow(float months) {
  return Prop::MakeFloat(PhotoPlant::kStartAgeProp, 0, months / 12.0f, 2,
                         PhotoPlant::kMinStartAge / 12.0f, PhotoPlant::kMaxStartAge / 12.0f,
                         GetResString(kPlantStartAgeCaption));
}

}  // namespace

PhotoPlant::PhotoPlant(const ObjectRef& handle) : PhotoShape(handle) {
  // Over the areas, under the masks.
  renderPriority = kDefaultRenderPriority - 0x800000;
  info_.Read(PictureFile());
}

PhotoPlant::~PhotoPlant() = default;

void PhotoPlant::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  // The base kind's template has to be built before its rows can be appended. The plant's own rows
  // follow, so they stand after the inherited ones.
  BuildPhotoShapePropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoShape::TypeId));
  props.push_back(PlantPictureRow(kDefaultPicture));
  props.push_back(PlantHeightRow(kDefaultHeight));
  props.push_back(PlantStartAgeRow(kDefaultStartAge));
  RegisterPropTemplate(TypeId, &props);
}

// Sets up a new plant from the tool's rows, with `base` as the middle of its foot. The placement
// starts from identity, so any earlier turn or scale is dropped, and y is forced to 0 to keep the
// plant in the photograph's plane.
void PhotoPlant::ApplySettings(const std::vector<Prop>& values, const Point3& base) {
  const std::string picture = GetPropValueText(values, kPictureProp);
  SetPicture(picture.empty() ? std::string(kDefaultPicture) : picture);
  // The age row holds years, so its fallback is divided by 12 first and the result multiplied back
  // into months.
  baseHeight = ClampPlantHeight(GetPropValueFloat(values, kHeightProp, kDefaultHeight));
  startingAge = ClampPlantStartAge(
      GetPropValueFloat(values, kStartAgeProp, kDefaultStartAge / 12.0f) * 12.0f);
  Matrix placement = Matrix::Identity;
  placement.m[3][0] = base.x;
  placement.m[3][1] = 0.0f;
  placement.m[3][2] = base.z;
  shape.matrix = placement;
  MarkDirty(kDirtyFull);
}

std::string PhotoPlant::PictureFile() const { return SplitResourcePath(picture_); }

void PhotoPlant::SetPicture(const std::string& picture) {
  // The same name is skipped only while its texture is held; otherwise the picture's facts are
  // read again.
  if (picture == picture_ && texture_) return;
  picture_ = picture;
  texture_.Reset();
  // Starts from an empty record so that nothing of the former picture's names or mature age is
  // carried over. The aspect stays as it was until the new texture is loaded.
  info_ = PlantInfo();
  info_.Read(PictureFile());
  MarkDirty(kDirtyFull);
}

void PhotoPlant::OnModelFileChanged(const std::string& path) {
  // Both paths are made relative and compared without regard to case, so different spellings of
  // one file match. The reload is done here because SetPicture returns early for an unchanged name
  // with a loaded texture.
  if (!platform::EqualsNoCase(MakeRelativeDataPath(path), MakeRelativeDataPath(PictureFile())))
    return;
  texture_.Reset();
  info_ = PlantInfo();
  info_.Read(PictureFile());
  MarkDirty(kDirtyFull);
}

// Loads the texture on the first call and keeps it. A failed load stores nothing, so the next call
// tries again.
Texture* PhotoPlant::PictureTexture() {
  if (!texture_) {
    Texture* texture = caldrix::GetTexture(picture_, 0);
    if (!texture) return nullptr;
    texture_.Set(texture);
    // Only a picture that was read gives the frame its shape; the placeholder keeps the
    // shape the plant had.
    if ((texture->loadFlags & kTexFromFile) && texture->logicalHeight > 0) {
      // The logical size leaves out any padding: 300 by 600 gives 0.5, making a plant 60 inches
      // high 30 wide. Only a changed aspect marks the plant dirty, so a reload of the same shape
      // costs no rebuild.
      const float aspect =
          static_cast<float>(texture->logicalWidth) / static_cast<float>(texture->logicalHeight);
      if (std::isfinite(aspect) && aspect > 0.0f && aspect != aspect_) {
        aspect_ = aspect;
        MarkDirty(kDirtyFull);
      }
    }
  }
  return texture_.get();
}

// Loads the texture if need be, since only its load flags tell a picture read from file from the
// placeholder.
bool PhotoPlant::PictureMissing() {
  const Texture* texture = PictureTexture();
  return !texture || !(texture->loadFlags & kTexFromFile);
}

float PhotoPlant::ShownAge() const {
  return PlantShownAge(PhotoDesignGrowth(), startingAge, false, info_.matureAge);
}

// Height grows in proportion to age: a plant started at 36 months and shown at 72 gives 2. The
// start is held at the minimum age or above, and an unusable ratio becomes 1, so the result is
// always positive and fit to divide by.
float PhotoPlant::GrowthScale() const {
  const float start = std::max(startingAge, kMinStartAge);
  const float scale = ShownAge() / start;
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float PhotoPlant::ShownHeight() const {
  // For example 40 inches planted, growth 1.5 and a placement stretched by 2 show as 120.
  return baseHeight * GrowthScale() * PlantPlacementScale(shape.matrix);
}

void PhotoPlant::Save(PersistStream& stream) {
  PhotoShape::Save(stream);
  stream.WriteInt("PhotoPlantVersion", kVersion);
  stream.WriteString("PictureTex", picture_);
  // Saved so that a plant whose picture can't be read later still keeps its frame's shape.
  stream.WriteFloat("PictureAspect", aspect_);
  // The planted height goes to the stream, not the shown one; otherwise growth would be applied
  // again after each load.
  stream.WriteFloat("PlantHeight", baseHeight);
  stream.WriteFloat("StartingAge", startingAge);
  stream.WriteInt("FlipHoriz", flipped ? 1 : 0);
  stream.WriteString("CustCommon", PlantFirstLine(custCommon));
  stream.WriteString("CustBot", PlantFirstLine(custBot));
}

void PhotoPlant::Load(PersistStream& stream) {
  PhotoShape::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoPlantVersion", version);
  std::string picture;
  stream.ReadString("PictureTex", picture, kDefaultPicture);
  float aspect = 1.0f;
  stream.ReadFloat("PictureAspect", aspect);
  // A zero, negative or non-finite aspect would spoil the width, so it falls back to a square
  // frame.
  aspect_ = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
  float height = kDefaultHeight;
  stream.ReadFloat("PlantHeight", height);
  baseHeight = ClampPlantHeight(height);
  float age = kDefaultStartAge;
  stream.ReadFloat("StartingAge", age);
  startingAge = ClampPlantStartAge(age);
  int32_t flip = 0;
  stream.ReadInt("FlipHoriz", flip);
  flipped = flip != 0;
  stream.ReadString("CustCommon", custCommon);
  stream.ReadString("CustBot", custBot);
  // Clearing the name makes SetPicture see a change even when the stream names the current
  // picture, so texture and facts are read afresh.
  picture_.clear();
  SetPicture(picture.empty() ? std::string(kDefaultPicture) : picture);
  MarkDirty(kDirtyFull);
}

void PhotoPlant::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kPlantEditTitleText, kNameText)));
  PhotoShape::GetProps(props);
  PutProp(props, PlantPictureRow(picture_));
  PutProp(props, PlantHeightRow(ShownHeight()));
  PutProp(props, Prop::MakeCheck(kFlipProp, flipped ? 1 : 0, GetResString(kPlantFlipCaption)));
  std::string names;
  // Taken through GetProp so that the row and a single query share the same four-line text.
  GetProp(kNamesProp, names, nullptr);
  PutProp(props, Prop(kNamesProp, names, kPlantNamesRowType));
  PutProp(props, PlantStartAgeRow(startingAge));
  PutProp(props, Prop(kGrowthProp, FormatAgeRange(PhotoDesignGrowth(), kPlantNoAgeLimit, false),
                      Prop::kStatic, GetResString(kPlantGrowthCaption)));
  const float matureAge = info_.matureAge;
  PutProp(props, Prop(kCurrentAgeProp, FormatAgeRange(ShownAge(), matureAge, true), Prop::kStatic,
                      GetResString(kPlantCurrentAgeCaption)));
  PutProp(props, Prop(kMatureAgeProp, FormatAgeRange(matureAge, kPlantNoAgeLimit, true),
                      Prop::kStatic, GetResString(kPlantMatureAgeCaption)));
}

void PhotoPlant::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kPictureProp:
      value = picture_;
      break;
    case kHeightProp:
      value = PlantFixed(ShownHeight());
      break;
    case kStartAgeProp:
      value = PlantFixed(startingAge / 12.0f);
      break;
    case kFlipProp:
      value = std::to_string(flipped ? 1 : 0);
      break;
    case kNamesProp:
      // The custom names come first, then the picture's own; SetProp reads back only the first two
      // lines.
      value = custCommon + "\n" + custBot + "\n" + info_.commonName + "\n" + info_.botanicalName;
      break;
    default:
      PhotoShape::GetProp(id, value, extra);
      break;
  }
}

void PhotoPlant::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  float number = 0.0f;
  switch (id) {
    case kPictureProp: {
      // A picture takes no material parameters (after '?').
      const std::string picture = value.substr(0, value.find('?'));
      if (!picture.empty()) SetPicture(picture);
      break;
    }
    case kHeightProp: {
      if (!ReadPlantNumber(value, number)) break;
      // The row shows the height as drawn; the planted height is what remains without the
      // growth and the placement's scale.
      const float shown = ClampPlantHeight(number);
      // The inverse of ShownHeight: 120 typed with growth 1.5 and scale 2 stores 40. The second
      // clamp keeps the stored height in range, so at a limit the row can come back with another
      // value than was typed.
      baseHeight = ClampPlantHeight(shown / (GrowthScale() * PlantPlacementScale(shape.matrix)));
      MarkDirty(kDirtyFull);
      break;
    }
    case kStartAgeProp:
      if (!ReadPlantNumber(value, number)) break;
      // Years become months, 2.5 giving 30. The planted height is untouched, but the shown height
      // can change because GrowthScale divides by this age.
      startingAge = ClampPlantStartAge(number * 12.0f);
      MarkDirty(kDirtyFull);
      break;
    case kFlipProp:
      flipped = ParseCInteger(value) > 0;
      MarkDirty(kDirtyFull);
      break;
    case kNamesProp: {
      // "common\nbotanical\n..." as the plant-names row edits it; an empty line clears.
      const size_t first = value.find('\n');
      custCommon = PlantFirstLine(value.substr(0, first));
      // With no line break only the common name is set and the botanical one stays.
      // "Rose\nRosa\nx" has breaks at 4 and 9, so 9 - 4 - 1 = 4 characters, "Rosa", are taken.
      if (first != std::string::npos) {
        const size_t second = value.find('\n', first + 1);
        custBot = PlantFirstLine(value.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
      }
      break;
    }
    default:
      PhotoShape::SetProp(id, value, extra);
      break;
  }
}

void PhotoPlant::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // A name given by the user wins over the one from the picture file.
  name = !custCommon.empty() ? custCommon : info_.commonName;
  textId = kNameText;
}

void PhotoPlant::Update() {
  // Called first because loading the texture can change aspect_, which the width below depends on.
  PictureTexture();
  // The picture's frame: its base centred on the placement's origin, up the photograph.
  const float h = baseHeight * GrowthScale();
  // The placement's scale is left out on purpose: the matrix applies it to the corners, and using
  // ShownHeight here would count it twice.
  const float w = h * aspect_;
  const std::vector<Point3> corners = {
      {-0.5f * w, 0.0f, 0.0f}, {0.5f * w, 0.0f, 0.0f}, {0.5f * w, 0.0f, h}, {-0.5f * w, 0.0f, h}};
  shape.SetFromPoints(shape.matrix, corners, std::vector<int32_t>(corners.size(), 0), true);
  PhotoShape::Update();
  BuildGeometry();
}

// Rebuilds the textured quad from the same height and width as Update's outline; the two must
// agree or the picture would not fill its frame.
void PhotoPlant::BuildGeometry() {
  planFill_ = {};
  fill_.Reset();
  const float h = baseHeight * GrowthScale();
  const float w = h * aspect_;
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  if (const Texture* texture = texture_.get();
      texture && texture->width > 0 && texture->height > 0) {
    // A picture padded to a power-of-two canvas sits in its centre.
    const uint32_t lw = std::min(texture->logicalWidth, texture->width);
    const uint32_t lh = std::min(texture->logicalHeight, texture->height);
    if (lw > 0 && lh > 0) {
      // A picture 300 wide on a canvas of 512 starts at 256 - 150 = 106, so u runs from 106/512 to
      // 406/512 and the padding stays out of view.
      const float x0 = static_cast<float>(texture->width / 2 - lw / 2);
      const float y0 = static_cast<float>(texture->height / 2 - lh / 2);
      u0 = x0 / static_cast<float>(texture->width);
      v0 = y0 / static_cast<float>(texture->height);
      u1 = (x0 + static_cast<float>(lw)) / static_cast<float>(texture->width);
      v1 = (y0 + static_cast<float>(lh)) / static_cast<float>(texture->height);
    }
  }
  // Mirrors only the texture; the corners and the outline stay where they are.
  if (flipped) std::swap(u0, u1);
  const Matrix& m = shape.matrix;
  const Point3 local[4] = {
      {-0.5f * w, 0, 0}, {0.5f * w, 0, 0}, {0.5f * w, 0, h}, {-0.5f * w, 0, h}};
  // The picture's top row (v0) is the frame's far side.
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v1, v1, v0, v0};
  Point3 world[4] = {local[0], local[1], local[2], local[3]};
  m.TransformPoints(world, 4);
  for (int i = 0; i < 4; ++i)
    planFill_.vertices.push_back({world[i].x, world[i].y, world[i].z, us[i], vs[i]});
  // Two triangles share the diagonal from the near left to the far right corner.
  planFill_.indices = {0, 1, 2, 0, 2, 3};
}

void PhotoPlant::Draw() {
  if (!CurrentPass()) return;
  // With no texture at all the picture is skipped, but the edit overlay below is still drawn.
  Texture* texture = PictureTexture();
  if (texture) {
    // The plant stands in the photograph: it is lit as the photograph is.
    const float base = shape.matrix.m[3][2];
    // Bases at z 100 and 300 give depths -99900 and -99700, so the farther plant is drawn first.
    // The clamp keeps depths between -140000 and -60000, still ahead of the masks at -1000000
    // however far out a plant lies.
    const float depth = kPlanSortBase + std::clamp(base, -4.0e4f, 4.0e4f);
    fill_.DrawPicture(*this, planFill_, texture, kAlphaMeshShader, depth, kPlantGroundLift);
  }
  DrawEditOverlay();
}

ControlCreator& GetCreatorPhotoPlant() {
  static KindCreator<PhotoPlant> creator("PhotoPlant");
  return creator;
}

// Lists picture files as relative data paths in update order. A file used by two plants appears
// twice, and plants that report IsInChange are left out.
std::vector<std::string> UsedPlantPictures(const SceneObjectList& objects) {
  std::vector<std::string> used;
  for (Object* object : objects.UpdateOrder()) {
    auto* plant = dynamic_cast<PhotoPlant*>(object);
    if (!plant || plant->IsInChange()) continue;
    const std::string file = plant->PictureFile();
    if (!file.empty()) used.push_back(MakeRelativeDataPath(file));
  }
  return used;
}

}  // namespace caldrix
