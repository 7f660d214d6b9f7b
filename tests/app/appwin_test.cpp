#include "app/appwin.h"

#include "app/aboutbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/appclock.h"
#include "app/devtools/uitestrecorder.h"
#include "app/filecommands.h"
#include "app/framelayout.h"
#include "app/messagepump.h"
#include "app/proppanelframe.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/dialogids.h"
#include "platform/editbox.h"
#include "platform/filedialog.h"
#include "platform/folders.h"
#include "platform/glcontext.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/profile.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"
#include "render/renderinputs.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"
#include "scene/scenehost.h"
#include "support/tempdir.h"
#include "ui/basedialog.h"
#include "ui/dpiscale.h"
#include "ui/helpbar.h"
#include "ui/maintools.h"
#include "ui/toolbar.h"
#include "ui/uihost.h"
#include "view/navwheel.h"
#include "view/navwheelsprites.h"
#include "view/persptoolbar.h"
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
  void Wait(int timeoutMs) override { clock_.Advance(timeoutMs); }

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
    app.reset();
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
  // No designer icon is configured: no 3D design wizard.
  EXPECT_TRUE(bar.Text(CommandTable::kDesignerCommand).empty());
  EXPECT_FALSE(bar.Text(1018).empty());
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
      {Vk::kF1 + 8, 0, 0},  // F9 is only a menu text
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
  // Palette pages: only the photo page exists.
  for (int id : {5005, 5010, 5002}) {
    frame->DispatchCommand(id);
    EXPECT_EQ(frame->mainTools()->currentPage, 0) << id;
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

TEST_F(AppWinTest, HelpOpensTheFileTheWebsiteOrItsTopicPage) {
  const InstallationConstants installed = GetInstallation();
  std::vector<std::string> opened;
  SetDesktopHandlers({{}, [&opened](const std::string& target) {
                        opened.push_back(target);
                        return true;
                      }});
  test::TempDir dir;
  struct Case {
    std::string file;
    std::string website;
    std::string opens;  // a prefix; empty: nothing opens
  } cases[] = {
      {"/no/such/help.chm", "https://help.example.com/photo", "https://help.example.com/photo"},
      {"", "http://help.example.com/", "http://help.example.com/"},
      {"", "/srv/help/", "/srv/help/"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    InstallationConstants configured = installed;
    configured.PhotoHelpFile = c.file;
    configured.PhotoHelpWebsite = c.website;
    SetInstallation(configured);
    opened.clear();
    OpenHelpLink(145);
    if (c.opens.empty()) {
      EXPECT_TRUE(opened.empty()) << c.website;
      continue;
    }
    ASSERT_EQ(opened.size(), 1u) << c.website;
    EXPECT_EQ(opened[0].rfind(c.opens, 0), 0u) << opened[0];
    const bool page = opened[0].size() > 5 && opened[0].substr(opened[0].size() - 5) == ".html";
    EXPECT_EQ(page, c.website.rfind("http", 0) != 0) << opened[0];
  }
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
    const bool before = settings.*c.field;
    frame->DispatchCommand(c.command);
    EXPECT_EQ(settings.*c.field, !before) << c.command;
    EXPECT_EQ(frame->uiState().checked.at(c.command), !before) << c.command;
    if (c.key) EXPECT_EQ(profile.GetInt("Settings", c.key, -1), before ? 0 : 1) << c.command;
  }
  frame->DispatchCommand(10266 + 3);
  EXPECT_EQ(settings.NavWheelPos, 3);
  EXPECT_EQ(profile.GetInt("Settings", "NavWheelPos", -1), 3);
  EXPECT_TRUE(frame->uiState().checked.at(10269));
  EXPECT_FALSE(frame->uiState().checked.at(10266 + 7));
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
  frame->SetViewKind(View::kPerspective);
  frame->view().SetCamera(View::kPerspective, {0, 600, 0}, {0, 3000, 3000});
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

TEST_F(AppWinTest, TheSupportAndWebCommandsFollowTheConfiguration) {
  const InstallationConstants installed = GetInstallation();
  std::vector<std::string> opened;
  SetDesktopHandlers({{}, [&opened](const std::string& target) {
                        opened.push_back(target);
                        return true;
                      }});
  InstallationConstants configured = installed;
  configured.SupportExe.clear();
  configured.TutorialsWebsite.clear();
  configured.CompanyWebsite.clear();
  SetInstallation(configured);
  questions.clear();
  frame->DispatchCommand(1020);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], GetResString(6207));
  frame->DispatchCommand(1021);
  EXPECT_NE(frame->ShowState(), platform::ShowCommand::kMinimized);
  EXPECT_TRUE(opened.empty());
  // The company page minimises the frame even with no address.
  frame->DispatchCommand(1023);
  EXPECT_EQ(frame->ShowState(), platform::ShowCommand::kMinimized);
  EXPECT_TRUE(opened.empty());
  frame->ShowAs(platform::ShowCommand::kNormal);

  configured.SupportExe = "support/helper";
  configured.TutorialsWebsite = "https://example.org/learn";
  SetInstallation(configured);
  questions.clear();
  frame->DispatchCommand(1020);
  frame->DispatchCommand(1021);
  EXPECT_TRUE(questions.empty());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0].find("support/helper"), std::string::npos);
  EXPECT_EQ(opened[1], "https://example.org/learn");
  frame->ShowAs(platform::ShowCommand::kNormal);
  frame->DispatchCommand(9801);
  EXPECT_EQ(questions.back(), "Not currently supported");
  SetInstallation(installed);
  SetDesktopHandlers({});
}

TEST_F(AppWinTest, CommandsOfSubsystemsNotBuiltAreGrayedUntilProvided) {
  frame->UpdateUI();
  for (int id : {5103, 1013, 10767, 9544, 1056})
    EXPECT_FALSE(frame->uiState().enabled.at(id)) << id;
  // The DWG export writes nothing: it is grayed and its command does nothing.
  EXPECT_FALSE(frame->menuBar().IsEnabled(10767));
  questions.clear();
  frame->DispatchCommand(10767);
  EXPECT_TRUE(questions.empty());
  int runs = 0;
  frame->ProvideCommand(1013, [&runs] { ++runs; });
  frame->UpdateUI();
  EXPECT_EQ(frame->uiState().enabled.count(1013), 0u);
  EXPECT_TRUE(frame->menuBar().IsEnabled(1013));
  frame->DispatchCommand(1013);
  EXPECT_EQ(runs, 1);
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

TEST_F(AppWinTest, TheAboutCommandShowsTheVersion) {
  int shown = 0;
  kit::OnNextModal([&](platform::Dialog& d) {
    ++shown;
    EXPECT_EQ(d.dialogTemplate().id, AboutBox::kTemplateId);
    kit::Click(d, {30, 30});
  });
  frame->DispatchCommand(57664);
  EXPECT_EQ(shown, 1);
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
  static test::TestCreatorOf<test::SceneTestObject> plants{kPlantTypeId};
  const_cast<CreatorRegistry&>(app->session().objects().registry())
      .AttachFactory(kPlantTypeId, &plants);
  SceneHost& sceneHost = scene().Host();
  test::TempDir dir;
  const std::filesystem::path recording = dir.path() / "session.txt";
  auto startingDesign = [&] {
    scene().modified = false;
    ASSERT_TRUE(NewDesignCommand(app->session().design()));
    for (int i = 0; i < 3; ++i) {
      auto* plant = static_cast<Object*>(app->CreateObject(kPlantTypeId));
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

}  // namespace
}  // namespace caldrix
