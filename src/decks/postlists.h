#pragma once

#include <cstdint>

#include "models/modellistmgr.h"

namespace caldrix {

struct Prop;

// The program-wide list of post-cap models ("data\deck_fence\postcap\"). Entry 0 is "Flush
// with railing" (no cap, the empty name), entry 1 the plain list's "none", the folder's models
// after them. Created on first use, loaded on first Load. UI thread only.
class PostCapMgr : public ModelListMgr {
 public:
  PostCapMgr();
  void Load() override;
  static PostCapMgr& Get();
};

// The program-wide list of post base-trim models ("data\deck_fence\posttrim\"); entry 0 is no
// trim.
ModelListMgr& GetPostTrimList();

// A railed kind's list rows of its post cap and post base trim (each list loaded first).
Prop PostCapRow(int32_t id, int32_t capStyle);
Prop PostTrimRow(int32_t id, int32_t trimStyle);

}  // namespace caldrix
