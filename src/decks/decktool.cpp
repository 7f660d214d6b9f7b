#include "decks/decktool.h"

#include "decks/deck.h"
#include "foundation/text/numbertext.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "outline/shape.h"

namespace caldrix {

AddDeckTool::AddDeckTool(int toolIndex) : AddShapeTool(toolIndex) {}

int32_t AddDeckTool::GetObjectTypeId() { return Deck::TypeId; }

std::vector<Prop>& AddDeckTool::GetDefaultProps() { return GetPropTemplate(Deck::TypeId); }

int32_t AddDeckTool::GetPointType() {
  const std::vector<Prop>& props = GetDefaultProps();
  const int index = FindPropIndex(props, Deck::kPointTypeRow);
  return index < 0 ? 0
                   : static_cast<int32_t>(ParseCInteger(props[static_cast<size_t>(index)].value));
}

void AddDeckTool::Finish(bool /*closed*/) {
  if (points_.size() < 3) return;
  ObjectTable* table = GetObjectTable();
  auto* deck = table ? dynamic_cast<Deck*>(table->CreateObject(Deck::TypeId)) : nullptr;
  if (!deck) return;
  deck->InitFromPoints(points_, pointTypes_);
  ClearPoints();
  Commit(deck, GetCommandId());
}

void AddDeckTool::BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                                    const std::vector<int32_t>& types) {
  shape.SetFromPoints(Matrix::Identity, points, types, false);
  const float height = points.empty() ? 0.0f : points.front().y;
  shape.UpdatePolyline(0, height);
  shape.outline.SetHeight(height);
}

}  // namespace caldrix
