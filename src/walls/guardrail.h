#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polylinevertexinfo.h"
#include "materials/objectmaterial.h"
#include "objects/typeids.h"
#include "walls/libraryslot.h"
#include "walls/modelline.h"

namespace caldrix {

class ControlCreator;
class Model;

// The rail's cross-section, shared by every guardrail: points and their normals in the rail
// frame (x along the line, y up, z across it with the rail's face towards -z), 12 inches tall
// and centred on y = 0, its back at z = 0. Empty until a profile file was read.
struct GuardrailProfile {
  std::vector<Point3> points;
  std::vector<Point3> normals;
};

// The starting looks of a guardrail's two material slots.
inline constexpr LibrarySlotDefaults kGuardrailRailDefaults{
    13, "#material,data\\road\\accessory\\texture\\", 8319, 5118,
    "data\\road\\accessory\\texture\\Guardrail.jpg"};
inline constexpr LibrarySlotDefaults kGuardrailPostDefaults{
    24, "#material,data\\deck_fence\\", 8320, 8107, "data\\deck_fence\\wood12.jpg"};

// What reading a profile file gave.
enum class GuardrailProfileStatus { kLoaded, kMissing, kTooFewPoints };

// A steel road barrier along an open line drawn on the ground: the shared W-beam profile
// swept along the line at a height, carried on wooden posts with spacer blocks and bolt
// heads. Posts stand at both ends, at every corner point and in between no farther apart
// than the spacing. Lengths in inches. UI thread only.
class Guardrail : public ModelLine {
 public:
  static constexpr int32_t TypeId = kGuardrailTypeId;
  static constexpr const char* kProfilePath = "data\\road\\data\\guardrail.shp";
  static constexpr int32_t kNameText = 8309;
  // Material types of the built meshes, so that a material change refills them in place.
  static constexpr int32_t kPostMaterialType = 11;
  static constexpr int32_t kRailMaterialType = 26;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kRailGroupRow = 12;
  static constexpr int32_t kRailMaterialRow = 13;
  static constexpr int32_t kPostGroupRow = 23;
  static constexpr int32_t kPostMaterialRow = 24;
  static constexpr int32_t kOptionsGroupRow = 34;
  static constexpr int32_t kSwitchSidesRow = 35;
  static constexpr int32_t kHeightRow = 36;
  static constexpr int32_t kPostSpacingRow = 37;
  static constexpr int32_t kEditPointsRow = 38;
  static constexpr int32_t kShapeOptionsRow = 39;
  static constexpr int32_t kPointTypeRow = 40;
  static constexpr int32_t kInfoGroupRow = 41;
  static constexpr int32_t kLengthRow = 42;
  // Limits of the rows, also applied to loaded values: a spacing near zero would ask for
  // endless posts.
  static constexpr float kMinHeight = 12.0f;
  static constexpr float kMaxHeight = 240.0f;
  static constexpr float kMinPostSpacing = 24.0f;
  static constexpr float kMaxPostSpacing = 144.0f;
  // The rail's centre lies this far below the post tops.
  static constexpr float kRailDrop = 9.0f;
  // The rail runs on this far beyond the end posts.
  static constexpr float kRailOverhang = 4.0f;

  explicit Guardrail(const ObjectRef& handle);
  ~Guardrail() override;

  // ---- The shared profile -----------------------------------------------------------------
  // Reads the profile from the outline file at data path `path` into the shared profile
  // (replacing it); a missing or unreadable file leaves it empty, a file of fewer than two
  // points leaves those points without normals. Each failure is logged.
  static GuardrailProfileStatus LoadProfile(std::string_view path = kProfilePath);
  static const GuardrailProfile& Profile();
  // Empties the shared profile, so that the next guardrail made reads the file again.
  static void ResetProfile();

  // ---- Creation ---------------------------------------------------------------------------
  // The guardrail of the roads' creation tool: an open line through `points`, the settings
  // from `values` (the type's template when empty).
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      const std::vector<Prop>& values = {});
  // The same from the tool's points, with the type's own template.
  void SetupFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // Keeps the values within the rows' limits (loaded designs may hold anything).
  void ClampValues();

  // ---- Properties (guardrailprops.cpp) ----------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Refills the built meshes from the two material slots, without a rebuild.
  void ApplyMaterials();
  // A library texture of this name changed on disk: the slot that shows it takes it again at
  // its real-world size. False, and nothing changes, when neither does.
  bool RefreshTexture(std::string_view textureName);

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Guardrail"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void AddToMaterialList(MaterialList& list) override;
  // A mirrored guardrail keeps its rail on the same side of the mirrored line.
  void TransformShape(const Matrix& matrix) override;

  // ---- Geometry (guardrailbuild.cpp) ------------------------------------------------------
  // The post distances along the ground for a line of ground length `length` whose corner
  // points lie at `anchors` (ascending, without the ends): both ends and every anchor, and
  // between neighbours the whole number of equal intervals nearest to their distance over
  // `spacing` (halves up).
  static std::vector<float> PostDistances(const std::vector<float>& anchors, float length,
                                          float spacing);

  // --- Settings (saved) ---
  ObjectMaterial railMaterial;
  ObjectMaterial postMaterial;
  float height = 29.0f;
  float postSpacing = 75.0f;
  bool switchSides = false;

  // --- Derived by the last build ---
  // Ground distances of the posts, and the texture offsets of each post and its block.
  std::vector<float> posts;
  std::vector<std::pair<float, float>> postOffsets;
  // Triangles of the last build.
  size_t triangleCount = 0;

 private:
  void BuildPosts(const std::vector<Point3>& line, const std::vector<PolylineVertexInfo>& info,
                  float length);
  void BuildRail(const std::vector<Point3>& line);
  // The ground distances of the corner points of the line (its ends left out).
  std::vector<float> CornerDistances(const std::vector<Point3>& line,
                                     const std::vector<PolylineVertexInfo>& info) const;
};

// The factory of Guardrail, for the family's registration.
ControlCreator& GetCreatorGuardrail();

}  // namespace caldrix
