/*
 * Keeps a flight of pool steps as an outline and four numbers, and carries those numbers between
 * the property rows, the stored file and the builder. Edited and loaded step counts both pass
 * through StepCount, which bounds them before they reach numSteps. RunBuilder then hands the
 * current values with the outline to BuildPoolStairs.
 */
#include "pools/poolstairs.h"

#include <algorithm>
#include <cmath>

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

constexpr int32_t kStairsRiseText = 30502;
constexpr int32_t kStairsRunText = 30503;
constexpr int32_t kStairsDepthText = 6375;
constexpr int32_t kStairsCountText = 6507;

// `low` serves as the low end of both the row's range and its slider, while the high ends are
// separate: the depth row reaches PoolPart::kMaxDepth but its slider stops at 60.
Prop StairsLength(int32_t id, float value, float low, float high, int32_t text, float sliderHigh) {
  return Prop::MakeFloat(id, 1, value, id == PoolStairs::kDepthRow ? 0 : 1, low, high,
                         GetResString(text), low, sliderHigh);
}

// The stairs' value rows in list order: rise, run, depth, then the number of steps.
std::vector<Prop> StairsRows(float rise, float run, float depth, int32_t steps) {
  return {StairsLength(PoolStairs::kRiseRow, rise, 4.0f, 36.0f, kStairsRiseText, 36.0f),
          StairsLength(PoolStairs::kRunRow, run, 4.0f, 36.0f, kStairsRunText, 36.0f),
          StairsLength(PoolStairs::kDepthRow, depth, 0.0f, PoolPart::kMaxDepth, kStairsDepthText,
                       60.0f),
          Prop::MakeIntRange(PoolStairs::kNumStepsRow, steps, 1, PoolPart::kMaxSteps,
                             GetResString(kStairsCountText))};
}

// A file may hold any count: none builds no step, and more than the row allows is cut.
int32_t StepCount(float value) {
  // A NaN would pass through the clamp, and converting it to an integer is undefined. Infinity
  // also gives 0 here, not the maximum.
  if (!std::isfinite(value)) return 0;
  // The clamp precedes the cast so that a huge value cannot overflow the integer. The cast then
  // drops the fraction: 2.9 gives 2, and -2 gives 0.
  return static_cast<int32_t>(std::clamp(value, 0.0f, static_cast<float>(PoolPart::kMaxSteps)));
}

}  // namespace

// The values fill Layout's fields by position, so their order must follow that struct's
// declaration. The constructor and the property template both use this one table.
const PoolPart::Layout PoolStairs::kLayout = {TypeId,
                                              "PoolStairs",
                                              6522,
                                              9,
                                              10,
                                              kDepthRow,
                                              kEditPointsRow,
                                              kShapeOptionsRow,
                                              kPointTypeRow,
                                              47,
                                              kNosingBase,
                                              73,
                                              74,
                                              76,
                                              kTileBase,
                                              88,
                                              89};

// Rise, run and numSteps stay at the zeros of their declarations here; the useful starting values
// stand in the template.
PoolStairs::PoolStairs(const ObjectRef& handle) : PoolPart(handle, kLayout) {
  outline.allowHoles = false;
  outline.minPoints = 3;
}

// With these values the top step lies 12 below the pool's top and the next two at 19 and 26, grown
// outward by 12 and 24.
void PoolStairs::BuildPropTemplate() { BuildTemplate(kLayout, StairsRows(7.0f, 12.0f, 12.0f, 3)); }

PropDlg* PoolStairs::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PoolStairsPropDlg(selection);
}

void PoolStairs::AppendValueRows(std::vector<Prop>& props) const {
  for (Prop& row : StairsRows(rise, run, depth, numSteps)) props.push_back(std::move(row));
}

// False tells the caller that the row is none of the four. Lengths are stored as given, and the
// count is first brought into range.
bool PoolStairs::SetValue(int32_t id, float number) {
  switch (id) {
    case kRiseRow:
      rise = number;
      return true;
    case kRunRow:
      run = number;
      return true;
    case kDepthRow:
      depth = number;
      return true;
    case kNumStepsRow:
      numSteps = StepCount(number);
      return true;
    default:
      return false;
  }
}

// `value` is left untouched when the row is not one of these four.
bool PoolStairs::GetValue(int32_t id, std::string& value) const {
  switch (id) {
    case kRiseRow:
      value = FormatFixed(rise, 6);
      return true;
    case kRunRow:
      value = FormatFixed(run, 6);
      return true;
    case kDepthRow:
      value = FormatFixed(depth, 6);
      return true;
    case kNumStepsRow:
      value = std::to_string(numSteps);
      return true;
    default:
      return false;
  }
}

float PoolStairs::RunBuilder(PoolPartEdges& edges, const std::vector<Object*>& pools) {
  // The step count goes before the depth here, unlike in the row list. The builder's result is
  // passed straight on.
  return BuildPoolStairs(edges, outline, model(), usePoolMaterial, rise, run, numSteps, depth,
                         pools, built);
}

void PoolStairs::SaveValues(PersistStream& stream) const {
  stream.WriteFloat("Rise", rise);
  stream.WriteFloat("Run", run);
  stream.WriteFloat("Depth", depth);
  stream.WriteInt("NumSteps", numSteps);
}

void PoolStairs::LoadValues(PersistStream& stream) {
  // The names must match those SaveValues writes; a missing or non-finite length becomes 0.
  rise = FiniteOr(ReadPoolFloat(stream, "Rise", 0.0f), 0.0f);
  run = FiniteOr(ReadPoolFloat(stream, "Run", 0.0f), 0.0f);
  depth = FiniteOr(ReadPoolFloat(stream, "Depth", 0.0f), 0.0f);
  // Going through float lets the file share StepCount's bounds. A large count may lose precision
  // on the way, but it is cut to the maximum anyway.
  numSteps = StepCount(static_cast<float>(ReadPoolInt(stream, "NumSteps", 0)));
}

ControlCreator& GetCreatorPoolStairs() {
  // Made on the first call and shared by all later ones.
  static KindCreator<PoolStairs> creator("PoolStairs");
  return creator;
}

}  // namespace caldrix
