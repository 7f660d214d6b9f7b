#pragma once

#include "persist/datafilemgr.h"

namespace caldrix {

// The package appended to an open design, extracted beside the user's custom data. Read like
// any package, but it may also be masked in the alternative variant.
class SceneFileMgr : public DataFileMgr {
 public:
  bool IsDesignPackage() const override { return true; }
};

}  // namespace caldrix
