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

// An edging laid over the photograph along a drawn line: a band of one width (brick, stone,
// steel) centred on an open or closed line, faced with a library material at its real size
// and lit as the photograph is. The line's points are edited with the point tools. A line of
// fewer than 2 points shows and picks nothing. UI thread only.
class PhotoEdging : public PhotoObject {
 public:
  static constexpr int32_t TypeId = kPhotoEdgingTypeId;
  static constexpr int32_t kNameText = 19285;
  static constexpr int32_t kVersion = 100;
  // Rows of the property list.
  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kWidthProp = 12;
  // The material's rows start here (the picture row is 14).
  static constexpr int32_t kMaterialProp = 14;
  static constexpr int32_t kEditPointsProp = 25;
  static constexpr int32_t kShapeOptionsProp = 26;
  // Width limits and default, in inches.
  static constexpr float kMinWidth = 0.5f;
  static constexpr float kMaxWidth = 120.0f;
  static constexpr float kDefaultWidth = 4.0f;
  static constexpr const char* kDefaultTexture = "data\\region\\brick_running.dds";

  explicit PhotoEdging(const ObjectRef& handle);
  ~PhotoEdging() override;

  static void BuildPropTemplate();
  // The new edging of the creation tool: a line through `points` (closed or open) with the
  // tool's settings `values`.
  void InitFromLine(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                    bool closed, const std::vector<Prop>& values);
  // At least 2 points.
  bool HasValidLine() const;
  // Sets the width, kept within kMinWidth..kMaxWidth (a value that is no number is refused).
  void SetWidth(float inches);
  float Width() const { return width_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoEdging"; }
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
  // The line's placement: moves, turns and scales change it, the points stay.
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;
  Shape* GetShape() override { return &shape; }
  // Ground picks within half the width of the line.
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  // The band's fill (texture coordinates in yards of the ground, x and z); empty below 2
  // points.
  const PlanShapeGeometry& PlanFill() const { return planFill_; }

  Shape shape{0};
  ObjectMaterial surface;

 private:
  bool NearLine(float x, float z) const;

  float width_ = kDefaultWidth;
  Box3 bounds_;
  PlanShapeGeometry planFill_;
  PhotoSurfaceFill fill_;
};

ControlCreator& GetCreatorPhotoEdging();

}  // namespace caldrix
