#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/objectmaterial.h"
#include "mesh/plangeometry.h"
#include "outline/shape.h"
#include "photo/photoobject.h"
#include "photo/photosurfacefill.h"

namespace caldrix {

class ControlCreator;

// A retaining wall laid over the photograph: the user draws the wall's foot along the
// ground of the photo, and its face rises from that line up the picture by the wall's height,
// faced with a library material (stone, block, brick) at its real size and lit as the
// photograph is. The foot's points are edited with the point tools; the line may be open or
// closed (a raised bed). A foot of fewer than 2 points shows and picks nothing. UI thread
// only.
class PhotoRetWall : public PhotoObject {
 public:
  static constexpr int32_t TypeId = kPhotoRetWallTypeId;
  static constexpr int32_t kNameText = 19292;
  static constexpr int32_t kVersion = 100;
  // Rows of the property list.
  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kHeightProp = 12;
  // The material's rows start here (the picture row is 14).
  static constexpr int32_t kMaterialProp = 14;
  static constexpr int32_t kEditPointsProp = 25;
  static constexpr int32_t kShapeOptionsProp = 26;
  // Height limits and default, in inches of the photo frame.
  static constexpr float kMinHeight = 1.0f;
  static constexpr float kMaxHeight = 240.0f;
  static constexpr float kDefaultHeight = 12.0f;
  static constexpr const char* kDefaultTexture = "data\\region\\flagstone_bluestone.dds";

  explicit PhotoRetWall(const ObjectRef& handle);
  ~PhotoRetWall() override;

  static void BuildPropTemplate();
  // The new wall of the creation tool: its foot through `points` (closed or open) with the
  // tool's settings `values`.
  void InitFromLine(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                    bool closed, const std::vector<Prop>& values);
  bool HasValidLine() const { return shape.outline.points.size() >= 2; }
  // Sets the height, kept within kMinHeight..kMaxHeight (a value that is no number is refused).
  void SetHeight(float inches);
  float Height() const { return height_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoRetWall"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void Update() override;
  void Draw() override;
  Box3 GetBox3() override { return bounds_; }
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;
  Shape* GetShape() override { return &shape; }
  // Ground picks on the wall's face.
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  // The face (x, z of the photo frame; texture coordinates in yards along the foot and up the
  // face); empty below 2 points.
  const PlanShapeGeometry& PlanFill() const { return planFill_; }
  // Whether the frame point (x, z) lies on the face.
  bool FaceContains(float x, float z) const;

  Shape shape{0};
  ObjectMaterial surface;

 private:
  float height_ = kDefaultHeight;
  Box3 bounds_;
  PlanShapeGeometry planFill_;
  PhotoSurfaceFill fill_;
};

ControlCreator& GetCreatorPhotoRetWall();

}  // namespace caldrix
