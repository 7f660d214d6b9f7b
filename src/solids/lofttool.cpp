#include "solids/lofttool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "solids/loft.h"

namespace caldrix {

AddLoftTool::AddLoftTool(int toolIndex) : AddExtrusionTool(toolIndex) {}

int32_t AddLoftTool::GetObjectTypeId() { return Loft::TypeId; }

std::vector<Prop>& AddLoftTool::GetDefaultProps() { return GetPropTemplate(Loft::TypeId); }

void AddLoftTool::SetCursor() { SetCursorEntry(kCursorEntry); }

int32_t AddLoftTool::GetPointTypeRow() const { return Loft::kPointTypeRow; }

Object* AddLoftTool::CreateFromPoints(bool closed) { return CreateKind<Loft>(closed); }

}  // namespace caldrix
