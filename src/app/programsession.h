#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace caldrix {

class BackPicture;
class CreatorRegistry;
class DesignFile;
class LogFile;
class Object;
class ObjectTable;
class ResourceInfoTable;
class ResourceRegistries;
class Scene;
class Walkthrough;
class Settings;
class SuperFileMgr;
class UndoList;
class View;
struct InstallationConstants;

// Attaches every object creator, tool and command of the libraries above the object model,
// in one fixed order. The one list of what the running program registers; start-up calls it
// once, after the ordered type table is built.
void RegisterLibraries(CreatorRegistry& registry);

// What the session's design asks of the application's frame loop. Without one (tests, tools)
// the design sees frame 1 at time 0. UI thread only.
class SessionHost {
 public:
  virtual ~SessionHost() = default;
  // The frame counter and the frame time in seconds.
  virtual uint32_t FrameNumber() = 0;
  virtual float FrameClock() = 0;
  // The sample export rebuilds with a fixed random seed.
  virtual bool IsSampleExport() = 0;
  // The design changed and must be drawn again (the frame tick then runs even within the
  // same millisecond).
  virtual void RequestRedraw() = 0;
};

// What the design asks of the main frame and its tool manager while the frame exists: the
// refresh of the interface, the property panel, the current tool and help. The frame
// implements it and attaches itself to the session (ProgramSession::SetFrame); without it
// the design's requests are neutral. UI thread only.
class SessionFrame {
 public:
  virtual ~SessionFrame() = default;
  virtual void UpdateUI() = 0;
  virtual void LayoutPanels() = 0;
  virtual void SetHelpBarText(const std::string& text) = 0;
  // Whether the current tool lets the selection drive the property panel.
  virtual bool SelectionDrivesPanel() = 0;
  // The panel for the selection: its empty or mixed state, or the top-level objects of one
  // kind.
  virtual void ResetSelectionPanel() = 0;
  virtual void ShowPropertiesOf(const std::vector<Object*>& selection) = 0;
  virtual void RefreshPropertyPanel() = 0;
  virtual void PropertyPanelViewChanged(int32_t viewKind) = 0;
  virtual bool PressPanelButton(const std::string& caption) = 0;
  virtual int32_t CurrentToolIndex() = 0;
  virtual bool CurrentToolIsSubObjectTool() = 0;
  virtual void SetTool(int32_t index, bool flag) = 0;
  // The current tool's and the panel's help topics (0: none) and opening a topic.
  virtual int32_t ToolHelpId() = 0;
  virtual int32_t PanelHelpId() = 0;
  virtual void OpenHelp(int32_t topic) = 0;
  // Another colour theme was loaded (its icon strips are already in place): everything the
  // frame shows takes the new theme.
  virtual void ThemeChanged() {}
};

// Everything the running program sets up before it opens a design, in the order it must be
// set up (string table, log, data files, resource registries and descriptions, type table and
// registrations, object table, undo list, scene, services, design document), and torn down in
// reverse. One per process; UI thread only.
class ProgramSession {
 public:
  ProgramSession();
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Sets everything up for the program folder (the one holding "default.ini" and "data/")
  // and starts an untitled design. `openLog`: make the user-data log file the logger's sink.
  // False, with nothing left installed, when the type table cannot be built. `host` (not
  // owned, may be null) must outlive the session's run; it also numbers the log's lines.
  bool Start(const std::filesystem::path& programFolder, bool openLog = true,
             SessionHost* host = nullptr);
  // Closes the design and removes every service the session installed (the destructor
  // does it too). `lastWords` runs after everything else is gone and just before the log
  // closes (the application's last log line).
  void Stop(const std::function<void()>& lastWords = {});
  bool IsRunning() const { return running_; }

  // Attaches the main frame (null detaches it); it must stay attached only while it lives.
  void SetFrame(SessionFrame* frame);

  // Runs the design command `id` (the Edit and Arrange menus' commands on objects, copy,
  // cut and paste); their changes go into the undo list. False when `id` is not one of them.
  bool RunCommand(int32_t id);

  Scene& scene();
  // The photograph behind the design.
  BackPicture& backPicture();
  // New designs are photo designs with the photograph behind them, except in a run started to
  // edit or import an embedded 3D design.
  static bool IsPhotoMode();
  DesignFile& design();
  // The one undo list; a design that is closed or replaced must empty it first.
  UndoList& undo();
  Settings& settings();
  // The scene's real-time walkthrough mode.
  Walkthrough& walkthrough();
  ObjectTable& objects();
  SuperFileMgr& files();
  // The resource registries; the frame tick calls their PurgeIfDue with its frame time.
  ResourceRegistries& registries();
  ResourceInfoTable& resourceInfo();
  LogFile& log();
  // The design's view: its cameras and saved viewpoints, saved with the design. The main
  // frame gives it its window (View::Create) and takes it over as its host (View::SetHost).
  View& view();
  const View& view() const;

 private:
  struct State;
  void InstallInterface(const InstallationConstants& installation);
  void CreateDesign(const InstallationConstants& installation);
  std::unique_ptr<State> state_;
  bool running_ = false;
};

}  // namespace caldrix
