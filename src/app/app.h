#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/framehost.h"
#include "app/programsession.h"
#include "app/resourceloader.h"
#include "app/subsystemhooks.h"
#include "objects/control.h"
#include "objects/resref.h"

namespace caldrix {

class AppClock;
class CompanyLogoStamp;
class Sky;
class AppDevice;
class Cmd;
class CubeTexture;
class MessagePump;
class ResMgr;
class Resource;
class ScratchImage;
class Texture;

// What the application object is given to run on.
struct AppEnvironment {
  AppClock* clock = nullptr;    // required; not owned
  MessagePump* pump = nullptr;  // required by Run; not owned
  // Makes the main frame; empty: the program runs headless (start-up ends before the frame).
  FrameHostFactory makeFrame;
  SubsystemHooks hooks;
  // The whole command line, for the log.
  std::string commandLine;
  // Make the user-data log file the logger's sink (tests keep their own).
  bool openLog = true;
};

// The program's one application object: start-up in its fixed order, the main loop and the
// frame tick, shut-down in reverse, and the front ends every subsystem reaches it through:
// the object table, the undo list and the resource caches. Services of subsystems this build
// does not have stay null (or their hooks empty) and their steps are skipped with one log
// line. One per process, published through GetApp; UI thread only.
class App final : public SessionHost {
 public:
  // Edit menu and the welcome dialog.
  static constexpr int32_t kUndoCommand = 57643;
  static constexpr int32_t kRedoCommand = 57644;
  static constexpr int32_t kWelcomeCommand = 1024;
  // Frame steps are kept within these bounds (seconds); the sample export steps exactly.
  static constexpr float kMinFrameStep = 0.001f;
  static constexpr float kMaxFrameStep = 0.1f;
  static constexpr float kSampleExportStep = 0.01f;
  // Message handling per pass, so that input cannot starve drawing, and the pass of an
  // inactive or minimised program.
  static constexpr int kPumpBudgetMs = 20;
  static constexpr int kInactiveSleepMs = 100;
  // With nothing to draw the loop waits for messages this long at most before its next tick
  // (time-driven work such as the automatic backup still runs).
  static constexpr int kIdleWaitMs = 250;

  explicit App(AppEnvironment environment);
  // Runs ExitInstance when start-up succeeded and the loop did not end.
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // ---- Start-up, main loop, shut-down -----------------------------------------------------
  // Builds the running system for the program folder (the one with "default.ini" and data/)
  // and the published start-up options. Without a frame factory it stops before the frame
  // (headless: the services and an empty design are ready). False when the services or the
  // frame cannot be made; nothing stays installed then.
  bool InitInstance(const std::filesystem::path& programFolder);
  bool IsHeadless() const { return !frame_; }
  // Passes until the loop ends; returns ExitInstance's code.
  int Run();
  // One pass of the loop: pump, idle, the frame's refresh of its bars and menus when the
  // design changed, a requested close or one frame. True when the loop ended (ExitInstance
  // has run and exitCode() holds its result). With no frame to draw the pass first waits for
  // a message (at most kIdleWaitMs); what the wait handled is this pass's input.
  bool RunPass();
  // One frame: clocks, deferred deletions, the cache purge, the controls, and the view when
  // a frame is wanted (FrameWanted). A tick started while one runs (a modal loop pumps too)
  // does nothing.
  void Tick();
  // The view is drawn on demand: after input, a change of the design or of the view
  // (RequestRedraw, RequestFrame), and while its picture changes by itself (animations that
  // run, an exposure still adapting). Requests made before a frame draws coalesce into it.
  bool FrameWanted() const;
  // The view's picture is out of date (camera, view kind, window size): a frame is drawn.
  void RequestFrame() { framePending_ = true; }
  // Frames of the view drawn by the loop since start-up.
  uint32_t viewFramesDrawn() const { return viewFramesDrawn_; }
  // Tears everything down in order; the log's last line is "Close complete". Runs once.
  int ExitInstance();
  // Opens a design from the recent files or the desktop: after the save question (6205),
  // with the import notice and into the recent files. Always true: a refusal or a failed
  // open has said why already.
  bool OpenDocumentFile(std::string_view path);
  // The frame's close handler: the loop asks to save and closes at its next pass.
  void RequestClose();
  int exitCode() const { return exitCode_; }

  // ---- Clocks ---------------------------------------------------------------------------
  // Milliseconds since start-up; never decreases.
  uint32_t Milliseconds();
  float frameTime() const { return frameTime_; }
  float frameStep() const { return frameStep_; }
  float animationClock() const { return animationClock_; }
  float animationStep() const { return animationStep_; }
  uint32_t frameCounter() const { return frameCounter_; }
  // Program dialogs and the pause button hold the animation clock while the count is above 0.
  void RaiseAnimationPause();
  void LowerAnimationPause();
  int32_t animationPauseCount() const { return animationPause_; }
  // A movie's frame: the clocks step by exactly `step` seconds, whatever the wall clock did,
  // and the frame counter by one.
  void StepMovieFrame(float step);
  // Sets the last frame's step for the first movie frame.
  void SetMovieFrameStep(float step);

  // ---- Objects --------------------------------------------------------------------------
  // A control of kind `typeId`; null for a kind whose library is not in this build (logged
  // by the table). An id no kind has is a programming error (fatal).
  Control* CreateObject(int32_t typeId);
  // A control by its persisted type name; a name no creator knows gives null and one log
  // line ("Control class %s not found").
  Control* CreateObjectByName(std::string_view name);
  void FlushDeletes();
  // Offers the event to the control list in order until one handles it.
  bool OnLButtonDown(WindowPoint point);
  bool OnKeyDown(uint32_t virtualKey);
  // The permanent controls in offer order: [tool manager, scene]; a control whose library
  // is not built is null.
  const std::vector<Control*>& controls() const { return controls_; }

  // ---- Undo -----------------------------------------------------------------------------
  // Runs a new command through the undo list, which takes it.
  void ExecuteCommand(std::unique_ptr<Cmd> command);
  // The frame's Undo (57643) and Redo (57644); false for any other id.
  bool OnCommand(int32_t id);

  // ---- Resource caches ------------------------------------------------------------------
  // Getters hand out no reference: the caller holds its own. Keys are relative data paths
  // compared ignoring case; models, instances, sounds and seeds follow the path remap table.
  Texture* GetTexture(std::string_view path, uint32_t loadFlags);
  CubeTexture* GetCubeTexture(std::string_view path, uint32_t flags);
  Resource* GetModel(std::string_view path);
  // A new registered copy of the cached model, named "<key>|<n>".
  Resource* GetModelInstance(std::string_view path);
  // A new empty model named "<prefix><n>".
  Resource* CreateModel(std::string_view prefix);
  Resource* GetAnim(std::string_view path);
  Resource* GetSound(std::string_view path, uint32_t soundFlag);
  Resource* GetHDTreeSeed(std::string_view path);
  // A new registered model (named "hdtree<n>") holding the procedural tree of the seed at
  // `seedPath` for a plant of `ageMonths`, the season bits `seasons` and the plant's own
  // seed, through the tree cache; empty when no style of the seed serves those seasons.
  Resource* GetTreeModel(std::string_view seedPath, float ageMonths, uint32_t seasons,
                         uint32_t plantSeed);
  // Unnamed textures ("tmp_tex<n>", "tmp_mask<n>") made from pictures in memory, registered.
  Texture* CreateTempTexture(ScratchImage image, uint32_t loadFlags);
  // `bytes`: `height` rows of `width` bytes (one 8-bit channel).
  Texture* CreateMaskTexture(std::span<const uint8_t> bytes, uint32_t width, uint32_t height);
  // `pixels` (empty: zeroed): `height` rows of `width` RGBA pixels.
  Texture* CreateColorTexture(std::span<const uint8_t> pixels, uint32_t width, uint32_t height);
  // The four default environment cube maps; a missing "default_cube.dds" is fatal (10849).
  // Returns the irradiance map.
  CubeTexture* LoadDefaultCubeTextures();
  CubeTexture* defaultCube() const { return defaultCube_.get(); }
  CubeTexture* blackCube() const { return blackCube_.get(); }
  CubeTexture* previewEnvironment() const { return previewEnvironment_.get(); }
  CubeTexture* irradiance() const { return irradiance_.get(); }
  // The index of an interned resource tag text (0 for the empty text).
  int32_t InternResourceTag(std::string_view text);
  // Every registered cache purges what only it still holds.
  void PurgeCaches();
  // Reloads every cached texture made from the file of `path`.
  void ReloadTexturesInFolder(std::string_view path);
  // The library thumbnail of `path` rendered again (a plan symbol's with `symbol`); nothing
  // until the preview cache is attached (SubsystemHooks::renderPreview).
  void RenderPreview(const std::string& path, bool symbol);
  // Developer mode, while active: reloads textures whose file changed.
  void ReloadChangedTextures();
  void SetResourceLoader(ResourceKind kind, ResourceLoader loader);

  // ---- Services -------------------------------------------------------------------------
  ProgramSession& session() { return session_; }
  FrameHost* frame() const { return frame_.get(); }
  AppDevice* device() const { return device_; }
  const std::string& versionText() const { return versionText_; }
  const std::string& documentExtension() const { return documentExtension_; }
  float uiScale() const { return uiScale_; }

  // ---- SessionHost ----------------------------------------------------------------------
  uint32_t FrameNumber() override { return frameCounter_; }
  float FrameClock() override { return frameTime_; }
  bool IsSampleExport() override;
  void RequestRedraw() override {
    sceneChanged_ = true;
    framePending_ = true;
    uiStale_ = true;
  }

 private:
  bool StartFrame();
  // The automatic test or the sample export steps every frame.
  bool BatchJobRuns() const;
  // The pass may wait for a message first: a shown, active frame with nothing to draw.
  bool IdleWaitDue() const;
  // The frame's queue: the render inputs from the settings and the design as they are now,
  // then every control draws into the current pass.
  void QueueFrame();
  // Hands the sky, the irradiance cube and the queue to the renderer (start-up); `install`
  // false takes them back (shut-down).
  void InstallRenderInputs(bool install);
  void RestoreWindowPlacement();
  void OfferVideoCardMessage();
  void OpenFirstDocument();
  void CloseRequested();
  // Logs "<what>: not in this build" when `present` is false; returns `present`.
  static bool Present(bool present, const char* what);
  ResMgr* Registry(ResourceKind kind);
  Resource* LoadInto(ResourceKind kind, ResMgr& registry, const std::string& key, uint32_t flags);
  std::string NextUniqueName(std::string_view format, std::string_view prefix);
  void ShowLoadingStatus(std::string_view path);
  Texture* RegisterTexture(Texture* texture);

  AppEnvironment env_;
  ProgramSession session_;
  std::unique_ptr<FrameHost> frame_;
  AppDevice* device_ = nullptr;
  std::vector<Control*> controls_;
  Control* toolMgr_ = nullptr;
  std::array<ResourceLoader, 4> loaders_;
  ResRef<CubeTexture> defaultCube_;
  ResRef<CubeTexture> blackCube_;
  ResRef<CubeTexture> previewEnvironment_;
  ResRef<CubeTexture> irradiance_;
  std::unique_ptr<Sky> sky_;
  // The company logo over the 3D frames, installed with the render inputs.
  std::unique_ptr<CompanyLogoStamp> logoStamp_;
  SubsystemHooks::FrameStep autoTestStep_;
  SubsystemHooks::FrameStep sampleExportStep_;

  std::string versionText_;
  std::string untitledName_;
  std::string documentExtension_;
  float uiScale_ = 1.0f;
  uint32_t uniqueCounter_ = 0;

  int64_t clockOrigin_ = 0;
  uint32_t lastMilliseconds_ = 0;
  float frameTime_ = 0.0f;
  float lastTickTime_ = 0.0f;
  float frameStep_ = 0.0f;
  float animationClock_ = 0.0f;
  float animationStep_ = 0.0f;
  uint32_t frameCounter_ = 0;
  int32_t animationPause_ = 0;

  bool running_ = false;
  bool exited_ = false;
  bool inTick_ = false;
  bool closeRequested_ = false;
  bool sceneChanged_ = false;
  bool framePending_ = false;
  // A change of the design since the frame last refreshed its bars and menus. Unlike
  // sceneChanged_ it outlives the tick: a change made while a tick runs, or handled in the
  // idle wait just before one, is refreshed at the next pass.
  bool uiStale_ = false;
  // The last frame's picture moves with the animation clock, or is still settling.
  bool pictureAnimated_ = false;
  bool pictureSettling_ = false;
  uint32_t viewFramesDrawn_ = 0;
  bool splashShown_ = false;
  int exitCode_ = 0;
};

// The running application object, or null.
App* GetApp();

}  // namespace caldrix
