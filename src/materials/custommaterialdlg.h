#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "materials/materialeditlist.h"
#include "materials/materialeditsettings.h"
#include "panels/textureoptionsbutton.h"
#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

class Object;
class TextureWindow;

// The objects' edit lists of one library model; empty when the objects cannot be edited
// together (one of them has no custom materials, or they show different models).
std::vector<std::unique_ptr<MaterialEditList>> CollectMaterialEditLists(
    const std::vector<Object*>& objects);

// Opens the custom material dialog (layout 4010, or 4084 with the picture only) for the
// objects and, on "Použít", executes the edit as one undoable step. False when nothing was
// executed (no dialog for the objects, or "Zrušit").
bool EditCustomMaterials(int dialogId, const std::vector<Object*>& objects);

// "Editovat materiály": per listed material of the model the selected objects show, the
// picture, scale, angle, offsets and (in the full layout) the surface values, shown at once on
// the objects' meshes; the material picked in the list flashes white for 0.3 s. "Zrušit" puts
// back what the meshes showed. While the dialog is open the selection outline is switched
// off in the settings held in memory (never in the stored profile, so a crash cannot leave
// it off). UI thread only.
class CustomMaterialDlg : public BaseDialog, public TextureOptionsOwner {
 public:
  static constexpr int kFullLayout = 4010;
  static constexpr int kPictureLayout = 4084;
  static constexpr int kListId = 3169;
  static constexpr int kPreviewId = 3218;
  static constexpr int kUseModelLookId = 10159;
  static constexpr int kResetOneId = 902;
  static constexpr int kResetAllId = 3225;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 159;
  static constexpr int kFlashTimer = 1;
  static constexpr float kFlashSeconds = 0.3f;
  // The eight values: slider and edit ids, and ranges.
  struct Field {
    int sliderId;
    int editId;
    int32_t MaterialEditSettings::*value;
    int32_t minimum;
    int32_t maximum;
  };
  static const std::array<Field, 8>& Fields();

  // `lists` (one per object, equal in length) must outlive the dialog.
  CustomMaterialDlg(int dialogId, const std::vector<std::unique_ptr<MaterialEditList>>& lists);
  ~CustomMaterialDlg() override;

  // Controls, buttons and the objects' meshes from the settings.
  void RefreshControls();
  // The white flash of the selected material.
  void UpdateHighlight();
  // Shows the settings on the meshes of entry `index` (-1: all) of every list, as the flash
  // while `highlight` is above 0.
  void ApplyToMeshes(int index, float highlight);
  // Selects a material as a click in the list does.
  void SelectMaterial(int index);
  // Puts back what every mesh showed before the dialog.
  void RestoreMeshes();

  const std::vector<std::unique_ptr<MaterialEditList>>& lists() const { return lists_; }
  const std::vector<MaterialEditSettings>& settings() const { return settings_; }
  std::vector<MaterialEditSettings>& settings() { return settings_; }
  int selected() const { return selected_; }
  int dialogId() const { return dialogId_; }

  // ---- TextureOptionsOwner ---------------------------------------------------------------
  // The selected material's texture (empty when the objects differ); for a copy with its
  // settings.
  std::string GetTextureText(bool forCopy) override;
  void SetTextureText(const std::string& text, bool final) override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnNotify(const platform::NotifyEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  void OnTimer(int id) override;
  void OnCancel() override;
  bool OnHelp() override;

 private:
  bool Full() const { return dialogId_ == kFullLayout; }
  void OnEditKillFocus(const Field& field);
  bool Differs(int index) const;
  static float Now();

  int dialogId_;
  const std::vector<std::unique_ptr<MaterialEditList>>& lists_;
  std::vector<MaterialEditSettings> settings_;
  int selected_ = 0;
  float highlightStart_ = -9999999.0f;
  float highlight_ = 0.0f;
  int lastHighlighted_ = -1;
  bool selGlowBefore_ = true;
  std::array<Slider, 8> sliders_;
  std::unique_ptr<TextureWindow> preview_;
  std::unique_ptr<TextureOptionsButton> chooser_;
};

}  // namespace caldrix
