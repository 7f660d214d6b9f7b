#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mesh/plangeometry.h"
#include "objects/resref.h"
#include "photo/photoshape.h"
#include "photo/photosurfacefill.h"
#include "render/textures/texture.h"

namespace caldrix {

class ControlCreator;

// A library picture (a bird bath, a pot, a bench cut out of its own photo) laid over the
// photograph inside a rectangle the user drew. The picture fills the outline's extent in the
// outline's own frame, so it turns and scales with the outline; its transparent parts let the
// photograph through. A picture file that cannot be found shows the program's placeholder
// picture and keeps its name, so saving loses nothing. UI thread only.
class PhotoPicture : public PhotoShape {
 public:
  static constexpr int32_t TypeId = kPhotoPictureTypeId;
  static constexpr int32_t kNameText = 19289;
  static constexpr int32_t kTitleProp = 11;
  // The picture's row: the picture's texture name (data path, optional "*" adjustments).
  static constexpr int32_t kPictureProp = 13;
  static constexpr int32_t kVersion = 100;
  static constexpr const char* kDefaultPicture = "data\\picture2\\garden\\birdbath.png";
  // The library browser lists each folder's own files.
  static constexpr const char* kLibraryFolders = "data\\picture2\\,data\\picture2\\garden\\";

  explicit PhotoPicture(const ObjectRef& handle);
  ~PhotoPicture() override;

  static void BuildPropTemplate();
  // The picture of a new object: the tool's settings `values` (the default when empty).
  void ApplySettings(const std::vector<Prop>& values);
  // Sets the picture's texture name; an empty name takes the default picture.
  void SetPicture(const std::string& picture);
  const std::string& PictureName() const { return picture_; }
  // False when the picture's file is in no data folder (the placeholder is shown).
  bool PictureFound() const;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoPicture"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void Update() override;
  // The picture over the photograph in plan views and on the ground in 3D views, lit as the
  // photograph is; the outline while it may be edited.
  void Draw() override;

  // The fill with the picture's texture coordinates (u across, v down the picture); empty
  // below 3 points or for an outline without area.
  const PlanShapeGeometry& PlanFill() const { return planFill_; }

 private:
  std::string picture_;
  ResRef<Texture> texture_;
  PlanShapeGeometry planFill_;
  PhotoSurfaceFill fill_;
};

ControlCreator& GetCreatorPhotoPicture();

}  // namespace caldrix
