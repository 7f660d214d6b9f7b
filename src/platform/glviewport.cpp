#include "platform/glviewport.h"

#include <GL/glcorearb.h>
#include <QEvent>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QWindow>

#include <algorithm>

#include "platform/glcontext.h"
#include "platform/gpu.h"
#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

constexpr int kMinSide = 16;
// Long enough for the software rasterizer's slowest frame; a fence still unpassed after it
// stands for a device that has stopped.
constexpr int kFenceWaitMs = 5000;

// What the viewport's widget does with a picture, in either way of showing it.
class PictureHost {
 public:
  virtual ~PictureHost() = default;
  // Takes the top-left `size` pixels of `texture` (checked already) as the picture to show;
  // the program's context is current.
  virtual void Take(const gpu::View& texture, QSize size) = 0;
};

// The viewport's widget: its events reach the window as a plain window's do, except the
// painting, which is the widget's own.
template <typename Base>
class ViewportWidget : public Base, public detail::WndHost, public PictureHost {
 public:
  explicit ViewportWidget(Wnd* owner) : Base(nullptr), WndHost(owner) {
    this->setAttribute(Qt::WA_OpaquePaintEvent);
    this->setAttribute(Qt::WA_NoSystemBackground);
    this->setAutoFillBackground(false);
    this->setMouseTracking(true);
    this->setMinimumSize(kMinSide, kMinSide);
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::Paint && owner && WndDispatch::Event(*owner, *this, event))
      return true;
    return Base::event(event);
  }
};

// Without a display: the picture is read back from the device and painted as an image.
class ReadBackWidget final : public ViewportWidget<QWidget> {
 public:
  using ViewportWidget::ViewportWidget;

  void Take(const gpu::View& texture, QSize size) override {
    if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
    // Little-endian BGRA is the image's own layout; its fourth byte is not read.
    uchar* bits = picture_.bits();
    glGetTextureSubImage(texture.Name(), 0, 0, 0, 0, size.width(), size.height(), 1, GL_BGRA,
                         GL_UNSIGNED_BYTE, static_cast<GLsizei>(picture_.sizeInBytes()), bits);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (picture_.isNull()) {
      painter.fillRect(rect(), Qt::black);
      return;
    }
    painter.drawImage(0, 0, picture_);
    // A window grown past its last picture shows black there until the next one.
    if (width() > picture_.width())
      painter.fillRect(picture_.width(), 0, width() - picture_.width(), height(), Qt::black);
    if (height() > picture_.height())
      painter.fillRect(0, picture_.height(), width(), height() - picture_.height(), Qt::black);
  }

 private:
  QImage picture_;
};

// The blit: one triangle over the widget's framebuffer, reading the picture's texels with
// rows from the top into a framebuffer whose rows count from the bottom.
constexpr char kBlitVertex[] = R"(#version 450 core
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr char kBlitFragment[] = R"(#version 450 core
layout(binding = 0) uniform sampler2D picture;
layout(location = 0) uniform int targetHeight;
out vec4 colour;
void main() {
  ivec2 texel = ivec2(int(gl_FragCoord.x), targetHeight - 1 - int(gl_FragCoord.y));
  if (any(greaterThanEqual(texel, textureSize(picture, 0))) || texel.y < 0)
    colour = vec4(0.0, 0.0, 0.0, 1.0);
  else
    colour = vec4(texelFetch(picture, texel, 0).rgb, 1.0);
}
)";

GLuint CompileBlit() {
  auto stage = [](GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
  };
  const GLuint vertex = stage(GL_VERTEX_SHADER, kBlitVertex);
  const GLuint fragment = stage(GL_FRAGMENT_SHADER, kBlitFragment);
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    PlatformLog("The viewport's presentation program does not build: %s", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// On a display: the toolkit's GL widget draws the device's texture, which its context
// shares. The picture is a view of the texture's storage as plain RGBA, so sRGB-encoded
// values are shown as stored; it keeps the storage alive after the device lets it go.
class DisplayWidget final : public ViewportWidget<QOpenGLWidget> {
 public:
  using ViewportWidget::ViewportWidget;

  ~DisplayWidget() override {
    // The picture lives in the shared objects; the blit in the widget's own context.
    if (context()) {
      makeCurrent();
      ReleaseBlit();
      DropPicture();
      doneCurrent();
      detail::RestoreProgramContext();
    } else if (QOpenGLContext* current = QOpenGLContext::currentContext();
               current &&
               QOpenGLContext::areSharing(current, QOpenGLContext::globalShareContext())) {
      DropPicture();
    }
  }

  void Take(const gpu::View& texture, QSize size) override {
    GLuint view = 0;
    glGenTextures(1, &view);
    glTextureView(view, GL_TEXTURE_2D, texture.Name(), GL_RGBA8, 0, 1, 0, 1);
    // The widget's context sees a new object of the shared group once it is flushed here.
    glFlush();
    DropPicture();
    picture_ = view;
    pictureSize_ = size;
  }

 protected:
  bool event(QEvent* event) override {
    // The toolkit's GL widget makes its context at its first resize, sharing with its
    // top-level window's compositing context; a top-level window not made yet has none. So
    // until it is made the resize goes to the window only and comes again when it is.
    if (event->type() == QEvent::Resize) {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      const bool told = size == toldSize_;
      toldSize_ = size;
      if (!window()->windowHandle()) {
        if (!told && owner) WndDispatch::Event(*owner, *this, event);
        setAttribute(Qt::WA_PendingResizeEvent);
        return true;
      }
      if (told) return QOpenGLWidget::event(event);
    }
    return ViewportWidget::event(event);
  }

  void initializeGL() override {
    // The widget's context is made again when the widget moves to another top-level window;
    // the blit is made again with it.
    QObject::disconnect(contextGone_);
    contextGone_ = QObject::connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
      makeCurrent();
      ReleaseBlit();
      doneCurrent();
    });
    program_ = CompileBlit();
    glCreateVertexArrays(1, &vertexArray_);
  }

  void paintGL() override {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FRAMEBUFFER_SRGB);
    if (!picture_ || !program_) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      return;
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUseProgram(program_);
    glUniform1i(0, viewport[3]);
    glBindTextureUnit(0, picture_);
    glBindSampler(0, 0);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTextureUnit(0, 0);
    glUseProgram(0);
  }

 private:
  void ReleaseBlit() {
    if (program_) glDeleteProgram(program_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    program_ = 0;
    vertexArray_ = 0;
  }
  void DropPicture() {
    if (picture_) glDeleteTextures(1, &picture_);
    picture_ = 0;
  }

  GLuint picture_ = 0;
  QSize pictureSize_;
  QSize toldSize_;  // the size the window last heard of
  QMetaObject::Connection contextGone_;
  GLuint program_ = 0;
  GLuint vertexArray_ = 0;
};

bool IsPictureFormat(gpu::Format format) {
  return format == gpu::Format::kR8G8B8A8Unorm || format == gpu::Format::kR8G8B8A8UnormSrgb;
}

}  // namespace

bool GlViewport::Create(Wnd* parent, const Rect& rect, unsigned flags, int id) {
  if (!Toolkit()) {
    PlatformLog("Cannot make a viewport before the application exists");
    return false;
  }
  QWidget* widget = GlContext::DisplayAvailable() ? static_cast<QWidget*>(new DisplayWidget(this))
                                                  : new ReadBackWidget(this);
  if (!WndDispatch::CreateNative(*this, widget, parent, rect, flags, id)) return false;
  // The focus comes as a plain window's does: by Tab when asked for, else by the program.
  widget->setFocusPolicy((flags & kTabStop) ? Qt::TabFocus : Qt::NoFocus);
  return true;
}

Size GlViewport::SurfaceSize() const {
  const Rect client = ClientRect();
  return {std::max(client.Width(), kMinSide), std::max(client.Height(), kMinSide)};
}

bool GlViewport::Present(const gpu::View& texture, Size size, const gpu::Fence& fence) {
  auto* host = dynamic_cast<PictureHost*>(WidgetOf(this));
  if (!host) return false;
  const Size surface = SurfaceSize();
  if (size != surface) {
    PlatformLog("Viewport %d: a picture of %d x %d pixels for a surface of %d x %d is refused",
                id(), size.width, size.height, surface.width, surface.height);
    return false;
  }
  if (!texture || !IsPictureFormat(texture.GetFormat()) ||
      texture.Width() < static_cast<uint32_t>(size.width) ||
      texture.Height() < static_cast<uint32_t>(size.height)) {
    PlatformLog("Viewport %d: the texture (%u x %u) cannot show a picture of %d x %d", id(),
                texture.Width(), texture.Height(), size.width, size.height);
    return false;
  }
  const bool display = dynamic_cast<DisplayWidget*>(host) != nullptr;
  if (display) {
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!current || !QOpenGLContext::areSharing(current, QOpenGLContext::globalShareContext())) {
      PlatformLog("Viewport %d: the current context does not share with the windows", id());
      return false;
    }
  }
  if (!fence.Wait(kFenceWaitMs)) {
    PlatformLog("Viewport %d: the frame's fence did not pass; the old picture stays", id());
    return false;
  }
  host->Take(texture, QSize(size.width, size.height));
  WidgetOf(this)->repaint();
  detail::RestoreProgramContext();
  return true;
}

bool GlViewport::SetTopLevel(const Rect& screenRect) {
  QWidget* widget = WidgetOf(this);
  if (!widget) return false;
  widget->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
  Move(screenRect);
  widget->show();
  widget->raise();
  widget->activateWindow();
  detail::RestoreProgramContext();
  return true;
}

bool GlViewport::SetChild(Wnd* parent, const Rect& rect) {
  QWidget* widget = WidgetOf(this);
  QWidget* parentWidget = WidgetOf(parent);
  if (!widget || !parentWidget) return false;
  widget->setParent(parentWidget, Qt::Widget);
  Move(rect);
  widget->show();
  detail::RestoreProgramContext();
  return true;
}

bool GlViewport::IsTopLevel() const {
  QWidget* widget = WidgetOf(this);
  return widget && widget->isWindow();
}

int GlViewport::WindowSwapInterval() const {
  QWidget* widget = WidgetOf(this);
  QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
  return window ? window->requestedFormat().swapInterval() : -1;
}

void SetSwapInterval(int interval) {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  interval = std::max(interval, 0);
  // Once the window system's shared context exists every change of the default format is
  // one it warns about: the same interval again changes nothing.
  if (format.swapInterval() == interval) return;
  format.setSwapInterval(interval);
  QSurfaceFormat::setDefaultFormat(format);
}

int SwapInterval() { return QSurfaceFormat::defaultFormat().swapInterval(); }

// Never called: the widget paints the picture itself.
void GlViewport::OnPaint(Canvas&) {}

}  // namespace caldrix::platform
