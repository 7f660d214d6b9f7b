/*
 * Sets up the outline tool for road stripes: the kind record gives AddOutlineTool its ids,
 * point-type row and least point count, and FillFromPoints passes the collected points to the new
 * stripe.
 */
#include "roads/roadstripetool.h"

#include "objects/proptemplates.h"
#include "roads/roadstripe.h"

namespace caldrix {

namespace {

OutlineToolKind RoadStripeToolKind() {
  OutlineToolKind kind;
  kind.commandText = AddRoadStripeTool::kCommandText;
  kind.cursorEntry = AddRoadStripeTool::kCursorEntry;
  kind.typeId = RoadStripe::TypeId;
  kind.pointTypeRow = RoadStripe::kPointTypeRow;
  kind.fewestPoints = 2;
  kind.previewMode = 2;
  return kind;
}

}  // namespace

AddRoadStripeTool::AddRoadStripeTool(int toolIndex)
    : AddOutlineTool(toolIndex, RoadStripeToolKind()) {}

std::vector<Prop>& AddRoadStripeTool::GetDefaultProps() { return KindTemplate<RoadStripe>(); }

// Returns false, leaving the object untouched, if it is not a RoadStripe.
bool AddRoadStripeTool::FillFromPoints(Object& made, bool closed) {
  auto* stripe = dynamic_cast<RoadStripe*>(&made);
  if (!stripe) return false;
  stripe->SetupFromPoints(points_, pointTypes_, closed);
  return true;
}

}  // namespace caldrix
