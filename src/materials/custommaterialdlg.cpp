/*
 * Edits the materials of one or more like objects together, with the result shown on their meshes
 * while the dialog is open. `settings_` holds one merged set of values per material; the edits,
 * sliders, texture chooser and resets write to it, and RefreshControls then updates the controls
 * and puts the selected material on the meshes. A newly selected material flashes plain white for
 * a moment, driven by a timer. On OK, EditCustomMaterials builds an undoable command from the
 * dialog; on Cancel, the meshes get back the materials they came with.
 */
#include "materials/custommaterialdlg.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "materials/editmaterialscmd.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "panels/texturewindow.h"
#include "persist/settings.h"
#include "platform/clock.h"
#include "platform/editbox.h"
#include "platform/listview.h"
#include "render/textures/texture.h"
#include "ui/checkbox.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

namespace caldrix {

namespace {

// The chooser's folders: the material library and the folders of every object family.
constexpr const char* kChooserFolders =
    "#material,data\\accessory\\texture\\,data\\building\\door\\,data\\building\\light\\,"
    "data\\building\\roof\\,data\\building\\wall\\,data\\building\\wall2\\,"
    "data\\building\\window\\,data\\deck_fence\\,data\\deck_fence\\board\\,"
    "data\\deck_fence\\lattice\\,data\\retwall\\,data\\region\\,data\\terrain\\,data\\rock\\,"
    "data\\pool\\accessory\\texture\\,data\\pool\\coping\\,data\\pool\\finish\\,"
    "data\\pool\\tile\\,data\\road\\surface\\,data\\washes\\,data\\hatch\\";
constexpr uint32_t kChooserTitle = 5336;
constexpr int32_t kChooserMode = 9;
constexpr uint32_t kMaterialItemText = 10160;
// In the order of the last four fields, so label k belongs to field kFirstPbrField + k.
constexpr int kPbrLabels[] = {10162, 10163, 10165, 10166};
// Metallic, smoothness, transparency and emission are fields 4 to 7.
constexpr size_t kFirstPbrField = 4;
constexpr size_t kEmissionField = 7;
constexpr uint32_t kTimerPeriodMs = 10;

// Compares channel by channel with a small tolerance, so rounding differences do not make two
// colours unequal. A NaN in either colour makes them differ.
bool NearlyEqual(const Float4& a, const Float4& b) {
  return std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f &&
         std::fabs(a.z - b.z) <= 1e-5f && std::fabs(a.w - b.w) <= 1e-5f;
}

}  // namespace

// The order is relied on elsewhere: field i uses slider i, and the fields from kFirstPbrField on
// line up with the model values in RefreshControls. It has to be this one static array, because
// OnEditKillFocus finds a field's index from its address.
const std::array<CustomMaterialDlg::Field, 8>& CustomMaterialDlg::Fields() {
  using S = MaterialEditSettings;
  static const std::array<Field, 8> fields = {{
      {4347, 3236, &S::scale, 1, 500},
      {3057, 3413, &S::angle, 0, 359},
      {3007, 3006, &S::offsetX, 0, 100},
      {3009, 3008, &S::offsetY, 0, 100},
      {3293, 4401, &S::metallic, 0, 100},
      {3061, 3062, &S::smoothness, 0, 100},
      {3014, 3013, &S::transparency, 0, 99},
      {3067, 3068, &S::emission, 0, 100},
  }};
  return fields;
}

// Gives either one list per object or nothing at all. A null object, an object without editable
// materials, a different number of materials or an unequal model material empties the whole
// result, because the dialog edits material j of every object as one. Lists with 3 and 2 entries,
// for example, give no lists.
std::vector<std::unique_ptr<MaterialEditList>> CollectMaterialEditLists(
    const std::vector<Object*>& objects) {
  std::vector<std::unique_ptr<MaterialEditList>> lists;
  for (Object* object : objects) {
    // Takes ownership of the list the object returns.
    std::unique_ptr<MaterialEditList> list(object ? object->GetCustomMaterialEdits() : nullptr);
    if (!list || list->entries.empty()) return {};
    if (!lists.empty()) {
      const MaterialEditList& reference = *lists.front();
      if (list->entries.size() != reference.entries.size()) return {};
      for (size_t j = 0; j < list->entries.size(); ++j) {
        // The model's own materials are compared, not those now applied, so objects customised in
        // different ways can still be edited together.
        const Material& a = reference.entries[j]->modelMaterial;
        const Material& b = list->entries[j]->modelMaterial;
        if (!a.Equals(b, Material::kExact) || a.fade != b.fade || !NearlyEqual(a.color, b.color))
          return {};
      }
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

bool EditCustomMaterials(int dialogId, const std::vector<Object*>& objects) {
  const std::vector<std::unique_ptr<MaterialEditList>> lists = CollectMaterialEditLists(objects);
  if (lists.empty()) return false;
  // The dialog refers to `lists` instead of copying them, since their unique_ptr elements cannot
  // be copied; they have to outlive it.
  CustomMaterialDlg dialog(dialogId, lists);
  if (dialog.DoModal() != platform::kIdOk) return false;
  // The command is built while the dialog still exists, as it gets its values from there. A
  // cancelled dialog leaves no command behind.
  ExecuteCommand(std::make_unique<EditMaterialsCmd>(objects, dialog));
  return true;
}

CustomMaterialDlg::CustomMaterialDlg(int dialogId,
                                     const std::vector<std::unique_ptr<MaterialEditList>>& lists)
    : BaseDialog(dialogId), dialogId_(dialogId), lists_(lists) {
  // The first object supplies the starting values and the others are merged in, material by
  // material. A value the merge marks as kMixed is shown as an empty edit.
  if (!lists_.empty()) {
    for (const auto& entry : lists_.front()->entries)
      settings_.push_back(
          MaterialEditSettings::FromMaterials(entry->modelMaterial, entry->current()));
    for (size_t i = 1; i < lists_.size(); ++i) {
      const auto& entries = lists_[i]->entries;
      for (size_t j = 0; j < entries.size() && j < settings_.size(); ++j) {
        settings_[j].MergeWith(
            MaterialEditSettings::FromMaterials(entries[j]->modelMaterial, entries[j]->current()));
      }
    }
  }
  // The selection outline would hide the materials: off while the dialog is open, in memory
  // only.
  if (Settings* settings = Settings::Global()) {
    // The destructor puts this value back, however the dialog was closed.
    selGlowBefore_ = settings->SelGlowEnabled;
    settings->SelGlowEnabled = false;
  }
}

CustomMaterialDlg::~CustomMaterialDlg() {
  if (IsWindow()) KillTimer(kFlashTimer);
  // The chooser was created with a reference to this dialog, so it is released here while the
  // dialog is still whole.
  chooser_.reset();
  preview_.reset();
  if (Settings* settings = Settings::Global()) settings->SelGlowEnabled = selGlowBefore_;
}

float CustomMaterialDlg::Now() {
  return static_cast<float>(platform::TimerClockMilliseconds()) / 1000.0f;
}

// Creates the preview and chooser first, then fills the controls once the base class is done, and
// starts the timer last, when the state UpdateHighlight works on is ready.
bool CustomMaterialDlg::OnInitDialog() {
  const platform::Rect previewRect = ItemRect(kPreviewId);
  preview_ = std::make_unique<TextureWindow>();
  preview_->Create(this, previewRect, kPreviewId);
  chooser_ = std::make_unique<TextureOptionsButton>(*this, kChooserFolders,
                                                    GetResString(kChooserTitle), 0, kChooserMode);
  // A quarter of the preview's height, but at least 12, centred beside it: for a height of 100 the
  // button is 25 high and starts 50 - 12 = 38 below the preview's top.
  const int buttonHeight = std::max(previewRect.Height() / 4, 12);
  chooser_->Create(
      this, platform::Rect::FromSize(previewRect.right + 4,
                                     previewRect.top + previewRect.Height() / 2 - buttonHeight / 2,
                                     buttonHeight, buttonHeight));
  if (Full()) {
    for (size_t i = 0; i < sliders_.size(); ++i) {
      const Field& field = Fields()[i];
      sliders_[i].CreateFromPlaceholder(*this, field.sliderId, static_cast<float>(field.minimum),
                                        static_cast<float>(field.maximum));
    }
  }
  if (auto* list = Item<platform::ListView>(kListId)) {
    list->InsertColumn(0, "", list->ClientRect().Width() - 4);
    // Rows are numbered from 1 for the user, while the row index stays equal to the index in
    // `settings_`.
    for (size_t j = 0; j < settings_.size(); ++j) {
      list->InsertRow(
          static_cast<int>(j),
          StringPrintf(GetResString(kMaterialItemText).c_str(), static_cast<int>(j + 1)),
          static_cast<int>(j));
    }
    list->SelectRow(selected_);
  }
  const bool focus = BaseDialog::OnInitDialog();
  RefreshControls();
  SetTimer(kFlashTimer, kTimerPeriodMs);
  return focus;
}

// Decides whether a reset button has something to undo. The settings are applied to a copy of the
// first object's material and compared with the model; the first list is enough because the model
// materials are equal in all lists. A mixed value counts as a difference at once.
bool CustomMaterialDlg::Differs(int index) const {
  if (lists_.empty() || index < 0 || static_cast<size_t>(index) >= settings_.size()) return false;
  const MaterialEditSettings& s = settings_[static_cast<size_t>(index)];
  if (s.HasMixed()) return true;
  const MaterialEditEntry& entry = *lists_.front()->entries[static_cast<size_t>(index)];
  Material applied = entry.current();
  s.ApplyTo(entry, applied);
  return !applied.Equals(entry.modelMaterial, Material::kExact);
}

void CustomMaterialDlg::RefreshControls() {
  if (settings_.empty()) return;
  const MaterialEditSettings& s = settings_[static_cast<size_t>(selected_)];
  if (preview_) preview_->SetItem(s.texture ? s.texture->name() : std::string());
  if (Full() && !lists_.empty()) {
    const Material& model = lists_.front()->entries[static_cast<size_t>(selected_)]->modelMaterial;
    // The model's values as whole percentages, in the order of fields 4 to 7. Transparency is the
    // reverse of opacity: an opacity of 0.75 gives 100 - 75 = 25.
    const int32_t modelValues[4] = {
        static_cast<int32_t>(model.pbr[0] * 100.0f), static_cast<int32_t>(model.pbr[1] * 100.0f),
        100 - static_cast<int32_t>(model.GetEffectiveOpacity() * 100.0f),
        static_cast<int32_t>(model.pbr[2] * 100.0f)};
    // Any value but 0, so a mixed choice also locks the fields and shows the model's values.
    const bool modelLook = s.useModelLook != 0;
    for (size_t i = 0; i < Fields().size(); ++i) {
      const Field& field = Fields()[i];
      const bool pbr = i >= kFirstPbrField;
      int32_t value = s.*field.value;
      // Only what is shown changes; the stored setting stays and reappears when the model look is
      // switched off.
      if (pbr && modelLook) value = modelValues[i - kFirstPbrField];
      std::string text;
      if (value != MaterialEditSettings::kMixed) {
        text = std::to_string(value);
        if (field.value == &MaterialEditSettings::angle) text += "°";
      }
      if (auto* edit = Item<platform::EditBox>(field.editId)) {
        edit->SetText(text);
        // Emission stays disabled even with the model look off; its value is only shown.
        if (pbr) edit->Enable(!modelLook && i != kEmissionField);
      }
      // A mixed value has no single position, so the slider stays where it was.
      if (value != MaterialEditSettings::kMixed) sliders_[i].SetPos(static_cast<float>(value));
      if (pbr) sliders_[i].Enable(!modelLook && i != kEmissionField);
    }
    for (size_t k = 0; k < std::size(kPbrLabels); ++k) {
      if (platform::Wnd* label = ItemWnd(kPbrLabels[k]))
        label->Enable(!modelLook && kFirstPbrField + k != kEmissionField);
    }
    if (auto* box = Item<Checkbox>(kUseModelLookId)) {
      // The box means the opposite of the setting: ticked is 0, custom values, and unticked is 1,
      // the model look. Anything else gives the third, undecided state.
      box->checkState = s.useModelLook == 1 ? 0 : s.useModelLook == 0 ? 1 : 2;
      box->Invalidate();
    }
  }
  if (platform::Wnd* reset = ItemWnd(kResetOneId)) reset->Enable(Differs(selected_));
  bool any = false;
  // Stops at the first material that differs, since one is enough to enable the button.
  for (size_t j = 0; j < settings_.size() && !any; ++j) any = Differs(static_cast<int>(j));
  if (platform::Wnd* resetAll = ItemWnd(kResetAllId)) resetAll->Enable(any);
  // Goes first because it recomputes `highlight_`, which the next call passes on. That call is
  // still needed when no flash is running, as it is what brings a changed setting onto the meshes.
  UpdateHighlight();
  ApplyToMeshes(selected_, highlight_);
  if (UiHost* host = GetUiHost()) host->DrawViewNow();
}

// Puts the settings of material `index` on its meshes in all objects; a negative index means all
// materials. Only whether `highlight` is above 0 matters, not how far: the flash is shown or not
// shown, without steps between.
void CustomMaterialDlg::ApplyToMeshes(int index, float highlight) {
  for (const auto& list : lists_) {
    for (size_t j = 0; j < list->entries.size() && j < settings_.size(); ++j) {
      if (index >= 0 && static_cast<size_t>(index) != j) continue;
      const MaterialEditEntry& entry = *list->entries[j];
      // Starts from a copy of the object's own current material, so the entry stays unchanged and
      // RestoreMeshes can return to it.
      Material shown = entry.current();
      settings_[j].ApplyTo(entry, shown);
      if (highlight > 0.0f) {
        // For the flash, texture, surface values and colour are replaced by plain ones, so the
        // material stands out whatever it looks like. The plant shader and the value -1 are left
        // alone; other shaders become the mesh shader.
        shown.colorTex.Set(DefaultWhiteMap());
        shown.LoadTextureMaps();
        shown.key = 0;
        for (int i = 0; i < 3; ++i) shown.pbr[i] = kDefaultPbr[i];
        if (shown.shader != kHDPlantShader && shown.shader != -1) shown.shader = kMeshShader;
        shown.color = {1.0f, 1.0f, 1.0f, 1.0f};
      }
      for (size_t k = 0; k < entry.meshes.size(); ++k) {
        shown.fade = k < entry.meshFades.size() ? entry.meshFades[k] : 1.0f;
        // Each mesh gets its own Material, because the fade can differ from mesh to mesh and a
        // shared one would end with the last mesh's fade.
        entry.meshes[k]->SetMaterial(std::make_shared<Material>(shown));
      }
    }
  }
}

void CustomMaterialDlg::UpdateHighlight() {
  // Falls from 1 to 0 over kFlashSeconds after the selection: halfway through it is 0.5, and later
  // it stays at 0.
  highlight_ = 1.0f - std::clamp((Now() - highlightStart_) / kFlashSeconds, 0.0f, 1.0f);
  bool redraw = false;
  // Ends a flash that has run out or whose material is no longer selected, by putting its real
  // settings back. Setting -1 makes this happen once, so timer ticks between flashes neither touch
  // the meshes nor redraw the view.
  if (lastHighlighted_ >= 0 && (highlight_ <= 0.0f || selected_ != lastHighlighted_)) {
    ApplyToMeshes(lastHighlighted_, 0.0f);
    lastHighlighted_ = -1;
    redraw = true;
  }
  if (highlight_ > 0.0f) {
    ApplyToMeshes(selected_, highlight_);
    lastHighlighted_ = selected_;
    redraw = true;
  }
  if (redraw) {
    if (UiHost* host = GetUiHost()) host->DrawViewNow();
  }
}

// Puts back each object's current material, which the dialog only copied and did not change. A
// mesh without a recorded fade keeps the material's own fade here, where ApplyToMeshes uses 1.
void CustomMaterialDlg::RestoreMeshes() {
  for (const auto& list : lists_) {
    for (const auto& entry : list->entries) {
      for (size_t k = 0; k < entry->meshes.size(); ++k) {
        Material shown = entry->current();
        shown.fade = k < entry->meshFades.size() ? entry->meshFades[k] : shown.fade;
        entry->meshes[k]->SetMaterial(std::make_shared<Material>(shown));
      }
    }
  }
}

void CustomMaterialDlg::SelectMaterial(int index) {
  if (index < 0 || static_cast<size_t>(index) >= settings_.size()) return;
  // Restarts the flash, which the RefreshControls call below then shows at once.
  highlightStart_ = Now();
  // Set before the list row is selected, so a notification from that change finds the row already
  // current and OnNotify does not call back in here.
  selected_ = index;
  if (auto* list = Item<platform::ListView>(kListId); list && list->SelectedRow() != index)
    list->SelectRow(index);
  RefreshControls();
}

std::string CustomMaterialDlg::GetTextureText(bool forCopy) {
  if (settings_.empty()) return {};
  const MaterialEditSettings& s = settings_[static_cast<size_t>(selected_)];
  if (!s.texture) return {};
  // A copy takes all the settings as text, while other callers get just the texture's name. Either
  // is cut to 259 characters.
  std::string text = forCopy ? s.ToText() : s.texture->name();
  if (text.size() > 259) text.resize(259);
  return text;
}

void CustomMaterialDlg::SetTextureText(const std::string& text, bool /*final*/) {
  if (settings_.empty() || text.empty()) return;
  // Provisional and final choices are treated alike: both go into the settings and onto the meshes
  // at once, and Cancel takes them back.
  settings_[static_cast<size_t>(selected_)].TakeText(text);
  RefreshControls();
}

void CustomMaterialDlg::OnEditKillFocus(const Field& field) {
  auto* edit = Item<platform::EditBox>(field.editId);
  if (!edit || settings_.empty()) return;
  // Out of range numbers go to the nearest limit: an angle of 400 becomes 359.
  const int32_t value = static_cast<int32_t>(
      std::clamp<int64_t>(ParseCInteger(edit->Text()), field.minimum, field.maximum));
  edit->SetText(std::to_string(value));
  // The distance from the start of the array is the index, so `field` has to be an element of
  // Fields() and not a copy.
  const size_t index = static_cast<size_t>(&field - Fields().data());
  sliders_[index].SetPos(static_cast<float>(value));
  settings_[static_cast<size_t>(selected_)].*field.value = value;
  RefreshControls();
}

void CustomMaterialDlg::OnCommand(const platform::CommandEvent& event) {
  for (const Field& field : Fields()) {
    if (event.id == field.editId && event.code == platform::EditBox::kKillFocus)
      return OnEditKillFocus(field);
  }
  if (event.id == kPreviewId) {
    // A right click opens the chooser's menu at the clicked point; any other code from the preview
    // goes straight to changing the texture.
    if (event.code == TextureWindow::kRightClicked) {
      chooser_->ShowMenu(preview_->rightClickPoint);
    } else {
      chooser_->RunCommand(TextureOptionsButton::kChange);
    }
    return;
  }
  if (event.code != 0 || settings_.empty()) return BaseDialog::OnCommand(event);
  // A reference into `settings_`, which stays valid because the vector does not grow after the
  // constructor.
  MaterialEditSettings& current = settings_[static_cast<size_t>(selected_)];
  switch (event.id) {
    case kUseModelLookId: {
      auto* box = Item<Checkbox>(kUseModelLookId);
      // The reverse of the mapping in RefreshControls: an unticked box gives 1, the model look,
      // and both other states give 0.
      current.useModelLook = box && box->checkState == 0 ? 1 : 0;
      RefreshControls();
      return;
    }
    case kResetOneId: {
      const MaterialEditEntry& entry = *lists_.front()->entries[static_cast<size_t>(selected_)];
      // Passing the model material as both the base and the current one gives settings without
      // changes, and it also replaces mixed values with single ones.
      current = MaterialEditSettings::FromMaterials(entry.modelMaterial, entry.modelMaterial);
      RefreshControls();
      return;
    }
    case kResetAllId:
      for (size_t j = 0; j < settings_.size(); ++j) {
        const MaterialEditEntry& entry = *lists_.front()->entries[j];
        settings_[j] =
            MaterialEditSettings::FromMaterials(entry.modelMaterial, entry.modelMaterial);
      }
      // RefreshControls updates only the selected material's meshes, so the others have to be
      // brought up to date here.
      ApplyToMeshes(-1, 0.0f);
      RefreshControls();
      return;
    case kHelpId:
      OnHelp();
      return;
    default:
      break;
  }
  BaseDialog::OnCommand(event);
}

void CustomMaterialDlg::OnNotify(const platform::NotifyEvent& event) {
  if (event.id == kListId && event.code == platform::ListView::kItemChanged) {
    if (auto* list = Item<platform::ListView>(kListId)) {
      const int row = list->SelectedRow();
      // A row below 0 means nothing is selected, and the current material then stays. The second
      // test ignores notifications for the row already shown.
      if (row >= 0 && row != selected_) SelectMaterial(row);
    }
    return;
  }
  BaseDialog::OnNotify(event);
}

void CustomMaterialDlg::OnScroll(const platform::ScrollEvent& event) {
  if (settings_.empty()) return;
  for (size_t i = 0; i < sliders_.size(); ++i) {
    // The sender is recognised by its address, and its place in `sliders_` gives the field to
    // change.
    if (event.source != &sliders_[i]) continue;
    settings_[static_cast<size_t>(selected_)].*Fields()[i].value =
        static_cast<int32_t>(sliders_[i].value);
    RefreshControls();
    return;
  }
}

void CustomMaterialDlg::OnTimer(int id) {
  // Ticks that arrive while the program is shutting down are ignored, as UpdateHighlight would
  // touch meshes and redraw the view.
  if (id != kFlashTimer || IsShuttingDown()) return;
  UpdateHighlight();
}

void CustomMaterialDlg::OnCancel() {
  // Done before the base class handles the cancel, while the dialog and its lists are still in
  // use.
  RestoreMeshes();
  BaseDialog::OnCancel();
}

bool CustomMaterialDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

}  // namespace caldrix
