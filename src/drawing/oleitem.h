#pragma once

#include <cstdint>
#include <vector>

#include "persist/objectref.h"
#include "platform/image.h"

namespace caldrix {

// The embedded document of a plan object. There is no OLE on this system: the item keeps the
// document's stored bytes exactly as they were read (they are written back unchanged), its
// size in screen pixels and the picture stored with it, if any; no document server is ever
// started, so nothing edits it here. UI thread only.
class OleItem {
 public:
  // The document's size as the design stored it; with no server to ask there is no newer
  // one, so this keeps the stored size and reports no change.
  bool UpdateExtent() { return false; }

  ObjectRef owner;  // the object that shows the item ({-1, 0}: none yet)
  bool changed = true;
  int32_t extentX = 100;  // pixels
  int32_t extentY = 100;
  std::vector<uint8_t> data;  // the stored document, kept byte for byte
  platform::Image picture;    // may be empty: a framed placeholder is shown
};

}  // namespace caldrix
