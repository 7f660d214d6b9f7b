#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/math/box3.h"
#include "scene/objectboxtree.h"

namespace caldrix {

class Object;
class PickRecord;
class SceneObjectList;
class SceneTerrain;
struct Matrix;

// The scene's index of objects by place: a uniform grid over the terrain in the ground plane,
// one cell per terrain tile, each cell listing the objects whose boxes cover it and caching
// the bounds of its contents. Cell (0, 0) doubles as the overflow cell: an object with an
// empty (or not finite) ground rectangle, or one that leaves the grid, is filed there alone,
// and every ray tests it first. Filing and removal run on the UI thread; ray tests keep their
// state per call (a re-entrant call from inside an object's pick on the same thread does
// nothing), so several may run side by side while nothing is filed. Beside the cells, a tree
// over the objects' pick boxes (down to the ground under them: where their hits lie) names the
// objects a ray can hit, so that a ray offers only those, each in the first cell of its own that
// the walk over the cells crosses, as the walk over the cells' whole lists did (an object whose
// pick box the ray misses was offered for nothing).
class SpatialGrid {
 public:
  // Nodes made ready when the grid is built, so that filing rarely allocates.
  static constexpr int kInitialNodes = 4096;

  SpatialGrid();
  ~SpatialGrid();
  SpatialGrid(const SpatialGrid&) = delete;
  SpatialGrid& operator=(const SpatialGrid&) = delete;

  // Lays the grid over `terrain` (cells = its tiles) and files every object of `objects`
  // except `terrainObject` whose dirty bits are 0; the others are filed after their rebuild.
  // A terrain with no tiles or tile sizes that are not positive gives an empty grid (every
  // object then lands in no cell, and ray tests do nothing).
  void Build(SceneTerrain* terrain, Object* terrainObject, SceneObjectList& objects);
  // After the terrain rebuilt itself: rebuilds when its layout changed, else marks every
  // cell's bounds for a refresh.
  void SyncWithTerrain(SceneObjectList& objects);
  // Re-files `object` after its box changed. Null and objects being removed are ignored.
  void UpdateObject(Object* object);
  // Takes `object` out of every cell it is filed in and empties its cell range.
  void RemoveObject(Object* object);
  // Offers the ground, the overflow cell's objects and every cell along the pick's ray to
  // the pick, which keeps the nearest hit. Does nothing without a terrain, when the pick
  // already has a hit, and when called again from inside a pick on the same thread.
  void RayTest(PickRecord& pick);
  // The shadow casters whose boxes, moved by `lightMatrix`, meet `lightBox` in x and y (and in
  // z with `testDepth`); widens [depthMin, depthMax] by their transformed depth. Objects that
  // are hidden, cannot or do not cast shadows, or are not drawn in `renderMode` are left out.
  void CollectShadowCasters(std::vector<Object*>& out, const Matrix& lightMatrix,
                            const Box3& lightBox, float& depthMin, float& depthMax, bool testDepth,
                            uint32_t renderMode);
  // Empties the grid (every node back to the pool) and forgets the terrain.
  void Clear();

  int32_t CellsX() const { return cellsX_; }
  int32_t CellsZ() const { return cellsZ_; }
  float CellSizeX() const { return cellSizeX_; }
  float CellSizeZ() const { return cellSizeZ_; }
  SceneTerrain* Terrain() const { return terrain_; }
  // The objects filed in cell (x, z), newest first; empty for a cell outside the grid.
  std::vector<Object*> ObjectsInCell(int32_t x, int32_t z) const;
  // The cached bounds of cell (x, z), refreshed when stale.
  Box3 CellBounds(int32_t x, int32_t z);
  // Nodes waiting in the pool (for tests of the node economy).
  size_t FreeNodeCount() const;

 private:
  struct Node {
    Object* object = nullptr;
    Node* next = nullptr;
    Node* prev = nullptr;  // null at the head of a cell's list
  };
  // An object's node in one cell (the cell by its index).
  struct Filing {
    const Object* object;
    size_t cell;
    bool operator==(const Filing&) const = default;
  };
  struct FilingHash {
    size_t operator()(const Filing& f) const {
      return std::hash<const Object*>()(f.object) ^ (f.cell * 0x9E3779B97F4A7C15ull);
    }
  };
  struct Cell {
    int32_t x = 0;
    int32_t z = 0;
    Node* head = nullptr;
    Box3 box;
    // The terrain tile's height range, refreshed with the bounds; empty when the terrain
    // gives none.
    float groundLo = 1.0f;
    float groundHi = 0.0f;
    // The tile's height range as the terrain last gave it (its answer and what it wrote) and the
    // terrain's change count it was read at: a tile is read once per change of the heights,
    // not once for every object filed over it or past the terrain beside it.
    float tileLo = 0.0f;
    float tileHi = 0.0f;
    uint32_t tileReadAt = 0;
    bool tileKnown = false;
    bool tileRead = false;
    // The objects of the list side by side, oldest first (the list's order reversed), so that
    // a ray test reads them without following the nodes through memory: a filing adds its
    // object at the end, a removal marks the copy stale and the next reader makes it again
    // from the nodes, so that neither walks the whole list each time (the overflow cell may
    // hold most of a large design).
    std::vector<Object*> listed;
    std::atomic<bool> listedStale{false};
    std::atomic<bool> stale{true};
  };

  Node* TakeNode();
  void ReturnNode(Node* node);
  // Files `object` at the head of `cell`'s list / takes it out of the list.
  void List(Cell& cell, Object* object);
  void Unlist(Cell& cell, Object* object);
  size_t IndexOf(const Cell& cell) const {
    return static_cast<size_t>(cell.x) + static_cast<size_t>(cell.z) * static_cast<size_t>(cellsX_);
  }
  // `cell.listed`, made again from the nodes when a removal left it stale; the second with
  // boundsLock_ held.
  const std::vector<Object*>& Listed(Cell& cell);
  void RelistLocked(Cell& cell);
  Cell& CellAt(int32_t x, int32_t z) { return cells_[static_cast<size_t>(x + z * cellsX_)]; }
  const Box3& Bounds(Cell& cell);
  // The terrain's TileHeightRange for `cell`, read again only after the terrain's change count
  // moved on; with boundsLock_ held.
  bool TileHeightRangeLocked(Cell& cell, float& lo, float& hi);
  // The height range of every tile of the terrain together, refreshed with the cells' bounds;
  // false when some tile gives none.
  bool GroundRange(float& lo, float& hi);
  // The heights [lo, hi] a ray test's walk over the cells may be cut to, given where it takes
  // cells (along the ray or by their boxes) and whether candidates are left; false when the
  // walk must not be cut.
  bool HeightSlab(bool alongRay, bool candidatesLeft, double& lo, double& hi);
  void MarkAllStale();
  struct Candidates;
  void TestObject(PickRecord& pick, Object* object);
  void TestCandidates(PickRecord& pick, Cell& cell, Candidates& candidates);
  Box3 PickBox(const Box3& box);
  void FileInTree(Object* object, const Box3& box);
  void TakeFromTree(Object* object);

  SceneTerrain* terrain_ = nullptr;
  Object* terrainObject_ = nullptr;
  uint32_t terrainChangeCount_ = 0;
  std::unique_ptr<Cell[]> cells_;
  int32_t cellsX_ = 0;
  int32_t cellsZ_ = 0;
  float cellSizeX_ = 0.0f;
  float cellSizeZ_ = 0.0f;
  float invCellSizeX_ = 0.0f;
  float invCellSizeZ_ = 0.0f;
  ObjectBoxTree tree_;
  // Objects of the ground's own kind filed in the tree (the design's ground is not filed): a
  // pick for the ground alone need not ask the tree when there are none.
  size_t terrainKinds_ = 0;
  std::deque<Node> nodeStore_;
  // Every filed node by its object and cell: a removal finds its node at once.
  std::unordered_map<Filing, Node*, FilingHash> filings_;
  Node* freeNodes_ = nullptr;
  size_t freeCount_ = 0;
  uint32_t queryCounter_ = 1;
  float groundLo_ = 1.0f;
  float groundHi_ = 0.0f;
  bool groundKnown_ = false;
  std::atomic<bool> groundStale_{true};
  // Guards the lazy refresh of cell bounds and the ground range when ray tests run side by
  // side.
  std::mutex boundsLock_;
};

}  // namespace caldrix
