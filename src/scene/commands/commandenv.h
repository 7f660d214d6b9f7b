#pragma once

#include <cstdint>
#include <vector>

#include "foundation/point3.h"

namespace caldrix {

class Object;

// What the scene's commands ask of the application beyond the scene and its host: the snow
// map, the information messages that tell the user why a new object was made visible, and
// the wait cursor of long replacements. The application implements it and installs it; until
// then (and in tests) the basic implementation stands in. UI thread only.
class CommandEnv {
 public:
  virtual ~CommandEnv() = default;

  // The snow depth map is rebuilt at the next frame.
  virtual void InvalidateSnowMap() = 0;
  // An information message box (string-table text) over the main frame. It never stops the
  // command that shows it.
  virtual void ShowInformation(int32_t stringId) = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // Places a copy of an attached object (a door, a gate, an accent) on one of `hosts` near
  // `attachPoint`, where the original was attached; true when it found a host among them.
  // The attachment record and the host search belong to the attached kinds; this default
  // asks the object to place itself and checks the host it chose.
  virtual bool PlaceOnHost(Object& copy, const Point3& attachPoint,
                           const std::vector<Object*>& hosts);
};

// The stand-in: every request is recorded.
class BasicCommandEnv : public CommandEnv {
 public:
  void InvalidateSnowMap() override { ++snowMapInvalidations; }
  void ShowInformation(int32_t stringId) override { messages.push_back(stringId); }
  void BeginWaitCursor() override { ++waitCursors; }
  void EndWaitCursor() override {}

  int snowMapInvalidations = 0;
  int waitCursors = 0;
  std::vector<int32_t> messages;
};

// The installed environment; the built-in BasicCommandEnv while none is installed.
CommandEnv& GetCommandEnv();
// Not owned; null returns to the built-in stand-in.
void SetCommandEnv(CommandEnv* env);

// Holds the wait cursor for its lifetime.
class CommandWaitCursor {
 public:
  CommandWaitCursor() { GetCommandEnv().BeginWaitCursor(); }
  ~CommandWaitCursor() { GetCommandEnv().EndWaitCursor(); }
  CommandWaitCursor(const CommandWaitCursor&) = delete;
  CommandWaitCursor& operator=(const CommandWaitCursor&) = delete;
};

}  // namespace caldrix
