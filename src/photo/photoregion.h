#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "materials/objectmaterial.h"
#include "mesh/plangeometry.h"
#include "photo/photocamera.h"
#include "photo/photoshape.h"
#include "photo/photosurfacefill.h"

namespace caldrix {

class ControlCreator;

// A ground area laid over the photograph: a closed outline filled with a library material
// (mulch, gravel, lawn ...) repeated at its real-world size on the ground the photo camera
// sees, so that it recedes with the ground (ForeshortenedFill), lit as the photograph is. UI
// thread only.
class PhotoRegion : public PhotoShape {
 public:
  static constexpr int32_t TypeId = kPhotoRegionTypeId;
  static constexpr int32_t kNameText = 19291;
  static constexpr int32_t kTitleProp = 11;
  // The material's rows start here (the picture row is 13).
  static constexpr int32_t kMaterialProp = 13;
  static constexpr int32_t kVersion = 100;

  explicit PhotoRegion(const ObjectRef& handle);
  ~PhotoRegion() override;

  static void BuildPropTemplate();
  // The material of a new area: the tool's settings `values`.
  void ApplySettings(const std::vector<Prop>& values);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoRegion"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void Update() override;
  // A changed camera or photograph lays the material again.
  void LateUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void Draw() override;

  // The plan fill (texture coordinates in inches, x and z); empty below 3 points.
  const PlanShapeGeometry& PlanFill() const { return planFill_; }

  ObjectMaterial surface;

 private:
  PlanShapeGeometry planFill_;
  PhotoSurfaceFill fill_;
  PhotoCameraValues camera_;
  float frameWidth_ = 0.0f;
};

ControlCreator& GetCreatorPhotoRegion();

}  // namespace caldrix
