#include "scene/spatialgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "objects/object.h"
#include "scene/scenebounds.h"
#include "scene/sceneobjectlist.h"
#include "scene/sceneterrain.h"

namespace caldrix {

namespace {

constexpr int32_t kEmptyLow = 0x7FFFFFFF;
constexpr int32_t kEmptyHigh = -0x7FFFFFFF;

struct CellRange {
  int32_t x0 = kEmptyLow;
  int32_t z0 = kEmptyLow;
  int32_t x1 = kEmptyHigh;
  int32_t z1 = kEmptyHigh;

  bool IsEmpty() const { return x0 >= x1 || z0 >= z1; }
  bool Contains(int32_t x, int32_t z) const { return x >= x0 && x < x1 && z >= z0 && z < z1; }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

CellRange RangeOf(const Object& object) {
  return {object.gridMinX, object.gridMinZ, object.gridMaxX, object.gridMaxZ};
}

void SetRange(Object& object, const CellRange& range) {
  object.gridMinX = range.x0;
  object.gridMinZ = range.z0;
  object.gridMaxX = range.x1;
  object.gridMaxZ = range.z1;
}

bool IsFinite(float v) { return std::isfinite(v); }

using detail::IsUsableBox;

void AddBox(Box3& to, const Box3& b) {
  to.AddPoint(b.Min());
  to.AddPoint(b.Max());
}

bool BoxesMeet(const Box3& a, const Box3& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY &&
         a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// The walk over the cells a ray crosses, in cell units: from cell (x, z) to (endX, endZ), one
// step along x or z at a time, across the nearer of the next boundaries (x on a tie), never past
// the end cell on either axis. Each axis' next boundary (a ray parameter) is summed up step by
// step from the first one.
struct CellWalk {
  // Written without && so that the compiler does not compare the two pairs as one 64-bit word
  // read back from memory just written (which the processor cannot forward).
  bool AtEnd() const { return ((x ^ endX) | (z ^ endZ)) == 0; }

  // One step; the ray parameter where the next cell begins (`end` when the walk is at its end).
  double Step(double end) {
    const bool canX = x != endX;
    const bool canZ = z != endZ;
    if (canX && (!canZ || nextX <= nextZ)) {
      const double enter = nextX;
      x += stepX;
      nextX += deltaX;
      return enter;
    }
    if (canZ) {
      const double enter = nextZ;
      z += stepZ;
      nextZ += deltaZ;
      return enter;
    }
    return end;
  }

  // Goes on to the first cell of the walk in [x0, x1) × [z0, z1), as the steps one by one
  // would (the same sums of boundaries, compared the same way), without visiting the cells
  // before it; false when the walk ends without one.
  bool SkipTo(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    const int64_t needX = StepsInto(x, stepX, x0, x1);
    const int64_t needZ = StepsInto(z, stepZ, z0, z1);
    const int64_t leftX = std::abs(endX - x);
    const int64_t leftZ = std::abs(endZ - z);
    if (needX < 0 || needZ < 0 || needX > leftX || needZ > leftZ) return false;
    if (needX == 0 && needZ == 0) return true;
    int64_t stepsX = needX;
    int64_t stepsZ = needZ;
    double boundaryX = nextX;  // the boundary of x step `needX`, when there is one
    for (int64_t k = 1; k < needX; ++k) boundaryX += deltaX;
    double boundaryZ = nextZ;  // the boundary of z step `before` + 1
    int64_t before = 0;  // z steps taken before x step `needX`: those across nearer boundaries
    if (needX > 0) {
      while (before < leftZ && boundaryZ < boundaryX) {
        boundaryZ += deltaZ;
        ++before;
      }
    }
    if (needX > 0 && before >= needZ) {
      // x comes into range last.
      stepsZ = before;
      nextX = boundaryX + deltaX;
      nextZ = boundaryZ;
    } else {
      // z comes into range last: the x steps across boundaries up to (and on) its own go first.
      for (int64_t k = before + 1; k < needZ; ++k) boundaryZ += deltaZ;
      double ahead = nextX;
      stepsX = 0;
      while (stepsX < leftX && ahead <= boundaryZ) {
        ahead += deltaX;
        ++stepsX;
      }
      nextX = ahead;
      nextZ = boundaryZ + deltaZ;
    }
    x += static_cast<int32_t>(stepsX) * stepX;
    z += static_cast<int32_t>(stepsZ) * stepZ;
    // Past one side of the rectangle before the walk came into the other axis' range.
    return x >= x0 && x < x1 && z >= z0 && z < z1;
  }

  // The steps from `at` along `step` before it lies in [lo, hi); -1 when it never does.
  static int64_t StepsInto(int32_t at, int32_t step, int32_t lo, int32_t hi) {
    if (at >= lo && at < hi) return 0;
    if (step > 0 && at < lo) return int64_t{lo} - at;
    if (step < 0 && at >= hi) return int64_t{at} - (hi - 1);
    return -1;
  }

  int32_t x = 0;
  int32_t z = 0;
  int32_t endX = 0;
  int32_t endZ = 0;
  int32_t stepX = 0;
  int32_t stepZ = 0;
  double nextX = 0.0;
  double nextZ = 0.0;
  double deltaX = 0.0;
  double deltaZ = 0.0;
};

// The grid the calling thread is walking (a pick that asks the grid again gets nothing).
thread_local const SpatialGrid* walkingGrid = nullptr;

}  // namespace

// The objects whose pick boxes a ray meets, with their cells, not offered yet, and the
// rectangle of cells that holds them all.
struct SpatialGrid::Candidates {
  struct Candidate {
    Object* object;
    int32_t x0, z0, x1, z1;

    bool Contains(int32_t x, int32_t z) const { return x >= x0 && x < x1 && z >= z0 && z < z1; }
  };
  // The list's storage is taken from the calling thread's spare lists and given back, so
  // that a ray test allocates nothing once a few have run (ray tests may nest: an object's
  // pick may ask another scene's grid).
  Candidates() {
    if (!spare.empty()) {
      list = std::move(spare.back());
      spare.pop_back();
    }
  }
  ~Candidates() {
    list.clear();
    spare.push_back(std::move(list));
  }
  Candidates(const Candidates&) = delete;
  Candidates& operator=(const Candidates&) = delete;

  static thread_local std::vector<std::vector<Candidate>> spare;
  std::vector<Candidate> list;
  Candidate all{nullptr, 0, 0, 0, 0};

  bool Empty() const { return list.empty(); }
  void Add(Object* object) {
    list.push_back(
        {object, object->gridMinX, object->gridMinZ, object->gridMaxX, object->gridMaxZ});
  }
  // Takes out entry `i` (the order of the list does not matter).
  void Take(size_t i) {
    list[i] = list.back();
    list.pop_back();
  }
  void Enclose() {
    all = {nullptr, 0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};
    for (const Candidate& c : list) {
      all.x0 = std::min(all.x0, c.x0);
      all.z0 = std::min(all.z0, c.z0);
      all.x1 = std::max(all.x1, c.x1);
      all.z1 = std::max(all.z1, c.z1);
    }
  }
};

thread_local std::vector<std::vector<SpatialGrid::Candidates::Candidate>>
    SpatialGrid::Candidates::spare;

SpatialGrid::SpatialGrid() {
  for (int i = 0; i < kInitialNodes; ++i) ReturnNode(&nodeStore_.emplace_back());
}

SpatialGrid::~SpatialGrid() { Clear(); }

SpatialGrid::Node* SpatialGrid::TakeNode() {
  if (!freeNodes_) return &nodeStore_.emplace_back();
  Node* node = freeNodes_;
  freeNodes_ = node->next;
  --freeCount_;
  node->next = nullptr;
  return node;
}

void SpatialGrid::ReturnNode(Node* node) {
  node->object = nullptr;
  node->prev = nullptr;
  node->next = freeNodes_;
  freeNodes_ = node;
  ++freeCount_;
}

size_t SpatialGrid::FreeNodeCount() const { return freeCount_; }

void SpatialGrid::List(Cell& cell, Object* object) {
  Node* node = TakeNode();
  node->object = object;
  node->next = cell.head;
  if (cell.head) cell.head->prev = node;
  cell.head = node;
  filings_[Filing{object, IndexOf(cell)}] = node;
  if (!cell.listedStale.load(std::memory_order_relaxed)) cell.listed.push_back(object);
}

void SpatialGrid::Unlist(Cell& cell, Object* object) {
  const auto found = filings_.find(Filing{object, IndexOf(cell)});
  if (found == filings_.end()) return;
  Node* node = found->second;
  filings_.erase(found);
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    cell.head = node->next;
  }
  if (node->next) node->next->prev = node->prev;
  ReturnNode(node);
  cell.listedStale.store(true, std::memory_order_release);
}

const std::vector<Object*>& SpatialGrid::Listed(Cell& cell) {
  if (cell.listedStale.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(boundsLock_);
    RelistLocked(cell);
  }
  return cell.listed;
}

void SpatialGrid::RelistLocked(Cell& cell) {
  if (!cell.listedStale.load(std::memory_order_relaxed)) return;
  cell.listed.clear();
  for (Node* node = cell.head; node; node = node->next) cell.listed.push_back(node->object);
  std::reverse(cell.listed.begin(), cell.listed.end());
  cell.listedStale.store(false, std::memory_order_release);
}

void SpatialGrid::Clear() {
  if (cells_) {
    for (int32_t i = 0; i < cellsX_ * cellsZ_; ++i) {
      Node* node = cells_[static_cast<size_t>(i)].head;
      while (node) {
        Node* next = node->next;
        // The objects are not touched: they may be gone already (the scene is torn down
        // after its objects); Build empties the ranges of the objects it files.
        ReturnNode(node);
        node = next;
      }
    }
  }
  filings_.clear();
  tree_.Clear();
  terrainKinds_ = 0;
  cells_.reset();
  cellsX_ = cellsZ_ = 0;
  cellSizeX_ = cellSizeZ_ = invCellSizeX_ = invCellSizeZ_ = 0.0f;
  terrain_ = nullptr;
  terrainObject_ = nullptr;
  groundStale_ = true;
}

void SpatialGrid::Build(SceneTerrain* terrain, Object* terrainObject, SceneObjectList& objects) {
  Clear();
  terrain_ = terrain;
  terrainObject_ = terrainObject;
  if (!terrain) return;
  terrainChangeCount_ = terrain->ChangeCounter();
  const int32_t nx = terrain->TileCountX();
  const int32_t nz = terrain->TileCountZ();
  const float sx = terrain->TileSizeX();
  const float sz = terrain->TileSizeZ();
  // A terrain without tiles leaves no cells; keeping the terrain still lets the ground plane
  // be picked.
  if (nx <= 0 || nz <= 0 || !(sx > 0.0f) || !(sz > 0.0f) || !IsFinite(sx) || !IsFinite(sz) ||
      static_cast<int64_t>(nx) * nz > (int64_t{1} << 26)) {
    return;
  }
  cellsX_ = nx;
  cellsZ_ = nz;
  cellSizeX_ = sx;
  cellSizeZ_ = sz;
  invCellSizeX_ = 1.0f / sx;
  invCellSizeZ_ = 1.0f / sz;
  cells_ = std::make_unique<Cell[]>(static_cast<size_t>(nx) * static_cast<size_t>(nz));
  for (int32_t z = 0; z < nz; ++z) {
    for (int32_t x = 0; x < nx; ++x) {
      Cell& cell = CellAt(x, z);
      cell.x = x;
      cell.z = z;
      cell.box = Box3{};
      cell.box.AddPoint({x * sx, 0.0f, z * sz});
      cell.box.AddPoint({(x + 1) * sx, 1.0f, (z + 1) * sz});
      cell.stale = true;
    }
  }
  CellAt(0, 0).box = Box3{};
  ObjectListBatch batch(objects);
  const std::vector<Object*>& order = objects.UpdateOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    Object* object = order[i];
    if (object == terrainObject) continue;
    SetRange(*object, CellRange{});
    if (object->GetDirtyBits() == 0) UpdateObject(object);
  }
}

void SpatialGrid::SyncWithTerrain(SceneObjectList& objects) {
  if (!terrain_) return;
  const uint32_t count = terrain_->ChangeCounter();
  if (count == terrainChangeCount_) return;
  if (terrain_->TileCountX() != cellsX_ || terrain_->TileCountZ() != cellsZ_ ||
      std::fabs(terrain_->TileSizeX() - cellSizeX_) >= 0.00001f ||
      std::fabs(terrain_->TileSizeZ() - cellSizeZ_) >= 0.00001f) {
    Build(terrain_, terrainObject_, objects);
  } else {
    // The ground under the objects moved: their pick boxes reach down to it.
    std::vector<Object*> filed;
    tree_.ListObjects(filed);
    for (Object* object : filed) FileInTree(object, object->GetBox3());
  }
  MarkAllStale();
  terrainChangeCount_ = count;
}

void SpatialGrid::MarkAllStale() {
  for (int32_t i = 0; i < cellsX_ * cellsZ_; ++i) cells_[static_cast<size_t>(i)].stale = true;
  groundStale_ = true;
}

bool SpatialGrid::GroundRange(float& lo, float& hi) {
  if (groundStale_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(boundsLock_);
    if (groundStale_.load(std::memory_order_relaxed)) {
      bool known = terrain_ != nullptr && cells_ != nullptr;
      float low = std::numeric_limits<float>::infinity();
      float high = -low;
      for (int32_t z = 0; known && z < cellsZ_; ++z) {
        for (int32_t x = 0; known && x < cellsX_; ++x) {
          float a = 0.0f;
          float b = 0.0f;
          known = TileHeightRangeLocked(CellAt(x, z), a, b) && IsFinite(a) && IsFinite(b) && a <= b;
          low = std::min(low, a);
          high = std::max(high, b);
        }
      }
      groundKnown_ = known;
      groundLo_ = low;
      groundHi_ = high;
      groundStale_.store(false, std::memory_order_release);
    }
  }
  lo = groundLo_;
  hi = groundHi_;
  return groundKnown_;
}

void SpatialGrid::UpdateObject(Object* object) {
  if (!object || (object->flags & Object::kRemovedFromScene) || !cells_) return;
  const Box3 b = object->GetBox3();
  CellRange range{0, 0, 1, 1};  // the overflow cell
  const bool groundUsable = IsFinite(b.minX) && IsFinite(b.maxX) && IsFinite(b.minZ) &&
                            IsFinite(b.maxZ) && b.minX <= b.maxX && b.minZ <= b.maxZ;
  if (groundUsable) {
    // Compared before the conversion to int, so that a huge box cannot overflow it.
    const float fx0 = std::floor(b.minX * invCellSizeX_);
    const float fz0 = std::floor(b.minZ * invCellSizeZ_);
    const float fx1 = std::ceil(b.maxX * invCellSizeX_);
    const float fz1 = std::ceil(b.maxZ * invCellSizeZ_);
    if (fx0 >= 0.0f && fz0 >= 0.0f && fx1 <= static_cast<float>(cellsX_) &&
        fz1 <= static_cast<float>(cellsZ_)) {
      CellRange r{static_cast<int32_t>(fx0), static_cast<int32_t>(fz0), static_cast<int32_t>(fx1),
                  static_cast<int32_t>(fz1)};
      if (r.x0 == r.x1) {
        if (r.x1 < cellsX_) {
          ++r.x1;
        } else {
          --r.x0;
        }
      }
      if (r.z0 == r.z1) {
        if (r.z1 < cellsZ_) {
          ++r.z1;
        } else {
          --r.z0;
        }
      }
      range = r;
    }
  }
  CellRange old = RangeOf(*object);
  // A range from an earlier, larger grid names no cells of this one.
  if (old.x0 < 0 || old.z0 < 0 || old.x1 > cellsX_ || old.z1 > cellsZ_) old = CellRange{};
  if (!old.IsEmpty() && old == range) {
    for (int32_t z = range.z0; z < range.z1; ++z) {
      for (int32_t x = range.x0; x < range.x1; ++x) CellAt(x, z).stale = true;
    }
    FileInTree(object, b);
    return;
  }
  if (!old.IsEmpty()) {
    for (int32_t z = old.z0; z < old.z1; ++z) {
      for (int32_t x = old.x0; x < old.x1; ++x) {
        Cell& cell = CellAt(x, z);
        cell.stale = true;
        if (!range.Contains(x, z)) Unlist(cell, object);
      }
    }
  }
  for (int32_t z = range.z0; z < range.z1; ++z) {
    for (int32_t x = range.x0; x < range.x1; ++x) {
      Cell& cell = CellAt(x, z);
      cell.stale = true;
      if (old.IsEmpty() || !old.Contains(x, z)) List(cell, object);
    }
  }
  SetRange(*object, range);
  FileInTree(object, b);
}

void SpatialGrid::FileInTree(Object* object, const Box3& box) {
  const CellRange range = RangeOf(*object);
  if (range.IsEmpty()) {
    TakeFromTree(object);
    return;
  }
  if (tree_.Set(object, PickBox(box)) && object->IsTerrain()) ++terrainKinds_;
}

void SpatialGrid::TakeFromTree(Object* object) {
  if (tree_.Remove(object) && object->IsTerrain()) --terrainKinds_;
}

// The box in which an object's pick hits lie: `box`, reaching down (or up) to the ground plane
// and the terrain tiles under it (some kinds are hit where the ground is, which their boxes
// need not hold), widened by a margin for rounding. A box without a usable height reaches from
// the bottom to the top of the world; one without a usable ground rectangle fills the world
// (every ray meets it).
Box3 SpatialGrid::PickBox(const Box3& box) {
  constexpr float kHuge = std::numeric_limits<float>::max();
  const Box2 ground = detail::GroundRect(box);
  if (ground.IsEmpty()) return Box3{-kHuge, -kHuge, -kHuge, kHuge, kHuge, kHuge};
  Box3 b = box;
  if (!(IsFinite(b.minY) && IsFinite(b.maxY) && b.minY <= b.maxY)) {
    b.minY = -kHuge;
    b.maxY = kHuge;
  }
  b.minY = std::min(b.minY, 0.0f);
  b.maxY = std::max(b.maxY, 0.0f);
  if (terrain_ && cells_) {
    // The tiles under the box, clamped to the grid (compared as floats, so that a huge box
    // cannot overflow the conversion).
    auto first = [](float v, int32_t n) {
      return static_cast<int32_t>(std::clamp(std::floor(v), 0.0f, static_cast<float>(n - 1)));
    };
    const int32_t x0 = first(b.minX * invCellSizeX_, cellsX_);
    const int32_t x1 = first(b.maxX * invCellSizeX_, cellsX_);
    const int32_t z0 = first(b.minZ * invCellSizeZ_, cellsZ_);
    const int32_t z1 = first(b.maxZ * invCellSizeZ_, cellsZ_);
    std::lock_guard<std::mutex> lock(boundsLock_);
    for (int32_t z = z0; z <= z1; ++z) {
      for (int32_t x = x0; x <= x1; ++x) {
        float lo = 0.0f;
        float hi = 0.0f;
        if (TileHeightRangeLocked(CellAt(x, z), lo, hi) && IsFinite(lo) && IsFinite(hi)) {
          b.minY = std::min(b.minY, lo);
          b.maxY = std::max(b.maxY, hi);
        }
      }
    }
  }
  float largest =
      std::max({std::fabs(b.minX), std::fabs(b.maxX), std::fabs(b.minZ), std::fabs(b.maxZ)});
  if (b.maxY < kHuge) largest = std::max({largest, std::fabs(b.minY), std::fabs(b.maxY)});
  const float margin = 1.0f + 1e-5f * largest;
  b.minX -= margin;
  b.maxX += margin;
  b.minZ -= margin;
  b.maxZ += margin;
  if (b.maxY < kHuge) {
    b.minY -= margin;
    b.maxY += margin;
  }
  return b;
}

void SpatialGrid::RemoveObject(Object* object) {
  if (!object) return;
  const CellRange old = RangeOf(*object);
  if (cells_ && !old.IsEmpty() && old.x0 >= 0 && old.z0 >= 0 && old.x1 <= cellsX_ &&
      old.z1 <= cellsZ_) {
    for (int32_t z = old.z0; z < old.z1; ++z) {
      for (int32_t x = old.x0; x < old.x1; ++x) {
        Cell& cell = CellAt(x, z);
        cell.stale = true;
        Unlist(cell, object);
      }
    }
  }
  SetRange(*object, CellRange{});
  TakeFromTree(object);
}

std::vector<Object*> SpatialGrid::ObjectsInCell(int32_t x, int32_t z) const {
  std::vector<Object*> out;
  if (!cells_ || x < 0 || z < 0 || x >= cellsX_ || z >= cellsZ_) return out;
  for (Node* node = cells_[static_cast<size_t>(x + z * cellsX_)].head; node; node = node->next) {
    out.push_back(node->object);
  }
  return out;
}

Box3 SpatialGrid::CellBounds(int32_t x, int32_t z) {
  if (!cells_ || x < 0 || z < 0 || x >= cellsX_ || z >= cellsZ_) return Box3{};
  return Bounds(CellAt(x, z));
}

const Box3& SpatialGrid::Bounds(Cell& cell) {
  if (!cell.stale.load(std::memory_order_acquire)) return cell.box;
  std::lock_guard<std::mutex> lock(boundsLock_);
  if (!cell.stale.load(std::memory_order_relaxed)) return cell.box;
  RelistLocked(cell);
  Box3 box;
  if (cell.x == 0 && cell.z == 0) {
    for (Object* object : cell.listed) {
      const Box3 b = object->GetBox3();
      if (IsUsableBox(b)) AddBox(box, b);
    }
  } else {
    box.minX = cell.x * cellSizeX_;
    box.maxX = (cell.x + 1) * cellSizeX_;
    box.minZ = cell.z * cellSizeZ_;
    box.maxZ = (cell.z + 1) * cellSizeZ_;
    box.minY = 0.0f;
    box.maxY = 0.0f;
    for (Object* object : cell.listed) {
      const Box3 b = object->GetBox3();
      if (IsFinite(b.minY) && IsFinite(b.maxY) && b.minY <= b.maxY) {
        box.minY = std::min(box.minY, b.minY);
        box.maxY = std::max(box.maxY, b.maxY);
      }
    }
    float lo = 0.0f;
    float hi = 0.0f;
    cell.groundLo = 1.0f;
    cell.groundHi = 0.0f;
    if (terrain_ && TileHeightRangeLocked(cell, lo, hi) && IsFinite(lo) && IsFinite(hi)) {
      box.minY = std::min(box.minY, lo);
      box.maxY = std::max(box.maxY, hi);
      cell.groundLo = lo;
      cell.groundHi = hi;
    }
  }
  cell.box = box;
  cell.stale.store(false, std::memory_order_release);
  return cell.box;
}

bool SpatialGrid::TileHeightRangeLocked(Cell& cell, float& lo, float& hi) {
  const uint32_t count = terrain_->ChangeCounter();
  if (!cell.tileRead || cell.tileReadAt != count) {
    cell.tileLo = 0.0f;
    cell.tileHi = 0.0f;
    cell.tileKnown = terrain_->TileHeightRange(cell.x, cell.z, cell.tileLo, cell.tileHi);
    cell.tileReadAt = count;
    cell.tileRead = true;
  }
  lo = cell.tileLo;
  hi = cell.tileHi;
  return cell.tileKnown;
}

// A cell does something for a ray only where the ray meets its bounds: the ground under it
// (or the plane y = 0) and the objects filed in it, which are candidates wherever the ray meets
// them; a tile's hits lie in its height range. Above or below all of that (most of a pick ray
// from a camera high over the lot) the walk would cross cells for nothing. Modes that take a
// cell by its box alone, not along the ray, walk every cell while objects are left to offer.
// False when the walk must not be cut to [lo, hi].
bool SpatialGrid::HeightSlab(bool alongRay, bool candidatesLeft, double& lo, double& hi) {
  float low = 0.0f;
  float high = 0.0f;
  if ((!alongRay && candidatesLeft) || !GroundRange(low, high)) return false;
  low = std::min(low, 0.0f);
  high = std::max(high, 0.0f);
  if (candidatesLeft) {
    // Every object's pick box, not only the candidates': a cell is met wherever the ray passes
    // through the heights of any object filed in it, and a candidate is offered in the first
    // such cell of its own.
    const Box3& reach = tree_.Extent();
    low = std::min(low, reach.minY);
    high = std::max(high, reach.maxY);
  }
  const double margin = 1.0 + 1e-5 * std::max(std::fabs(low), std::fabs(high));
  lo = low - margin;
  hi = high + margin;
  return true;
}

void SpatialGrid::TestObject(PickRecord& pick, Object* object) {
  const int32_t mask = pick.flags;
  // What the flags alone rule out is passed over before anything else is asked, which is most
  // objects for a ground pick. Each object is offered once per ray: the tree names it once and
  // the candidates give it up when it is offered.
  if (object == pick.skipObject) return;
  if ((mask & PickRecord::kSkipHidden) && (object->flags & Object::kHidden)) return;
  const bool terrain = object->IsTerrain();
  bool test;
  if (terrain) {
    test = (mask & PickRecord::kTerrainMask) != 0;
  } else {
    test = ((object->flags & Object::kGround) && (mask & 0x20000)) ||
           ((mask & 0x40000) && (object->flags & (Object::kGround | Object::kSurface)));
  }
  if (!test && (terrain || !(mask & 0x80000))) return;
  if (pick.hit && (mask & PickRecord::kFirstHit)) return;
  // The filter is asked once per object and ray, as it always was.
  if (!test) test = !pick.filterCallback || pick.filterCallback(pick, object, 0);
  if (test && object->AcceptsPick(pick)) object->Pick(pick);
}

// Offers the candidates filed in `cell` that were not offered in an earlier cell of the walk,
// in the order of the cell's list, as the walk over the whole list did.
void SpatialGrid::TestCandidates(PickRecord& pick, Cell& cell, Candidates& candidates) {
  if (!candidates.all.Contains(cell.x, cell.z) ||
      (pick.hit && (pick.flags & PickRecord::kFirstHit))) {
    return;
  }
  std::vector<Candidates::Candidate>& list = candidates.list;
  size_t due = 0;
  size_t last = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Contains(cell.x, cell.z)) {
      ++due;
      last = i;
    }
  }
  if (due == 0) return;
  if (due == 1) {
    Object* object = list[last].object;
    candidates.Take(last);
    candidates.Enclose();
    TestObject(pick, object);
    return;
  }
  // Newest first, the list's own order.
  const std::vector<Object*>& listed = Listed(cell);
  for (auto at = listed.rbegin(); at != listed.rend() && due > 0; ++at) {
    Object* object = *at;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].object != object) continue;
      candidates.Take(i);
      --due;
      TestObject(pick, object);
      break;
    }
  }
  candidates.Enclose();
}

void SpatialGrid::RayTest(PickRecord& pick) {
  if (walkingGrid == this || !terrain_ || pick.hit || !(pick.length > 0.0f)) return;
  const SpatialGrid* outer = walkingGrid;
  walkingGrid = this;
  if ((pick.flags & PickRecord::kTerrainMask) && pick.skipObject != terrainObject_) {
    terrain_->PickGroundPlane(pick);
  }
  if (cells_) {
    // The objects whose pick boxes the ray meets: those of the overflow cell first, then each
    // in the first cell of its own that the walk crosses.
    Candidates candidates;
    // Whether any filed object may be offered at all: a pick for the ground alone passes every
    // other kind over (see TestObject) and need not ask the tree.
    const int32_t mask = pick.flags;
    const bool offersObjects =
        (mask & 0xE0000) != 0 || ((mask & PickRecord::kTerrainMask) && terrainKinds_ > 0);
    if (offersObjects) {
      // Read whole before any object is offered, so one list per thread serves nested tests.
      thread_local std::vector<Object*> met;
      met.clear();
      tree_.Query(pick.start, pick.end, met);
      candidates.list.reserve(met.size());
      for (Object* object : met) candidates.Add(object);
      candidates.Enclose();
    }
    TestCandidates(pick, CellAt(0, 0), candidates);
    const bool pickTiles =
        (pick.flags & PickRecord::kTerrainMask) && pick.skipObject != terrainObject_;
    // The walk offers only tiles and candidates: with neither (a selection pick into the sky
    // or between the objects) it would set out for nothing.
    if (!pickTiles && candidates.Empty()) {
      walkingGrid = outer;
      return;
    }

    // The walk over the cells the ray crosses, clipped to the grid first, so that a ray from
    // far outside costs nothing for the cells it would visit outside.
    const double sx = static_cast<double>(pick.start.x) * invCellSizeX_;
    const double sz = static_cast<double>(pick.start.z) * invCellSizeZ_;
    const double dx = static_cast<double>(pick.end.x) * invCellSizeX_ - sx;
    const double dz = static_cast<double>(pick.end.z) * invCellSizeZ_ - sz;
    double t0 = 0.0;
    double t1 = 1.0;
    auto clip = [&](double p, double d, double lo, double hi) {
      if (d == 0.0) return p >= lo && p <= hi;
      double a = (lo - p) / d;
      double b = (hi - p) / d;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      return t0 <= t1;
    };
    const bool boxTest = !(pick.mode == 2 || pick.mode == 6 || pick.mode == 7);
    double lo = 0.0;
    double hi = 0.0;
    const bool slab = HeightSlab(boxTest, !candidates.Empty(), lo, hi);
    const double dy = static_cast<double>(pick.end.y) - pick.start.y;
    if (clip(sx, dx, 0.0, cellsX_) && clip(sz, dz, 0.0, cellsZ_) &&
        (!slab || clip(pick.start.y, dy, lo, hi))) {
      auto cellOf = [](double v, int32_t n) {
        return std::clamp(static_cast<int32_t>(std::floor(v)), 0, n - 1);
      };
      CellWalk walk;
      walk.x = cellOf(sx + dx * t0, cellsX_);
      walk.z = cellOf(sz + dz * t0, cellsZ_);
      walk.endX = cellOf(sx + dx * t1, cellsX_);
      walk.endZ = cellOf(sz + dz * t1, cellsZ_);
      walk.stepX = dx > 0.0 ? 1 : (dx < 0.0 ? -1 : 0);
      walk.stepZ = dz > 0.0 ? 1 : (dz < 0.0 ? -1 : 0);
      // Ray parameter of the next x and z cell boundary, and per cell.
      const double inf = 1e300;
      walk.nextX = walk.stepX == 0 ? inf : ((walk.x + (walk.stepX > 0 ? 1 : 0)) - sx) / dx;
      walk.nextZ = walk.stepZ == 0 ? inf : ((walk.z + (walk.stepZ > 0 ? 1 : 0)) - sz) / dz;
      walk.deltaX = walk.stepX == 0 ? inf : 1.0 / std::fabs(dx);
      walk.deltaZ = walk.stepZ == 0 ? inf : 1.0 / std::fabs(dz);
      const int32_t limit = std::abs(walk.endX - walk.x) + std::abs(walk.endZ - walk.z) + 1;
      // Whether the ray passes through the height range of the ground in `cell` (the terrain's
      // hits in a tile lie in its range). Decided from the part of the ray over the cell, with
      // a margin for rounding; in doubt, the tile is picked.
      const double startY = pick.start.y;
      const double inverseX = dx == 0.0 ? 0.0 : 1.0 / dx;
      const double inverseZ = dz == 0.0 ? 0.0 : 1.0 / dz;
      auto meetsGround = [&](const Cell& cell) {
        if (!(cell.groundLo <= cell.groundHi)) return true;
        double a = t0;
        double b = t1;
        auto within = [&](double p, double d, double inverse, int32_t i) {
          if (d == 0.0) return;
          double u = (i - p) * inverse;
          double v = (i + 1 - p) * inverse;
          if (u > v) std::swap(u, v);
          a = std::max(a, u);
          b = std::min(b, v);
        };
        within(sx, dx, inverseX, cell.x);
        within(sz, dz, inverseZ, cell.z);
        if (a > b) return true;
        const double ya = startY + a * dy;
        const double yb = startY + b * dy;
        const double margin =
            1.0 + 1e-5 * std::max(std::fabs(cell.groundLo), std::fabs(cell.groundHi));
        return std::max(ya, yb) >= cell.groundLo - margin &&
               std::min(ya, yb) <= cell.groundHi + margin;
      };
      for (int32_t visited = 0; visited < limit; ++visited) {
        if (!pickTiles && !candidates.all.Contains(walk.x, walk.z)) {
          // No tile to pick and no object left to offer here: on to the next cell that may hold
          // a candidate (a ray from a camera high over the lot crosses many before it comes
          // down to the objects).
          if (candidates.Empty()) break;
          const int32_t fromX = walk.x;
          const int32_t fromZ = walk.z;
          const Candidates::Candidate& all = candidates.all;
          if (!walk.SkipTo(all.x0, all.z0, all.x1, all.z1)) break;
          visited += std::abs(walk.x - fromX) + std::abs(walk.z - fromZ);
          if (visited >= limit) break;
        }
        const int32_t x = walk.x;
        const int32_t z = walk.z;
        if (!(x == 0 && z == 0)) {
          Cell& cell = CellAt(x, z);
          const Box3& bounds = Bounds(cell);
          if (BoxesMeet(bounds, pick.rayBox) &&
              (!boxTest ||
               IntersectRayBox(bounds, pick.start, pick.direction, pick.length, nullptr, 0.01f))) {
            if (pickTiles && meetsGround(cell)) terrain_->PickTile(pick, cell.x, cell.z);
            TestCandidates(pick, cell, candidates);
          }
        } else if (pickTiles) {
          // The overflow cell's objects were offered first; its terrain tile is still ground.
          terrain_->PickTile(pick, 0, 0);
        }
        if (walk.AtEnd()) break;
        // Nothing left to offer along the rest of the ray.
        if (!pickTiles && candidates.Empty()) break;
        const double enter = walk.Step(t1);
        // With every object offered, only tiles are left, and a tile's hits lie over its cell:
        // once the next cell begins clearly beyond the best hit, none of them can be nearer.
        if (pick.hit && candidates.Empty() &&
            enter * pick.length > pick.bestDistance * (1.0 + 1e-5) + 1.0) {
          break;
        }
      }
    }
  }
  walkingGrid = outer;
}

void SpatialGrid::CollectShadowCasters(std::vector<Object*>& out, const Matrix& lightMatrix,
                                       const Box3& lightBox, float& depthMin, float& depthMax,
                                       bool testDepth, uint32_t renderMode) {
  if (!cells_) return;
  ++queryCounter_;
  if (queryCounter_ == 0) queryCounter_ = 1;
  auto meets = [&](const Box3& b) {
    return b.minX <= lightBox.maxX && lightBox.minX <= b.maxX && b.minY <= lightBox.maxY &&
           lightBox.minY <= b.maxY &&
           (!testDepth || (b.minZ <= lightBox.maxZ && lightBox.minZ <= b.maxZ));
  };
  for (int32_t i = 0; i < cellsX_ * cellsZ_; ++i) {
    Cell& cell = cells_[static_cast<size_t>(i)];
    if (!cell.head) continue;
    Box3 bounds = Bounds(cell);
    if (!IsUsableBox(bounds)) continue;
    bounds.Transform(lightMatrix);
    if (!meets(bounds)) continue;
    for (Node* node = cell.head; node; node = node->next) {
      Object* object = node->object;
      if (object->pickStamp == queryCounter_) continue;
      object->pickStamp = queryCounter_;
      if ((object->flags & Object::kHidden) || !(object->flags & Object::kCapCastShadows) ||
          !(object->advFlags & Object::kAdvCastShadows) || !object->IsVisibleInPass(renderMode)) {
        continue;
      }
      Box3 b = object->GetBox3();
      if (!IsUsableBox(b)) continue;
      b.Transform(lightMatrix);
      if (!meets(b)) continue;
      out.push_back(object);
      depthMin = std::min(depthMin, b.minZ);
      depthMax = std::max(depthMax, b.maxZ);
    }
  }
}

}  // namespace caldrix
