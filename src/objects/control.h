#pragma once

#include <cstdint>

#include "objects/typeids.h"
#include "persist/objectref.h"

namespace caldrix {

class ControlCreator;
class PersistStream;

// A window point of a viewport, in pixels.
struct WindowPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Everything that takes part in the frame tick, in drawing and in input: the scene, the tool
// manager, effects and every design object. Controls are made only by their factories
// (`ObjectTable::CreateObject`) and deleted only through the table's deferred deletion; they
// are never copied. UI thread only.
class Control {
 public:
  // Every kind names its id this way (Plant::TypeId); the values come from typeids.h.
  static constexpr int32_t TypeId = kControlTypeId;

  explicit Control(const ObjectRef& handle) : handle(handle) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // ---- Frame and drawing --------------------------------------------------------------
  // Per-frame update, once per frame on every control of the application's list in order.
  virtual void Tick() {}
  // Queues the control's drawing for the current render pass.
  virtual void Draw() {}

  // ---- Input: true when the event was consumed (later controls do not see it) ---------
  virtual bool OnLButtonDown(WindowPoint) { return false; }
  virtual bool OnLButtonUp(WindowPoint) { return false; }
  virtual bool OnMButtonDown(WindowPoint) { return false; }
  virtual bool OnMButtonUp(WindowPoint) { return false; }
  virtual bool OnRButtonDown(WindowPoint) { return false; }
  virtual bool OnRButtonUp(WindowPoint) { return false; }
  // `direction` is +1 forward, -1 backward.
  virtual bool OnMouseWheel(WindowPoint, int8_t /*direction*/) { return false; }
  virtual bool OnMouseMove(WindowPoint) { return false; }
  virtual bool OnKeyDown(uint32_t /*virtualKey*/) { return false; }
  virtual bool OnKeyUp(uint32_t /*virtualKey*/) { return false; }
  // A program-wide notification (codes belong to their senders).
  virtual void OnNotify(uint32_t /*code*/) {}

  // ---- Type ---------------------------------------------------------------------------
  // The kind's type id; every kind answers its own.
  virtual int32_t GetTypeId() const;
  // The kind's persisted name, from the type table by GetTypeId (names live only there).
  virtual const char* GetTypeName() const;
  // The program's run-time type test: true for the kind's own id and the ids of its bases
  // (the kind chain of the type table).
  virtual bool IsKindOf(int32_t typeId) const;
  virtual bool IsObject() const { return false; }

  // ---- Persistence --------------------------------------------------------------------
  virtual void Load(PersistStream&) {}
  virtual void Save(PersistStream&) {}

  // The object's own handle: its slot in the object table and its serial. Set by the
  // factory; the table sets Magic to 0 when it queues the control for deletion, so that no
  // reference resolves to it any more.
  ObjectRef handle;

 private:
  friend class ObjectTable;
  // Queued for the table's deferred deletion: known from the control itself, so that queuing
  // and deleting a design's many thousands of objects costs no lookup in a set each.
  bool queuedForDelete_ = false;
};

// The factory of Control: an abstract kind, it creates nothing and has no properties.
ControlCreator& GetCreatorControl();

}  // namespace caldrix
