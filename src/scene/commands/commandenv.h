#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Object;
class Shape;
struct PlantSearchFilter;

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

  // ---- Views, tools and dialogs the edit commands use (the view and panel libraries fill
  // them in; the defaults answer as a program without views would) ------------------------
  // The point itself when it shows in the active viewport, else the ground point under the
  // viewport's centre kept `margin` inside the drawing area. Default: the point.
  virtual Point3 KeepPointInView(const Point3& point, float /*margin*/) { return point; }
  // x and z rounded to whole multiples of `step` (halves away from zero) in the grid's frame;
  // the default frame is the world's. A step that is not positive leaves the point.
  virtual Point3 SnapPointToGrid(const Point3& point, float step);
  // The current tool makes new objects from outlines, and makes one (as one undo step).
  virtual bool CurrentToolAcceptsOutline() { return false; }
  virtual void CreateFromOutline(const Shape& /*shape*/, int32_t /*classId*/) {}
  // The library browser on `folder` for files of `fileKind`, titled by string `titleId`:
  // the chosen data path, empty when cancelled.
  virtual std::string BrowseLibrary(std::string_view /*folder*/, int32_t /*fileKind*/,
                                    int32_t /*titleId*/) {
    return {};
  }
  // The plant search dialog; true on OK, its choices stored in the settings' filter.
  virtual bool ShowPlantSearchDialog() { return false; }
  // The same filter in the dialog that selects the design's plants. Default: the search.
  virtual bool ShowPlantSelectDialog() { return ShowPlantSearchDialog(); }
  // Whether a plant's names and descriptions match `filter` (the plant kinds read their
  // library records). Default: no plant matches.
  virtual bool PlantMatchesFilter(Object& /*plant*/, const PlantSearchFilter& /*filter*/) {
    return false;
  }
  // After an environment change: the render device drops its reflection probes, restarts the
  // global illumination and recomputes its cached values.
  virtual void RefreshRenderEnvironment() {}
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
