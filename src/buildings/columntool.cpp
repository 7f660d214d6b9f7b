/*
 * Ties the placing tool to Column: its type id, its template rows, and a preview initialised from
 * them at the given point.
 */
#include "buildings/columntool.h"

#include "buildings/column.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddColumnTool::GetObjectTypeId() { return Column::TypeId; }

std::vector<Prop>& AddColumnTool::GetDefaultProps() { return KindTemplate<Column>(); }

void AddColumnTool::ApplySettings(const Point3& point) {
  if (auto* column = dynamic_cast<Column*>(preview())) column->InitFromTool(point, GetDefaultProps());
}

}  // namespace caldrix
