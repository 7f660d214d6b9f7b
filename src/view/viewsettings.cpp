// The design file's block of the view: the three cameras, the current kind and the saved
// viewpoints, between the default properties and the price list.
#include <cmath>
#include <string>
#include <string_view>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "view/view.h"

namespace caldrix {

namespace {

// More saved views than anyone keeps; a larger count is damage, not a list.
constexpr int32_t kMaxSavedViews = 10000;

std::string Header(int index) { return "[ViewSettings " + std::to_string(index) + "]"; }

void WritePoint(PersistStream& stream, std::string_view key, const Point3& p) {
  std::string text;
  AppendFloatShort(text, p.x, ',');
  AppendFloatShort(text, p.y, ',');
  AppendFloatShort(text, p.z);
  stream.WriteEntry(key, text);
}

// "x,y,z" read field by field as the C library scans "%f,%f,%f": reading stops at the first
// field that is not a number; a field that is not finite keeps its value.
bool ReadPoint(PersistStream& stream, std::string_view key, Point3& p) {
  if (!stream.ReadValue(key)) return false;
  std::string_view text = stream.value();
  float* fields[3] = {&p.x, &p.y, &p.z};
  for (int i = 0; i < 3; ++i) {
    size_t consumed = 0;
    const float value = static_cast<float>(ParseCDouble(text, &consumed));
    if (consumed == 0) break;
    if (std::isfinite(value)) *fields[i] = value;
    text.remove_prefix(consumed);
    if (i < 2) {
      if (text.empty() || text.front() != ',') break;
      text.remove_prefix(1);
    }
  }
  return true;
}

}  // namespace

void View::SaveViewSettings(PersistStream& stream) {
  for (int i = kPlan; i <= kPerspective; ++i) {
    const ViewRecord& rec = record(i);
    stream.WriteEntry(Header(i), "");
    WritePoint(stream, "Eye", rec.eye);
    WritePoint(stream, "At", rec.target);
  }
  stream.WriteInt("ViewSetting", kind_);
  stream.WriteInt("SavedViews", static_cast<int32_t>(savedViews_.size()));
  for (const SavedView& saved : savedViews_) {
    stream.WriteInt("View", saved.kind);
    WritePoint(stream, "Eye", saved.eye);
    WritePoint(stream, "At", saved.target);
    stream.WriteString("Name", saved.name);
  }
}

void View::LoadViewSettings(PersistStream& stream) {
  // Without the block the position stays, so the price list after it still reads.
  DataStream* data = stream.stream();
  const uint64_t start = data && data->IsOpen() ? data->Tell() : 0;
  if (!stream.SeekKey(Header(kPlan)) && data && data->IsOpen()) data->Seek(start);

  for (int i = kPlan; i <= kPerspective; ++i) {
    if (!stream.ReadValue(Header(i))) continue;
    ViewRecord& rec = record(i);
    ReadPoint(stream, "Eye", rec.eye);
    ReadPoint(stream, "At", rec.target);
  }
  for (int i : {kPlan, kTopDown}) {
    ViewRecord& rec = record(i);
    rec.target = {rec.eye.x, 0.0f, rec.eye.z};
    rec.up = {0.0f, 0.0f, 1.0f};
  }

  int32_t kind = kind_;
  if (stream.ReadInt("ViewSetting", kind)) {
    if (kind < kPlan || kind > kPerspective) {
      LogWarning("The design's view kind %d does not exist; the view stays", kind);
    } else {
      kind_ = kind;
      SetViewKind(kind, false);
    }
  }

  int32_t count = 0;
  stream.ReadInt("SavedViews", count);
  if (count < 0) count = 0;
  if (count > kMaxSavedViews) {
    LogWarning("The design names %d saved views; the first %d are read", count, kMaxSavedViews);
    count = kMaxSavedViews;
  }
  savedViews_.clear();
  for (int32_t i = 0; i < count; ++i) {
    SavedView saved;
    int32_t savedKind = 0;
    stream.ReadInt("View", savedKind);
    saved.eye = {};
    saved.target = {};
    ReadPoint(stream, "Eye", saved.eye);
    ReadPoint(stream, "At", saved.target);
    stream.ReadString("Name", saved.name);
    saved.kind = savedKind;
    savedViews_.push_back(std::move(saved));
  }
  UpdateLayout();
}

}  // namespace caldrix
