#include "app/appwin.h"

#include "app/aboutbox.h"
#include "app/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/appclock.h"
#include "app/devtools/uitestrecorder.h"
#include "app/filecommands.h"
#include "app/framelayout.h"
#include "app/messagepump.h"
#include "app/printplantofile.h"
#include "app/proppanelframe.h"
#include "foundation/log.h"
#include "foundation/math/float4.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "objects/undolist.h"
#include "panels/grsettings.h"
#include "panels/photoprogramsettings.h"
#include "panels/propdlg.h"
#include "panels/texturewindow.h"
#include "panels/uicontrol.h"
#include "panels/uifloat.h"
#include "panels/uifloatedit.h"
#include "panels/uilistbox.h"
#include "panels/uislider.h"
#include "panels/uitexture.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/fileutils.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "photo/backpicture.h"
#include "photo/designwizard.h"
#include "photo/photobackdlg.h"
#include "photo/photodesign.h"
#include "photo/photodesigncommand.h"
#include "photo/photodesignedit.h"
#include "photo/photoenvironmentsettings.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/dialogids.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/filedialog.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/glcontext.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/modalscript.h"
#include "platform/pdfdocument.h"
#include "platform/profile.h"
#include "platform/screen.h"
#include "platform/systemdialogs.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"
#include "scene/scenehost.h"
#include "support/tempdir.h"
#include "pools/pool.h"
#include "terrain/region.h"
#include "terrain/terrain.h"
#include "ui/basedialog.h"
#include "ui/bitmapcombobox.h"
#include "ui/dpiscale.h"
#include "ui/helpbar.h"
#include "ui/maintools.h"
#include "ui/tabbar.h"
#include "ui/toolbar.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"
#include "ui/wizarddialog.h"
#include "view/fovdlg.h"
#include "view/navwheel.h"
#include "view/navwheelsprites.h"
#include "view/persptoolbar.h"
#include "view/snap/snapsettings.h"
#include "view/tools/tool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewport.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// Select-and-move and its point-editing twin, which the tool library does not build yet.
class StandInTool : public Tool {
 public:
  StandInTool(int index, int command, bool subObject)
      : Tool(index), command_(command), subObject_(subObject) {}
  int GetCommandId() override { return command_; }
  bool IsSubObjectTool() override { return subObject_; }
  bool ShowsSelection() override { return true; }

 private:
  int command_;
  bool subObject_;
};

std::unique_ptr<Tool> MakeMoveTool(int index) {
  return std::make_unique<StandInTool>(index, 1701, false);
}
std::unique_ptr<Tool> MakeSubMoveTool(int index) {
  return std::make_unique<StandInTool>(index, 1706, true);
}
// The photo plant's creation tool, as its family would attach it.
constexpr int kPhotoPlantTool = 142;
std::unique_ptr<Tool> MakePhotoPlantTool(int index) {
  return std::make_unique<StandInTool>(index, 1551, false);
}

// The system's clock, which a test may move ahead by hand.
class HandClock final : public AppClock {
 public:
  int64_t Microseconds() override { return system.Microseconds() + ahead; }
  void Sleep(int milliseconds) override { system.Sleep(milliseconds); }
  void Advance(int milliseconds) { ahead += int64_t{milliseconds} * 1000; }

  SystemClock system;
  int64_t ahead = 0;
};

// The toolkit's pump, whose wait for messages lets the hand clock run on by the time waited
// instead of blocking: an idle program's seconds pass at once.
class HandPump final : public MessagePump {
 public:
  explicit HandPump(HandClock& clock) : clock_(clock) {}
  Result Pump(int budgetMs) override { return toolkit_.Pump(budgetMs); }
  void Wait(int timeoutMs) override {
    if (realWait) {
      toolkit_.Wait(timeoutMs);
    } else {
      clock_.Advance(timeoutMs);
    }
  }

  // The toolkit's own wait, which handles the message that ends it, as the program's does.
  bool realWait = false;

 private:
  HandClock& clock_;
  ToolkitPump toolkit_;
};

// A property panel that says what it was made for.
class FakePanel final : public FramePropertyPanel {
 public:
  FakePanel(bool multi, bool ownsProperties) : multi_(multi), owns_(ownsProperties) {}
  bool Create(platform::Wnd& frame) override { return wnd_.Create(&frame, {0, 0, 1, 1}); }
  platform::Wnd& Window() override { return wnd_; }
  bool IsMulti() const override { return multi_; }
  bool OwnsProperties() const override { return owns_; }

 private:
  platform::Wnd wnd_;
  bool multi_;
  bool owns_;
};

// The program's frame on the offscreen platform, its view presented by read-back, over the
// source tree's data library.
class AppWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kit::App();
    AttachToolFactory(5, &MakeMoveTool);
    AttachToolFactory(8, &MakeSubMoveTool);
    AttachToolFactory(kPhotoPlantTool, &MakePhotoPlantTool);
  }
  static void TearDownTestSuite() { ResetToolFactories(); }

  void SetUp() override {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetStartupOptions({});
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      questions.push_back(text);
      return answer;
    });
    AppEnvironment environment;
    environment.clock = &clock;
    environment.pump = &pump;
    environment.openLog = false;
    environment.commandLine = "caldrix";
    environment.makeFrame = [this]() -> std::unique_ptr<FrameHost> {
      FrameParts parts;
      parts.makePropertyPanel = [this](bool multi) -> std::unique_ptr<FramePropertyPanel> {
        ++panelsMade;
        if (realPanels) return MakePropDlgPanel(multi);
        return std::make_unique<FakePanel>(multi, false);
      };
      parts.showWelcome = [this] {
        ++welcomesShown;
        if (welcomeResults.empty()) return -1;
        const int result = welcomeResults.front();
        welcomeResults.erase(welcomeResults.begin());
        return result;
      };
      parts.checkForUpdates = [this](bool automatic) { updateChecks.push_back(automatic); };
      auto made = std::make_unique<AppWin>(*GetApp(), std::move(parts));
      frame = made.get();
      return made;
    };
    environment.hooks.setTool = [](int tool, int argument) {
      if (AppWin* f = AppWin::Global(); f && f->toolMgr()) f->toolMgr()->SetTool(tool, argument);
    };
    app = std::make_unique<App>(std::move(environment));
    ASSERT_TRUE(app->InitInstance(CALDRIX_SOURCE_DIR));
    ASSERT_NE(frame, nullptr);
    frame->Move({0, 0, 1400, 900});
    ASSERT_TRUE(kit::ShowActive(*frame));
    kit::Pump();
  }
  void TearDown() override {
    // The next test starts from the default settings, not from the bars, recent designs and
    // switches this one left in the profile.
    std::filesystem::path settingsFile;
    if (platform::Profile* profile = GetAppProfile()) settingsFile = profile->file();
    app.reset();
    if (!settingsFile.empty()) {
      std::error_code ignored;
      std::filesystem::remove(settingsFile, ignored);
    }
    GetRenderInputs() = RenderInputs();
    SetMessagePresenter({});
    SetStartupOptions({});
    platform::SetProgramFolder({});
  }

  Scene& scene() { return app->session().scene(); }
  Viewport& viewport() { return *frame->view().ownViewport(); }
  void FocusViewport() {
    viewport().SetFocus();
    kit::Pump();
    ASSERT_TRUE(viewport().HasFocus());
  }
  // The command a key gives in the focused window; 0 for none.
  int CommandOfKey(int vk, unsigned modifiers = 0) {
    frame->DispatchCommand(0);
    kit::Key(vk, modifiers);
    kit::Pump();
    return frame->lastCommand();
  }

  HandClock clock;
  HandPump pump{clock};
  std::unique_ptr<App> app;
  AppWin* frame = nullptr;
  int panelsMade = 0;
  bool realPanels = false;
  std::vector<std::string> questions;
  int answer = kAnswerNo;
  std::vector<int> welcomeResults;
  int welcomesShown = 0;
  std::vector<bool> updateChecks;
};

TEST_F(AppWinTest, TheWelcomeScreenComesAgainUntilAChoiceIsCarriedOut) {
  // Start-up posted it once: no document was named and "ShowIntro" is on.
  EXPECT_EQ(welcomesShown, 1);
  const std::string sample = GetFullDataPath("data\\samples\\sample.oyp");
  // The program's list is the process's: earlier tests may have left designs in it.
  GetRecentFileList() = RecentFileList();
  GetRecentFileList().Add(sample);
  // A recent entry that is not there shows the screen again; the first entry opens.
  welcomesShown = 0;
  welcomeResults = {8, 7};
  frame->DispatchCommand(App::kWelcomeCommand);
  EXPECT_EQ(welcomesShown, 2);
  EXPECT_FALSE(app->session().design().IsUntitled());
  EXPECT_EQ(GetFileTitle(app->session().design().path), "sample");
  // A new design after the save question (a changed design, answered Cancel, then No).
  scene().modified = true;
  answer = kAnswerCancel;
  welcomesShown = 0;
  welcomeResults = {0, 0};
  questions.clear();
  int asked = 0;
  SetMessagePresenter(
      [&](MessageKind, const std::string&) { return ++asked == 1 ? kAnswerCancel : kAnswerNo; });
  frame->DispatchCommand(App::kWelcomeCommand);
  EXPECT_EQ(welcomesShown, 2);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(app->session().design().IsUntitled());
  // Closing it ends the loop at once.
  welcomesShown = 0;
  frame->DispatchCommand(App::kWelcomeCommand);
  EXPECT_EQ(welcomesShown, 1);
}

TEST_F(AppWinTest, TheUpdateCommandChecksOnDemandButNotDuringTheWalkthrough) {
  frame->DispatchCommand(1022);
  EXPECT_EQ(updateChecks, std::vector<bool>{false});
  scene().walkthrough = true;
  frame->DispatchCommand(1022);
  scene().walkthrough = false;
  EXPECT_EQ(updateChecks.size(), 1u);
}

TEST_F(AppWinTest, TheMenuBarShowsItsPopupsWithoutTheTestMenu) {
  platform::Menu& bar = frame->menuBar();
  const std::vector<std::string> expected = {"Soubor", "&Editovat", "Doplnit", "Nastavit",
                                             "Pohled", "Průvodci",  "Nápověda"};
  ASSERT_EQ(bar.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < bar.Count(); ++i) EXPECT_EQ(bar.TextAt(i), expected[i]) << i;
  // The Edit popup is the edit menu's own: both show the same items.
  EXPECT_TRUE(bar.SubMenu(1).IsEnabled(1006) == frame->editMenu().SubMenu(0).IsEnabled(1006));
  // The installation configures a designer icon: the 3D design command is offered.
  EXPECT_FALSE(bar.Text(CommandTable::kDesignerCommand).empty());
  EXPECT_FALSE(bar.Text(1018).empty());
  // "Doplnit" lists the nine photo tools in this order; the other creation tools (the 3D text
  // and the library part among them) are on the palette pages.
  const platform::Menu add = bar.SubMenu(2);
  const std::vector<int> photoTools = {1551, 1549, 1556, 1550, 1555, 1557, 1552, 1553, 1554};
  ASSERT_EQ(add.Count(), static_cast<int>(photoTools.size()));
  for (int i = 0; i < add.Count(); ++i) EXPECT_EQ(add.IdAt(i), photoTools[i]) << i;
  for (int command : {1537, 1563}) {
    bool onAPage = false;
    for (const auto& page : frame->mainTools()->pages) {
      if (!page) continue;
      for (const ToolbarButton& b : page->buttons) onAPage |= b.commandId == command;
    }
    EXPECT_TRUE(onAPage) << command;
  }
}

// The bars are as thick as their buttons: a palette strip thinner than its labelled buttons
// cut the labels off.
TEST_F(AppWinTest, TheBarsHoldTheirWholeButtons) {
  const FrameLayout& l = frame->layout();
  ASSERT_NE(frame->mainTools(), nullptr);
  ASSERT_FALSE(frame->mainTools()->pages[0]->buttons.empty());
  const platform::Rect palette = frame->mainTools()->pages[0]->buttons.front().rect;
  EXPECT_GE(l.mainTools.Height(), palette.bottom);
  ASSERT_NE(frame->editToolbar(), nullptr);
  const platform::Rect edit = frame->editToolbar()->buttons.front().rect;
  EXPECT_GE(l.editToolbar.Width(), edit.right);
}

TEST_F(AppWinTest, TheLayoutFollowsTheHelpBarAndTheStoredPanelWidth) {
  Settings& settings = *Settings::Global();
  const FrameLayout& l = frame->layout();
  EXPECT_GT(l.helpbar.Height(), 0);
  settings.ShowHelpbar = false;
  frame->LayoutPanels();
  EXPECT_EQ(l.helpbar.Height(), 0);
  EXPECT_EQ(l.propPanel.bottom, frame->ClientRect().bottom);
  settings.ShowHelpbar = true;
  frame->LayoutPanels();
  EXPECT_EQ(l.helpbar.bottom, frame->ClientRect().bottom);

  platform::Profile* profile = GetAppProfile();
  ASSERT_NE(profile, nullptr);
  profile->WriteInt("Settings", "PropDlgWidth", 5);
  frame->LayoutPanels();
  EXPECT_EQ(l.panelWidth, DpiScale(30));
  profile->WriteInt("Settings", "PropDlgWidth", 5000);
  frame->LayoutPanels();
  EXPECT_GT(l.panelWidth, 300);
  EXPECT_LE(l.panelWidth, frame->ClientRect().Width());
  // A small frame leaves the panel only the room beside the toolbar and its neighbours.
  frame->Move({0, 0, 320, 320});
  kit::Pump();
  EXPECT_LT(l.panelWidth, 100);
  EXPECT_GE(l.panelWidth, DpiScale(30));
  // The view gets what the bars leave.
  EXPECT_EQ(frame->view().ClientRect().Width(), l.view.Width());
}

TEST_F(AppWinTest, ThePanelIsReplacedOnlyWhenTheSelectionKindChanges) {
  FramePropertyPanel* first = frame->propertyPanel();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsMulti());
  frame->ResetPropertyPanel(false);
  EXPECT_EQ(frame->propertyPanel(), first);
  frame->ResetPropertyPanel(true);
  ASSERT_NE(frame->propertyPanel(), first);
  EXPECT_TRUE(frame->propertyPanel()->IsMulti());
  FramePropertyPanel* multi = frame->propertyPanel();
  frame->ResetPropertyPanel(false);
  EXPECT_NE(frame->propertyPanel(), multi);
  EXPECT_FALSE(frame->propertyPanel()->IsMulti());
  // A creation tool's defaults panel gives way to the first selection.
  frame->SetPropertyPanel(std::make_unique<FakePanel>(false, true));
  FramePropertyPanel* defaults = frame->propertyPanel();
  EXPECT_EQ(defaults->Window().ScreenRect().Width(), frame->layout().propPanel.Width());
  frame->ResetPropertyPanel(false);
  EXPECT_NE(frame->propertyPanel(), defaults);
  EXPECT_FALSE(frame->propertyPanel()->OwnsProperties());
}

TEST_F(AppWinTest, TheSelectionReachesThePanelThroughTheSession) {
  std::vector<Object*> groups;
  for (int i = 0; i < 2; ++i) {
    auto* group = static_cast<Object*>(app->CreateObject(Group::TypeId));
    ASSERT_NE(group, nullptr);
    scene().AddObject(group);
    groups.push_back(group);
  }
  scene().SelectObjects(groups);
  scene().RefreshAfterSelectionChange();
  EXPECT_TRUE(frame->propertyPanel()->IsMulti());
  EXPECT_TRUE(frame->menuBar().IsEnabled(1004));  // the refresh followed the selection
  scene().SelectObjects({groups[0]});
  scene().RefreshAfterSelectionChange();
  EXPECT_FALSE(frame->propertyPanel()->IsMulti());
  scene().ClearSelection();
  scene().RefreshAfterSelectionChange();
  EXPECT_FALSE(frame->menuBar().IsEnabled(1004));
}

// The frame over the program's own property panels.
class AppWinPropDlgTest : public AppWinTest {
 public:
  AppWinPropDlgTest() { realPanels = true; }
};

TEST_F(AppWinPropDlgTest, TheSelectionsPanelFollowsTheSelection) {
  EXPECT_EQ(frame->propertyPanel()->HelpTopic(), 0) << "nothing selected: no properties";
  std::vector<Object*> groups;
  for (int i = 0; i < 2; ++i) {
    auto* group = static_cast<Object*>(app->CreateObject(Group::TypeId));
    ASSERT_NE(group, nullptr);
    scene().AddObject(group);
    groups.push_back(group);
  }
  scene().SelectObjects({groups[0]});
  scene().RefreshAfterSelectionChange();
  kit::Pump();
  FramePropertyPanel* single = frame->propertyPanel();
  EXPECT_FALSE(single->IsMulti());
  EXPECT_EQ(single->Window().ScreenRect().Width(), frame->layout().propPanel.Width());
  scene().SelectObjects(groups);
  scene().RefreshAfterSelectionChange();
  kit::Pump();
  EXPECT_TRUE(frame->propertyPanel()->IsMulti());
  frame->UpdateUI();  // the shown panel re-reads the design
  scene().ClearSelection();
  scene().RefreshAfterSelectionChange();
  kit::Pump();
  EXPECT_EQ(frame->propertyPanel()->HelpTopic(), 0);
}

// The panel is as wide as the installation's default width in dialog units, and a page of
// the common rows (a thumbnail with its button, number boxes beside their sliders) laid out
// at that width keeps every control inside the panel, each number box wide enough for its
// value. A panel of 190 pixels cut the thumbnails' buttons off and left the boxes three
// characters wide.
TEST_F(AppWinPropDlgTest, APageKeepsItsControlsInsideTheFramesPanel) {
  frame->Move({0, 0, 1600, 1000});
  kit::Pump();
  const FrameLayout& l = frame->layout();
  ASSERT_GT(UIUnitX(), 0);
  EXPECT_EQ(l.panelWidth, GetInstallation().PropDlgDefaultWidth() * UIUnitX() / 4);

  std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kTitle, "Zahradní světlo"),
                             Prop(2, "Vzhled", Prop::kGroup, "1", "Test"),
                             Prop(3, "", Prop::kTexture, "Obrys", "", "", 0, 2)};
  for (int32_t id = 4; id < 40; ++id)
    props.push_back(Prop::MakeFloat(id, 1, 120.0f, 2, 0, 1000, "Výšková pozice"));
  PropDlg panel;
  panel.ConstructForProps(&props, Group::TypeId);
  ASSERT_TRUE(panel.Create(&frame->propertyPanel()->Window(), {0, 0, l.panelWidth, 400}));
  panel.Layout();
  kit::Pump();
  ASSERT_GT(panel.CalcSize(l.panelWidth).size.height, 400) << "the page scrolls";
  const platform::Rect inside = panel.ScreenRect();
  const auto expectInside = [&](const platform::Wnd& wnd, const char* what) {
    const platform::Rect r = wnd.ScreenRect();
    EXPECT_GE(r.left, inside.left) << what;
    EXPECT_LE(r.right, inside.right) << what;
  };
  int texturesSeen = 0;
  int floatsSeen = 0;
  for (UIControl* control : panel.controls()) {
    expectInside(*control->GetWnd(), "row");
    if (auto* texture = dynamic_cast<UITexture*>(control)) {
      ++texturesSeen;
      expectInside(texture->thumbnail(), "thumbnail");
      expectInside(texture->options(), "options button");
    }
    if (auto* number = dynamic_cast<UIFloat*>(control)) {
      ++floatsSeen;
      ASSERT_NE(number->edit(), nullptr);
      expectInside(*number->edit(), "number box");
      expectInside(*number->slider(), "slider");
      EXPECT_GE(number->edit()->ScreenRect().Width(), UnitsX(10)) << "room for ten characters";
    }
  }
  EXPECT_EQ(texturesSeen, 1);
  EXPECT_EQ(floatsSeen, 36);
}

// A creation tool's settings get a panel of their own, which the next selection replaces.
TEST_F(AppWinPropDlgTest, ACreationToolsSettingsShowUntilTheSelectionChanges) {
  std::vector<Prop> defaults;
  frame->ShowCreationProps(defaults, Group::TypeId);
  FramePropertyPanel* creation = frame->propertyPanel();
  EXPECT_TRUE(creation->OwnsProperties());
  EXPECT_FALSE(creation->IsMulti());
  auto* group = static_cast<Object*>(app->CreateObject(Group::TypeId));
  ASSERT_NE(group, nullptr);
  scene().AddObject(group);
  scene().SelectObjects({group});
  scene().RefreshAfterSelectionChange();
  kit::Pump();
  EXPECT_FALSE(frame->propertyPanel()->OwnsProperties());
}

TEST_F(AppWinTest, KeysGiveCommandsOnlyInTheViewport) {
  // In an edit field of the panel a letter types.
  platform::EditBox edit;
  ASSERT_TRUE(edit.Create(&frame->propertyPanel()->Window(), {2, 2, 100, 24}));
  edit.Show(true);
  edit.SetFocus();
  kit::Pump();
  EXPECT_EQ(CommandOfKey('A'), 0);
  EXPECT_FALSE(edit.Text().empty());

  FocusViewport();
  struct Case {
    int vk;
    unsigned modifiers;
    int command;
  } cases[] = {
      {'A', 0, 1006},
      {'S', platform::kControlDown, 57603},
      {'Z', platform::kControlDown | platform::kShiftDown, 57644},
      {Vk::kF1 + 4, 0, 1049},
  };
  // Ctrl+S on the untitled design and F5 ask for a file: both are cancelled here.
  {
    kit::Script script;
    script.File({}).File({});
    for (const Case& c : cases) EXPECT_EQ(CommandOfKey(c.vk, c.modifiers), c.command) << c.vk;
    EXPECT_EQ(script.files().size(), 2u);
  }
  frame->DispatchCommand(0);
  // Typed "x" opens the program settings.
  int settingsOpened = 0;
  kit::OnNextModal([&](platform::Dialog& dialog) {
    ++settingsOpened;
    dialog.EndDialog(platform::kIdCancel);
  });
  kit::Type("x");
  kit::Pump();
  EXPECT_EQ(frame->lastCommand(), 1031);
  EXPECT_EQ(settingsOpened, 1);
  // So does F9, which the menu shows.
  kit::OnNextModal([&](platform::Dialog& dialog) {
    ++settingsOpened;
    dialog.EndDialog(platform::kIdCancel);
  });
  EXPECT_EQ(CommandOfKey(Vk::kF1 + 8), 1031);
  EXPECT_EQ(settingsOpened, 2);

  // Nothing is translated during the walkthrough.
  scene().walkthrough = true;
  EXPECT_EQ(CommandOfKey('S', platform::kControlDown), 0);
  scene().walkthrough = false;
}

TEST_F(AppWinTest, ToolCommandsFollowTheViewKindAndPointEditing) {
  ToolMgr* tools = frame->toolMgr();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->currentIndex(), 5);  // start-up selects select-and-move

  frame->SetViewKind(View::kPlan);
  frame->DispatchCommand(1702);  // orbit: only in the perspective view
  EXPECT_EQ(tools->currentIndex(), 5);
  frame->DispatchCommand(1713);  // zoom rectangle: only in the plan
  EXPECT_EQ(tools->currentIndex(), 3);
  // The zoom rectangle gives way to select-and-move in the perspective view.
  frame->SetViewKind(View::kPerspective);
  EXPECT_EQ(tools->currentIndex(), 5);
  frame->DispatchCommand(1713);
  EXPECT_EQ(tools->currentIndex(), 5);
  frame->DispatchCommand(1702);
  EXPECT_EQ(tools->currentIndex(), 4);
  // Plan from the orbit tool ends in select-and-move.
  frame->DispatchCommand(View::kCommandPlan);
  EXPECT_EQ(frame->ViewKind(), View::kPlan);
  EXPECT_EQ(tools->currentIndex(), 5);

  FocusViewport();
  scene().SetSubObjectMode(true);
  EXPECT_EQ(CommandOfKey('M'), 1701);
  EXPECT_EQ(tools->currentIndex(), 8);
  tools->SetTool(5, 0);
  EXPECT_FALSE(scene().SubObjectMode());
  EXPECT_EQ(CommandOfKey('M'), 1701);
  EXPECT_EQ(tools->currentIndex(), 5);
  // The refresh shows the current tool.
  EXPECT_EQ(frame->uiState().editToolbarStates.at(1701), 1);
}

// The perspective toolbar sits at the view's top left in the perspective view only; its label
// shows, and the toolbar widens for it, while a dialog is open or the animation is paused.
TEST_F(AppWinTest, ThePerspectiveToolbarFollowsTheViewAndThePauseCount) {
  PerspToolbar* toolbar = frame->perspToolbar();
  ASSERT_NE(toolbar, nullptr);
  frame->SetViewKind(View::kPerspective);
  kit::Pump();
  ASSERT_TRUE(toolbar->IsVisible());
  const platform::Rect& view = frame->layout().view;
  const platform::Point corner = frame->ClientToScreen({view.left, view.top});
  EXPECT_EQ(toolbar->ScreenRect().left, corner.x);
  EXPECT_EQ(toolbar->ScreenRect().top, corner.y);
  const int width = toolbar->ClientRect().Width();
  EXPECT_EQ(width, toolbar->PreferredSize().width);
  EXPECT_EQ(toolbar->pauseButton().ScreenRect().left,
            corner.x + 2 * (toolbar->graphicsButton().ScreenRect().left - corner.x));

  EXPECT_EQ(frame->AnimationPauseCount(), 0);
  NoteDialogOpened();
  EXPECT_EQ(frame->AnimationPauseCount(), 1);
  EXPECT_TRUE(toolbar->shownPaused());
  EXPECT_EQ(toolbar->pauseButton().iconIndex, PerspToolbar::kPausedIcon);
  EXPECT_GT(toolbar->ClientRect().Width(), width);
  NoteDialogClosed();
  EXPECT_FALSE(toolbar->shownPaused());
  EXPECT_EQ(toolbar->ClientRect().Width(), width);

  // The pause button is the application's own pause; the dialogs count on top of it.
  toolbar->TogglePause();
  EXPECT_EQ(app->animationPauseCount(), 1);
  NoteDialogOpened();
  EXPECT_EQ(frame->AnimationPauseCount(), 2);
  NoteDialogClosed();
  toolbar->TogglePause();
  EXPECT_EQ(app->animationPauseCount(), 0);
  EXPECT_EQ(toolbar->pauseButton().iconIndex, PerspToolbar::kRunningIcon);

  frame->SetViewKind(View::kPlan);
  EXPECT_FALSE(toolbar->IsVisible());
}

// The tools draw the frame's wheel over the perspective view: the pressed part turns white
// once it has faded in.
TEST_F(AppWinTest, TheNavigationWheelIsDrawnOverThePerspectiveView) {
  NavWheel* wheel = frame->GetNavWheel();
  ASSERT_NE(wheel, nullptr);
  ASSERT_NE(frame->navWheelSprites(), nullptr);
  EXPECT_NE(frame->navWheelSprites()->icon(NavWheel::kHeightIcon), nullptr);
  Settings::Global()->NavWheelPos = 5;  // the top left
  frame->SetViewKind(View::kPerspective);
  ToolMgr* tools = frame->toolMgr();
  ASSERT_NE(tools, nullptr);
  tools->Tick();
  const int centre = DpiScale(116) / 2;
  ASSERT_EQ(wheel->rect()[2], 2.0f * static_cast<float>(centre));
  // A point of the disc beside the pan icon, and one outside the wheel.
  const platform::Point disc{centre + centre * 3 / 10, centre};
  const platform::Point outside{3 * centre, 3 * centre};
  wheel->OnButton({centre, centre}, NavWheel::kPartPan);
  clock.Advance(400);
  app->Tick();
  EXPECT_EQ(wheel->opacity(), NavWheel::kActiveOpacity);
  frame->DrawView();
  const platform::Image picture = kit::Grab(viewport());
  ASSERT_FALSE(picture.IsEmpty());
  const platform::Color lit = picture.Pixel(disc.x, disc.y);
  const platform::Color plain = picture.Pixel(outside.x, outside.y);
  EXPECT_GT(lit.r, 245);
  EXPECT_LT(plain.r, 240);

  // Closing drops the wheel and its pictures before the caches go.
  frame->ReleaseResources();
  EXPECT_EQ(frame->GetNavWheel(), nullptr);
  EXPECT_EQ(frame->navWheelSprites(), nullptr);
}

TEST_F(AppWinTest, TheRefreshShowsTheDesignAndTheUndoState) {
  frame->UpdateUI();
  const UiState& s = frame->uiState();
  ASSERT_TRUE(s.refreshed);
  EXPECT_EQ(s.title, frame->Text());
  EXPECT_NE(s.title.find(" - "), std::string::npos);
  EXPECT_FALSE(frame->menuBar().IsEnabled(57643));
  EXPECT_FALSE(frame->menuBar().IsEnabled(1004));
  EXPECT_EQ(frame->menuBar().Text(57643), s.texts.at(57643));
  // Commands of kinds not built are accepted without harm.
  for (int id : {1502, 7546, 12003, 9999}) frame->DispatchCommand(id);
  // Palette pages: each command shows its page, 5002 the photo row again.
  for (const auto& [id, page] : {std::pair{5005, 5}, {5010, 9}, {5002, 0}}) {
    frame->DispatchCommand(id);
    EXPECT_EQ(frame->mainTools()->currentPage, page) << id;
  }
}

// The saved viewpoints command: a viewpoint saved in its dialog is the design's and marks
// it changed.
TEST_F(AppWinTest, TheSavedViewpointsCommandKeepsAViewpointWithTheDesign) {
  scene().modified = false;
  frame->view().savedViews().clear();
  kit::OnNextModal([&](platform::Dialog& dialog) {
    EXPECT_EQ(dialog.dialogTemplate().id, 7154);
    kit::OnNextModal([](platform::Dialog& name) {
      ASSERT_NE(name.ItemWnd(platform::kIdOk), nullptr);
      kit::Click(*name.ItemWnd(platform::kIdOk), {5, 5});
    });
    dialog.SendCommand(3234);
    kit::Click(*dialog.ItemWnd(platform::kIdOk), {5, 5});
  });
  frame->DispatchCommand(7153);
  ASSERT_EQ(frame->view().savedViews().size(), 1u);
  EXPECT_EQ(frame->view().savedViews()[0].kind, frame->view().ViewKind());
  EXPECT_TRUE(scene().modified);
}

TEST_F(AppWinTest, TheViewIsDrawnIntoTheFrame) {
  frame->DrawView();
  const platform::Image picture = kit::Grab(viewport());
  ASSERT_FALSE(picture.IsEmpty());
  const platform::Color centre = picture.Pixel(picture.width() / 2, picture.height() / 2);
  EXPECT_GT(centre.r, 0);
}

// The pools sample's spa spills over its vanishing edge into the pool: the water runs down as a
// sheet and splashes where it lands on the pool's water.
TEST_F(AppWinTest, ASpillingEdgeSplashesOnTheWaterBelow) {
  frame->DrawView();
  const std::filesystem::path pools =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples/bazen.oyp";
  ASSERT_TRUE(app->session().design().OpenDesign(PortableFromNative(pools), false, false));
  size_t points = 0;
  size_t splashes = 0;
  for (Object* object : scene().Objects().UpdateOrder()) {
    if (auto* pool = dynamic_cast<Pool*>(object)) {
      points += pool->splashPoints.size();
      splashes += pool->splashes.size();
    }
  }
  EXPECT_GT(points, 0u);
  EXPECT_EQ(splashes, points);
}

// A garden without a photograph of its own keeps its lot's ground in 3D, and with it the ground
// areas and paths that lie on it; a design laid on its own photograph shows the photograph there.
TEST_F(AppWinTest, OnlyADesignsOwnPhotographTakesTheGroundOutOf3D) {
  frame->DrawView();
  for (const auto& [file, shown] : {std::pair{"zahrada.oyp", true}, {"dum_zahrada.oyp", false}}) {
    SCOPED_TRACE(file);
    const std::filesystem::path design =
        std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples" / file;
    ASSERT_TRUE(app->session().design().OpenDesign(PortableFromNative(design), false, false));
    auto* terrain = dynamic_cast<Terrain*>(scene().TerrainObject());
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->ShownIn3D(), shown);
  }
}

// A garden opened after the start-up photograph: inside its ground areas the frame shows the
// areas, not the photograph behind the design. With another picture behind it the pixels of
// the areas stay as they were, in the plan and in perspective.
TEST_F(AppWinTest, GroundAreasCoverThePictureBehindTheDesign) {
  frame->DrawView();
  const std::filesystem::path garden =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples/zahrada.oyp";
  ASSERT_TRUE(app->session().design().OpenDesign(PortableFromNative(garden), false, false));
  // Points inside the ground areas, on a grid over each area's bounds.
  std::vector<Point3> inside;
  for (Object* object : scene().Objects().UpdateOrder()) {
    auto* area = dynamic_cast<Region*>(object);
    if (!area || area->bounds.IsEmpty()) continue;
    for (int i = 1; i < 12; ++i) {
      for (int j = 1; j < 12; ++j) {
        const float x = area->bounds.minX + (area->bounds.maxX - area->bounds.minX) * i / 12.0f;
        const float z = area->bounds.minZ + (area->bounds.maxZ - area->bounds.minZ) * j / 12.0f;
        if (IsPointInPolygonXZ(area->shape.outline, {x, z})) inside.push_back({x, 0.0f, z});
      }
    }
  }
  ASSERT_GT(inside.size(), 20u);
  for (const int kind : {View::kPlan, View::kPerspective}) {
    SCOPED_TRACE(kind);
    frame->SetViewKind(kind);
    ASSERT_TRUE(app->session().backPicture().LoadPicture(BackPicture::kDefaultPicturePath) !=
                BackPicture::LoadResult::kNoRegistries);
    frame->DrawView();
    const platform::Image before = kit::Grab(viewport());
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_TRUE(app->session().backPicture().LoadPicture("data\\default\\default_black.dds") ==
                BackPicture::LoadResult::kLoaded);
    frame->DrawView();
    const platform::Image after = kit::Grab(viewport());
    ASSERT_EQ(after.width(), before.width());
    const Camera& camera = frame->view().camera();
    int seen = 0;
    int changed = 0;
    for (const Point3& p : inside) {
      Float4 clip{p.x, p.y, p.z, 1.0f};
      camera.viewProjection.TransformFloat4(clip);
      if (clip.w <= 0.0f) continue;
      const int x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * before.width());
      const int y = static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * before.height());
      if (x < 0 || y < 0 || x >= before.width() || y >= before.height()) continue;
      ++seen;
      const platform::Color a = before.Pixel(x, y);
      const platform::Color b = after.Pixel(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++changed;
    }
    ASSERT_GT(seen, 10);
    EXPECT_LE(changed * 20, seen) << changed << " of " << seen << " points show the picture";
  }
}

// A frame resized while no frame tick comes (a message box of start-up is open, the main loop
// waits for it) still shows a picture of the view's new size: no part of the view stays
// black beside the old picture (the plan's lot and the grey frame around it are both light).
TEST_F(AppWinTest, AResizedViewIsDrawnAtOnceInItsNewSize) {
  frame->DrawView();
  frame->Move({0, 0, 1500, 980});
  kit::Pump();
  const platform::Image picture = kit::Grab(viewport());
  ASSERT_EQ(picture.width(), viewport().ClientRect().Width());
  const platform::Color centre = picture.Pixel(picture.width() / 2, picture.height() / 2);
  ASSERT_GT(centre.r, 0);
  for (const platform::Point& p : {platform::Point{picture.width() - 3, picture.height() / 2},
                                   platform::Point{picture.width() / 2, picture.height() - 3},
                                   platform::Point{picture.width() - 3, picture.height() - 3}}) {
    const platform::Color edge = picture.Pixel(p.x, p.y);
    EXPECT_GT(edge.r, 0x80) << p.x << "," << p.y;
  }
}

TEST_F(AppWinTest, TheCloseBoxAsksThroughTheMainLoopAndCancelKeepsTheWindow) {
  LogCapture log;
  scene().modified = true;
  answer = kAnswerCancel;
  kit::PressCloseBox(*frame);
  EXPECT_TRUE(log.Contains("App close requested"));
  EXPECT_TRUE(questions.empty());  // the close box only asks the loop
  EXPECT_FALSE(app->RunPass());
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(frame->IsWindow());

  answer = kAnswerNo;
  kit::PressCloseBox(*frame);
  EXPECT_FALSE(app->RunPass());
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_FALSE(frame->IsWindow());
  // The pump reports quit: the loop ends through shut-down.
  EXPECT_TRUE(app->RunPass());
  EXPECT_EQ(log.Lines().back(), "Close complete");
}

// Help (F1, "Hlavní nápověda", every Help button) opens what the installation has, and says
// so when it has nothing or the desktop cannot open it: it never does nothing silently.
TEST_F(AppWinTest, HelpOpensTheFileTheWebsiteOrItsTopicPageOrSaysWhyNot) {
  const InstallationConstants installed = GetInstallation();
  std::vector<std::string> opened;
  bool desktopOpens = true;
  SetDesktopHandlers({{},
                      [&](const std::string& target) {
                        opened.push_back(target);
                        return desktopOpens;
                      },
                      {}});
  test::TempDir dir;
  struct Case {
    std::string file;
    std::string website;
    bool desktopOpens;
    std::string opens;   // a prefix; empty: nothing opens
    uint32_t messageId;  // the message shown, 0 for none
  } cases[] = {
      {"/no/such/help.chm", "https://help.example.com/photo", true,
       "https://help.example.com/photo", 0},
      {"", "http://help.example.com/", true, "http://help.example.com/", 0},
      {"", "/srv/help/", true, "/srv/help/", 0},
      {"", "", true, "", 19100},
      {"/no/such/help.chm", "", true, "", 19100},
      {"", "https://help.example.com/photo", false, "https://help.example.com/photo", 9644},
  };
  for (const Case& c : cases) {
    InstallationConstants configured = installed;
    configured.PhotoHelpFile = c.file;
    configured.PhotoHelpWebsite = c.website;
    SetInstallation(configured);
    desktopOpens = c.desktopOpens;
    opened.clear();
    questions.clear();
    OpenHelpLink(145);
    if (c.messageId == 0) {
      EXPECT_TRUE(questions.empty()) << c.website;
    } else {
      ASSERT_EQ(questions.size(), 1u) << c.website;
      EXPECT_EQ(questions[0], FillTextPlaceholder(GetResString(c.messageId), c.website));
    }
    if (c.opens.empty()) {
      EXPECT_TRUE(opened.empty()) << c.website;
      continue;
    }
    ASSERT_EQ(opened.size(), 1u) << c.website;
    EXPECT_EQ(opened[0].rfind(c.opens, 0), 0u) << opened[0];
    const bool page = opened[0].size() > 5 && opened[0].substr(opened[0].size() - 5) == ".html";
    EXPECT_EQ(page, c.website.rfind("http", 0) != 0) << opened[0];
  }
  // F1 in the view asks for the help of the current tool the same way.
  InstallationConstants configured = installed;
  configured.PhotoHelpFile.clear();
  configured.PhotoHelpWebsite.clear();
  SetInstallation(configured);
  questions.clear();
  FocusViewport();
  EXPECT_EQ(CommandOfKey(Vk::kF1), 1018);
  EXPECT_EQ(questions, (std::vector<std::string>{GetResString(19100)}));
  SetInstallation(installed);
  SetDesktopHandlers({});
}

// The display toggles flip their setting and show it; none is an undo step or a change of
// the design. The program settings among them are written to the profile at once.
TEST_F(AppWinTest, TheTogglesFlipTheirSettingsAndTheProgramOnesAreWrittenAtOnce) {
  Settings& settings = *Settings::Global();
  platform::Profile& profile = *GetAppProfile();
  const struct {
    int command;
    bool Settings::*field;
    const char* key;  // the profile key, or null for a design setting
  } cases[] = {
      {1000, &Settings::AngleSnap, nullptr},       {1001, &Settings::AutoDim, nullptr},
      {1016, &Settings::SnapEnabled, nullptr},     {1042, &Settings::ShowGrid, nullptr},
      {1242, &Settings::ShowRulers, "ShowRulers"},
  };
  scene().modified = false;
  const int undoIndex = app->session().undo().currentIndex();
  for (const auto& c : cases) {
    // Each is on a menu, so the user can reach it (the rulers on the edit toolbar).
    if (c.command != 1242) {
      EXPECT_FALSE(frame->menuBar().Text(c.command).empty()) << c.command;
    }
    const bool before = settings.*c.field;
    frame->DispatchCommand(c.command);
    EXPECT_EQ(settings.*c.field, !before) << c.command;
    EXPECT_EQ(frame->uiState().checked.at(c.command), !before) << c.command;
    if (c.key) {
      EXPECT_EQ(profile.GetInt("Settings", c.key, -1), before ? 0 : 1) << c.command;
    }
  }
  frame->DispatchCommand(10266 + 3);
  EXPECT_EQ(settings.NavWheelPos, 3);
  EXPECT_EQ(profile.GetInt("Settings", "NavWheelPos", -1), 3);
  EXPECT_TRUE(frame->uiState().checked.at(10269));
  EXPECT_FALSE(frame->uiState().checked.at(10266 + 7));
  // Day and night, once the photo lighting provides it.
  frame->ProvideCommand(1999);
  const int night = settings.PhotoTimeOfDay;
  frame->DispatchCommand(1999);
  EXPECT_EQ(settings.PhotoTimeOfDay, night == 1 ? 0 : 1);
  frame->DispatchCommand(1999);
  EXPECT_EQ(settings.PhotoTimeOfDay, night);
  EXPECT_FALSE(scene().modified);
  EXPECT_EQ(app->session().undo().currentIndex(), undoIndex);
}

TEST_F(AppWinTest, HidingTheHelpBarGivesItsHeightToTheView) {
  const FrameLayout& l = frame->layout();
  ASSERT_TRUE(Settings::Global()->ShowHelpbar);
  const int viewHeight = l.view.Height();
  const int barHeight = l.helpbar.Height();
  ASSERT_GT(barHeight, 0);
  frame->DispatchCommand(907);
  EXPECT_FALSE(frame->helpbar()->IsVisible());
  EXPECT_EQ(l.view.Height(), viewHeight + barHeight);
  EXPECT_EQ(GetAppProfile()->GetInt("Settings", "ShowHelpbar", -1), 0);
  frame->DispatchCommand(907);
  EXPECT_TRUE(frame->helpbar()->IsVisible());
  EXPECT_EQ(l.view.Height(), viewHeight);
}

TEST_F(AppWinTest, TheToolLabelsRebuildThePaletteOnItsPage) {
  const bool labels = Settings::Global()->ShowToolLabels;
  MainTools* before = frame->mainTools();
  const int page = before->currentPage;
  frame->DispatchCommand(8351);
  ASSERT_NE(frame->mainTools(), nullptr);
  EXPECT_EQ(frame->mainTools()->labels, !labels);
  EXPECT_EQ(frame->mainTools()->currentPage, page);
  EXPECT_EQ(GetAppProfile()->GetInt("Settings", "ShowToolLabels", -1), labels ? 0 : 1);
  EXPECT_TRUE(frame->uiState().refreshed);
  EXPECT_TRUE(frame->mainTools()->IsVisible());
}

TEST_F(AppWinTest, TwoPausesLeaveTheAnimationRunning) {
  frame->DispatchCommand(10435);
  EXPECT_EQ(app->animationPauseCount(), 1);
  frame->DispatchCommand(10435);
  EXPECT_EQ(app->animationPauseCount(), 0);
}

// Open program dialogs count in the one pause count: the animation stands while they are
// open, and the pause button with two of them open lowers the count to one.
TEST_F(AppWinTest, OpenDialogsHoldTheAnimationAndThePauseCountsThem) {
  platform::DialogTemplate empty;
  empty.w = 100;
  empty.h = 40;
  auto tick = [&] {
    clock.Advance(40);
    app->Tick();
    return app->animationStep();
  };
  EXPECT_GT(tick(), 0.0f);
  {
    BaseDialog first(empty);
    BaseDialog second(empty);
    EXPECT_EQ(app->animationPauseCount(), 2);
    EXPECT_EQ(tick(), 0.0f);
    frame->DispatchCommand(10435);
    EXPECT_EQ(app->animationPauseCount(), 1);
    EXPECT_EQ(tick(), 0.0f);
  }
  EXPECT_EQ(app->animationPauseCount(), 0);
  EXPECT_GT(tick(), 0.0f);
}

// Through the program's own loop, view and design: a window left alone draws no frame in two
// seconds; a change of the view draws one.
TEST_F(AppWinTest, AnIdleWindowDrawsNoFrameInTwoSeconds) {
  frame->SetViewKind(View::kPerspective);
  auto framesIn = [&](int milliseconds) {
    const uint32_t before = app->viewFramesDrawn();
    const int64_t end = clock.Microseconds() + int64_t{milliseconds} * 1000;
    while (clock.Microseconds() < end) {
      clock.Advance(1);
      app->RunPass();
    }
    return app->viewFramesDrawn() - before;
  };
  EXPECT_GE(framesIn(300), 1u);  // what start-up and the new view kind asked for
  EXPECT_EQ(framesIn(2000), 0u);
  frame->view().SetCamera(View::kPerspective, {0, 600, -1200}, {0, 300, 0});
  EXPECT_EQ(framesIn(300), 1u);
  EXPECT_EQ(framesIn(2000), 0u);
}

// The perspective view through the program's own frame, sky and settings: at noon the sky is
// a clear blue (not the black of a sky without a picture), at night it is dark.
TEST_F(AppWinTest, TheDaySkyIsBlueAndTheNightSkyDark) {
  Settings& settings = app->session().settings();
  frame->SetViewKind(View::kPerspective);
  // Looking up, so that only sky shows.
  frame->view().SetCamera(View::kPerspective, {0, 600, 0}, {0, 3600, 3000});
  auto sky = [&](float hour) {
    settings.HourOfDay = hour;
    frame->DrawView();
    kit::Pump();
    const platform::Image picture = kit::Grab(viewport());
    EXPECT_FALSE(picture.IsEmpty());
    return picture.IsEmpty() ? platform::Color{} : picture.Pixel(picture.width() / 2, 10);
  };
  const platform::Color noon = sky(12.0f);
  EXPECT_GT(noon.b, 120) << int(noon.r) << " " << int(noon.g) << " " << int(noon.b);
  EXPECT_GT(noon.b, noon.r + 30);
  const platform::Color night = sky(23.0f);
  EXPECT_LT(night.r + night.g + night.b, (noon.r + noon.g + noon.b) / 3)
      << int(night.r) << " " << int(night.g) << " " << int(night.b);
}

// A picture of the view written to a file, with every effect of a screenshot on in the
// morning sun: full-screen passes cover both halves of the picture alike, so nothing changes
// across either diagonal of a sky that changes smoothly.
TEST_F(AppWinTest, AnExportedViewHasNoSeamAlongItsDiagonals) {
  test::TempDir dir;
  Settings& settings = app->session().settings();
  settings.HourOfDay = 9.0f;
  // The clear sky style: clouds would be steps of their own.
  settings.SkyStyle = "data\\sky\\style\\Sky1.jpg";
  frame->SetViewKind(View::kPerspective);
  frame->view().SetCamera(View::kPerspective, {0, 600, 0}, {0, 3000, 3000});
  // The picture takes the sky of the view's last frame.
  frame->DrawView();
  const std::string path = PortableFromNative(dir.path() / "pohled.png");
  const int kWidth = 160;
  const int kHeight = 100;
  ASSERT_TRUE(frame->view().SaveViewImage(path, kWidth, kHeight));
  std::ifstream in(dir.path() / "pohled.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const platform::Image picture = platform::Image::Decode(bytes.data(), bytes.size());
  ASSERT_EQ(picture.width(), kWidth);
  ASSERT_EQ(picture.height(), kHeight);
  // A seam is a step: the change over the two rows across the diagonal against the change
  // over two rows a little above and below it on the same column (a smooth sky, or a vignette
  // that darkens towards the corners, changes alike over all three).
  int worst = 0;
  for (const bool falling : {true, false}) {
    for (int x = 2; x < kWidth - 2; ++x) {
      const int y = (falling ? x : kWidth - 1 - x) * kHeight / kWidth;
      if (y < 6 || y >= kHeight - 6) continue;
      auto change = [&](int from, int to, int channel) {
        const platform::Color a = picture.Pixel(x, from);
        const platform::Color b = picture.Pixel(x, to);
        const int values[2][3] = {{a.r, a.g, a.b}, {b.r, b.g, b.b}};
        return std::abs(values[0][channel] - values[1][channel]);
      };
      for (int channel = 0; channel < 3; ++channel) {
        const int across = change(y - 1, y + 1, channel);
        const int beside = std::max(change(y - 5, y - 3, channel), change(y + 3, y + 5, channel));
        worst = std::max(worst, across - beside);
      }
    }
  }
  EXPECT_LE(worst, 4);
}

TEST_F(AppWinTest, PlanAndTopDownFromTheOrbitToolReturnToSelectAndMove) {
  ToolMgr* tools = frame->toolMgr();
  ASSERT_NE(tools, nullptr);
  for (int command : {5100, 5101}) {
    frame->SetViewKind(View::kPerspective);
    frame->DispatchCommand(1702);
    ASSERT_EQ(tools->currentIndex(), 4);
    frame->DispatchCommand(command);
    EXPECT_EQ(frame->ViewKind(), View::kPlan) << command;
    EXPECT_EQ(tools->currentIndex(), 5) << command;
  }
  frame->DispatchCommand(1702);  // only in the perspective view
  frame->SetViewKind(View::kPerspective);
  frame->DispatchCommand(1702);
  frame->DispatchCommand(5102);
  EXPECT_EQ(tools->currentIndex(), 4);
}

// The walkthrough command asks for its settings first: Cancel starts nothing; OK starts the
// walkthrough in the perspective view with its own tool, and Esc ends it where it began.
TEST_F(AppWinTest, TheWalkthroughStartsAfterItsSettingsAndEndsWithEscape) {
  ToolMgr* tools = frame->toolMgr();
  ASSERT_NE(tools, nullptr);
  frame->SetViewKind(View::kPlan);
  frame->UpdateUI();
  EXPECT_TRUE(frame->menuBar().IsEnabled(5103));
  kit::OnNextModal([](platform::Dialog& d) { d.SendCommand(platform::kIdCancel); });
  frame->DispatchCommand(5103);
  EXPECT_FALSE(scene().walkthrough);
  EXPECT_EQ(frame->ViewKind(), View::kPlan);

  kit::OnNextModal([](platform::Dialog& d) { d.SendCommand(platform::kIdOk); });
  frame->DispatchCommand(5103);
  EXPECT_TRUE(scene().walkthrough);
  EXPECT_EQ(tools->currentIndex(), 17);
  EXPECT_EQ(frame->ViewKind(), View::kPerspective);
  // While it runs the command does nothing.
  frame->DispatchCommand(5103);
  EXPECT_TRUE(scene().walkthrough);
  tools->OnKeyDown(Vk::kEscape);
  EXPECT_FALSE(scene().walkthrough);
  EXPECT_EQ(tools->currentIndex(), 5);
  EXPECT_EQ(frame->ViewKind(), View::kPlan);
}

// The support program and the two web pages: each opens what the installation names, or
// says why it cannot; the main window stays as it was.
TEST_F(AppWinTest, TheSupportAndWebCommandsOpenTheirPagesOrSayWhyNot) {
  const InstallationConstants installed = GetInstallation();
  std::vector<std::string> opened;
  bool desktopOpens = true;
  SetDesktopHandlers({{},
                      [&](const std::string& target) {
                        opened.push_back(target);
                        return desktopOpens;
                      },
                      {}});
  InstallationConstants configured = installed;
  configured.SupportExe.clear();
  configured.TutorialsWebsite.clear();
  configured.CompanyWebsite.clear();
  SetInstallation(configured);
  const platform::ShowCommand shown = frame->ShowState();
  questions.clear();
  for (int command : {1020, 1021, 1023}) frame->DispatchCommand(command);
  EXPECT_EQ(questions, (std::vector<std::string>{GetResString(6207), GetResString(19102),
                                                 GetResString(19101)}));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(frame->ShowState(), shown);

  // The support program is started as it is, not handed to the desktop (which opens only
  // web pages and the help); one that is not there starts nothing and says nothing.
  configured.SupportExe = "support/helper";
  configured.TutorialsWebsite = "https://example.org/learn";
  configured.CompanyWebsite = "https://example.org/support";
  SetInstallation(configured);
  questions.clear();
  LogCapture log;
  for (int command : {1020, 1021, 1023}) frame->DispatchCommand(command);
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(log.Contains("support/helper could not be started"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://example.org/learn");
  EXPECT_EQ(opened[1], "https://example.org/support");
  EXPECT_EQ(frame->ShowState(), shown);
  // A desktop that cannot open the page: the user learns which page failed.
  desktopOpens = false;
  frame->DispatchCommand(1023);
  EXPECT_EQ(questions, (std::vector<std::string>{FillTextPlaceholder(
                           GetResString(9644), "https://example.org/support")}));
  EXPECT_EQ(frame->ShowState(), shown);
  questions.clear();
  frame->DispatchCommand(9801);
  EXPECT_EQ(questions, (std::vector<std::string>{GetResString(19104)}));
  SetInstallation(installed);
  SetDesktopHandlers({});
}

TEST_F(AppWinTest, CommandsOfSubsystemsNotBuiltAreGrayedUntilProvided) {
  frame->UpdateUI();
  EXPECT_FALSE(frame->uiState().enabled.at(10767));
  // The logo dialog is provided by the frame.
  EXPECT_TRUE(frame->availability().IsAvailable(1029));
  EXPECT_TRUE(frame->menuBar().IsEnabled(1029));
  // The DWG export writes nothing: it is grayed and its command does nothing.
  EXPECT_FALSE(frame->menuBar().IsEnabled(10767));
  questions.clear();
  frame->DispatchCommand(10767);
  EXPECT_TRUE(questions.empty());
  int runs = 0;
  frame->ProvideCommand(10767, [&runs] { ++runs; });
  frame->UpdateUI();
  EXPECT_EQ(frame->uiState().enabled.count(10767), 0u);
  EXPECT_TRUE(frame->menuBar().IsEnabled(10767));
  frame->DispatchCommand(10767);
  EXPECT_EQ(runs, 1);
}

// ---- What the menus and bars offer -------------------------------------------------------

// One item of a menu: its command, the text it shows and whether it is enabled.
struct MenuEntry {
  int id = 0;
  std::string text;
  bool enabled = false;
};

void CollectMenu(const platform::Menu& menu, const platform::Menu& root,
                 std::vector<MenuEntry>& out) {
  for (int i = 0; i < menu.Count(); ++i) {
    const platform::Menu sub = menu.SubMenu(i);
    if (!sub.IsNull()) {
      out.push_back({-1, menu.TextAt(i), true});
      CollectMenu(sub, root, out);
      continue;
    }
    const int id = menu.IdAt(i);
    if (id > 0) out.push_back({id, menu.TextAt(i), root.IsEnabled(id)});
  }
}

// The key a menu text shows after its tab ("Ctrl+Shift+Z", "Del", "F9", "e") as a Vk key and
// modifiers; nothing for a text without one.
struct ShownKey {
  int vk = 0;
  unsigned modifiers = 0;
};
std::optional<ShownKey> KeyOfMenuText(const std::string& text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return std::nullopt;
  std::string rest = text.substr(tab + 1);
  ShownKey key;
  for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "Ctrl") {
      key.modifiers |= platform::kControlDown;
    } else if (modifier == "Shift") {
      key.modifiers |= platform::kShiftDown;
    } else {
      ADD_FAILURE() << "A modifier the test does not know: " << text;
    }
    rest.erase(0, plus + 1);
  }
  if (rest.size() == 1 && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    key.vk = std::toupper(static_cast<unsigned char>(rest[0]));
  } else if (rest == "Del") {
    key.vk = Vk::kDelete;
  } else if (rest.size() >= 2 && rest[0] == 'F' &&
             std::isdigit(static_cast<unsigned char>(rest[1]))) {
    key.vk = Vk::kF1 + std::stoi(rest.substr(1)) - 1;
  } else {
    ADD_FAILURE() << "A key the test does not know: " << text;
    return std::nullopt;
  }
  return key;
}

// While it lives, every window of the program that waits for the user is read and closed:
// modal dialogs (their texts kept by template id) and message boxes of the toolkit are
// cancelled, file and folder dialogs cancelled (their titles and filter names kept), pop-up
// menus closed.
class ReadAndCancelWindows {
 public:
  ReadAndCancelWindows() : saved_(platform::GetModalScript()) {
    platform::ModalScript script;
    script.message = [this](const platform::MessageBoxRequest& request) {
      texts.push_back(request.text);
      texts.push_back(request.caption);
      return (request.type & 0xF) == platform::kMbYesNo ? int(platform::kIdNo)
                                                        : int(platform::kIdCancel);
    };
    script.color = [](const platform::ColorRequest&) -> std::optional<platform::Color> {
      return std::nullopt;
    };
    script.file = [this](const platform::FileDialogRequest& request) {
      texts.push_back(request.title);
      for (const platform::FileFilter& filter : request.filters) texts.push_back(filter.label);
      return platform::FileDialogAnswer{};
    };
    script.modal = [this](platform::Dialog& dialog) {
      const int id = dialog.dialogTemplate().id;
      dialogs.insert(id);
      for (std::string& text : kit::WindowTexts(dialog)) texts.push_back(std::move(text));
      dialog.EndDialog(platform::kIdCancel);
    };
    script.menu = [] { kit::Key(Vk::kEscape); };
    platform::SetModalScript(script);
  }
  ~ReadAndCancelWindows() { platform::SetModalScript(saved_); }

  std::set<int> dialogs;
  std::vector<std::string> texts;

 private:
  platform::ModalScript saved_;
};

// The welcome screen's picture import choice runs the wizard: cancelled, the screen comes
// again and the design's photo stays.
TEST_F(AppWinTest, TheWelcomeScreensPictureImportComesBackWhenTheWizardIsCancelled) {
  const std::string photo = app->session().settings().BackPicTex;
  welcomesShown = 0;
  welcomeResults = {3};
  {
    ReadAndCancelWindows windows;
    frame->DispatchCommand(App::kWelcomeCommand);
    EXPECT_TRUE(windows.dialogs.contains(WizardDialog::kTemplateId));
  }
  EXPECT_EQ(welcomesShown, 2);
  EXPECT_EQ(app->session().settings().BackPicTex, photo);
  EXPECT_FALSE(scene().modified);
}

// The 3D design wizard: a design made in the editor is placed over the photograph as one
// undoable addition; cancelled on any page, the design stays as it was.
TEST_F(AppWinTest, TheDesignWizardPlacesTheEditorsDesignOrLeavesTheDesignAlone) {
  const std::string sample = GetFullDataPath("data\\samples\\sample.oyp");
  std::string saved;
  ASSERT_TRUE(ReadDesignBytes(sample, saved));
  int edits = 0;
  SetPhotoDesignEditor([&](std::string_view source, std::string& edited) {
    ++edits;
    EXPECT_TRUE(source.empty()) << "a new design";
    edited = MakeUniqueTempFileName(".tmp");
    return platform::WriteFileAtomic(*NativeFromPortable(edited), saved).ok();
  });
  const size_t before = scene().Objects().Size();
  for (int nexts = 0; nexts <= 2; ++nexts) {
    kit::OnNextModal([nexts](platform::Dialog& d) {
      auto* wizard = dynamic_cast<WizardDialog*>(&d);
      for (int i = 0; i < nexts && wizard; ++i) {
        if (auto* page = dynamic_cast<DesignWizPage2*>(wizard->ActivePage())) page->CreateDesign();
        kit::Click(*d.ItemWnd(WizardDialog::kNextId), {5, 5});
        kit::Pump();
      }
      kit::Click(*d.ItemWnd(platform::kIdCancel), {5, 5});
      kit::Pump();
    });
    SetMessagePresenter([](MessageKind, const std::string&) { return kAnswerYes; });
    frame->DispatchCommand(DesignWizard::kCommandId);
    EXPECT_EQ(scene().Objects().Size(), before) << nexts;
  }
  kit::OnNextModal([](platform::Dialog& d) {
    kit::Click(*d.ItemWnd(WizardDialog::kNextId), {5, 5});
    kit::Pump();
    if (auto* wizard = dynamic_cast<WizardDialog*>(&d))
      if (auto* page = dynamic_cast<DesignWizPage2*>(wizard->ActivePage())) page->CreateDesign();
    kit::Click(*d.ItemWnd(WizardDialog::kNextId), {5, 5});
    kit::Pump();
    kit::Click(*d.ItemWnd(WizardDialog::kFinishId), {5, 5});
    kit::Pump();
  });
  frame->DispatchCommand(DesignWizard::kCommandId);
  ASSERT_EQ(scene().Objects().Size(), before + 1);
  std::vector<Object*> selected;
  scene().GetSelectedObjects(selected, false);
  ASSERT_EQ(selected.size(), 1u);
  auto* design = dynamic_cast<PhotoDesign*>(selected[0]);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->DesignData(), saved);
  frame->DispatchCommand(57643);
  EXPECT_EQ(scene().Objects().Size(), before);
  EXPECT_GE(edits, 1);
  SetPhotoDesignEditor({});
}

// The words of `text` that are words of a language: its runs of letters (any character
// beyond ASCII counts as one), without what only looks like words: the icon marks of button
// captions (U+00FF and a number), the extensions of file patterns ("*.jpg") and the capital
// abbreviations of file formats ("JPG", "TIFF").
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool pattern = false;
  const auto end = [&] {
    if (word.empty()) return;
    const bool abbreviation = word.size() <= 4 && std::all_of(word.begin(), word.end(), [](char c) {
                                return std::isupper(static_cast<unsigned char>(c));
                              });
    if (!pattern && !abbreviation) words.push_back(platform::NoCaseKey(word));
    word.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (text.substr(i, 2) == "\xC3\xBF") {  // U+00FF: an icon's number follows
      end();
      ++i;
      while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
      continue;
    }
    if (std::isalpha(u) || u >= 0x80) {
      if (word.empty()) pattern = i >= 2 && text.substr(i - 2, 2) == "*.";
      word.push_back(text[i]);
    } else {
      end();
    }
  }
  end();
  return words;
}

// The text of a string-table line or a resource text as it shows: "\\n" and "\\t" are a
// line break and a tab.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Every word of the program's own texts: the string tables, the menu and dialog resources
// and the names "default.ini" gives, in a form that ignores letter case.
std::set<std::string> ProgramWords() {
  std::set<std::string> words;
  const auto addText = [&words](std::string_view text) {
    for (std::string& word : WordsOf(Unescaped(text))) words.insert(std::move(word));
  };
  const std::filesystem::path data = std::filesystem::path(CALDRIX_SOURCE_DIR) / "data";
  for (const auto& entry : std::filesystem::directory_iterator(data / "strings")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) addText(line.substr(tab + 1));
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(data / "ui" / "resources")) {
    if (entry.path().extension() != ".rc") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.find("//") == line.find_first_not_of(' ')) continue;
      for (size_t open = line.find('"'); open != std::string::npos;) {
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) break;
        addText(line.substr(open + 1, close - open - 1));
        open = line.find('"', close + 1);
      }
    }
  }
  // Names of the built-in tables (papers, scales) are shown through the locale table: its
  // translations are the program's texts too.
  const std::string locale = test::TempDir::Read(data / "default" / "locale.txt");
  std::u16string wide(locale.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<uint8_t>(locale[2 * i]) |
                                    static_cast<uint8_t>(locale[2 * i + 1]) << 8);
  std::istringstream lines(platform::Utf16ToUtf8(wide));
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.rfind('\t');
    if (line.find("//") != 0 && tab != std::string::npos) addText(line.substr(tab + 1));
  }
  const InstallationConstants& installation = GetInstallation();
  for (const std::string* name :
       {&installation.PhotoAppFull, &installation.PhotoAppPartial, &installation.Company})
    addText(*name);
  return words;
}

// English words that no text of this Czech edition may show. The key names that keyboards
// carry ("Shift", "Ctrl", "Enter", "Esc", "Back", "Del") are no such words, and neither are
// words the two languages share ("tolerance", "text", "orbit"). `word` is in the
// form WordsOf gives.
bool IsEnglishWord(const std::string& word) {
  static const std::set<std::string> english = [] {
    std::set<std::string> keys;
    for (std::string_view text :
         {"the",           "and",         "of",          "for",       "with",          "is",
          "are",           "not",         "you",         "your",      "this",          "that",
          "click",         "drag",        "hold",        "select",    "selected",      "show",
          "hide",          "enable",      "disable",     "settings",  "snap",          "snaps",
          "grid",          "edit",        "save",        "saved",     "restore",       "view",
          "views",         "viewpoint",   "viewpoints",  "file",      "files",         "cannot",
          "please",        "error",       "rendering",   "sample",    "screen",        "shots",
          "support",       "supported",   "currently",   "help",      "more",          "open",
          "close",         "cancel",      "yes",         "delete",    "add",           "rotate",
          "size",          "color",       "field",       "tooltips",  "perpendicular", "midpoint",
          "edge",          "point",       "angle",       "major",     "line",          "every",
          "version",       "update",      "available",   "latest",    "internet",      "check",
          "compatibility", "card",        "object",      "objects",   "layer",         "design",
          "plan",          "perspective", "walkthrough", "mirror",    "bevel",         "corners",
          "front",         "archive",     "orvek",       "yardphoto", "yardplan"})
      keys.insert(platform::NoCaseKey(text));
    return keys;
  }();
  return english.contains(word);
}

// Everything the frame's menus hold, the menu bar with its popups first.
std::vector<MenuEntry> AllMenuEntries(AppWin& frame) {
  std::vector<MenuEntry> entries;
  CollectMenu(frame.menuBar(), frame.menuBar(), entries);
  CollectMenu(frame.layerMenu(), frame.layerMenu(), entries);
  CollectMenu(frame.pointEditMenu(), frame.pointEditMenu(), entries);
  return entries;
}

// A command that the menus, the palette or the edit toolbar offer either does what it says
// or is grayed: the commands of subsystems this build does not have (printing, the wizards,
// the photo kinds) are grayed, and every
// enabled one runs a handler of its own. The dialogs the frame carries are reached this way:
// the snap and grid settings and the field of view among them.
TEST_F(AppWinTest, EveryOfferedCommandRunsOrIsGrayed) {
  frame->UpdateUI();
  const std::vector<MenuEntry> entries = AllMenuEntries(*frame);
  std::vector<int> offered;
  for (const MenuEntry& entry : entries) {
    if (entry.id > 0 && entry.enabled) offered.push_back(entry.id);
  }
  const Toolbar& palette = *frame->mainTools()->pages[0];
  const Toolbar& edit = *frame->editToolbar();
  std::map<int, int> buttonStates;
  for (const Toolbar* bar : {&palette, &edit}) {
    for (const ToolbarButton& button : bar->buttons) {
      if (button.commandId <= 0) continue;
      buttonStates[button.commandId] = button.state;
      if (button.state != -1) offered.push_back(button.commandId);
    }
  }
  // Not in this build: grayed in the menus (the photo plant's tool is the suite's stand-in, so
  // its button is offered).
  for (int id : {10767, 1066}) EXPECT_FALSE(frame->menuBar().IsEnabled(id)) << id;
  // Printing is built: the palette's print button and every print command are offered.
  EXPECT_NE(buttonStates.at(1048), -1);
  for (int id : {1043, 1044, 1046, 1047, 1048, 57605, 57606})
    EXPECT_TRUE(frame->menuBar().IsEnabled(id)) << id;
  // Embedded designs, photo plants and photo texts are built: they can be selected by kind.
  EXPECT_TRUE(frame->menuBar().IsEnabled(7577));
  EXPECT_TRUE(frame->menuBar().IsEnabled(7545));
  EXPECT_TRUE(frame->menuBar().IsEnabled(7553));

  LogCapture log;
  ReadAndCancelWindows windows;
  const InstallationConstants installed = GetInstallation();
  SetDesktopHandlers({{}, [](const std::string&) { return true; }, {}});
  std::sort(offered.begin(), offered.end());
  offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
  for (int id : offered) {
    if (id == 57665) continue;  // Exit: the close request belongs to its own test
    frame->DispatchCommand(id);
    kit::Pump();
    EXPECT_NE(frame->ShowState(), platform::ShowCommand::kMinimized) << id;
  }
  SetDesktopHandlers({});
  // Neither a command without a handler nor a tool whose slot is empty.
  for (const std::string& line : log.Lines()) {
    EXPECT_FALSE(line.find(": not in this build") != std::string::npos) << line;
    EXPECT_FALSE(line.starts_with("Tool ") && line.ends_with("is not available")) << line;
  }
  for (int dialog :
       {SnapSettings::kTemplateId, FovDlg::kTemplateId, PhotoProgramSettings::kTemplateId,
        GrSettings::kTemplateId, PhotoBackDlg::kTemplateId, PhotoEnvironmentSettings::kTemplateId})
    EXPECT_TRUE(windows.dialogs.contains(dialog)) << dialog;
}

// Each key a menu item shows after its text gives that item's command in the view.
// A picture of the plan printed into a PDF document (where no printer is, the page goes there)
// is on its page, centred and opaque; a document that cannot be written is reported and
// leaves nothing behind.
TEST_F(AppWinTest, APrintedPlanPictureIsOnItsPage) {
  test::TempDir dir;
  View& view = frame->view();
  view.SetViewKind(View::kPlan, true);
  const std::string picture = PortableFromNative(dir.path() / "plan.bmp");
  ASSERT_TRUE(view.SaveViewImage(picture, 200, 100));
  const platform::Image plan =
      platform::Image::Decode(test::TempDir::Read(dir.path() / "plan.bmp").data(),
                              test::TempDir::Read(dir.path() / "plan.bmp").size());
  ASSERT_FALSE(plan.IsEmpty());

  const std::filesystem::path pdf = dir.path() / "plan.pdf";
  questions.clear();
  ASSERT_TRUE(frame->PrintImageFile(picture, "Tisk ...", PortableFromNative(pdf)));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(pdf.string()), std::string::npos) << questions[0];
  platform::PdfStatus status = platform::PdfStatus::kOk;
  const auto document = platform::PdfDocument::Open(pdf.string(), &status);
  ASSERT_TRUE(document);
  // A4 at 72 dots to the inch: the picture spans the width, 298 rows around the middle.
  const platform::Image page = document->Render(0, 72, 72, 0, 0, 595, 842);
  ASSERT_FALSE(page.IsEmpty());
  for (const auto& [px, py] : {std::pair{100, 50}, std::pair{30, 20}, std::pair{170, 80}}) {
    const platform::Color want = plan.Pixel(px, py);
    const platform::Color got = page.Pixel(px * 594 / 200, 272 + py * 298 / 100);
    EXPECT_NEAR(got.r, want.r, 40) << px << "," << py;
    EXPECT_NEAR(got.g, want.g, 40) << px << "," << py;
    EXPECT_NEAR(got.b, want.b, 40) << px << "," << py;
  }
  EXPECT_GT(page.Pixel(300, 100).r, 240);

  const std::filesystem::path unwritable = dir.path() / "missing" / "plan.pdf";
  questions.clear();
  EXPECT_FALSE(frame->PrintImageFile(picture, "Tisk ...", PortableFromNative(unwritable)));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(unwritable.string()), std::string::npos) << questions[0];
  EXPECT_FALSE(std::filesystem::exists(unwritable.parent_path()));
}

// The photo design printed on one sheet of the PDF document that stands in for a missing
// printer: the frame's ground fills the printed part of the sheet from its top-left corner, the
// margins stay white; exported, the frame fills a picture and a PDF page of its shape.
TEST_F(AppWinTest, ThePrintedAndExportedPlanShowsTheGround) {
  test::TempDir dir;
  Settings& settings = app->session().settings();
  settings.PrinterOutput = 1;
  settings.PrintQuality = 0;
  settings.PrintCropMarks = false;
  // The ground is drawn, not white paper.
  const auto isGround = [](platform::Color c) { return c.r + c.g + c.b < 690; };
  const auto isPaper = [](platform::Color c) { return c.r > 240 && c.g > 240 && c.b > 240; };

  const std::filesystem::path pdf = dir.path() / "plan.pdf";
  questions.clear();
  ASSERT_TRUE(frame->PrintPlanTo(PortableFromNative(pdf)));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(pdf.string()), std::string::npos) << questions[0];
  platform::PdfStatus status = platform::PdfStatus::kOk;
  auto document = platform::PdfDocument::Open(pdf.string(), &status);
  ASSERT_TRUE(document);
  ASSERT_EQ(document->PageCount(), 1);
  EXPECT_NEAR(document->PageWidth(0), 595, 1);  // A4
  platform::Image page = document->Render(0, 72, 72, 0, 0, 595, 842);
  ASSERT_FALSE(page.IsEmpty());
  // Printable part: 0.2 inches in; the photograph's frame fitted across it, less its own
  // margins, prints from there, the page's lower part left white.
  const LotSize photo{app->session().backPicture().FrameWidth(), BackPicture::kFrameDepth};
  const int printedDown = static_cast<int>(72.0 * (7.87 * photo.depth / photo.width - 0.2));
  EXPECT_TRUE(isGround(page.Pixel(100, 100)));
  EXPECT_TRUE(isGround(page.Pixel(500, printedDown - 10)));
  EXPECT_TRUE(isPaper(page.Pixel(5, 5)));
  EXPECT_TRUE(isPaper(page.Pixel(300, printedDown + 30)));

  const std::filesystem::path picture = dir.path() / "plan.png";
  ASSERT_TRUE(PrintPlanToFile(settings, &scene(), PortableFromNative(picture), 120, 80, photo));
  const std::string bytes = test::TempDir::Read(picture);
  const platform::Image image = platform::Image::Decode(bytes.data(), bytes.size());
  ASSERT_EQ(image.width(), 120);
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{60, 40}, std::pair{117, 77}})
    EXPECT_TRUE(isGround(image.Pixel(x, y))) << x << "," << y;

  settings.DrawingSize = {4.0f, 3.0f};
  settings.RenderToPdfQuality = 0;
  const std::filesystem::path plan = dir.path() / "lot.pdf";
  ASSERT_EQ(PrintPlanToPdf(settings, &scene(), nullptr, PortableFromNative(plan), "x", photo),
            platform::PrintJob::Status::kOk);
  document = platform::PdfDocument::Open(plan.string(), &status);
  ASSERT_TRUE(document);
  // The drawing's width, the frame's shape.
  const int pageDown = static_cast<int>(288 * photo.depth / photo.width);
  EXPECT_NEAR(document->PageWidth(0), 288, 1);
  EXPECT_NEAR(document->PageHeight(0), pageDown, 1);
  page = document->Render(0, 72, 72, 0, 0, 288, pageDown);
  EXPECT_TRUE(isGround(page.Pixel(10, 10)));
  EXPECT_TRUE(isGround(page.Pixel(280, pageDown - 10)));
}

// "Záznam do souboru..." (F5) to a ".pdf" writes one page, 96 pixels to the inch, of the same
// picture its ".png" holds, and opens it.
TEST_F(AppWinTest, ViewPicturesGoToPdfAsToPng) {
  test::TempDir dir;
  std::vector<std::string> opened;
  SetDesktopHandlers({{}, {}, [&](const std::string& file) {
                        opened.push_back(file);
                        return true;
                      }});
  for (const char* name : {"view.png", "view.pdf"}) {
    kit::OnNextModal([](platform::Dialog& d) { d.SendCommand(platform::kIdOk); });
    kit::Script script;
    script.File({true, dir.path() / name, 0});
    frame->DispatchCommand(1049);
  }
  SetDesktopHandlers({});
  ASSERT_EQ(opened.size(), 2u);
  const std::string bytes = test::TempDir::Read(dir.path() / "view.png");
  const platform::Image picture = platform::Image::Decode(bytes.data(), bytes.size());
  ASSERT_FALSE(picture.IsEmpty());
  platform::PdfStatus status = platform::PdfStatus::kOk;
  auto document = platform::PdfDocument::Open((dir.path() / "view.pdf").string(), &status);
  ASSERT_TRUE(document);
  ASSERT_EQ(document->PageCount(), 1);
  EXPECT_NEAR(document->PageWidth(0), picture.width() * 0.75, 0.51);
  EXPECT_NEAR(document->PageHeight(0), picture.height() * 0.75, 0.51);
  const platform::Image page = document->Render(0, 96, 96, 0, 0, picture.width(), picture.height());
  ASSERT_EQ(page.size(), picture.size());
  // Away from edges, where the renderer's sampling may blend neighbours, the same pixels.
  int same = 0, compared = 0;
  for (int y = 1; y + 1 < picture.height(); y += 3)
    for (int x = 1; x + 1 < picture.width(); x += 3) {
      bool flat = true;
      for (int d = -1; d <= 1; d += 2)
        flat = flat && picture.Pixel(x + d, y) == picture.Pixel(x, y) &&
               picture.Pixel(x, y + d) == picture.Pixel(x, y);
      if (!flat) continue;
      ++compared;
      same += page.Pixel(x, y) == picture.Pixel(x, y);
    }
  ASSERT_GT(compared, 100);
  EXPECT_GE(same, compared * 99 / 100);
}

TEST_F(AppWinTest, EveryKeyThatAMenuShowsRunsItsCommand) {
  frame->UpdateUI();
  ReadAndCancelWindows windows;
  SetDesktopHandlers({{}, [](const std::string&) { return true; }, {}});
  int keys = 0;
  for (const MenuEntry& entry : AllMenuEntries(*frame)) {
    const std::optional<ShownKey> key = entry.id > 0 ? KeyOfMenuText(entry.text) : std::nullopt;
    if (!key) continue;
    ++keys;
    // "e" leaves point editing (1082) through the point-editing switch (9967) that E gives.
    const int expected = entry.id == 1082 ? 9967 : entry.id;
    FocusViewport();
    EXPECT_EQ(CommandOfKey(key->vk, key->modifiers), expected) << entry.text;
  }
  SetDesktopHandlers({});
  EXPECT_GE(keys, 30);
}

// Every text the main frame and the dialogs it opens show comes from the program's own
// texts, and none is English: the menus, the window title, the help bar's tool help, the
// frame's windows, each dialog, message and file dialog that the offered commands bring.
TEST_F(AppWinTest, NoWindowShowsATextOutsideTheProgramsTexts) {
  frame->UpdateUI();
  std::vector<std::pair<std::string, std::string>> shown;  // where, what
  const auto keep = [&shown](const std::string& where, const std::string& text) {
    if (!text.empty()) shown.emplace_back(where, text);
  };
  std::vector<int> offered;
  for (const MenuEntry& entry : AllMenuEntries(*frame)) {
    // A recent design is named by its path, as the system names it.
    const bool recent = entry.id >= AppWin::kFirstRecentFile &&
                        entry.id < AppWin::kFirstRecentFile + RecentFileList::kSize;
    if (!recent) keep("menu", entry.text);
    if (entry.id > 0 && entry.enabled && entry.id != 57665) offered.push_back(entry.id);
  }
  for (const ToolbarButton& button : frame->mainTools()->pages[0]->buttons) {
    if (button.commandId > 0 && button.state != -1) offered.push_back(button.commandId);
  }
  keep("title", frame->Text());
  for (const std::string& text : kit::WindowTexts(*frame)) keep("frame", text);
  {
    ReadAndCancelWindows windows;
    SetDesktopHandlers({{}, [](const std::string&) { return true; }, {}});
    questions.clear();
    for (int id : offered) {
      frame->DispatchCommand(id);
      kit::Pump();
      if (const std::optional<std::string> help = frame->CurrentToolHelpText())
        keep("help bar", *help);
    }
    SetDesktopHandlers({});
    for (const std::string& text : windows.texts) keep("dialog", text);
    for (const std::string& text : questions) keep("message", text);
  }
  const std::set<std::string> words = ProgramWords();
  const RenderDevice* device = Device();
  for (const auto& [where, text] : shown) {
    // What the system names is shown as it names it: paths (here the backup folder), the
    // graphics device's own description and the installed font families of font lists.
    if (text.starts_with('/') || (device && text == device->adapterText)) continue;
    if (GetFontList().FindFont(text) >= 0) continue;
    for (const std::string& word : WordsOf(text)) {
      EXPECT_TRUE(words.contains(word)) << where << " shows a text of its own: \"" << text << "\"";
      EXPECT_FALSE(IsEnglishWord(word)) << where << " shows English: \"" << text << "\"";
    }
  }
}

// A creation command whose tool no library attached is grayed on its page and in the menus and
// does nothing; attaching the tool (as its family does) is all it takes to enable it.
TEST_F(AppWinTest, CreationCommandsWaitForTheirTools) {
  frame->UpdateUI();
  ToolMgr* tools = frame->toolMgr();
  ASSERT_NE(tools, nullptr);
  const auto state = [&](int command) {
    for (const auto& page : frame->mainTools()->pages) {
      if (!page) continue;
      for (const ToolbarButton& b : page->buttons)
        if (b.commandId == command) return b.state;
    }
    return 99;
  };
  EXPECT_EQ(state(1551), 0) << "its tool is attached";
  EXPECT_TRUE(frame->menuBar().IsEnabled(1551));
  for (int command : {1653, 1657, 1610, 1516, 1611})
    EXPECT_EQ(state(command), 0) << command << " has its tool";
  for (int command : {1514, 1515}) {
    EXPECT_EQ(state(command), -1) << command;
    EXPECT_FALSE(frame->availability().IsAvailable(command)) << command;
  }
  EXPECT_FALSE(frame->menuBar().IsEnabled(10767));
  // A waiting command does nothing; an available one selects its tool.
  const int before = tools->currentIndex();
  frame->DispatchCommand(1514);
  EXPECT_EQ(tools->currentIndex(), before);
  frame->DispatchCommand(1551);
  EXPECT_EQ(tools->currentIndex(), kPhotoPlantTool);
  frame->UpdateUI();
  EXPECT_EQ(state(1551), 1);
}

// The developer sweeps are given for the kinds this build makes (the tree seeds and columns
// among them); those of kinds still missing (doors, characters ...) stay grayed and do nothing.
TEST_F(AppWinTest, LibrarySweepsWaitForTheirKinds) {
  for (int command : {1200, 1199, 1205, 1209, 1211, 1215, 1248, 1250, 8452, 1253, 1254, 1223})
    EXPECT_TRUE(frame->availability().IsAvailable(command)) << command;
  for (int command : {1206, 1212, 1247, 1256, 1259})
    EXPECT_FALSE(frame->availability().IsAvailable(command)) << command;
}

// Over the palette a tab per page; under the view a tab per view kind. The tabs and the
// pages and views they stand for follow each other whichever way the change comes.
TEST_F(AppWinTest, TheTabBarsShowThePalettePagesAndTheViews) {
  Tabbar* pages = frame->paletteTabs();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->tabs.size(), 10u);
  const std::vector<int> order = {5002, 5003, 5009, 7240, 5006, 5005, 5008, 5007, 5004, 5010};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(pages->tabs[i].id, order[i]);
    EXPECT_FALSE(pages->tabs[i].text.empty()) << order[i];
    EXPECT_TRUE(pages->tabs[i].visible) << order[i];
    // Every page is built and holds buttons of the frame's commands.
    const Toolbar* page = frame->mainTools()->pages[i].get();
    ASSERT_NE(page, nullptr) << order[i];
    int buttons = 0;
    for (const ToolbarButton& b : page->buttons) {
      if (b.IsSeparator()) continue;
      ++buttons;
      // The families' pages hold creation commands of the frame's table.
      if (i > 0) {
        EXPECT_NE(frame->FindCommand(b.commandId), nullptr) << b.commandId;
      }
    }
    EXPECT_GT(buttons, 5) << order[i];
  }
  // A click on the "Utilities" tab shows its page; the command from elsewhere moves the tab.
  platform::Rect tab;
  int x = 0;
  for (int i = 0; i < 7; ++i) x += pages->tabs[static_cast<size_t>(i)].width;
  ASSERT_EQ(pages->HitTest({x + 5, 5}, &tab), 7);
  kit::Click(*pages, {x + 5, 5});
  kit::Pump();
  EXPECT_EQ(frame->mainTools()->currentPage, 7);
  EXPECT_TRUE(frame->mainTools()->pages[7]->IsVisible());
  EXPECT_FALSE(frame->mainTools()->pages[0]->IsVisible());
  frame->DispatchCommand(5004);
  EXPECT_EQ(pages->current, 8);
  EXPECT_EQ(frame->mainTools()->currentPage, 8);
  // Rebuilding the bars (the labels) keeps the page and its tab.
  frame->DispatchCommand(8351);
  EXPECT_EQ(frame->paletteTabs()->current, 8);
  EXPECT_EQ(frame->mainTools()->currentPage, 8);
  frame->DispatchCommand(8351);

  Tabbar* views = frame->viewTabs();
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->tabs.size(), 2u);
  EXPECT_EQ(views->tabs[0].id, View::kCommandPlan);
  EXPECT_EQ(views->tabs[1].id, View::kCommandPerspective);
  frame->SetViewKind(View::kPerspective);
  EXPECT_EQ(views->current, 1);
  kit::Click(*views, {5, 5});
  kit::Pump();
  EXPECT_EQ(frame->ViewKind(), View::kPlan);
  EXPECT_EQ(views->current, 0);
  // After a click on either bar the view's keys work at once, without the pointer passing
  // over the view: the bars hand the focus on to it.
  for (Tabbar* bar : {views, frame->paletteTabs()}) {
    kit::Click(*bar, {5, 5});
    kit::Pump();
    EXPECT_TRUE(viewport().HasFocus());
    EXPECT_EQ(CommandOfKey('R'), 1704);
  }
  // The tabs sit under the view, left of the layer bar, and the palette's over the palette.
  const FrameLayout& l = frame->layout();
  EXPECT_EQ(l.viewTabs.top, l.view.bottom);
  EXPECT_LE(l.viewTabs.right, l.layerCtrl.left);
  EXPECT_EQ(l.paletteTabs.bottom, l.mainTools.top);
  EXPECT_EQ(views->ScreenRect().top, frame->ClientToScreen({0, l.view.bottom}).y);
}

// A theme chosen in the settings reaches at once everything the frame shows: the toolbars'
// tiles, the tab bars, the help bar and the menu bar take its colours.
TEST_F(AppWinTest, AnotherThemeReachesTheBarsTheHelpBarAndTheMenuBar) {
  UITheme* theme = GetUITheme();
  ASSERT_NE(theme, nullptr);
  const int before = theme->theme();
  for (int index : {2, 0}) {
    SCOPED_TRACE(index);
    const Toolbar* oldEdit = frame->editToolbar();
    theme->Load(index, true);
    kit::Pump();
    const ThemeColors& colors = GetThemeColors();
    EXPECT_NE(frame->editToolbar(), oldEdit) << "the bars are made again in the theme's skins";
    // Below its last button the edit toolbar shows the theme's background.
    const platform::Image edit = kit::Grab(*frame->editToolbar());
    EXPECT_EQ(edit.Pixel(2, edit.height() - 3).ToColorRef(), colors.BackColor);
    // The help bar right away, not at the next switch.
    const platform::Image help = kit::Grab(*frame->helpbar());
    EXPECT_EQ(help.Pixel(help.width() - 3, 2).ToColorRef(), colors.HelpbarBackColor);
    const platform::Image tabs = kit::Grab(*frame->paletteTabs());
    EXPECT_EQ(tabs.Pixel(tabs.width() - 3, 2).ToColorRef(), colors.MainTabBackColor);
    // The menu bar, right of its last title.
    const platform::Image menu = kit::GrabMenuBar(*frame);
    ASSERT_FALSE(menu.IsEmpty());
    EXPECT_EQ(menu.Pixel(menu.width() - 3, menu.height() / 2).ToColorRef(), colors.BackColor);
  }
  theme->Load(before, true);
}

// The File menu lists the recent designs, newest first, where its placeholder stands; an
// entry opens its design after the save question.
TEST_F(AppWinTest, TheFileMenuListsTheRecentDesignsAndOpensThem) {
  platform::Menu file = frame->menuBar().SubMenu(0);
  const int first = AppWin::kFirstRecentFile;
  const auto position = [&](int id) {
    for (int i = 0; i < file.Count(); ++i)
      if (file.IdAt(i) == id) return i;
    return -1;
  };
  const int place = position(first);
  ASSERT_GE(place, 0);
  EXPECT_FALSE(file.IsEnabled(first)) << "no recent designs yet";
  test::TempDir dir;
  const std::string sample = GetFullDataPath("data\\samples\\sample.oyp");
  const std::string other = PortableFromNative(dir.path() / "R&D garden.oyp");
  GetRecentFileList().Add(sample);
  GetRecentFileList().Add(other);
  frame->UpdateUI();
  EXPECT_EQ(position(first), place);
  EXPECT_EQ(position(first + 1), place + 1);
  EXPECT_EQ(position(first + 2), -1);
  EXPECT_TRUE(file.IsEnabled(first));
  // Its number is the mnemonic; an "&" of the path stays an ampersand.
  const std::string newest = file.Text(first);
  EXPECT_EQ(newest.substr(0, 3), "&1 ");
  EXPECT_EQ(newest.substr(newest.size() - 16), "/R&&D garden.oyp");
  EXPECT_EQ(file.Text(first + 1).substr(0, 3), "&2 ");
  EXPECT_NE(file.Text(first + 1).find("sample.oyp"), std::string::npos);
  // The second entry opens the sample; a changed design is asked about first.
  scene().modified = true;
  questions.clear();
  answer = kAnswerNo;
  frame->DispatchCommand(first + 1);
  ASSERT_FALSE(questions.empty());
  EXPECT_EQ(questions.front(), GetResString(6205));
  EXPECT_EQ(GetFileTitle(app->session().design().path), "sample");
  // Opening it made it the newest: the menu follows.
  EXPECT_NE(file.Text(first).find("sample.oyp"), std::string::npos);
}

TEST_F(AppWinTest, TheMaterialsListIsAvailableAndShowsTheDesignsList) {
  frame->UpdateUI();
  EXPECT_EQ(frame->uiState().enabled.count(1900), 0u);
  EXPECT_TRUE(frame->menuBar().IsEnabled(1900));
  int shown = 0;
  kit::OnNextModal([&shown](platform::Dialog& dialog) {
    shown = dialog.dialogTemplate().id;
    dialog.EndDialog(platform::kIdCancel);
  });
  frame->DispatchCommand(1900);
  EXPECT_EQ(shown, 4025);
}

TEST_F(AppWinTest, CutWithNothingSelectedLeavesTheClipboardAlone) {
  ASSERT_TRUE(platform::Clipboard::SetText("kept"));
  scene().ClearSelection();
  frame->DispatchCommand(57635);
  std::string text;
  ASSERT_TRUE(platform::Clipboard::GetText(&text));
  EXPECT_EQ(text, "kept");
}

TEST_F(AppWinTest, TheLayerMenuCountsTheCurrentLayersObjects) {
  auto* group = static_cast<Object*>(app->CreateObject(Group::TypeId));
  ASSERT_NE(group, nullptr);
  group->flags |= Object::kSavedWithDesign;
  group->SetLayer(scene().layers.current);
  scene().AddObject(group);
  const platform::Point at = frame->ClientToScreen({200, 200});
  kit::OnNextMenu([&] {
    const platform::Menu menu = frame->layerMenu().SubMenu(0);
    EXPECT_EQ(menu.Text(3407), GetResString(7052));
    EXPECT_FALSE(menu.IsEnabled(3407));
    EXPECT_FALSE(menu.IsEnabled(3405));
    EXPECT_FALSE(menu.IsEnabled(7055));
    kit::Key(Vk::kEscape);
  });
  frame->ShowLayerMenu(at, {at.x, at.y, at.x + 1, at.y + 1});
  kit::Pump();
}

TEST_F(AppWinTest, ThePointMenuOpensOnlyInPointEditing) {
  const platform::Point at = frame->ClientToScreen({200, 200});
  // Outside point editing no menu comes (an unexpected one would fail the test).
  frame->ShowPointEditMenu(at);
  kit::Pump();
  scene().SetSubObjectMode(true);
  int shown = 0;
  kit::OnNextMenu([&] {
    ++shown;
    EXPECT_TRUE(frame->pointEditMenu().SubMenu(0).IsChecked(1082));
    kit::Key(Vk::kEscape);
  });
  frame->ShowPointEditMenu(at);
  kit::Pump();
  EXPECT_EQ(shown, 1);
  scene().SetSubObjectMode(false);
}

// The About box names the program's one version, how it was built and what draws the view.
TEST_F(AppWinTest, TheAboutCommandShowsTheVersionTheBuildAndTheRenderer) {
  int shown = 0;
  kit::OnNextModal([&](platform::Dialog& d) {
    ++shown;
    EXPECT_EQ(d.dialogTemplate().id, AboutBox::kTemplateId);
    const auto* box = dynamic_cast<AboutBox*>(&d);
    ASSERT_NE(box, nullptr);
    const RenderDevice* device = Device();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(box->lines(), (std::vector<std::string>{
                                FillTextPlaceholder(GetResString(19110), ProgramBuildText()),
                                FillTextPlaceholder(GetResString(19111), device->adapterText),
                                FillTextPlaceholder(GetResString(1807), ProgramVersionText())}));
    EXPECT_EQ(box->lines().back(), app->versionText());
    kit::Click(d, {30, 30});
  });
  frame->DispatchCommand(57664);
  EXPECT_EQ(shown, 1);
  // The menu item names the program as its title bar does.
  EXPECT_EQ(frame->menuBar().Text(57664),
            FillTextPlaceholder(GetResString(19106), GetInstallation().PhotoAppFull));
}

// A recorded session played back on the same starting design ends where the recording did:
// a click in the viewport, A (select all), Delete and Ctrl+Z, recorded through the toolkit's
// input and played back through the frame's playback timer. The overlay follows the
// recorder's state.
TEST_F(AppWinTest, ARecordedSessionPlaysBackToTheSameObjectsAndSelection) {
  platform::Profile* profile = GetAppProfile();
  profile->WriteInt("Settings", "RecordTestUI_NewFile", 0);
  profile->WriteInt("Settings", "PlayTestUI_NewFile", 0);
  profile->WriteInt("Settings", "PlayTestUI_Loop", 0);
  profile->WriteInt("Settings", "PlayTestUI_Delay", 0);
  // A design kind for the session, as a family library attaches its own at start-up (select
  // all leaves groups out, so the design needs objects of another kind).
  static test::TestCreatorOf<test::SceneTestObject> plants{kFenceTypeId};
  const_cast<CreatorRegistry&>(app->session().objects().registry())
      .AttachFactory(kFenceTypeId, &plants);
  SceneHost& sceneHost = scene().Host();
  test::TempDir dir;
  const std::filesystem::path recording = dir.path() / "session.txt";
  auto startingDesign = [&] {
    scene().modified = false;
    ASSERT_TRUE(NewDesignCommand(app->session().design()));
    for (int i = 0; i < 3; ++i) {
      auto* plant = static_cast<Object*>(app->CreateObject(kFenceTypeId));
      ASSERT_NE(plant, nullptr);
      plant->flags |= Object::kSavedWithDesign;
      plant->SetLayer(scene().layers.current);
      scene().AddObject(plant);
    }
    scene().ClearSelection();
    app->session().undo().Clear();
  };
  // The design's objects in update order, each with its selection.
  auto describe = [&] {
    std::string text;
    for (Object* object : scene().Objects().UpdateOrder()) {
      if (!object->IsLayered()) continue;
      text += std::string(object->GetTypeName()) + (object->IsSelected() ? " selected\n" : "\n");
    }
    return text;
  };
  auto pressOk = [](platform::Dialog& d) { d.SendCommand(platform::kIdOk); };
  auto viewportCentre = [&] {
    const platform::Rect client = viewport().ClientRect();
    return platform::Point{client.Width() / 2, client.Height() / 2};
  };

  startingDesign();
  const std::string start = describe();
  ASSERT_FALSE(start.empty());
  kit::OnNextModal(pressOk);
  {
    kit::Script script;
    script.File({true, recording, 0});
    frame->DispatchCommand(1257);
  }
  ASSERT_NE(CurrentUITestRecorder(), nullptr);
  ASSERT_EQ(CurrentUITestRecorder()->state(), UITestRecorder::kRecording);
  EXPECT_EQ(sceneHost.UITestRecorderState(), 2);
  FocusViewport();
  kit::Click(viewport(), viewportCentre());
  kit::Pump();
  kit::Key('A');
  kit::Pump();
  kit::Key(Vk::kDelete);
  kit::Pump();
  EXPECT_EQ(describe(), "") << "the keys reached the design while recording";
  // Ctrl+Z as the user types it: Ctrl held around Z, each key its own press and release.
  auto key = [](platform::InputEvent::Kind kind, int vk, unsigned modifiers) {
    platform::InputEvent event;
    event.kind = kind;
    event.vk = vk;
    event.modifiers = modifiers;
    ASSERT_TRUE(kit::App().InjectInput(event));
    kit::Pump();
  };
  key(platform::InputEvent::Kind::kKeyDown, Vk::kControl, platform::kControlDown);
  kit::Key('Z', platform::kControlDown);
  key(platform::InputEvent::Kind::kKeyUp, Vk::kControl, 0);
  kit::Key(Vk::kEscape);
  kit::Pump();
  ASSERT_EQ(CurrentUITestRecorder()->state(), UITestRecorder::kRecordingStopped);
  EXPECT_EQ(sceneHost.UITestRecorderState(), 0);
  const std::string recorded = describe();
  EXPECT_NE(recorded, start);  // the undone deletion leaves the objects selected
  std::vector<platform::InputRecord> records;
  ASSERT_TRUE(UITestRecorder::ReadFile(PortableFromNative(recording), records));
  EXPECT_GE(records.size(), 10u);  // a press and a release each, every key down and up

  startingDesign();
  ASSERT_EQ(describe(), start);
  kit::OnNextModal(pressOk);
  {
    kit::Script script;
    script.File({true, recording, 0});
    frame->DispatchCommand(1258);
  }
  ASSERT_NE(CurrentUITestRecorder(), nullptr);
  ASSERT_EQ(CurrentUITestRecorder()->state(), UITestRecorder::kPlaying);
  EXPECT_EQ(sceneHost.UITestRecorderState(), 1);
  // One record per tick of the frame's 1 ms timer; the recorder ends after the last one.
  FocusViewport();
  for (int i = 0; i < 2000 && CurrentUITestRecorder(); ++i) {
    clock.Sleep(1);
    kit::Pump();
  }
  EXPECT_EQ(CurrentUITestRecorder(), nullptr) << "playback ended";
  EXPECT_EQ(sceneHost.UITestRecorderState(), 0);
  EXPECT_EQ(describe(), recorded);
}

// The same frame on an X server: the view shows through the display GL path.
using XvfbAppWinTest = AppWinTest;

TEST_F(XvfbAppWinTest, TheFrameShowsTheSampleDesignsView) {
  ASSERT_TRUE(platform::GlContext::DisplayAvailable());
  EXPECT_TRUE(app->OpenDocumentFile(GetFullDataPath("data\\samples\\sample.oyp")));
  EXPECT_FALSE(app->session().design().IsUntitled());
  frame->UpdateUI();
  EXPECT_NE(frame->Text().find("sample.oyp"), std::string::npos) << frame->Text();
  for (int i = 0; i < 3; ++i) {
    app->RunPass();
    kit::Pump();
  }
  frame->DrawView();
  kit::Pump();
  const platform::Image picture = kit::Grab(viewport());
  ASSERT_FALSE(picture.IsEmpty());
  EXPECT_EQ(picture.width(), viewport().ClientRect().Width());
  const platform::Color centre = picture.Pixel(picture.width() / 2, picture.height() / 2);
  EXPECT_GT(centre.r, 0);
  EXPECT_EQ(centre.a, 255);
}

// What a click does shows on the screen by the program's own loop, the pointer resting where
// it clicked: a light placed with its tool appears in the view and Undo comes up in the
// palette; a drop-down list of the panel opens with its rows drawn. The clicks come through
// the X server and the loop's own wait handles them, as a user's do.
TEST_F(XvfbAppWinTest, AClickShowsItsResultWithoutTheMouseMoving) {
  ASSERT_TRUE(platform::GlContext::DisplayAvailable());
  ASSERT_TRUE(app->OpenDocumentFile(GetFullDataPath("data\\samples\\sample.oyp")));
  const auto settle = [&] {
    for (int i = 0; i < 5; ++i) {
      app->RunPass();
      kit::Pump();
    }
  };
  settle();
  pump.realWait = true;
  // The program's loop alone, until `done` or five seconds have passed.
  const auto runLoop = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) app->RunPass();
    for (int i = 0; i < 10; ++i) app->RunPass();
  };
  const auto differs = [](std::optional<platform::Color> a, std::optional<platform::Color> b) {
    return a && b && std::abs(a->r - b->r) + std::abs(a->g - b->g) + std::abs(a->b - b->b) > 60;
  };
  const platform::Rect client = viewport().ClientRect();
  const platform::Point spot{client.Width() / 5, client.Height() * 4 / 5};
  const platform::Point viewSpot = viewport().ClientToScreen(spot);
  Toolbar& photoPage = *frame->mainTools()->pages[0];
  const ToolbarButton* undo = nullptr;
  for (const ToolbarButton& button : photoPage.buttons)
    if (button.commandId == App::kUndoCommand) undo = &button;
  ASSERT_NE(undo, nullptr);
  // Pixels of a screen rectangle, two apart, and how many of them two samples disagree on.
  const auto sampleScreen = [](const platform::Rect& rect) {
    std::vector<std::optional<platform::Color>> samples;
    for (int y = rect.top; y < rect.bottom; y += 2)
      for (int x = rect.left; x < rect.right; x += 2)
        samples.push_back(platform::ReadScreenPixel({x, y}));
    return samples;
  };
  const auto changedSamples = [&](const auto& a, const auto& b) {
    int count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += differs(a[i], b[i]);
    return count;
  };
  const platform::Rect undoRect =
      undo->rect.Offset(photoPage.ClientToScreen({0, 0}).x, photoPage.ClientToScreen({0, 0}).y);
  const std::optional<platform::Color> viewBefore = platform::ReadScreenPixel(viewSpot);
  const auto undoBefore = sampleScreen(undoRect);
  ASSERT_EQ(undo->state, -1) << "nothing to undo yet";

  const size_t objects = scene().Objects().UpdateOrder().size();
  frame->DispatchCommand(1552);  // the photo light
  settle();
  ASSERT_TRUE(kit::SendServerClick(viewport(), spot));
  runLoop([&] { return differs(platform::ReadScreenPixel(viewSpot), viewBefore); });
  EXPECT_EQ(scene().Objects().UpdateOrder().size(), objects + 1);
  EXPECT_TRUE(differs(platform::ReadScreenPixel(viewSpot), viewBefore)) << "the light shows";
  EXPECT_EQ(undo->state, 0);
  EXPECT_GT(changedSamples(sampleScreen(undoRect), undoBefore), 10) << "Undo shows enabled";

  // A list row, last in a panel of the frame's panel, over plain background.
  std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kTitle, "Seznam"),
                             Prop(2, "Skupina", Prop::kGroup, "1", "Test"),
                             Prop(3, "0", Prop::kListBox, "Časování,Vypnuto,Plná noc,Celá noc")};
  PropDlg panel;
  panel.ConstructForProps(&props, Group::TypeId);
  platform::Wnd& host = frame->propertyPanel()->Window();
  ASSERT_TRUE(panel.Create(&host, {0, 0, host.ClientRect().Width(), host.ClientRect().Height()}));
  panel.Layout();
  panel.Show(true);
  settle();
  auto* row = dynamic_cast<UIListBox*>(panel.FindControl(3));
  ASSERT_NE(row, nullptr);
  platform::DropList& list = row->list();
  ASSERT_TRUE(kit::SendServerClick(list, kit::Centre(list.ClientRect())));
  runLoop([&] { return list.IsDropped(); });
  ASSERT_TRUE(list.IsDropped());
  // The open list's rows are drawn: light rows with dark text, not an empty window.
  const platform::Rect dropped = list.DroppedRect();
  int light = 0, dark = 0, sampled = 0;
  for (int y = dropped.top + 2; y < dropped.bottom - 2; y += 2) {
    for (int x = dropped.left + 2; x < dropped.right - 2; x += 3) {
      const std::optional<platform::Color> c = platform::ReadScreenPixel({x, y});
      if (!c) continue;
      ++sampled;
      const int sum = c->r + c->g + c->b;
      light += sum > 600 ? 1 : 0;
      dark += sum < 250 ? 1 : 0;
    }
  }
  ASSERT_GT(sampled, 0);
  EXPECT_GT(light * 2, sampled) << "rows drawn";
  EXPECT_GT(dark, 10) << "their texts drawn";
  list.ShowDropDown(false);
  pump.realWait = false;
}

// Everything that draws the view from inside a handler or a modal loop leaves the window
// showing it on the X server: the graphics settings dialog (cancelled), the rotate and scale
// tools, a picture of the view written to a file. None may draw into the window system's own
// context, which would leave the whole window black for good.
TEST_F(XvfbAppWinTest, TheWindowKeepsShowingTheViewAfterDialogsToolsAndAnExport) {
  ASSERT_TRUE(platform::GlContext::DisplayAvailable());
  test::TempDir dir;
  frame->SetViewKind(View::kPerspective);
  frame->view().SetCamera(View::kPerspective, {0, 600, -1200}, {0, 300, 0});
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) {
      app->RunPass();
      kit::Pump();
    }
    frame->DrawView();
    kit::Pump();
  };
  const platform::Rect client = viewport().ClientRect();
  const platform::Point viewPoint =
      viewport().ClientToScreen({client.Width() / 2, client.Height() * 3 / 4});
  // A point of the palette, inside the X server's screen.
  const platform::Point framePoint = frame->ClientToScreen({200, 4});
  settle();
  const std::optional<platform::Color> view = platform::ReadScreenPixel(viewPoint);
  const std::optional<platform::Color> bar = platform::ReadScreenPixel(framePoint);
  ASSERT_TRUE(view && bar);
  ASSERT_GT(view->r + view->g + view->b, 30) << "the view shows before anything is done";
  const struct {
    const char* name;
    std::function<void()> act;
  } actions[] = {
      {"graphics settings, cancelled",
       [&] {
         kit::OnNextModal([](platform::Dialog& d) { d.SendCommand(platform::kIdCancel); });
         frame->DispatchCommand(10371);
       }},
      {"rotate tool", [&] { frame->DispatchCommand(1704); }},
      {"scale tool", [&] { frame->DispatchCommand(1705); }},
      {"view picture",
       [&] {
         EXPECT_TRUE(frame->view().SaveViewImage(PortableFromNative(dir.path() / "v.png"), 64, 40));
       }},
  };
  auto near = [](platform::Color a, platform::Color b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.name);
    action.act();
    settle();
    const std::optional<platform::Color> viewAfter = platform::ReadScreenPixel(viewPoint);
    const std::optional<platform::Color> barAfter = platform::ReadScreenPixel(framePoint);
    ASSERT_TRUE(viewAfter && barAfter);
    EXPECT_TRUE(near(*viewAfter, *view))
        << int(viewAfter->r) << " " << int(viewAfter->g) << " " << int(viewAfter->b);
    EXPECT_TRUE(near(*barAfter, *bar))
        << int(barAfter->r) << " " << int(barAfter->g) << " " << int(barAfter->b);
  }
}

// "Export půdorysu do souboru..." writes a PDF for ".pdf" in any letter case and a picture for
// any other extension, and opens only what was written; a PDF that cannot be written is
// reported and opens nothing.
TEST_F(AppWinTest, ThePlanExportChoosesItsWriterByTheExtension) {
  test::TempDir dir;
  Settings& settings = app->session().settings();
  settings.DrawingSize = {4.0f, 3.0f};
  settings.RenderToPdfQuality = 0;
  std::vector<std::string> opened;
  SetDesktopHandlers({{}, {}, [&](const std::string& file) {
                        opened.push_back(file);
                        return true;
                      }});
  const std::filesystem::path unwritable = dir.path() / "missing" / "plan.pdf";
  for (const std::filesystem::path& file :
       {dir.path() / "plan.PDF", dir.path() / "plan.png", unwritable}) {
    kit::OnNextModal([](platform::Dialog& d) { d.SendCommand(platform::kIdOk); });
    kit::Script script;
    script.File({true, file, 0});
    questions.clear();
    frame->DispatchCommand(1044);
    EXPECT_EQ(questions.size(), file == unwritable ? 1u : 0u) << file;
  }
  SetDesktopHandlers({});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(test::TempDir::Read(dir.path() / "plan.PDF").substr(0, 5), "%PDF-");
  EXPECT_EQ(test::TempDir::Read(dir.path() / "plan.png").substr(1, 3), "PNG");
  platform::PdfStatus status = platform::PdfStatus::kOk;
  const auto document = platform::PdfDocument::Open((dir.path() / "plan.PDF").string(), &status);
  ASSERT_TRUE(document);
  EXPECT_NEAR(document->PageWidth(0), 288, 1);
  EXPECT_NEAR(document->PageHeight(0), 216, 1);
  EXPECT_FALSE(std::filesystem::exists(unwritable.parent_path()));
}

// "Záznam do souboru..." shows the photograph's frame straight down in the plan while its
// dialog is open, then gives back the plan's camera and the view kind found; a plan already
// showing the frame is not laid out again.
TEST_F(AppWinTest, RecordToFileFramesTheDrawingInThePlanAndGivesTheViewBack) {
  test::TempDir dir;
  // The program's design is a photograph's: its frame is the drawing.
  ASSERT_TRUE(ProgramSession::IsPhotoMode());
  const float width = app->session().backPicture().FrameWidth();
  const float depth = BackPicture::kFrameDepth;
  View& view = frame->view();
  const Point3 framingEye{width / 2, depth / 2, depth / 2};
  const Point3 framingTarget{width / 2, 0, depth / 2};
  const Point3 perspEye{0, 600, 0};
  const Point3 perspTarget{0, 0, 3000};
  const struct {
    const char* what;
    int kind;
    Point3 planEye, planTarget;
  } kCases[] = {
      {"the plan shows the frame", View::kPlan, framingEye, framingTarget},
      {"the plan shows elsewhere", View::kPlan, {120, 200, 90}, {120, 0, 90}},
      {"in perspective", View::kPerspective, {120, 200, 90}, {120, 0, 90}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    view.SetCamera(View::kPerspective, perspEye, perspTarget);
    view.record(View::kPlan).eye = c.planEye;
    view.record(View::kPlan).target = c.planTarget;
    frame->SetViewKind(c.kind);
    view.SetViewKind(c.kind, true);
    const int serial = view.layoutSerial();
    int kindSeen = -1;
    Point3 eyeSeen, targetSeen;
    int serialSeen = -1;
    kit::OnNextModal([&](platform::Dialog& d) {
      kindSeen = view.ViewKind();
      eyeSeen = view.record(View::kPlan).eye;
      targetSeen = view.record(View::kPlan).target;
      serialSeen = view.layoutSerial();
      d.SendCommand(platform::kIdCancel);
    });
    kit::Script script;
    script.File({true, dir.path() / "frame.png", 0});
    frame->DispatchCommand(1049);
    EXPECT_EQ(kindSeen, View::kPlan);
    EXPECT_TRUE(Point3::IsNear(eyeSeen, framingEye, 1e-3f));
    EXPECT_TRUE(Point3::IsNear(targetSeen, framingTarget, 1e-3f));
    const bool framed = c.kind == View::kPlan && Point3::IsNear(c.planEye, framingEye, 1e-3f);
    if (framed) {
      EXPECT_EQ(serialSeen, serial);
      EXPECT_EQ(view.layoutSerial(), serial);
    }
    EXPECT_EQ(view.ViewKind(), c.kind);
    EXPECT_TRUE(Point3::IsNear(view.record(View::kPlan).eye, c.planEye, 1e-3f));
    EXPECT_TRUE(Point3::IsNear(view.record(View::kPlan).target, c.planTarget, 1e-3f));
    EXPECT_TRUE(Point3::IsNear(view.record(View::kPerspective).eye, perspEye, 1e-3f));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "frame.png"));
  }
}

}  // namespace
}  // namespace caldrix
