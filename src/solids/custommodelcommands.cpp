/*
 * Builds and runs two undoable edits on the triangles a panel edit would apply to. Smoothing does
 * its work when the command is made: it keeps the old and the new corner normals as flat float
 * lists in target order, and doing or undoing copies one list back. Flipping keeps just the
 * triangle indices, since the same swap also reverses it. Both address triangles by index, so the
 * triangle list must be in the same order at each do and undo. A state flag in each command makes
 * a repeated do or undo change nothing.
 */
#include "solids/custommodelcommands.h"

#include <cmath>
#include <utility>

#include "persist/waitcursor.h"
#include "solids/custommodel.h"

namespace caldrix {

namespace {

// A triangle without area has a zero cross product, which stays zero instead of being divided by
// its length. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
Point3 FaceNormal(const CustomModel& model, const CustomModelTri& tri) {
  const std::vector<CustomModelPoint>& points = model.points();
  const Point3& p0 = points[static_cast<size_t>(tri.v[0])].position;
  Point3 n = Cross(points[static_cast<size_t>(tri.v[1])].position - p0,
                   points[static_cast<size_t>(tri.v[2])].position - p0);
  if (Dot(n, n) > 0.0f) n.Normalize();
  return n;
}

}  // namespace

// ---- Smoothing --------------------------------------------------------------------------

CustomModelSmoothCmd::CustomModelSmoothCmd(const std::vector<Object*>& objects, float angle)
    : Cmd(kStringId, kMergeNone) {
  WaitCursor wait;
  for (Object* object : objects) {
    auto* model = dynamic_cast<CustomModel*>(object);
    if (!model) continue;
    Entry entry;
    entry.model = model;
    entry.targets = model->GetTargetTriangles();
    if (!entry.targets.empty()) {
      for (int32_t t : entry.targets) {
        for (const Point3& n : model->tris()[static_cast<size_t>(t)].normal) {
          entry.before.insert(entry.before.end(), {n.x, n.y, n.z});
        }
      }
      entry.after = ComputeSmoothNormals(*model, entry.targets, angle);
    }
    entries_.push_back(std::move(entry));
  }
}

std::vector<float> CustomModelSmoothCmd::ComputeSmoothNormals(const CustomModel& model,
                                                              const std::vector<int32_t>& targets,
                                                              float angle) {
  const std::vector<CustomModelTri>& tris = model.tris();
  std::vector<Point3> faces;
  faces.reserve(targets.size());
  for (int32_t t : targets) faces.push_back(FaceNormal(model, tris[static_cast<size_t>(t)]));
  // The target triangles at each point, in the order of the list.
  std::vector<std::vector<size_t>> atPoint(model.points().size());
  for (size_t i = 0; i < targets.size(); ++i) {
    for (int32_t v : tris[static_cast<size_t>(targets[i])].v)
      atPoint[static_cast<size_t>(v)].push_back(i);
  }
  // The small margin lets faces exactly at the limit pass the strict comparison: angle 0 gives
  // 0.99999, so coplanar faces with a dot product of 1 still blend.
  const float threshold = std::cos(angle) - 1e-5f;
  std::vector<float> normals;
  normals.reserve(targets.size() * 9);
  for (size_t i = 0; i < targets.size(); ++i) {
    for (int32_t v : tris[static_cast<size_t>(targets[i])].v) {
      Point3 sum;
      // The list includes the corner's own face. The summed normals have unit length, so a large
      // face weighs no more than a small one.
      for (size_t u : atPoint[static_cast<size_t>(v)]) {
        if (Dot(faces[i], faces[u]) > threshold) sum = sum + faces[u];
      }
      if (Dot(sum, sum) > 0.0f) sum.Normalize();
      normals.insert(normals.end(), {sum.x, sum.y, sum.z});
    }
  }
  return normals;
}

void CustomModelSmoothCmd::WriteNormals(bool smoothed) {
  WaitCursor wait;
  for (Entry& entry : entries_) {
    if (entry.targets.empty()) continue;
    const std::vector<float>& normals = smoothed ? entry.after : entry.before;
    std::vector<CustomModelTri>& tris = entry.model->tris();
    size_t at = 0;
    for (int32_t t : entry.targets) {
      // Stops instead of skipping, because `at` moves on just for triangles that are written. The
      // targets are in ascending order, so the later ones are out of range too.
      if (static_cast<size_t>(t) >= tris.size()) break;
      for (Point3& n : tris[static_cast<size_t>(t)].normal) {
        n = {normals[at], normals[at + 1], normals[at + 2]};
        at += 3;
      }
    }
    entry.model->MarkDirty(Object::kDirtyFull);
  }
}

void CustomModelSmoothCmd::Do() {
  NoteDo();
  if (applied_) return;
  WriteNormals(true);
  applied_ = true;
}

void CustomModelSmoothCmd::Undo() {
  NoteUndo();
  if (!applied_) return;
  WriteNormals(false);
  applied_ = false;
}

// ---- Flipping ---------------------------------------------------------------------------

CustomModelFlipCmd::CustomModelFlipCmd(const std::vector<Object*>& objects)
    : Cmd(kStringId, kMergeNone) {
  for (Object* object : objects) {
    if (auto* model = dynamic_cast<CustomModel*>(object))
      entries_.emplace_back(model, model->GetTargetTriangles());
  }
}

// Asking for the state already held returns early, as a second swap would undo the first.
void CustomModelFlipCmd::Apply(bool flipped) {
  if (flipped == flipped_) return;
  for (auto& [model, targets] : entries_) {
    std::vector<CustomModelTri>& tris = model->tris();
    for (int32_t t : targets) {
      if (static_cast<size_t>(t) >= tris.size()) continue;
      CustomModelTri& tri = tris[static_cast<size_t>(t)];
      // Exchanging the outer corners reverses the winding: (4, 7, 9) becomes (9, 7, 4). Normals
      // and texture coordinates move along so that each stays with its point.
      std::swap(tri.v[0], tri.v[2]);
      std::swap(tri.normal[0], tri.normal[2]);
      std::swap(tri.uv[0], tri.uv[2]);
      for (Point3& n : tri.normal) n = n * -1.0f;
    }
    model->MarkDirty(Object::kDirtyFull);
  }
  flipped_ = flipped;
}

void CustomModelFlipCmd::Do() {
  NoteDo();
  Apply(true);
}

void CustomModelFlipCmd::Undo() {
  NoteUndo();
  Apply(false);
}

}  // namespace caldrix
