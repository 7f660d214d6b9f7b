#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mesh/plangeometry.h"
#include "photo/photoshape.h"
#include "photo/photosurfacefill.h"

namespace caldrix {

class ControlCreator;
class Texture;

// A mask: the photograph itself again, cut out by the outline and drawn over the design, so
// that something in the foreground of the photo (a tree, a fence post) stays in front of what
// the design places behind it. UI thread only.
class PhotoMask : public PhotoShape {
 public:
  static constexpr int32_t TypeId = kPhotoMaskTypeId;
  static constexpr int32_t kNameText = 19287;
  static constexpr int32_t kTitleProp = 11;

  explicit PhotoMask(const ObjectRef& handle);
  ~PhotoMask() override;

  static void BuildPropTemplate();

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoMask"; }
  void GetProps(std::vector<Prop>& props) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void Update() override;
  // Plan views: the photo's pixels inside the outline over everything; 3D views: the same
  // pixels on the ground; the outline while it may be edited.
  void Draw() override;

  // The plan fill with the photograph's texture coordinates (empty for fewer than 3 points or
  // without a photograph); rebuilt when the outline or the photograph changes.
  const PlanShapeGeometry& PlanFill();

 private:
  void BuildFill();

  PlanShapeGeometry planFill_;
  PhotoSurfaceFill fill_;
  const Texture* builtTexture_ = nullptr;
  float builtWidth_ = -1.0f;
  bool fillDirty_ = true;
};

ControlCreator& GetCreatorPhotoMask();

}  // namespace caldrix
