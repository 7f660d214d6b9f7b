#pragma once

#include <memory>
#include <string>

namespace caldrix::platform {

// An OpenGL 4.5 core-profile context. Everything the renderer draws goes through the one
// context that is current on the UI thread: a window's (later) or, without a window, one made
// here on Mesa's surfaceless EGL platform, which renders only into framebuffer objects.
class GlContext {
 public:
  // Makes a context with no window and no surface. Returns null and sets `error` (one
  // English sentence for the log) when EGL, the surfaceless platform or a 4.5 core context
  // cannot be had. The context is not yet current.
  static std::unique_ptr<GlContext> CreateHeadless(std::string* error);

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Makes this context current on the calling thread; false when the driver refuses.
  bool MakeCurrent();
  // Leaves the calling thread with no current context.
  void DoneCurrent();
  bool IsCurrent() const;

  // True when the context was made with reset notification, so a lost context can be seen.
  bool IsRobust() const;

 private:
  GlContext();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
