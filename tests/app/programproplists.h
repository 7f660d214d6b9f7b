#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/programsession.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"

namespace caldrix::test {

// How many of the program's own property tables a visit saw.
struct PropListCounts {
  size_t templates = 0;
  size_t objectLists = 0;
};

// Hands `check` every creation template of the program and the property list of a new object
// of every kind the session's object table makes, each with a name for failure messages
// ("template of kind N", then `objectPrefix` and the kind's type name).
template <typename Check>
PropListCounts VisitProgramPropLists(ProgramSession& session, const std::string& objectPrefix,
                                     Check check) {
  PropListCounts counts;
  for (const PropTemplateRecord& record : GetPropTemplateTable()) {
    if (!record.props) continue;
    ++counts.templates;
    check(*record.props, "template of kind " + std::to_string(record.typeId));
  }
  ObjectTable& objects = session.objects();
  for (int32_t type = 1; type <= kTypeCount; ++type) {
    auto* object = dynamic_cast<Object*>(objects.CreateObject(type));
    if (!object) continue;
    std::vector<Prop> props;
    object->GetProps(props);
    counts.objectLists += props.empty() ? 0 : 1;
    check(props, objectPrefix + object->GetTypeName());
    objects.QueueDelete(object);
  }
  objects.FlushDeletes();
  return counts;
}

}  // namespace caldrix::test
