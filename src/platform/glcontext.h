#pragma once

#include <memory>
#include <string>

namespace caldrix::platform {

// An OpenGL 4.5 core-profile context. Everything the renderer draws goes through the one
// context that is current on the UI thread, and always into framebuffer objects. Where it
// comes from is chosen once at start-up (DisplayAvailable): on a display it shares the
// window toolkit's contexts, so the viewport windows can show its textures; without one it
// lives on Mesa's surfaceless EGL platform and the viewports show pictures read back from it.
class GlContext {
 public:
  // True when the toolkit runs on a window system that gives OpenGL contexts (not its
  // offscreen platform, not without a display). Asked once, after the Application exists;
  // the answer stands for the rest of the run.
  static bool DisplayAvailable();

  // Makes a context with no window and no surface. Returns null and sets `error` (one
  // English sentence for the log) when EGL, the surfaceless platform or a 4.5 core context
  // cannot be had. The context is not yet current.
  static std::unique_ptr<GlContext> CreateHeadless(std::string* error);
  // Makes a context of the toolkit's, on an off-screen surface of its own, that shares its
  // objects (textures, buffers, programs, fences; not framebuffer or vertex-array objects)
  // with every window's context. Needs the Application and a display (DisplayAvailable);
  // made before the first window is shown. Null and `error` as for CreateHeadless.
  static std::unique_ptr<GlContext> CreateForWindows(std::string* error);
  // The program's device context: CreateForWindows when DisplayAvailable, else
  // CreateHeadless.
  static std::unique_ptr<GlContext> CreateForProgram(std::string* error);

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes this context current on the calling thread; false when the driver refuses. It
  // stays the program's context: the toolkit makes it current again after anything of its
  // own (a window's painting, a pump) has made another one current.
  bool MakeCurrent();
  // Leaves the calling thread with no current context.
  void DoneCurrent();
  bool IsCurrent() const;
  // True for a context made by CreateForWindows.
  bool SharesWithWindows() const;

  // True when the context was made with reset notification, so a lost context can be seen.
  bool IsRobust() const;

 private:
  GlContext();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace detail {
// Makes the context last made current by MakeCurrent current again, when another one has
// taken its place. The pump and the viewport windows call it; cheap when nothing changed.
void RestoreProgramContext();
// Test kits and benchmarks only: the answer DisplayAvailable gives from now on.
void OverrideDisplayAvailable(bool available);
}  // namespace detail

}  // namespace caldrix::platform
