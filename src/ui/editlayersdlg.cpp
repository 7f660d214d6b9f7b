/*
 * Edits a copy of the scene's layers in a three-column list with buttons beside it. Each row's
 * data packs the layer's index in `layers` with its flag bits, so sorting moves rows and leaves
 * the layers in place. The handlers change `layers` and `sortKeys` together, since both use that
 * index, then bring the rows up to date and set `changed`. OnOK writes only the check box setting
 * to the scene; the edited layers stay in the dialog's members.
 */
#include "ui/editlayersdlg.h"

#include <algorithm>
#include <string>

#include "foundation/text/stringsorter.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/object.h"
#include "persist/appservices.h"
#include "platform/font.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "ui/checkbox.h"
#include "ui/dpiscale.h"
#include "ui/layercommands.h"
#include "ui/layerlist.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"
#include "ui/windowutils.h"

namespace caldrix {
namespace {

constexpr uint32_t kStrLayer = 7051;
constexpr uint32_t kStrHideColumn = 7055;
constexpr uint32_t kStrLockColumn = 7056;
constexpr uint32_t kStrNameTaken = 6501;
constexpr uint32_t kStrDeleteObjects = 6555;
constexpr uint32_t kStrCancelChanges = 6695;
constexpr const char* kPlacementKey = "LayerDialog";

// Code unit by code unit, as UTF-16: <0, 0 or >0.
int CompareKeys(const std::string& a, const std::string& b) {
  // UTF-16 order differs from UTF-8 byte order: a character above U+FFFF begins with a surrogate
  // and so sorts before U+E000.
  const std::u16string wa = platform::Utf8ToUtf16(a);
  const std::u16string wb = platform::Utf8ToUtf16(b);
  return wa < wb ? -1 : (wb < wa ? 1 : 0);
}

// Line breaks and tabs cannot stand in a layer name (the design file cuts a name at its first
// line break): they become blanks.
std::string CleanName(std::string_view text) {
  std::string name(text);
  // Replacing comes before trimming, so breaks at the ends go too: "\tShed\n" becomes "Shed",
  // while "A\r\nB" keeps two blanks inside.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Each copied layer gets the id kFirstId plus its starting position, and idList records these ids
// in that order. Positions in `layers` shift when one is deleted, but the id still leads to the
// starting position and so to the object count.
EditLayersDlg::EditLayersDlg(Scene& scene) : BaseDialog(kTemplateId, kHelpTopic), scene_(scene) {
  layers = scene.layers.layers;
  for (size_t i = 0; i < layers.size(); ++i) {
    const int32_t id = kFirstId + static_cast<int32_t>(i);
    idList.push_back(id);
    layers[i].id = id;
    sortKeys.push_back(MakeNaturalSortKey(layers[i].name));
  }
  // One counter for each starting layer, parallel to idList. Neither is shortened later, which
  // keeps the lookup in ObjectCount valid.
  originalCounts_.assign(layers.size(), 0);
  const std::vector<Object*>& order = scene.Objects().UpdateOrder();
  for (Object* object : order) {
    // An object whose layer number lies outside the list is not counted; the range test also
    // guards the index below.
    if (object->IsLayered() && object->layer >= 0 &&
        object->layer < static_cast<int32_t>(originalCounts_.size())) {
      ++originalCounts_[static_cast<size_t>(object->layer)];
    }
  }
}

EditLayersDlg::~EditLayersDlg() = default;

std::unique_ptr<platform::Wnd> EditLayersDlg::CreateItem(const platform::DialogItem& item,
                                                         const platform::Rect& rect) {
  if (item.id != kListId) return BaseDialog::CreateItem(item, rect);
  auto list = std::make_unique<LayerList>();
  if (!list->Create(this, rect, kListId)) return nullptr;
  // A borrowed pointer: the returned unique_ptr owns the list. It stays null when creation fails,
  // which is why the other methods test it.
  list_ = list.get();
  return list;
}

bool EditLayersDlg::OnInitDialog() {
  // The check box shows the opposite of the scene's flag; DoDataExchange carries this value to and
  // from it.
  currentOnly_ = !scene_.disableInactiveLayers;
  RestoreWindowPlacement(*this, kPlacementKey);
  const int u = UIUnitX();
  const UITheme* theme = GetUITheme();
  const int h = UIUnitY();
  const int bh = theme && theme->buttonHeight() > 0 ? theme->buttonHeight() : 14 * h / 8;
  // Room for the nine stacked buttons and their gaps: with u 8, h 16 and bh 28 this is 552 wide
  // and 252 + 132 + 112 = 496 high.
  SetMinSize({69 * u, 9 * bh + 11 * (6 * h / 8) + 7 * h});
  LayoutControls();
  const bool result = BaseDialog::OnInitDialog();
  // Cleared last, so that nothing done during setup counts as an edit when Cancel decides whether
  // to ask.
  changed = false;
  return result;
}

void EditLayersDlg::DoDataExchange(bool save) {
  Checkbox* check = Item<Checkbox>(kCurrentOnlyId);
  if (save) {
    if (check) currentOnly_ = check->IsChecked();
    // An index into the edited `layers`, not a list row; without a selection it falls back to
    // layer 0.
    newCurrent = std::max(SelectedIndex(), 0);
  } else if (check) {
    check->SetChecked(currentOnly_);
    check->Invalidate();
  }
  UpdateControls();
}

void EditLayersDlg::OnOK() {
  SavePlacement();
  BaseDialog::OnOK();
  // The check box is tied to the setting inverted.
  scene_.disableInactiveLayers = !currentOnly_;
}

void EditLayersDlg::OnCancel() {
  // Asks only after an edit, and only the answer No keeps the dialog open.
  if (changed && ShowMessageById(kStrCancelChanges, MessageKind::kQuestionYesNo) == kAnswerNo)
    return;
  SavePlacement();
  BaseDialog::OnCancel();
}

void EditLayersDlg::SavePlacement() { SaveWindowPlacement(*this, kPlacementKey); }

void EditLayersDlg::OnCommand(const platform::CommandEvent& event) {
  // Other codes from the same buttons, and ids not listed here such as OK and Help, go on to the
  // base class.
  if (event.code == 0) {
    switch (event.id) {
      case kAddId:
        AddLayer();
        return;
      case kDeleteId:
        DeleteLayer();
        return;
      case kShowAllId:
        ShowAll();
        return;
      case kHideAllId:
        HideAll();
        return;
      case kLockAllId:
        LockAll();
        return;
      case kUnlockAllId:
        UnlockAll();
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

void EditLayersDlg::OnNotify(const platform::NotifyEvent& event) {
  if (event.id != kListId || !list_) return;
  // The code decides what event.data points to: a string for kRenamed, a cell for the codes
  // handled below. This test must therefore come before any use of `cell`.
  if (event.code == LayerList::kRenamed) {
    Rename(*static_cast<const std::string*>(event.data));
    return;
  }
  const auto* cell = static_cast<const platform::ListViewCell*>(event.data);
  if (event.code == platform::ListView::kColumnClick) {
    if (cell->column >= 0 && cell->column < 3) SortByColumn(cell->column);
    return;
  }
  if (event.code != platform::ListView::kItemChanged || cell->row < 0) return;
  // A change in column 0 only refreshes the buttons and the object count; columns 1 and 2 toggle
  // the layer's flags.
  if (cell->column == 0) {
    UpdateControls();
    return;
  }
  const int32_t index = LayerList::RowIndex(list_->RowData(cell->row));
  if (index < 0 || index >= static_cast<int32_t>(layers.size())) return;
  Layer& layer = layers[static_cast<size_t>(index)];
  if (cell->column == 1) layer.hidden = !layer.hidden;
  if (cell->column == 2) layer.locked = !layer.locked;
  RefreshFlags();
  changed = true;
}

void EditLayersDlg::OnSize(int width, int height) {
  BaseDialog::OnSize(width, height);
  LayoutControls();
}

int32_t EditLayersDlg::SelectedIndex() const {
  if (!list_) return -1;
  const int row = list_->SelectedRow();
  return row < 0 ? -1 : LayerList::RowIndex(list_->RowData(row));
}

void EditLayersDlg::SelectRow(int row) {
  if (!list_) return;
  list_->SelectRow(row);
}

int32_t EditLayersDlg::ObjectCount(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(layers.size())) return 0;
  // Looks up by id because positions move. After the second of three layers is deleted, the third
  // sits at index 1 but its id is still found at place 2, where its count is. A layer whose id is
  // not in idList counts 0 objects.
  const auto it = std::find(idList.begin(), idList.end(), layers[static_cast<size_t>(index)].id);
  if (it == idList.end()) return 0;
  return originalCounts_[static_cast<size_t>(it - idList.begin())];
}

void EditLayersDlg::UpdateControls() {
  if (platform::Wnd* remove = ItemWnd(kDeleteId)) remove->Enable(layers.size() > 1);
  if (platform::Wnd* add = ItemWnd(kAddId)) add->Enable(layers.size() < kAddEnabledBelow);
  const int32_t count = ObjectCount(SelectedIndex());
  if (platform::Wnd* info = ItemWnd(kInfoId))
    SetWindowTextIfChanged(*info, LayerObjectCountText(count));
}

void EditLayersDlg::RefreshFlags() {
  if (!list_) return;
  for (int row = 0; row < list_->RowCount(); ++row) {
    const int data = list_->RowData(row);
    const int32_t index = LayerList::RowIndex(data);
    // Only the hover bit survives from the old data; the hidden and locked bits are rebuilt from
    // the layer, which is the one source for them.
    int bits = data & LayerList::kHoverBit;
    if (index >= 0 && index < static_cast<int32_t>(layers.size())) {
      const Layer& layer = layers[static_cast<size_t>(index)];
      if (layer.hidden) bits |= LayerList::kHiddenBit;
      if (layer.locked) bits |= LayerList::kLockedBit;
    }
    list_->SetRowData(row, LayerList::MakeData(index) | bits);
  }
  list_->Invalidate();
}

// Rebuilds all rows from `layers` and sorts them by name. `selected` is a layer index, and -1
// keeps the present selection, which has to be read before Clear removes the rows.
void EditLayersDlg::Fill(int32_t selected) {
  if (!list_) return;
  if (selected == -1) selected = SelectedIndex();
  list_->CloseEditor();
  list_->Clear();
  const std::string nameTitle = GetResString(kStrLayer);
  const std::string hideTitle = GetResString(kStrHideColumn);
  const std::string lockTitle = GetResString(kStrLockColumn);
  const int pad = DpiScale(16);
  const int hideWidth = platform::MeasureText(hideTitle, UIFont()).width + pad;
  const int lockWidth = platform::MeasureText(lockTitle, UIFont()).width + pad;
  // The rows' own width (inside the border): wider columns would bring a scroll bar.
  const int nameWidth = std::max(list_->RowWidth() - hideWidth - lockWidth,
                                 platform::MeasureText(nameTitle, UIFont()).width);
  // Columns are made once, on the first fill; later fills only set their widths.
  if (!columnsMade_) {
    list_->InsertColumn(0, nameTitle, nameWidth);
    list_->InsertColumn(1, hideTitle, hideWidth);
    list_->InsertColumn(2, lockTitle, lockWidth);
    columnsMade_ = true;
  }
  list_->SetColumnWidths(nameWidth, hideWidth, lockWidth);
  for (size_t i = 0; i < layers.size(); ++i) {
    const int row = list_->InsertRow(static_cast<int>(i), layers[i].name,
                                     LayerList::MakeData(static_cast<int>(i)));
    for (int c = 1; c < 3; ++c) list_->SetCellText(row, c, "");
  }
  if (selected < 0 || selected >= static_cast<int32_t>(layers.size())) selected = -1;
  // Selected before sorting, because Sort reads the selection and restores it in the new order.
  SelectRow(selected < 0 ? -1 : list_->FindRow(selected));
  Sort(0);
  if (list_->SelectedRow() < 0 && list_->RowCount() > 0) SelectRow(0);
  RefreshFlags();
}

void EditLayersDlg::Sort(int column) {
  if (!list_) return;
  // Remembered as a layer index, since row numbers mean nothing after the rows are rebuilt.
  const int32_t selected = SelectedIndex();
  std::vector<int32_t> order;
  for (int row = 0; row < list_->RowCount(); ++row)
    order.push_back(LayerList::RowIndex(list_->RowData(row)));
  const int sign = sortSign[static_cast<size_t>(column)];
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const Layer& la = layers[static_cast<size_t>(a)];
    const Layer& lb = layers[static_cast<size_t>(b)];
    const int byKey =
        CompareKeys(sortKeys[static_cast<size_t>(a)], sortKeys[static_cast<size_t>(b)]);
    // With sign 1 the smaller key comes first; with -1 the larger does, as byKey 1 gives -1. Equal
    // keys give false both ways, so the stable sort keeps their order.
    if (column == 0) return byKey * sign < 0;
    const bool fa = column == 1 ? la.hidden : la.locked;
    const bool fb = column == 1 ? lb.hidden : lb.locked;
    // The flagged layer comes after; the tie-break is always ascending by name.
    if (fa != fb) return (fa ? 1 : -1) * sign < 0;
    return byKey < 0;
  });
  list_->Clear();
  for (size_t r = 0; r < order.size(); ++r) {
    const int row =
        list_->InsertRow(static_cast<int>(r), layers[static_cast<size_t>(order[r])].name,
                         LayerList::MakeData(order[r]));
    for (int c = 1; c < 3; ++c) list_->SetCellText(row, c, "");
  }
  SelectRow(selected < 0 ? -1 : list_->FindRow(selected));
  // The rows were inserted with bare indexes, so their flag bits must be put back.
  RefreshFlags();
}

void EditLayersDlg::SortByColumn(int column) {
  // Each column keeps its own direction, so a click reverses the one that column last had, even
  // after sorting by another.
  sortSign[static_cast<size_t>(column)] = -sortSign[static_cast<size_t>(column)];
  Sort(column);
}

void EditLayersDlg::AddLayer() {
  if (!list_ || layers.size() >= kMaxLayers) return;
  const std::string base = GetResString(kStrLayer);
  std::string name;
  // Starts one above the layer count and goes up to the first free number: with three layers it
  // tries 4, then 5 if 4 is taken. Names are compared without regard to letter case, as in Rename.
  for (int64_t number = static_cast<int64_t>(layers.size()) + 1;; ++number) {
    name = base + " " + std::to_string(number);
    const bool taken = std::any_of(layers.begin(), layers.end(), [&](const Layer& layer) {
      return platform::EqualsNoCase(layer.name, name);
    });
    if (!taken) break;
  }
  const int32_t index = static_cast<int32_t>(layers.size());
  // The new layer gets a sort key but no entry in idList or originalCounts_, which describe only
  // the starting layers.
  layers.push_back({name, false, false, 0});
  sortKeys.push_back(MakeNaturalSortKey(name));
  list_->CloseEditor();
  // Added as the bottom row whatever the sort order; it moves to its sorted place at the next
  // Sort.
  const int row = list_->InsertRow(list_->RowCount(), name, LayerList::MakeData(index));
  for (int c = 1; c < 3; ++c) list_->SetCellText(row, c, "");
  SelectRow(row);
  list_->SetFocus();
  RefreshFlags();
  UpdateData(false);
  changed = true;
  // Started last, because Rename applies the typed name to the selected row.
  list_->StartRename(row);
}

void EditLayersDlg::DeleteLayer() {
  if (!list_ || layers.size() <= 1 || list_->RowCount() == 0) return;
  int row = list_->SelectedRow();
  if (row < 0) row = 0;
  const int32_t k = LayerList::RowIndex(list_->RowData(row));
  if (k < 0 || k >= static_cast<int32_t>(layers.size())) return;
  // Asked about before anything is changed, and only when the layer held objects at the start.
  const int32_t count = ObjectCount(k);
  if (count > 0) {
    // The number first, so that a "%d" in a layer's name stays as typed.
    const std::string text =
        FillTextPlaceholder(FillNumberPlaceholder(GetResString(kStrDeleteObjects), count),
                            layers[static_cast<size_t>(k)].name);
    if (ShowMessageText(MessageKind::kQuestionYesNo, text) != kAnswerYes) {
      changed = true;
      return;
    }
  }
  list_->CloseEditor();
  // Both arrays lose the same index. idList and originalCounts_ stay whole, so the remaining ids
  // still find their counts.
  layers.erase(layers.begin() + k);
  sortKeys.erase(sortKeys.begin() + k);
  list_->DeleteRow(row);
  // Layers behind the deleted one moved down by one, so their rows must follow: after deleting
  // index 2, rows holding 3 and 4 now hold 2 and 3. The low 16 bits are carried over unchanged.
  for (int r = 0; r < list_->RowCount(); ++r) {
    const int data = list_->RowData(r);
    const int32_t index = LayerList::RowIndex(data);
    if (index > k) list_->SetRowData(r, LayerList::MakeData(index - 1) | (data & 0xFFFF));
  }
  // Keeps the same row position, or takes the new last row when the last one was deleted.
  SelectRow(std::min(row, list_->RowCount() - 1));
  RefreshFlags();
  UpdateData(false);
  changed = true;
}

// Sets one flag, chosen by member pointer, on all layers. If they all have the value already,
// `changed` is left alone and Cancel has nothing new to ask about.
void EditLayersDlg::SetAll(bool Layer::*flag, bool value) {
  bool any = false;
  for (Layer& layer : layers) {
    if (layer.*flag == value) continue;
    layer.*flag = value;
    any = true;
  }
  if (!any) return;
  RefreshFlags();
  changed = true;
}

void EditLayersDlg::ShowAll() { SetAll(&Layer::hidden, false); }
void EditLayersDlg::HideAll() { SetAll(&Layer::hidden, true); }
void EditLayersDlg::LockAll() { SetAll(&Layer::locked, true); }
void EditLayersDlg::UnlockAll() { SetAll(&Layer::locked, false); }

void EditLayersDlg::Rename(std::string_view text) {
  const std::string name = CleanName(text);
  // A name of nothing but blanks, tabs or line breaks is dropped silently and the old one stays.
  if (name.empty() || !list_) return;
  const int32_t own = SelectedIndex();
  if (own < 0) return;
  const auto found = std::find_if(layers.begin(), layers.end(), [&](const Layer& layer) {
    return platform::EqualsNoCase(layer.name, name);
  });
  if (found != layers.end()) {
    // Its own name in other letter case is no change.
    if (found - layers.begin() == own) return;
    ShowMessageById(kStrNameTaken, MessageKind::kWarning, name);
    return;
  }
  // The sort key has to change with the name, or the next sort would still use the old one. The
  // row itself keeps its place until then.
  layers[static_cast<size_t>(own)].name = name;
  sortKeys[static_cast<size_t>(own)] = MakeNaturalSortKey(name);
  list_->SetCellText(list_->SelectedRow(), 0, name);
  list_->Invalidate();
  changed = true;
}

// Puts the buttons in a column at the right and gives the list the space left over. It ends by
// refilling the list, so each resize also closes an open name editor and sorts by name again.
void EditLayersDlg::LayoutControls() {
  if (!IsWindow() || !list_) return;
  const platform::Rect client = ClientRect();
  const int u = UIUnitX();
  const int h = UIUnitY();
  const int gap = 6 * h / 8;
  // The order matches `above` entry by entry; a button added here needs its gap there.
  constexpr int kButtons[] = {platform::kIdOk, platform::kIdCancel, kHelpId,
                              kAddId,          kDeleteId,           kShowAllId,
                              kHideAllId,      kLockAllId,          kUnlockAllId};
  const int width = WidestButtonText(*this, kButtons, 50 * u / 4);
  const int height = 14 * h / 8;
  const int x = client.right - width - 2 * u;
  // The gap above each button: buttons in groups of related actions.
  const int above[] = {h, gap, gap, gap + h, gap, h, gap, h, gap};
  StackButtons(*this, kButtons, above, x, width, height);
  platform::Wnd* info = ItemWnd(kInfoId);
  platform::Wnd* check = ItemWnd(kCurrentOnlyId);
  const int infoHeight = info ? info->ClientRect().Height() : 0;
  const int checkHeight = check ? check->ClientRect().Height() : 0;
  // The fixed part is h above the list, h / 2 below it, h above the check box and h at the bottom.
  // With a client height of 400, h 16, info 16 and check 20, the list gets 308, the info line
  // starts at 332 and the check box at 364, ending 16 above the edge.
  const int listHeight = std::max(client.Height() - 3 * h - h / 2 - infoHeight - checkHeight, 0);
  list_->Move(platform::Rect::FromSize(2 * u, h, std::max(x - 4 * u, 0), listHeight));
  const int infoTop = h + listHeight + h / 2;
  if (info)
    info->Move(platform::Rect::FromSize(2 * u, infoTop, info->ClientRect().Width(), infoHeight));
  if (check) {
    check->Move(platform::Rect::FromSize(2 * u, infoTop + infoHeight + h,
                                         check->ClientRect().Width(), checkHeight));
  }
  // Comes after the list was moved, because the column widths are worked out from its new row
  // width.
  Fill(-1);
}

}  // namespace caldrix
