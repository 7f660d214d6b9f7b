#include "solids/lathetool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "solids/lathe.h"

namespace caldrix {

AddLatheTool::AddLatheTool(int toolIndex) : AddExtrusionTool(toolIndex) {}

int32_t AddLatheTool::GetObjectTypeId() { return Lathe::TypeId; }

std::vector<Prop>& AddLatheTool::GetDefaultProps() { return GetPropTemplate(Lathe::TypeId); }

void AddLatheTool::SetCursor() { SetCursorEntry(kCursorEntry); }

int32_t AddLatheTool::GetPointTypeRow() const { return Lathe::kPointTypeRow; }

Object* AddLatheTool::CreateFromPoints(bool closed) { return CreateKind<Lathe>(closed); }

}  // namespace caldrix
