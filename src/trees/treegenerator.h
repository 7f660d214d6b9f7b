#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/matrix.h"
#include "trees/leafformlibrary.h"

namespace caldrix {

class HDTreeSeed;
class Model;
class TreeMeshBucket;
struct HDTreeFoliage;
struct HDTreeStyle;

// The prefix of the names of generated tree models in the model cache.
inline constexpr char kTreeModelPrefix[] = "hdtree";

// Triangles of the full level of detail of a generated tree.
struct TreeTriangleCounts {
  int bark = 0;
  int foliage = 0;
};

// One tree request: grows the tree of a style and a plant seed into a model with three levels
// of detail, and keeps it as a file in the tree cache so that later requests with the same key
// read it instead. The same style and plant seed always give the same tree. UI thread only,
// but for GrowMeshes (see there): growth seeds the thread's random generator and GetModel
// restores it afterwards.
class TreeGenerator {
 public:
  // `seed` names the cache file (null or unnamed: a title-less name); the style and the leaf
  // forms must outlive the generator. Without `forms` the program's library is used, or a
  // private one when the program has none (tools).
  TreeGenerator(const HDTreeSeed* seed, const HDTreeStyle& style, uint32_t plantSeed,
                LeafFormLibrary* forms = nullptr);
  ~TreeGenerator();
  TreeGenerator(const TreeGenerator&) = delete;
  TreeGenerator& operator=(const TreeGenerator&) = delete;

  // Fills `model` (emptied first) with the tree: parts "lod0" (and "lod1", "lod2" with
  // `allLods`), one mesh per material in each. With `writeCache` the tree cache file of
  // `ageKey` is read when present and written after growing; a cache that cannot be written
  // keeps the model in this run's memory instead, so the tree is not grown again.
  void GetModel(Model& model, int32_t ageKey, bool writeCache, bool allLods);
  // Grows the skeleton into the buckets (GetModel's first step).
  void GrowTree();

  // Growing on another thread takes three steps. On the interface thread first: the leaf
  // pictures of the style's slots are described (what the leaf forms read of them), so that
  // growing reads no texture. Then, on any one thread: GrowMeshes, which touches only this
  // generator, its style, its leaf forms and that thread's random state. Then on the interface
  // thread again: FinishGrownModel builds the meshes and materials into `model` with all three
  // levels of detail and writes the cache file `cacheName`, exactly as GetModel would.
  void DescribeLeafTextures();
  void GrowMeshes();
  void FinishGrownModel(Model& model, const std::string& cacheName);

  // The bucket of a foliage slot (null: the bark), made on first use.
  TreeMeshBucket& GetBucket(const HDTreeFoliage* slot);
  int32_t AddRoot(const Matrix& frame, int32_t level);
  // Over the buckets' full level of detail.
  TreeTriangleCounts CountTriangles() const;
  // The cache file of `ageKey`: folder, seed title, age key, seasons, 8 and the plant seed.
  std::string CacheFileName(int32_t ageKey) const;

  const HDTreeStyle& style() const { return style_; }
  uint32_t plantSeed() const { return plantSeed_; }
  LeafFormLibrary& forms() { return *forms_; }
  const std::vector<Matrix>& rootFrames() const { return rootFrames_; }
  const std::vector<int32_t>& rootLevels() const { return rootLevels_; }
  const std::vector<std::unique_ptr<TreeMeshBucket>>& buckets() const { return buckets_; }

 private:
  void BuildParts(Model& model, bool allLods);
  void WriteCache(Model& model, const std::string& cacheName);

  const HDTreeSeed* seed_;
  const HDTreeStyle& style_;
  uint32_t plantSeed_;
  LeafFormLibrary* forms_;
  std::unique_ptr<LeafFormLibrary> ownForms_;
  std::vector<std::unique_ptr<TreeMeshBucket>> buckets_;
  std::vector<Matrix> rootFrames_;
  std::vector<int32_t> rootLevels_;
  // The slots' leaf pictures as DescribeLeafTextures found them.
  std::vector<std::pair<const HDTreeFoliage*, LeafTexture>> leafTextures_;
};

// Whether a request of cache file `cacheName` finds its tree without growing it: the file
// exists, or the tree is kept in memory because its file could not be written.
bool TreeCacheHolds(const std::string& cacheName);

// Forgets the trees kept in memory because the cache could not be written (tests).
void ClearTreeMemoryCache();

// Forgets every tree grown from seeds of the title of `seedPath`: their cache files and the
// trees kept in memory. Called once a seed file has been written, so that plants of that seed
// grow the new one and not the tree the old file made.
void ForgetTreeCache(std::string_view seedPath);

}  // namespace caldrix
