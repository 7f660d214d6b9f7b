#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix {

class PlanShapeRenderGeom;
class WideLine;

// One arrow head of the library: its outline normalised so that the point that touches the
// line end sits at the origin, the outline's middle line runs along local +x and its length
// along x is 1. Entry 0 is "no arrow" and has no points.
struct ArrowShape {
  std::string Name;
  std::vector<Point3> Points;
  bool Filled = false;
  bool Closed = false;
  // The number of its 20 x 16 picture in the interface picture registry (0: none).
  int Preview = 0;
};

// Render geometry of one arrow head at one placement and width, kept until it is the least
// recently used of the cache.
struct ArrowGeometry {
  int Index = 0;
  float Width = 0.0f;
  Matrix Placement;
  uint32_t LastUsed = 0;
  std::unique_ptr<WideLine> OutlineGeom;                // outline heads
  std::shared_ptr<const PlanShapeRenderGeom> FillGeom;  // filled heads

  ArrowGeometry();
  ~ArrowGeometry();
  ArrowGeometry(ArrowGeometry&&) noexcept;
  ArrowGeometry& operator=(ArrowGeometry&&) noexcept;
};

// The program's one library of arrow heads that plan annotations put at the ends of their
// lines. Every outline file of the library's arrow folder and of the user's custom arrow folder
// is read once, on the first call that needs the list (a user's file replaces a library file of
// the same name); the list never changes afterwards, so arrow indices stay valid for the run.
// Annotations keep an index and save the entry's name. UI thread only.
class ArrowShapes {
 public:
  static constexpr const char* kLibraryFolder = "data\\ui\\arrow\\";
  static constexpr const char* kUserFolder = "Shape\\Custom\\Dimension Arrows\\";
  static constexpr uint32_t kNoneText = 6678;
  static constexpr size_t kCacheSize = 100;
  static constexpr int kPreviewWidth = 20;
  static constexpr int kPreviewHeight = 16;

  ArrowShapes();
  ~ArrowShapes();
  ArrowShapes(const ArrowShapes&) = delete;
  ArrowShapes& operator=(const ArrowShapes&) = delete;

  // Builds the list and its choice text when the list is empty; otherwise nothing.
  void Load();
  // Appends one outline file (data path) as an entry; false, with one log line, when it cannot
  // be read or has no points.
  bool LoadShapeFile(const std::string& path);
  // The first entry whose name equals `name` without regard to case; 0 when none does.
  int FindByName(std::string_view name);
  // The entry's name, or empty for an index outside the list.
  std::string NameOf(int index);
  // The entry, or null for an index outside the list.
  const ArrowShape* Entry(int index);
  int Count();
  // The geometry for these values, made when it is not cached; null for an index outside the
  // list or an entry without points. Matrices must match exactly to share a record.
  ArrowGeometry* GetGeometry(int index, const Matrix& placement, float width);
  // Queues the arrow head in the current plan pass in `color` (packed, red in the low byte);
  // nothing without geometry.
  void DrawArrow(int index, const Matrix& placement, uint32_t color, float width);
  // The entry's points through `placement`; empty for an entry without points.
  std::vector<Point3> TransformArrow(int index, const Matrix& placement);
  // The list text of every arrow-style row: "#GDIHANDLE#<picture>#<name>" per entry, joined
  // by ",", so the list shows each head's picture beside its name.
  const std::string& ChoiceText();

  size_t CacheCount() const { return cache_.size(); }
  // How many geometries were built (for tests and the benchmark).
  uint64_t geometryBuilds = 0;

  void FreeGeometryCache();
  void FreeShapes();

  // The program's library: made empty at start-up, released at exit. Get makes it when it was
  // not made yet (tools and tests that run without the application).
  static void Create();
  static void Release();
  static ArrowShapes& Get();

 private:
  void MakePreview(ArrowShape& shape);
  void BuildGeometry(ArrowGeometry& record, const ArrowShape& shape);

  std::vector<ArrowShape> shapes_;
  std::string choiceText_;
  std::vector<ArrowGeometry> cache_;
};

// The normalising matrix of an outline whose bounds are `box`: the file point x = 20 lands on
// the origin, the outline's middle (in y and z) on the x axis, its x extent becomes 1 (or its
// z extent, at least 1, for an outline without width in x).
Matrix ArrowNormalisation(const Box3& box);

}  // namespace caldrix
