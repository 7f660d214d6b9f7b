/*
 * Fits a pool seat into the shared PoolPart framework: its row ids go in through one Layout, and
 * the overrides handle the one value kept here, the depth. Property rows, edits, text output,
 * saving and loading all work on that same float. RunBuilder then hands it to BuildPoolSeat
 * together with the outline, the model and the pools, and returns the result.
 */
#include "pools/poolseat.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "pools/poolpartkit.h"
#include "pools/poolpartpage.h"

namespace caldrix {

namespace {

constexpr int32_t kSeatDepthText = 6375;

// Serves both the template's row and the row of an existing seat, so the two differ only in the
// value they show.
Prop SeatDepthRow(float value) {
  return Prop::MakeFloat(PoolSeat::kDepthRow, 1, value, 0, 0.0f, PoolPart::kMaxDepth,
                         GetResString(kSeatDepthText), 0.0f, 60.0f);
}

}  // namespace

const PoolPart::Layout PoolSeat::kLayout = {TypeId,
                                            "PoolSeat",
                                            6524,
                                            7,
                                            8,
                                            kDepthRow,
                                            kEditPointsRow,
                                            kShapeOptionsRow,
                                            kPointTypeRow,
                                            44,
                                            kNosingBase,
                                            70,
                                            71,
                                            73,
                                            kTileBase,
                                            85,
                                            86};

PoolSeat::PoolSeat(const ObjectRef& handle) : PoolPart(handle, kLayout) {
  // A seat covers an area, so its outline needs at least a triangle.
  outline.allowHoles = true;
  outline.minPoints = 3;
}

void PoolSeat::BuildPropTemplate() { BuildTemplate(kLayout, {SeatDepthRow(12.0f)}); }

PropDlg* PoolSeat::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PoolSeatPropDlg(selection);
}

void PoolSeat::AppendValueRows(std::vector<Prop>& props) const {
  props.push_back(SeatDepthRow(depth));
}

bool PoolSeat::SetValue(int32_t id, float number) {
  if (id != kDepthRow) return false;
  depth = number;
  return true;
}

// For an id other than kDepthRow the result is false and the caller's string stays as it was.
bool PoolSeat::GetValue(int32_t id, std::string& value) const {
  if (id != kDepthRow) return false;
  value = FormatFixed(depth, 6);
  return true;
}

float PoolSeat::RunBuilder(PoolPartEdges& edges, const std::vector<Object*>& pools) {
  return BuildPoolSeat(edges, outline, model(), usePoolMaterial, depth, pools, built);
}

void PoolSeat::SaveValues(PersistStream& stream) const { stream.WriteFloat("Depth", depth); }

// A missing or non-finite depth loads as 0, not as the template's 12.
void PoolSeat::LoadValues(PersistStream& stream) {
  depth = FiniteOr(ReadPoolFloat(stream, "Depth", 0.0f), 0.0f);
}

// The creator is made on the first call and every later call returns the same object.
ControlCreator& GetCreatorPoolSeat() {
  static KindCreator<PoolSeat> creator("PoolSeat");
  return creator;
}

}  // namespace caldrix
