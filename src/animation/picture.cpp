/*
 * Covers a picture's defaults, property rows, saved form, sizing and geometry. Placing, loading
 * and row edits change plain fields and finish with a full dirty mark; they build no geometry
 * themselves. The mesh is a unit rectangle with its foot at the origin, and the root part's matrix
 * carries the size, tilt, heading and position, so the mesh must exist before a placement can be
 * written to it. The texture's aspect is kept beside the size, and while keep aspect is on one
 * side is worked out from the other.
 */
#include "animation/picture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "animation/animobj.h"
#include "animation/picturepage.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplacement.h"
#include "objects/controlcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/resourceinfo.h"
#include "objects/rowvalues.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "render/textures/texturespec.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kPictureAddTitle = 6438;
constexpr uint32_t kPictureEditTitle = 6445;
constexpr uint32_t kPictureGroupText = 6229;
constexpr uint32_t kPictureChooserCaption = 6340;
constexpr uint32_t kPictureChooserTitle = 5326;
constexpr uint32_t kPictureWidthText = 6425;
constexpr uint32_t kPictureHeightText = 6303;
constexpr uint32_t kPictureElevationText = 6289;
constexpr uint32_t kPictureTiltText = 6405;
constexpr uint32_t kPictureFlipHorizText = 6542;
constexpr uint32_t kPictureFlipVertText = 6543;
constexpr uint32_t kPictureAspectText = 6320;
constexpr uint32_t kPictureFacingText = 6290;
constexpr int32_t kPictureMaterialsGroup = 6066;
constexpr int32_t kPictureMaterialsItem = 6094;
// Fitting to a power of two can leave the image in the middle of a larger texture, which is why
// BuildMesh trims the texture coordinates.
constexpr uint32_t kPictureLoadFlags = kTexFitPow2;
constexpr uint32_t kPictureAddedFlags = 0x80000 | 0x800000;
constexpr float kPictureDefaultSide = 60.0f;
// TranslateFrom clamps a vertical drag to the same 3600 as a literal, so a change here has to be
// made there too.
constexpr float kPictureMaxElevation = 3600.0f;
constexpr int32_t kPictureRenderGroup = 23;
constexpr int32_t kPictureRotateHandle = 5;
constexpr int32_t kPictureVersion = 101;
// The plan bar's depth.
constexpr float kPictureBarDepth = 12.0f;

// Used for the creation defaults and for a placed picture alike, so both offer the same library
// folder and chooser.
Prop PictureTextureRow(const std::string& path) {
  return Prop(Picture::kTextureRow, path, Prop::kTexture, GetResString(kPictureChooserCaption),
              Picture::kLibraryFolder, GetResString(kPictureChooserTitle), Picture::TypeId, 4);
}

// The outer limits agree with the clamp in SetProp.
Prop PictureElevationRow(float value) {
  return Prop::MakeFloat(Picture::kElevationRow, 1, value, 0, -kPictureMaxElevation,
                         kPictureMaxElevation, GetResString(kPictureElevationText), 0.0f, 600.0f,
                         1, 0);
}

Prop PictureTiltRow(float value) {
  return Prop::MakeFloat(Picture::kTiltRow, 3, value, 0, 0.0f, 90.0f,
                         GetResString(kPictureTiltText), 0.0f, 90.0f, 1, 0);
}

// The state travels as "1" or "0"; Place and SetProp read it back as on when the number is above
// 0.
Prop PictureCheckRow(int32_t id, bool on, uint32_t text, const char* extra = "") {
  return Prop::MakeCheck(id, on ? 1 : 0, GetResString(text), extra);
}

// Load splits this text at its commas and needs three parts, so no single number may contain a
// comma.
std::string PictureTriple(const Point3& p) {
  return FormatFloatShort(p.x) + "," + FormatFloatShort(p.y) + "," + FormatFloatShort(p.z);
}

class CreatorPicture : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Picture(handle); }
  int32_t GetTypeId() const override { return Picture::TypeId; }
  const char* GetTypeName() const override { return "Picture"; }
  // Fills the shared template once. A later call finds rows and returns, so values changed in the
  // template since then stay. Width, height and keep aspect have no row here because a new picture
  // takes its size from its image.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Picture::TypeId);
    if (!props.empty()) return;
    props.push_back(Prop(Picture::kTitleRow,
                         FormatResString(kPictureAddTitle, Picture::kNameText), Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(Prop(Picture::kGroupRow, GetResString(kPictureGroupText), Prop::kGroup, "1",
                         "Picture"));
    props.push_back(PictureTextureRow(Picture::kDefaultPicture));
    props.push_back(PictureElevationRow(0.0f));
    props.push_back(PictureTiltRow(0.0f));
    props.push_back(PictureCheckRow(Picture::kFlipHorizRow, false, kPictureFlipHorizText, "0,2"));
    props.push_back(PictureCheckRow(Picture::kFlipVertRow, false, kPictureFlipVertText, "1,2"));
    // Facing starts on for newly placed pictures although the field itself starts as false.
    props.push_back(PictureCheckRow(Picture::kFacingRow, true, kPictureFacingText));
    RegisterPropTemplate(Picture::TypeId, &props);
  }
};

// The height the picture library's description gives a picture file; 0 without one.
float DescribedPictureHeight(std::string_view path) {
  ResourceInfoTable* table = GetResourceInfoTable();
  if (!table) return 0.0f;
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* info =
      FindResourceInfo(*table, SplitResourcePath(path), kFileKindPicture, &folder);
  if (!info || !folder) return 0.0f;
  const std::string* value = FindResourceInfoValue(*table, *folder, *info, "Height");
  if (!value) return 0.0f;
  // Text that is no number, and a zero, negative or non-finite one, all end as 0, which SetTexture
  // takes to mean that no height is described.
  const std::optional<double> number = platform::ParseDouble(TrimWhiteSpace(*value));
  return number && std::isfinite(*number) && *number > 0.0 ? static_cast<float>(*number) : 0.0f;
}

}  // namespace

ControlCreator& GetCreatorPicture() {
  // One creator serves the whole program, built at the first call; Place reaches the template
  // through it as well.
  static CreatorPicture creator;
  return creator;
}

Picture::Picture(const ObjectRef& handle) : Object(handle) {
  flags |= kPictureAddedFlags;
  // The handle's index goes into the model's name: index 12 gives "picture12".
  model_ = std::make_unique<Model>("picture" + std::to_string(handle.Index));
  // Paired with the Release in the destructor.
  model_->AddRef();
  model_->ResetRoot();
}

Picture::~Picture() { model_->Release(); }

// The path is not stored apart from the texture. Without a texture it is empty, and Save and the
// texture row then carry an empty path.
std::string Picture::TexturePath() const { return texture_ ? texture_->name() : std::string(); }

// ---- Picture and size ----------------------------------------------------------------------

void Picture::SetTexture(std::string_view path, bool resize) {
  texture_.Set(caldrix::GetTexture(path, kPictureLoadFlags));
  // Aspect is width over height. Falling back to 1 keeps the divisions by it, here and in SetProp,
  // from meeting a zero.
  textureAspect = texture_ && texture_->aspect > 0.0f ? texture_->aspect : 1.0f;
  if (resize) {
    // Both sides start at the default and one of the cases below corrects them, the described
    // height having the first say.
    width = height = kPictureDefaultSide;
    const float described = DescribedPictureHeight(path);
    const MaterialInfo* info = texture_ ? texture_->GetMaterialInfo() : nullptr;
    if (described > 0.0f) {
      height = std::clamp(described, kMinSide, kMaxSide);
      // A described height of 72 with an aspect of 0.5 gives a picture 36 wide and 72 high.
      width = height * textureAspect;
    } else if (info && !info->sizeIsDefault) {
      // A size set on the texture's material comes second. With keep aspect on, its height stands
      // but the width is worked out again below: 40 by 80 on a square image ends as 80 by 80.
      width = info->sizeX;
      height = info->sizeY;
    } else if (textureAspect < 1.0f) {
      // With neither source the longer side keeps 60: an aspect of 0.5 gives 30 by 60, an aspect
      // of 2 gives 60 by 30.
      width = textureAspect * kPictureDefaultSide;
    } else {
      height = kPictureDefaultSide / textureAspect;
    }
  }
  // Runs without `resize` too: a new image then keeps the old height and only the width follows.
  // At height 60, going from a square image to an aspect of 0.5 takes the width from 60 to 30.
  if (keepAspect) width = height * textureAspect;
  MarkDirty(kDirtyFull);
}

void Picture::Place(const Point3& point) {
  position = point;
  angle = 0.0f;
  // Zero vectors stand for no camera yet, so the next 3D pass turns the picture.
  lastEye = lastDirection = {0, 0, 0};
  // The template may not have been built yet; the call does nothing when it has.
  GetCreatorPicture().BuildPropTemplate();
  const std::vector<Prop>& defaults = GetPropTemplate(TypeId);
  // Gives null for a row the template lacks, and the field then keeps its present value. The
  // pointer leads into the template, so it holds only while the rows are not changed.
  auto value = [&defaults](int32_t id) -> const std::string* {
    const int row = FindPropIndex(defaults, id);
    return row < 0 ? nullptr : &defaults[static_cast<size_t>(row)].value;
  };
  if (const std::string* v = value(kElevationRow)) elevation = RowValueNumber(*v);
  if (const std::string* v = value(kFacingRow)) faceViewer = ParseCInteger(*v) > 0;
  if (const std::string* v = value(kTiltRow)) tilt = RowValueNumber(*v);
  if (const std::string* v = value(kFlipHorizRow)) flipHoriz = ParseCInteger(*v) > 0;
  if (const std::string* v = value(kFlipVertRow)) flipVert = ParseCInteger(*v) > 0;
  const std::string* picture = value(kTextureRow);
  // Comes last because it also settles the size and marks the picture for its rebuild. A missing
  // or empty row falls back to the built-in picture.
  SetTexture(picture && !picture->empty() ? *picture : std::string(kDefaultPicture), true);
}

// ---- Persistence ---------------------------------------------------------------------------

void Picture::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kPictureVersion);
  stream.WritePath("Texture", TexturePath());
  // The y is only the ground of the last update; outside a change Update finds it anew.
  stream.WriteString("Pos", PictureTriple(position));
  stream.WriteFloat("Width", width);
  stream.WriteFloat("Height", height);
  stream.WriteFloat("Angle", angle);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteInt("Aspect", keepAspect ? 1 : 0);
  stream.WriteInt("Facing", faceViewer ? 1 : 0);
  stream.WriteFloat("Tilt", tilt);
  stream.WriteInt("FlipHoriz", flipHoriz ? 1 : 0);
  stream.WriteInt("FlipVert", flipVert ? 1 : 0);
}

void Picture::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  std::string path = kDefaultPicture;
  // The mount has to come before GetTexture below, which looks the picture up by this path.
  if (stream.ReadString("Texture", path)) stream.MountCustomData(path);
  std::string pos;
  position = {0, 0, 0};
  if (stream.ReadString("Pos", pos)) {
    std::vector<std::string> parts;
    SplitString(pos, parts, ',');
    // Fewer than three parts leave the picture at the origin; further parts are ignored.
    if (parts.size() >= 3)
      position = {RowValueNumber(parts[0]), RowValueNumber(parts[1]), RowValueNumber(parts[2])};
  }
  // Cleared before the reads so that no size or placement from before the load remains.
  width = height = angle = elevation = tilt = 0.0f;
  stream.ReadFloat("Width", width);
  stream.ReadFloat("Height", height);
  stream.ReadFloat("Angle", angle);
  stream.ReadFloat("Elevation", elevation);
  // Aspect and facing pass false as their fallback, while the flips below pass their present
  // value.
  keepAspect = detail::ReadFlagValue(stream, "Aspect", false);
  faceViewer = detail::ReadFlagValue(stream, "Facing", false);
  stream.ReadFloat("Tilt", tilt);
  flipHoriz = detail::ReadFlagValue(stream, "FlipHoriz", flipHoriz);
  flipVert = detail::ReadFlagValue(stream, "FlipVert", flipVert);
  texture_.Set(caldrix::GetTexture(path, kPictureLoadFlags));
  textureAspect = texture_ && texture_->aspect > 0.0f ? texture_->aspect : 1.0f;
  // The saved height wins over the saved width. If the file held 30 by 60 and the image is now
  // square, the picture loads as 60 by 60.
  if (keepAspect) width = textureAspect * height;
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void Picture::GetProps(std::vector<Prop>& props) {
  // Only whoever fills an empty list adds the title, so a list that already has rows keeps its own
  // heading.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kPictureEditTitle, kNameText), Prop::kTitle);
  PutProp(props, Prop(kGroupRow, GetResString(kPictureGroupText), Prop::kGroup, "1", "Picture"));
  PutProp(props, PictureTextureRow(TexturePath()));
  // The side limits are those SetProp clamps to, so a value the row accepts is stored unchanged.
  PutProp(props, Prop::MakeFloat(kWidthRow, 1, width, 0, kMinSide, kMaxSide,
                                 GetResString(kPictureWidthText), 12.0f, 1200.0f, 1, 0));
  PutProp(props, Prop::MakeFloat(kHeightRow, 1, height, 0, kMinSide, kMaxSide,
                                 GetResString(kPictureHeightText), 12.0f, 1200.0f, 1, 0));
  PutProp(props, PictureElevationRow(elevation));
  PutProp(props, PictureTiltRow(tilt));
  PutProp(props, PictureCheckRow(kFlipHorizRow, flipHoriz, kPictureFlipHorizText, "0,2"));
  PutProp(props, PictureCheckRow(kFlipVertRow, flipVert, kPictureFlipVertText, "1,2"));
  PutProp(props, PictureCheckRow(kAspectRow, keepAspect, kPictureAspectText));
  PutProp(props, PictureCheckRow(kFacingRow, faceViewer, kPictureFacingText));
}

void Picture::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Six decimals are written, so 60 reads "60.000000".
  auto number = [&value](float f) { value = StringPrintf("%f", static_cast<double>(f)); };
  switch (id) {
    case kTextureRow: value = TexturePath(); break;
    case kWidthRow: number(width); break;
    case kHeightRow: number(height); break;
    case kElevationRow: number(elevation); break;
    case kTiltRow: number(tilt); break;
    case kAspectRow: value = std::to_string(keepAspect ? 1 : 0); break;
    case kFlipHorizRow: value = std::to_string(flipHoriz ? 1 : 0); break;
    case kFlipVertRow: value = std::to_string(flipVert ? 1 : 0); break;
    case kFacingRow: value = std::to_string(faceViewer ? 1 : 0); break;
    // An unknown id leaves both the value and the extra data as they came in.
    default: return;
  }
  // Undoing a change of the picture or the size brings the size back as well.
  if (extra && (id == kTextureRow || id == kWidthRow || id == kHeightRow || id == kAspectRow))
    extra->SetPoint3({width, height, 0.0f});
}

void Picture::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  bool resize = true;
  const bool sized = id == kTextureRow || id == kWidthRow || id == kHeightRow || id == kAspectRow;
  // A saved size in the extra data restores both sides at once. `resize` then goes off so that the
  // aspect rules below do not recompute the side just restored: with 30 by 80 saved and a width of
  // "30", the height stays 80.
  if (extra && sized) {
    if (const std::optional<Point3> saved = extra->GetPoint3()) {
      width = saved->x;
      height = saved->y;
      resize = false;
    }
  }
  // Both readings are made up front and each row uses the one that fits it; the texture row uses
  // the text itself.
  const float number = RowValueNumber(value);
  const bool on = ParseCInteger(value) > 0;
  switch (id) {
    case kTextureRow: {
      // Only the file names are compared, without case. Choosing a file of the same name from
      // another folder therefore swaps the image without sizing the picture anew.
      const std::string now = GetFileNameOfPath(SplitResourcePath(TexturePath()));
      const std::string next = GetFileNameOfPath(SplitResourcePath(value));
      SetTexture(value, resize && !platform::EqualsNoCase(now, next));
      // SetTexture has already marked the picture dirty.
      return;
    }
    case kWidthRow:
      width = std::clamp(number, kMinSide, kMaxSide);
      // The side being edited leads: a width of 100 at an aspect of 0.5 makes the height 200.
      if (resize && keepAspect) height = width / textureAspect;
      break;
    case kHeightRow:
      height = std::clamp(number, kMinSide, kMaxSide);
      if (resize && keepAspect) width = height * textureAspect;
      break;
    case kElevationRow: elevation = std::clamp(number, -kPictureMaxElevation, kPictureMaxElevation); break;
    case kTiltRow: tilt = std::clamp(number, 0.0f, 90.0f); break;
    case kAspectRow:
      keepAspect = on;
      // Here the width is kept and the height follows, the reverse of SetTexture and Load. A 60 by
      // 60 picture at an aspect of 2 becomes 60 by 30.
      if (on && resize) height = width / textureAspect;
      break;
    case kFlipHorizRow: flipHoriz = on; break;
    case kFlipVertRow: flipVert = on; break;
    case kFacingRow: faceViewer = on; break;
    // Leaves before the dirty mark, so an unknown row causes no rebuild.
    default: return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* Picture::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PicturePropDlg(selection);
}

void Picture::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = TexturePath();
  textId = kNameText;
}

// The picture keeps ownership, so the pointer is good only while the picture lives.
void Picture::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void Picture::OnPictureImported(const std::string& path) {
  if (!texture_) return;
  // Both paths are made relative and compared without case, so a full path and a data path to one
  // file can match. A match loads the image again and sizes it anew, since the new file may have
  // another shape.
  if (platform::EqualsNoCase(MakeRelativeDataPath(SplitResourcePath(TexturePath())),
                             MakeRelativeDataPath(path)))
    SetTexture(path, true);
}

void Picture::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kCountUnit = 0;
  list.AddMaterialListItem(*this, kPictureMaterialsGroup, kPictureMaterialsItem, TexturePath(), 1.0f,
                           kCountUnit, 0.0f);
}

// ---- Geometry ------------------------------------------------------------------------------

void Picture::BuildMesh() {
  float s0 = 0.0f, s1 = 1.0f, t0 = 0.0f, t1 = 1.0f;
  if (texture_ && (texture_->loadFlags & kTexFitPow2) && texture_->width > 0 &&
      texture_->height > 0 && texture_->logicalWidth > 0 && texture_->logicalHeight > 0) {
    // The image sits centred, so half the unused share is cut from each side. An image 300 wide in
    // a texture 512 wide gives s0 of about 0.207 and s1 of about 0.793.
    s0 = (1.0f - static_cast<float>(texture_->logicalWidth) / static_cast<float>(texture_->width)) / 2;
    t0 = (1.0f - static_cast<float>(texture_->logicalHeight) / static_cast<float>(texture_->height)) / 2;
    s1 = 1.0f - s0;
    t1 = 1.0f - t0;
  }
  // Swapped after the trimming, so a flip mirrors the image within the same trimmed area.
  if (flipVert) std::swap(t0, t1);
  if (flipHoriz) std::swap(s0, s1);
  auto material = std::make_shared<Material>(
      Material::FromColor({1, 1, 1, 1}, texture_.get(), 0, kPictureRenderGroup, true));
  auto corner = [](float x, float y, float u, float v, float nz) {
    MeshVertex vertex;
    vertex.position = {x, y, 0.0f};
    vertex.normal = {0.0f, 0.0f, nz};
    vertex.u = u;
    vertex.v = v;
    return vertex;
  };
  MeshBuilder builder(true);
  // The rectangle runs from -0.5 to 0.5 in x and from 0 to 1 in y. The two quads have opposite
  // normals and corner orders but share texture coordinates at each corner, so the back shows the
  // image mirrored, as a cut-out would.
  builder.AddQuad(corner(-0.5f, 1, s0, t0, -1), corner(0.5f, 1, s1, t0, -1),
                  corner(0.5f, 0, s1, t1, -1), corner(-0.5f, 0, s0, t1, -1));
  builder.AddQuad(corner(-0.5f, 0, s0, t1, 1), corner(0.5f, 0, s1, t1, 1),
                  corner(0.5f, 1, s1, t0, 1), corner(-0.5f, 1, s0, t0, 1));
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  auto root = std::make_unique<ModelPart>("", model_.get());
  // Carries the old placement over to the new root; otherwise a rebuild of the mesh alone would
  // drop the picture back to unit size at the origin.
  root->local = model_->Root() ? model_->Root()->local : Matrix::Identity;
  root->AppendMeshes(std::move(meshes));
  model_->SetRootPart(std::move(root));
  model_->MarkDirty();
}

void Picture::BuildOutlineAndBox(float heading, const Point3& at) {
  Matrix m2;
  // Only the length is scaled; the bar's depth stays 12 at any width.
  if (width != 1.0f) m2.ScaleXYZ(width, 1.0f, 1.0f);
  // A face-viewer picture has no fixed heading, so its bar stays along the x axis.
  if (!faceViewer) m2.RotateY(heading);
  m2.TranslateXYZ(at.x, 0.0f, at.z);
  const float half = kPictureBarDepth / 2;
  // The order matters to Draw, which takes points 0 and 3 as one end and 1 and 2 as the other. A
  // width of 60 at x 100, z 200 and heading 0 spans x 70 to 130 and z 194 to 206.
  std::vector<Point3> corners = {{-0.5f, 0, half}, {0.5f, 0, half}, {0.5f, 0, -half},
                                 {-0.5f, 0, -half}};
  m2.TransformPoints(corners.data(), static_cast<int>(corners.size()));
  planOutline.Clear();
  planOutline.points = std::move(corners);
  planOutline.closed = true;
  // Reads the model as it stands, so the root must have its mesh and placement before this is
  // called.
  box = model_->GetBounds();
  Box3 bar;
  for (const Point3& p : planOutline.points) bar.AddPoint(p);
  if (!bar.IsEmpty()) {
    // The bar widens the box in x and z only, giving the flat rectangle some depth; the heights
    // stay the model's.
    box.minX = std::min(box.minX, bar.minX);
    box.maxX = std::max(box.maxX, bar.maxX);
    box.minZ = std::min(box.minZ, bar.minZ);
    box.maxZ = std::max(box.maxZ, bar.maxZ);
  }
}

Matrix Picture::GetXform() { return model_->Root() ? model_->Root()->local : Matrix::Identity; }

void Picture::GetModelMatrix(Matrix& out) { GetModelRootMatrix(*model_, out); }

}  // namespace caldrix
