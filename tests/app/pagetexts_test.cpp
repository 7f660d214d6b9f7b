// The captions of every property page the program builds are Czech: the templates of the
// creation tools and the lists of the objects themselves. Captions written in code (a literal
// given to a row, not a string-table number) slip past the string-table check; this one
// reads them where the panel reads them.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/programsession.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "app/programproplists.h"
#include "support/programtext.h"

namespace caldrix {
namespace {

// Items of the library that lists offer by their file or stored names, which designs and
// seeds refer to: they keep their names until the library is renamed with a path remap.
constexpr std::array<std::string_view, 4> kLibraryNames = {"Deck Style", "Railing Style", "Default",
                                                           "fence style"};

bool IsLibraryName(const std::string& text) {
  for (std::string_view name : kLibraryNames)
    if (text.starts_with(name)) return true;
  return false;
}

// The texts of a row that the panel shows: the value of a title, group, label or button row,
// the caption at the end of a number row's limits, the caption of a check box, and the items
// of a list. Paths and references ("#material", "data\...") are the program's, not words.
std::vector<std::string> ShownTexts(const Prop& prop) {
  std::vector<std::string> texts;
  switch (prop.type) {
    case Prop::kTitle:
    case Prop::kGroup:
    case Prop::kButton:
    case Prop::kToggle:
      texts.push_back(prop.value);
      break;
    case Prop::kFloat:
    case Prop::kRange: {
      const std::vector<std::string> limits = Prop::ParseList(prop.limits);
      if (!limits.empty()) texts.push_back(limits.back());
      break;
    }
    case Prop::kCheck:
    case Prop::kTriCheck:
    case Prop::kColor:
    case Prop::kTime:
      texts.push_back(prop.limits);
      break;
    case Prop::kListBox:
    case Prop::kListString:
    case Prop::kTabbar:
      for (const std::string& item : Prop::ParseList(prop.limits))
        if (!IsLibraryName(item)) texts.push_back(item);
      break;
    default:
      break;
  }
  std::erase_if(texts, [](const std::string& text) {
    return text.find('\\') != std::string::npos || text.find('#') != std::string::npos;
  });
  return texts;
}

void ExpectCzech(const std::vector<Prop>& props, const std::string& what) {
  for (const Prop& prop : props) {
    for (const std::string& text : ShownTexts(prop)) {
      const std::string faults = test::ProgramTextFaults(text);
      EXPECT_TRUE(faults.empty()) << what << " row " << prop.id << " \"" << text << "\":" << faults;
    }
  }
}

class PageTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testkit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  }
  void TearDown() override { platform::SetProgramFolder({}); }
};

TEST_F(PageTextsTest, EveryTemplateAndObjectPageIsCzech) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  const test::PropListCounts counts = test::VisitProgramPropLists(
      session, "page of ",
      [](const std::vector<Prop>& props, const std::string& what) { ExpectCzech(props, what); });
  EXPECT_GT(counts.templates, 50u);
  EXPECT_GT(counts.objectLists, 40u);
  session.Stop();
}

}  // namespace
}  // namespace caldrix
