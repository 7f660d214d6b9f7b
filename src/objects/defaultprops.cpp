#include "objects/defaultprops.h"

#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "objects/blockseek.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr size_t kDefaultPropsLineCapacity = 0x8000;

std::string RowKey(const Prop& prop) { return "ID" + std::to_string(prop.id); }

// A length row's registration value, given in inches, as the sensible metric value a metric
// user reads (90 cm rather than 91.44 cm), kept within the row's bounds. Other rows, empty
// values and mixed-selection markers stay as registered.
std::string MetricFactoryValue(const Prop& prop, const std::string& value) {
  if (prop.type != Prop::kFloat || value.empty() || value == Prop::kNoSelText) return value;
  const std::vector<std::string> limits = Prop::ParseList(prop.limits);
  if (limits.size() < 4) return value;
  const int kind = static_cast<int>(ParseCInteger(limits[0]));
  if (kind != kUnitLength && kind != kUnitSmallLength) return value;
  size_t used = 0;
  const double inches = ParseCDouble(value, &used);
  if (used == 0) return value;
  const double rounded = MetricDefault(kind, static_cast<float>(inches));
  const double minimum = ParseCDouble(limits[2]);
  const double maximum = ParseCDouble(limits[3]);
  // A bound that the rounding would cross keeps the value the row was registered with.
  if (minimum <= maximum && (rounded < minimum || rounded > maximum)) return value;
  return FormatFixed(rounded, 6);
}

}  // namespace

void DefaultProps::Save(PersistStream& stream) {
  const std::vector<PropTemplateRecord>& table = GetPropTemplateTable();
  stream.WriteInt("[DefaultProps]", static_cast<int32_t>(table.size()));
  stream.WriteUInt("Version", kVersion);
  for (const PropTemplateRecord& record : table) {
    stream.WriteInt("Count", static_cast<int32_t>(record.props->size()));
    for (const Prop& prop : *record.props) stream.WriteText(RowKey(prop), prop.value);
  }
}

bool DefaultProps::Load(PersistStream& stream) {
  int32_t recordCount = 0;
  if (!stream.ReadInt("[DefaultProps]", recordCount)) {
    if (!detail::SeekBlockLine(*stream.stream(), "[DefaultProps]", kDefaultPropsLineCapacity))
      return false;
    stream.ReadInt("[DefaultProps]", recordCount);
  }
  const std::vector<PropTemplateRecord>& table = GetPropTemplateTable();
  if (recordCount != static_cast<int32_t>(table.size())) {
    LogMessage("Ignoring invalid default properties");
    return false;
  }
  uint32_t version = 0;
  stream.ReadUInt("Version", version);
  if (version != kVersion) {
    LogMessage("Ignoring invalid default properties: version=%d, expected=%d",
               static_cast<int>(version), static_cast<int>(kVersion));
    return false;
  }
  for (const PropTemplateRecord& record : table) {
    int32_t count = 0;
    stream.ReadInt("Count", count);
    if (count != static_cast<int32_t>(record.props->size())) {
      LogMessage("Ignoring invalid default properties");
      Reset();
      return false;
    }
    for (Prop& prop : *record.props) {
      // A title is the program's own text in the user's language: the one a design was saved
      // with (perhaps by another edition, in another language) is read past and left.
      std::string title;
      if (!stream.ReadText(RowKey(prop), prop.type == Prop::kTitle ? title : prop.value)) {
        LogMessage("Ignoring invalid default properties");
        Reset();
        return false;
      }
    }
  }
  return true;
}

void DefaultProps::Reset() {
  for (const PropTemplateRecord& record : GetPropTemplateTable()) {
    std::vector<Prop>& props = *record.props;
    for (size_t i = 0; i < props.size() && i < record.factoryValues.size(); ++i)
      props[i].value = record.factoryValues[i];
  }
}

void DefaultProps::UseMetricDefaults() {
  for (const PropTemplateRecord& record : GetPropTemplateTable()) {
    std::vector<Prop>& props = *record.props;
    for (size_t i = 0; i < props.size() && i < record.factoryValues.size(); ++i)
      props[i].value = MetricFactoryValue(props[i], record.factoryValues[i]);
  }
}

}  // namespace caldrix
