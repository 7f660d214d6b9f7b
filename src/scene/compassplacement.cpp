#include "scene/compassplacement.h"

#include "objects/object.h"
#include "objects/resref.h"
#include "persist/settings.h"
#include "render/textures/texture.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr const char* kCompassPicture = "data\\ui\\compass.dds";
constexpr uint32_t kCompassPictureFlags = 2;

}  // namespace

void ResetCompassPosition(Settings& settings, Scene* scene) {
  // Held for the aspect only: the compass keeps its own reference.
  const ResRef<Texture> picture(GetTexture(kCompassPicture, kCompassPictureFlags));
  const float aspect = picture ? GetPictureArea(picture.get()).aspect : 1.0f;
  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingSize(settings, width, depth);
  settings.CompassSize = depth / 6.0f;
  const Point3 position{width + depth / 6.0f * aspect * 0.5f, 0.0f, depth * 0.5f};
  settings.CompassPos = position;
  // The size changed too: the compass is redrawn even where its centre stays.
  if (Object* compass = scene ? scene->CompassObject() : nullptr)
    compass->MarkDirty(Object::kDirtyFull);
}

}  // namespace caldrix
