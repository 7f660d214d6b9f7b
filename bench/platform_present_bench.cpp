// Presenting a 1920 x 1080 frame in a viewport window: on the offscreen platform the frame
// is read back from the device and painted; under an X server (CALDRIX_BENCH_DISPLAY=1,
// started by xvfb-run) the window's GL widget draws the shared texture. Each mode is one
// run of this program: the window system is chosen when the application starts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "benchmain.h"
#include "platform/application.h"
#include "platform/glcontext.h"
#include "platform/glviewport.h"
#include "platform/gpu.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

constexpr Size kFrame{1920, 1080};

struct Stage {
  std::unique_ptr<Application> app;
  std::unique_ptr<GlContext> context;
  Wnd frame;
  GlViewport viewport;
  gpu::Texture texture;
  gpu::View target;
  gpu::View picture;
};

Stage& TheStage() {
  static Stage* stage = [] {
    const char* display = std::getenv("CALDRIX_BENCH_DISPLAY");
    if (!display || std::string(display) != "1") setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto* s = new Stage;
    s->app = std::make_unique<Application>();
    std::string error;
    s->context = GlContext::CreateForProgram(&error);
    if (!s->context || !s->context->MakeCurrent() || !gpu::Initialize(&error)) {
      std::fprintf(stderr, "No device: %s\n", error.c_str());
      std::abort();
    }
    if (!s->frame.Create(nullptr, Rect::FromSize(0, 0, kFrame.width, kFrame.height)) ||
        !s->viewport.Create(&s->frame, Rect::FromSize(0, 0, kFrame.width, kFrame.height)))
      std::abort();
    s->viewport.Show(true);
    s->frame.Show(true);
    for (int i = 0; i < 10; ++i) s->app->PumpMessages(20);
    s->context->MakeCurrent();
    s->texture = gpu::CreateTexture({gpu::Format::kR8G8B8A8Unorm, kFrame.width, kFrame.height,
                                     gpu::kBindRenderTarget | gpu::kBindShaderResource});
    s->target =
        gpu::View::Create(s->texture, gpu::ViewKind::kRenderTarget, gpu::Format::kR8G8B8A8Unorm);
    s->picture =
        gpu::View::Create(s->texture, gpu::ViewKind::kShaderResource, gpu::Format::kR8G8B8A8Unorm);
    if (!s->picture || s->viewport.SurfaceSize() != kFrame) std::abort();
    return s;
  }();
  return *stage;
}

// One frame: a clear of the whole picture, its fence, and the presentation.
void BM_Present1080p(benchmark::State& state) {
  Stage& s = TheStage();
  state.SetLabel(s.context->SharesWithWindows() ? "shared texture" : "read back");
  int frame = 0;
  for (auto _ : state) {
    const float shade = static_cast<float>(++frame % 2);
    const float colour[4] = {shade, 0.0f, 1.0f - shade, 1.0f};
    gpu::ClearRenderTarget(s.target, colour);
    const gpu::Fence fence = gpu::Fence::Insert();
    if (!s.viewport.Present(s.picture, kFrame, fence)) {
      state.SkipWithError("the viewport refused the frame");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Present1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace caldrix::platform

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
