#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "materials/custommateriallist.h"
#include "materials/movieplayer.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "watersurfaces/waterlist.h"

namespace caldrix {

class Cloth;
class ControlCreator;
struct EffectSetEntry;
struct FadedMirrorMask;

// A design object that places one library model: a bench, a lamp, a rock, a bridge. It holds
// its own instance of the model and turns a few user values (model path, ground position,
// elevation, size, three angles, mirror, and the options align to terrain, snap to surfaces
// and keep proportions) into the model's root transform at every update. Named parts of the
// model add behaviour: "preview" and "placement" markers shown only while editing, and
// "fx_snapmodel" connector frames for snapping models together. Lengths are inches, angles
// degrees. It is the base of the lit and placed kinds built on it. UI thread only.
class Accessory : public Object {
 public:
  static constexpr int32_t TypeId = kAccessoryTypeId;
  // The options the advanced object properties offer for accessories: absolute height, block
  // snow, object animation and block 3D grass, beside the Object defaults.
  static constexpr uint32_t kAddedFlags = 0x984006;
  static constexpr uint32_t kUpdatePriority = 0x16000000;
  // The model of new accessories: the starter library's wooden bench.
  static constexpr const char* kDefaultModelPath = "data\\accessory\\garden\\bench_wood.cxm";
  // The revision written under "Version".
  static constexpr int32_t kVersion = 104;

  // The ids of the panel rows; the model chooser reports its options button (the custom
  // material dialog) as kMaterialsButtonId.
  static constexpr int32_t kTitlePropId = 11;
  static constexpr int32_t kOptionsGroupId = 12;
  static constexpr int32_t kModelPropId = 13;
  static constexpr int32_t kSnapPropId = 14;
  static constexpr int32_t kAlignPropId = 15;
  static constexpr int32_t kElevationPropId = 16;
  static constexpr int32_t kWindPropId = 17;
  static constexpr int32_t kMoviePropId = 18;
  static constexpr int32_t kImportPropId = 19;
  static constexpr int32_t kSizeGroupId = 20;
  static constexpr int32_t kWidthPropId = 21;
  static constexpr int32_t kHeightPropId = 22;
  static constexpr int32_t kDepthPropId = 23;
  static constexpr int32_t kAngleXPropId = 24;
  static constexpr int32_t kAngleZPropId = 26;
  static constexpr int32_t kAspectPropId = 27;
  static constexpr int32_t kMaterialsButtonId = 28;
  // The materials list's "Landscaping - Other" group and "Příslušenství" line.
  static constexpr int32_t kMaterialsGroupText = 6066;
  static constexpr int32_t kMaterialsItemText = 6071;

  explicit Accessory(const ObjectRef& handle);
  ~Accessory() override;

  // ---- Placement ---------------------------------------------------------------------
  // Places a new or re-placed accessory. A new model path (compared without case) takes
  // `newSize` and loads the model, where a zero size means the model's own size; for the
  // same model a nearly zero `newSize` keeps the current size.
  void Setup(std::string_view path, const Point3& newPosition, const Point3& newSize,
             const Point3& newAngles, float newElevation, bool align, bool snap, bool keepAspect);
  // Takes a new instance of the model at `path` (the default model standing in for a file
  // that cannot be read) and rebuilds everything that depends on its parts.
  virtual void SetModel(std::string_view path);
  // Post-multiplies `m` by the model-space part of the placement (scale, mirror, rotations).
  virtual void BuildLocalMatrix(Matrix& m);
  // The height of the first surface that things stand on below `point` (0 with absolute
  // height or when nothing is there); `hitObject`, when given, receives what was hit or null.
  // A dragged accessory that does not snap to surfaces never goes below its current height.
  virtual float GetSurfaceHeight(const Point3& point, Object** hitObject, int32_t pickMode);
  // Rewrites the x and z angles from the plane of the surface under the model's footprint at
  // ground point `p`; the heading stays.
  virtual void ComputeTerrainAngles(const Point3& p);
  // With keep proportions, the width drives the other two sizes; no size ends above maxSize.
  void FitSizeToAspect();
  // The data path of the model file, as saved; "" without a model.
  std::string GetModelPath() const;
  Model* model() const { return model_.get(); }

  // ---- Object ------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Accessory"; }
  // The Object keys, then the accessory's ("Path" ... "Movie", "CustMats" with the list).
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // The panel rows: title (when the list is empty), options, model, elevation, wind, movie,
  // import, sizes, angles and the three options; every accessory lists the same rows so a
  // selection merges. A derived kind appends its own after them.
  void GetProps(std::vector<Prop>& props) override;
  // One property from its text. `extra`, when given, holds what GetProp stored so that the
  // change undoes whole (sizes, angles, elevation, custom materials). Unknown ids do nothing.
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  // The accessory page (AccessoryPropDlg) over `selection`.
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  // Steps the cloth flags (every frame: accessories use the frame hooks).
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  // Builds one cloth per "nocol_clothflag" part of the model as it now stands, with the
  // accessory's "Wind"; the render box grows by their reach.
  void RebuildCloths();
  // Handles one "fx_" part of the model: parts that serve other features make nothing, any
  // other name makes the effect of that definition, filed in the scene and in `effects`.
  // True when the entry was handled.
  virtual bool ClassifyPart(const EffectSetEntry& entry);
  // Builds the water of the model's "pool" parts anew and grows the render box by it.
  virtual void RebuildWater();
  // One mirror per mirroring mesh of the model as it now stands, hidden parts included.
  void BuildMirrorMasks();
  // Fires turned on (EffectLib::kNotifyFiresOn): an accessory whose fire parts made nothing
  // while fires were off is rebuilt, which makes them.
  void OnNotify(uint32_t code) override;
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  std::string GetSourcePath() override;
  void CollectModels(std::vector<Model*>& models) override;
  // The model file was written anew: loaded again at its own size.
  void OnModelFileChanged(const std::string& path) override;
  // One line by count, named by the model's source file, under "other landscape items".
  void AddToMaterialList(MaterialList& list) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Box3 GetBox3() override { return modelBox; }
  Box3 GetRenderBox() override { return renderBox; }
  // The still water of the model's "pool" parts; null when it has none.
  WaterList* GetWaterList() override { return water.Empty() ? nullptr : &water; }
  // Reflecting water or mirroring meshes ("shader_mirror", "shader_window" materials).
  bool HasWaterReflection() override;
  // The water's reflection masks, then the mirrors faded by the camera's distance to the
  // placement point.
  void DrawReflectionMasks() override;
  Matrix GetXform() override;
  // An animated object carries the model's root transform; the boxes follow it.
  void GetModelMatrix(Matrix& out) override;
  void SetModelMatrix(const Matrix& start, const Matrix& move) override;
  bool HasElevation() override { return true; }
  void SetElevation(float height) override;
  int32_t GetObjectCount() override { return 1; }
  // ---- Transforms: every record's pivot is the start state (GetTransformState), the tool's
  // centre is its `center`. ----------------------------------------------------------------
  // (x of the position, elevation, z of the position).
  Point3 GetTransformState() const { return {position.x, elevation, position.z}; }
  // The model's placement point: the ground position lifted by the elevation.
  Point3 GetMovePoint() const { return {position.x, position.y + elevation, position.z}; }
  Point3 GetPivot() override { return GetMovePoint(); }
  Point3 GetRotatePivot() override { return GetMovePoint(); }
  Point3 GetScalePivot() override { return GetMovePoint(); }
  // The heading in radians: the z angle for an accessory on a surface, else the y angle.
  float GetAngle() override;
  // size / nativeSize per axis.
  Point3 GetScale() override;
  TranslateObj* NewTranslateObj() override;
  RotateObj* NewRotateObj() override;
  ScaleObj* NewScaleObj() override;
  // Undoing a move brings back the angles, size, mirror and elevation it may have changed.
  void RevertTranslate(TranslateObj& record) override;
  // Horizontal: the ground position moves by `delta` from `start`'s (with `snap`, see
  // SnapToConnectors). Vertical (`flag`): the
  // elevation does, and with `snap` it comes to rest on the surface below within a tenth of
  // the model's largest extent (2 to 6).
  void TranslateFrom(const Matrix& startXform, const Point3& start, const Point3& delta, bool flag,
                     bool snap) override;
  // A horizontal move with snapping of the only selected accessory, from its placement
  // `startXform` by `delta`: when one of its connection points comes near a facing one of
  // another accessory, it takes that connection's position, mirror, angles and elevation.
  void SnapToConnectors(const Matrix& startXform, const Point3& delta);
  // The ground position turns about `center` by `deltaAngle`; the heading follows.
  void RotateAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                   float baseAngle, float deltaAngle) override;
  // The ground position scales about `center` by 1 + delta; the size is the start scale times
  // it (one factor with keep proportions), within minSize .. maxSize.
  void ScaleAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                  const Point3& baseScale, const Point3& deltaScale) override;

  // ---- Drawing and picking --------------------------------------------------------------
  // Shows the markers the pass wants (see Draw), then queues the model.
  void Draw() override;
  void DrawSorted() override;
  void QueueSnowBlocker() override;
  // The model's screen rectangle in `pass`, cached per pass.
  Box2 GetPlanBounds(RenderPass& pass) override;
  // The selecting pick (mode 1) may hit the marker parts; other picks may not.
  void Pick(PickRecord& pick) override;
  // Sets or clears the visible flag of every marker part; only real changes dirty the model.
  void SetMarkerPartsVisible(bool visible);
  // A new player over the model's screen parts, opening `movie` unless it is empty or
  // "None"; no player for a model without screens.
  void BuildMovieScreen();

  // Applies `transform` (mirroring, a group's transform) to the placement: ground position,
  // size, mirror and angles are taken from the transformed placement matrix; the elevation
  // stays (the next update puts the surface height back).
  void TransformShape(const Matrix& transform) override;

  // The select and move tool becomes the surface-keeping accessory move when this is the only
  // selected object and it snaps to surfaces.
  int32_t GetToolOverride(int32_t toolId, int32_t selectedCount) override;
  // Takes the edited materials and makes the instance again so that they apply.
  void SetCustomMaterials(const MaterialEditList& edits) override;
  // A new list (the caller owns it) of the library model's materials and this instance's.
  MaterialEditList* GetCustomMaterialEdits() override;

  // A part of the model found by name prefix, with the world matrix of its parent chain.
  using PartEntry = FoundPart;

  Box3 modelBox;
  // modelBox grown by what moves beyond the model (cloth flags, water surfaces): for culling.
  Box3 renderBox;
  float elevation = 0;
  // The elevation at which the model's lowest point would rest on the surface below.
  float restElevation = 0;
  // x, z: the ground position; y: the height of the surface below, cached by Update.
  Point3 position{0, 0, 0};
  Point3 angles{0, 0, 0};
  // All three 0: take the model's own size at the next SetModel.
  Point3 size{0, 0, 0};
  // The model's extents as loaded, each at least 0.01 so scale factors stay finite.
  Point3 nativeSize{1, 1, 1};
  // Rotation pivot in model space: the middle of the model's height.
  Point3 pivot{0, 0, 0};
  float minSize = 0.25f;
  float maxSize = 6000.0f;
  float sliderMaxSize = 600.0f;
  bool alignToTerrain = false;
  bool snapToSurf = false;
  bool aspect = true;
  bool mirror = false;
  std::vector<PartEntry> markerParts;
  std::vector<PartEntry> previewParts;
  CustomMaterialList customMaterials;
  std::vector<PartEntry> snapFrames;
  // The effects this accessory made from its model's "fx_" parts (never saved).
  std::vector<ObjectRef> effects;
  // A "Fire" part made nothing at the last update (fires were off).
  bool waitsForFire = false;
  // The water surfaces of the model's flat "pool" parts, rebuilt with the placement (never
  // saved).
  WaterList water;
  // The model's mirroring meshes in the world, rebuilt with the placement (never saved).
  std::vector<FadedMirrorMask> mirrorMasks;
  // Cloth flags' wind: 0 the system setting, 1 none, 2 low, 3 medium, 4 high, 5 static.
  int32_t wind = 0;
  // The flags of the model's "nocol_clothflag" parts, rebuilt with the placement (never saved).
  std::vector<std::unique_ptr<Cloth>> cloths;
  // 0 horizontal, 1 vertical, 2 wall; -1 before the first SetModel.
  int32_t snapOrientation = -1;
  // Data path of the movie on the model's screens; "None" or "" for none.
  std::string movie = "None";
  // Plays `movie` on the meshes of the model's "nocol_moviescreen" parts; none without them.
  std::unique_ptr<MoviePlayer> moviePlayer;

 protected:
  // The materials-list line of a placed model: one by count, named by its source file.
  void AddModelToMaterialList(MaterialList& list, int32_t groupText, int32_t itemText);
  // Water of `effect` on every flat "pool" part as it now stands (the render box grown by it),
  // covered with steam with `addSteam`; answers how many "pool" parts the model has, water or not.
  int32_t BuildPartWater(int32_t effect, bool allowReflection, bool addSteam = false);

 private:
  ResRef<Model> model_;
};

// The factory of Accessory, for the family's registration.
ControlCreator& GetCreatorAccessory();

}  // namespace caldrix
