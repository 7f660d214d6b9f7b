#pragma once

#include <cstdint>
#include <vector>

#include "plan/cadtext.h"

namespace caldrix {

class ControlCreator;

// A text written over the photograph: a plan text with the photo's own name and a size
// suited to the photograph's frame. It is drawn over everything in the plan view and saved
// with the plan text's keys. UI thread only.
class PhotoText : public CadText {
 public:
  static constexpr int32_t TypeId = kPhotoTextTypeId;
  static constexpr uint32_t kPhotoNameText = 19294;
  // The size row of new photo texts: a line a twentieth of the photograph's frame.
  static constexpr float kDefaultHeight = 10.0f;
  static constexpr float kSizeSliderMax = 200.0f;

  explicit PhotoText(const ObjectRef& handle);
  ~PhotoText() override;

  // The kind's creation template: the plan text's rows behind the photo text's own title,
  // with its own size row (once).
  static void BuildPropTemplate();

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PhotoText"; }
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
};

ControlCreator& GetCreatorPhotoText();

}  // namespace caldrix
