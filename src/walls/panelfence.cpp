/*
 * Makes a fence from one library model, the panel, set along a drawn line with openings for the
 * gates hung in it. Creation, loading, a changed model file and material edits all go through
 * SetModel, which works out the panel's size, post width and transform. Update settles heights and
 * gates, then Build passes those results to BuildPanelFence. A width or height of 0 stands for the
 * model's own size until SetModel fills it in.
 */
#include "walls/panelfence.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/log.h"
#include "foundation/math/plane.h"
#include "foundation/text/stringtable.h"
#include "materials/materialeditlist.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "scene/materialslist.h"
#include "walls/fencebays.h"
#include "walls/gatehosting.h"
#include "walls/panelfencebuild.h"
#include "walls/panelfencegate.h"

namespace caldrix {

namespace {

constexpr int32_t kPanelListGroupText = 6064;
constexpr int32_t kPanelListItemText = 8337;
constexpr int32_t kPanelListLengthUnit = 1;
// The post is measured in a slice this thick at its mid-height, so that caps and bases do
// not widen it.
constexpr float kPanelPostSlice = 0.5f;

// The root is tried before its collected parts; the first match wins, and null means no part has
// the name.
ModelPart* PanelFindPartNoCase(ModelPart& root, std::string_view name) {
  if (platform::EqualsNoCase(root.name, name)) return &root;
  std::vector<ModelPart*> parts;
  root.CollectParts(parts);
  for (ModelPart* part : parts)
    if (platform::EqualsNoCase(part->name, name)) return part;
  return nullptr;
}

std::vector<Mesh*> PanelModelMeshes(Model* model) {
  std::vector<Mesh*> meshes;
  if (model && model->Root()) model->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
  return meshes;
}

// The width in x of the post's slice at its mid-height; 0 when nothing of it lies there.
// `outer` is the post's whole box.
float PanelMeasurePostWidth(ModelPart& post, Box3& outer) {
  outer = Box3{};
  post.ExtendBounds(outer);
  if (outer.IsEmpty()) return 0.0f;
  const float mid = (outer.minY + outer.maxY) * 0.5f;
  std::vector<Mesh*> meshes;
  post.CollectMeshes(meshes, true, PartFilter::kAll);
  MeshBuilder slice(false);
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    slice.AddMesh(g.vertices.data(), static_cast<int>(g.vertices.size()), g.indices.data(),
                  static_cast<int>(g.indices.size()), nullptr, nullptr);
  }
  // The planes keep mid to mid + 0.5: for a post from 0 to 72 that is the slice from 36 to 36.5.
  slice.ClipByPlanes(
      {Plane{0.0f, 1.0f, 0.0f, -mid}, Plane{0.0f, -1.0f, 0.0f, mid + kPanelPostSlice}});
  Box3 kept;
  // Going through the indices counts only vertices that a remaining triangle uses.
  for (int32_t index : slice.indices)
    kept.AddPoint(slice.rawList[static_cast<size_t>(index)].position);
  return kept.IsEmpty() ? 0.0f : kept.maxX - kept.minX;
}

// A NaN would slip through the range tests in Load, since every comparison with it is false, so it
// is replaced by the fallback here.
float PanelReadFinite(PersistStream& stream, std::string_view key, float fallback) {
  float value = 0.0f;
  return stream.ReadFloat(key, value) && std::isfinite(value) ? value : fallback;
}

}  // namespace

PanelFence::PanelFence(const ObjectRef& handle)
    : FenceLine(handle, "panelfence", PanelFenceGate::TypeId, kNameText) {}

PanelFence::~PanelFence() = default;

// ---- Model ------------------------------------------------------------------------------

std::string PanelFence::ModelPath() const { return modelPath_; }

void PanelFence::RebuildMaterials(Model& model) {
  customMaterials.Rebuild(PanelModelMeshes(&model), modelPath_, {});
}

// Takes two instances of the model: source_ keeps its own proportions for the material lists,
// while panel_ is sized and moved for building. The custom materials are rebuilt on both. If
// either instance is missing both are dropped, and Build then leaves the fence's model empty.
void PanelFence::SetModel(const std::string& path) {
  modelPath_ = MakeRelativeDataPath(path.empty() ? std::string(kDefaultModel) : path);
  MarkDirty(kDirtyFull);
  Model* source = GetModelInstance(modelPath_);
  Model* panel = source ? GetModelInstance(modelPath_) : nullptr;
  if (!source || !source->Root() || !panel || !panel->Root()) {
    // Only without the application's model cache (a tool or test that installed none).
    LogError("PanelFence: no model cache to load %s", modelPath_.c_str());
    source_.Reset();
    panel_.Reset();
    postWidth = 0.0f;
    return;
  }
  source_.Set(source);
  RebuildMaterials(*source);
  panel_.Set(panel);
  RebuildMaterials(*panel);
  panel->MakeUnique(false);

  const Box3 box = panel->GetBounds();
  const float boxWidth = box.IsEmpty() ? 1.0f : box.maxX - box.minX;
  // The lower limit of 1 here and on panelLength keeps the scale divisions below away from zero.
  modelHeight = box.IsEmpty() ? 1.0f : std::max(box.maxY - box.minY, 1.0f);
  float panelLength = std::max(boxWidth, 1.0f);
  postWidth = 0.0f;
  if (ModelPart* post = PanelFindPartNoCase(*panel->Root(), kPanelStartPost)) {
    Box3 outer;
    const float measured = PanelMeasurePostWidth(*post, outer);
    if (measured > 0.0f) {
      postWidth = measured;
      // Neighbouring panels share a post, so one whole post box is taken off the length: a model
      // 100 wide with a post box of 4 gives 96.
      panelLength = std::max(panelLength - (outer.maxX - outer.minX), 1.0f);
    }
  }
  // One zero is enough to reset both sizes, so a valid width is also replaced when the height is
  // 0.
  if (width == 0.0f || height == 0.0f) {
    width = panelLength;
    height = modelHeight;
  }
  // The post stretches with the panel: measured 3 wide, at width 192 over a length of 96, it
  // becomes 6.
  postWidth *= width / panelLength;

  Matrix local;
  // The model is centred in plan with its base at 0, scaled, then moved by half the width. In the
  // example the 100 wide model becomes 200 and runs from -4 to 196, half a post box beyond either
  // end of the 192.
  if (!box.IsEmpty())
    local.TranslateXYZ(-(box.minX + box.maxX) * 0.5f, -box.minY, -(box.minZ + box.maxZ) * 0.5f);
  const float sx = width / panelLength;
  const float sy = height / modelHeight;
  if (sx != 1.0f || sy != 1.0f) local.ScaleXYZ(sx, sy, 1.0f);
  if (width * 0.5f != 0.0f) local.TranslateXYZ(width * 0.5f, 0.0f, 0.0f);
  panel->Root()->SetLocalTransform(local);
  panel->MakeUnique(false);
}

// The zeroed sizes make SetModel take the new file's own size, so a size set by the user is not
// kept.
void PanelFence::OnModelFileChanged(const std::string& path) {
  if (!platform::EqualsNoCase(MakeRelativeDataPath(path), modelPath_)) return;
  source_.Reset();
  width = 0.0f;
  height = 0.0f;
  SetModel(path);
}

// Setting the same path again fetches the instances anew and puts the edits on both; the fence
// keeps its size.
void PanelFence::SetCustomMaterials(const MaterialEditList& edits) {
  customMaterials.Assign(edits);
  SetModel(modelPath_);
}

// Compares the cached library model with source_, which carries the edits. The caller receives a
// list made with new; it has its owner but no entries when either model is absent.
MaterialEditList* PanelFence::GetCustomMaterialEdits() {
  auto* edits = new MaterialEditList;
  edits->owner = this;
  Model* library = GetCachedModel(modelPath_);
  if (!library || !library->Root() || !source_) return edits;
  std::vector<Mesh*> libraryMeshes;
  // This must be the filter PanelModelMeshes uses, so that both lists cover the same kinds of
  // parts.
  library->Root()->CollectMeshes(libraryMeshes, true, PartFilter::kVisibleOrLod);
  BuildMaterialEditList(libraryMeshes, PanelModelMeshes(source_.get()), *edits);
  return edits;
}

// ---- Creation ---------------------------------------------------------------------------

void PanelFence::TakeCreationValues(const std::vector<Prop>& values) {
  // Zeroed before SetModel, so a new fence starts at the model's own size.
  width = 0.0f;
  height = 0.0f;
  elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
  stepped = GetPropValueFloat(values, kSteppedRow, 0.0f) > 0.0f;
  SetModel(GetPropValueText(values, kModelRow));
}

void PanelFence::InitFromPoints(const std::vector<Point3>& points) {
  // The template has to be built before StartLine reads it.
  BuildPropTemplate();
  StartLine(points, GetPropTemplate(TypeId));
}

void PanelFence::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                           const std::vector<Prop>& values) {
  // A closed line ends on its first point instead.
  TakeLine(source, values, [](Curve& first) {
    if (first.closed) first.SetClosed(false, true);
  });
}

// ---- Persistence ------------------------------------------------------------------------

void PanelFence::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WritePath("Model", modelPath_);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Width", width);
  stream.WriteFloat("Height", height);
  stream.WriteInt("Stepped", stepped ? 1 : 0);
  outline.SaveCurves(stream);
  if (customMaterials.CountChanged() > 0) {
    stream.WriteInt("CustMats", 1);
    customMaterials.Save(stream);
  }
}

void PanelFence::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path{kDefaultModel};
  if (stream.ReadValue("Model")) {
    path = stream.value();
    stream.MountCustomData(path);
  }
  elevation = std::clamp(PanelReadFinite(stream, "Elevation", 0.0f), -kMaxElevation, kMaxElevation);
  // Out of the page's range or not a number: the model's own size.
  width = PanelReadFinite(stream, "Width", 0.0f);
  height = PanelReadFinite(stream, "Height", 0.0f);
  if (width != 0.0f && (width < kMinWidth || width > kMaxWidth)) width = 0.0f;
  if (height != 0.0f && (height < kMinHeight || height > kMaxHeight)) height = 0.0f;
  int32_t flag = 1;
  // A file without this key gives a stepped fence.
  stepped = !stream.ReadInt("Stepped", flag) || flag > 0;
  outline.curves.Clear();
  outline.LoadCurves(stream);
  outline.RemoveHoles();
  SetUpOutline();
  SetModel(path);
  int32_t custom = 0;
  // The saved edits are loaded against the meshes of source_, so the model has to be set first.
  // The second SetModel then carries them onto both instances.
  if (stream.ReadInt("CustMats", custom) && custom > 0 && source_) {
    customMaterials.Load(stream, PanelModelMeshes(source_.get()), modelPath_, false);
    SetModel(modelPath_);
  }
  MarkDirty(kDirtyFull);
}

// ---- Update and building ----------------------------------------------------------------

void PanelFence::Update() {
  // A loaded negative elevation is kept; without the absolute option the line drapes at 0.
  UpdateHeights(IsAbsoluteHeight() ? elevation : std::max(elevation, 0.0f));
  RefreshGateList(PanelFenceGate::kDirtyFromFence);
  // During a change the heights and gate list are still refreshed, but the built model stays as it
  // was.
  if (IsInChange()) return;
  Build();
}

// Gives one opening per live gate whose attachment names this fence, as the index of its line
// point, its distance and its width.
std::vector<FenceGateSpan> PanelFence::GateSpans() {
  std::vector<FenceGateSpan> spans;
  std::vector<Object*> live;
  ListAttached(live, -1);
  for (Object* object : live) {
    const auto* gate = dynamic_cast<PanelFenceGate*>(object);
    if (!gate || gate->attachment.GetPanelFence() != this) continue;
    // A gate whose point is gone leaves no opening.
    const int32_t index = OutlinePointIndex(outline, gate->attachment.id);
    if (index < 0) continue;
    spans.push_back({index, gate->attachment.dist, gate->width});
  }
  return spans;
}

// Without a panel or a width both models are emptied, so no earlier geometry remains, and the
// length stays 0. The placeholder comes last because it depends on what was built.
void PanelFence::Build() {
  const std::vector<Point3> points = PlacedPoints();
  PanelFenceBuildContext context;
  context.baseHeight = baseHeight;
  context.absolute = IsAbsoluteHeight();
  context.stepped = stepped;
  totalLength = 0.0f;
  if (panel_ && width > 0.0f) {
    totalLength = BuildPanelFence(context, *model_, *panel_, points, width, height, postWidth,
                                  GateSpans(), *selection_);
  } else {
    model_->ResetRoot();
    selection_->ResetRoot();
  }
  AddPlaceholderIfEmpty(points);
}

// ---- Listing ----------------------------------------------------------------------------

void PanelFence::AddToMaterialList(MaterialList& list) {
  // The length is the one from the last Build, so the list shows 0 for a fence that could not be
  // built.
  list.AddMaterialListText(*this, kPanelListGroupText, kPanelListItemText, modelPath_, totalLength,
                           kPanelListLengthUnit, 0.0f);
}

// The creator is made on the first call, and later calls return the same one.
ControlCreator& GetCreatorPanelFence() {
  static KindCreator<PanelFence> creator("PanelFence");
  return creator;
}

}  // namespace caldrix
