/*
 * Checks how tab-separated .inf descriptions become a table that answers questions about a picture
 * or model file, and how one description is written back. The fixture puts files on disk, Start()
 * builds the file manager over them, and a load then fills the table. Its names, columns and
 * values are numbers from one ResourceTags, so a result can be read only with the tags it was made
 * with. Program descriptions come in with the load, while one in the user's Custom Data folder is
 * read from beside the file that is looked up.
 */
#include "objects/resourceinfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "objects/resourcetags.h"
#include "persist/dynfilemgr.h"
#include "persist/filekinds.h"
#include "persist/filemgrtestutil.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {
namespace {

// Gives the text as little-endian UTF-16 with its byte order mark, FF FE, in front. The low byte
// of each unit goes first, so the č of Lavičky, U+010D, is stored as 0D 01.
std::string Utf16File(const std::string& utf8) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : platform::Utf8ToUtf16(utf8)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// A program folder and user-data folder with a data-file stack over them, and an empty
// table. Files are put first; Start() then builds the stack (packages are found then).
class ResourceInfoTest : public test::FileLibrary {
 protected:
  // The global pointer is cleared before the manager is destroyed, since it was set from
  // files.get() and would otherwise point at a dead object. The folders' own teardown comes last,
  // after the manager over them is gone.
  void TearDown() override {
    SetSuperFileMgr(nullptr);
    files.reset();
    test::FileLibrary::TearDown();
  }
  void Start() {
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
  }
  void PutUser(const std::string& relative, const std::string& bytes) {
    WriteBytes(userNative() / "Custom Data" / relative, bytes);
  }
  std::string Text(int32_t tag) const { return tags.Name(tag); }
  std::vector<std::string> Texts(const std::vector<int32_t>& list) const {
    std::vector<std::string> texts;
    for (int32_t tag : list) texts.push_back(Text(tag));
    return texts;
  }
  // The value of `column` of the entry that describes `path`, or "<none>".
  std::string Value(std::string_view path, int32_t kind, std::string_view column) {
    const ResourceInfoFolder* folder = nullptr;
    const ResourceInfo* info = FindResourceInfo(table, path, kind, &folder);
    if (!info || !folder) return "<none>";
    const std::string* value = FindResourceInfoValue(table, *folder, *info, column);
    return value ? *value : "<none>";
  }

  std::unique_ptr<SuperFileMgr> files;
  ResourceTags tags;
  // Built from tags, which therefore has to be declared above it: members are initialised in the
  // order of their declaration.
  ResourceInfoTable table{tags};
};

TEST_F(ResourceInfoTest, TheLibraryTreeAnswersLookUps) {
  // Puts the awkward parts of the format into one file: quoted fields, a category list, a blank
  // line and a name in mixed case. DisplayName sits between two ordinary columns, so the values
  // after it move up by one place.
  Put("data/textures/textures.inf",
      "\"Filename\"\t\"Category\"\t\"Manufacturer\"\t\"DisplayName\"\t\"Product\"\r\n"
      "Oak.JPG\t\"Trees, Bark\"\tAcme\tOak bark\tX1\r\n"
      "\r\n"
      "hidden.jpg\tSecret, Trees\tAcme\tHidden\tX2\r\n"
      "stone_$T808080.jpg\tStone\tRockCo\tGrey stone\tS1\r\n");
  // A second description of the same folder and kind, with one more column.
  Put("data/textures/more.inf",
      "Filename\tCategory\tManufacturer\tProduct\tFinish\n"
      "birch.jpg\tTrees\tWoodCo\tB1\tMatt\n");
  // Read before everything else, although listed last.
  Put("data/zz/global_defines.inf", "DEFINE\tTrees\tStromy\nDEFINE\tX1\tModel X1\n");
  Put("data/zz/global_excludes.inf", "EXCLUDE\tSecret\n");
  Put("data/models/models.inf",
      Utf16File("Filename\tCategory\t_SnapToSurface\r\nBench.cxm\tLavičky\tW\r\n"));
  Start();
  LoadResourceInfo(table);

  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* oak =
      FindResourceInfo(table, program() + "DATA\\Textures\\OAK.jpg", kFileKindPicture, &folder);
  ASSERT_NE(oak, nullptr);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(Text(folder->folder), "data\\textures\\");
  // The columns of both files are joined. DisplayName is left out because the entry has its own
  // member for it, and Finish from more.inf goes to the end.
  EXPECT_EQ(
      Texts(folder->columns),
      (std::vector<std::string>{"Filename", "Category", "Manufacturer", "Product", "Finish"}));
  EXPECT_EQ(Text(oak->name), "oak");
  EXPECT_EQ(Text(oak->displayName), "Oak bark");
  // The list is split at the comma before definitions are applied, so Trees becomes Stromy
  // although the field as a whole reads "Trees, Bark".
  EXPECT_EQ(Texts(oak->categories), (std::vector<std::string>{"Stromy", "Bark"}));
  // Values start at the third column and skip the display name. Oak's row gives Acme and X1, and
  // the second is replaced through DEFINE X1.
  EXPECT_EQ(Texts(oak->values), (std::vector<std::string>{"Acme", "Model X1"}));
  EXPECT_FALSE(oak->excluded);
  // Entries sorted by name: birch, hidden, oak, stone_$t808080.
  ASSERT_EQ(folder->entries.size(), 4u);
  EXPECT_EQ(Text(folder->entries[0].name), "birch");

  struct Case {
    const char* path;
    int32_t kind;
    const char* column;
    const char* value;
  };
  // Column names match without regard to case, as finish shows. Category gives nothing because it
  // is kept in the entry's own list and not among the values.
  const Case cases[] = {
      {"data\\textures\\birch.jpg", kFileKindPicture, "finish", "Matt"},
      // The columns of oak's row stop short of "Finish": values are read only when they match.
      {"data\\textures\\oak.jpg", kFileKindPicture, "Finish", "<none>"},
      {"data\\textures\\birch.jpg", kFileKindPicture, "Category", "<none>"},
      {"data\\models\\bench.cxm", kFileKindModel, "_SnapToSurface", "W"},
      {"data\\textures\\bench.cxm", kFileKindModel, "_SnapToSurface", "<none>"},
      {"data\\textures\\oak.jpg", kFileKindModel, "Manufacturer", "<none>"},
      {"data\\textures\\maple.jpg", kFileKindPicture, "Manufacturer", "<none>"},
      {"", kFileKindPicture, "Manufacturer", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.path, c.kind, c.column), c.value) << c.path;

  // An excluded entry stays in the table and can be found, so code that wants it left out has to
  // look at the flag.
  const ResourceInfo* hidden = FindResourceInfo(table, "data\\textures\\hidden.jpg", 0);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(hidden->excluded);
  // No definition is applied to an excluded row.
  EXPECT_EQ(Texts(hidden->categories), (std::vector<std::string>{"Secret", "Trees"}));
  EXPECT_EQ(FindResourceInfoOfKinds(table, "data\\models\\bench.cxm", {0, 2}),
            FindResourceInfo(table, "data\\models\\bench.cxm", 2));
  EXPECT_EQ(Text(FindResourceInfo(table, "data\\models\\bench.cxm", 2)->categories[0]), "Lavičky");

  std::vector<std::string> categories = {"stone"};
  // Adds to the list it is given and skips texts already there without regard to case, so Stone is
  // not added beside stone. Birch and oak both give Stromy, which goes in once, and Secret from
  // the excluded row does not appear.
  table.CollectCategories("data\\textures\\", kFileKindPicture, categories);
  EXPECT_EQ(categories, (std::vector<std::string>{"stone", "Stromy", "Bark"}));

  // The tinted picture has no file, but the file stack now lists it.
  EXPECT_TRUE(files->Exists("data\\textures\\stone_$T808080.jpg"));
  EXPECT_FALSE(files->Exists("data\\textures\\oak_$T808080.jpg"));
}

// Each text goes into a folder of its own, as rows of one folder share an entry list, and is read
// into fresh tags and a fresh table, so a DEFINE or EXCLUDE of one case cannot reach the next.
TEST_F(ResourceInfoTest, RowsOfOneFileFollowItsHeader) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> categories;
    std::vector<std::string> values;
    const char* displayName;
    bool excluded;
  };
  // Expected values begin after the file name and the category. In the padded case a two-field row
  // under three columns still gives one value, the empty text, and in the excluded case v stays v
  // although a DEFINE turns it into w.
  const Case cases[] = {
      {"second column named DisplayName is the category column",
       "File\tDisplayName\tA\nx.jpg\tcat\tv\n",
       {"cat"},
       {"v"},
       "",
       false},
      {"display name from the third column on, not counted",
       "File\tCat\tDisplayName\tA\nx.jpg\tcat\tShown\tv\n",
       {"cat"},
       {"v"},
       "Shown",
       false},
      {"short row padded with empty values", "A\tB\tC\nx.jpg\tcat\n", {"cat"}, {""}, "", false},
      {"quoted category list", "A\tB\tC\nx.jpg\t\"a, b\"\tv\n", {"a", "b"}, {"v"}, "", false},
      {"define without value maps to the empty text",
       "DEFINE\tOld\nA\tB\tC\nx.jpg\tOld\tOld\n",
       {""},
       {""},
       "",
       false},
      {"defines apply to later lines only",
       "A\tB\tC\nDEFINE\tk\tv\nx.jpg\tk\tk\n",
       {"v"},
       {"v"},
       "",
       false},
      {"an excluded row keeps its texts",
       "EXCLUDE\tgone\nDEFINE\tv\tw\nA\tB\tC\nx.jpg\tgone\tv\n",
       {"gone"},
       {"v"},
       "",
       true},
      {"spaces and quotes around fields",
       "  A\t B \tC\n  \"x.jpg\" \t cat \t\" v \"\n",
       {"cat"},
       {"v"},
       "",
       false},
      {"directive names are case-free",
       "define\tk\tv\nA\tB\tC\nx.jpg\tk\tz\n",
       {"v"},
       {"z"},
       "",
       false},
  };
  int n = 0;
  for (const Case& c : cases) {
    Put("data/case" + std::to_string(n) + "/x.inf", c.text);
    ++n;
  }
  Start();
  n = 0;
  for (const Case& c : cases) {
    ResourceTags caseTags;
    ResourceInfoTable caseTable(caseTags);
    const std::string folder = "data\\case" + std::to_string(n++) + "\\";
    ASSERT_TRUE(ReadResourceInfoFile(caseTable, folder + "x.inf")) << c.name;
    const ResourceInfo* info = FindResourceInfo(caseTable, folder + "x.jpg", kFileKindPicture);
    ASSERT_NE(info, nullptr) << c.name;
    std::vector<std::string> categories;
    for (int32_t tag : info->categories) categories.push_back(caseTags.Name(tag));
    std::vector<std::string> values;
    for (int32_t tag : info->values) values.push_back(caseTags.Name(tag));
    EXPECT_EQ(categories, c.categories) << c.name;
    EXPECT_EQ(values, c.values) << c.name;
    EXPECT_EQ(caseTags.Name(info->displayName), c.displayName) << c.name;
    EXPECT_EQ(info->excluded, c.excluded) << c.name;
  }
}

TEST_F(ResourceInfoTest, BadFilesAreReportedAndSkipped) {
  Put("data/a/bad.inf", "DEFINE\tkept\tyes\nOnlyOneColumn\nx.jpg\tcat\n");
  // The first row has five fields under three columns: the two extra ones are dropped and the row
  // is kept. The second has an empty file name and is skipped, which leaves x and y.
  Put("data/b/extra.inf", "A\tB\tC\nx.jpg\tcat\tv\tw\textra\n\tnoname\tv\ny.jpg\tcat\tv\n");
  Start();
  LogCapture log;
  LoadResourceInfo(table);
  EXPECT_TRUE(log.Contains("Loading resource information..."));
  EXPECT_TRUE(log.Contains("Resource info file " + program() +
                           "data\\a\\bad.inf: invalid format (ignoring)"));
  EXPECT_TRUE(log.Contains("Warning: Error reading " + program() + "data\\a\\bad.inf"));
  EXPECT_TRUE(
      log.Contains("data\\b\\extra.inf: ignoring extra field in line 2 (fields=5, "
                   "expected=3)"));
  EXPECT_TRUE(log.Contains("Resource information loading complete."));
  // The definition read before the bad header stays; its rows are not read.
  ASSERT_EQ(table.defineNames.size(), 1u);
  EXPECT_EQ(Text(table.defineNames[0]), "kept");
  EXPECT_EQ(FindResourceInfo(table, "data\\a\\x.jpg", 0), nullptr);
  EXPECT_EQ(Value("data\\b\\x.jpg", 0, "C"), "v");
  EXPECT_NE(FindResourceInfo(table, "data\\b\\y.jpg", 0), nullptr);
  EXPECT_EQ(table.folders.front().entries.size(), 2u) << "the row without a file name is skipped";
  EXPECT_FALSE(ReadResourceInfoFile(table, "data\\missing.inf"));
}

// A line cut into pieces would show up twice: x would hold fewer than 5000 characters, and the
// rest of the line could count as a further row beside x and y.
TEST_F(ResourceInfoTest, LongLinesAreReadWhole) {
  const std::string longValue(5000, 'v');
  Put("data/long/x.inf", "A\tB\tC\nx.jpg\tcat\t" + longValue + "\ny.jpg\tcat\tshort\n");
  Start();
  ASSERT_TRUE(ReadResourceInfoFile(table, "data\\long\\x.inf"));
  EXPECT_EQ(Value("data\\long\\x.jpg", 0, "C"), longValue);
  EXPECT_EQ(Value("data\\long\\y.jpg", 0, "C"), "short");
  EXPECT_EQ(table.folders.front().entries.size(), 2u);
}

// The description beside a user file speaks for that file alone. Its row is used whatever file
// name it carries, here something else.jpg, and the category comes from the folder Shrubs instead
// of the row's Ignored. Had the DEFINE and EXCLUDE lines counted, rose would have the category
// Hijacked or be marked excluded.
TEST_F(ResourceInfoTest, UserFilesAreDescribedBesideThemAndCannotDefineOrExclude) {
  PutUser("Shrubs/rose.jpg", "picture");
  PutUser("Shrubs/rose.inf",
          "DEFINE\tShrubs\tHijacked\nEXCLUDE\tShrubs\n"
          "Filename\tCategory\tBotanical Name\nsomething else.jpg\tIgnored\tRosa\n");
  PutUser("Textures/rock_$T102030.jpg", "picture");
  // An empty file name is accepted here, unlike in a program description, where such a row is
  // skipped.
  PutUser("Textures/rock_$T102030.inf", "Filename\tCategory\tColour\n\tx\tred\n");
  Put("data/plants/plants.inf", "Filename\tCategory\tBotanical Name\nfern.jpg\tFerns\tFilix\n");
  Start();
  LoadResourceInfo(table);

  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* rose =
      FindResourceInfo(table, "Custom Data\\Shrubs\\rose.jpg", kFileKindPicture, &folder);
  ASSERT_NE(rose, nullptr);
  EXPECT_EQ(folder, &table.userFolder);
  EXPECT_EQ(Text(rose->name), "rose");
  EXPECT_EQ(Texts(rose->categories), (std::vector<std::string>{"Shrubs"}));
  EXPECT_FALSE(rose->excluded);
  EXPECT_EQ(Value(userData() + "Custom Data\\Shrubs\\rose.jpg", 0, "Botanical Name"), "Rosa");
  EXPECT_TRUE(table.defineNames.empty());
  EXPECT_TRUE(table.excludes.empty());
  // Not in the custom data, not described: nothing (and no file beside it is looked for).
  EXPECT_EQ(FindResourceInfo(table, "data\\other\\rose.jpg", 0), nullptr);
  EXPECT_EQ(FindResourceInfo(table, "Custom Data\\Shrubs\\tulip.jpg", 0), nullptr);
  // Begins with Custom Data but climbs out of it again, so it gives no entry.
  EXPECT_EQ(FindResourceInfo(table, "Custom Data\\Shrubs\\..\\..\\x\\rose.jpg", 0), nullptr);

  // Looked up again and again, the tinted user picture is registered once.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Value("Custom Data\\Textures\\rock_$T102030.jpg", 0, "Colour"), "red");
  }
  int registered = 0;
  for (const std::string& path : files->virtualNames().paths()) {
    // Adds one for each match, as the comparison gives a bool. The name is registered with its
    // full path though it was looked up by the short one.
    registered +=
        platform::EqualsNoCase(path, userData() + "Custom Data\\Textures\\rock_$T102030.jpg");
  }
  EXPECT_EQ(registered, 1);
}

// Only the last extension is replaced, so rosa.alba.jpg becomes rosa.alba.inf; a name without one
// gets .inf added.
TEST(ResourceInfoPath, IsTheFileNameWithTheDescriptionExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"Custom Data\\Plants\\rose.tga", "Custom Data\\Plants\\rose.inf"},
      {"Custom Data\\Plants\\rosa.alba.jpg", "Custom Data\\Plants\\rosa.alba.inf"},
      {"C:\\Users\\me\\fern", "C:\\Users\\me\\fern.inf"},
  };
  for (const auto& [file, info] : cases) EXPECT_EQ(ResourceInfoPathOf(file), info) << file;
}

// Nothing is loaded into the table, so the lookup has to fetch the description just written from
// beside the picture.
TEST_F(ResourceInfoTest, WrittenDescriptionsReadBackAsTheSameTexts) {
  PutUser("Plants/Růže.jpg", "picture");
  Start();
  ResourceInfoFolder written;
  // Five columns go with three values, since the first two, file name and category, are not
  // counted among the values.
  for (const char* column : {"Filename", "Category", "Botanical Name", "Zones", "Note"})
    written.columns.push_back(tags.Intern(column));
  ResourceInfo entry;
  entry.displayName = tags.Intern("Růže \"Gloria\"");
  for (const char* value : {"Rosa", "5-9", "line one\nline\ttwo\r"})
    entry.values.push_back(tags.Intern(value));
  written.entries.push_back(entry);

  // The writer names the description the way the reader looks for it.
  const std::string infPath = ResourceInfoPathOf("Custom Data\\Plants\\Růže.jpg");
  EXPECT_EQ(infPath, "Custom Data\\Plants\\Růže.inf");
  ASSERT_TRUE(WriteResourceInfo(table, infPath, written));
  const std::string bytes = ReadBytes(userNative() / "Custom Data" / "Plants" / "Růže.inf");
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));

  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* read =
      FindResourceInfo(table, "Custom Data\\Plants\\Růže.jpg", kFileKindPicture, &folder);
  ASSERT_NE(read, nullptr);
  // Tabs and line breaks separate fields and rows, so they come back as spaces, and the \r at the
  // end disappears. Double quotes come back as single ones.
  EXPECT_EQ(Texts(read->values), (std::vector<std::string>{"Rosa", "5-9", "line one line two"}));
  EXPECT_EQ(Text(read->displayName), "Růže 'Gloria'");
  EXPECT_EQ(Texts(folder->columns),
            (std::vector<std::string>{"Filename", "Category", "Botanical Name", "Zones", "Note"}));

  struct Refused {
    const char* name;
    ResourceInfoFolder folder;
  };
  // Each refused folder breaks one rule. After the pop, four columns leave room for two values
  // while the entry has three. The two-column folder has an entry without values, so its counts
  // agree and just the minimum of three columns is missed.
  ResourceInfoFolder twoEntries = written;
  twoEntries.entries.push_back(entry);
  ResourceInfoFolder mismatched = written;
  mismatched.columns.pop_back();
  ResourceInfoFolder tooFew;
  tooFew.columns = {tags.Intern("Filename"), tags.Intern("Category")};
  tooFew.entries.emplace_back();
  const Refused refused[] = {{"two entries", twoEntries},
                             {"columns do not match the values", mismatched},
                             {"fewer than three columns", tooFew},
                             {"no entry", ResourceInfoFolder{}}};
  for (const Refused& r : refused) {
    EXPECT_FALSE(WriteResourceInfo(table, "Custom Data\\Plants\\refused.inf", r.folder)) << r.name;
  }
  EXPECT_FALSE(std::filesystem::exists(userNative() / "Custom Data" / "Plants" / "refused.inf"));
}

}  // namespace
}  // namespace caldrix
