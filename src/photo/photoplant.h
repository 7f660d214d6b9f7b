#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mesh/plangeometry.h"
#include "objects/resref.h"
#include "photo/photoshape.h"
#include "photo/photosurfacefill.h"
#include "plants/plantinfo.h"

namespace caldrix {

class ControlCreator;
class SceneObjectList;
class Texture;

// A plant picture standing in the photograph: a library plant picture (a cut-out with a
// transparent background) drawn upright in the photo frame, its base at the placement's
// origin. The picture is a texture name, the file's data path optionally followed by the
// picture's colour adjustments ("path*2*brightness*..."); the library's description of that
// file (PlantInfo) gives the plant's names and mature age. The picture grows with the design's
// "PlantGrowth": its height at the planting age is the placed height, and it is scaled by the
// shown age over the planting age, as the 3D plants grow. Moves, turns and scales go through
// the outline's placement; the outline itself is the picture's frame and is not point-edited.
// A picture whose file is missing shows the program's placeholder picture and keeps its name.
// UI thread only.
class PhotoPlant : public PhotoShape {
 public:
  static constexpr int32_t TypeId = kPhotoPlantTypeId;
  static constexpr int32_t kNameText = 19290;
  static constexpr int32_t kVersion = 100;
  // Property rows.
  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kPictureProp = 13;
  static constexpr int32_t kHeightProp = 14;
  static constexpr int32_t kStartAgeProp = 15;
  static constexpr int32_t kFlipProp = 16;
  static constexpr int32_t kNamesProp = 17;
  static constexpr int32_t kGrowthProp = 18;
  static constexpr int32_t kCurrentAgeProp = 19;
  static constexpr int32_t kMatureAgeProp = 20;
  // Planting age limits (months) and the placed height's (inches in the photo frame).
  static constexpr float kMinStartAge = 3.0f;
  static constexpr float kMaxStartAge = 1200.0f;
  static constexpr float kMinHeight = 1.0f;
  static constexpr float kMaxHeight = 2000.0f;
  static constexpr float kDefaultHeight = 60.0f;
  static constexpr float kDefaultStartAge = 24.0f;
  static constexpr const char* kDefaultPicture = "data\\plant_picture\\lavender.png";
  static constexpr const char* kPictureFolders =
      "data\\plant_picture\\,data\\plant_picture2\\,data\\plant_picture3\\";

  explicit PhotoPlant(const ObjectRef& handle);
  ~PhotoPlant() override;

  static void BuildPropTemplate();
  // A new plant of a creation tool: the tool's settings `values`, its base at `base`.
  void ApplySettings(const std::vector<Prop>& values, const Point3& base);

  // The picture (texture name) and the library's record of its file.
  const std::string& Picture() const { return picture_; }
  void SetPicture(const std::string& picture);
  const PlantInfo& Info() const { return info_; }
  // The file part of the picture's texture name.
  std::string PictureFile() const;
  // The picture could not be read: the placeholder is shown.
  bool PictureMissing();
  // Width over height of the picture; the last one read (1 before any).
  float Aspect() const { return aspect_; }

  // The age the picture shows (months): planting age plus the design's growth, at least the
  // smallest planting age and at most one and a half mature ages when the library gives one.
  float ShownAge() const;
  // Shown age over planting age: the picture's scale for the design's growth.
  float GrowthScale() const;
  // The picture's height as shown (inches in the photo frame), the placement's scale included.
  float ShownHeight() const;

  // The picture's quad: world corners with the picture's texture coordinates.
  const PlanShapeGeometry& PlanFill() const { return planFill_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoPlant"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The frame is the picture's: no point editing.
  Shape* GetShape() override { return nullptr; }
  void Update() override;
  void Draw() override;
  // Its picture file was written again: the library's record of it is read again and the
  // picture loads afresh.
  void OnModelFileChanged(const std::string& path) override;

  float startingAge = kDefaultStartAge;  // months
  float baseHeight = kDefaultHeight;     // inches at the planting age, before the placement
  bool flipped = false;                  // the picture mirrored left to right
  std::string custCommon;
  std::string custBot;

 private:
  Texture* PictureTexture();
  void BuildGeometry();

  std::string picture_ = kDefaultPicture;
  PlantInfo info_;
  float aspect_ = 1.0f;
  ResRef<Texture> texture_;
  PlanShapeGeometry planFill_;
  PhotoSurfaceFill fill_;
};

ControlCreator& GetCreatorPhotoPlant();

// The data paths (relative, file part only) of the pictures of the photo plants in `objects`
// that are not in the middle of a change: the library browser's "Currently Used" plants.
std::vector<std::string> UsedPlantPictures(const SceneObjectList& objects);

}  // namespace caldrix
