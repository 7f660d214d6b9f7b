/*
 * Keeps one list of property rows per object kind and a table of the lists that were registered. A
 * kind's builder gets its list from StartKindTemplate with the title and the Object rows in it,
 * appends its own rows and hands it to RegisterPropTemplate, which records the row values as they
 * stand then. The table's records point at the lists, so both stores are cleared together.
 */
#include "objects/proptemplates.h"

#include <array>
#include <utility>

#include "foundation/check.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/typeids.h"

namespace caldrix {

namespace {

constexpr uint32_t kAddKindTextId = 6438;     // "Přidat %s"
constexpr uint32_t kObjectKindTextId = 6461;  // "Object"

// The type id is the index, so slot 0 stays empty. The array has a fixed size, which keeps the
// vector addresses held by the table's records valid.
std::array<std::vector<Prop>, kTypeCount + 1>& Templates() {
  static std::array<std::vector<Prop>, kTypeCount + 1> templates;
  return templates;
}

std::vector<PropTemplateRecord>& Table() {
  static std::vector<PropTemplateRecord> table;
  return table;
}

}  // namespace

std::vector<Prop>& GetPropTemplate(int32_t typeId) {
  static std::vector<Prop> none;
  CALDRIX_CHECK_RETURN(typeId >= 1 && typeId <= kTypeCount, none);
  return Templates()[typeId];
}

std::vector<Prop>& CreatorTemplate(ControlCreator& creator) {
  creator.BuildPropTemplate();
  return GetPropTemplate(creator.GetTypeId());
}

Prop MakeTemplateTitle(std::string_view kindName, int32_t id) {
  // Filled by hand, never through printf: the text comes from a data file.
  return Prop::MakeSimple(id, Prop::kTitle,
                          FillTextPlaceholder(GetResString(kAddKindTextId), kindName));
}

void BuildObjectPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(kObjectTypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kObjectKindTextId)));
}

void AppendBaseTemplate(std::vector<Prop>& target, const std::vector<Prop>& base) {
  size_t first = 0;
  // Object's own template holds its title alone, so with it `first` is 1 and nothing is appended.
  if (!base.empty() && base.front().type == Prop::kTitle) first = 1;
  target.insert(target.end(), base.begin() + static_cast<std::ptrdiff_t>(first), base.end());
}

void AppendObjectTemplate(std::vector<Prop>& target) {
  BuildObjectPropTemplate();
  AppendBaseTemplate(target, GetPropTemplate(kObjectTypeId));
}

std::vector<Prop>* StartKindTemplate(int32_t typeId, Prop title) {
  std::vector<Prop>& props = GetPropTemplate(typeId);
  // A template with rows counts as built; the null result keeps a caller from adding its rows
  // twice.
  if (!props.empty()) return nullptr;
  props.push_back(std::move(title));
  AppendObjectTemplate(props);
  return &props;
}

void RegisterPropTemplate(int32_t typeId, std::vector<Prop>* props) {
  if (typeId == 0 || !props) return;
  PropTemplateRecord record;
  record.typeId = typeId;
  record.props = props;
  record.factoryValues.reserve(props->size());
  // Values pair with rows by index, so rows added after registration have no factory value.
  for (const Prop& prop : *props) record.factoryValues.push_back(prop.value);
  Table().push_back(std::move(record));
}

const std::vector<PropTemplateRecord>& GetPropTemplateTable() { return Table(); }

void ClearPropTemplates() {
  Table().clear();
  for (std::vector<Prop>& props : Templates()) props.clear();
}

}  // namespace caldrix
