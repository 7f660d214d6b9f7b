/*
 * Holds a guardrail's settings and line, along with the one rail cross-section that all guardrails
 * share. The first guardrail made reads that profile from its file and turns it into the rail
 * frame. Creation, taking over a shape and loading each fill the line and settings, then clamp the
 * values, then mark the object dirty for a full rebuild. Clamping has to come before the rebuild,
 * since the post count depends on the spacing.
 */
#include "walls/guardrail.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/curves/curve.h"
#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kGuardrailListGroupText = 7238;
constexpr int32_t kGuardrailListNameText = 8209;
constexpr int32_t kGuardrailListLengthUnit = 1;
// Heights of the profile file's points are kept as they are (all 0).
constexpr int kGuardrailProfileHeightMode = 5;
// The rail is this tall whatever the size of the drawn profile.
constexpr float kGuardrailProfileHeight = 12.0f;

// A function-local static is built on first use, so it does not depend on the start-up order of
// other files.
GuardrailProfile& SharedGuardrailProfile() {
  static GuardrailProfile profile;
  return profile;
}

}  // namespace

Guardrail::Guardrail(const ObjectRef& handle) : ModelLine(handle, "Guardrail", kNameText) {
  SetUpLibrarySlot(railMaterial, TypeId, kGuardrailRailDefaults);
  SetUpLibrarySlot(postMaterial, TypeId, kGuardrailPostDefaults);
  // Tests for points, not for an earlier attempt: after a missing file, each new guardrail tries
  // to read it again.
  if (SharedGuardrailProfile().points.empty()) LoadProfile();
}

Guardrail::~Guardrail() = default;

// ---- The shared profile -------------------------------------------------------------------

GuardrailProfileStatus Guardrail::LoadProfile(std::string_view path) {
  GuardrailProfile& profile = SharedGuardrailProfile();
  // Emptied before reading, so a failed load does not leave the previous profile in use.
  profile = {};
  Shape shape;
  if (!shape.LoadFile(path, nullptr)) {
    LogError("Error loading guardrail profile %.*s", static_cast<int>(path.size()), path.data());
    return GuardrailProfileStatus::kMissing;
  }
  shape.UpdatePolyline(kGuardrailProfileHeightMode, 0.0f);
  profile.points = shape.outline.points;
  if (profile.points.size() < 2) {
    LogError("Invalid guardrail profile shape: %.*s", static_cast<int>(path.size()), path.data());
    return GuardrailProfileStatus::kTooFewPoints;
  }
  // Centred across, scaled to the rail's height, its largest x (the back) at 0, then stood
  // up: the shape's z becomes the height, its x the depth towards the face.
  const Box3& box = shape.outline.GetBounds();
  Matrix m;
  m.TranslateXYZ(-box.maxX, 0.0f, -(box.minZ + box.maxZ) / 2.0f);
  // One factor serves both axes and keeps the profile's proportions. A profile with z from -2 to 4
  // is moved by -1 to -3..3, then scaled by 12 / 6 = 2 to -6..6. The 0.1 floor prevents a division
  // by zero for a flat profile.
  const float scale = kGuardrailProfileHeight / std::max(box.maxZ - box.minZ, 0.1f);
  m.ScaleXYZ(scale, 1.0f, scale);
  m.RotateY(-std::numbers::pi_v<float> / 2.0f);
  m.TransformPoints(profile.points.data(), static_cast<int>(profile.points.size()));
  // The normals are worked out while the profile still lies in the XZ plane, which is the plane
  // this function works in; points and normals are then stood up by the same rotation. Standing
  // the points up first would give wrong normals.
  ComputePolylineNormalsXZ(profile.points, nullptr, profile.normals, nullptr, false);
  Matrix up;
  up.RotateZ(-std::numbers::pi_v<float> / 2.0f);
  up.TransformPoints(profile.points.data(), static_cast<int>(profile.points.size()));
  for (Point3& normal : profile.normals) up.TransformNormal(normal, false);
  return GuardrailProfileStatus::kLoaded;
}

const GuardrailProfile& Guardrail::Profile() { return SharedGuardrailProfile(); }

void Guardrail::ResetProfile() { SharedGuardrailProfile() = {}; }

// ---- Creation ---------------------------------------------------------------------------

void Guardrail::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                               const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, false);
  // An empty list means the type's template, so a caller without settings still gets the current
  // defaults.
  const std::vector<Prop>& settings = values.empty() ? GetPropTemplate(TypeId) : values;
  railMaterial.ApplyPropValues(settings);
  postMaterial.ApplyPropValues(settings);
  // The present value is the fallback, so a list without this row changes nothing.
  height = GetPropValueFloat(settings, kHeightRow, height);
  postSpacing = GetPropValueFloat(settings, kPostSpacingRow, postSpacing);
  switchSides = GetPropValueFloat(settings, kSwitchSidesRow, 0.0f) > 0.0f;
  ClampValues();
  MarkDirty(kDirtyFull);
}

void Guardrail::SetupFromPoints(const std::vector<Point3>& points,
                                const std::vector<int32_t>& types) {
  InitFromPoints(points, types, GetPropTemplate(TypeId));
}

void Guardrail::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                          const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  // Holes are forbidden and removed, leaving the single line that the rest of the code reads from
  // curves[0].
  outline.allowHoles = false;
  outline.RemoveHoles();
  // A guardrail is always an open line: a closed outline runs once round and ends where it
  // started.
  if (!outline.curves.empty() && outline.curves[0]->closed) {
    Curve& curve = *outline.curves[0];
    if (!curve.points.empty()) {
      CurvePoint end = curve.points.front();
      // Gives the repeated start point an id of its own, one above the highest: ids 4, 7, 5 give
      // the new end 8. A plain copy would leave two points with id 4.
      for (const CurvePoint& point : curve.points) end.id = std::max(end.id, point.id + 1);
      curve.points.push_back(end);
    }
    // Opened only after the end point was added; without that point the closing stretch of the
    // line would be lost.
    curve.SetClosed(false, false);
  }
  // With no values given, the materials, height and spacing stay as they are.
  if (!values.empty()) {
    railMaterial.ApplyPropValues(values);
    postMaterial.ApplyPropValues(values);
    height = GetPropValueFloat(values, kHeightRow, height);
    postSpacing = GetPropValueFloat(values, kPostSpacingRow, postSpacing);
  }
  ClampValues();
  MarkDirty(kDirtyFull);
}

void Guardrail::ClampValues() {
  // A value that is not finite is replaced before clamping, since std::clamp would let a NaN
  // through. A height of 500 becomes 240, but an infinite one becomes 29.
  height = std::clamp(FiniteOr(height, 29.0f), kMinHeight, kMaxHeight);
  postSpacing = std::clamp(FiniteOr(postSpacing, 75.0f), kMinPostSpacing, kMaxPostSpacing);
}

// ---- Persistence ------------------------------------------------------------------------

void Guardrail::Save(PersistStream& stream) {
  // Load reads in this same order: the base object, the two materials, the numbers and then the
  // line. A change here needs the same change there.
  Object::Save(stream);
  railMaterial.Save(stream);
  postMaterial.Save(stream);
  stream.WriteFloat("Height", height);
  stream.WriteFloat("PostSpacing", postSpacing);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  outline.SaveCurves(stream);
}

void Guardrail::Load(PersistStream& stream) {
  Object::Load(stream);
  railMaterial.Load(stream);
  postMaterial.Load(stream);
  // The member is passed in with its present value, and ClampValues below limits whatever it holds
  // after the read.
  stream.ReadFloat("Height", height);
  stream.ReadFloat("PostSpacing", postSpacing);
  int32_t flag = 0;
  // A missing key reads as false, as does a stored 0 or a negative number.
  switchSides = stream.ReadInt("SwitchSides", flag) && flag > 0;
  LoadLine(stream);
  ClampValues();
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

void Guardrail::Draw() {
  if (ShowsEditMarkers()) DrawOutline(*this, outline, true);
  model_->Draw(this);
}

void Guardrail::AddToMaterialList(MaterialList& list) {
  // The list entry is measured by the length of the open line, so no closing stretch is counted.
  list.AddMaterialListItem(*this, kGuardrailListGroupText, kGuardrailListNameText, "",
                           GetPolylineLength(outline.outline.points, false),
                           kGuardrailListLengthUnit, 0.0f);
}

void Guardrail::TransformShape(const Matrix& matrix) {
  // Mirroring swaps the two sides of the line, so the flag is flipped to match; mirroring twice
  // restores it.
  switchSides = !switchSides;
  Object::TransformShape(matrix);
}

bool Guardrail::RefreshTexture(std::string_view textureName) {
  for (ObjectMaterial* slot : {&railMaterial, &postMaterial}) {
    // Slots without a texture are passed over before the name is read, and the names are compared
    // without regard to case.
    if (!slot->colorTex || !platform::EqualsNoCase(slot->colorTex->name(), textureName)) continue;
    // The old size is cleared before the texture is set again, and the UV transform is updated
    // last because it depends on that size.
    slot->size = 0.0f;
    slot->SetTexture(slot->colorTex.get(), true);
    slot->UpdateUVTransform();
    MarkDirty(kDirtyFull);
    return true;
  }
  return false;
}

ControlCreator& GetCreatorGuardrail() {
  // One creator serves the whole program; it is made on the first call, and the returned reference
  // stays valid afterwards.
  static KindCreator<Guardrail> creator("Guardrail");
  return creator;
}

}  // namespace caldrix
