#include "objects/resourcedisplayname.h"

#include <gtest/gtest.h>

#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/filekinds.h"

namespace caldrix {
namespace {

// A folder of described models: display names, a "[#COMPANY]" manufacturer column and a
// product column.
class ResourceDisplayNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceInfoFolder& folder = table.folders.emplace_back();
    folder.folder = tags.Intern("data\\garden\\");
    folder.kind = GetFileKind("bench.cxm");
    for (const char* column : {"Filename", "Category", "Maker (Manufacturer)", "Product", "Finish"})
      folder.columns.push_back(tags.Intern(column));
    Add(folder, "bench", "Teak bench", {"[#COMPANY]Acme 2_", "T-100", "Oiled"});
    Add(folder, "pot", nullptr, {"[#COMPANY]Acme", "Pot P1", ""});
    Add(folder, "short", nullptr, {"[#COMPANY]Acme", "S-1"});
    Add(folder, "stool", "Stool", {"Acme", "S-1", ""});
    SetResourceInfoTable(&table);
  }
  void TearDown() override { SetResourceInfoTable(nullptr); }
  void Add(ResourceInfoFolder& folder, const char* name, const char* display,
           std::initializer_list<const char*> values) {
    ResourceInfo row;
    row.name = tags.Intern(name);
    row.displayName = display ? tags.Intern(display) : 0;
    for (const char* value : values) row.values.push_back(tags.Intern(value));
    folder.entries.push_back(row);
  }
  ResourceTags tags;
  ResourceInfoTable table{tags};
};

TEST_F(ResourceDisplayNameTest, NamesComeFromDisplayNameProductOrTitle) {
  struct Case {
    const char* path;
    const char* name;
    const char* manufacturer;
    const char* plain;
  };
  const Case cases[] = {
      {"data\\garden\\bench.cxm", "Teak bench", "Acme", "Teak bench"},
      // The product names an item without a display name; the plain name stays its title.
      {"data\\garden\\pot.cxm*0", "Pot P1", "Acme", "pot"},
      // Columns that do not match the values are not read.
      {"data\\garden\\short.cxm", "short", "", "short"},
      // A manufacturer without "[#COMPANY]" is no company.
      {"data\\garden\\stool.cxm", "Stool", "", "Stool"},
      // The old library's folder is looked through.
      {"data\\garden\\Obsolete\\cxm2014\\bench.cxm", "Teak bench", "Acme", "Teak bench"},
      {"data\\other\\bench.cxm", "bench", "", "bench"},
      {"*Barva 1,2,3", "*Barva 1,2,3", "", "*Barva 1,2,3"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string manufacturer = "x", plain = "x";
    EXPECT_EQ(GetResourceDisplayName(c.path, &manufacturer, &plain), c.name);
    EXPECT_EQ(manufacturer, c.manufacturer);
    EXPECT_EQ(plain, c.plain);
  }
}

}  // namespace
}  // namespace caldrix
