#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/prop.h"

namespace caldrix {

class ControlCreator;

// The class-wide property template of kind `typeId`: the rows the creation tools show,
// whose values are the defaults of new objects. Empty until the kind's builder fills it at
// start-up. `typeId` must be a registered id (1..kTypeCount).
std::vector<Prop>& GetPropTemplate(int32_t typeId);

// The title row that opens every template: string 6438 ("Přidat %s") with `kindName` in it,
// as property `id` (1 unless the kind gives its title another id).
Prop MakeTemplateTitle(std::string_view kindName, int32_t id = 1);

// Builds Object's template once: its title alone, with string 6461 as the kind's name.
void BuildObjectPropTemplate();

// Appends `base`'s rows after `target`'s title, leaving out `base`'s own title.
void AppendBaseTemplate(std::vector<Prop>& target, const std::vector<Prop>& base);
// Appends the base object's rows (its template built first when needed) after `target`'s
// title: the start every design kind's template shares.
void AppendObjectTemplate(std::vector<Prop>& target);

// Starts kind `typeId`'s template: the `title` row, then the base object's rows. Null when the
// template is built already; the kind appends its own rows and registers it.
std::vector<Prop>* StartKindTemplate(int32_t typeId, Prop title);

// One entry of the program-wide table behind the [DefaultProps] block.
struct PropTemplateRecord {
  int32_t typeId = 0;
  std::vector<Prop>* props = nullptr;  // not owned
  // Every row's value as it was when the template was registered.
  std::vector<std::string> factoryValues;
};

// The template of `creator`'s kind, which the creator builds first: for a tool whose kind's
// template is made by its factory rather than by the kind.
std::vector<Prop>& CreatorTemplate(ControlCreator& creator);
// The template of kind `Kind` (its `TypeId`), built first where the kind builds its own with a
// static `BuildPropTemplate`: what a creation tool of that one kind shows.
template <typename Kind>
std::vector<Prop>& KindTemplate() {
  if constexpr (requires { Kind::BuildPropTemplate(); }) Kind::BuildPropTemplate();
  return GetPropTemplate(Kind::TypeId);
}

// Enters a built template into the table (type id 0 enters nothing).
void RegisterPropTemplate(int32_t typeId, std::vector<Prop>* props);
const std::vector<PropTemplateRecord>& GetPropTemplateTable();
// Empties the table and every template (program exit; tests start over with it).
void ClearPropTemplates();

}  // namespace caldrix
