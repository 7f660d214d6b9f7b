/*
 * Switches the scene into and out of its real-time walkthrough and looks after the effects that go
 * with it. The host makes the effects, and their handles go into the scene's effect list, with
 * sound handles kept here as well. Each later use resolves the handle again through the object
 * table. The scene's walkthrough flag decides whether a start or stop does its work or returns
 * early.
 */
#include "scene/walkthrough.h"

#include <algorithm>

#include "foundation/log.h"
#include "objects/control.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "render/probemgr.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr std::string_view kButterflyName = "butterfly";
constexpr std::string_view kWaterSound = "sound_waterfall_slow";
constexpr int32_t kSelectTool = 5;
constexpr int32_t kWalkthroughTool = 17;
constexpr int32_t kMovieTool = 0;

// A stored handle can outlive its effect, so callers resolve it at each use and take null, also
// the answer without a table, as no effect.
Control* ResolveEffect(const ObjectRef& ref, int32_t kind) {
  ObjectTable* table = GetObjectTable();
  return table ? table->Resolve(ref, kind) : nullptr;
}

}  // namespace

// A null host is replaced by the member defaultHost_, so host_ is never null and calls through it
// need no check.
Walkthrough::Walkthrough(Scene& scene, Settings& settings, EffectHost* host)
    : scene_(scene), settings_(settings), host_(host ? host : &defaultHost_) {
  scene_.SetWalkthroughDriver(this);
}

Walkthrough::~Walkthrough() {
  // Unregisters only itself: a driver registered later stays in place.
  if (scene_.walkthroughDriver() == this) scene_.SetWalkthroughDriver(nullptr);
}

void Walkthrough::DeleteEffect(Control* effect) {
  if (!effect) return;
  auto& effects = scene_.effects;
  effects.erase(std::remove(effects.begin(), effects.end(), effect->handle), effects.end());
  if (ObjectTable* table = GetObjectTable()) table->QueueDelete(effect);
}

void Walkthrough::DeleteAmbientSound() {
  if (Control* sound = ResolveEffect(ambientSound_, kSoundEffectTypeId)) DeleteEffect(sound);
  ambientSound_ = ObjectRef{-1, 0};
}

void Walkthrough::StartWalkthrough(bool creatingMovie) {
  creatingMovie_ = creatingMovie;
  // A call during a walkthrough changes the movie flag and nothing else.
  if (scene_.walkthrough) return;
  scene_.walkthrough = true;
  ReleaseEnvironmentProbes();
  LogMessage(creatingMovie ? "*** Starting Tervalo (creating movie) ***"
                           : "*** Starting Tervalo ***");
  scene_.HighlightObjects({});
  if (scene_.flock) scene_.flock->Start();
  // "WildlifeAmt" 1, 2 and 3 bring 2, 4 and 6 butterflies.
  const int32_t amount = settings_.WildlifeAmt;
  const int32_t butterflies = amount >= 1 && amount <= 3 ? 2 * amount : 0;
  for (int32_t i = 0; i < butterflies; ++i) {
    if (Control* butterfly = host_->CreateButterfly()) scene_.effects.push_back(butterfly->handle);
  }
  {
    ObjectListBatch batch(scene_.Objects());
    const std::vector<Object*>& order = scene_.Objects().UpdateOrder();
    // The index and size are read afresh each turn, so a callback that makes the vector grow does
    // not break the loop as it would an iterator.
    for (size_t i = 0; i < order.size(); ++i) {
      if (!(order[i]->flags & Object::kHidden)) order[i]->OnWalkthroughStart();
    }
  }
  if (!creatingMovie) {
    StartAmbientSound();
    host_->ResumeSceneSounds();
  }
  scene_.Host().SetTool(creatingMovie ? kMovieTool : kWalkthroughTool, false);
  // The first frame drawn already shows the walkthrough's state.
  for (int pass = 0; pass < 4; ++pass) {
    host_->AdvanceFrame();
    scene_.Tick();
  }
}

void Walkthrough::StopWalkthrough() {
  creatingMovie_ = false;
  if (!scene_.walkthrough) return;
  LogMessage("*** Stopping Tervalo ***");
  scene_.walkthrough = false;
  ReleaseEnvironmentProbes();
  host_->PauseSceneSounds();
  waterSounds_.clear();
  if (scene_.flock) scene_.flock->Clear();
  // A copy, because DeleteEffect erases from the scene's list while this loop runs.
  const std::vector<ObjectRef> effects = scene_.effects;
  for (const ObjectRef& ref : effects) {
    Control* effect = ResolveEffect(ref, kEffectTypeId);
    if (effect && platform::EqualsNoCase(host_->EffectName(*effect), kButterflyName)) {
      DeleteEffect(effect);
    }
  }
  DeleteAmbientSound();
  {
    ObjectListBatch batch(scene_.Objects());
    const std::vector<Object*>& order = scene_.Objects().UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      if (!(order[i]->flags & Object::kHidden)) order[i]->OnWalkthroughStop();
    }
  }
  // The flag is already false here, so a StopWalkthrough call made from within the tool change
  // returns early.
  scene_.Host().SetTool(kSelectTool, false);
}

void Walkthrough::StartAmbientSound() {
  // The old sound goes first, so volume 0 or an empty path leaves no ambient sound.
  DeleteAmbientSound();
  if (settings_.SoundVolume <= 0) return;
  const std::string path = settings_.GetAmbientSoundPath(true);
  if (path.empty()) return;
  if (Control* sound = host_->CreateSoundEffect(path, 100)) {
    scene_.effects.push_back(sound->handle);
    ambientSound_ = sound->handle;
  }
}

ObjectRef Walkthrough::AddWaterSoundEffect(const Point3& position, const ObjectRef& owner) {
  for (const ObjectRef& ref : waterSounds_) {
    Control* sound = ResolveEffect(ref, kSoundEffectTypeId);
    // An entry whose sound is gone no longer blocks a new one nearby; RemoveEffect leaves such
    // entries in waterSounds_.
    if (!sound) continue;
    const Point3 at = host_->SoundPosition(*sound);
    const float dx = at.x - position.x;
    const float dy = at.y - position.y;
    const float dz = at.z - position.z;
    // Squared distances save the root. The limit is exclusive: offsets 144, 192 and 0 give 20736 +
    // 36864 = 57600, exactly 240 squared, so a second sound is made.
    if (dx * dx + dy * dy + dz * dz < kWaterSoundReach * kWaterSoundReach) return {-1, 0};
  }
  Control* effect = host_->CreateEffect(kWaterSound, position, owner);
  if (!effect) return {-1, 0};
  // An effect of another kind has not entered either list yet, so queuing its deletion is enough.
  if (!effect->IsKindOf(kSoundEffectTypeId)) {
    if (ObjectTable* table = GetObjectTable()) table->QueueDelete(effect);
    return {-1, 0};
  }
  scene_.effects.push_back(effect->handle);
  waterSounds_.push_back(effect->handle);
  return effect->handle;
}

void Walkthrough::RemoveEffect(Control* effect) {
  if (!effect) return;
  const auto& effects = scene_.effects;
  if (std::find(effects.begin(), effects.end(), effect->handle) == effects.end()) return;
  DeleteEffect(effect);
}

// The list passed in must not be the scene's own effect list, since RemoveEffect erases from that
// one during the loop.
void Walkthrough::RemoveEffects(std::vector<ObjectRef>& effects) {
  for (const ObjectRef& ref : effects) {
    if (Control* effect = ResolveEffect(ref, kEffectTypeId)) RemoveEffect(effect);
  }
  effects.clear();
}

}  // namespace caldrix
