/*
 * Gathers the scene's flags, the program settings and the device's output state into one set of
 * values for the current pass, and hands them to the pass renderer with the objects in render
 * order. This object goes along as the host, so the overrides are what the renderer can ask back,
 * and they reach into the scene or the global shaders for the answer. The clock reading, the frame
 * rate counter and the entry list outlive a pass, so each pass builds on what the previous one
 * left there.
 */
#include "scene/scenerenderhost.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/fontlist.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "platform/font.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/gridshaders.h"
#include "render/shaders/interface/screentext.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/skyshaders.h"
#include "scene/planshadows.h"
#include "scene/scene.h"
#include "scene/scenebackground.h"

namespace caldrix {

void SceneRenderHost::RenderPass() {
  caldrix::RenderPass* pass = CurrentPass();
  // Without a pass nothing is touched, not even the clock, so the next real pass measures its
  // frame time across the gap.
  if (!pass) return;
  const Settings* settings = Settings::Global();
  ScenePassSettings values;
  values.walk.disableInactiveLayers = scene_.disableInactiveLayers;
  values.walk.walkthrough = scene_.walkthrough;
  values.walk.subObjectMode = scene_.SubObjectMode();
  values.showFrameRate = GetStartupOptions().ShowFps;
  values.recorderState = scene_.Host().UITestRecorderState();
  // Without settings the selection glow, shadow, grid and wheel values keep the defaults of
  // ScenePassSettings.
  if (settings) {
    values.walk.selGlowEnabled = settings->SelGlowEnabled;
    values.planShadowsEnabled = settings->PlanShadowsEnabled;
    values.showGrid = settings->ShowGrid;
    values.printGrid = settings->PrintGrid;
    values.navWheelPos = settings->NavWheelPos;
  }
  if (const RenderDevice* device = Device()) {
    // Output rendering prints the grid only when asked to, except into a picture of the plan.
    values.printing = device->highQualityMode;
    values.imageExport = device->imageExport;
  }
  values.frameClock = scene_.Host().FrameClock();
  // Time since the previous call that had a pass: a clock of 12.50 after 12.48 gives 0.02. The
  // first call gets the whole clock reading, as lastClock_ starts at 0.
  values.frameTime = values.frameClock - lastClock_;
  lastClock_ = values.frameClock;
  const std::vector<Object*>& order = scene_.Objects().RenderOrder();
  entries_.resize(order.size());
  const int32_t current = scene_.layers.current;
  // The second value is true for an object without a layer or on the current one: with layer 2
  // current, a layered object on layer 3 gets false.
  for (size_t i = 0; i < order.size(); ++i)
    entries_[i] = {order[i], !order[i]->IsLayered() || order[i]->layer == current};
  RenderScenePass(*this, entries_, values, *pass, debug, frameRate_, &selectedCount);
}

void SceneRenderHost::PlaceBackgroundQuad() {
  if (scene_.background) scene_.background->PlaceQuad();
}

void SceneRenderHost::UpdateAllLayerStates(int viewKind) {
  scene_.Objects().UpdateAllLayerStates(viewKind);
}

void SceneRenderHost::DrawPlanShadows() {
  PlanShadows& shadows = scene_.GetPlanShadows();
  SceneHost& host = scene_.Host();
  // Edits and view changes ask for a rebuild a quiet second later.
  if (scene_.planShadowRefresh) {
    // Clearing the flag makes one request mark the shadows once. The mark carries the time stored
    // with the request, not the time of this draw.
    scene_.planShadowRefresh = false;
    shadows.MarkDirty(scene_.planShadowRefreshTime, 0.0f);
  }
  PlanShadows::FrameInputs inputs;
  inputs.renderOrder = &scene_.Objects().RenderOrder();
  inputs.settings = Settings::Global();
  inputs.now = host.FrameClock();
  inputs.mouseCaptured = host.IsMouseCaptured();
  if (inputs.settings) inputs.hour = inputs.settings->HourOfDay;
  shadows.Draw(inputs);
}

bool SceneRenderHost::HasHighlightOrSelection() { return scene_.HasHighlightOrSelection(); }

void SceneRenderHost::DrawGrid() {
  if (PlanGridShader* grid = GetPlanGridShader()) grid->AddGrid();
}

void SceneRenderHost::DrawEffects() {
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  for (const ObjectRef& effect : scene_.effects) {
    // Effects are held as references and looked up at each draw, so one that no longer resolves is
    // passed over.
    if (Control* control = table->Resolve(effect, kEffectTypeId)) control->Draw();
  }
}

void SceneRenderHost::DrawBirds() {
  if (scene_.flock) scene_.flock->Draw();
}

void SceneRenderHost::DrawLensFlare() {
  if (SkySource* sky = GetSkyInputs().sky) sky->DrawLensFlare();
}

void SceneRenderHost::DrawDebugLines(const DebugLineVertex* vertices, size_t count) {
  // The vertex size is also the stride given to the line queue, so a change of layout stops the
  // build here.
  static_assert(sizeof(DebugLineVertex) == 16);
  QueueLineList(vertices, count, sizeof(DebugLineVertex));
}

void SceneRenderHost::DrawText(const std::string& text, const std::string& font, float size,
                               float x, float y, uint32_t colour) {
  // An empty or unknown face is the list's -1: the system's default face.
  const int index = font.empty() ? -1 : GetFontList().FindFont(font);
  DrawScreenText({x, y}, text, index, size, 0, colour, 0.0f);
}

bool SceneRenderHost::HasFont(const std::string& font) {
  for (const std::string& family : platform::InstalledFontFamilies()) {
    // The sizes are compared first because std::equal reads as many characters of `font` as the
    // family name has. Case is ignored: "arial" finds "Arial", but "Aria" does not.
    if (family.size() == font.size() &&
        std::equal(family.begin(), family.end(), font.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return true;
  }
  return false;
}

}  // namespace caldrix
