// The view image export: the current view kind rendered off-screen at a requested size with
// the screen's camera, optionally stylised by a picture filter, sharpened and written to a
// picture file by its extension.
#include "view/viewimage.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/sceneservices.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "persist/settingsvalues.h"
#include "platform/gpu.h"
#include "platform/profile.h"
#include "render/device/device.h"
#include "render/device/renderdevicestateguard.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "render/shaders/post/picturefilter.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/post/resolve360.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"
#include "scene/scene.h"
#include "ui/progressdlg.h"
#include "ui/renderprogressdlg.h"
#include "view/panoramametadata.h"
#include "view/planpicture.h"
#include "view/scenecube.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewport.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kStrRendering = 6201;
constexpr uint32_t kStrCancelled = 10524;
constexpr uint32_t kStrPathTracingFailed = 31960;
// The sharpening of an exported image: centre 20 against four neighbours of -2, so the
// weights sum to 12, which the scale takes out again.
constexpr int32_t kSharpenCentre = 20;
constexpr float kSharpenScale = 1.0f / 12.0f;
// Exports are drawn on white where nothing covers the picture.
constexpr uint32_t kExportClear = 0xffffffffu;
// The render preset's mode value of a picture written to a file.
constexpr int32_t kPictureFileMode = 3;
constexpr int kOutputResolution = 96;

// The wait cursor and the busy count, from the start of the export to its end.
class BusyScope {
 public:
  explicit BusyScope(ViewHost& host) : host_(host) { host_.BeginWaitCursor(); }
  ~BusyScope() { host_.EndWaitCursor(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  ViewHost& host_;
};

int& TileEdge() {
  static int edge = 1024;
  return edge;
}

int& FaceSize() {
  static int size = SceneCubeRenderer::kFaceSize;
  return size;
}

// One tile's accumulation progress as the progress of the whole picture: the tile's percent
// becomes the picture's, in the bar and in the text (the tile's own text is not shown).
class TileProgress : public RenderProgress {
 public:
  TileProgress(RenderProgress& whole, size_t index, size_t count)
      : whole_(whole), index_(static_cast<int>(index)), count_(static_cast<int>(count)) {}
  bool IsCancelled() override { return whole_.IsCancelled(); }
  void SetPos(int percent) override {
    const int overall = (index_ * 100 + percent) / count_;
    whole_.SetText(AccumulationProgressText(overall));
    whole_.SetPos(overall);
  }
  void SetText(std::string_view text) override { (void)text; }
  void PumpMessages() override { whole_.PumpMessages(); }

 private:
  RenderProgress& whole_;
  int index_;
  int count_;
};

// Drops the path tracer the picture started, however the picture ends.
struct TracerScope {
  RenderDevice* device;
  bool owned;
  ~TracerScope() {
    if (owned) device->pathTracer.reset();
  }
};

// Whether the render may be written; says why not otherwise.
bool Rendered(RenderDevice& device, bool pathTraced, bool finished, const char* file) {
  if (pathTraced && device.pathTracer && device.pathTracer->failed) {
    // The tracer could not run (its error is logged): the render is abandoned, not shown as
    // cancelled and never written half made.
    LogError("View image %s: path tracing failed; nothing was written", file);
    ShowMessageById(kStrPathTracingFailed, MessageKind::kError);
    return false;
  }
  if (!finished) {
    LogMessage("View image %s: cancelled", file);
    ShowMessageById(kStrCancelled, MessageKind::kWarning);
    return false;
  }
  return true;
}

// The six views around the camera, unfolded into the picture.
bool RenderPanorama(RenderPass& pass, RenderProgress& report, Settings* settings,
                    const gpu::View& outputTarget, int width, int height, const bool& cancelled) {
  SceneCubeRenderer cube(PanoramaFaceSize());
  Resolve360Shader* resolve = GetResolve360Shader();
  RenderPass::Apply(&pass);
  const bool rendered = resolve && cube.Render(pass, &report, settings);
  if (rendered && !cancelled) {
    RenderPass::Apply(&pass);
    resolve->Resolve(outputTarget, width, height, cube.CubeView());
  }
  return rendered;
}

// Copies a drawn tile into its place in the picture, texel for texel, as the whole picture's
// own output copy is made.
void CopyTile(CopyShader& copy, RenderPass& place, int kind, const PassRect& tile,
              const gpu::View& outputTarget, const RenderTargetSet& targets) {
  RenderPassParams at;
  at.kind = kind;
  at.rect = &tile;
  place.Setup(at);
  RenderPass::Apply(&place);
  copy.Copy(outputTarget, targets.sceneColour.shaderResourceView, place.width, place.height);
}

// Filters, reads back, sharpens and writes the rendered picture; a panorama says what it is.
bool WriteViewPicture(RenderDevice& device, const std::string& path, const gpu::View& outputTarget,
                      const gpu::View& outputPicture, int width, int height, bool panorama,
                      int filterType) {
  const char* file = path.c_str();
  FilterPictureInPlace(filterType, outputTarget, outputPicture, static_cast<uint32_t>(width),
                       static_cast<uint32_t>(height), gpu::Format::kR8G8B8A8UnormSrgb);

  device.WaitForGpu();
  if (device.DeviceRemoved()) {
    // What the target holds now is not the picture: nothing is written.
    LogError("View image %s: the graphics device was lost while rendering; nothing was written",
             file);
    return false;
  }
  // The picture is opaque as the screen shows it: some passes leave the colour target's alpha
  // at 0 (the plan shadows multiply the colour and write alpha 0), which a file would keep as
  // a transparent, empty-looking picture.
  ScratchImage image = ReadBackTexture(outputPicture, true, "View image " + path);
  if (image.IsEmpty()) return false;
  SharpenViewImage(image);
  if (!SaveImageByExtension(path, image)) {
    LogWarning("View image %s: the file could not be written", file);
    return false;
  }
  if (panorama) {
    // Photo viewers show the picture as a sphere around the viewer when it says what it is.
    const PanoramaContainer container = PanoramaContainerForExtension(path);
    if (container == PanoramaContainer::kNone)
      LogMessage("Not injecting panorama data to %s -- unsupported format", file);
    else
      WritePanoramaMetadata(path, container);
  }
  return true;
}

// The screen's camera with the picture's aspect: the perspective keeps its vertical field of
// view, the plan its zoom (the visible height stays twice the eye height).
Matrix PictureProjection(bool perspective, const ViewRecord& rec, float aspect) {
  Matrix projection;
  if (perspective) {
    projection.SetPerspective(rec.pass.fieldOfView, aspect, rec.pass.nearPlane, rec.pass.farPlane);
  } else {
    projection.SetOrthographic(rec.eye.y * aspect, rec.eye.y, rec.pass.nearPlane,
                               rec.pass.farPlane);
  }
  return projection;
}

// A path tracer for the device's final render, with as many passes as the settings' samples.
void StartPathTracer(RenderDevice& device, const Settings& settings) {
  device.pathTracer = std::make_unique<PtTracer>(settings.RenderToFilePtSamples);
  // The instruction set Embree is asked for is a property of this machine, so it lives in the
  // program's profile, not in the design ("PathTracerIsa"; empty: the best there is).
  if (const platform::Profile* profile = GetAppProfile())
    device.pathTracer->embreeIsa =
        profile->GetString(detail::kSettingsSection, "PathTracerIsa", "");
}

}  // namespace

int PanoramaFaceSize() { return FaceSize(); }
void SetPanoramaFaceSize(int size) { FaceSize() = size; }

int ViewImageTileEdge() { return TileEdge(); }
void SetViewImageTileEdge(int edge) { TileEdge() = edge; }

void SharpenViewImage(ScratchImage& image) {
  if (image.IsEmpty()) return;
  SetSharpenCentreWeight(kSharpenCentre);
  FilterImage3x3(image.Level(0).data(), image.width(), image.height(), image.width(),
                 kSharpenScale);
}

bool View::SaveViewImage(const std::string& path, int width, int height, bool panorama,
                         int filterType) {
  PrepareKeptPicture();
  const char* file = path.c_str();
  RenderDevice* device = Device();
  if (!device || !device->IsCreated()) {
    LogWarning("View image %s: there is no render device", file);
    return false;
  }
  const int largest =
      static_cast<int>(std::min<uint32_t>(gpu::MaxTextureSize(), ScratchImage::kMaxSize));
  if (width <= 0 || height <= 0 || width > largest || height > largest) {
    LogWarning("View image %s: a size of %d x %d cannot be rendered (1 .. %d a side)", file, width,
               height, largest);
    return false;
  }
  const Settings* settings = host_->GetSettings();
  // A perspective picture with "RenderToFilePt", outside the walkthrough, is path-traced: the
  // device's final render runs the tracer for as many passes as it has samples; the tracer
  // goes after the frame.
  const bool pathTraced = kind_ == kPerspective && settings && settings->RenderToFilePt &&
                          !GetSceneServices().IsWalkthrough() && !device->pathTracer;
  const TracerScope tracerScope{device, pathTraced};
  if (pathTraced) StartPathTracer(*device, *settings);
  BusyScope busy(*host_);

  // The picture: a target set of the requested size whose output goes to a texture of its own.
  gpu::Texture output;
  gpu::View outputTarget;
  gpu::View outputPicture;
  const gpu::Status status = CreateTextureWithViews(
      gpu::Format::kR8G8B8A8UnormSrgb, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
      &output, &outputTarget, &outputPicture, nullptr, false, 0, nullptr, 0, 0);
  if (!CheckGpuResult(status, "viewimage", __LINE__)) return false;
  // A plan picture larger than a tile is drawn tile by tile into targets of the tile's size, and
  // each tile is copied into its place in the output. Every size in the plan is in world units
  // or whole pixels and its draws read their own pixel only, so the tiles join without seams;
  // the one exception, the photo's water (it reads the photo a few pixels away, scaled to the
  // target), marks the picture animated, and a picture that shows it is drawn again whole. The
  // perspective's post steps (exposure, bloom, sun rays, depth of field, vignette) see the whole
  // picture: it is always drawn whole.
  const PassRect wholeRect{0, 0, width, height};
  std::vector<PassRect> tiles = !panorama && kind_ == kPlan && width >= 2 && height >= 2
                                    ? PictureTiles(width, height, TileEdge())
                                    : std::vector<PassRect>{wholeRect};
  bool tiled = tiles.size() > 1;
  auto makeTargets = [&] {
    return std::make_unique<RenderTargetSet>(tiles[0].right - tiles[0].left,
                                             tiles[0].bottom - tiles[0].top,
                                             tiled ? nullptr : &outputTarget, true);
  };
  std::unique_ptr<RenderTargetSet> targets = makeTargets();

  PrepareViewport(kind_);
  const ViewRecord& rec = CurrentRecord();
  const Matrix projection = PictureProjection(
      kind_ == kPerspective, rec, static_cast<float>(width) / static_cast<float>(height));
  RenderPassOptions options = rec.pass.options;
  options.viewMode = kPictureFileMode;
  if (settings) options.passSwitches = settings->RP_Screenshot;
  RenderPassParams params;
  params.kind = RecordIndex(kind_);
  params.mask = kRenderFinal;
  params.targetSet = targets.get();
  params.camera = {camera_.view, camera_.inverseView};
  params.projection = tiled ? TileProjection(projection, width, height, tiles[0]) : projection;
  params.fieldOfView = rec.pass.fieldOfView;
  params.nearPlane = rec.pass.nearPlane;
  params.farPlane = rec.pass.farPlane;
  params.options = &options;
  RenderPass pass(params);
  auto finishPass = [&] {
    pass.renderPurpose = kPurposePicture;
    pass.options = options;
    pass.skyStyle = rec.pass.skyStyle;
    pass.moonStyle = rec.pass.moonStyle;
    pass.northAngle = rec.pass.northAngle;
  };
  finishPass();

  RenderDeviceStateGuard deviceState(*device);
  device->highQualityMode = true;
  device->noAccumulation = false;
  device->outputResolution = kOutputResolution;
  RenderPassScope previousPass;
  // The whole picture's pass, current after the tiles (the picture filter works in it), and the
  // pass over one tile's place in it that its copy is drawn in.
  RenderPass whole;
  RenderPass::InitDefault(whole, params.kind, width, height);
  RenderPass place;  // over one tile's place in the picture, for its copy

  bool cancelled = false;
  bool rendered = true;
  {
    ProgressDlg progress;
    const Scene* scene = host_->GetScene();
    platform::Wnd* parent = nullptr;
    if (IsWindow()) {
      parent = this;
      if (scene && scene->LiveChange() && ownViewport_) parent = ownViewport_.get();
    }
    progress.rangeEnd = 100;
    progress.Open(GetResString(kStrRendering), &cancelled, parent);
    RenderProgressDlg report(progress, &cancelled);
    CopyShader* copy = GetCopyShader();
    if (tiled && !copy) rendered = false;
    if (panorama) {
      rendered = RenderPanorama(pass, report, host_->GetSettings(), outputTarget, width, height,
                                cancelled);
      tiles.clear();
    }
    bool animated = false;
    for (size_t i = 0; i < tiles.size() && rendered && !cancelled; ++i) {
      if (i > 0) {
        params.projection = TileProjection(projection, width, height, tiles[i]);
        pass.Setup(params);
        finishPass();
      }
      RenderPass::Apply(&pass);
      TileProgress tileReport(report, i, tiles.size());
      RenderProgress* reportTo = tiled ? static_cast<RenderProgress*>(&tileReport) : &report;
      rendered = device->RenderFrame(nullptr, kExportClear, reportTo);
      animated = animated || device->pictureAnimated;
      if (rendered && tiled) CopyTile(*copy, place, params.kind, tiles[i], outputTarget, *targets);
    }
    if (rendered && !cancelled && tiled && animated) {
      tiles = {wholeRect};
      tiled = false;
      targets.reset();
      targets = makeTargets();
      params.targetSet = targets.get();
      params.projection = projection;
      pass.Setup(params);
      finishPass();
      RenderPass::Apply(&pass);
      rendered = device->RenderFrame(nullptr, kExportClear, &report);
    }
    if (tiled) RenderPass::Apply(&whole);
    if (progress.IsWindow()) progress.Destroy();
  }
  if (!Rendered(*device, pathTraced, rendered && !cancelled, file)) return false;

  return WriteViewPicture(*device, path, outputTarget, outputPicture, width, height, panorama,
                          filterType);
}

}  // namespace caldrix
