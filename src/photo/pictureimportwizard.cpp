/*
 * Copies a picture into the user's custom library and makes it ready for use in the design. One
 * table gives each kind its folder, object type, template row and tool, and the lookups, the
 * import and the wizard pages work from it. The pages hand their choices on by reference: the kind
 * decides the folder, folder and source decide the proposed name, and Finish passes all of them to
 * the import. The import writes files first and tells the host afterwards, so a failed write
 * returns before any callback runs.
 */
#include "photo/pictureimportwizard.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/resourceinfo.h"
#include "objects/typeids.h"
#include "panels/textureimage.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "persist/waitcursor.h"
#include "photo/backpicture.h"
#include "plants/plantinfowizpage.h"
#include "plants/plantvariants.h"
#include "platform/dialogids.h"
#include "platform/profile.h"
#include "terrain/mappicturewizard.h"
#include "terrain/picturewizardsteps.h"
#include "ui/objectcombobox.h"
#include "ui/wizarddialog.h"

namespace caldrix {

namespace {

struct PictureKind {
  // Relative to the custom data folder and ending in a backslash, so a file name can be appended
  // directly.
  const char* folder;
  uint32_t name;
  int32_t typeId;
  int32_t pictureRow;  // the creation default's picture row; 0: none
  int tool;            // 0: none
  // A second kind that shows the same pictures and takes the new one as its default too (the
  // cut-out pictures standing in the scene, whose library holds the photos' custom folder).
  int32_t alsoTypeId = 0;
  // With 0 here SetCustomPictureDefault skips the second target.
  int32_t alsoPictureRow = 0;
};

// In the order the kind list shows them.
constexpr PictureKind kKinds[kPictureKindCount] = {
    {"picture2\\background\\Custom\\", 3500, 0, 0, 0},
    {"accessory\\texture\\Custom\\", 3532, kPhotoAccessoryTypeId, 0, 0},
    {"picture\\Custom\\", 3501, kPhotoPictureTypeId, 13, 141, kPictureTypeId, 13},
    {"plant_picture\\Custom\\", 3502, kPhotoPlantTypeId, 13, 142},
    {"region\\Custom\\", 3504, kPhotoRegionTypeId, 13, 146},
    {"retwall\\Custom\\", 3521, kPhotoEdgingTypeId, 14, 147},
};

// Null for a number outside the table: with six kinds, 5 gives the last record and 6 gives null.
// The public lookups turn null into an empty or zero result.
const PictureKind* KindRecord(int kind) {
  return kind >= 0 && kind < kPictureKindCount ? &kKinds[kind] : nullptr;
}

int ProfileKind() {
  platform::Profile* profile = GetAppProfile();
  const int kind = profile ? profile->GetInt("Settings", PictureImportWizard::kKindProfileValue,
                                             kBackgroundPictureKind)
                           : kBackgroundPictureKind;
  // A stored number that no longer fits the table falls back to the background kind, so callers
  // can use the result as an index.
  return KindRecord(kind) ? kind : kBackgroundPictureKind;
}

// A path that cannot be converted counts as absent, and the error code overload keeps a failed
// lookup from throwing.
bool FileExists(const std::string& path) {
  const std::optional<std::filesystem::path> native = NativeFromPortable(path);
  std::error_code error;
  return native && std::filesystem::exists(*native, error);
}

}  // namespace

std::string GetCustomPictureFolder(int kind) {
  std::string folder = GetCustomDataFolder();
  // Adds the separator only when it is missing. An empty base stays empty, so the result is then
  // just the kind's relative folder.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  const PictureKind* record = KindRecord(kind);
  return record ? folder + record->folder : folder;
}

std::string GetCustomPictureTypeName(int kind) {
  const PictureKind* record = KindRecord(kind);
  return record ? GetResString(record->name) : std::string();
}

int32_t GetCustomPictureObjectType(int kind) {
  const PictureKind* record = KindRecord(kind);
  return record ? record->typeId : 0;
}

int GetCustomPictureTool(int kind) {
  const PictureKind* record = KindRecord(kind);
  return record ? record->tool : 0;
}

void SetCustomPictureDefault(int kind, std::string_view path) {
  const PictureKind* record = KindRecord(kind);
  if (!record || record->pictureRow == 0) return;
  // For kind 2 both entries are live: the photo picture's template and the standing picture's
  // template each get the new path in row 13.
  const std::pair<int32_t, int32_t> targets[] = {{record->typeId, record->pictureRow},
                                                 {record->alsoTypeId, record->alsoPictureRow}};
  for (const auto& [typeId, pictureRow] : targets) {
    if (pictureRow == 0) continue;
    std::vector<Prop>& props = GetPropTemplate(typeId);
    const int row = FindPropIndex(props, pictureRow);
    if (row >= 0) props[static_cast<size_t>(row)].value = MakeRelativeDataPath(path);
  }
}

std::string ProposeCustomPictureName(std::string_view source, std::string_view folder) {
  const PathParts parts = SplitPath(source);
  std::string name = parts.name;
  RemoveInvalidFileNameChars(name);
  std::string proposal = std::string(folder) + name + parts.extension;
  // Numbering starts at 2, since the plain name counts as the first: with rose.jpg and rose_2.jpg
  // present the result is rose_3.jpg. The bound ends the search after _9999.
  for (int n = 2; FileExists(proposal) && n < 10000; ++n)
    proposal = std::string(folder) + name + "_" + std::to_string(n) + parts.extension;
  return proposal;
}

bool ImportCustomPicture(int kind, std::string_view source, std::string_view destination,
                         const PictureImportHost& host, const PlantInfoWizPage* plantInfo) {
  WaitCursor wait;
  const std::string target(destination);
  if (!CopyPictureFile(source, target)) return false;
  const std::string dataPath = MakeRelativeDataPath(target);
  LogMessage("Picture imported to %s", dataPath.c_str());
  if (plantInfo) {
    if (!WritePlantItemInfo(*plantInfo, ResourceInfoPathOf(target))) return false;
    // Refreshed only after both the picture and its description are written, so the cache does not
    // pick up the new picture with an old description.
    GetPlantModelCache().Refresh(dataPath);
  }
  if (host.fileReplaced) host.fileReplaced(dataPath);
  // Set before the tool is selected, so the tool starts from a template that already names the new
  // picture.
  SetCustomPictureDefault(kind, target);
  const PictureKind* record = KindRecord(kind);
  // The background and accessory kinds have tool 0 and leave the current tool as it is.
  if (record && record->tool != 0 && host.selectTool) host.selectTool(record->tool, record->typeId);
  if (host.markModified) host.markModified();
  return true;
}

// The pages live in this call and refer to each other, so a page must be declared after those its
// constructor takes. All of them last until the modal loop returns.
bool PictureImportWizard::Run(const PictureImportHost& host) {
  WizardDialog wizard(kHelpTopic);
  PicWizPage1 welcome;
  PicWizPage2 kind;
  PicWizPage3 picture;
  PlantInfoWizPage plant(kCaptionString);
  PicWizPage4 target(kind, picture, plant);
  PicWizPage5 closing(kind, picture, target, plant, host);
  // The plant page stands between naming and closing. For other kinds GetNextPage and GetBackPage
  // step over it by naming the template to go to.
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&kind),
                           static_cast<WizardPage*>(&picture), static_cast<WizardPage*>(&target),
                           static_cast<WizardPage*>(&plant), static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void PictureWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(PictureImportWizard::kCaptionString));
}

// ---- Kind ----------------------------------------------------------------------------------

PicWizPage2::PicWizPage2() : PictureWizardPage(kTemplateId) {}
PicWizPage2::~PicWizPage2() = default;

bool PicWizPage2::OnInitDialog() {
  if (!PictureWizardPage::OnInitDialog()) return false;
  combo_ = std::make_unique<ObjectComboBox>();
  combo_->Create(this, ItemRect(kKindId), kKindId);
  // Items go in by kind number, which lets the selection index serve as the kind without a lookup.
  for (int k = 0; k < kPictureKindCount; ++k)
    combo_->AddItem(GetCustomPictureTypeName(k), GetCustomPictureObjectType(k));
  kind = ProfileKind();
  combo_->SetCurSel(kind);
  return true;
}

void PicWizPage2::OnLeavePage() {
  // A selection index of -1 becomes 0, the background kind. If the page was never created there is
  // no combo, and the kind stays as it was.
  if (combo_) kind = std::clamp(combo_->CurSel(), 0, kPictureKindCount - 1);
  // Stored on leaving the page rather than at Finish, so the choice is remembered even if the
  // wizard is cancelled later.
  if (platform::Profile* profile = GetAppProfile())
    profile->WriteInt("Settings", PictureImportWizard::kKindProfileValue, kind);
}

// ---- Picture -------------------------------------------------------------------------------

PicWizPage3::PicWizPage3()
    : PicturePage(kTemplateId, PictureImportWizard::kNotPictureString, "Picture import") {}
PicWizPage3::~PicWizPage3() = default;

int PicWizPage3::GetBackPage() {
  picturePath.clear();
  PictureWizardSteps::SetItemText(*this, kPathLabelId, std::string());
  return PicWizPage2::kTemplateId;
}

// ---- Copy's name ---------------------------------------------------------------------------

PicWizPage4::PicWizPage4(const PicWizPage2& kindPage, const PicWizPage3& picturePage,
                         PlantInfoWizPage& plantPage)
    : TargetPage(kTemplateId, picturePage.picturePath, PictureImportWizard::kWrongFolderString),
      kindPage_(kindPage),
      plantPage_(plantPage) {}

// Reads the kind at each call, so going back and choosing another kind leads to that kind's
// folder.
std::string PicWizPage4::TargetFolder() const { return GetCustomPictureFolder(kindPage_.kind); }

// Works from the base page's stored targetFolder, which must be set before a proposal is asked
// for.
std::string PicWizPage4::ProposeTarget(const std::string& picture) const {
  return ProposeCustomPictureName(picture, targetFolder);
}

int PicWizPage4::GetNextPage() {
  if (targetPath.empty()) return -1;
  if (kindPage_.kind != kPlantPictureKind) return PicWizPage5::kTemplateId;
  std::string name = GetFileTitle(targetPath);
  RemoveInvalidFileNameChars(name);
  // The description starts from the name chosen here, and each pass through Next sets it again, so
  // a renamed copy does not keep the earlier common name.
  plantPage_.SetCommonName(name);
  return PlantInfoWizPage::kTemplateId;
}

// ---- Closing -------------------------------------------------------------------------------

int PicWizPage5::GetBackPage() {
  // Mirrors GetNextPage of the naming page; the two must branch on the same kind or Back would
  // show a page that Next had skipped.
  return kindPage_.kind == kPlantPictureKind ? PlantInfoWizPage::kTemplateId
                                             : PicWizPage4::kTemplateId;
}

bool PicWizPage5::OnFinish() {
  const std::string& source = picturePage_.picturePath;
  const std::string& target = targetPage_.targetPath;
  if (source.empty() || target.empty()) return false;
  const int kind = kindPage_.kind;
  // Null for the other kinds, which keeps the import from writing a plant description beside their
  // pictures.
  const PlantInfoWizPage* plant = kind == kPlantPictureKind ? &plantPage_ : nullptr;
  if (!ImportCustomPicture(kind, source, target, host_, plant)) return false;
  // The background kind has no template row and no tool, so its picture is put to use here. The
  // path goes into the settings first because the load is given those settings, and the callback
  // comes last, when the new photo has been loaded.
  if (kind == kBackgroundPictureKind && host_.settings) {
    host_.settings->BackPicTex = MakeRelativeDataPath(target);
    if (host_.backPicture) host_.backPicture->LoadCurrentPicture(*host_.settings, true);
    if (host_.backgroundChanged) host_.backgroundChanged();
    ShowMessageById(PictureImportWizard::kImportedString, MessageKind::kInformation);
  }
  return true;
}

}  // namespace caldrix
