/*
 * Runs the developer commands that fill a fresh design with library items, render thumbnails again
 * or force a fatal error. A sweep first has PrepareTestScene replace the open design, then lists
 * the items, lets a dialog narrow them and hands the rest to the fill functions, which place the
 * objects and grow `bounds`. The preview commands list library files by folder and kind and pass
 * them to RenderPreviews one at a time. Questions come before the wait cursor, and a refusal ends
 * the command early.
 */
#include "app/devtools/devcommands.h"

#include <string_view>

#include "app/app.h"
#include "app/appwin.h"
#include "app/devtools/createtestaccessorydlg.h"
#include "app/devtools/createtesthdplantsdlg.h"
#include "app/devtools/createtestobjdlg.h"
#include "app/devtools/librarysweep.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "persist/waitcursor.h"
#include "platform/systemdialogs.h"
#include "platform/text.h"
#include "scene/designfile.h"

namespace caldrix {

namespace {

// "Uložit změny ...?" before the crash.
constexpr uint32_t kCrashSaveChangesText = 6205;
// A wider range of tree seeds asks first: each seed grows eight trees.
constexpr int64_t kSeedRangeWarning = 20;
constexpr uint32_t kSeedRangeWarningText = 41020;
constexpr uint32_t kSeedRangeCaptionText = 41021;
constexpr uint32_t kTexturePreviewsAskText = 41022;
constexpr uint32_t kTexturePreviewsDoneText = 41023;
constexpr uint32_t kTexturePreviewsTitle = 41024;
constexpr uint32_t kModelPreviewsAskText = 41025;
constexpr uint32_t kModelPreviewsDoneText = 41026;
constexpr uint32_t kModelPreviewsTitle = 41027;
constexpr uint32_t kCrashAskText = 41028;
constexpr uint32_t kCrashAskTitle = 41029;

// An answer other than OK, such as closing the box, counts as a refusal.
bool AskOkCancel(std::string_view text, std::string_view caption) {
  return platform::MessageBox(AppWin::Global(), text, caption,
                              platform::kMbOkCancel | platform::kMbIconQuestion) == platform::kIdOk;
}

void Inform(std::string_view text, std::string_view caption) {
  platform::MessageBox(AppWin::Global(), text, caption,
                       platform::kMbOk | platform::kMbIconInformation);
}

void AppendFiles(int32_t kind, std::string_view folder, std::vector<std::string>& items) {
  ListLibraryFiles(kind, folder, items);
}

// The order here is the order of rendering. ListLibraryFiles also takes in subfolders, apart from
// the preview ones. The door, window and light folders under building stand in kModelFolders too;
// the file kind passed with the folder decides which of their files are taken.
constexpr const char* kTextureFolders[] = {
    "data\\accessory\\texture\\",
    "data\\building\\door\\",
    "data\\building\\light\\",
    "data\\building\\roof\\",
    "data\\building\\wall\\",
    "data\\building\\wall2\\",
    "data\\building\\window\\",
    "data\\building\\facade\\",
    "data\\deck_fence\\",
    "data\\deck_fence\\board\\",
    "data\\retwall\\",
    "data\\region\\",
    "data\\terrain\\",
    "data\\rock\\",
    "data\\plant\\foliage\\",
    "data\\picture\\",
    "data\\picture2\\background\\",
    "data\\plant_picture\\",
    "data\\plant_picture2\\",
    "data\\plant_picture3\\",
    "data\\pool\\accessory\\texture\\",
    "data\\pool\\coping\\",
    "data\\pool\\finish\\",
    "data\\pool\\tile\\",
    "data\\road\\accessory\\texture\\",
    "data\\road\\decal\\",
    "data\\road\\surface\\",
    "data\\washes\\",
    "data\\hatch\\",
    "data\\road\\sidewalk\\",
    "data\\road\\curb\\",
    "data\\hedge\\",
    "data\\heightmap\\",
    "data\\overlay\\",
    "data\\shape\\",
};

constexpr const char* kModelFolders[] = {
    "data\\accessory\\",
    "data\\road\\accessory\\",
    "data\\building\\detail\\",
    "data\\building\\door\\",
    "data\\building\\window\\",
    "data\\building\\light\\",
    "data\\character\\",
    "data\\column\\",
    "data\\deck_fence\\gate\\",
    "data\\deck_fence\\baluster\\",
    "data\\fountain\\",
    "data\\light\\",
    "data\\panelfence\\",
    "data\\panelfence\\gate\\",
    "data\\part\\",
    "data\\plant\\",
    "data\\plant2\\",
    "data\\plant3\\",
    "data\\pool\\accessory\\",
    "data\\pool\\light\\",
    "data\\road\\light\\",
    "data\\rock\\model\\",
    "data\\stoneedging\\",
    "data\\stonepath\\",
    "data\\tree\\",
    "data\\tree2\\",
    "data\\shrub\\",
    "data\\shrub2\\",
    "data\\waterfall\\",
};

// Which thumbnail an item has: by its file kind, with pictures of the symbol, light-profile
// and style folders drawn as those.
bool PreviewKindOf(const std::string& item, PreviewKind& kind) {
  // Lower case makes the folder tests ignore case: a picture in "Data\Symbol\Plant\" is drawn as
  // kSymbol, the same picture in "data\rock\" as kPicture. The text is searched for anywhere in
  // the path, so a full path matches as well as a relative one.
  const std::string lower = platform::ToLowerCase(item);
  switch (GetFileKind(item)) {
    case kFileKindPicture:
      if (lower.find("data\\symbol\\") != std::string::npos)
        kind = PreviewKind::kSymbol;
      else if (lower.find("data\\light\\profile\\") != std::string::npos)
        kind = PreviewKind::kLightProfile;
      else if (lower.find("data\\sky\\style\\") != std::string::npos)
        kind = PreviewKind::kStyle;
      else
        kind = PreviewKind::kPicture;
      return true;
    case kFileKindModel:
    case kFileKindTree:
      kind = PreviewKind::kModel;
      return true;
    case kFileKindStyle:
      kind = PreviewKind::kStyle;
      return true;
    case kFileKindOutline:
      kind = PreviewKind::kOutline;
      return true;
    case kFileKindSymbol:
      kind = PreviewKind::kSymbol;
      return true;
    case kFileKindLight:
      kind = PreviewKind::kLightProfile;
      return true;
    // `kind` stays as the caller set it, so the result must be tested before `kind` is used.
    default:
      return false;
  }
}

}  // namespace

bool RunLibrarySweep(const LibrarySweep& sweep, DesignFile& design, Box3& bounds) {
  if (!PrepareTestScene(design)) return false;
  const std::vector<std::string> items = ListSweepItems(sweep);
  // The range starts as the whole list and stays so when the sweep names no dialog. An empty list
  // gives 0 to -1, which FillSweepScene answers with no objects.
  int first = 0;
  int last = static_cast<int>(items.size()) - 1;
  if (*sweep.dialogName) {
    CreateTestObjDlg dialog(sweep.dialogName, static_cast<uint32_t>(items.size()));
    if (dialog.DoModal() != platform::kIdOk) return false;
    first = dialog.startIndex;
    last = dialog.endIndex;
  }
  WaitCursor wait;
  const int added = FillSweepScene(design.scene(), sweep, items, first, last, &bounds);
  LogMessage("Library sweep %d: %d objects from %s", sweep.command, added, sweep.folders);
  return true;
}

// Reads just the first and last entries, so `seeds` must be in ascending number order, as
// NumberTreeSeeds returns it. Seeds titled 3, 7 and Elm are numbered 3, 7 and 8 and give "3 seeds,
// IDs 3 (3) to 8 (Elm)".
std::string DescribeSeedNumbers(const std::vector<NumberedSeed>& seeds) {
  if (seeds.empty()) return "The library has no tree seeds.";
  return StringPrintf("%zu seeds, IDs %d (%s) to %d (%s)", seeds.size(), seeds.front().number,
                      GetFileTitle(seeds.front().path).c_str(), seeds.back().number,
                      GetFileTitle(seeds.back().path).c_str());
}

bool RunTreeSeedSweep(const LibrarySweep& sweep, DesignFile& design, Box3& bounds) {
  if (!PrepareTestScene(design)) return false;
  const std::vector<NumberedSeed> seeds = NumberTreeSeeds(ListSweepItems(sweep));
  CreateTestHDPlantsDlg dialog(DescribeSeedNumbers(seeds));
  if (dialog.DoModal() != platform::kIdOk) return false;
  const int32_t start = dialog.startNumber;
  const int32_t end = dialog.endNumber;
  // The difference is taken in 64 bits, because typed numbers near both ends of the 32-bit range
  // would overflow an int32_t. Numbers 1 to 21 differ by 20 and pass without a question; 1 to 22
  // asks. An end below the start gives a negative difference, no question and no plants.
  if (int64_t{end} - start > kSeedRangeWarning &&
      platform::MessageBox(AppWin::Global(), GetResString(kSeedRangeWarningText),
                           GetResString(kSeedRangeCaptionText),
                           platform::kMbYesNo | platform::kMbIconWarning) != platform::kIdYes)
    return false;
  // The lot is enlarged after the last question, so declining the warning does not resize it.
  SpreadTestLot(design, kSeedSweepLotSize);
  WaitCursor wait;
  const int made = FillSeedSweep(design.scene(), seeds, start, end, &bounds);
  LogMessage("Library sweep %d: %d plants from %d of %zu seeds", sweep.command, made,
             CountSeedsInRange(seeds, start, end), seeds.size());
  return true;
}

// Gathers into one list across the matching folders. Without a resource table the list is empty,
// and the dialog then has no category to offer.
std::vector<std::string> CollectAccessoryCategories() {
  std::vector<std::string> categories;
  ResourceInfoTable* table = GetResourceInfoTable();
  if (!table) return categories;
  for (const ResourceInfoFolder& folder : table->folders) {
    if (folder.kind != kFileKindModel) continue;
    // The lower-case copy serves the prefix test alone; CollectCategories gets the folder as the
    // table spells it.
    const std::string path = platform::ToLowerCase(table->Text(folder.folder));
    if (!path.starts_with("data\\accessory\\")) continue;
    table->CollectCategories(table->Text(folder.folder), kFileKindModel, categories);
  }
  return categories;
}

bool RunAccessorySweep(const LibrarySweep& sweep, DesignFile& design, Box3& bounds) {
  if (!PrepareTestScene(design)) return false;
  std::vector<std::string> items = ListSweepItems(sweep);
  const std::vector<std::string> categories = CollectAccessoryCategories();
  // The dialog holds `items` by reference and filters it in place on OK. The item count must
  // therefore be read after DoModal, as the fill call below does; a count taken earlier could run
  // past the shortened list.
  CreateTestAccessoryDlg dialog(items, categories);
  if (dialog.DoModal() != platform::kIdOk) return false;
  SpreadTestLot(design);
  WaitCursor wait;
  const int added =
      FillSweepScene(design.scene(), sweep, items, 0, static_cast<int>(items.size()) - 1, &bounds);
  LogMessage("Library sweep %d: %d accessories", sweep.command, added);
  return true;
}

std::vector<std::string> ListTexturePreviewItems() {
  std::vector<std::string> items;
  for (const char* folder : kTextureFolders) AppendFiles(kFileKindPicture, folder, items);
  return items;
}

// Symbol folders are listed twice because they hold pictures as well as symbol files, and
// ListLibraryFiles takes one kind per call. The light profile folder is treated the same way.
std::vector<std::string> ListModelPreviewItems() {
  std::vector<std::string> items;
  for (const char* folder : {"data\\symbol\\plant\\", "data\\symbol\\other\\"}) {
    AppendFiles(kFileKindPicture, folder, items);
    AppendFiles(kFileKindSymbol, folder, items);
  }
  AppendFiles(kFileKindTree, "data\\hdplant\\", items);
  for (const char* folder : kModelFolders) AppendFiles(kFileKindModel, folder, items);
  AppendFiles(kFileKindPicture, "data\\light\\profile\\", items);
  AppendFiles(kFileKindLight, "data\\light\\profile\\", items);
  AppendFiles(kFileKindOutline, "data\\shape\\", items);
  return items;
}

// Works item by item: the old thumbnail file goes first, since the cache would otherwise have no
// reason to render. Items without a preview kind and those whose cache entry is marked failed are
// not counted, so the result can be lower than the list's size. Without a preview manager no file
// is deleted.
int RenderPreviews(const std::vector<std::string>& items) {
  PreviewMgr* previews = GetPreviewMgr();
  if (!previews) return 0;
  int rendered = 0;
  for (const std::string& item : items) {
    const std::string file = GetPreviewFilePath(item);
    if (!file.empty()) DeletePreviewFile(file);
    PreviewKind kind = PreviewKind::kPicture;
    if (PreviewKindOf(item, kind)) {
      // Without its file the cache renders the thumbnail again.
      std::unique_ptr<PreviewBitmap> bitmap = previews->GetBitmap(kind, item);
      if (!bitmap->entry().failed) ++rendered;
    }
    // Both caches are emptied after each item, so that a pass over the whole library does not pile
    // up loaded pictures and models. The bitmap has already gone out of scope here.
    previews->Purge();
    if (App* app = GetApp()) app->PurgeCaches();
  }
  return rendered;
}

void RenderAllTexturePreviews() {
  if (!AskOkCancel(GetResString(kTexturePreviewsAskText), GetResString(kTexturePreviewsTitle)))
    return;
  const std::vector<std::string> items = ListTexturePreviewItems();
  int rendered = 0;
  {
    // The inner block ends the wait cursor before the closing message opens.
    WaitCursor wait;
    rendered = RenderPreviews(items);
  }
  LogMessage("Texture previews: %d of %zu rendered", rendered, items.size());
  Inform(GetResString(kTexturePreviewsDoneText), GetResString(kTexturePreviewsTitle));
}

void RenderAllModelPreviews() {
  if (!AskOkCancel(GetResString(kModelPreviewsAskText), GetResString(kModelPreviewsTitle))) return;
  const std::vector<std::string> items = ListModelPreviewItems();
  int rendered = 0;
  {
    WaitCursor wait;
    rendered = RenderPreviews(items);
  }
  LogMessage("Model and symbol previews: %d of %zu rendered", rendered, items.size());
  Inform(GetResString(kModelPreviewsDoneText), GetResString(kModelPreviewsTitle));
}

void RunCrashTest(DesignFile& design) {
  if (platform::MessageBox(AppWin::Global(), GetResString(kCrashAskText),
                           GetResString(kCrashAskTitle),
                           platform::kMbYesNo | platform::kMbIconError) != platform::kIdYes)
    return;
  // Cancelling the save question also calls off the crash. It has to come before ReportFatalError,
  // which ends the program.
  if (!design.QuerySaveChanges(kCrashSaveChangesText)) return;
  ReportFatalError("CrashTest: Forcing a crash");
}

}  // namespace caldrix
