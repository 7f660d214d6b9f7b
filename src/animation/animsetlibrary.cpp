/*
 * Finds the clips that belong to a model by their file names and learns what each does by posing
 * the model with it. GetAnimSet looks on disk for the numbered variants of one animation, has
 * LoadClipInfo measure them and keeps the result under model title and animation name.
 * GetAnimNames works from the titles listed at construction instead, so the two can differ when
 * files change while the program runs. The sets hold the clip references until the library is
 * destroyed.
 */
#include "animation/animsetlibrary.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"

namespace caldrix {

namespace {

constexpr uint32_t kAnimationCaption = 9651;
// A root bone that moves this far over a clip carries the figure along: the clip walks.
constexpr float kWalkDistance = 6.0f;
// Seconds between two samples of the bounds: a clip of 0.6 s is posed at 0, 0.25 and 0.5.
constexpr float kBoundsStep = 0.25f;

// The bones the figures of the library are rooted at, by the tools that made them.
constexpr std::array<std::string_view, 8> kRootBoneNames = {
    "bird_root", "flamingo_main_ctrl", "Arm_Cat",        "CC_Base_Hip",
    "root_bone", "CS_Hips",            "mixamorig:Hips", "duck_pelvis_bone"};

// The folder is cut off before the dot is searched, so a dot in a folder name does no harm:
// "a.b\cat_walk0.cxa" gives "cat_walk0".
std::string FileTitle(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  return std::string(file);
}

bool IsRootBone(std::string_view name) {
  return std::find(kRootBoneNames.begin(), kRootBoneNames.end(), name) != kRootBoneNames.end();
}

Point3 WorldPosition(const ModelPart& part) {
  return {part.world.m[3][0], part.world.m[3][1], part.world.m[3][2]};
}

// Each bound part takes its track's last key: where the clip leaves the figure.
void PoseAtLastKeys(const Anim& clip, const AnimInst& instance) {
  // Channel i belongs to track i, so the instance must have been started from this same clip.
  // Tracks without a part or without keys leave the pose alone.
  for (size_t i = 0; i < instance.channels().size(); ++i) {
    ModelPart* part = instance.channels()[i].part;
    const std::vector<AnimKey>& keys = clip.tracks[i].keys;
    if (!part || keys.empty()) continue;
    const AnimKey& last = keys.back();
    WritePartPose(*part, PoseMatrix(last.rotation, last.position, last.scale, clip.tracks[i].mirror));
  }
}

// The first sample sets the box; later ones widen it in x and z about the origin, so that a
// figure turning in place stays inside.
void WidenBounds(Box3& bounds, const Box3& sample) {
  if (bounds.IsEmpty()) {
    bounds = sample;
    return;
  }
  // Half the sample's size counts, not its place: a sample from x = 2 to 10 gives hx = 4 and makes
  // the box reach at least from -4 to 4.
  const float hx = (sample.maxX - sample.minX) * 0.5f;
  const float hz = (sample.maxZ - sample.minZ) * 0.5f;
  bounds.minX = std::min(bounds.minX, -hx);
  bounds.maxX = std::max(bounds.maxX, hx);
  bounds.minZ = std::min(bounds.minZ, -hz);
  bounds.maxZ = std::max(bounds.maxZ, hz);
}

// Works in two passes: the root bone's way from the start to the last keys decides whether the
// clip walks, then the clip is sampled for its bounds. It poses the model's parts, so the caller
// must have set the root matrix to the space it wants the results in.
void MeasureClip(Model& model, Anim& clip, ModelPart& rootBone, AnimClipInfo& info) {
  AnimCtrl control(model);
  control.StartAnim(clip, false, 0.0f, 0.0f);
  const AnimInst* played = control.current();
  if (!played) return;
  model.RefreshTransforms();
  const Point3 start = WorldPosition(rootBone);
  PoseAtLastKeys(clip, *played);
  model.RefreshTransforms();
  const Point3 offset = WorldPosition(rootBone) - start;
  const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  // An offset of (3, 0, 4) is 5 long and leaves the clip standing; (6, 0, 8) is 10 long, so it
  // walks with a travel of 10.
  if (distance >= kWalkDistance) {
    info.walks = true;
    info.travel = distance;
  }
  if (clip.duration <= 0.0f) return;
  AnimInst sampler(clip, 0.0f, false);
  sampler.Bind(model);
  for (int step = 0;; ++step) {
    // The time comes from the step number rather than a running sum, so rounding errors do not
    // pile up.
    const float at = step * kBoundsStep;
    if (at >= clip.duration) break;
    sampler.Evaluate(at);
    WritePose(sampler);
    WidenBounds(info.bounds, model.GetBounds());
  }
}

AnimSetLibrary*& InstalledLibrary() {
  static AnimSetLibrary* library = nullptr;
  return library;
}

}  // namespace

AnimSetLibrary* GetAnimSetLibrary() { return InstalledLibrary(); }

void SetAnimSetLibrary(AnimSetLibrary* library) { InstalledLibrary() = library; }

std::string ModelTitle(const Model& model) { return FileTitle(model.GetSourcePath()); }

AnimSetLibrary::AnimSetLibrary() {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return;
  std::vector<std::string> paths;
  files->ListFilesOfKind(kFileKindAnimation, kCharacterAnimFolder, paths);
  for (const std::string& path : paths) clipTitles_.push_back(FileTitle(path));
}

// Returns the reference LoadClipInfo took for each stored variant; an entry whose load failed has
// a null clip and owes nothing.
AnimSetLibrary::~AnimSetLibrary() {
  for (const std::unique_ptr<AnimSet>& set : sets_)
    for (const AnimClipInfo& info : set->variants)
      if (info.clip) info.clip->Release();
}

// For a model titled "cat" and the animation "walk" the key is "cat_walk", and the files tried are
// cat_walk0.cxa, cat_walk1.cxa and so on. Sets are held by pointer, so a returned set stays put
// while sets_ grows.
const AnimSet* AnimSetLibrary::GetAnimSet(Model& model, std::string_view animation) {
  const std::string key = ModelTitle(model) + "_" + std::string(animation);
  if (auto found = setIndex_.find(key); found != setIndex_.end()) return sets_[found->second].get();
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return nullptr;
  auto set = std::make_unique<AnimSet>();
  set->key = key;
  const std::string folder(kCharacterAnimFolder);
  // Variants must be numbered from 0 without a gap: with files 0, 1 and 3 the search stops at 2
  // and the set has two variants.
  for (int i = 0; i <= 9; ++i) {
    const std::string path = StringPrintf("%s%s%d%s", folder.c_str(), key.c_str(), i, ".cxa");
    if (!files->Exists(path)) break;
    set->variants.push_back(LoadClipInfo(model, path));
  }
  // The unnumbered file counts only when there is no variant 0.
  if (set->variants.empty()) {
    const std::string path = StringPrintf("%s%s%s", folder.c_str(), key.c_str(), ".cxa");
    if (files->Exists(path)) set->variants.push_back(LoadClipInfo(model, path));
  }
  if (set->variants.empty()) return nullptr;
  // The index is taken before the push, when the size is the place the new set is about to get.
  setIndex_[key] = sets_.size();
  sets_.push_back(std::move(set));
  return sets_.back().get();
}

const std::string& AnimSetLibrary::GetAnimNames(Model& model) {
  const std::string title = ModelTitle(model);
  if (auto found = nameLists_.find(title); found != nameLists_.end()) return found->second;
  const std::string prefix = title + "_";
  std::vector<std::string> names;
  for (const std::string& clipTitle : clipTitles_) {
    // The underscore in the prefix keeps a model titled "cat" from taking the clips of one titled
    // "cattle".
    if (clipTitle.size() < prefix.size() || !NameHasPrefix(clipTitle, prefix)) continue;
    std::string name = clipTitle.substr(prefix.size());
    const char last = clipTitle.back();
    // Variants 1 to 9 stand behind their variant 0, which gives the name.
    if (last >= '1' && last <= '9') continue;
    if (last == '0') StripNumericSuffix(name);
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  std::string text = GetResString(kAnimationCaption);
  for (const std::string& name : names) text += "," + name;
  // The returned reference stays valid as more titles are cached, because a map does not move its
  // entries.
  return nameLists_[title] = std::move(text);
}

AnimClipInfo AnimSetLibrary::LoadClipInfo(Model& model, std::string_view clipPath) {
  AnimClipInfo info;
  ModelPart* root = model.Root();
  Anim* clip = GetAnim(clipPath);
  if (!root || !clip) return info;
  // This reference passes to the caller with the returned info, and the library's destructor
  // releases it for the stored sets.
  clip->AddRef();
  info.clip = clip;
  // With the root at identity, distances and bounds come out in model space, whatever place, turn
  // or size the figure has at the moment.
  const Matrix savedRoot = root->local;
  root->local = Matrix::Identity;
  model.MarkDirty();
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    const std::string& partName = clip->tracks[i].partName;
    ModelPart* part = root->FindByName(partName);
    if (!part) continue;
    info.partNames.push_back(partName);
    // The first track that drives a known root bone is measured and ends the loop. If none does,
    // the bounds stay empty and the clip does not count as walking.
    if (!IsRootBone(partName)) continue;
    MeasureClip(model, *clip, *part, info);
    info.partNames.resize(i + 1);
    break;
  }
  root->local = savedRoot;
  model.MarkDirty();
  return info;
}

}  // namespace caldrix
