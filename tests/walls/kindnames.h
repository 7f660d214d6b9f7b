#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "objects/object.h"
#include "objects/objecttable.h"

namespace caldrix::test {

// A kind of the family and the string its objects are named by.
struct KindName {
  int32_t typeId;
  int32_t nameText;
};

// Each kind's new object names itself by its own string.
inline void ExpectKindNames(ObjectTable& table, std::initializer_list<KindName> kinds) {
  for (const KindName& kind : kinds) {
    SCOPED_TRACE(kind.typeId);
    auto* object = dynamic_cast<Object*>(table.CreateObject(kind.typeId));
    ASSERT_NE(object, nullptr);
    std::string name;
    int32_t textId = 0;
    object->GetDisplayName(name, textId, 0);
    EXPECT_EQ(textId, kind.nameText);
  }
}

}  // namespace caldrix::test
