#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;
class Scene;

// The developer commands that fill a fresh design with one object for every item of one or
// more library folders, laid out in rows so that a tester can look over models, pictures and
// plants in bulk. The table says per command what is listed, which object kind is made and how
// it is placed; the frame asks the questions (save changes, the item range) and then lets
// FillSweepScene make the objects. Lengths are inches. UI thread only.

// How an item becomes an object.
enum class SweepPlacement {
  kAccessory,         // Accessory::Setup with the item as model, at the grid position
  kPlant,             // a plant from the library item at the grid position
  kSidePlantPicture,  // as kPlant, then turned a quarter and no longer facing the viewer
  kLight,             // the item written into the kind's creation list, placed from it
  kPackedAccessory,   // Accessory::Setup at zero, then moved into width-packed rows
};

// How the objects are laid out.
enum class SweepLayout {
  kGrid,         // a fixed grid: x += step, a new row (x = 0, z += step) once x > rowLength
  kWidthPacked,  // rows on a 1500-foot lot, each item as wide as it is
  kSeasonRows,   // tree seeds grown in every season, young and at three years (FillSeedSweep)
};

struct LibrarySweep {
  int command = 0;
  // Comma-separated library folders, listed in this order.
  const char* folders = "";
  int32_t fileKind = 2;
  // The title of the item-range dialog; empty when every item is made without asking.
  const char* dialogName = "";
  const char* typeName = "";
  SweepPlacement placement = SweepPlacement::kAccessory;
  SweepLayout layout = SweepLayout::kGrid;
  float step = 96.0f;
  float rowLength = 3000.0f;
};

// Every sweep this build knows, in command order of the developer menu.
const std::vector<LibrarySweep>& LibrarySweeps();
// The sweep of a command id, or null.
const LibrarySweep* FindLibrarySweep(int command);

// Appends the relative paths of the files of `kind` in `folder` and every folder below it,
// folder by folder (an item served by several layers once); thumbnails are not items.
void ListLibraryFiles(int32_t kind, std::string_view folder, std::vector<std::string>& items);

// The items of the sweep's folders as the data-file stack lists them (sub-folders included),
// in folder order; an item served by several layers appears once.
std::vector<std::string> ListSweepItems(const LibrarySweep& sweep);

// Places objects one after another in a fixed grid starting at (0, 0, 0).
class SweepGrid {
 public:
  SweepGrid(float step, float rowLength) : step_(step), rowLength_(rowLength) {}
  // The position of the next object; the grid moves on by one step.
  Point3 Next();

 private:
  float step_;
  float rowLength_;
  float x_ = 0.0f;
  float z_ = 0.0f;
};

// Rows of objects on a wide lot, each placed by its own width: objects stand half their width
// apart, and a row ends before an object would reach past `lotWidth`; the next row starts
// twice the depth of the deepest object of the row further along z.
class WidthPackedRows {
 public:
  explicit WidthPackedRows(float lotWidth) : lotWidth_(lotWidth) {}
  // The centre of the next object of `width` and `depth`.
  Point3 Next(float width, float depth);

 private:
  float lotWidth_;
  float x_ = 0.0f;
  float z_ = 0.0f;
  float rowDepth_ = 0.0f;
  bool first_ = true;
};

// The lot a width-packed sweep spreads over: 1500 feet.
inline constexpr float kSweepLotSize = 18000.0f;
// The lot the tree-seed sweep spreads over: 2100 feet.
inline constexpr float kSeedSweepLotSize = 25200.0f;

// A library tree seed with the number the tree-seed sweep's range picks it by.
struct NumberedSeed {
  int32_t number = 0;
  std::string path;
};
// Numbers the seeds: one whose file title is a decimal number keeps that number; the named
// ones (our library's) are numbered on in alphabetical order after the highest such number,
// from 0 when there is none. Sorted by number.
std::vector<NumberedSeed> NumberTreeSeeds(const std::vector<std::string>& seeds);
// The number of seeds of `seeds` from `start` to `end` (inclusive).
int CountSeedsInRange(const std::vector<NumberedSeed>& seeds, int32_t start, int32_t end);

// Grows each seed numbered `start` .. `end` in every season (winter, spring, summer, fall)
// twice, at its first growth stage (at least 3 months) and at three years, the young plant in
// front, each labelled "<season> (<n> yrs)" in 3D text; the seasons stand side by side, the
// seeds one after another in rows across the lot. The ages become the seeds' remembered start
// ages, as if the user had planted them. Objects go into `scene` directly (not undoable).
// Returns the plants made; `bounds`, when given, grows by their boxes.
int FillSeedSweep(Scene& scene, const std::vector<NumberedSeed>& seeds, int32_t start,
                  int32_t end, Box3* bounds = nullptr);

// Makes one object of the sweep's kind from `item` at `position`, set up and updated but not
// in a scene; null when the kind cannot be made in this build.
Object* MakeSweepObject(const LibrarySweep& sweep, std::string_view item, const Point3& position);

// Adds the objects of items `first` .. `last` (inclusive, clamped to the list) to `scene`
// directly (not undoable), laid out as the sweep says. Returns how many were added; `bounds`,
// when given, grows by the box of each.
int FillSweepScene(Scene& scene, const LibrarySweep& sweep, const std::vector<std::string>& items,
                   int first, int last, Box3* bounds = nullptr);

// Starts a fresh test design after asking to save the open one: false when the user cancels.
// The compass is turned to -90 degrees so that rows run across the plan view.
class DesignFile;
bool PrepareTestScene(DesignFile& design);
// Widens the fresh test design's lot to `size` each way (the width-packed rows need room):
// the ground is rebuilt for it and the objects are told.
void SpreadTestLot(DesignFile& design, float size = kSweepLotSize);

}  // namespace caldrix
