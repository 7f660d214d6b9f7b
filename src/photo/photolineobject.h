#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/objectmaterial.h"
#include "mesh/plangeometry.h"
#include "outline/shape.h"
#include "photo/photolinematerial.h"
#include "photo/photoobject.h"
#include "photo/photosurfacefill.h"

namespace caldrix {

// What a kind laid along a line over the photograph says about itself beyond its material
// rows: its name, its one size (an edging's width, a wall's height) with the size row, limits,
// default and caption, its keys, and where its fill sorts and lifts in the plan.
struct PhotoLineTraits {
  int32_t nameText = 0;
  int32_t titleProp = 0;
  int32_t sizeProp = 0;
  uint32_t sizeCaption = 0;
  float minSize = 0.0f;
  float maxSize = 0.0f;
  float defaultSize = 0.0f;
  int32_t version = 0;
  const char* versionKey = "";
  const char* sizeKey = "";
  float planSortDepth = 0.0f;
  float groundLift = 0.0f;
};

// The base of the objects laid along a drawn line over the photograph (photo edgings and
// retaining walls): the line, its library material, one size in inches, their rows and keys,
// placement, the ground pick and the plan fill the kind builds in Update. A line of fewer than
// 2 points shows and picks nothing. UI thread only.
class PhotoLineObject : public PhotoObject {
 public:
  // The new object of the creation tool: the line through `points` (closed when asked and of
  // 3 points at least) with the tool's settings `values`.
  void InitFromLine(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                    bool closed, const std::vector<Prop>& values);
  bool HasValidLine() const { return shape.outline.points.size() >= 2; }

  // ---- Object -----------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void Draw() override;
  Box3 GetBox3() override { return bounds_; }
  // The line's placement: moves, turns and scales change it, the points stay.
  Matrix GetXform() override { return shape.matrix; }
  void SetXform(const Matrix& xform) override;
  Shape* GetShape() override { return &shape; }
  // Ground picks on what the line covers (LineCovers).
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  // The plan fill (texture coordinates in yards); empty below 2 points.
  const PlanShapeGeometry& PlanFill() const { return planFill_; }

  Shape shape{0};
  ObjectMaterial surface;

 protected:
  PhotoLineObject(const ObjectRef& handle, const PhotoLineKind& kind, const PhotoLineTraits& traits);
  ~PhotoLineObject() override;

  // A kind's template: its title, the photo object's rows, the size row and the material rows.
  static void BuildLineTemplate(const PhotoLineKind& kind, const PhotoLineTraits& traits);
  // Sets the size, kept within the kind's limits (a value that is no number is refused).
  void SetLineSize(float inches);
  float lineSize() const { return size_; }
  // Whether the ground point (x, z) lies on what the line covers.
  virtual bool LineCovers(float x, float z) const = 0;
  // Rebuild's start: the line's polyline, the fill and bounds emptied; false below 2 points.
  bool BeginLineUpdate();

  Box3 bounds_;
  PlanShapeGeometry planFill_;

 private:
  PhotoLineKind kind_;
  PhotoLineTraits traits_;
  float size_ = 0.0f;
  PhotoSurfaceFill fill_;
};

}  // namespace caldrix
