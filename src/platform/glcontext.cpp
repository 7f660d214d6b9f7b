#include "platform/glcontext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace caldrix::platform {

namespace {

// eglTerminate ends every context of a display, and the surfaceless display is one per
// process: count the contexts so the last one to go terminates it.
std::mutex displayMutex;
EGLDisplay sharedDisplay = EGL_NO_DISPLAY;
int displayUsers = 0;

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    const bool startOk = p == list || p[-1] == ' ';
    const bool endOk = p[length] == ' ' || p[length] == '\0';
    if (startOk && endOk) return true;
  }
  return false;
}

// The shared objects loaded in this process, by file name (the program itself has none).
std::vector<std::string> LoadedObjects() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps every object loaded since `before` in memory for the rest of the process. Mesa
// loads its driver when a display is initialized and unloads it when the last one is
// terminated, and the driver leaves memory behind at each unload, reachable only from its
// own data: loading it again for each new context would lose that memory every time (and
// the leak checker reports it, with no name for the code that is gone).
void KeepLoadedSince(const std::vector<std::string>& before) {
  for (const std::string& name : LoadedObjects()) {
    if (std::binary_search(before.begin(), before.end(), name)) continue;
    // A further reference that is never released; RTLD_NODELETE keeps the object mapped
    // even so, whatever its other users do.
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

std::string EglErrorText(const char* what) {
  char code[16];
  std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

EGLDisplay AcquireDisplay(std::string* error) {
  std::lock_guard lock(displayMutex);
  if (displayUsers > 0) {
    ++displayUsers;
    return sharedDisplay;
  }
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    *error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless is missing)";
    return EGL_NO_DISPLAY;
  }
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    *error = "EGL has no eglGetPlatformDisplayEXT";
    return EGL_NO_DISPLAY;
  }
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    *error = EglErrorText("eglGetPlatformDisplayEXT");
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0;
  EGLint minor = 0;
  const std::vector<std::string> loaded = LoadedObjects();
  if (!eglInitialize(display, &major, &minor)) {
    *error = EglErrorText("eglInitialize");
    return EGL_NO_DISPLAY;
  }
  KeepLoadedSince(loaded);
  sharedDisplay = display;
  displayUsers = 1;
  return display;
}

void ReleaseDisplay() {
  std::lock_guard lock(displayMutex);
  if (displayUsers > 0 && --displayUsers == 0) {
    eglTerminate(sharedDisplay);
    sharedDisplay = EGL_NO_DISPLAY;
  }
}

std::optional<bool> displayAvailable;

// The context the program last made current: what RestoreProgramContext brings back.
GlContext* programContext = nullptr;

// A thread has one current context whatever the API that made it: an EGL context and one
// of the toolkit's give way to each other.
void ReleaseCurrentEgl() {
  if (eglGetCurrentContext() != EGL_NO_CONTEXT)
    eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void ReleaseCurrentQt() {
  if (qGuiApp)
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
}

bool IsCore45(const QSurfaceFormat& format) {
  return format.renderableType() == QSurfaceFormat::OpenGL &&
         format.profile() == QSurfaceFormat::CoreProfile &&
         (format.majorVersion() > 4 || (format.majorVersion() == 4 && format.minorVersion() >= 5));
}

}  // namespace

struct GlContext::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  bool robust = false;
  // A context of the toolkit's, for the display path.
  std::unique_ptr<QOffscreenSurface> surface;
  std::unique_ptr<QOpenGLContext> qtContext;
};

GlContext::GlContext() : impl_(std::make_unique<Impl>()) {}

GlContext::~GlContext() {
  if (programContext == this) programContext = nullptr;
  if (impl_->qtContext) {
    if (IsCurrent()) impl_->qtContext->doneCurrent();
    impl_->qtContext.reset();
    impl_->surface.reset();
  }
  if (impl_->context != EGL_NO_CONTEXT) {
    if (IsCurrent()) DoneCurrent();
    eglDestroyContext(impl_->display, impl_->context);
  }
  if (impl_->display != EGL_NO_DISPLAY) ReleaseDisplay();
}

bool GlContext::DisplayAvailable() {
  if (!displayAvailable) {
    if (!qGuiApp) return false;  // asked too early: not decided yet
    // Qt's offscreen platform may still reach an X server for contexts, but windows on it
    // are never seen: it counts as no display.
    displayAvailable = QGuiApplication::platformName() != "offscreen" &&
                       QOpenGLContext::globalShareContext() != nullptr;
  }
  return *displayAvailable;
}

void detail::OverrideDisplayAvailable(bool available) { displayAvailable = available; }

std::unique_ptr<GlContext> GlContext::CreateForWindows(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  QOpenGLContext* share = qGuiApp ? QOpenGLContext::globalShareContext() : nullptr;
  if (!share) {
    *error = "The window system gives no OpenGL context to share";
    return nullptr;
  }
  std::unique_ptr<GlContext> result(new GlContext());
  Impl& impl = *result->impl_;
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  impl.surface = std::make_unique<QOffscreenSurface>();
  impl.surface->setFormat(format);
  impl.surface->create();
  if (!impl.surface->isValid()) {
    *error = "The window system cannot make an off-screen OpenGL surface";
    return nullptr;
  }
  impl.qtContext = std::make_unique<QOpenGLContext>();
  impl.qtContext->setFormat(format);
  impl.qtContext->setShareContext(share);
  if (!impl.qtContext->create() || impl.qtContext->shareContext() != share) {
    *error = "The window system cannot make an OpenGL 4.5 core context that shares its objects";
    return nullptr;
  }
  if (!IsCore45(impl.qtContext->format())) {
    char text[96];
    std::snprintf(text, sizeof(text), "The window system gives OpenGL %d.%d, not 4.5 core",
                  impl.qtContext->format().majorVersion(), impl.qtContext->format().minorVersion());
    *error = text;
    return nullptr;
  }
  impl.robust = impl.qtContext->format().testOption(QSurfaceFormat::ResetNotification);
  return result;
}

std::unique_ptr<GlContext> GlContext::CreateForProgram(std::string* error) {
  return DisplayAvailable() ? CreateForWindows(error) : CreateHeadless(error);
}

std::unique_ptr<GlContext> GlContext::CreateHeadless(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::unique_ptr<GlContext> result(new GlContext());
  Impl& impl = *result->impl_;
  impl.display = AcquireDisplay(error);
  if (impl.display == EGL_NO_DISPLAY) return nullptr;

  const char* extensions = eglQueryString(impl.display, EGL_EXTENSIONS);
  if (!HasExtension(extensions, "EGL_KHR_surfaceless_context")) {
    *error = "EGL cannot make a context current without a surface";
    return nullptr;  // the destructor releases the display
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = EglErrorText("eglBindAPI(EGL_OPENGL_API)");
    return nullptr;
  }

  // Without a surface the config only has to describe a desktop-GL context.
  EGLConfig config = EGL_NO_CONFIG_KHR;
  if (!HasExtension(extensions, "EGL_KHR_no_config_context")) {
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(impl.display, configAttributes, &config, 1, &count) || count < 1) {
      *error = "EGL offers no configuration for desktop OpenGL";
      return nullptr;
    }
  }

  // Ask for reset notification first so a lost context can be told from a broken call; a
  // driver without it still gets a plain 4.5 core context.
  const EGLint robustAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     4,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     5,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_CONTEXT_OPENGL_ROBUST_ACCESS,
                                     EGL_TRUE,
                                     EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY,
                                     EGL_LOSE_CONTEXT_ON_RESET,
                                     EGL_NONE};
  const EGLint plainAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                    4,
                                    EGL_CONTEXT_MINOR_VERSION,
                                    5,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                    EGL_NONE};
  impl.context = eglCreateContext(impl.display, config, EGL_NO_CONTEXT, robustAttributes);
  impl.robust = impl.context != EGL_NO_CONTEXT;
  if (impl.context == EGL_NO_CONTEXT)
    impl.context = eglCreateContext(impl.display, config, EGL_NO_CONTEXT, plainAttributes);
  if (impl.context == EGL_NO_CONTEXT) {
    *error = EglErrorText("Creating an OpenGL 4.5 core context");
    return nullptr;
  }
  return result;
}

bool GlContext::MakeCurrent() {
  bool made;
  if (impl_->qtContext) {
    ReleaseCurrentEgl();
    made = impl_->qtContext->makeCurrent(impl_->surface.get());
  } else {
    ReleaseCurrentQt();
    made =
        eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context) == EGL_TRUE;
  }
  if (made) programContext = this;
  return made;
}

void GlContext::DoneCurrent() {
  if (programContext == this) programContext = nullptr;
  if (impl_->qtContext) {
    if (IsCurrent()) impl_->qtContext->doneCurrent();
    return;
  }
  eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool GlContext::IsCurrent() const {
  if (impl_->qtContext) return QOpenGLContext::currentContext() == impl_->qtContext.get();
  return impl_->context != EGL_NO_CONTEXT && eglGetCurrentContext() == impl_->context;
}

bool GlContext::IsRobust() const { return impl_->robust; }

bool GlContext::SharesWithWindows() const { return impl_->qtContext != nullptr; }

void detail::RestoreProgramContext() {
  if (programContext && !programContext->IsCurrent()) programContext->MakeCurrent();
}

}  // namespace caldrix::platform
