// The scene's selection files and its side of the clipboard: copy writes the selected objects
// as a small design file, paste reads one back and inserts its objects as one command.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/curves/curvelist.h"
#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "objects/layertable.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/typetable.h"
#include "outline/shape.h"
#include "persist/appservices.h"
#include "persist/dynmemstream.h"
#include "persist/filestream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "platform/clipboard.h"
#include "scene/commands/changerenderprioritycmd.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/commands/pastecmd.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrClipboardUnsupportedVersion = 6167;
constexpr uint32_t kStrKindsNotPasted = 13040;
// Where a paste lands: the grid step is capped so that a fine grid still moves the copies
// clear of their sources, and a point out of view comes this far inside the drawing.
constexpr float kMaxPasteStep = 48.0f;
constexpr float kViewMargin = 144.0f;
// The renderer's drawing-order commands bring pasted plan drawings and photo objects to the
// front of their classes.
constexpr int32_t kToFront = ChangeRenderPriorityCmd::kToFront;

// "x,y,z" of three numbers; false (and the zero point) unless all three are finite.
bool ParsePos(std::string_view text, Point3& pos) {
  float v[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    size_t used = 0;
    const double value = ParseCDouble(text, &used);
    if (used == 0 || !std::isfinite(value) || std::fabs(value) > 3.0e38) {
      pos = Point3{};
      return false;
    }
    v[i] = static_cast<float>(value);
    text.remove_prefix(used);
    if (i < 2) {
      if (text.empty() || text.front() != ',') {
        pos = Point3{};
        return false;
      }
      text.remove_prefix(1);
    }
  }
  pos = {v[0], v[1], v[2]};
  return true;
}

// Whether `object` is listed.
bool Listed(const std::vector<Object*>& list, const Object* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// The minimum offset of a paste: a move shorter than one step becomes one step, in the
// direction of the move (a move of 0 counts as positive).
float AtLeastOneStep(float d, float step) {
  if (std::fabs(d) >= step) return d;
  return d < 0.0f ? -step : step;
}

}  // namespace

std::string Scene::ClipboardFormat(std::string_view kind) {
  return std::string(kind) + " " + GetAppShortName() + " " + std::to_string(kDesignVersion);
}

// ---- Copy -----------------------------------------------------------------------------

bool Scene::WriteSelection(DataStream& out) {
  std::vector<Object*> list;
  GetSelectedObjects(list, false);
  if (list.empty()) return false;
  static constexpr uint8_t kMark[2] = {0xFF, 0xFE};
  if (out.Write(kMark, sizeof kMark) != sizeof kMark) return false;
  PersistStream stream(&out, PersistStream::kWrite);
  stream.WriteUInt("FileVersion", kDesignVersion);
  layers.Save(stream);

  // The objects that belong to the selected ones travel with them.
  detail::AppendAttached(list);
  // A list of their own puts them in update order; the objects stay in the scene.
  SceneObjectList ordered;
  for (Object* object : list) ordered.Insert(object, false);

  // The centre of the copied objects, leaving out those that move with a copied host.
  Box3 centres;
  for (Object* object : list) {
    if (object->HasHost() && Listed(list, object->GetHost())) continue;
    centres.AddPoint(object->GetCenter());
  }
  const Point3 pos = centres.IsEmpty() ? Point3{}
                                       : Point3{(centres.minX + centres.maxX) * 0.5f,
                                                (centres.minY + centres.maxY) * 0.5f,
                                                (centres.minZ + centres.maxZ) * 0.5f};
  stream.WriteEntry(
      "Pos", FormatFloatShort(pos.x, ',') + FormatFloatShort(pos.y, ',') + FormatFloatShort(pos.z));
  WriteObjectBlock(stream, ordered.UpdateOrder());
  return !stream.Failed();
}

bool Scene::SaveSelection(std::string_view path) {
  std::vector<Object*> selected;
  GetSelectedObjects(selected, false);
  if (selected.empty()) return false;
  FileStream file;
  if (!file.Open(path, FileStream::kCreate, TextMode::kUtf16)) return false;
  const bool written = WriteSelection(file);
  file.Close();
  return written && !file.HadWriteError();
}

bool Scene::CopySelection() {
  if (subObjectMode_) return false;
  DynMemStream block;
  if (!WriteSelection(block)) return false;
  const bool copied =
      platform::Clipboard::Set(ClipboardFormat(kObjectsClipboardKind), block.bytes());
  host_->UpdateUI();
  return copied;
}

// ---- Paste ----------------------------------------------------------------------------

bool Scene::InsertObjectsFile(std::string_view path, bool moveIntoView, const Matrix* transform) {
  FileStream file;
  if (!file.Open(path, FileStream::kRead, TextMode::kDetect)) {
    LogWarning("No objects inserted: %.*s cannot be opened", static_cast<int>(path.size()),
               path.data());
    return false;
  }
  return InsertObjects(file, path, moveIntoView, transform);
}

bool Scene::InsertObjects(DataStream& in, std::string_view shownName, bool moveIntoView,
                          const Matrix* transform) {
  CommandWaitCursor wait;
  PersistStream stream(&in, PersistStream::kRead);
  uint32_t version = stream.ReadFileVersion();
  if (version >= 2000) version -= 2000;
  if (version >= 1000) version -= 1000;
  if (version != kDesignVersion) {
    ShowErrorById(kStrClipboardUnsupportedVersion, shownName);
    return false;
  }
  ObjectTable* table = GetObjectTable();
  if (!table) return false;

  // A design file has its settings before the layers; a selection file has none.
  LayerTable sourceLayers;
  sourceLayers.Reset();
  const uint64_t afterVersion = in.Tell();
  if (!stream.SeekKey("[Layers]")) in.Seek(afterVersion);
  sourceLayers.Load(stream);
  Point3 pos;
  std::string posText;
  if (stream.ReadString("Pos", posText)) ParsePos(posText, pos);

  // The objects read their layer indices against the file's table.
  std::swap(layers, sourceLayers);
  ObjectBlockOptions options;
  // A paste never brings a second object of a kind the design holds once (the terrain).
  options.accept = [this](Object& object) {
    if (!(object.flags & Object::kSingleInstance)) return true;
    for (Object* existing : objects_.UpdateOrder()) {
      if (existing->IsKindOf(object.GetTypeId())) return false;
    }
    return true;
  };
  ObjectBlockReport report;
  std::vector<Object*> loaded = ReadObjectBlock(stream, *table, options, &report);
  SceneObjectList pasted;
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) pasted.Insert(*it, false);
  {
    ObjectListBatch batch(pasted);
    const std::vector<Object*>& order = pasted.UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) order[i]->Update();
    for (size_t i = 0; i < order.size(); ++i) order[i]->PostUpdate();
    for (size_t i = 0; i < order.size(); ++i) {
      order[i]->LateUpdate();
      order[i]->MarkDirty(Object::kDirtyFull);
    }
  }
  std::swap(layers, sourceLayers);
  // The list only ordered them: they are not in the scene until the paste puts them there.
  for (Object* object : pasted.UpdateOrder()) object->flags &= ~Object::kInScene;

  // Objects of kinds this build keeps without making them are pasted as kept; names no design
  // holds are not.
  if (!report.unknownKinds.empty()) {
    std::string kinds;
    std::string shownKinds;
    for (const std::string& kind : report.unknownKinds) {
      kinds += "\n" + kind;
      shownKinds += "\n" + KindDisplayName(kind);
    }
    LogWarning("The pasted objects hold kinds this build cannot make:%s", kinds.c_str());
    ShowMessageById(kStrKindsNotPasted, MessageKind::kWarning, shownKinds);
  }
  if (pasted.Size() == 0) return false;

  const Settings* settings = Settings::Global();
  if (moveIntoView) {
    CommandEnv& env = GetCommandEnv();
    const float step = std::min(settings ? settings->GridSize : 4.0f, kMaxPasteStep);
    const Point3 p0 = env.SnapPointToGrid(pos, step);
    const Point3 p1 = env.SnapPointToGrid(env.KeepPointInView(p0, kViewMargin), step);
    // Each axis keeps its own direction: a copy lands at least one step away from its source
    // on both axes.
    const float dx = step > 0.0f ? AtLeastOneStep(p1.x - p0.x, step) : p1.x - p0.x;
    const float dz = step > 0.0f ? AtLeastOneStep(p1.z - p0.z, step) : p1.z - p0.z;
    pasted.TransformObjects({dx, 0.0f, dz});
  }

  std::vector<Object*> previous;
  GetSelectedObjects(previous, true);
  const bool toCurrentLayer = settings && settings->PasteToCurLayer;
  host_->ExecuteCommand(std::make_unique<PasteCmd>(
      *this, previous, pasted.UpdateOrder(), toCurrentLayer ? nullptr : &sourceLayers, transform,
      transform ? PasteCmd::kPlacedPasteStringId : PasteCmd::kPasteStringId));
  // Pasted plan drawings and photo objects come in front of their kind, outside the undo
  // list: the paste's undo takes them out again.
  for (uint32_t renderClass :
       {ChangeRenderPriorityCmd::kPhotoClass, ChangeRenderPriorityCmd::kPlanClass}) {
    ChangeRenderPriorityCmd arrange(*this, renderClass, kToFront);
    if (!arrange.records().empty()) arrange.Do();
  }
  return true;
}

// ---- Outline enable tests -------------------------------------------------------------

bool Scene::CanLoadOutline() {
  std::vector<Object*> selected;
  GetSelectedObjects(selected, false);
  if (selected.empty()) return GetCommandEnv().CurrentToolAcceptsOutline();
  const int32_t typeId = selected.front()->GetTypeId();
  if (typeId == 0) return false;
  for (Object* object : selected) {
    if (!object->CanEditPoints() || object->GetTypeId() != typeId) return false;
  }
  return true;
}

bool Scene::CanSaveOutline() {
  std::vector<Object*> selected;
  GetSelectedObjects(selected, false);
  if (selected.size() != 1) return false;
  Object& object = *selected.front();
  if (!object.CanEditPoints()) return false;
  if (!subObjectMode_) return true;
  const Shape* shape = object.GetShape();
  if (!shape) return false;
  CurveList curves;
  shape->CollectSelectedCurves(curves);
  return !curves.empty();
}

}  // namespace caldrix
