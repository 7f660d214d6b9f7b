#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "mesh/meshmaterial.h"

// Rock borders: an outline lined with rocks taken from one of two library models, each a row
// of rocks along its x axis in parts whose names begin with "rock". The rocks are placed one
// after another at their own spacing, scaled by the rock size (the models are made for a size
// of 12 inches) and turned to follow the outline, and merged into one mesh of the target.

namespace caldrix {

class ModelPartSink;
class ModelProvider;
class Shape;

inline constexpr std::string_view kRockBorderRoughModel =
    "data\\rock\\rockborder\\rock border1.cxm";
inline constexpr std::string_view kRockBorderSmoothModel =
    "data\\rock\\rockborder\\rock border2.cxm";
// The most rocks one border places; a longer border is cut short with a log line.
inline constexpr int kMaxBorderRocks = 100'000;

// Makes the border's material from the rock model's own: the caller lays its object's
// material over it (colour, textures, opacity) with material type 46.
using RockMaterialMaker = std::function<MaterialRef(const MaterialRef& modelMaterial)>;

// One rock of the model, measured along the model's x from its smallest x.
struct RockRecord {
  int piece = 0;  // index into the model's rock parts
  Matrix placement;
  float centreOffset = 0.0f;
  float endOffset = 0.0f;  // the rock's right edge
};

// Lines the open `path` with rocks and appends one mesh to `target` (which is not cleared).
// The smooth or rough model comes from `models`, the other one when it is not loaded; without
// rock parts that have meshes, or on a path shorter than 0.01, nothing is added. A rock size
// below 0.01 counts as 0.01. `rockVolume` (may be null) receives the sum of the size cubed
// over the rocks placed. UI thread; the models are only read.
void BuildRockBorderMesh(ModelPartSink& target, ModelProvider& models,
                         const RockMaterialMaker& makeMaterial, const std::vector<Point3>& path,
                         float rockSize, bool smooth, float* rockVolume);

// Clears `target`, then lines every run of the closed outline's edges whose rock-border toggle
// (the first data value of the control point an edge starts from, above 0) is on: each run
// from its first toggled vertex to the vertex after its last. `length` and `rockVolume` (may
// be null) receive the total length of the runs and the total rock volume.
void BuildRockBorder(ModelPartSink& target, ModelProvider& models,
                     const RockMaterialMaker& makeMaterial, const Shape& outline, float rockSize,
                     bool smooth, float* length, float* rockVolume);

}  // namespace caldrix
