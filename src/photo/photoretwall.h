#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photo/photolineobject.h"

namespace caldrix {

class ControlCreator;

// A retaining wall laid over the photograph: the user draws the wall's foot along the
// ground of the photo, and its face rises from that line up the picture by the wall's height,
// faced with a library material (stone, block, brick) at its real size and lit as the
// photograph is. The foot's points are edited with the point tools; the line may be open or
// closed (a raised bed). A foot of fewer than 2 points shows and picks nothing. UI thread
// only.
class PhotoRetWall : public PhotoLineObject {
 public:
  static constexpr int32_t TypeId = kPhotoRetWallTypeId;
  static constexpr int32_t kNameText = 19292;
  static constexpr int32_t kVersion = 100;
  // Rows of the property list.
  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kHeightProp = 12;
  // The material's rows start here (the picture row is 14).
  static constexpr int32_t kMaterialProp = 14;
  static constexpr int32_t kEditPointsProp = 25;
  static constexpr int32_t kShapeOptionsProp = 26;
  // Height limits and default, in inches of the photo frame.
  static constexpr float kMinHeight = 1.0f;
  static constexpr float kMaxHeight = 240.0f;
  static constexpr float kDefaultHeight = 12.0f;
  static constexpr const char* kDefaultTexture = "data\\region\\flagstone_bluestone.dds";

  explicit PhotoRetWall(const ObjectRef& handle);
  ~PhotoRetWall() override;

  static void BuildPropTemplate();
  // Sets the height, kept within kMinHeight..kMaxHeight (a value that is no number is refused).
  void SetHeight(float inches) { SetLineSize(inches); }
  float Height() const { return lineSize(); }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoRetWall"; }
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;

  // Whether the frame point (x, z) lies on the face.
  bool FaceContains(float x, float z) const;

 protected:
  bool LineCovers(float x, float z) const override { return FaceContains(x, z); }
};

ControlCreator& GetCreatorPhotoRetWall();

}  // namespace caldrix
