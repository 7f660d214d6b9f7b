#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/layertable.h"
#include "ui/basedialog.h"

namespace caldrix {

class LayerList;
class Scene;

// The layer dialog: edits a working copy of the scene's layers (add, delete, rename, show,
// hide, lock and unlock all, sort by any column). It changes nothing in the scene except
// the "DisableInactiveLayers" setting on OK; EditLayers turns the working copy into one
// undoable command.
class EditLayersDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 9715;
  static constexpr int kListId = 4378;
  static constexpr int kInfoId = 4379;
  static constexpr int kCurrentOnlyId = 4455;
  static constexpr int kHelpId = 9;
  static constexpr int kAddId = 905;
  static constexpr int kDeleteId = 901;
  static constexpr int kShowAllId = 3287;
  static constexpr int kHideAllId = 3141;
  static constexpr int kLockAllId = 3288;
  static constexpr int kUnlockAllId = 3142;
  static constexpr int kHelpTopic = 333;
  // Adding stops at this many layers; the add button is enabled below kAddEnabledBelow.
  static constexpr size_t kMaxLayers = 1000;
  static constexpr size_t kAddEnabledBelow = 999;
  // Ids of the layers the scene had when the dialog opened: kFirstId + index.
  static constexpr int32_t kFirstId = 100000;

  // Copies the scene's layers; `scene` (not owned) outlives the dialog.
  explicit EditLayersDlg(Scene& scene);
  ~EditLayersDlg() override;

  // For each layer of the scene's table when the dialog opened, the id it was given.
  std::vector<int32_t> idList;
  // The natural sort key of each working layer's name.
  std::vector<std::string> sortKeys;
  // The working copy.
  std::vector<Layer> layers;
  // The layer chosen as current, set on OK.
  int32_t newCurrent = 0;
  // The working copy was edited: Cancel asks first.
  bool changed = false;
  // +1 ascending or -1 descending, for the name, hide and lock columns.
  std::array<int, 3> sortSign{1, 1, 1};

  // The buttons' actions, on the selected row.
  virtual void AddLayer();
  virtual void DeleteLayer();
  virtual void ShowAll();
  virtual void HideAll();
  virtual void LockAll();
  virtual void UnlockAll();
  // A name committed in the list's editor for the selected row.
  void Rename(std::string_view text);
  // A click on column `column`'s header: reverses that column's order and sorts by it.
  void SortByColumn(int column);

  LayerList* list() const { return list_; }
  // The working index of the selected row; -1 when none is selected.
  int32_t SelectedIndex() const;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnNotify(const platform::NotifyEvent& event) override;
  void OnSize(int width, int height) override;
  std::unique_ptr<platform::Wnd> CreateItem(const platform::DialogItem& item,
                                            const platform::Rect& rect) override;

 private:
  // Refills the list, selecting the row of working index `selected` (-1: the row selected
  // now; the first row when none).
  void Fill(int32_t selected);
  void Sort(int column);
  void RefreshFlags();
  void UpdateControls();
  void LayoutControls();
  void SetAll(bool Layer::*flag, bool value);
  void SelectRow(int row);
  void SavePlacement();
  // The number of layered objects on the working layer `index` (0 for a layer added here).
  int32_t ObjectCount(int32_t index) const;

  Scene& scene_;
  LayerList* list_ = nullptr;
  // Layered objects on each of the scene's layers when the dialog opened.
  std::vector<int32_t> originalCounts_;
  bool currentOnly_ = false;
  bool columnsMade_ = false;
};

}  // namespace caldrix
