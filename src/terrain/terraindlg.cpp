/*
 * Edits the ground's material, rotation, detail and resolution settings in a modal dialog that
 * works on a copy. RunTerrainDlg takes the copy from the settings and the terrain, and
 * ApplyTerrainDlgValues writes it back only after OK, so Cancel has nothing to undo. Inside the
 * dialog values_ is the shared state: sliders, edit boxes and the texture button write into it,
 * and UpdateControls shows it again. The page set-up is reached through one runner kept for the
 * whole program, which has to be installed before the dialog opens for its button to be enabled.
 */
#include "terrain/terraindlg.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/texturewindow.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"
#include "ui/checkbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

// The same bounds set the sliders' ranges and clamp typed text, so both ways of entering a value
// agree.
constexpr int kSizeMin = 6;
constexpr int kSizeMax = 360;
constexpr int kAngleMax = 359;
constexpr uint32_t kResolutionItemsText = 10600;
constexpr uint32_t kTerrainTitleText = 5339;
constexpr const char* kTerrainFolders = "data\\terrain\\";
constexpr int32_t kOptionsMode = 1;
constexpr uint32_t kDlgMaterialLoadFlags = 4;

// A static inside the function is constructed at the first call, so the runner can be installed at
// any point of start-up.
std::function<void(platform::Wnd*)>& PageSetupRunner() {
  static std::function<void(platform::Wnd*)> runner;
  return runner;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp comes before the cast because
// converting a float outside the range of int is undefined.
int RoundHalfAway(float value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::round(value), -1.0e6f, 1.0e6f));
}

}  // namespace

void SetTerrainPageSetupRunner(std::function<void(platform::Wnd*)> runner) {
  PageSetupRunner() = std::move(runner);
}

TerrainDlgValues TerrainDlgValues::From(const Settings& settings, const Terrain* terrain) {
  TerrainDlgValues values;
  // Clamped because the index later selects an entry of the resolution list.
  values.resolutionIndex = std::clamp(settings.TerrainResIndex, 0, 4);
  values.nearDetail = settings.AddTerrainNearDetail;
  values.farDetail = settings.AddTerrainFarDetail;
  // Fractions are cut off here, not rounded: a stored 72.9 is edited as 72.
  values.materialSize = static_cast<int>(settings.TerrainMaterialSize);
  values.materialAngle = static_cast<int>(settings.TerrainMaterialAngle);
  if (terrain && terrain->GetTexture()) values.textureName = terrain->GetTexture()->name();
  return values;
}

int ParseTerrainMaterialSize(std::string_view text) {
  std::string normal(text);
  NormalizeNumberText(normal);
  return std::clamp(RoundHalfAway(ParseLength(normal)), kSizeMin, kSizeMax);
}

// Angles are clamped, not wrapped: 360 becomes 359 and -90 becomes 0.
int ParseTerrainMaterialAngle(std::string_view text) {
  std::string normal(text);
  NormalizeNumberText(normal);
  return std::clamp(RoundHalfAway(ParseAngle(normal)), 0, kAngleMax);
}

int TerrainTextureKind(std::string_view textureName) {
  const size_t star = textureName.find('*');
  if (star == std::string_view::npos) return 2;
  const std::string_view rest = textureName.substr(star + 1);
  if (rest.empty() || rest[0] < '0' || rest[0] > '9') return 2;
  const int kind = rest[0] - '0';
  // A second digit rules the number out: "a*1b" is kind 1, but "a*12" falls back to 2.
  const bool single = rest.size() == 1 || rest[1] < '0' || rest[1] > '9';
  return single && kind <= 1 ? kind : 2;
}

bool ApplyTerrainDlgValues(const TerrainDlgValues& values, Settings& settings, Terrain* terrain) {
  // Read before the settings are overwritten, since the result compares old with new.
  const int oldResolution = settings.TerrainResIndex;
  settings.AddTerrainNearDetail = values.nearDetail;
  settings.AddTerrainFarDetail = values.farDetail;
  settings.TerrainResIndex = values.resolutionIndex;
  settings.TerrainMaterialSize = static_cast<float>(values.materialSize);
  settings.TerrainMaterialAngle = static_cast<float>(values.materialAngle);
  // Comes after the settings are written, because the terrain takes its mappings and details from
  // them. An unchanged name is set again too, or a new size or angle would not reach the ground;
  // an empty name leaves the material alone.
  if (terrain && !values.textureName.empty())
    terrain->SetTexture(GetTexture(values.textureName, kDlgMaterialLoadFlags));
  return values.resolutionIndex != oldResolution;
}

TerrainDlg::TerrainDlg(TerrainDlgValues values)
    : BaseDialog(kTemplateId), values_(std::move(values)) {}

// The options button holds this dialog as its owner, so it is destroyed first, while the picture
// is still there.
TerrainDlg::~TerrainDlg() {
  options_.reset();
  picture_.reset();
}

std::string TerrainDlg::GetTextureText(bool /*forCopy*/) { return values_.textureName; }

void TerrainDlg::SetTextureText(const std::string& text, bool /*final*/) {
  values_.textureName = text;
  // There is no picture window until OnInitDialog has run; the name alone is kept until then.
  if (picture_) picture_->SetItem(text);
  UpdateControls();
}

bool TerrainDlg::OnInitDialog() {
  platform::Rect rect = ItemRect(kPictureId);
  // Makes the picture area square by its shorter side: 120 by 90 becomes 90 by 90. The bottom is
  // computed from the width already reduced.
  rect.right = rect.left + std::min(rect.Width(), rect.Height());
  rect.bottom = rect.top + rect.Width();
  if (platform::Wnd* placeholder = ItemWnd(kPictureId)) placeholder->Show(false);
  picture_ = std::make_unique<TextureWindow>();
  picture_->Create(this, rect, kPictureId);
  picture_->SetItem(values_.textureName);
  options_ = std::make_unique<TextureOptionsButton>(
      *this, kTerrainFolders, GetResString(kTerrainTitleText), 0, kOptionsMode);
  // A quarter of the picture's height, at least 12, centred beside it: for 90 the button is 22
  // high and starts 34 below the top.
  const int button = std::max(rect.Height() / 4, 12);
  options_->Create(
      this, platform::Rect::FromSize(rect.right + 4, rect.top + rect.Height() / 2 - button / 2,
                                     button, button));
  sizeSlider_.CreateFromPlaceholder(*this, kSizeSliderId, static_cast<float>(kSizeMin),
                                    static_cast<float>(kSizeMax));
  angleSlider_.CreateFromPlaceholder(*this, kAngleSliderId, 0.0f, static_cast<float>(kAngleMax));
  if (auto* list = Item<platform::DropList>(kResolutionId)) {
    std::vector<std::string> items;
    SplitString(GetResString(kResolutionItemsText), items, ',');
    // The order of the items is the meaning of the index: the selected position is stored directly
    // as the resolution.
    for (const std::string& item : items) list->AddItem(item);
  }
  if (platform::Wnd* pageSetup = ItemWnd(kPageSetupId))
    pageSetup->Enable(static_cast<bool>(PageSetupRunner()));
  return BaseDialog::OnInitDialog();
}

void TerrainDlg::DoDataExchange(bool save) {
  auto* list = Item<platform::DropList>(kResolutionId);
  auto* nearBox = Item<Checkbox>(kNearDetailId);
  auto* farBox = Item<Checkbox>(kFarDetailId);
  if (save) {
    // Without a selection the earlier index stays.
    if (list && list->CurSel() >= 0) values_.resolutionIndex = list->CurSel();
    values_.materialSize = std::clamp(RoundHalfAway(sizeSlider_.value), kSizeMin, kSizeMax);
    values_.materialAngle = std::clamp(RoundHalfAway(angleSlider_.value), 0, kAngleMax);
    values_.nearDetail = nearBox && nearBox->IsChecked();
    values_.farDetail = farBox && farBox->IsChecked();
  } else {
    if (list) list->SetCurSel(values_.resolutionIndex);
    sizeSlider_.SetPos(static_cast<float>(values_.materialSize));
    angleSlider_.SetPos(static_cast<float>(values_.materialAngle));
  }
  UpdateControls();
}

// Goes one way, from values_ to the controls, and touches a text or check mark only where it
// differs.
void TerrainDlg::UpdateControls() {
  auto setText = [this](int id, const std::string& text) {
    if (auto* edit = Item<platform::EditBox>(id); edit && edit->Text() != text) edit->SetText(text);
  };
  setText(kSizeEditId, FormatUnitValue(1, static_cast<float>(values_.materialSize), 0));
  setText(kAngleEditId, FormatUnitValue(3, static_cast<float>(values_.materialAngle), 0));
  // Details apply to picture materials only. For a solid colour or gradient the boxes are disabled
  // but keep their check marks.
  const bool picture = TerrainTextureKind(values_.textureName) == 2;
  for (auto [id, value] :
       {std::pair{kNearDetailId, values_.nearDetail}, std::pair{kFarDetailId, values_.farDetail}}) {
    if (auto* box = Item<Checkbox>(id)) {
      if (box->IsChecked() != value) box->SetChecked(value);
      box->Enable(picture);
    }
  }
}

void TerrainDlg::OnCommand(const platform::CommandEvent& event) {
  // Typed text is taken when the box loses focus, so a half-typed number is never parsed.
  if (event.code == platform::EditBox::kKillFocus &&
      (event.id == kSizeEditId || event.id == kAngleEditId)) {
    auto* edit = Item<platform::EditBox>(event.id);
    if (!edit) return;
    if (event.id == kSizeEditId) {
      values_.materialSize = ParseTerrainMaterialSize(edit->Text());
      // The slider has to move before the exchange below, which reads size and angle from the
      // sliders; otherwise the old position would replace the typed value.
      sizeSlider_.SetPos(static_cast<float>(values_.materialSize));
    } else {
      values_.materialAngle = ParseTerrainMaterialAngle(edit->Text());
      angleSlider_.SetPos(static_cast<float>(values_.materialAngle));
    }
    DoDataExchange(true);
    return;
  }
  if (event.id == kPictureId && picture_) {
    if (event.code == TextureWindow::kRightClicked)
      options_->ShowMenu(picture_->rightClickPoint);
    else
      options_->RunCommand(TextureOptionsButton::kChange);
    return;
  }
  // The lot size belongs to the page set-up, which applies its own changes at once, whatever
  // this dialog's own answer.
  if (event.id == kPageSetupId && event.code == 0) {
    // The runner is checked again at the click, as the button's state dates from the opening of
    // the dialog.
    if (PageSetupRunner()) PageSetupRunner()(this);
    return;
  }
  if (event.id == kHelpId && event.code == 0) {
    if (UiHost* host = GetUiHost()) host->OpenHelpLink(kHelpTopic);
    return;
  }
  BaseDialog::OnCommand(event);
}

// The sliders are told apart by address. Only values_ changes while dragging, and the edit boxes
// follow.
void TerrainDlg::OnScroll(const platform::ScrollEvent& event) {
  if (event.source == &sizeSlider_) values_.materialSize = static_cast<int>(sizeSlider_.value);
  if (event.source == &angleSlider_) values_.materialAngle = static_cast<int>(angleSlider_.value);
  UpdateControls();
}

int RunTerrainDlg(Settings& settings, Terrain* terrain) {
  TerrainDlg dialog(TerrainDlgValues::From(settings, terrain));
  if (dialog.DoModal() != platform::kIdOk) return 0;
  // Going from resolution 2 to 3 returns 2, while a new angle alone returns 1 and needs no
  // rebuild.
  return ApplyTerrainDlgValues(dialog.values(), settings, terrain) ? 2 : 1;
}

}  // namespace caldrix
