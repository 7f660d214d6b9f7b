#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/object.h"

namespace caldrix {

// A design object of a kind this build cannot make (its library is not in the program, or the
// file names a kind no table has), kept as it was read so that saving the design loses
// nothing: the kind's name, the handle it was saved with (the object table keeps that slot
// for it while it can, so that the kept blocks of other objects that name it still do), and
// every line of its block as read. Every save writes the lines back unchanged, except the
// lines of the keys every object has (group, layer, options) when a command changed them.
//
// It takes part in the design like any object (layers, groups, handles, the update and
// saving order, selecting everything, deleting) but has no extent, draws nothing and is never
// rebuilt. Only the loader makes it, and only for a kind without a factory: once a library
// attaches that kind's factory the real object is made instead. UI thread only.
class OpaqueObject final : public Object {
 public:
  // `typeId` is the kind the table gives `typeName` (0 when none does).
  OpaqueObject(const ObjectRef& handle, std::string typeName, int32_t typeId);
  ~OpaqueObject() override;

  // The kind it stands for (its id is the table's for the name, 0 for a name no kind has).
  // It is kind of no kind but Object and Control: no code may take it for the real thing.
  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return typeName_.c_str(); }
  bool IsKindOf(int32_t typeId) const override;

  // Reads the keys every object has as every kind reads them, then keeps every line up to the
  // head of the next object ("[Class]", also one character off it: a damaged head) or of the
  // next block. Empty lines are dropped (no save writes one). Paths into a design's own
  // package have it mounted.
  void Load(PersistStream& stream) override;
  // Writes the kept lines. While the stream packs custom data, values that name files of
  // the user's own library take their names in this save's package, as the kinds' own writers
  // give them.
  void Save(PersistStream& stream) override;

  void Update() override {}
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Box3 GetBox3() override { return Box3{}; }
  Matrix GetXform() override { return Matrix::Identity; }

  const std::vector<std::string>& lines() const { return lines_; }
  // A line of the block was longer than a line of a design file can be: what was kept of it
  // is cut, and the next save cannot write the block as it was read.
  bool incomplete() const { return incomplete_; }
  // Whether any incomplete one exists (in any design): a save asks this before it looks at
  // each of a large design's objects for one.
  static bool AnyIncomplete();

 private:
  // Writes the lines of a base key whose value changed since loading (-1: not in the block).
  struct BaseLines {
    int32_t groupIndex = -1;
    int32_t groupMagic = -1;
    int32_t layer = -1;
    int32_t advFlags = -1;
    int32_t planShadowOffset = -1;
  };

  std::string typeName_;
  int32_t typeId_ = 0;
  std::vector<std::string> lines_;
  BaseLines baseLines_;
  // The base values as loaded: a line is rewritten only when its value changed since.
  ObjectRef loadedGroup_;
  int32_t loadedLayer_ = 0;
  uint32_t loadedAdvFlags_ = 0;
  float loadedPlanShadowOffset_ = 0.0f;
  bool incomplete_ = false;
};

}  // namespace caldrix
