#include "animation/tourplayer.h"

#include <vector>

#include "animation/tervalocam.h"
#include "animation/tourtransition.h"
#include "objects/layertable.h"
#include "objects/objecttable.h"
#include "panels/panelhost.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// The plan and 3D display options a followed tour is shown with.
constexpr uint32_t kShownFlags = Object::kAdvShowInPlan | Object::kAdvShowInPerspective;

TervaloCam* ResolveTour(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<TervaloCam*>(table->ResolveObject(ref)) : nullptr;
}

// The hidden bit of a kind's entry in the design's per-kind list.
constexpr uint32_t kKindHidden = 0x10000;

// Tours shown again when the design hides their kind: the hidden bit leaves the tours' entry,
// and the entry goes when it carries nothing else. True when the list changed.
bool ShowTourKind(std::vector<uint32_t>& typeFilter) {
  for (auto entry = typeFilter.begin(); entry != typeFilter.end(); ++entry) {
    if (static_cast<int32_t>(*entry & 0xFFFF) != TervaloCam::TypeId || !(*entry & kKindHidden))
      continue;
    *entry &= ~kKindHidden;
    if ((*entry & 0xFFFF0000u) == 0) typeFilter.erase(entry);
    return true;
  }
  return false;
}

// The followed tour's layer made visible and unlocked; true when that changed it.
bool OpenTourLayer(LayerTable& layers, const TervaloCam& tour) {
  if (!tour.IsLayered()) return false;
  if (!layers.IsValidIndex(tour.layer)) return false;
  Layer& layer = layers.layers[static_cast<size_t>(tour.layer)];
  if (!layer.hidden && !layer.locked) return false;
  layer.hidden = false;
  layer.locked = false;
  return true;
}

}  // namespace

CameraTourPlayback::CameraTourPlayback() = default;

CameraTourPlayback::~CameraTourPlayback() { End(); }

std::vector<std::string> CameraTourPlayback::ListTourNames() {
  std::vector<ObjectRef> tours;
  ListCameraTours(tours);
  std::vector<std::string> names;
  for (const ObjectRef& ref : tours)
    if (TervaloCam* tour = ResolveTour(ref)) names.push_back(tour->name);
  return names;
}

bool CameraTourPlayback::Begin(std::string_view name, RenderTargetSet* targets, int width,
                               int height) {
  End();
  std::vector<ObjectRef> tours;
  ListCameraTours(tours);
  const int32_t found = FindCameraTour(tours, name);
  TervaloCam* tour = found >= 0 ? ResolveTour(tours[static_cast<size_t>(found)]) : nullptr;
  if (!tour || tour->BuildFrames() < 1) return false;
  PanelHost* host = GetPanelHost();
  Scene* scene = host ? host->GetScene() : nullptr;
  const bool kindShown = scene && ShowTourKind(scene->Objects().typeFilter);
  const bool layerOpened = scene && OpenTourLayer(scene->layers, *tour);
  // The objects take the new kind and layer states at once (the design's layer refresh).
  if (kindShown || layerOpened) scene->OnNotify(1);
  for (const ObjectRef& ref : tours)
    if (TervaloCam* other = ResolveTour(ref)) other->playing = other == tour;
  tour_ = tour->handle;
  following_ = true;
  savedAdvFlags_ = tour->advFlags;
  if ((tour->advFlags & kShownFlags) != kShownFlags) {
    tour->advFlags |= kShownFlags;
    tour->MarkDirty(1);
  }
  Retarget(targets, width, height);
  return true;
}

TervaloCam* CameraTourPlayback::Tour() const { return following_ ? ResolveTour(tour_) : nullptr; }

int32_t CameraTourPlayback::FrameCount() {
  TervaloCam* tour = Tour();
  return tour ? tour->BuildFrames() : 0;
}

float CameraTourPlayback::FrameRate() {
  TervaloCam* tour = Tour();
  return tour ? tour->frameRate : 0.0f;
}

bool CameraTourPlayback::RenderFrame(int32_t index) {
  TervaloCam* tour = Tour();
  return tour && targets_ && tour->RenderFrame(*targets_, index, false, nullptr);
}

void CameraTourPlayback::Retarget(RenderTargetSet* targets, int width, int height) {
  targets_.reset();
  if (following_ && targets) targets_ = std::make_unique<TransitionTargets>(width, height, targets);
}

void CameraTourPlayback::End() {
  if (TervaloCam* tour = Tour()) {
    tour->playing = false;
    if (tour->advFlags != savedAdvFlags_) {
      tour->advFlags = savedAdvFlags_;
      tour->MarkDirty(1);
    }
  }
  following_ = false;
  tour_ = {};
  targets_.reset();
}

}  // namespace caldrix
