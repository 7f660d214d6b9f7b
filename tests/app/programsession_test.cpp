#include "app/programsession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/appcommandenv.h"
#include "app/previewloader.h"
#include "app/subsystemhooks.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "foundation/surfaceheight.h"
#include "library/previewmgr.h"
#include "objects/cmd.h"
#include "objects/geometryservices.h"
#include "objects/group.h"
#include "objects/layertable.h"
#include "objects/objecttable.h"
#include "objects/opaqueobject.h"
#include "objects/prop.h"
#include "objects/resmgr.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "objects/typetable.h"
#include "objects/undolist.h"
#include "outline/outlinegeometryservices.h"
#include "outline/shape.h"
#include "outline/shapeeditsettings.h"
#include "panels/panelhost.h"
#include "panels/settingsdlghost.h"
#include "panels/showhidedlg.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "photo/backpicture.h"
#include "photo/photocamera.h"
#include "photo/photodesign.h"
#include "plan/linestyledlg.h"
#include "platform/clipboard.h"
#include "platform/droplist.h"
#include "platform/folders.h"
#include "platform/glviewport.h"
#include "platform/platformlog.h"
#include "platform/profile.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"
#include "render/textures/texture.h"
#include "scene/commands/editlayerscmd.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "support/forkedchild.h"
#include "support/tempdir.h"
#include "ui/bitmapcombobox.h"
#include "ui/smoothnessdlg.h"
#include "ui/uihost.h"
#include "view/tools/movietool.h"
#include "view/tools/orbittool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// UTF-16LE code units of ASCII text, as design files hold it.
std::string Wide(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ProgramSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetProgramFolder(CALDRIX_SOURCE_DIR); }
  void TearDown() override { platform::SetProgramFolder({}); }
};

TEST_F(ProgramSessionTest, OpensTheSampleDesignAndStartsAgainAfterStopping) {
  for (int run = 0; run < 2; ++run) {
    ProgramSession session;
    ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false)) << "run " << run;
    EXPECT_TRUE(session.design().IsUntitled());
    EXPECT_TRUE(
        session.design().OpenDesign(GetFullDataPath("data\\samples\\sample.oyp"), false, false));
    EXPECT_GT(session.scene().layers.Count(), 0);
    session.Stop();
    EXPECT_FALSE(session.IsRunning());
    EXPECT_EQ(GetObjectTable(), nullptr);
  }
}

// Point editing goes through the installed outline services, with marker sizes and pick
// tolerances taken from the display.
TEST_F(ProgramSessionTest, OutlinePointEditingIsInstalled) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  const float scale = static_cast<float>(platform::ScreenDpi()) / 96.0f;
  EXPECT_FLOAT_EQ(GetShapeEditSettings().markerHalfSize, 7.0f * std::max(scale, 1.0f));
  GeometryServices* services = GetGeometryServices();
  ASSERT_NE(services, nullptr);
  Shape shape;
  ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {10, 0, 0}}, {0, 0}, false));
  shape.UpdatePolyline(0, 0.0f);
  PropExtra undo;
  EXPECT_EQ(services->InsertPoint(shape, {5, 0, 1}, SubObjectId::Make(0, 0), undo),
            SubObjectId::Make(0, 0));
  EXPECT_EQ(shape.curves[0]->points.size(), 3u);
  services->UndoInsertPoint(shape, undo);
  EXPECT_EQ(shape.curves[0]->points.size(), 2u);
  session.Stop();
}

// The tool manager comes from its factory with the view's own tools in their slots.
TEST_F(ProgramSessionTest, MakesTheToolManagerWithTheNavigationTools) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  Control* made = session.objects().CreateObject(ToolMgr::TypeId);
  auto* manager = dynamic_cast<ToolMgr*>(made);
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(dynamic_cast<OrbitTool*>(manager->tool(4)), nullptr);
  EXPECT_NE(dynamic_cast<MovieTool*>(manager->tool(0)), nullptr);
  session.objects().DiscardNow(made);
  session.Stop();
}

// The property controls reach the design and its point-editing state through the session's
// host, which is gone again after Stop.
TEST_F(ProgramSessionTest, ThePropertyControlsSeeThePointEditingState) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  PanelHost* host = GetPanelHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetScene(), &session.scene());
  EXPECT_FALSE(host->IsPointEditing());
  session.scene().SetSubObjectMode(true);
  EXPECT_TRUE(host->IsPointEditing());
  host->SetInsertingPoints(true);
  EXPECT_TRUE(session.scene().InsertPointsMode());
  EXPECT_TRUE(host->IsInsertingPoints());
  EXPECT_EQ(host->CurrentToolIndex(), ToolMgr::kDefaultTool);
  session.Stop();
  EXPECT_EQ(GetPanelHost(), nullptr);
}

// The line-style rows of the property panel open the line style dialog through the host.
TEST_F(ProgramSessionTest, TheLineStyleRowsOpenTheLineStyleDialog) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  PanelHost* host = GetPanelHost();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->HasLineStyleDialog());
  LineStyle style{1, 1.0f, 1, 0, 0xFF000000u};
  platform::testkit::OnNextModal([](platform::Dialog& dialog) {
    auto& lines = dynamic_cast<LineStyleDlg&>(dialog);
    lines.styleList().SetCurSel(1);
    lines.SendCommand(LineStyleDlg::kStyleId, platform::DropList::kSelChange);
    lines.SendCommand(platform::kIdOk);
  });
  EXPECT_TRUE(host->EditLineStyle(nullptr, style, false));
  EXPECT_EQ(style.style, 2);
  platform::testkit::OnNextModal(
      [](platform::Dialog& dialog) { dialog.SendCommand(platform::kIdCancel); });
  EXPECT_FALSE(host->EditLineStyle(nullptr, style, false));
  EXPECT_EQ(style.style, 2);
  session.Stop();
}

// The sample is a photo design: an area of mulch, a mask and a 3D garden embedded with its
// bytes. Every kind of the photo design opens, so the user hears of none. The garden holds
// plants, a fence and a deck; its objects are read from the embedded bytes, and plain Save
// writes every photo object back as it stood, the garden's bytes unchanged.
TEST_F(ProgramSessionTest, TheSamplesEmbeddedGardenIsKeptAndSavedWithIt) {
  test::TempDir dir;
  const std::filesystem::path copy = dir.path() / "sample.oyp";
  std::filesystem::copy_file(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp",
                             copy);
  const std::string bytes = test::TempDir::Read(copy);
  std::vector<std::string> messages;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    messages.push_back(text);
    return kAnswerOk;
  });
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  const std::string path = PortableFromNative(copy);
  ASSERT_TRUE(session.design().OpenDesign(path, false, true));
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_FALSE(session.design().needsSaveAs);
  PhotoDesign* garden = nullptr;
  for (Object* object : session.scene().Objects().UpdateOrder())
    if (auto* design = dynamic_cast<PhotoDesign*>(object)) garden = design;
  ASSERT_NE(garden, nullptr);
  garden->Update();
  std::vector<std::string> kinds;
  for (Object* part : garden->Parts())
    kinds.push_back(dynamic_cast<OpaqueObject*>(part) ? "kept " + std::string(part->GetTypeName())
                                                      : std::string(part->GetTypeName()));
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"Deck", "Fence", "Plant", "Plant", "Plant"}));
  // The garden stands in the photograph: the camera sees every object's place on the ground
  // within the picture.
  const PhotoCamera camera = PhotoCamera::OfDesign();
  for (Object* part : garden->Parts()) {
    if (dynamic_cast<OpaqueObject*>(part)) continue;
    const Point3 ground = part->GetPivot();
    Point3 place;
    ASSERT_TRUE(camera.FramePoint({ground.x, 0.0f, ground.z}, place)) << part->GetTypeName();
    EXPECT_TRUE(place.x >= 0.0f && place.x <= session.backPicture().FrameWidth() &&
                place.z >= 0.0f && place.z <= BackPicture::kFrameDepth)
        << part->GetTypeName() << " " << place.x << "," << place.z << " ground " << ground.x << ","
        << ground.z;
  }

  session.scene().modified = true;
  ASSERT_TRUE(session.design().SaveDesign(path, false, false, false, true));
  // Every object's block as it stood, from its class to the next. Only the handles may
  // differ: the design's terrain, made before the file is read, may hold a number a saved
  // object had.
  const auto withoutHandles = [](const std::string& wide) {
    std::string out;
    size_t at = 0;
    while (at < wide.size()) {
      size_t end = wide.find(Wide("\n"), at);
      end = end == std::string::npos ? wide.size() : end + 2;
      const std::string line = wide.substr(at, end - at);
      if (line.rfind(Wide("Index="), 0) != 0 && line.rfind(Wide("Magic="), 0) != 0) out += line;
      at = end;
    }
    return out;
  };
  const std::string saved = test::TempDir::Read(copy);
  for (const char* kind : {"[Class]=PhotoRegion", "[Class]=PhotoDesign", "[Class]=PhotoMask"}) {
    const size_t from = bytes.find(Wide(kind));
    const size_t to = bytes.find(Wide("[Class]="), from + 2);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << kind;
    EXPECT_NE(withoutHandles(saved).find(withoutHandles(bytes.substr(from, to - from))),
              std::string::npos)
        << kind;
  }
  session.Stop();
  SetMessagePresenter(nullptr);
}

// The program's update pass ends with the automatic backup: once the design has changed and
// "AutoBackupFreq" minutes of frame time have passed, a copy goes into the backup folder.
TEST_F(ProgramSessionTest, TheUpdatePassMakesTheAutomaticBackups) {
  struct Clock final : SessionHost {
    uint32_t FrameNumber() override { return frame; }
    float FrameClock() override { return seconds; }
    bool IsSampleExport() override { return false; }
    void RequestRedraw() override {}
    uint32_t frame = 1;
    float seconds = 0.0f;
  } clock;
  test::TempDir backups;
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false, &clock));
  Settings& settings = session.settings();
  settings.AutoBackupDir = PortableFromNative(backups.path()) + "\\";
  settings.AutoBackupFreq = 1;
  auto backupsMade = [&] {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(backups.path()))
      count += entry.path().extension() == ".oyp" ? 1 : 0;
    return count;
  };
  // Nothing changed: no backup however long the program runs.
  clock.seconds = 120.0f;
  session.scene().Tick();
  EXPECT_EQ(backupsMade(), 0u);
  // A change (a new group) marks the design changed since its last backup.
  Control* group = session.objects().CreateObject(kGroupTypeId);
  session.scene().AddObject(static_cast<Object*>(group));
  session.design().changedSinceBackup = true;
  session.design().lastBackupTime = clock.seconds;
  clock.seconds += 30.0f;
  session.scene().Tick();
  EXPECT_EQ(backupsMade(), 0u);  // not due yet
  clock.seconds += 31.0f;
  ++clock.frame;
  session.scene().Tick();
  EXPECT_EQ(backupsMade(), 1u);
  EXPECT_FALSE(session.design().changedSinceBackup);
  // A backup is a copy: the design keeps its name and its changes.
  EXPECT_TRUE(session.design().IsUntitled());
  session.Stop();
}

// A fatal error writes a recovery copy of the modified design; a second one, in a later run,
// never replaces the first.
TEST_F(ProgramSessionTest, EachFatalErrorKeepsItsOwnRecoveryCopy) {
  test::TempDir backups;
  for (int run = 0; run < 2; ++run) {
    EXPECT_EXIT(test::InOwnArena([&] {
                  ProgramSession session;
                  if (!session.Start(CALDRIX_SOURCE_DIR, false)) std::exit(3);
                  session.settings().AutoBackupDir = PortableFromNative(backups.path()) + "\\";
                  session.scene().modified = true;
                  ReportFatalError("run %d", run);
                }),
                ::testing::ExitedWithCode(EXIT_FAILURE), "");
  }
  size_t copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(backups.path())) {
    copies += entry.path().filename().string().find("_recovery_") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(copies, 2u);
}

// A design whose outer group holds two groups (each around an object of a kind this build
// cannot open) keeps its grouping when the program opens and saves it.
TEST_F(ProgramSessionTest, GroupsSurviveOpenAndSave) {
  test::TempDir dir;
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  // The Group command needs the kind's factory.
  Control* made = session.objects().CreateObject(kGroupTypeId);
  ASSERT_NE(dynamic_cast<Group*>(made), nullptr);
  session.objects().DiscardNow(made);

  const std::string empty = PortableFromNative(dir.path() / "empty.oyp");
  ASSERT_TRUE(session.design().SaveDesign(empty, false, true, false, false));
  std::string bytes = ReadBytes(dir.path() / "empty.oyp");
  const size_t end = bytes.find(Wide("[Class]=END_OBJECTS"));
  ASSERT_NE(end, std::string::npos);
  // Each object: class, its handle, its group's handle, layer, then a group's members.
  const char* objects[] = {
      "[Class]=Group", "Index=10", "Magic=1", "Index=-1", "Magic=0", "Layer=0",
      "Count=2",       "Index=11", "Magic=1", "Index=12", "Magic=1",  //
      "[Class]=Group", "Index=11", "Magic=1", "Index=10", "Magic=1", "Layer=0",
      "Count=1",       "Index=20", "Magic=1",  //
      "[Class]=Group", "Index=12", "Magic=1", "Index=10", "Magic=1", "Layer=0",
      "Count=1",       "Index=21", "Magic=1",                                    //
      "[Class]=Fence", "Index=20", "Magic=1", "Index=11", "Magic=1", "Layer=0",  //
      "[Class]=Fence", "Index=21", "Magic=1", "Index=12", "Magic=1", "Layer=0"};
  std::string lines;
  for (const char* line : objects) lines += Wide(line) + Wide("\r\n");
  bytes.insert(end, lines);
  {
    std::ofstream out(dir.path() / "grouped.oyp", std::ios::binary);
    out << bytes;
  }

  DesignFile& design = session.design();
  ASSERT_TRUE(design.OpenDesign(PortableFromNative(dir.path() / "grouped.oyp"), false, false));
  Group* outer = nullptr;
  int groups = 0;
  for (Object* object : session.scene().Objects().UpdateOrder()) {
    auto* group = dynamic_cast<Group*>(object);
    if (!group) continue;
    ++groups;
    if (group->group.Index == -1) outer = group;
  }
  EXPECT_EQ(groups, 3);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->members.size(), 2u);
  // Each inner group holds its fence.
  int fences = 0;
  for (Object* object : session.scene().Objects().UpdateOrder()) {
    auto* group = dynamic_cast<Group*>(object);
    if (!group || group == outer) continue;
    ASSERT_EQ(group->members.size(), 1u);
    Object* member = session.objects().ResolveObject(group->members[0]);
    if (member && std::string(member->GetTypeName()) == "Fence") ++fences;
  }
  EXPECT_EQ(fences, 2);

  ASSERT_TRUE(
      design.SaveDesign(PortableFromNative(dir.path() / "saved.oyp"), false, false, false, false));
  const std::string saved = ReadBytes(dir.path() / "saved.oyp");
  EXPECT_EQ(CountOf(saved, Wide("[Class]=Group\r\n")), 3u);
  // The outer group's two members (a kind's creation defaults also count their rows).
  EXPECT_EQ(CountOf(saved, Wide("Count=2\r\nIndex=")), 1u);
  // Both fences are saved again.
  EXPECT_EQ(CountOf(saved, Wide("[Class]=Fence\r\n")), 2u);
  // Every kind's defaults, the group's among them.
  EXPECT_EQ(CountOf(saved, Wide("[DefaultProps]=120\r\n")), 1u);
}

// The design's cameras and saved viewpoints go into the design file and come back with it; a
// new design starts in the plan over the whole drawing.
TEST_F(ProgramSessionTest, TheViewsCamerasSurviveSaveAndReopen) {
  test::TempDir dir;
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  View& view = session.view();
  EXPECT_EQ(View::Global(), &view);
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  float width = 0.0f;
  float depth = 0.0f;
  view.GetDrawingExtent(width, depth);
  EXPECT_EQ(view.record(View::kPlan).target, (Point3{width / 2, 0, depth / 2}));

  view.SetCamera(View::kPerspective, {100, 250, -300}, {400, 0, 500});
  view.savedViews().push_back({2, {1, 2, 3}, {4, 5, 6}, "Od ulice"});
  const std::string path = PortableFromNative(dir.path() / "views.oyp");
  ASSERT_TRUE(session.design().SaveDesign(path, false, false, false, false));

  session.design().NewDocument();
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  EXPECT_TRUE(view.savedViews().empty());
  ASSERT_TRUE(session.design().OpenDesign(path, false, false));
  EXPECT_EQ(view.ViewKind(), View::kPerspective);
  EXPECT_EQ(view.record(View::kPerspective).eye, (Point3{100, 250, -300}));
  EXPECT_EQ(view.record(View::kPerspective).target, (Point3{400, 0, 500}));
  ASSERT_EQ(view.savedViews().size(), 1u);
  EXPECT_EQ(view.savedViews()[0].name, "Od ulice");
  session.Stop();
  EXPECT_EQ(View::Global(), nullptr);
}

TEST_F(ProgramSessionTest, ResourceRegistriesAndDescriptionsLiveWithTheSession) {
  ProgramSession session;
  LogCapture log;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_TRUE(log.Contains("Loading resource information..."));
  EXPECT_TRUE(log.Contains("Resource information loading complete."));
  EXPECT_EQ(GetResourceRegistries(), &session.registries());
  EXPECT_EQ(GetResourceInfoTable(), &session.resourceInfo());
  EXPECT_EQ(GetResourceTags(), &session.resourceInfo().tags());
  EXPECT_TRUE(session.registries().PurgeIfDue(0.0f));
  session.Stop();
  EXPECT_EQ(GetResourceRegistries(), nullptr);
  EXPECT_EQ(GetResourceInfoTable(), nullptr);
  EXPECT_EQ(GetResourceTags(), nullptr);
}

// The preview registry is the library's preview cache: the picture editor's re-render reaches
// it, and the session's purge releases pictures nobody shows.
TEST_F(ProgramSessionTest, ThePreviewRegistryIsThePreviewCache) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  PreviewMgr* previews = GetPreviewMgr();
  ASSERT_NE(previews, nullptr);
  EXPECT_EQ(static_cast<ResMgr*>(previews), &session.registries().previews());
  SubsystemHooks hooks;
  AttachPreviews(hooks);
  ASSERT_TRUE(hooks.renderPreview);
  hooks.renderPreview("*0*C4278190335", false);
  PreviewEntry* entry = previews->FindEntry("*0*C4278190335");
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->failed);
  EXPECT_FALSE(entry->bitmap.IsEmpty());
  session.registries().PurgeAll();
  EXPECT_TRUE(entry->bitmap.IsEmpty());
  session.Stop();
  EXPECT_EQ(GetPreviewMgr(), nullptr);
}

// Textures come from the session's texture registry, the well-known ones from the data
// library; stopping drops the references the well-known table keeps, so none outlives the
// registries, and a second session loads its own.
TEST_F(ProgramSessionTest, TexturesLiveInTheSessionsRegistry) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  Texture* white = GetDefaultTexture(3);
  ASSERT_NE(white, nullptr);
  EXPECT_TRUE(white->loadFlags & kTexFromFile) << "read from the data library";
  EXPECT_EQ(session.registries().textures().Find("data\\default\\default_white.dds"), white);
  // The well-known table's, the registry's and the new design's compass picture's material's.
  EXPECT_EQ(white->refCount(), 3);
  ASSERT_NE(white->GetMaterialInfo(), nullptr);
  EXPECT_EQ(MaterialInfoTableOfProgram().Count(), 1u);
  Texture* red = GetTexture("*0*C4278190335", 0);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->kind, 0u);
  session.Stop();
  EXPECT_EQ(GetTexture("*0*C4278190335", 0), nullptr);
  EXPECT_EQ(MaterialInfoTableOfProgram().Count(), 0u);
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  Texture* again = GetDefaultTexture(3);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(session.registries().textures().Find("data\\default\\default_white.dds"), again);
  EXPECT_EQ(again->refCount(), 3);
  session.Stop();
}

// The interface controls reach the program through its host: dialogs are counted, the
// walkthrough is the scene's, help opens through the desktop.
TEST_F(ProgramSessionTest, TheInterfaceHostLivesWithTheSession) {
  platform::testkit::App();
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  UiHost* host = GetUiHost();
  ASSERT_NE(host, nullptr);
  {
    SmoothnessDlg dialog;  // made from the data library's resource file
    EXPECT_EQ(host->openDialogCount, 1);
  }
  EXPECT_EQ(host->openDialogCount, 0);
  EXPECT_FALSE(host->IsWalkthroughRunning());
  session.scene().walkthrough = true;
  EXPECT_TRUE(host->IsWalkthroughRunning());
  session.scene().walkthrough = false;
  std::string opened;
  SetDesktopHandlers({{},
                      [&opened](const std::string& page) {
                        opened = page;
                        return true;
                      },
                      {}});
  // A help website that is a local folder opens the topic's page in it.
  const InstallationConstants installed = GetInstallation();
  InstallationConstants withHelp = installed;
  withHelp.PhotoHelpWebsite = "/srv/help/";
  SetInstallation(withHelp);
  OpenHelpLink(145);
  SetInstallation(installed);
  SetDesktopHandlers({});
  EXPECT_EQ(opened.rfind("/srv/help/", 0), 0u) << opened;
  EXPECT_NE(opened.find(".html"), std::string::npos) << opened;
  session.Stop();
  EXPECT_EQ(GetUiHost(), nullptr);
}

TEST_F(ProgramSessionTest, ThePlatformLayersLinesGoToTheProgramsLogWhileItRuns) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  LogCapture log;
  platform::PlatformLog("platform line %d", 1);
  EXPECT_TRUE(log.Contains("platform line 1"));
  session.Stop();
  platform::PlatformLog("platform line %d", 2);
  EXPECT_FALSE(log.Contains("platform line 2"));
}

// A crash (a fatal signal) leaves a recovery copy of the modified untitled design in the
// automatic-backup folder, a problem report in the user-data folder and the log line.
TEST_F(ProgramSessionTest, ACrashLeavesARecoveryCopyAndAProblemReport) {
  test::TempDir backups;
  EXPECT_EXIT(test::InOwnArena([&] {
                ProgramSession session;
                if (!session.Start(CALDRIX_SOURCE_DIR, true)) std::exit(3);
                session.settings().AutoBackupDir = PortableFromNative(backups.path()) + "\\";
                session.scene().modified = true;
                std::raise(SIGSEGV);
              }),
              ::testing::KilledBySignal(SIGSEGV), "");
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(backups.path()))
    copies.push_back(entry.path().filename().string());
  ASSERT_EQ(copies.size(), 1u);
  // The untitled name and "_recovery", then the time of the crash, so that a second crash
  // never replaces the first copy.
  EXPECT_TRUE(copies[0].starts_with("Bezejmenný_recovery_")) << copies[0];
  EXPECT_TRUE(copies[0].ends_with(".oyp"));

  const fs::path userData = *NativeFromPortable(GetUserDataFolder());
  int reports = 0;
  fs::path keptLog;
  for (const auto& entry : fs::directory_iterator(userData / "Problem Reports")) {
    if (entry.path().filename().string().ends_with("_log_photo.txt")) {
      keptLog = entry.path();
      continue;
    }
    const std::string report = test::TempDir::Read(entry.path());
    EXPECT_NE(report.find("Crash: segmentation fault"), std::string::npos);
    EXPECT_NE(report.find(copies[0]), std::string::npos);
    ++reports;
  }
  EXPECT_EQ(reports, 1);
  // The crashed run's log stays beside its report, where the next start does not replace it.
  ASSERT_FALSE(keptLog.empty());
  const std::string log = test::TempDir::ReadUtf16(keptLog);
  EXPECT_NE(log.find("Crash: segmentation fault"), std::string::npos);
  fs::remove_all(userData / "Problem Reports");
}

// What the session sets up from the installation: the constants, the profile and the
// recent-file list, the font list and the settings' services.
TEST_F(ProgramSessionTest, InstallationProfileAndRecentFiles) {
  test::TempDir dir;
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_EQ(GetInstallation().PhotoAppFull, "Caldrix");
  EXPECT_EQ(session.settings().services().propDlgMinWidth, GetInstallation().PropDlgMinWidth);
  ASSERT_NE(GetAppProfile(), nullptr);
  EXPECT_EQ(GetAppProfile()->file(), platform::SettingsFilePath("Caldrix", "Caldrix\\Photo"));
  const std::string saved = PortableFromNative(dir.path() / "garden.oyp");
  ASSERT_TRUE(session.design().SaveDesign(saved, false, false, false, true));
  EXPECT_EQ(GetRecentFileList().GetRecentFileName(0), saved);
  EXPECT_EQ(GetAppProfile()->GetString("Recent File List", "File1", ""), saved);
  session.Stop();
  EXPECT_EQ(GetAppProfile(), nullptr);
}

// "Vsync" sets the swap interval of the windows made after start-up (the main window and its
// views): 1 with it, 0 without.
TEST_F(ProgramSessionTest, VsyncSetsTheSwapIntervalOfTheWindowsToCome) {
  for (const int vsync : {1, 0}) {
    {
      ProgramSession session;
      ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
      ASSERT_TRUE(GetAppProfile()->WriteInt("Settings", "Vsync", vsync));
      session.Stop();
    }
    ProgramSession session;
    ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
    EXPECT_EQ(session.settings().Vsync, vsync == 1);
    EXPECT_EQ(platform::SwapInterval(), vsync);
    session.Stop();
  }
}

// The geometry's services are those of the running session: vertical picks through its scene
// and the outline operations; none are left behind once it stops.
TEST_F(ProgramSessionTest, InstallsTheGeometryServicesWhileRunning) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_EQ(GetSurfaceHeightSource(), &session.scene());
  EXPECT_NE(dynamic_cast<OutlineGeometryServices*>(GetGeometryServices()), nullptr);
  session.Stop();
  EXPECT_EQ(GetSurfaceHeightSource(), nullptr);
  EXPECT_EQ(GetGeometryServices(), nullptr);
}

// The design commands run through the session and file their steps in its undo list; the
// clipboard takes the copied objects.
TEST_F(ProgramSessionTest, RunsTheDesignCommandsIntoItsUndoList) {
  platform::testkit::App();
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_FALSE(session.RunCommand(4711));
  Scene& scene = session.scene();
  auto* group = static_cast<Object*>(session.objects().CreateObject(Group::TypeId));
  ASSERT_NE(group, nullptr);
  scene.AddObject(group);
  group->SetSelected(true);

  ASSERT_TRUE(session.RunCommand(57634));  // copy
  EXPECT_TRUE(platform::Clipboard::Has(Scene::ClipboardFormat(Scene::kObjectsClipboardKind)));
  EXPECT_EQ(session.undo().Count(), 0);
  ASSERT_TRUE(session.RunCommand(1007));  // deselect all
  EXPECT_FALSE(group->IsSelected());
  EXPECT_EQ(session.undo().Count(), 1);
  ASSERT_TRUE(session.undo().Undo());
  EXPECT_TRUE(group->IsSelected());
  session.Stop();
  EXPECT_EQ(GetCmdServices().IsModified(), false);
}

// A new, opened or closed design starts with an empty undo list: no step of the design before
// (a layer added, a selection changed, both naming its objects and layers) can be undone or
// redone in the next one.
TEST_F(ProgramSessionTest, ANewOpenedOrClosedDesignStartsWithAnEmptyUndoList) {
  platform::testkit::App();
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  DesignFile& design = session.design();
  Scene& scene = session.scene();
  UndoList& undo = session.undo();
  const std::string sample = GetFullDataPath("data\\samples\\sample.oyp");
  const struct {
    const char* name;
    std::function<void()> next;
  } cases[] = {
      {"new", [&] { design.NewDocument(); }},
      {"open", [&] { ASSERT_TRUE(design.OpenDesign(sample, false, false)); }},
      {"close", [&] { design.Close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    design.NewDocument();
    auto* group = static_cast<Object*>(session.objects().CreateObject(Group::TypeId));
    ASSERT_NE(group, nullptr);
    scene.AddObject(group);
    group->SetSelected(true);
    std::vector<Layer> layers = scene.layers.layers;
    for (size_t i = 0; i < layers.size(); ++i) layers[i].id = static_cast<int32_t>(i) + 1;
    layers.push_back({"Dům"});
    undo.Execute(std::make_unique<EditLayersCmd>(scene, layers, 0, std::vector<int32_t>{1}));
    ASSERT_TRUE(session.RunCommand(1007));  // deselect all
    ASSERT_TRUE(undo.Undo());               // waits to be redone
    ASSERT_EQ(undo.Count(), 2);

    c.next();
    EXPECT_EQ(undo.Count(), 0);
    EXPECT_EQ(undo.currentIndex(), -1);
    const LayerTable before = scene.layers;
    EXPECT_FALSE(undo.Undo());
    EXPECT_FALSE(undo.Redo());
    EXPECT_EQ(scene.layers, before);
    EXPECT_EQ(scene.layers.FindLayer("Dům"), -1);
  }
  session.Stop();
}

// The settings dialogs reach the open design through the session: the show/hide dialog's
// change is one step of the design's undo list.
TEST_F(ProgramSessionTest, TheSettingsDialogsReachTheOpenDesign) {
  platform::testkit::App();
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_EQ(GetSettingsDlgHost().GetScene(), &session.scene());
  const int32_t steps = session.undo().Count();
  platform::testkit::OnNextModal([](platform::Dialog& d) {
    d.SendCommand(ShowHideDlg::kHideAllId);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_TRUE(RunShowHideDlg(session.scene()));
  EXPECT_EQ(session.undo().Count(), steps + 1);
  EXPECT_EQ(session.scene().Objects().typeFilter.size(), 10u);
  EXPECT_TRUE(session.undo().Undo());
  EXPECT_TRUE(session.scene().Objects().typeFilter.empty());
  session.Stop();
  EXPECT_EQ(GetSettingsDlgHost().GetScene(), nullptr);
}

// Every new grid for the lot (page set-up, resolution, photo frame) is announced to the
// objects: the ground areas, which keep their shaping in grid cells, rebuild.
TEST_F(ProgramSessionTest, ANewGridForTheLotIsAnnouncedToTheObjects) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  ASSERT_TRUE(
      session.design().OpenDesign(GetFullDataPath("data\\samples\\zahrada.oyp"), false, false));
  std::vector<Object*> areas;
  for (Object* object : session.scene().Objects().UpdateOrder()) {
    object->ClearDirtyBits(~0u);
    if (object->IsKindOf(kRegionTypeId)) areas.push_back(object);
  }
  ASSERT_FALSE(areas.empty());
  session.design().host().ResizeTerrain(1200, 900);
  for (Object* area : areas) EXPECT_TRUE(area->GetDirtyBits() & Object::kDirtyFull);
  session.Stop();
}

TEST_F(ProgramSessionTest, TheEditCommandsReachTheProgramWhileItRuns) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  EXPECT_NE(dynamic_cast<AppCommandEnv*>(&GetCommandEnv()), nullptr);
  session.Stop();
  EXPECT_EQ(dynamic_cast<AppCommandEnv*>(&GetCommandEnv()), nullptr);
}

}  // namespace
}  // namespace caldrix
