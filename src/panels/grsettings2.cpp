/*
 * Edits four render masks as a grid of check boxes, one row for a feature and one column for a
 * render mode. The constructor keeps the raw masks for Cancel and unpacks them into `grid`. A
 * click, a reset or a loaded preset then runs the data exchange, which packs the grid into masks,
 * stores them in the settings and redraws the view. The row number is also the bit number, so the
 * order of the rows ties together masks, check box ids and preset names.
 */
#include "panels/grsettings2.h"

#include <vector>

#include "foundation/text/textutils.h"
#include "panels/settingsdlghost.h"
#include "persist/keyvaluefile.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "ui/checkbox.h"
#include "ui/static.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

// Column order, which must match kColumnNames and the columns of the check boxes.
uint32_t Settings::*const kMaskFields[GrSettings2::kColumns] = {
    &Settings::RP_Design, &Settings::RP_Tervalo, &Settings::RP_Movie, &Settings::RP_Screenshot};

std::string Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

}  // namespace

// The index is the bit in the mask: "grass" is bit 0 (0x1), "gi" bit 7 (0x80), "caus" bit 12
// (0x1000). Reordering names would change the meaning of preset files.
const char* const GrSettings2::kRowNames[kRows] = {"grass",  "refl", "ao",  "bloom", "dof",
                                                   "dynenv", "fog",  "gi",  "shad",  "lensfl",
                                                   "sray",   "vig",  "caus"};
const char* const GrSettings2::kColumnNames[kColumns] = {"design", "tervalo", "movie", "ss"};

// Mask 0x81 in a column sets rows 0 and 7 there. Bits above row 12 have no cell and are dropped.
GrSettings2::Grid GrSettings2::GridOf(const std::array<uint32_t, kColumns>& masks) {
  Grid result{};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) result[r][c] = (masks[c] >> r) & 1u;
  return result;
}

// The inverse of GridOf for the 13 rows; higher bits come out as zero.
std::array<uint32_t, GrSettings2::kColumns> GrSettings2::MasksOf(const Grid& g) {
  std::array<uint32_t, kColumns> masks{};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (g[r][c]) masks[c] |= 1u << r;
  return masks;
}

GrSettings2::Grid GrSettings2::ResetGrid() {
  // Perspective leaves out accurate shadows, global illumination, sun effects and sun rays;
  // walkthrough and video leave out accurate shadows and global illumination. The software
  // device's perspective and walkthrough leave out more (see Settings::DefaultRenderMasks).
  const Settings* settings = Settings::Global();
  // Without settings the argument is false, which asks for the defaults of a device other than the
  // software one.
  const std::array<uint32_t, kColumns> masks =
      Settings::DefaultRenderMasks(settings && settings->softwareDevice);
  return GridOf({masks[0] & kFeatureBits, masks[1] & kFeatureBits, masks[2] & kFeatureBits,
                 masks[3] & kFeatureBits});
}

// Falls back to the reset grid when there are no settings, so the page still has a state to show.
std::array<uint32_t, GrSettings2::kColumns> GrSettings2::StoredMasks() {
  std::array<uint32_t, kColumns> masks{};
  if (const Settings* settings = Settings::Global()) {
    for (int c = 0; c < kColumns; ++c) masks[c] = settings->*kMaskFields[c];
  } else {
    masks = MasksOf(ResetGrid());
  }
  return masks;
}

// `atOpening_` is taken before unpacking, because the grid cannot hold bits above row 12.
GrSettings2::GrSettings2() : GrSettingsChild(kTemplateId, kHelpTopic, ".rdat", kPresetTitle) {
  atOpening_ = StoredMasks();
  grid = GridOf(atOpening_);
}

bool GrSettings2::OnInitDialog() {
  // On other device classes the note appears, the two labels take the warning colour, and the
  // grass and lighting rows are disabled in all four columns.
  const bool fullDevice = GetSettingsDlgHost().RunningDeviceType() == kDeviceDx11Class;
  if (platform::Wnd* note = ItemWnd(kNoteId)) note->Show(!fullDevice);
  if (!fullDevice) {
    for (int id : {kNoteId, kGrassLabelId, kLightingLabelId}) {
      if (auto* label = Item<Static>(id)) {
        label->textColour = GetThemeColors().WarningTextColor;
        label->Invalidate();
      }
    }
    for (int c = 0; c < kColumns; ++c) {
      EnableItem(CheckId(kGrassRow, c), false);
      EnableItem(CheckId(kLightingRow, c), false);
    }
  }
  return GrSettingsChild::OnInitDialog();
}

// Applies in both directions, so UpdateData(false) after a reset or load also stores the masks.
void GrSettings2::DoDataExchange(bool save) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) ExchangeCheck(save, CheckId(r, c), grid[r][c]);
  Apply(grid);
}

void GrSettings2::Apply(const Grid& applied) { Store(MasksOf(applied)); }

void GrSettings2::Store(const std::array<uint32_t, kColumns>& masks) {
  if (Settings* settings = Settings::Global()) {
    for (int c = 0; c < kColumns; ++c) settings->*kMaskFields[c] = masks[c];
  }
  GetSettingsDlgHost().DrawView();
}

void GrSettings2::OnCheckClicked(bool shift) {
  // The settings still hold the state before the click. They must be read before UpdateData(true),
  // which overwrites them with the new one.
  const Grid before = GridOf(StoredMasks());
  UpdateData(true);
  if (!shift) return;
  // The first cell that differs from the old state is taken as the one clicked. Switching on row 6
  // in column 2 with shift sets columns 0 to 3 of row 6; UpdateData(false) then shows and stores
  // them.
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (grid[r][c] == before[r][c]) continue;
      for (int other = 0; other < kColumns; ++other) grid[r][other] = grid[r][c];
      UpdateData(false);
      return;
    }
  }
}

void GrSettings2::OnOK() { Apply(grid); }

// Stores the raw masks directly; going through a grid would clear their higher bits.
void GrSettings2::OnCancel() { Store(atOpening_); }

void GrSettings2::ResetPage() {
  grid = ResetGrid();
  UpdateData(false);
}

// Writes one key for each column with the names of its active rows, such as "grass,refl" under
// "render_design".
void GrSettings2::SavePresetKeys(KeyValueFile& file) {
  UpdateData(true);
  for (int c = 0; c < kColumns; ++c) {
    std::string names;
    for (int r = 0; r < kRows; ++r) {
      if (!grid[r][c]) continue;
      if (!names.empty()) names += ',';
      names += kRowNames[r];
    }
    file.Set(std::string("render_") + kColumnNames[c], names);
  }
}

// A column whose key is absent keeps its state. One whose key is present is rebuilt from the list:
// rows not named go off, unknown names have no effect, and case and blanks around a name are
// ignored.
void GrSettings2::LoadPresetKeys(const KeyValueFile& file) {
  for (int c = 0; c < kColumns; ++c) {
    const KeyValueFile::Entry* entry = file.Find(std::string("render_") + kColumnNames[c]);
    if (!entry) continue;
    std::vector<std::string> parts;
    SplitString(entry->Value, parts, ',');
    for (int r = 0; r < kRows; ++r) {
      grid[r][c] = false;
      for (const std::string& part : parts)
        if (platform::EqualsNoCase(Trimmed(part), kRowNames[r])) grid[r][c] = true;
    }
  }
  UpdateData(false);
}

void GrSettings2::OnCommand(const platform::CommandEvent& event) {
  // Undoes CheckId: id 10345 gives index 30, which is row 7, column 2. Valid indexes run from 0 to
  // 51; other ids go to the base class.
  const int index = event.id - kFirstCheckId;
  if (event.code == 0 && index >= 0 && index < kRows * kColumns) {
    OnCheckClicked(platform::IsKeyDown(platform::Vk::kShift));
    return;
  }
  GrSettingsChild::OnCommand(event);
}

}  // namespace caldrix
