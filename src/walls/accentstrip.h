#pragma once

#include <cstdint>
#include <vector>

#include "walls/accent.h"

namespace caldrix {

// An accent laid as a band of a given width along one side of a drawn line, open or closed.
// Each line point's data slot 0 holds its corner style: 1 mitred, 2 interlocking to the left,
// 3 to the right (0 counts as 1). With "follow contour" the texture runs along the band (the
// strip builder's meshes); otherwise the band's outline is filled with a grid texture
// anchored at the world origin. UI thread only.
class AccentStrip : public Accent {
 public:
  static constexpr int32_t TypeId = kAccentStripTypeId;
  static constexpr int32_t kKindText = 9176;
  static constexpr int32_t kWidthRow = 49;
  static constexpr int32_t kClosedRow = 50;
  static constexpr int32_t kSwitchSidesRow = 51;
  static constexpr int32_t kFollowContourRow = 52;
  static constexpr int32_t kLengthRow = 53;
  static constexpr int32_t kCornerStyleRow = 54;
  static constexpr int kCornerSlot = 0;
  static constexpr float kTextureSize = 36.0f;
  // The border band never takes more than this share of the width.
  static constexpr float kBorderShare = 0.49f;

  explicit AccentStrip(const ObjectRef& handle);

  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // The new strip of the creation tool along `points`, closed or open, with the tool's
  // settings `values`; every point gets the mitred corner.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  void TransformShape(const Matrix& m) override;

  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "AccentStrip"; }
  void Update() override;
  // The triangles, once every object of the pass has updated.
  void PostUpdate() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  float GetBorderWidth() override;

  float width = 10.0f;
  bool switchSides = false;
  bool followContour = true;
  // The band as the strip builder made it, from Update to PostUpdate.
  MeshList stripMeshes;

 private:
  void ApplyStripValues(const std::vector<Prop>& values);
  // The corner style of every point of the main polyline (1 where it is no corner).
  std::vector<uint8_t> CornerStyles() const;
  void MakeOutlines(std::vector<Point3> first, std::vector<Point3> second, bool closed);
};

ControlCreator& GetCreatorAccentStrip();

}  // namespace caldrix
