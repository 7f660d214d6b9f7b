/*
 * Tests the materials list from its compilation to its files and its dialog. Each ListedObject in
 * the scene adds an area line, CompileMaterialsList() joins equal lines and looks up their
 * descriptions and prices in a PriceList, and the writers put the list or the prices into UTF-16
 * files that the tests read back from a temporary folder. MergeIntoPriceList() goes the other way,
 * from edited lines to prices, and takes effect at the next compilation. The dialog test runs
 * inside modal handlers, with a message presenter that gives the answers.
 */
#include "materials/matlistdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/text/unitformat.h"
#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "materials/matlistwin.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "scene/scenefixture.h"
#include "support/tempdir.h"
#include "support/unprivileged.h"
#include "ui/checkbox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// Categories and captions of the lines (string numbers).
constexpr int32_t kOther = 6066;
constexpr int32_t kArea = 6072;

// An object that lists a paved area and a length of edging.
class ListedObject : public test::SceneTestObject {
 public:
  explicit ListedObject(const ObjectRef& handle) : SceneTestObject(handle, kPatioTypeId) {
    flags |= kCapMaterialsList;
  }
  // Each object gives 144 * 100 = 14400 square inches, so the fixture's two objects make one line
  // of 28800.
  void AddToMaterialList(MaterialList& list) override {
    list.AddMaterialListItem(*this, kOther, kArea, "data\\region\\paver_square.dds",
                             144.0f * 100.0f, kUnitArea, 0);
  }
};

class MatListDlgTest : public test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kPatioTypeId, &listedCreator_));
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
    // In 39 the bit of value 4 is set and that of value 8 is clear, the state the options test
    // later finds under the mask 12.
    settings_.ML_Options = 39;
    SetUnitSettings(UnitSettings{});
    for (int i = 0; i < 2; ++i)
      scene->AddObject(static_cast<Object*>(table.CreateObject(kPatioTypeId)));
  }
  void TearDown() override {
    SetAppProfile(nullptr);
    SceneTest::TearDown();
  }
  std::string PathOf(const std::string& name) const {
    return PortableFromNative(temp_.path() / name);
  }
  // Returns the text without its leading mark, which is why tests can compare from position 0; the
  // one that checks the mark reads the raw bytes.
  std::string Utf16File(const std::string& name) const {
    return test::TempDir::ReadUtf16(temp_.path() / name);
  }

  test::ProgramData data_;
  test::FakeUiHost app_;
  // Declared before profile_, so the profile is destroyed before the folder that holds its file.
  test::TempDir temp_;
  std::unique_ptr<platform::Profile> profile_;
  Settings settings_;
  test::TestCreatorOf<ListedObject> listedCreator_{kPatioTypeId};
};

TEST_F(MatListDlgTest, LinesTakeDescriptionsAndPricesFromThePriceList) {
  MaterialList list;
  PriceList prices;
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  // The two patios of one paver are one line of both areas.
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  const MaterialListItem& item = list.groups[0].items[0];
  // With no matching entry a line falls back to its key as description and to a price of 0.
  EXPECT_EQ(item.customDescription, item.key);
  EXPECT_EQ(item.unitPrice, 0.0);
  // An entry is category, key, description and price, the price as text; the first two are taken
  // from the line so that the entry matches it.
  prices.entries.push_back({list.groups[0].name, item.key, "Dlažba na terase", "2.50"});
  // Compiling into the same list replaces its lines, so the count stays at one, and item must not
  // be used after this.
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  const MaterialListItem& priced = list.groups[0].items[0];
  EXPECT_EQ(priced.customDescription, "Dlažba na terase");
  EXPECT_DOUBLE_EQ(priced.unitPrice, 2.5);
  // The quantity in display units (square metres here) times the unit price.
  EXPECT_NEAR(priced.total, ToDisplayUnits(kUnitArea, 2 * 14400.0f) * 2.5, 1e-9);
  // 28800 square inches are about 18.58 square metres, which makes about 46.45 at 2.5; with one
  // line the subtotal and the total are that same amount.
  EXPECT_DOUBLE_EQ(list.groups[0].subtotal, priced.total);
  EXPECT_DOUBLE_EQ(list.total, priced.total);
}

TEST_F(MatListDlgTest, PriceListFilesRoundTripBehindTheirHeader) {
  PriceList prices;
  prices.entries.push_back({"Landscaping - Other", "Area (Betonová dlažba)", "Dlažba", "12"});
  const std::string path = PathOf("ceník.lst");
  ASSERT_TRUE(WritePriceListFile(path, prices));
  EXPECT_EQ(Utf16File("ceník.lst").substr(0, 9), "Kategorie");
  PriceList back;
  ASSERT_TRUE(ReadPriceListFile(path, back));
  EXPECT_EQ(back.entries, prices.entries);
  EXPECT_FALSE(ReadPriceListFile(PathOf("missing.lst"), back));
}

TEST_F(MatListDlgTest, TheExportIsTabSeparatedAndEndsWithTheNote) {
  MaterialList list;
  PriceList prices;
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_TRUE(WriteMaterialListText(PathOf("seznam.txt"), list));
  const std::string text = Utf16File("seznam.txt");
  EXPECT_EQ(text.find(list.groups[0].name + "\tMnožství\tJednotková cena\tCena"),
            0u)
      << text;
  EXPECT_NE(text.find("Všechna množství jsou pouze hrubým odhadem"), std::string::npos);
}

TEST_F(MatListDlgTest, CancelPutsBackThePriceListAndOptionsKeepAPlantName) {
  PriceList prices;
  prices.entries.push_back({"a", "b", "c", "1"});
  PriceList other;
  other.entries.push_back({"x", "y", "z", "2"});
  ASSERT_TRUE(WritePriceListFile(PathOf("other.lst"), other));
  MatListDlg dialog(*scene, settings_, prices);
  std::vector<std::string> questions;
  // The first question is answered No and each later one Yes, which gives the two cancel attempts
  // different outcomes.
  SetMessagePresenter([&questions](MessageKind, const std::string& text) {
    questions.push_back(text);
    return questions.size() == 1 ? kAnswerNo : kAnswerYes;
  });
  kit::OnNextModal([&](platform::Dialog& d) {
    // The table over the whole list: one category of the one line of both patios.
    ASSERT_NE(dialog.window(), nullptr);
    EXPECT_TRUE(d.ItemWnd(MatListDlg::kPrintId)->IsEnabled());
    EXPECT_FALSE(dialog.list().modified);
    ASSERT_TRUE(dialog.LoadPricesFrom(PathOf("other.lst")));
    EXPECT_TRUE(dialog.list().modified);
    // The dialog works on the caller's own price list, so loading shows here at once; the later
    // Yes has to bring the old entries back.
    EXPECT_EQ(prices.entries, other.entries);
    kit::OnNextModal([&](platform::Dialog& options) {
      for (int id : {1233, 1234}) options.Item<Checkbox>(id)->SetChecked(false);
      options.SendCommand(platform::kIdOk);
    });
    d.SendCommand(MatListDlg::kOptionsId);
    // The options keep the flag: the loaded price list is still an edit.
    EXPECT_TRUE(dialog.list().modified);
    // Asked first, "No" keeps the dialog open; then "Yes".
    d.SendCommand(platform::kIdCancel);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(d.IsWindow());
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  // The presenter refers to the local questions, so it is removed before the test returns.
  SetMessagePresenter(nullptr);
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(prices.entries[0][0], "a");
  // Both boxes were cleared, yet the bit of value 4 is still set, so a plant name remains; unlike
  // the prices, the options survive the cancel, in the settings and in the profile.
  EXPECT_EQ(settings_.ML_Options & 12u, 4u);
  EXPECT_EQ(profile_->GetInt("Settings", "ML_Options", 0) & 12, 4);
}

// The export is UTF-16LE behind its mark, one CR LF per line and four tab-separated fields to
// a group title; a description's own tabs and line breaks never shift the fields.
TEST_F(MatListDlgTest, TheExportIsUtf16WithCrLfAndAFieldPerTab) {
  MaterialList list;
  PriceList prices;
  CompileMaterialsList(*scene, 1, prices, list);
  prices.SetPriceEntry(list.groups[0].name, list.groups[0].items[0].key, "Dlažba\tšedá\r\nhrubá",
                       2.0);
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_TRUE(WriteMaterialListText(PathOf("seznam.txt"), list));
  std::ifstream in(temp_.path() / "seznam.txt", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::string text = Utf16File("seznam.txt");
  std::vector<std::string> lines;
  // Only text closed by CR LF becomes a line, so an unterminated rest would escape the count; the
  // end of the text is checked for that below.
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(text.substr(start, end - start));
  ASSERT_EQ(lines.size(), 3u) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 3) << lines[i];
  // The tab, the CR and the LF each become one space, hence one before the second word and two
  // before the third.
  EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "Dlažba šedá  hrubá");
  // The estimate note keeps its own line feeds inside its one line.
  EXPECT_NE(lines[2].find('\n'), std::string::npos);
  EXPECT_EQ(lines[2].find('\r'), std::string::npos);
}

// A file that cannot be written is said so, and the call fails: a missing folder, a
// read-only target.
TEST_F(MatListDlgTest, WriteFailuresAreReported) {
  std::vector<std::string> messages;
  SetMessagePresenter([&messages](MessageKind, const std::string& text) {
    messages.push_back(text);
    return kAnswerOk;
  });
  MaterialList list;
  PriceList prices;
  prices.SetPriceEntry("Pool", "Water", "Voda", 1.0);
  CompileMaterialsList(*scene, 1, prices, list);
  const std::string missing = PathOf("nowhere/seznam.txt");
  EXPECT_FALSE(WriteMaterialListText(missing, list));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(WritePriceListFile(PathOf("nowhere/ceník.lst"), prices));
  EXPECT_EQ(messages.size(), 2u);
  // Written while the folder still allows it, so that the refused writes below have an existing
  // target.
  ASSERT_TRUE(WritePriceListFile(PathOf("locked.lst"), prices));
  std::filesystem::permissions(temp_.path() / "locked.lst", std::filesystem::perms::owner_read);
  // The folder loses its write right as well, so the file cannot be replaced by a new one under
  // its name.
  std::filesystem::permissions(
      temp_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const int code = test::RunUnprivileged([&] {
    const bool failed = !WritePriceListFile(PathOf("locked.lst"), prices) &&
                        !WriteMaterialListText(PathOf("locked.lst"), list);
    // The outcome is returned as a code: two messages from before and one for each refused write
    // make 4.
    return failed && messages.size() == 4u ? 0 : 1;
  });
  std::filesystem::permissions(temp_.path(), std::filesystem::perms::owner_all);
  std::filesystem::permissions(temp_.path() / "locked.lst", std::filesystem::perms::owner_all);
  // The lambda itself returns just 0 or 1; at 77 the result is not judged.
  if (code != 77) {
    EXPECT_EQ(code, 0);
  }
  SetMessagePresenter(nullptr);
  PriceList back;
  // The refused writes must have left the earlier contents whole.
  ASSERT_TRUE(ReadPriceListFile(PathOf("locked.lst"), back));
  EXPECT_EQ(back.entries, prices.entries);
}

// The lines' descriptions and prices go into the price list: new lines are added, known ones
// take the new values, and the next pricing finds them.
TEST_F(MatListDlgTest, MergingPutsTheLinesIntoThePriceList) {
  MaterialList list;
  PriceList prices;
  CompileMaterialsList(*scene, 1, prices, list);
  ASSERT_EQ(list.groups.size(), 1u);
  ASSERT_EQ(list.groups[0].items.size(), 1u);
  MaterialListItem& line = list.groups[0].items[0];
  line.customDescription = "Dlažba";
  line.unitPrice = 3.5;
  MergeIntoPriceList(prices, list);
  line.unitPrice = 4.0;
  // Same category and key, so the second merge updates the entry from 3.5 to 4.0 instead of adding
  // another.
  MergeIntoPriceList(prices, list);
  ASSERT_EQ(prices.entries.size(), 1u);
  CompileMaterialsList(*scene, 1, prices, list);
  EXPECT_EQ(list.groups[0].items[0].customDescription, "Dlažba");
  EXPECT_DOUBLE_EQ(list.groups[0].items[0].unitPrice, 4.0);
}

}  // namespace
}  // namespace caldrix
