#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "objects/typeids.h"

namespace caldrix {

// What a kind's property-template builder does.
enum class TemplateRule : uint8_t {
  kNone,        // the kind has no properties
  kOwn,         // builds its own template alone
  kObjectOnly,  // shares Object's builder: builds only Object's template
  kOnBase,      // builds `templateBase` first and its own template on it
};

// One row of the fixed table of kinds. The table's order is the registration order, so a
// row's position (counting from 1) is its type id.
struct TypeInfo {
  int32_t id = 0;
  const char* name = "";
  // False for the abstract bases, whose factories create nothing.
  bool creates = false;
  // The bases from the nearest up to Control; unused entries are 0.
  std::array<int32_t, 5> kindChain{};
  TemplateRule templateRule = TemplateRule::kNone;
  int32_t templateBase = 0;
  // Whether the kind's template is entered in the table behind the [DefaultProps] block.
  bool defaultPropsRecord = false;
};

// The 138 kinds in id order.
std::span<const TypeInfo> GetTypeTable();

// The row of `typeId`, or null for an id outside 1..kTypeCount.
const TypeInfo* FindTypeInfo(int32_t typeId);

// True when `kindId` is `typeId` itself or one of its bases. An unknown `typeId` is kind of
// nothing.
bool IsTypeKindOf(int32_t typeId, int32_t kindId);

// The name of the kind saved as `typeName` (letter case ignored) as the user reads it in
// messages: string 19200 + its type id. A name the table does not know, or a kind without
// such a text, stays as it is. Needs the string table.
std::string KindDisplayName(std::string_view typeName);

}  // namespace caldrix
