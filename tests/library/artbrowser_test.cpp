#include "library/artbrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "library/artcategories.h"
#include "library/artinfo.h"
#include "library/artthumbnails.h"
#include "library/previewtest.h"
#include "objects/resourcedisplayname.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/plantsearchfilter.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "ui/button.h"
#include "ui/longwork.h"
#include "ui/progressdlg.h"

namespace caldrix::test {

namespace {

// A small garden library: two described benches (one hidden by its description), a table
// with no description, a damaged picture, and the user's own folders beside it.
class ArtBrowserTest : public PreviewLibrary {
 protected:
  void SetUp() override {
    PreviewLibrary::SetUp();
    static const bool strings = LoadStringTable(CALDRIX_SOURCE_DIR);
    (void)strings;
    ArtBrowserStates().clear();
    for (const char* rc : {"dialog_4005.rc", "dialog_4434.rc"}) {
      Put(std::string("data/ui/resources/") + rc,
          TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/ui/resources/" + rc));
    }
    Put("data/garden/bench_teak.cxm", "model");
    Put("data/garden/bench_stone.cxm", "model");
    Put("data/garden/table.cxm", "model");
    Put("data/garden/hidden.cxm", "model");
    Put("data/garden/Květináč (2).cxm", "model");
    PutInf("data/garden/garden.inf",
           "EXCLUDE\tHidden\n"
           "Filename\tCategory\tDisplayName\tManufacturer\tProduct\tFinish\n"
           "bench_teak.cxm\tBenches\tTeak bench\t[#COMPANY]Acme_2\tT-100\tOiled\n"
           "bench_stone.cxm\tBenches|Stone\tStone bench\t\n"
           "hidden.cxm\tHidden\tHidden thing\t\n");
    RestartLibrary();
  }
  void TearDown() override {
    ArtBrowserStates().clear();
    PreviewLibrary::TearDown();
  }
  // Reads the descriptions again after files were added.
  void RestartLibrary() {
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    info = std::make_unique<ResourceInfoTable>(*tags);
    LoadResourceInfo(*info);
    SetResourceInfoTable(info.get());
  }
  // A file under the user's custom data folder ("/"-separated below it).
  std::filesystem::path PutCustom(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path file = userNative() / "Custom Data" / relative;
    WriteBytes(file, bytes);
    return file;
  }
  std::unique_ptr<ArtBrowser> Browser(int32_t context = 7, std::string current = {},
                                      std::string folders = "data\\garden\\") {
    return std::make_unique<ArtBrowser>(nullptr, std::vector<int32_t>{kFileKindModel}, current,
                                        ParseFolderList(folders), "Garden", context);
  }
  // UTF-16LE text with its byte-order mark, as the library's descriptions are written.
  static std::string Utf16File(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : platform::Utf8ToUtf16(text)) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  }
  static std::vector<std::string> Names(ArtBrowser& browser) {
    std::vector<std::string> paths, names;
    browser.GetItems(paths, names);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ArtBrowserTest, CategoriesFilterItemsAndNameThem) {
  PutCustom("garden/Trees/oak tree.cxm", "model");
  auto browser = Browser();
  browser->Rescan(false);
  struct Case {
    const char* category;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"All", {"Květináč (2)", "Stone bench", "Teak bench", "oak tree", "table"}},
      {"Benches", {"Teak bench"}},
      {"Benches|Stone", {"Stone bench"}},
      {"benches", {"Teak bench"}},            // categories compare without case
      {"garden", {"Květináč (2)", "table"}},  // undescribed: the folder's name
      {"Trees", {"oak tree"}},                // the user's own sub-folder
      {"Hidden", {}},                         // excluded everywhere
      {"Nowhere", {}},
  };
  for (const Case& c : cases) {
    browser->SetCategory(c.category);
    std::vector<std::string> expected = c.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(*browser), expected) << c.category;
  }
}

TEST_F(ArtBrowserTest, ScanMakesUserFoldersAndSkipsMissingFolders) {
  auto browser = Browser(7, {}, "data\\garden\\,data\\nothing here\\");
  const std::string custom = GetCustomDataFolder();
  EXPECT_EQ(browser->customFolder(), custom + "garden\\Custom\\");
  EXPECT_EQ(browser->favoritesFolder(), custom + "garden\\Favorites\\");
  EXPECT_TRUE(std::filesystem::is_directory(userNative() / "Custom Data/garden/Favorites"));
  EXPECT_EQ(browser->items().size(), 5u);

  auto empty = Browser(8, {}, "data\\missing\\");
  EXPECT_TRUE(empty->items().empty());
  EXPECT_TRUE(Names(*empty).empty());
}

TEST_F(ArtBrowserTest, FavouritesListExistingTargetsOnly) {
  auto browser = Browser();
  browser->AddToFavorites("data\\garden\\bench_teak.cxm");
  browser->AddToFavorites(GetFullDataPath("data\\garden\\table.cxm"));
  const std::string fav = browser->GetFavoriteFileName("data\\garden\\bench_teak.cxm");
  EXPECT_EQ(GetFileNameOfPath(fav), "bench_teak_cxm.fav");
  // UTF-16 with its mark, one CR LF line of the relative path.
  const std::string bytes =
      ReadBytes(userNative() / "Custom Data/garden/Favorites/bench_teak_cxm.fav");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));

  // An 8-bit favourite is read too; garbage, an empty file and a dangling one are skipped.
  PutCustom("garden/Favorites/stone_cxm.fav", "data\\garden\\bench_stone.cxm\r\n");
  PutCustom("garden/Favorites/junk_cxm.fav", std::string("\xFF\xFE\x00\xD8\x41", 5));
  PutCustom("garden/Favorites/empty_cxm.fav", "");
  PutCustom("garden/Favorites/gone_cxm.fav", "data\\garden\\gone.cxm\r\n");
  PutCustom("garden/Favorites/hidden_cxm.fav", "data\\garden\\hidden.cxm\r\n");
  RestartLibrary();
  browser->SetCategory(ArtBrowser::kCategoryFavorites);
  EXPECT_EQ(Names(*browser), (std::vector<std::string>{"Stone bench", "Teak bench", "table"}));

  std::filesystem::remove(programNative() / "data/garden/table.cxm");
  RestartLibrary();
  EXPECT_EQ(Names(*browser), (std::vector<std::string>{"Stone bench", "Teak bench"}));
}

TEST_F(ArtBrowserTest, SearchMatchesDisplayNameOrFileTitle) {
  auto browser = Browser();
  browser->SetCategory(ArtBrowser::kCategorySearch);
  EXPECT_EQ(Names(*browser).size(), 4u);  // an empty search lists everything
  browser->state().searchText = "BENCH";
  EXPECT_EQ(Names(*browser), (std::vector<std::string>{"Stone bench", "Teak bench"}));
  browser->state().searchText = "tab";
  EXPECT_EQ(Names(*browser), (std::vector<std::string>{"table"}));
  browser->state().searchText = "květ";
  EXPECT_EQ(Names(*browser), (std::vector<std::string>{"Květináč (2)"}));
}

TEST_F(ArtBrowserTest, StateIsKeptPerContext) {
  {
    auto browser = Browser(7, "data\\garden\\bench_teak.cxm");
    EXPECT_EQ(browser->category(), "Benches");  // the current item's first category
    browser->SetCategory("garden");
  }
  EXPECT_EQ(Browser(7)->category(), "garden");
  EXPECT_EQ(Browser(9)->category(), "All");
  // A current item with texture parameters is cut before them.
  EXPECT_EQ(Browser(10, "data\\garden\\table.cxm*0*C")->currentItem(), "data\\garden\\table.cxm");
}

TEST_F(ArtBrowserTest, PlantBrowserListsPicturesOfThePlantFolders) {
  PutPicture("data/plant_picture/rose.dds");
  PutPicture("data/plant_picture3/tulip.dds");
  Put("data/plant_picture/rose.cxm", "model");
  RestartLibrary();
  ArtBrowser browser(nullptr, {kFileKindPicture}, {}, {"data\\plant_picture\\", "data\\garden\\"},
                     "Plants", 11);
  EXPECT_TRUE(browser.plantBrowser());
  EXPECT_EQ(browser.kinds(), std::vector<int32_t>{kFileKindPicture});
  EXPECT_EQ(Names(browser), (std::vector<std::string>{"rose", "tulip"}));
  browser.SetCategory(ArtBrowser::kCategoryUsed);
  EXPECT_TRUE(Names(browser).empty());  // no design uses them
  // A chooser of models on the same folders lists the models.
  ArtBrowser models(nullptr, {kFileKindModel}, {}, {"data\\plant_picture\\"}, "Plants", 14);
  EXPECT_FALSE(models.plantBrowser());
  EXPECT_EQ(Names(models), std::vector<std::string>{"rose"});
  // A chooser of models and pictures on the plant folders lists both from its own folders.
  Put("data/plant/oak.cxm", "model");
  RestartLibrary();
  ArtBrowser both(nullptr, {kFileKindModel, kFileKindPicture}, {},
                  {"data\\plant\\", "data\\plant_picture\\"}, "Plants", 15);
  EXPECT_FALSE(both.plantBrowser());
  EXPECT_EQ(both.kinds(), (std::vector<int32_t>{kFileKindModel, kFileKindPicture}));
  EXPECT_EQ(Names(both), (std::vector<std::string>{"oak", "rose", "rose"}));
}

TEST_F(ArtBrowserTest, MaterialBrowserAddsTheOtherMaterialFolders) {
  PutPicture("data/region/gravel.dds");
  PutPicture("data/terrain/grass.dds");
  RestartLibrary();
  ArtBrowser narrow(nullptr, {kFileKindPicture}, {}, {"#material", "data\\region\\"}, "M", 20);
  EXPECT_TRUE(narrow.materialBrowser());
  EXPECT_FALSE(narrow.showAllMaterials());
  EXPECT_EQ(Names(narrow), std::vector<std::string>{"gravel"});
  ArtBrowser wide(nullptr, {kFileKindPicture}, "data\\terrain\\grass.dds",
                  {"#material", "data\\region\\"}, "M", 21);
  EXPECT_TRUE(wide.showAllMaterials());
  EXPECT_EQ(wide.category(), "terrain");  // the current item's category
  wide.SetCategory("All");
  EXPECT_EQ(Names(wide), (std::vector<std::string>{"grass", "gravel"}));
}

TEST(ArtCategoriesOrder, ParentsComeFirstAndCompaniesLast) {
  EXPECT_EQ(
      OrderCategories({"Trees|Conifers", "[#COMPANY]Acme", "Shrubs", "beds"}),
      (std::vector<std::string>{"beds", "Shrubs", "Trees", "Trees|Conifers", "[#COMPANY]Acme"}));
  EXPECT_EQ(OrderCategories({"A|B|C"}), (std::vector<std::string>{"A", "A|B", "A|B|C"}));
}

TEST(ArtThumbnailsOrder, NamesSortNaturally) {
  const std::vector<std::string> names = {"Rose 10", "'Rose 2", "rose 3", "(Aster)"};
  std::vector<std::string> sorted;
  for (int i : NaturalOrder(names)) sorted.push_back(names[static_cast<size_t>(i)]);
  EXPECT_EQ(sorted, (std::vector<std::string>{"(Aster)", "'Rose 2", "rose 3", "Rose 10"}));
}

TEST(ArtInfoLinks, CodesAreFilledFromRows) {
  const std::vector<std::string> labels = {"Botanical Name", "_Code", "Website"};
  const std::vector<std::string> values = {"Rosa canina", "RC-12", ""};
  std::string shown;
  EXPECT_EQ(ResolveLinkCodes("Catalogue,https://example.org/<bot>?id=<_code>&x=<bot>", labels,
                             values, &shown),
            "https://example.org/Rosa canina?id=RC-12&x=Rosa canina");
  EXPECT_EQ(shown, "Catalogue");
  EXPECT_EQ(ResolveLinkCodes("https://example.org/<nothing>/a", labels, values, &shown),
            "https://example.org//a");
  EXPECT_EQ(shown, "https://example.org/<nothing>/a");
}

// The browser's window: categories, grid and information from the same scan.
TEST_F(ArtBrowserTest, WindowShowsCategoriesGridAndInformation) {
  // A damaged picture among the items loads no preview and breaks nothing.
  Put("data/garden/broken.dds", "not a picture at all");
  RestartLibrary();
  ArtBrowser browser(nullptr, {kFileKindModel, kFileKindPicture}, "data\\garden\\bench_teak.cxm",
                     {"data\\garden\\"}, "Garden", 30);
  platform::testkit::App();
  ASSERT_TRUE(browser.Create(nullptr));
  ASSERT_NE(browser.categories(), nullptr);
  const std::vector<std::string>& keys = browser.categories()->keys();
  // The library's categories, then the user's folders (the favourites folder is always
  // there), then the fixed ones.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"Benches", "Benches|Stone", "Favorites", "All", "Search"}));
  ArtThumbnails* grid = browser.grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->names(), std::vector<std::string>{"Teak bench"});
  EXPECT_EQ(grid->selection(), 0);
  EXPECT_EQ(browser.info()->title(), "Teak bench");

  browser.SetCategory("All");
  EXPECT_EQ(grid->names(), (std::vector<std::string>{"broken", "Květináč (2)", "Stone bench",
                                                     "table", "Teak bench"}));
  grid->LoadAllPreviews();
  EXPECT_EQ(grid->selection(), 4);  // the current item stays chosen
  grid->Select(0);
  EXPECT_EQ(browser.currentItem(), MakeRelativeDataPath(grid->paths()[0]));
  EXPECT_TRUE(grid->MoveSelection(0x27));  // right
  EXPECT_FALSE(grid->MoveSelection(0x25 + 100));
  EXPECT_EQ(grid->selection(), 1);
  EXPECT_TRUE(grid->MoveSelection(0x21));  // page up clamps to the first item
  EXPECT_EQ(grid->selection(), 0);
  EXPECT_FALSE(grid->MoveSelection(0x21));  // and goes no further
  // Items outside the custom data offer only "add to favourites".
  EXPECT_EQ(grid->MenuCommands(0), std::vector<int>{ArtThumbnails::kAddFavorite});
  browser.Destroy();
}

TEST_F(ArtBrowserTest, DisplayNamesComeFromTheDescriptions) {
  std::string manufacturer;
  EXPECT_EQ(GetResourceDisplayName("data\\garden\\bench_teak.cxm", &manufacturer), "Teak bench");
  EXPECT_EQ(manufacturer, "Acme");
  EXPECT_EQ(GetResourceDisplayName("data\\garden\\table.cxm*0*C", &manufacturer), "table");
  EXPECT_EQ(manufacturer, "");
  EXPECT_EQ(GetResourceDisplayName(""), "");
}

// A plant picture whose description row is short: the missing columns count as empty.
TEST_F(ArtBrowserTest, ShortPlantRowsArePadded) {
  PutPicture("data/plant_picture/rose.dds");
  PutInf("data/plant_picture/plants.inf",
         Utf16File("Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\tMatureHeight\n"
                   "rose.dds\tKeře\tRůže\tRosa\n"));
  RestartLibrary();
  platform::testkit::App();
  ArtBrowser browser(nullptr, {kFileKindPicture}, "data\\plant_picture\\rose.dds",
                     {"data\\plant_picture\\"}, "Plants", 12);
  ASSERT_TRUE(browser.Create(nullptr));
  EXPECT_EQ(browser.category(), "Keře");
  EXPECT_EQ(browser.grid()->names(), std::vector<std::string>{"Růže"});
  // The plant kind is shown by its longer name.
  EXPECT_EQ(browser.info()->values(), (std::vector<std::string>{"Rosa", "Keře a křoviny"}));
  browser.Destroy();
}

// Renaming and deleting the user's own items: a taken name is refused with its message and
// the edit opens again; the description moves with the item; a deletion asks first.
TEST_F(ArtBrowserTest, UserItemsAreRenamedAndDeleted) {
  PutCustom("garden/Trees/oak.cxm", "model");
  PutCustom("garden/Trees/oak.inf", Utf16File("Filename\tCategory\tDisplayName\n\t\tDub\n"));
  PutCustom("garden/Trees/elm.cxm", "model");
  RestartLibrary();
  std::vector<std::string> messages;
  int answer = kAnswerYes;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    messages.push_back(text);
    return answer;
  });
  platform::testkit::App();
  const std::string oak = GetCustomDataFolder() + "garden\\Trees\\oak.cxm";
  ArtBrowser browser(nullptr, {kFileKindModel}, oak, {"data\\garden\\"}, "Garden", 13);
  ASSERT_TRUE(browser.Create(nullptr));
  ArtThumbnails* grid = browser.grid();
  ASSERT_EQ(grid->selection() >= 0, true);
  EXPECT_EQ(grid->MenuCommands(grid->selection()),
            (std::vector<int>{ArtThumbnails::kDelete, ArtThumbnails::kRename,
                              ArtThumbnails::kAddFavorite}));

  grid->OnRenameEnd(ArtThumbnails::kRenameEditId, "ELM", true);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("již existuje"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(userNative() / "Custom Data/garden/Trees/oak.cxm"));

  grid->OnRenameEnd(ArtThumbnails::kRenameEditId, "  Oak  ", true);  // only the case differs
  EXPECT_TRUE(std::filesystem::exists(userNative() / "Custom Data/garden/Trees/oak.cxm"));

  grid->OnRenameEnd(ArtThumbnails::kRenameEditId, "dub letní", true);
  const std::filesystem::path renamed = userNative() / "Custom Data/garden/Trees/dub letní.cxm";
  EXPECT_TRUE(std::filesystem::exists(renamed));
  EXPECT_TRUE(std::filesystem::exists(userNative() / "Custom Data/garden/Trees/dub letní.inf"));
  EXPECT_FALSE(std::filesystem::exists(userNative() / "Custom Data/garden/Trees/oak.cxm"));
  EXPECT_EQ(GetFileTitle(browser.currentItem()), "dub letní");

  answer = kAnswerNo;
  grid->RunCommand(ArtThumbnails::kDelete);
  EXPECT_TRUE(std::filesystem::exists(renamed));
  answer = kAnswerYes;
  grid->RunCommand(ArtThumbnails::kDelete);
  EXPECT_FALSE(std::filesystem::exists(renamed));
  EXPECT_FALSE(std::filesystem::exists(userNative() / "Custom Data/garden/Trees/dub letní.inf"));
  EXPECT_EQ(browser.currentItem(), "");
  browser.Destroy();
  SetMessagePresenter(nullptr);
}

// A description's web link opens only as a web address: a library or a design package could
// name a program or a file there.
TEST_F(ArtBrowserTest, LinksOpenOnlyWebAddresses) {
  Put("data/links/a.cxm", "model");
  PutInf("data/links/links.inf",
         "Filename\tCategory\tProduct Website\n"
         "a.cxm\tLinks\tKatalog,file:///etc/passwd\n");
  RestartLibrary();
  platform::testkit::App();
  ArtBrowser browser(nullptr, {kFileKindModel}, "data\\links\\a.cxm", {"data\\links\\"}, "L", 15);
  ASSERT_TRUE(browser.Create(nullptr));
  ArtInfo* info = browser.info();
  EXPECT_EQ(info->labels(), std::vector<std::string>{"Product Website:"});
  EXPECT_EQ(info->values(), std::vector<std::string>{"Katalog"});
  EXPECT_EQ(info->linkRow(), 0);
  EXPECT_EQ(info->linkUrl(), "file:///etc/passwd");
  EXPECT_FALSE(info->OpenLink());
  browser.Destroy();
}

TEST_F(ArtBrowserTest, AChooserOfPlantModelsSearchesByThePlantCriteria) {
  Put("data/plant/rose.cxm", "model");
  Put("data/plant/oak.cxm", "model");
  PutInf("data/plant/plants.inf", Utf16File("Filename\tCategory\tDisplayName\tBotanical\tZones\n"
                                            "rose.cxm\tKeře\tRůže\tRosa canina\t4,5\n"
                                            "oak.cxm\tStromy\tDub\tQuercus robur\t5,6\n"));
  RestartLibrary();
  Settings settings;  // holds the program's plant search criteria
  settings.PlantSearchFilter->botanicalName = "QUERCUS";
  auto plants = Browser(12, {}, "data\\plant\\");
  EXPECT_TRUE(plants->searchesPlants());
  EXPECT_FALSE(plants->plantBrowser()) << "models, not the picture browser";
  plants->SetCategory(ArtBrowser::kCategorySearch);
  EXPECT_EQ(Names(*plants), std::vector<std::string>{"Dub"});
  settings.PlantSearchFilter->botanicalName.clear();
  settings.PlantSearchFilter->zones.fill(false);
  settings.PlantSearchFilter->zones[3] = true;  // zone 4
  settings.PlantSearchFilter->allZones = false;
  EXPECT_EQ(Names(*plants), std::vector<std::string>{"Růže"});
  // Other choosers keep the text search.
  EXPECT_FALSE(Browser(13)->searchesPlants());
}

// Previews that take long to render (trees grown for them) show the progress window with its
// Cancel; once cancelled, the grid renders no further preview until it lists other items.
TEST_F(ArtBrowserTest, CancellingSlowPreviewsLeavesTheRestUnrendered) {
  namespace kit = platform::testkit;
  Put("data/ui/resources/dialog_4057.rc",
      TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/ui/resources/dialog_4057.rc"));
  RestartLibrary();
  kit::TestClock clock;
  int rendered = 0;
  bool cancelSeen = false;
  previews->SetRenderer(PreviewKind::kModel, [&](const PreviewRequest&) {
    ++rendered;
    // The grid's timer falls due inside, as it would while the progress window pumps.
    kit::AdvanceClock(LongWork::kProgressAfterMs + ArtThumbnails::kTimerMs);
    if (LongWork* work = LongWork::Current(); work && rendered == 1) {
      work->Step(0, 0, "Roste strom");
      if (ProgressDlg* progress = work->Progress()) {
        cancelSeen = progress->cancelButton()->IsVisible();
        kit::ShowActive(*progress);
        Button& cancel = *progress->cancelButton();
        kit::Click(cancel, kit::Centre(cancel.ClientRect()));
      }
    }
    return platform::Image();
  });
  ArtBrowser browser(nullptr, {kFileKindModel}, "", {"data\\garden\\"}, "Garden", 30);
  kit::App();
  ASSERT_TRUE(browser.Create(nullptr));
  browser.SetCategory("All");
  ArtThumbnails* grid = browser.grid();
  ASSERT_NE(grid, nullptr);
  ASSERT_GE(grid->paths().size(), 3u);
  kit::AdvanceClock(ArtThumbnails::kTimerMs);
  EXPECT_TRUE(cancelSeen) << "the previews can stop: their progress window has Cancel";
  EXPECT_EQ(rendered, 1);
  EXPECT_TRUE(grid->PreviewsStopped());
  // The renderer moved the clock past the timer's next turn.
  kit::AdvanceClock(2 * LongWork::kProgressAfterMs);
  EXPECT_EQ(rendered, 1) << "no preview is rendered after Cancel";
  EXPECT_EQ(grid->LoadedCount(), 1);
  // Another listing loads its previews again.
  browser.SetCategory("Benches");
  EXPECT_FALSE(grid->PreviewsStopped());
  kit::AdvanceClock(ArtThumbnails::kTimerMs);
  EXPECT_EQ(grid->LoadedCount(), static_cast<int>(grid->paths().size()));
  browser.Destroy();
}

}  // namespace

}  // namespace caldrix::test
