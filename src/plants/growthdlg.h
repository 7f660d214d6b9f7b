#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/basedialog.h"

namespace caldrix {

class Object;
class Slider;

// Lets the whole garden grow: a slider sets the design setting "PlantGrowth", the months every
// plant has grown since it was planted (0 to 240). The setting follows the slider while the
// dialog is open; OK keeps it, Cancel puts the old value back. Plants take the new growth at
// their next update; the objects handed over (the photo plants) grow live: they are held in a
// change bracket while the dialog is open, marked dirty (8) at every move, after which
// `refresh` runs (an update pass and a redraw), and released on OK and on Cancel. UI thread
// only.
class GrowthDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4049;
  static constexpr int kCommandId = 1028;
  static constexpr int kSliderId = 3136;
  static constexpr int kEditId = 3135;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 299;
  static constexpr int kMaxMonths = 240;

  // Starts from the current "PlantGrowth" (0 without settings).
  explicit GrowthDlg(std::vector<Object*> grown = {}, std::function<void()> refresh = {});
  ~GrowthDlg() override;

  Slider* slider() const { return slider_.get(); }

  int growth = 0;
  int initialGrowth = 0;
  int lastApplied = 0;
  // The growth was moved while the dialog was open (even back to where it started).
  bool changed = false;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  bool OnHelp() override;

 private:
  // A typed age: to whole months (below one month 0), clamped to the slider's range.
  void OnGrowthEdited();
  // Marks the live objects dirty for the new growth (8); with `close` ends their bracket.
  void TouchGrown(bool close);
  std::unique_ptr<Slider> slider_;
  bool cancelled_ = false;
  std::vector<Object*> grown_;
  std::function<void()> refresh_;
  bool bracketed_ = false;
};

// Runs the dialog over the main frame. True when it closed with OK after the growth was
// moved: the design then counts as changed.
bool RunGrowthDlg(std::vector<Object*> grown = {}, std::function<void()> refresh = {});

}  // namespace caldrix
