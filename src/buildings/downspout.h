#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/buildingchild.h"
#include "foundation/math/box3.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class MaterialList;
class MeshBuilder;
class Model;
struct DownspoutElbow;
struct Matrix;

// Where the water leaves the gutter above a wall point, in the child frame of that point
// (x along the wall, y up from the building's base, z out of the house).
struct GutterOutlet {
  // The wall gap asked for, limited to the roof overhang.
  float along = 0.0f;
  // From the wall face out to the outlet's centre.
  float outward = 0.0f;
  // The outlet's height above the building's base.
  float height = 0.0f;
  // The turn about the vertical where the water comes round the corner from the neighbouring
  // wall's gutter (0 from this wall's own), and the fitting variant it takes.
  float turn = 0.0f;
  std::string variant = "a";
};

// A rain pipe on a house wall: it drops from the gutter outlet above its attachment, bends in
// towards the wall with a pair of fittings when there is room for them, runs down the wall
// (stepping out over the wall's veneer) and ends with a bottom fitting or a straight end. It
// moves only along its building's walls and counts its pipe length in the materials list.
// UI thread only.
class Downspout : public BuildingChild {
 public:
  static constexpr int32_t TypeId = kDownspoutTypeId;
  static constexpr uint32_t kNameText = 10705;
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kElbowAngleRow = 13;
  static constexpr int32_t kDropRow = 14;
  static constexpr int32_t kOffsetRow = 15;
  static constexpr int32_t kMaxHeightRow = 16;
  static constexpr int32_t kBottomElbowRow = 17;
  static constexpr int32_t kAutoHeightRow = 18;
  static constexpr int32_t kAdjacentRow = 19;
  static constexpr int32_t kInfoGroupRow = 20;
  static constexpr int32_t kTotalLengthRow = 21;

  explicit Downspout(const ObjectRef& handle);
  ~Downspout() override;

  // The fitting bend of an `ElbowAngle` value, in degrees (30, 45, 75 or 90).
  static float BendDegrees(int32_t elbowAngle);
  // The outlet of `building`'s gutter for a downspout `gap` off the wall.
  static GutterOutlet GetGutterOutlet(const Building& building, float gap);
  // The same at the end `side` (-1 start, +1 end, 0 none) of wall `id`: from the neighbouring
  // wall's gutter when that one meets this wall at an angle.
  static GutterOutlet GetGutterOutlet(const Building& building, int32_t id, int32_t side, float gap);
  // The fitting of gutter style `style`, bend index `angle` (-1 straight, else as
  // `ElbowAngle`) and `variant`; none when its file is missing.
  static const DownspoutElbow* GetElbow(int32_t style, int32_t angle, const std::string& variant);
  // The end of its wall whose neighbouring gutter feeds the pipe: 0 without `adjacent`, -1
  // for the start half of the wall, +1 from its middle on.
  static int32_t AdjacentSide(bool adjacent, float dist);
  // Takes template rows 13 to 19 (the creation tool's settings).
  void ApplyValues(const std::vector<Prop>& values);
  bool PlaceNear(const Point3& point) override;
  // Rebuilds the pipe on `building`; false (and no pipe) when its wall is gone.
  bool Build(Building& building);

  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // "Pos", "ElbowAngle", "Drop", "Offset", "MaxHeight", "AutoHeight", "Adjacent",
  // "BottomElbow", then the attachment's keys (a second "Offset").
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  // A building that is not among the loaded objects: the nearest visible one.
  void RemapRefsAfterLoad(const LoadedHandleMap& handles) override;
  void Update() override;
  void Draw() override;
  void Pick(PickRecord& pick) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  Box3 GetBox3() override { return bounds; }
  Box3 GetRenderBox() override { return bounds; }
  // At `pos`: a move starts from the wall point.
  Matrix GetXform() override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  uint32_t GetRenderPriority() override { return kChildPriority; }
  void SetXform(const Matrix& xform) override;
  // Moves slide the pipe along the walls; while its house is selected too the house carries
  // it, and a move straight up or down does nothing.
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta, bool flag,
                     bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot, const Point3& baseScale,
                  const Point3& deltaScale) override;
  void CollectModels(std::vector<Model*>& models) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Downspout"; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  uint32_t GetUpdatePriority() override { return kChildPriority; }

  // --- Settings (saved) ---
  Point3 pos{0.0f, 0.0f, 0.0f};
  int32_t elbowAngle = 2;
  float drop = 1.0f;
  float offset = 0.0f;
  float maxHeight = 96.0f;
  int32_t bottomElbow = 1;
  bool autoHeight = true;
  bool adjacent = false;

  // --- Derived by the last build ---
  int32_t gutterStyle = 0;
  float totalLength = 0.0f;
  // The fittings the last build placed.
  int32_t pieceCount = 0;
  Box3 bounds;

 private:
  static constexpr uint32_t kChildPriority = 0x0F000000u;
  // The run's jog out over a veneer.
  struct Jog {
    const DownspoutElbow* elbow = nullptr;
    float height = 0.0f;
    bool moveOut = false;
  };
  Jog FindJog(float vOut, float X, float Yv, float D, float low, float H) const;
  void PlacePiece(const DownspoutElbow& elbow, const Point3& at, float a, float b, const Matrix& q,
                  MeshBuilder& builder, Point3& k);
  std::unique_ptr<Model> model_;
};

// The factory of Downspout, for the family's registration.
ControlCreator& GetCreatorDownspout();

}  // namespace caldrix
