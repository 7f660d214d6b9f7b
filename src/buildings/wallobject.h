#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/buildingchild.h"
#include "buildings/wallopenings.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "materials/custommateriallist.h"
#include "objects/resref.h"
#include "objects/typeids.h"
#include "render/textures/cubetex.h"
#include "render/textures/texture.h"

namespace caldrix {

class CadSymbol;
class ControlCreator;
class CubeTexture;
class Mesh;
class Model;
class PlanShadows;
class RenderPass;
struct FoundPart;
struct Float4;

// The base of the objects set into a building wall (doors and windows): a width and height,
// an elevation above the building's base, a covering drawn down over the opening, glass
// reflections, day and night tints of the opening and the simulated room's settings, all
// kept with the design. The object sits on one wall of its building where its attachment
// says; a move slides it along the walls (round the corners). Its look is its library model
// fitted to its size (wallobjectmodel.cpp), or, when the model cannot be had, a frame in the
// building's door and window colour round a dark opening. Lengths are inches. UI thread only.
class WallObject : public BuildingChild {
 public:
  static constexpr int32_t TypeId = kWallObjectTypeId;
  static constexpr int32_t kVersion = 102;
  static constexpr uint32_t kPriority = 0x0F000000u;
  static constexpr int32_t kCoveringCount = 5;
  static constexpr float kMaxElevation = 3600.0f;
  static constexpr float kMinElevation = -120.0f;
  static constexpr const char* kDefaultFacade = "data\\building\\window\\facade\\Bathroom1.dds";
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kModelRow = 13;
  static constexpr int32_t kWidthRow = 14;
  static constexpr int32_t kHeightRow = 15;
  static constexpr int32_t kElevationRow = 16;
  static constexpr int32_t kScaleEvenlyRow = 19;
  static constexpr int32_t kGlassGroupRow = 20;
  static constexpr int32_t kCoveringRow = 21;
  static constexpr int32_t kLightOnTimeRow = 22;
  static constexpr int32_t kReflectionsRow = 23;
  static constexpr int32_t kCoveringAmtRow = 24;
  static constexpr int32_t kCoveringColorRow = 25;
  static constexpr int32_t kInteriorGroupRow = 26;
  static constexpr int32_t kShowInteriorRow = 27;
  static constexpr int32_t kDayTintRow = 28;
  static constexpr int32_t kNightTintRow = 29;
  static constexpr int32_t kAddFacadeRow = 30;
  static constexpr int32_t kFacadeRow = 31;
  static constexpr int32_t kFacadeDefaultsRow = 32;
  static constexpr int32_t kFacadeWidthRow = 33;
  static constexpr int32_t kFacadeOffsetXRow = 34;
  static constexpr int32_t kFacadeOffsetYRow = 35;
  static constexpr int32_t kMirroredRow = 37;
  static constexpr int32_t kFlipHorizRow = 38;
  static constexpr int32_t kFlipVertRow = 39;
  // The model chooser's "Editovat materiály..." reports this button.
  static constexpr int32_t kMaterialsButton = 17;

  WallObject(const ObjectRef& handle, float minSize, float maxSize);
  ~WallObject() override;

  // ---- Set-up and placement (wallobject.cpp) --------------------------------------------
  // A new object at `point` from the tool's settings, on the nearest wall of `building`.
  void InitOnWall(Building& building, const Point3& point, const std::vector<Prop>& values);
  // Slides the object onto the wall point of its building nearest `point` (any wall).
  bool PlaceNear(const Point3& point) override;
  // A building that is not among the loaded objects: the nearest visible one.
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  // The elevation kept within kMinElevation..kMaxElevation.
  float GetElevation() const;
  // The covering index kept within the five coverings.
  static int32_t ClampCovering(int32_t covering);
  // The frame on the wall: +x along it, +y up, +z out of the house, origin at the opening's
  // bottom middle. False without a building or wall.
  bool ComputeFrame(Matrix& frame) const;
  // Doors and windows cut their walls (and the veneer on them); a lamp does not.
  virtual bool CutsWall() const { return true; }
  // The opening on the wall where the attachment and size put it now; false without a wall.
  bool GetOpening(WallOpening& opening) const;
  // Leaving the design re-closes the wall it cut.
  void OnRemovedFromScene() override;
  // The house was mirrored (a transform that turns the plan over): the object keeps its place
  // on the mirrored wall, and the model and its plan symbol turn over with it (the flips are
  // inverted).
  void OnHostTransformed(const Matrix& matrix) override;

  // ---- Properties (wallobject.cpp) -------------------------------------------------------
  // The rows every wall object shares, after `title`.
  static void AppendTemplateRows(std::vector<Prop>& props, float width, float height,
                                 float elevation);
  // The chooser of a kind's model over its library folder, put right after the options
  // heading.
  static void PutModelRow(std::vector<Prop>& props, const std::string& path, const char* folder,
                          uint32_t browserTitleText, int32_t typeId);
  void GetProps(std::vector<Prop>& props) override;
  // The flip check boxes a kind exposes: the model's mirror (37), with `symbolFlips` also the
  // plan symbol's horizontal and vertical flips (38, 39), right after "scale evenly".
  void PutFlipRows(std::vector<Prop>& props, bool symbolFlips) const;
  static void AppendFlipTemplateRows(std::vector<Prop>& props, bool symbolFlips);
  // The interior rows: the room shown, its tints and the simulated room's settings.
  void PutInteriorRows(std::vector<Prop>& props);
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;

  // ---- Object (wallobject.cpp) -----------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void Pick(PickRecord& pick) override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void SetXform(const Matrix& xform) override;
  Matrix GetXform() override { return xform; }
  Box3 GetBox3() override { return bounds; }
  Box3 GetRenderBox() override { return bounds; }
  uint32_t GetUpdatePriority() override { return kPriority; }
  uint32_t GetRenderPriority() override { return kPriority; }
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  void CollectModels(std::vector<Model*>& models) override;

  // ---- Custom materials (wallobjectmodel.cpp) --------------------------------------------
  // The model's surfaces the user may dress (not the glass, the blind or the opening), each
  // with the library's material and the one the user gave it, over the shown instance's
  // meshes. Empty without a library model.
  MaterialEditList* GetCustomMaterialEdits() override;
  // Takes the user's materials; the rebuild shows them on a fresh instance of the model.
  void SetCustomMaterials(const MaterialEditList& edits) override;
  // The model row's undo extra carries the materials (a model change drops them).
  void StoreMaterialsExtra(PropExtra* extra) const;
  void ApplyMaterialsExtra(const PropExtra* extra);
  // "CustMats" and the list, read against a fresh instance of the model.
  void LoadCustomMaterials(PersistStream& stream);

  // ---- Interior look (wallobjectmodel.cpp) -----------------------------------------------
  // The opening's colour and render group: with the room shown (the object cuts its wall and
  // shows its interior) the night tint while lit, else the day tint, in group 8 when that tint
  // is opaque black and 127 otherwise; without it opaque black in group 8; with a room picture
  // group 7 whatever the tint.
  static int32_t OpeningLook(bool showsRoom, bool lit, uint32_t dayTint, uint32_t nightTint,
                             bool roomPicture, Float4& colour);
  // The night twin of a facade picture: "night\" in its folder and "_night" after its name.
  static std::string NightFacadePath(const std::string& path);
  // Whether the lights are on at `hour`, the room picture of that light and the opening's
  // colour, group and room mapping from it.
  void UpdateInteriorLook(float hour);
  // The picture of covering `covering` (kept within the five).
  static std::string CoveringPath(int32_t covering);
  // Glass shown above 1 per cent of reflections, as clear as the reflections are strong.
  void UpdateGlass();

  // ---- Plan symbol (wallobjectsymbol.cpp) -----------------------------------------------
  // Whether the object shows its plan symbol in place of its model: in a plan pass (without a
  // pass: in the plan view) of a building whose plan shows its own look.
  bool UsesPlanSymbol(const RenderPass* pass) const;
  // Loads the plan symbol from `path`, or from the kind's default symbol when the path is
  // empty or its file is missing, and sorts its shapes into the frame on the wall line and
  // the rest; then fits it. The saved symbol path is left as it is.
  void SetSymbol(const std::string& path);
  // Fits the symbol's shapes to the opening at `frame` (the wall frame without the size): the
  // frame shapes span the width and the drawn wall's thickness, the others stand on the wall
  // line's inner edge (the outer one with FlipVert), turned over by the flips.
  void FitPlanSymbol(const Matrix& frame);
  CadSymbol* planSymbol() const { return symbol_; }
  // The height the plan symbol is drawn at: just above the building's wall top.
  float planHeight = 0.0f;

  bool lightsOn = false;
  // World to the unit room behind the opening (the facade program's mapping).
  Matrix interiorXform;
  ResRef<CubeTexture> interiorTexture;

  // --- Saved ---
  std::string modelPath;
  float elevation = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool flipHoriz = false;
  bool flipVert = false;
  bool mirrored = false;
  bool scaleEvenly = false;
  int32_t covering = 0;
  float coveringAmt = 0.0f;
  uint32_t coveringColor = 0xFFFFFFFFu;
  uint32_t dayTint = 0xFFFFFFFFu;
  uint32_t nightTint = 0xFFFFFFFFu;
  float reflections = 50.0f;
  bool showInterior = false;
  bool addFacade = true;
  std::array<float, 2> facadeOffset{0.0f, 0.0f};
  float facadeWidth = 144.0f;
  bool facadeDefaults = true;
  int32_t lightOnTime = 2;
  std::string facadePath = kDefaultFacade;
  std::string symbolPath;
  // The user's materials for the model's surfaces ("CustMats").
  CustomMaterialList customMaterials;
  // The last placement (kept when the building or its wall is gone).
  Matrix xform;

  // --- Limits and derived ---
  float minSize;
  float maxSize;
  Box3 bounds;

  Model& model() { return *model_; }

 protected:
  // The size a new object of this kind takes when the settings give none.
  virtual float DefaultWidth() const = 0;
  virtual float DefaultHeight() const = 0;
  // The model a page's empty model choice gives (none: the kind has no model row) and the
  // plan symbol that goes with the current model.
  virtual const char* DefaultModel() const { return nullptr; }
  virtual std::string SymbolForModel() const { return symbolPath; }
  // The plan symbol shown when the object's own is missing.
  virtual std::string FallbackSymbol() const { return "data\\symbol\\other\\Window1.sym"; }
  // Builds what the object shows at `frame` (the frame round a dark opening unless the kind
  // shows a model of its own).
  virtual void BuildLook(const Matrix& frame, uint32_t trimColor);
  // The library model fitted to the size at `frame`; false (nothing shown by it) without a
  // model.
  bool BuildModelLook(const Matrix& frame, uint32_t trimColor);
  // The model the object draws and picks: the fitted library model or the built frame.
  Model& ShownModel() { return showsLibraryModel_ ? *libraryModel_ : *model_; }

 private:
  // The symbol loaded and fitted after each rebuild, with the object's box grown by it.
  void UpdatePlanSymbol(const Building* building);
  void DrawPlanSymbol();
  void PickPlanSymbol(PickRecord& pick);

  // The blind in the covering's picture and colour, or hidden when the picture is missing.
  void UpdateCovering(const std::vector<FoundPart>& coverings);
  // The fresh instance's surfaces take the user's materials; the trim the house's colour where
  // the user gave it no picture or colour of its own.
  void ApplyMaterials(Model& model, uint32_t trimColor);
  // The wall cut's solids from the "fx_clip" parts of the fitted model.
  void BuildClipVolumes(Model& model);
  // The house re-cuts its walls when the opening moved, grew or went.
  void MarkHostIfOpeningChanged();

  std::unique_ptr<Model> model_;
  // The object's own instance of its library model and the path it came from.
  ResRef<Model> libraryModel_;
  std::string libraryPath_;
  bool showsLibraryModel_ = false;
  // The library's materials as the custom material dialog lists them (a second instance,
  // dropped at the next rebuild), and the shown instance whose meshes an open dialog
  // dresses: it stays alive until the edit is taken or another one starts.
  ResRef<Model> materialModel_;
  ResRef<Model> editedModel_;
  // The library model has parts that cut the wall ("fx_clip"): only then is a room shown.
  bool hasClipParts_ = false;
  // Those parts' meshes in the world where the object stands now, and their box.
  std::vector<std::shared_ptr<const Mesh>> clipMeshes_;
  Box3 clipBox_;
  // The opening the house was last told of (none: bottom > top).
  WallOpening cut_{{}, {}, 1.0f, 0.0f};
  // The plan symbol (owned through the object table, no part of the design), its shapes'
  // transforms as loaded, and which shapes form the frame on the wall line.
  CadSymbol* symbol_ = nullptr;
  ObjectRef symbolRef_;
  std::vector<Matrix> symbolShapeXforms_;
  std::vector<size_t> symbolFrameShapes_;
  std::vector<size_t> symbolOtherShapes_;
};

// Hands the facade program the rooms behind the openings of doors and windows.
void RegisterWallObjectFacades();

// The factory of the kind itself: it makes no object (only doors and windows are made).
ControlCreator& GetCreatorWallObject();

}  // namespace caldrix
