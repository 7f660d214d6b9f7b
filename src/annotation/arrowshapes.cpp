#include "annotation/arrowshapes.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/float4.h"
#include "foundation/text/stringtable.h"
#include "mesh/plangeometry.h"
#include "outline/shape.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/text.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "ui/uiimageregistry.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

constexpr int kArrowFillShader = 95;
// Arrow heads sort with the plan's other line work, over everything drawn at its own height.
constexpr float kArrowDepth = -9999999.0f;
constexpr float kLeastWidth = 0.00001f;

// Not a static object: the library holds pictures of the interface registry and GPU geometry,
// which must go before those do, so only Release (at the program's exit) deletes it.
ArrowShapes*& LibraryHolder() {
  static ArrowShapes* library = nullptr;
  return library;
}

uint32_t CurrentFrame() {
  const View* view = View::Global();
  return view ? view->host().FrameNumber() : 0;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  const std::string lower = platform::ToLowerCase(text);
  return lower.find(platform::ToLowerCase(part)) != std::string::npos;
}

// The arrow files of the library and the user's folder, sorted by name; of two files with one
// name the user's wins.
std::vector<std::string> ListArrowFiles() {
  std::vector<std::string> paths;
  if (SuperFileMgr* files = GetSuperFileMgr()) {
    files->ListFilesOfKind(kFileKindOutline, GetFullDataPath(ArrowShapes::kLibraryFolder), paths);
    const std::string custom = GetCustomDataFolder();
    if (!custom.empty())
      files->ListFilesOfKind(kFileKindOutline, custom + ArrowShapes::kUserFolder, paths);
  }
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return platform::CompareNoCase(GetFileTitle(a), GetFileTitle(b)) < 0;
  });
  size_t i = 0;
  while (i + 1 < paths.size()) {
    if (!platform::EqualsNoCase(GetFileTitle(paths[i]), GetFileTitle(paths[i + 1]))) {
      ++i;
      continue;
    }
    const bool firstIsUsers = ContainsNoCase(paths[i], "\\Custom\\");
    paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(firstIsUsers ? i + 1 : i));
  }
  return paths;
}

}  // namespace

ArrowGeometry::ArrowGeometry() = default;
ArrowGeometry::~ArrowGeometry() = default;
ArrowGeometry::ArrowGeometry(ArrowGeometry&&) noexcept = default;
ArrowGeometry& ArrowGeometry::operator=(ArrowGeometry&&) noexcept = default;

ArrowShapes::ArrowShapes() = default;

ArrowShapes::~ArrowShapes() {
  FreeGeometryCache();
  FreeShapes();
}

void ArrowShapes::Create() {
  if (!LibraryHolder()) LibraryHolder() = new ArrowShapes;
}

void ArrowShapes::Release() {
  delete LibraryHolder();
  LibraryHolder() = nullptr;
}

ArrowShapes& ArrowShapes::Get() {
  Create();
  return *LibraryHolder();
}

Matrix ArrowNormalisation(const Box3& box) {
  const float cx = (box.minX + box.maxX) / 2.0f;
  const float cy = (box.minY + box.maxY) / 2.0f;
  const float cz = (box.minZ + box.maxZ) / 2.0f;
  const float spanX = box.maxX - box.minX;
  const float s = spanX > kLeastWidth ? 1.0f / spanX : 1.0f / std::max(box.maxZ - box.minZ, 1.0f);
  Matrix m;
  m.TranslateXYZ(-cx, -cy, -cz);
  m.TranslateXYZ(cx - 20.0f, 0.0f, 0.0f);
  m.ScaleXYZ(s, 1.0f, s);
  return m;
}

void ArrowShapes::Load() {
  if (!shapes_.empty()) return;
  const std::vector<std::string> paths = ListArrowFiles();
  ArrowShape none;
  none.Name = GetResString(kNoneText);
  shapes_.push_back(std::move(none));
  for (const std::string& path : paths) LoadShapeFile(MakeRelativeDataPath(path));
  choiceText_.clear();
  for (size_t k = 0; k < shapes_.size(); ++k) {
    if (k > 0) choiceText_ += ",";
    choiceText_ += "#GDIHANDLE#" + std::to_string(static_cast<unsigned>(shapes_[k].Preview)) + "#" +
                   shapes_[k].Name;
  }
}

bool ArrowShapes::LoadShapeFile(const std::string& path) {
  if (shapes_.empty()) {
    ArrowShape none;
    none.Name = GetResString(kNoneText);
    shapes_.push_back(std::move(none));
  }
  Shape shape;
  if (!shape.LoadFile(path, nullptr)) {
    LogError("Error loading arrow shape %s", path.c_str());
    return false;
  }
  shape.UpdatePolyline(0, 0.0f);
  if (shape.outline.points.empty()) {
    LogError("Invalid arrow shape: %s", path.c_str());
    return false;
  }
  ArrowShape entry;
  entry.Points = shape.outline.points;
  const Matrix normalise = ArrowNormalisation(shape.outline.GetBounds());
  normalise.TransformPoints(entry.Points.data(), static_cast<int>(entry.Points.size()));
  entry.Name = GetFileTitle(path);
  entry.Closed = !shape.curves.curves.empty() && shape.curves.curves[0]->closed;
  entry.Filled = entry.Closed && ContainsNoCase(entry.Name, "Filled");
  MakePreview(entry);
  shapes_.push_back(std::move(entry));
  return true;
}

void ArrowShapes::MakePreview(ArrowShape& shape) {
  if (shape.Points.empty()) return;
  Box3 box;
  for (const Point3& p : shape.Points) box.AddPoint(p);
  const float cx = (box.minX + box.maxX) / 2.0f;
  const float cz = (box.minZ + box.maxZ) / 2.0f;
  std::vector<platform::PointF> points;
  points.reserve(shape.Points.size() + 1);
  for (const Point3& p : shape.Points)
    points.push_back({(p.x - cx) * 10.0 + 9.5, (p.z - cz) * 10.0 + 7.5});
  platform::Image picture(kPreviewWidth, kPreviewHeight);
  picture.Fill({255, 255, 255, 255});
  {
    platform::Canvas canvas(picture);
    const platform::Color black{0, 0, 0, 255};
    if (shape.Filled) {
      canvas.ClearPen();
      canvas.SetBrush(black);
      canvas.Polygon(points);
    }
    canvas.SetPen(black, 1);
    if (shape.Closed) {
      canvas.ClearBrush();
      canvas.Polygon(points);
    } else {
      canvas.Polyline(points);
    }
  }
  shape.Preview = UiImageRegistry::Register(picture);
}

int ArrowShapes::FindByName(std::string_view name) {
  Load();
  for (size_t k = 0; k < shapes_.size(); ++k)
    if (platform::EqualsNoCase(shapes_[k].Name, name)) return static_cast<int>(k);
  return 0;
}

std::string ArrowShapes::NameOf(int index) {
  const ArrowShape* entry = Entry(index);
  return entry ? entry->Name : std::string();
}

const ArrowShape* ArrowShapes::Entry(int index) {
  Load();
  if (index < 0 || static_cast<size_t>(index) >= shapes_.size()) return nullptr;
  return &shapes_[static_cast<size_t>(index)];
}

int ArrowShapes::Count() {
  Load();
  return static_cast<int>(shapes_.size());
}

const std::string& ArrowShapes::ChoiceText() {
  Load();
  return choiceText_;
}

std::vector<Point3> ArrowShapes::TransformArrow(int index, const Matrix& placement) {
  const ArrowShape* entry = Entry(index);
  if (!entry || entry->Points.empty()) return {};
  std::vector<Point3> points = entry->Points;
  placement.TransformPoints(points.data(), static_cast<int>(points.size()));
  return points;
}

ArrowGeometry* ArrowShapes::GetGeometry(int index, const Matrix& placement, float width) {
  const ArrowShape* entry = Entry(index);
  if (!entry || entry->Points.empty()) return nullptr;
  const uint32_t frame = CurrentFrame();
  for (ArrowGeometry& record : cache_) {
    if (record.Index == index && record.Width == width && record.Placement == placement) {
      record.LastUsed = frame;
      return &record;
    }
  }
  ArrowGeometry* record = nullptr;
  if (cache_.size() < kCacheSize) {
    record = &cache_.emplace_back();
  } else {
    // The least recently used; when every record was used in this frame, the first.
    record = &cache_.front();
    uint32_t oldest = frame;
    for (ArrowGeometry& candidate : cache_) {
      if (candidate.LastUsed < oldest) {
        oldest = candidate.LastUsed;
        record = &candidate;
      }
    }
  }
  record->OutlineGeom.reset();
  record->FillGeom.reset();
  record->Index = index;
  record->Placement = placement;
  record->Width = width;
  record->LastUsed = frame;
  BuildGeometry(*record, *entry);
  ++geometryBuilds;
  return record;
}

void ArrowShapes::BuildGeometry(ArrowGeometry& record, const ArrowShape& shape) {
  std::vector<Point3> points = shape.Points;
  record.Placement.TransformPoints(points.data(), static_cast<int>(points.size()));
  if (shape.Filled) {
    const PlanShapeGeometry fill = BuildPlanShapeGeom(points, Matrix::Identity, kKeepHeight);
    if (!fill.IsEmpty())
      record.FillGeom = std::make_shared<PlanShapeRenderGeom>(
          fill.vertices.data(), static_cast<int>(fill.vertices.size()), fill.indices.data(),
          static_cast<int>(fill.indices.size()));
    return;
  }
  const LineStyle style{1, record.Width, 0, 0, 0xFF000000u};
  record.OutlineGeom =
      std::make_unique<WideLine>(style, std::vector<std::vector<Point3>>{std::move(points)},
                                 shape.Closed, kKeepHeight, 0.0f, true, false);
}

void ArrowShapes::DrawArrow(int index, const Matrix& placement, uint32_t color, float width) {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  ArrowGeometry* geometry = GetGeometry(index, placement, width);
  if (!geometry) return;
  if (geometry->OutlineGeom) {
    LineStyle style = geometry->OutlineGeom->Style();
    style.color = color;
    geometry->OutlineGeom->Draw(style, kArrowDepth);
    return;
  }
  if (!geometry->FillGeom) return;
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kArrowFillShader));
  if (!shapes) return;
  const Float4 colour = ColourFloats(color);
  shapes->AddItem(geometry->FillGeom, nullptr, colour, Matrix::Identity, kPlanDepthOff,
                  kArrowDepth);
}

void ArrowShapes::FreeGeometryCache() { cache_.clear(); }

void ArrowShapes::FreeShapes() {
  for (const ArrowShape& shape : shapes_)
    if (shape.Preview) UiImageRegistry::Release(shape.Preview);
  shapes_.clear();
  choiceText_.clear();
}

}  // namespace caldrix
