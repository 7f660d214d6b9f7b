// The program's own help: every tool of the tool table, every page of every kind (over
// objects and over a creation tool's template) and every button tip's help link names a topic
// whose page the installed help holds, at the address the help buttons open; and the pages'
// links between each other lead to pages that are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/helptopics.h"
#include "app/programsession.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "panels/creationpages.h"
#include "panels/propdlg.h"
#include "persist/datapaths.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "ui/tooltip.h"
#include "view/tools/createtool.h"
#include "view/tools/toolmgr.h"

namespace caldrix {
namespace {

// The commands of the palette's creation tools.
constexpr int kFirstPaletteCommand = 1500;
constexpr int kLastPaletteCommand = 1670;

class HelpPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testkit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  }
  void TearDown() override {
    session.Stop();
    platform::SetProgramFolder({});
  }

  // Where the help of `topic` opens: the page of the installed help folder.
  static std::string PageOf(int topic) {
    return GetFullDataPath(GetHelpTopicPage(topic, GetInstallation().PhotoHelpWebsite));
  }
  // A fault message when `topic`, named by `who`, has no page of its own in the help.
  static std::string MissingPage(int topic, const std::string& who) {
    const auto& table = HelpTopicTable();
    if (topic <= 0 || topic >= kHelpTopicCount || table[topic].empty())
      return who + " names topic " + std::to_string(topic) + ", which has no page";
    if (PortablePathKind(PageOf(topic)) != platform::PathKind::kFile)
      return who + " names topic " + std::to_string(topic) + ": " + std::string(table[topic]) +
             ".html is not in the help";
    return {};
  }

  ProgramSession session;
};

TEST_F(HelpPagesTest, TheHelpIsInstalledAndItsStartPageIsThere) {
  const std::string& folder = GetInstallation().PhotoHelpWebsite;
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.compare(0, 4, "http"), 0) << "the help is the program's own, not a website";
  EXPECT_EQ(PortablePathKind(PageOf(0)), platform::PathKind::kFile) << PageOf(0);
}

TEST_F(HelpPagesTest, EveryToolAndPageNamesATopicThatTheHelpHolds) {
  std::vector<std::string> faults;
  auto check = [&faults](int topic, const std::string& who) {
    if (std::string fault = MissingPage(topic, who); !fault.empty()) faults.push_back(fault);
  };
  ObjectTable& objects = session.objects();
  // The tools, with the topic F1 opens for them: a tool of the palette opens how to use it;
  // another without a topic of its own (0) leaves F1 to its page, checked below.
  auto* tools = dynamic_cast<ToolMgr*>(objects.CreateObject(kToolMgrTypeId));
  ASSERT_NE(tools, nullptr);
  int toolsChecked = 0;
  for (int index = 0; index < ToolMgr::kToolCount; ++index) {
    Tool* tool = HasToolFactory(index) ? tools->tool(index) : nullptr;
    if (!tool) continue;
    ++toolsChecked;
    const int command = tool->GetCommandId();
    int topic = ToolHelpTopic(tool->GetHelpTopic(), command);
    const std::string who =
        "tool " + std::to_string(index) + " (command " + std::to_string(command) + ")";
    if (topic != 0) check(topic, who);
    if (command < kFirstPaletteCommand || command > kLastPaletteCommand) continue;
    // A tool of the palette without a topic leaves F1 to its page over its settings: that
    // page must say how to use the tool, not only what the panel is.
    if (auto* creation = dynamic_cast<CreateTool*>(tool); creation && topic == 0) {
      topic = MakeCreationPage(&creation->GetDefaultProps(), creation->GetObjectTypeId())
                  ->GetHelpTopic();
    }
    if (topic == 0 || topic == PropDlg::kDefaultHelpTopic)
      faults.push_back(who + " of the palette opens no page about itself");
  }
  EXPECT_GT(toolsChecked, 60);
  // The creation tools' pages, over their templates.
  for (const PropTemplateRecord& record : GetPropTemplateTable()) {
    if (!record.props) continue;
    std::unique_ptr<PropDlg> page = MakeCreationPage(record.props, record.typeId);
    check(page->GetHelpTopic(), "the creation page of kind " + std::to_string(record.typeId));
  }
  // Every kind's page over an object of it; a kind without a page of its own shows the
  // plain panel.
  for (int32_t type = 1; type <= kTypeCount; ++type) {
    auto* object = dynamic_cast<Object*>(objects.CreateObject(type));
    if (!object) continue;
    std::unique_ptr<PropDlg> page(object->CreatePropDlg({object}));
    if (!page) page = std::make_unique<PropDlg>();
    check(page->GetHelpTopic(), std::string("the page of ") + object->GetTypeName());
    page.reset();
    objects.QueueDelete(object);
  }
  // The help links of the buttons' tips ("more help").
  constexpr int kLastCommand = 65535;
  for (int command = 1; command <= kLastCommand; ++command) {
    const ToolTipText* tip = FindToolTipText(command);
    if (tip && tip->helpTopic != 0)
      check(tip->helpTopic, "the tip of command " + std::to_string(command));
  }
  objects.QueueDelete(tools);
  objects.FlushDeletes();
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST_F(HelpPagesTest, LinksBetweenThePagesLeadToPagesThatAreThere) {
  const std::optional<std::filesystem::path> start = NativeFromPortable(PageOf(0));
  ASSERT_TRUE(start.has_value());
  const std::filesystem::path folder = start->parent_path();
  const std::regex link("href=\"([^\"#:]+)(#[^\"]*)?\"");
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    EXPECT_NE(html.find("<html lang=\"cs\">"), std::string::npos) << entry.path();
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1];
      EXPECT_TRUE(std::filesystem::is_regular_file(folder / target))
          << entry.path().filename() << " links to " << target;
    }
  }
  EXPECT_GT(pages, 1);
}

}  // namespace
}  // namespace caldrix
