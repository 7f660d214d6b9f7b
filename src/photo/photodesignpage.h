#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

class Object;

// The embedded design's page: its placement, and the button that edits the design itself in
// the 3D design editor (one undo step). UI thread only.
class PhotoDesignPage : public PropDlg {
 public:
  explicit PhotoDesignPage(const std::vector<Object*>& selection);

  void OnButton(int32_t id) override;
};

}  // namespace caldrix
