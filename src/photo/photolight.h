#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lights/light.h"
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

  explicit PhotoLight(const ObjectRef& handle);

  static void BuildPropTemplate();
  // Whether the photograph's current lighting (day or night) has its lights on.
  static bool LightsOn();

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoLight"; }
  // The light's keys, then "PhotoLightVersion" and "RenderPriority".
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  void Draw() override;

 protected:
  Prop MakeModelRow(const std::string& path, int32_t optionsButton) const override;
  int32_t TitlePropId() const override { return kTitlePropId; }
  uint32_t NameText() const override { return kNameText; }
};

ControlCreator& GetCreatorPhotoLight();

}  // namespace caldrix
