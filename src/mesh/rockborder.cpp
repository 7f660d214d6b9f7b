/*
 * Repeats a model's parts along a path and merges the copies into one mesh per path.
 * BuildRockBorder cuts the flagged edges of an outline into open runs and hands each to
 * BuildRockBorderMesh, which measures and sorts the parts, then cycles through them until one
 * lands beyond the end of the path. The optional results are zeroed before any early return, so a
 * caller reads 0 when nothing was built.
 */
#include "mesh/rockborder.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/polylines/polylinemeasure.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/modelsource.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

constexpr float kModelRockSize = 12.0f;
constexpr float kMinRockSize = 0.01f;
constexpr float kMinPathLength = 0.01f;
// A model whose rocks repeat with less than this between the first rock and the last rock's
// right edge (model units) would place every row on the same spot.
constexpr float kMinModelAdvance = 0.01f;

}  // namespace

void BuildRockBorderMesh(ModelPartSink& target, ModelProvider& models,
                         const RockMaterialMaker& makeMaterial, const std::vector<Point3>& path,
                         float rockSize, bool smooth, float* rockVolume) {
  const float size = std::max(rockSize, kMinRockSize);
  if (rockVolume) *rockVolume = 0.0f;

  const ModelSource* model =
      models.GetModel(smooth ? kRockBorderSmoothModel : kRockBorderRoughModel);
  if (!model) model = models.GetModel(smooth ? kRockBorderRoughModel : kRockBorderSmoothModel);
  if (!model) return;
  const Box3 modelBox = model->GetBounds();

  std::vector<ModelPiece> pieces;
  model->FindPartsByPrefix("rock", pieces);
  std::vector<RockRecord> records;
  MaterialRef modelMaterial;
  // Each record keeps its index into `pieces`, so the records can be sorted, but `pieces` must
  // stay unchanged until the placing loop has finished.
  for (size_t i = 0; i < pieces.size(); ++i) {
    const ModelPiece& piece = pieces[i];
    if (piece.meshes.empty()) continue;
    Box3 box;
    // All eight corners are transformed because a placement that turns the part can make any of
    // them the outermost one.
    for (const Mesh* mesh : piece.meshes) {
      Point3 corners[8];
      mesh->Bounds().GetCorners(corners);
      piece.placement.TransformPoints(corners, 8);
      BoundBox::AddPoints(box, corners, 8);
    }
    if (!box.IsEmpty()) {
      RockRecord record;
      record.piece = static_cast<int>(i);
      record.placement = piece.placement;
      record.centreOffset = (box.minX + box.maxX) / 2.0f - modelBox.minX;
      record.endOffset = record.centreOffset + (box.maxX - box.minX) / 2.0f;
      records.push_back(record);
    }
    // Each part with meshes overwrites this, so the last one in the order of `pieces`, not the
    // rightmost rock, decides the material.
    modelMaterial = piece.meshes.front()->GetMaterial();
  }
  if (records.empty()) return;
  // Ascending centres keep the step from one record to the next from being negative.
  std::stable_sort(records.begin(), records.end(), [](const RockRecord& a, const RockRecord& b) {
    return a.centreOffset < b.centreOffset;
  });
  const MaterialRef material = makeMaterial ? makeMaterial(modelMaterial) : modelMaterial;

  const float length = GetPolylineLength(path, false);
  // Written as a negated >= so that a NaN length is turned away too. A path that passes has at
  // least two points, which path[1] below relies on.
  if (!(length >= kMinPathLength)) return;

  const float scale = size / kModelRockSize;
  const Point3 firstDirection = path[1] - path[0];
  // `distance` is where the centre of the next rock falls on the path. With rock size 6 the scale
  // is 0.5; for centres at 5 and 15 and a last right edge at 20, rocks fall at 2.5 and 7.5, and
  // the next row starts at 12.5.
  float distance = scale * records.front().centreOffset;
  size_t k = 0;
  MeshBuilder builder(false);
  int cursorIndex = 0;
  float cursorDistance = 0.0f;
  Point3 previous;
  for (int placed = 0;; ++placed) {
    if (placed == kMaxBorderRocks) {
      LogWarning("Rock border cut short at %d rocks (path length %g, rock size %g)", placed,
                 static_cast<double>(length), static_cast<double>(size));
      break;
    }
    Point3 at;
    GetPolylinePointAtDistance(path, distance, at, cursorIndex, cursorDistance, false);
    // Later rocks follow the chord from the previous rock's position, so a rock just past a corner
    // takes a heading between the two edges. The first rock has no predecessor and uses the first
    // segment.
    const float heading = GetHeadingXZ(placed == 0 ? firstDirection : at - previous);
    previous = at;

    const RockRecord& record = records[k];
    Matrix m = record.placement;
    // The order matters: the centre offset is in model units and must be removed before scaling,
    // and the turn must come before the move to the path, or it would swing the rock around the
    // origin.
    if (record.centreOffset != 0.0f) m.TranslateXYZ(-record.centreOffset, 0, 0);
    if (scale != 1.0f) m.ScaleXYZ(scale, scale, scale);
    m.RotateY(heading);
    if (!(at == Point3{})) m.Translate(at);
    for (const Mesh* mesh : pieces[static_cast<size_t>(record.piece)].meshes) {
      const MeshGeometry& geometry = mesh->Geometry();
      builder.AddMesh(geometry.vertices.data(), geometry.VertexCount(), geometry.indices.data(),
                      geometry.IndexCount(), &m, nullptr);
    }
    if (rockVolume) *rockVolume += size * size * size;

    // The last rock lies at or past the end of the path.
    if (distance > length) break;
    const size_t next = (k + 1) % records.size();
    if (next != 0) {
      distance += scale * (records[next].centreOffset - record.centreOffset);
    } else {
      // The centre offsets cancel over a full row, leaving an advance of scale * endOffset of the
      // last rock. This one value therefore tells whether the loop can ever reach the end of the
      // path.
      if (!(record.endOffset >= kMinModelAdvance)) {
        LogWarning("Rock border stopped: the rock model does not advance along the path");
        break;
      }
      distance += scale * (record.endOffset - record.centreOffset + records[0].centreOffset);
    }
    k = next;
  }

  // The early stops in the loop also arrive here, so a border that was cut short still keeps the
  // rocks placed so far.
  if (builder.indices.size() < 3) return;
  builder.RemoveDegenerateTriangles();
  // Scaled rocks carry scaled normals.
  for (MeshVertex& v : builder.rawList) v.normal.Normalize();
  if (std::unique_ptr<Mesh> mesh = Mesh::Create(material, builder.indices, builder.rawList)) {
    target.AddMesh(std::move(mesh));
  }
}

void BuildRockBorder(ModelPartSink& target, ModelProvider& models,
                     const RockMaterialMaker& makeMaterial, const Shape& outline, float rockSize,
                     bool smooth, float* length, float* rockVolume) {
  if (length) *length = 0.0f;
  if (rockVolume) *rockVolume = 0.0f;
  target.Clear();

  const std::vector<Point3>& points = outline.outline.points;
  const std::vector<PolylineVertexInfo>& info = outline.outline.vertexInfo;
  const size_t count = points.size();
  std::vector<uint8_t> toggled(count, 0);
  // Vertices without info, without a source id or with an id outside the curves stay off. A
  // negative index becomes a huge size_t and fails the same range checks.
  for (size_t i = 0; i < count && i < info.size(); ++i) {
    const int32_t id = info[i].sourceId;
    if (id == SubObjectId::kNone) continue;
    const size_t curve = static_cast<size_t>(SubObjectId::CurveIndex(id));
    const size_t point = static_cast<size_t>(SubObjectId::PointIndex(id));
    if (curve >= outline.curves.size() || point >= outline.curves[curve]->points.size()) continue;
    toggled[i] = outline.curves[curve]->points[point].data[0] > 0.0f ? 1 : 0;
  }

  // With toggles 0,1,1,0,0 the run is vertices 1, 2, 3. Runs are not joined across vertex 0:
  // toggles on the last and first vertices give two runs and two separate rows of rocks.
  for (size_t i = 0; i < count;) {
    if (!toggled[i]) {
      ++i;
      continue;
    }
    std::vector<Point3> run;
    size_t j = i;
    while (j < count && toggled[j]) run.push_back(points[j++]);
    // The outline is closed: a run that reaches the last vertex ends at vertex 0.
    run.push_back(points[j < count ? j : 0]);
    float runVolume = 0.0f;
    BuildRockBorderMesh(target, models, makeMaterial, run, rockSize, smooth, &runVolume);
    if (rockVolume) *rockVolume += runVolume;
    // Counts the run even when no mesh was added for it, for example because neither model is
    // loaded.
    if (length) *length += GetPolylineLength(run, false);
    i = j;
  }
}

}  // namespace caldrix
