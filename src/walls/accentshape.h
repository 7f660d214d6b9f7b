#pragma once

#include <cstdint>
#include <vector>

#include "walls/accent.h"

namespace caldrix {

// An accent over a closed area, with holes: the outline's curves become the outline
// polylines (outer first, each turned to face up), and the area is triangulated with its
// texture anchored at the first outline point, one repeat per 36 inches. UI thread only.
class AccentShape : public Accent {
 public:
  static constexpr int32_t TypeId = kAccentShapeTypeId;
  static constexpr int32_t kKindText = 9173;
  static constexpr float kTextureSize = 36.0f;

  explicit AccentShape(const ObjectRef& handle);

  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // The new accent of the creation tool: a closed outline through `points`, the tool's
  // settings `values`, a render priority in front of every other accent.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "AccentShape"; }
  void Update() override;
  // The triangles, once every object of the pass has updated.
  void PostUpdate() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  float GetBorderWidth() override { return borderWidth; }
};

ControlCreator& GetCreatorAccentShape();

// The render priority that puts a new accent in front of the design's others.
uint32_t NextAccentPriority();

}  // namespace caldrix
