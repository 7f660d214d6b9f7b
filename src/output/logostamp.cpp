#include "output/logostamp.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "drawing/cadsymbol.h"
#include "objects/objecttable.h"
#include "persist/installation.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "view/planpicture.h"

namespace caldrix {

namespace {

constexpr std::array<LogoAnchor, kLogoPositionCount> kLogoAnchors = {{
    {0, 1},    // top
    {0, -1},   // bottom
    {-1, 0},   // left
    {1, 0},    // right
    {-1, 1},   // top left
    {1, 1},    // top right
    {-1, -1},  // bottom left
    {1, -1},   // bottom right
}};
// The logo is set up at this size before it is fitted to its picture's shape.
constexpr float kLogoRequestedSize = 100.0f;
// The gap between the logo and the frame's edges, as a part of the frame height.
constexpr float kLogoMargin = 0.01f;
constexpr float kHalfPi = 1.5707963f;

// The logo symbol queued for the overlay pass.
class LogoItems final : public RenderItems {
 public:
  explicit LogoItems(CadSymbol& symbol) : symbol_(symbol) {}
  void Queue() override { symbol_.Draw(); }

 private:
  CadSymbol& symbol_;
};

}  // namespace

LogoAnchor LogoAnchorAt(int position) {
  if (position < 0 || position >= kLogoPositionCount) position = kLogoBottomRight;
  return kLogoAnchors[static_cast<size_t>(position)];
}

int LogoPositionShown(int position, bool bottomOnly) { return bottomOnly ? kLogoBottom : position; }

bool PassShowsLogo(int kind, uint32_t mask, int purpose, uint32_t targets) {
  if (kind != kPassPerspective && kind != kPassDepthOnly) return false;
  if (mask == kRenderInteractive || mask == kRenderFinal) {
    switch (purpose) {
      case kPurposeDesignView:
        return (targets & kLogoInPerspective) != 0;
      case kPurposeWalkthrough:
        return (targets & kLogoInWalkthrough) != 0;
      case kPurposeMovieFrame:
        return (targets & kLogoInMovie) != 0;
      case kPurposePicture:
        return (targets & kLogoInPicture) != 0;
      default:
        return true;
    }
  }
  if (mask == kRenderCapture) return (targets & kLogoInPerspective) != 0;
  return false;
}

LogoCamera PlaceLogo(float width, float depth, int sizePercent, int position, float aspect,
                     float nearPlane, float farPlane) {
  // The larger side spans the given part of the frame height, whichever side it is.
  const float span = std::max({width, depth, 1e-3f});
  const float s = static_cast<float>(std::clamp(sizePercent, 1, 100)) / 100.0f;
  const LogoAnchor anchor = LogoAnchorAt(position);
  float ox = static_cast<float>(anchor.x) * span * 0.5f * aspect;
  float oy = static_cast<float>(anchor.y) * span * 0.5f;
  const float insetX = width * 0.5f * s + span * kLogoMargin;
  const float insetY = depth * 0.5f * s + span * kLogoMargin;
  ox -= static_cast<float>(anchor.x) * insetX;
  oy -= static_cast<float>(anchor.y) * insetY;
  LogoCamera camera;
  if (s != 1.0f) camera.view.ScaleXYZ(s, 1.0f, s);
  if (ox != 0.0f || oy != 0.0f) camera.view.TranslateXYZ(ox, 0.0f, oy);
  // Stands the ground-plane symbol up to face the view: ground Z becomes the frame's up.
  camera.view.RotateX(-kHalfPi);
  Matrix& p = camera.projection;
  p.m[0][0] = 2.0f / (aspect * span);
  p.m[1][1] = 2.0f / span;
  p.m[2][2] = 1.0f / (farPlane - nearPlane);
  p.m[3][2] = nearPlane / (nearPlane - farPlane);
  return camera;
}

bool LogoBottomOnlyOption() { return GetOptionInt("LogoBottomOnly", 0) > 0; }

CompanyLogoStamp::CompanyLogoStamp(bool bottomOnly) : bottomOnly_(bottomOnly) {}

CompanyLogoStamp::~CompanyLogoStamp() {
  // The symbol is no part of a design: it goes with the stamp, unless the table went first.
  ObjectTable* table = GetObjectTable();
  if (table && table->Resolve(symbolRef_, CadSymbol::TypeId)) table->QueueDelete(symbol_);
}

CadSymbol* CompanyLogoStamp::GetSymbol(const Settings& settings) {
  if (settings.LogoPicture.empty()) return nullptr;
  ObjectTable* table = GetObjectTable();
  if (!table) return nullptr;
  if (!table->Resolve(symbolRef_, CadSymbol::TypeId)) {
    symbol_ = NewObjectOf<CadSymbol>();
    if (!symbol_) return nullptr;
    symbolRef_ = symbol_->handle;
    file_.clear();
  }
  if (!file_.empty() && symbol_->GetDirtyBits() != 0) {
    symbol_->Update();
    symbol_->ClearDirtyBits(symbol_->GetDirtyBits());
  }
  if (!platform::EqualsNoCase(settings.LogoPicture, file_)) {
    file_ = settings.LogoPicture;
    // Loaded only when the symbol holds another file; fitted to the file's shape either way.
    symbol_->Setup(file_, {}, kLogoRequestedSize, kLogoRequestedSize, 0.0f, 0.0f, true, false);
    symbol_->Update();
    symbol_->ClearDirtyBits(symbol_->GetDirtyBits());
  }
  return symbol_;
}

void CompanyLogoStamp::Draw() {
  RenderPass* current = CurrentPass();
  RenderDevice* device = caldrix::Device();
  Settings* settings = Settings::Global();
  if (!current || !device || !settings || current->width <= 0 || current->height <= 0) return;
  if (!PassShowsLogo(current->kind, current->mask, current->renderPurpose,
                     static_cast<uint32_t>(settings->LogoTargets)))
    return;
  if (bottomOnly_) settings->LogoPosition = kLogoBottom;
  CadSymbol* symbol = GetSymbol(*settings);
  if (!symbol) return;
  const float aspect = static_cast<float>(current->width) / static_cast<float>(current->height);
  const LogoCamera camera = PlaceLogo(symbol->Width, symbol->Depth, settings->LogoSize,
                                      LogoPositionShown(settings->LogoPosition, bottomOnly_),
                                      aspect, kPlanPictureNear, kPlanPictureFar);
  RenderPassParams params;
  params.kind = kPassPlan;
  params.mask = kRenderLogoStamp;
  params.targetSet = current->targetSet;
  params.rect = &current->viewportRect;
  params.camera = {camera.view, MatrixInverse(camera.view)};
  params.projection = camera.projection;
  params.fieldOfView = kHalfPi;
  params.nearPlane = kPlanPictureNear;
  params.farPlane = kPlanPictureFar;
  RenderPass stamp(params);
  const RenderPassScope restore;
  RenderPass::Apply(&stamp);
  symbol->Transparency = static_cast<float>(
      std::clamp(static_cast<int>(settings->LogoTransparency), 0, kLogoMaxTransparency));
  LogoItems items(*symbol);
  device->DrawOverlay(items);
}

}  // namespace caldrix
