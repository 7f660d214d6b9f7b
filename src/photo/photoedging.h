#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "photo/photolineobject.h"

namespace caldrix {

class ControlCreator;

// An edging laid over the photograph along a drawn line: a band of one width (brick, stone,
// steel) centred on an open or closed line, faced with a library material at its real size
// and lit as the photograph is. The line's points are edited with the point tools. A line of
// fewer than 2 points shows and picks nothing. UI thread only.
class PhotoEdging : public PhotoLineObject {
 public:
  static constexpr int32_t TypeId = kPhotoEdgingTypeId;
  static constexpr int32_t kNameText = 19285;
  static constexpr int32_t kVersion = 100;
  // Rows of the property list.
  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kWidthProp = 12;
  // The material's rows start here (the picture row is 14).
  static constexpr int32_t kMaterialProp = 14;
  static constexpr int32_t kEditPointsProp = 25;
  static constexpr int32_t kShapeOptionsProp = 26;
  // Width limits and default, in inches.
  static constexpr float kMinWidth = 0.5f;
  static constexpr float kMaxWidth = 120.0f;
  static constexpr float kDefaultWidth = 4.0f;
  static constexpr const char* kDefaultTexture = "data\\region\\brick_running.dds";

  explicit PhotoEdging(const ObjectRef& handle);
  ~PhotoEdging() override;

  static void BuildPropTemplate();
  // Sets the width, kept within kMinWidth..kMaxWidth (a value that is no number is refused).
  void SetWidth(float inches) { SetLineSize(inches); }
  float Width() const { return lineSize(); }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoEdging"; }
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;

 protected:
  // Within half the width of the line.
  bool LineCovers(float x, float z) const override;
};

ControlCreator& GetCreatorPhotoEdging();

}  // namespace caldrix
