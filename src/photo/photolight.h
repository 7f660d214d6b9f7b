#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lights/light.h"
#include "mesh/mesh.h"
#include "photo/photoaccessory.h"
#include "photo/photocamera.h"

namespace caldrix {

class ControlCreator;

// A garden light from the light library standing on the photograph's ground, with the
// light settings of garden lights. It is lit while the photograph's lighting has its lights
// on (the night lighting by default): then it lights the photo view's pictures of the models
// and designs standing in the photograph, throws its glow on the photograph around its foot,
// foreshortened as the ground is, and lights the 3D views. UI thread only.
class PhotoLight : public PhotoModel<Light> {
 public:
  static constexpr int32_t TypeId = kPhotoLightTypeId;
  static constexpr int32_t kTitlePropId = 29;
  static constexpr uint32_t kNameText = 19286;
  static constexpr int32_t kVersion = 100;
  static constexpr const char* kGlowTexture = "data\\effect\\photolightglow.dds";

  explicit PhotoLight(const ObjectRef& handle);
  ~PhotoLight() override;

  static void BuildPropTemplate();
  // Whether the photograph's current lighting (day or night) has its lights on.
  static bool LightsOn();
  // The radius of the glow a lit light throws on the ground around its foot: a quarter of
  // its reach, 12 to 60 inches.
  float GlowRadius() const;
  // Queues the light sources of the lit photo lights of the design (all but `except`) for
  // the current pass: what lights the photo view's pictures.
  static void QueuePhotoLightSources(const Object* except);
  // Changes whenever a photo light moves, changes or leaves the design.
  static uint64_t LightsRevision();

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoLight"; }
  // The light's keys, then "PhotoLightVersion" and "RenderPriority".
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  // In the photo view its picture and, while lit, its glow on the photograph; in 3D the
  // light and its model on the ground.
  void Draw() override;
  void OnRemovedFromScene() override;

 protected:
  void DrawOnGround() override;
  void OnPlacedOnGround() override;
  Prop MakeModelRow(const std::string& path, int32_t optionsButton) const override;
  int32_t TitlePropId() const override { return kTitlePropId; }
  uint32_t NameText() const override { return kNameText; }

 private:
  void DrawGlow();

  std::unique_ptr<Mesh> glowMesh_;
  float glowRadius_ = 0.0f;
  Point3 glowColour_;
  Point3 glowGround_;
  PhotoCameraValues glowCamera_;
};

ControlCreator& GetCreatorPhotoLight();

}  // namespace caldrix
