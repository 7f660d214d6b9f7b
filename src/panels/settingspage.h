#pragma once

#include <string>
#include <string_view>

#include "persist/settings.h"
#include "ui/basedialog.h"

namespace caldrix {

class KeyValueFile;
class SettingsFrame;

// One page of a tabbed settings dialog: a child dialog over the frame's page area that keeps
// a working copy of its values. The frame runs its data exchange with its own and calls the
// page operations below; Enter and Escape inside a page belong to the frame.
class SettingsPage : public BaseDialog {
 public:
  // `helpTopic` is what the frame's help button opens while the page is shown (0: the
  // frame's own topic).
  explicit SettingsPage(int templateId, int helpTopic = 0);
  // For a template made in code (tests).
  explicit SettingsPage(platform::DialogTemplate pageTemplate);

  // Makes the page, hidden, as a child of the frame. False when it cannot be made.
  bool CreatePage(SettingsFrame& frame);

  // Applies the page's values to the settings; called by the frame after its own OK.
  void OnOK() override {}
  // Undoes what the page applied while the dialog was open; called after the frame's Cancel.
  void OnCancel() override {}
  virtual int GetHelpTopic() { return helpTopic_; }
  // Enable states and live changes after a data exchange.
  virtual void UpdateControls() {}

  SettingsFrame* owner = nullptr;

 protected:
  // Small pieces of the pages' data exchange. Each is quiet about a control the template
  // lacks. A text is put into its control only when it differs, so the caret stays.
  void ExchangeCheck(bool save, int id, bool& value);
  void ExchangeText(bool save, int id, std::string& text);
  void ExchangeCombo(bool save, int id, int& index);
  std::string ItemText(int id) const;
  void SetItemText(int id, std::string_view text);
  void EnableItem(int id, bool enable);

 private:
  int helpTopic_ = 0;
};

// When the edit `id` loses the focus, as `event` tells: its text replaced by `correct` of it
// where the two differ (so the caret stays otherwise) and the dialog's data saved. True when
// `event` was that, handled.
bool CorrectItemOnKillFocus(platform::Dialog& dialog, const platform::CommandEvent& event, int id,
                            std::string (*correct)(const std::string& typed));

// The number at the start of a typed text, as the C library reads one; 0 when none does.
int LeadingInt(std::string_view text);
// `value` into lo..hi.
int ClampInt(int value, int lo, int hi);
// "%d%%": how the pages show percentages.
std::string PercentText(int value);

// Sets a program setting and writes it to the profile under its name.
template <typename T, typename V>
void StoreProgramValue(Settings& settings, T Settings::*field, V value, std::string_view name) {
  settings.*field = static_cast<T>(value);
  settings.SaveProgramValue(name);
}

// The pages of the graphics settings dialog: besides the page operations, each resets its
// values and saves and loads them as preset keys.
class GrSettingsChild : public SettingsPage {
 public:
  // `presetExtension` and `presetTitle`: see GetPresetExtension.
  GrSettingsChild(int templateId, int helpTopic, std::string presetExtension, int presetTitle);

  // The page's values back to the reset values, applied at once.
  virtual void ResetPage() = 0;
  // Appends the page's keys, in their order, after reading the controls.
  virtual void SavePresetKeys(KeyValueFile& file) = 0;
  // Takes the page's keys that the file holds and applies them; unknown keys are ignored.
  virtual void LoadPresetKeys(const KeyValueFile& file) = 0;
  // The extension of a preset file of this page alone (".edat") and the string of its file
  // type's name.
  std::string GetPresetExtension() const { return presetExtension_; }
  int GetPresetTitle() const { return presetTitle_; }

 private:
  std::string presetExtension_;
  int presetTitle_;
};

}  // namespace caldrix
