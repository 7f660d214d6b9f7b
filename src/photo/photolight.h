#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lights/light.h"
#include "mesh/mesh.h"
#include "photo/photoaccessory.h"

namespace caldrix {

class ControlCreator;

// A garden light from the light library standing on the photograph's ground, with the
// light settings of garden lights. It is lit while the photograph's lighting has its lights
// on (the night lighting by default), in the plan view as in 3D. UI thread only.
class PhotoLight : public PhotoModel<Light> {
 public:
  static constexpr int32_t TypeId = kPhotoLightTypeId;
  static constexpr int32_t kTitlePropId = 29;
  static constexpr uint32_t kNameText = 19286;
  static constexpr int32_t kVersion = 100;
  static constexpr const char* kGlowTexture = "data\\effect\\photolightglow.dds";

  explicit PhotoLight(const ObjectRef& handle);

  static void BuildPropTemplate();
  // Whether the photograph's current lighting (day or night) has its lights on.
  static bool LightsOn();
  // The radius of the glow a lit light throws on the photograph in the plan view: a quarter
  // of its reach, 12 to 60 inches.
  float GlowRadius() const;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoLight"; }
  // The light's keys, then "PhotoLightVersion" and "RenderPriority".
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  // The model; while lit, in the plan view also its glow brightening the photograph.
  void Draw() override;

 protected:
  Prop MakeModelRow(const std::string& path, int32_t optionsButton) const override;
  int32_t TitlePropId() const override { return kTitlePropId; }
  uint32_t NameText() const override { return kNameText; }

 private:
  void DrawGlow();

  std::unique_ptr<Mesh> glowMesh_;
  float glowRadius_ = 0.0f;
  Point3 glowColour_;
};

ControlCreator& GetCreatorPhotoLight();

}  // namespace caldrix
