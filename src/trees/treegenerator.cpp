/*
 * Delivers the model of a tree, either from a cache or by growing it. GetModel looks in the memory
 * cache, then for a cache file, and only then grows: GrowTree builds the stems and sorts their
 * leaves into one mesh bucket per foliage slot, and BuildParts turns the buckets into one part per
 * level of detail. A caller may also split the work by calling DescribeLeafTextures, GrowMeshes
 * and FinishGrownModel in that order. Growing reseeds the global RandomState, which GetModel puts
 * back afterwards. ForgetTreeCache drops a seed's trees from both caches.
 */
#include "trees/treegenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>

#include "foundation/log.h"
#include "foundation/math/random.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/treemeshbucket.h"
#include "trees/treestem.h"
#include "trees/treetextures.h"
#include "ui/longwork.h"

namespace caldrix {

namespace {

// Extra trunks that stand nearly upright keep at least this distance (inches) from the centre.
constexpr float kMinTrunkSpacing = 3.0f;
// In radians, like the pitch it is compared with: five degrees.
constexpr float kUprightPitch = 0.08726646f;
// Spreads the trunks' random seeds: from a base of 1000 the trunks start at 1000, 1200 and 1400.
constexpr uint32_t kTrunkSeedStep = 200;
// The number after the seasons in cache file names (the file layout's generation).
constexpr int kCacheLayout = 8;
// "Roste strom", the step of long work that waits for a tree.
constexpr uint32_t kGrowingTreeText = 30101;

// Trees whose cache file could not be written, kept for the rest of the run so that they are
// not grown again on every request.
std::map<std::string, std::unique_ptr<Model>>& MemoryCache() {
  // Keyed by the full cache file name, so one lookup key serves both memory and disk.
  static std::map<std::string, std::unique_ptr<Model>> cache;
  return cache;
}

// A copy of the part tree whose meshes share the source's geometry, bit for bit.
std::unique_ptr<ModelPart> ShareParts(const ModelPart& source, Model* owner) {
  // Children are copied by recursion, and every new part gets the same owner, the model that will
  // hold the tree.
  auto part = std::make_unique<ModelPart>(source.name, owner);
  part->flags = source.flags;
  part->local = source.local;
  MeshList meshes;
  for (const auto& mesh : source.Meshes())
    meshes.push_back(Mesh::ShareGeometry(*mesh, mesh->GetMaterial()));
  part->AppendMeshes(std::move(meshes));
  for (const auto& child : source.Children()) part->AddChild(ShareParts(*child, owner));
  return part;
}

bool ReadCacheFile(Model& model, const std::string& path) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || !files->Exists(path)) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kUtf16);
  if (!stream || !stream->IsOpen()) return false;
  if (model.ReadStream(*stream, nullptr)) return true;
  // A failed read may have filled part of the model, so it is emptied before the caller goes on to
  // grow the tree.
  model.Clear();
  return false;
}

}  // namespace

void ClearTreeMemoryCache() { MemoryCache().clear(); }

// Looks in the same two places as GetModel, but for a file it tests only existence: one that later
// fails to read still counts as held.
bool TreeCacheHolds(const std::string& cacheName) {
  if (MemoryCache().count(cacheName) != 0) return true;
  SuperFileMgr* files = GetSuperFileMgr();
  return files && files->Exists(cacheName);
}

namespace {

// Whether `name` (a file name without folder) is a tree cache file of seeds titled `title`:
// the title, then "_<age>_<seasons>_<layout>" and perhaps "_<plant seed>", then ".tmp". A seed
// whose title only begins with `title` ("oak_red" for "oak") does not match.
bool IsTreeCacheFileOf(std::string_view name, std::string_view title) {
  constexpr std::string_view kExtension = ".tmp";
  // The length test comes first because the lengths are unsigned: without it the subtractions for
  // a short name would wrap round. It also refuses a bare "oak.tmp".
  if (name.size() <= title.size() + kExtension.size() || !StartsWithNoCase(name, title) ||
      !platform::EqualsNoCase(name.substr(name.size() - kExtension.size()), kExtension))
    return false;
  // For title "oak" and name "oak_12_1_8.tmp" this leaves "_12_1_8". Each pass takes off one
  // underscore and one number, and three are counted.
  std::string_view rest = name.substr(title.size(), name.size() - title.size() - kExtension.size());
  int numbers = 0;
  while (!rest.empty()) {
    if (rest.front() != '_') return false;
    rest.remove_prefix(1);
    size_t digits = 0;
    // The age key is printed with its sign, so "_-3" is accepted; a minus with no digit after it
    // fails the test below.
    if (!rest.empty() && rest.front() == '-') ++digits;
    const size_t start = digits;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == start) return false;
    rest.remove_prefix(digits);
    ++numbers;
  }
  // The fourth number is the plant seed, which CacheFileName adds only when it is not 0.
  return numbers == 3 || numbers == 4;
}

}  // namespace

void ForgetTreeCache(std::string_view seedPath) {
  const std::string title = GetFileTitle(seedPath);
  // An empty title would match every name that starts straight with the numbers, such as
  // "_12_1_8.tmp".
  if (title.empty()) return;
  const std::string folder = GetDensivoCacheFolder();
  auto& memory = MemoryCache();
  std::erase_if(memory, [&](const auto& kept) {
    // The keys are full paths. The folder test has to come before substr, which is only valid for
    // keys at least as long as the folder.
    return StartsWithNoCase(kept.first, folder) &&
           IsTreeCacheFileOf(std::string_view(kept.first).substr(folder.size()), title);
  });
  const std::optional<std::filesystem::path> native = NativeFromPortable(folder);
  std::error_code error;
  if (!native || !std::filesystem::is_directory(*native, error)) return;
  // The matches are collected first and removed afterwards, so the folder does not change while it
  // is being walked.
  std::vector<std::filesystem::path> doomed;
  for (const auto& file : std::filesystem::directory_iterator(*native, error)) {
    if (IsTreeCacheFileOf(file.path().filename().string(), title)) doomed.push_back(file.path());
  }
  for (const std::filesystem::path& file : doomed) {
    if (std::filesystem::remove(file, error)) {
      LogMessage("Tree cache file %s removed", file.string().c_str());
    } else if (error) {
      // Reached only on a real failure: remove returns false without an error when the file is
      // already gone.
      LogWarning("A stale tree cache file %s stays: %s", file.string().c_str(),
                 error.message().c_str());
    }
  }
}

TreeGenerator::TreeGenerator(const HDTreeSeed* seed, const HDTreeStyle& style, uint32_t plantSeed,
                             LeafFormLibrary* forms)
    : seed_(seed), style_(style), plantSeed_(plantSeed), forms_(forms) {
  // The library passed in comes first, then the shared one; a private one, which lives as long as
  // the generator, is the last resort.
  if (!forms_) forms_ = GetLeafFormLibrary();
  if (!forms_) {
    ownForms_ = std::make_unique<LeafFormLibrary>();
    forms_ = ownForms_.get();
  }
}

TreeGenerator::~TreeGenerator() = default;

// Buckets are found by the slot's address, and a null slot stands for the bark. Each bucket is a
// separate heap object, so a returned reference stays valid when more buckets are added.
TreeMeshBucket& TreeGenerator::GetBucket(const HDTreeFoliage* slot) {
  for (const auto& bucket : buckets_) {
    if (bucket->key() == slot) return *bucket;
  }
  LeafTexture texture;
  if (slot) {
    const auto described = std::find_if(leafTextures_.begin(), leafTextures_.end(),
                                        [slot](const auto& entry) { return entry.first == slot; });
    // Without an earlier DescribeLeafTextures call the texture is described here, during growing.
    texture = described != leafTextures_.end() ? described->second
                                               : DescribeLeafTexture(slot->GetTextureOrDefault());
  }
  buckets_.push_back(std::make_unique<TreeMeshBucket>(slot, std::move(texture)));
  return *buckets_.back();
}

// Entries are keyed by the address of the slot inside style_, so the slots must stay where they
// are until growing is done.
void TreeGenerator::DescribeLeafTextures() {
  leafTextures_.clear();
  for (const HDTreeFoliage& slot : style_.foliage) {
    LeafTexture texture = DescribeLeafTexture(slot.GetTextureOrDefault());
    // The leaf forms test a picture's base once and keep the answer: asked here, the test's
    // file read happens on this thread and growing finds the answer kept.
    if (!texture.path.empty()) forms_->HasOpenBase(MakeRelativeDataPath(texture.path));
    leafTextures_.emplace_back(&slot, std::move(texture));
  }
}

void TreeGenerator::GrowMeshes() {
  GrowTree();
  for (const auto& bucket : buckets_) bucket->ReorderVertices();
}

// Frames and levels are added in pairs, and the returned index is what leaf instances carry to
// find their root's frame.
int32_t TreeGenerator::AddRoot(const Matrix& frame, int32_t level) {
  rootFrames_.push_back(frame);
  rootLevels_.push_back(level);
  return static_cast<int32_t>(rootFrames_.size()) - 1;
}

TreeTriangleCounts TreeGenerator::CountTriangles() const {
  TreeTriangleCounts counts;
  for (const auto& bucket : buckets_) {
    // Only the finest level is counted, three indices to a triangle: 300 indices make 100
    // triangles.
    const int triangles = static_cast<int>(bucket->lod(0).indices.size() / 3);
    (bucket->key() ? counts.foliage : counts.bark) += triangles;
  }
  return counts;
}

std::string TreeGenerator::CacheFileName(int32_t ageKey) const {
  std::string name = GetDensivoCacheFolder();
  if (seed_) name += GetFileTitle(seed_->name());
  // Age key 12 and seasons 1 give "_12_1_8" after the title, and plant seed 77 makes it
  // "_12_1_8_77". IsTreeCacheFileOf parses this pattern, so the two must change together.
  name += StringPrintf("_%d_%d_%d", ageKey, static_cast<int>(style_.seasons), kCacheLayout);
  if (plantSeed_ != 0) name += StringPrintf("_%u", plantSeed_);
  return name + ".tmp";
}

void TreeGenerator::GrowTree() {
  TreeStem::List stems;
  const uint32_t base = plantSeed_ + style_.seed;
  float yawSum = 0.0f;
  const int32_t trunks = style_.numTrunks;
  for (int32_t j = 0; j < trunks; ++j) {
    const uint32_t seed = base + kTrunkSeedStep * static_cast<uint32_t>(j);
    // Restarting the sequence for each trunk keeps its random numbers independent of how many the
    // trunks before it used up.
    RandomState = seed;
    // Spreads the trunks over the curves: three trunks get 0, 0.5 and 1. The max keeps a single
    // trunk from dividing by zero and gives it 0.
    const float t = static_cast<float>(j) / static_cast<float>(std::max(trunks - 1, 1));
    const float yaw =
        static_cast<float>(style_.trunkYaw.Evaluate(t, true, true) * std::numbers::pi / 180.0) +
        yawSum;
    const float pitch =
        static_cast<float>(style_.trunkPitch.Evaluate(t, true, true) * std::numbers::pi / 180.0);
    float spacing = style_.trunkSpacing.Evaluate(t, true, true);
    const float roll =
        static_cast<float>(style_.trunkRoll.Evaluate(t, true, true) * std::numbers::pi / 180.0);
    // Yaw adds up from trunk to trunk, so the curve gives the turn from the previous one: 120
    // degrees each time puts three trunks at 120, 240 and 360.
    yawSum = yaw;
    if (trunks == 1) spacing = 0.0f;
    // The first trunk may stand at the centre, and a clearly leaning one may start near it.
    if (j > 0 && spacing < kMinTrunkSpacing && std::fabs(pitch) < kUprightPitch)
      spacing = kMinTrunkSpacing;
    // The trunk grows along its +z: upright at pitch 0, spacing inches out along its yaw.
    Matrix frame;
    // The order matters: roll turns the trunk about its own axis, the pitch then tilts it, and yaw
    // comes after the move so that it swings the offset round the centre too. With yaw before the
    // move, every trunk would be pushed out in the same direction.
    frame.RotateZ(roll);
    frame.RotateX(pitch - static_cast<float>(std::numbers::pi / 2.0));
    frame.TranslateXYZ(0.0f, 0.0f, spacing);
    frame.RotateY(yaw);
    const int32_t root = AddRoot(frame, kTrunkLevel);
    auto trunk = std::make_unique<TreeStem>(*this, kTrunkLevel, false, 0, 3);
    TreeStem::Place place;
    place.root = root;
    place.pos = t;
    trunk->Grow(stems, place, static_cast<int32_t>(seed), true, 1.0f);
    stems.push_back(std::move(trunk));
  }
  // Needs a pass of its own: leaves are oriented by the height of the whole tree, known only when
  // every stem has grown. The low start value gives way to any real bounds.
  float treeTop = -9999999.0f;
  for (const auto& stem : stems) {
    if (!stem->bounds().IsEmpty()) treeTop = std::max(treeTop, stem->bounds().maxY);
  }
  for (const auto& stem : stems) {
    stem->MergeFoliage();
    for (FoliageInstance& instance : stem->instances()) {
      stem->OrientFoliage(instance, treeTop);
      const Matrix& rootFrame = rootFrames_[static_cast<size_t>(instance.rootIndex)];
      Matrix world = instance.matrix;
      // The instance's matrix is relative to its root. The translation sits in row 3, so the
      // root's frame is multiplied on the right to place the leaf in the tree.
      world.Multiply(rootFrame);
      const Point3 rootPosition{rootFrame.m[3][0], rootFrame.m[3][1], rootFrame.m[3][2]};
      GetBucket(instance.slot)
          .AddLeafInstance(world, instance.curl, instance.rootIndex, rootPosition, *forms_);
    }
    // The leaves are in the buckets by now, so the stem's own list can go.
    stem->instances().clear();
  }
}

void TreeGenerator::BuildParts(Model& model, bool allLods) {
  auto root = std::make_unique<ModelPart>("", &model);
  // Has to keep one flag per level: if kTreeLodCount grew, the missing entries would silently be
  // 0.
  constexpr uint32_t kLodFlags[kTreeLodCount] = {kPartLod0, kPartLod1, kPartLod2};
  const int levels = allLods ? kTreeLodCount : 1;
  for (int i = 0; i < levels; ++i) {
    auto part = std::make_unique<ModelPart>(StringPrintf("lod%d", i), &model);
    part->flags |= kLodFlags[i];
    MeshList meshes;
    for (const auto& bucket : buckets_) {
      // A bucket may have no mesh at this level and is then left out of the part.
      if (std::unique_ptr<Mesh> mesh = bucket->BuildMesh(style_, i))
        meshes.push_back(std::move(mesh));
    }
    part->AppendMeshes(std::move(meshes));
    root->AddChild(std::move(part));
  }
  model.SetRootPart(std::move(root));
  if (allLods) model.BuildLodSet();
}

// Without writeCache the caches are neither read nor written, so the tree is always grown.
void TreeGenerator::GetModel(Model& model, int32_t ageKey, bool writeCache, bool allLods) {
  model.Clear();
  std::string cacheName;
  if (writeCache) {
    cacheName = CacheFileName(ageKey);
    auto& memory = MemoryCache();
    if (auto found = memory.find(cacheName); found != memory.end()) {
      model.CopyFrom(*found->second);
      return;
    }
    if (ReadCacheFile(model, cacheName)) {
      // A tree read from a file needs its level set built here, as BuildParts does for a grown
      // one.
      if (allLods) model.BuildLodSet();
      return;
    }
  }
  // Only a tree that is really grown is worth a word to the work waiting for it.
  if (LongWork* work = LongWork::Current()) {
    std::string text = GetResString(kGrowingTreeText);
    if (seed_) text += " " + GetFileNameOfPath(seed_->name());
    work->Step(0, 0, text);
  }
  // GrowTree overwrites this global for every trunk. Restoring it keeps other users' random
  // sequence the same whether a tree was grown or came from a cache.
  const uint32_t savedState = RandomState;
  GrowMeshes();
  BuildParts(model, allLods);
  RandomState = savedState;
  if (writeCache) WriteCache(model, cacheName);
}

// The second half of GetModel for a tree whose GrowMeshes has already run; the buckets must be
// filled, and all levels are built.
void TreeGenerator::FinishGrownModel(Model& model, const std::string& cacheName) {
  model.Clear();
  BuildParts(model, true);
  WriteCache(model, cacheName);
}

void TreeGenerator::WriteCache(Model& model, const std::string& cacheName) {
  const size_t folderEnd = cacheName.find_last_of('\\');
  // Keeps the trailing backslash in the folder path, and runs before the save so that the file has
  // a folder to go into.
  if (folderEnd != std::string::npos) CreateFolderPath(cacheName.substr(0, folderEnd + 1));
  if (model.SaveToFile(cacheName, nullptr)) {
    LogMessage("%s written successfully", cacheName.c_str());
    return;
  }
  LogMessage("Error writing %s", cacheName.c_str());
  if (SuperFileMgr* files = GetSuperFileMgr(); files && files->Exists(cacheName))
    LogWarning("A stale tree cache file %s stays", cacheName.c_str());
  // Kept for this run instead, so the next request does not grow the tree again.
  auto kept = std::make_unique<Model>(cacheName);
  // The model must have a root here; both callers have just set one in BuildParts. Sharing
  // geometry spares a second copy of the meshes.
  kept->SetRootPart(ShareParts(*model.Root(), kept.get()));
  // GetModel looks here before the disk, so this tree wins over a stale file of the same name.
  MemoryCache()[cacheName] = std::move(kept);
}

}  // namespace caldrix
