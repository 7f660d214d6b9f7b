#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polyline.h"
#include "mesh/mesh.h"
#include "objects/resref.h"
#include "plan/cadobject.h"
#include "scene/commands/cadsymbolcontent.h"

namespace caldrix {

class ControlCreator;
class PlanShapeRenderGeom;
class Texture;

// A prepared drawing shown on the plan as one unit: the plan objects of a symbol file
// (".sym"), or a picture drawn as a textured rectangle. The symbol owns its parts (they are
// not in the design), places them by one transform each (their recentred placement followed by
// the symbol's scale, turn and mirror), and draws them with its display height and opacity.
// Labels, legends and the logo stamp use it as a component through Setup, FitSize, SetParts
// and SetMinLineWidth. Plan passes only. UI thread only.
class CadSymbol : public CadObject, public CadSymbolContent {
 public:
  static constexpr int32_t TypeId = kCadSymbolTypeId;
  static constexpr uint32_t kNameText = 7014;

  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kGroupProp = 12;
  static constexpr int32_t kPathProp = 13;
  static constexpr int32_t kAngleProp = 14;
  static constexpr int32_t kLockAspectProp = 15;
  static constexpr int32_t kWidthProp = 16;
  static constexpr int32_t kDepthProp = 17;
  static constexpr int32_t kTransparencyProp = 18;
  static constexpr int32_t kBreakProp = 19;

  static constexpr const char* kDefaultPath = "data\\symbol\\other\\North Indicator2.sym";
  static constexpr const char* kFallbackPath = "data\\default\\default_symbol.sym";
  static constexpr const char* kFolders = "data\\symbol\\other\\,data\\symbol\\plant\\";
  // Symbols inside symbols: deeper files are left out.
  static constexpr int kMaxNesting = 8;

  explicit CadSymbol(const ObjectRef& handle);
  ~CadSymbol() override;

  static void BuildPropTemplate();

  // Places the symbol: `path` made relative, loaded when it differs from Path (case ignored)
  // or `forceReload`; a size of (0, 0) takes the native size. True when the file was loaded.
  bool Setup(std::string_view path, const Point3& position, float width, float depth, float angle,
             float transparency, bool lockAspect, bool forceReload);
  // Brings Width and Depth within MinSize..MaxSize (0 width: the native size), makes Depth
  // follow the native ratio when the aspect is locked, and rebuilds the transform.
  void FitSize();
  // Reads a ".sym" file, or any other path as a picture. Path keeps the name asked for even
  // when the default symbol is shown in its place.
  void LoadSymbol(std::string_view path);
  // The parts become the symbol's (the list is emptied), recentred on their box, whose size
  // becomes the native size.
  void SetParts(std::vector<Object*>& parts);
  void SetContents(std::vector<Object*>& parts) { SetParts(parts); }
  // Placement by an owner that fits the symbol itself (a door's or window's plan symbol):
  // the transform stays `transform` whatever Pos, Width, Depth and Angle say, until Setup or
  // SetXform places the symbol again.
  void SetOwnerTransform(const Matrix& transform);
  // Replaces part `index`'s transform before the symbol's own (an owner's fitting of one part);
  // an index past the parts is ignored.
  void SetBaseTransform(size_t index, const Matrix& transform);
  // Raises the line width of every outline part that draws a line to at least `width`.
  void SetMinLineWidth(float width);
  // The parts and their transforms before the symbol's own (one per part).
  const std::vector<Object*>& Parts() const { return parts_; }
  const std::vector<Matrix>& BaseTransforms() const { return baseTransforms_; }
  const Texture* picture() const { return picture_.get(); }
  // Whether the symbol's file (or a file it names) was refused as nested too deep or in
  // itself; such a symbol stays empty and is left out of the file that names it.
  bool nestingRefused() const { return nestingRefused_; }
  // Whether the symbol is opaque enough to cast plan shadows (its own and its parts').
  bool CastsPlanShadow() const;
  // Hands every part's lines to a plan exporter; a picture gives none.
  void ExportLines();

  // ---- CadSymbolContent -------------------------------------------------------------------
  bool ShowsPicture() override { return picture_.get() != nullptr; }
  const std::vector<Object*>& SymbolParts() override { return parts_; }

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadSymbol"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  int32_t GetSurfaceDepth() override { return 0; }
  Box2 GetPlanBounds(RenderPass& pass) override;
  std::string GetSourcePath() override { return Path; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Matrix GetXform() override { return transform_; }
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override { return Pos; }
  Point3 GetRotatePivot() override { return Pos; }
  Point3 GetScalePivot() override { return Pos; }
  Point3 GetScale() override { return {Width, 1.0f, Depth}; }
  float GetAngle() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool flag, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;
  void TransformShape(const Matrix& matrix) override;
  void AddSnapTargets(SnapEngine& snap, int32_t argument) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Fields -----------------------------------------------------------------------------
  std::string Path;
  Point3 Pos;
  float Width = 120.0f;
  float Depth = 120.0f;
  float NativeWidth = 120.0f;
  float NativeDepth = 120.0f;
  float MinSize = 1.0f;
  float MaxSize = 6000.0f;
  float Angle = 0.0f;
  float Transparency = 0.0f;
  bool LockAspect = true;
  bool Mirror = false;

 private:
  // Reads the symbol file at Path (the default symbol in its place), then SetParts.
  void LoadSymFile();
  // FitSize without marking the object dirty.
  void FitTransform();
  void ClearContents();
  void UpdateBounds();
  void BuildPictureMesh();
  void PrepareParts(float opacity);
  float Opacity() const;

  std::vector<Object*> parts_;
  std::vector<ObjectRef> partRefs_;  // the parts' handles
  std::vector<Matrix> baseTransforms_;
  ResRef<Texture> picture_;
  MeshList pictureMesh_;  // none or one
  std::shared_ptr<const PlanShapeRenderGeom> pictureGeom_;
  Matrix transform_;
  Polyline outline_;
  bool nestingRefused_ = false;
  bool ownerPlaced_ = false;
};

ControlCreator& GetCreatorCadSymbol();

// Whether `object` is a drawing of the plan that a symbol can be made of.
bool IsPlanDrawingObject(const Object* object);

}  // namespace caldrix
