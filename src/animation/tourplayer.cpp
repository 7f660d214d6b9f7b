#include "animation/tourplayer.h"

#include "animation/tervalocam.h"
#include "animation/tourtransition.h"
#include "objects/objecttable.h"

namespace caldrix {

namespace {

// The plan and 3D display options a followed tour is shown with.
constexpr uint32_t kShownFlags = Object::kAdvShowInPlan | Object::kAdvShowInPerspective;

TervaloCam* ResolveTour(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? dynamic_cast<TervaloCam*>(table->ResolveObject(ref)) : nullptr;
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
