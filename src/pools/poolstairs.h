#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/typeids.h"
#include "pools/poolpart.h"

namespace caldrix {

class ControlCreator;

// A flight of steps inside a pool: the top step has the outline's shape `depth` below the
// pool's top, every lower one `rise` lower and grown outward by one more `run`, at most
// `numSteps`, the last reaching past the floor. The outline has no holes.
class PoolStairs : public PoolPart {
 public:
  static constexpr int32_t TypeId = kPoolStairsTypeId;
  static constexpr int32_t kRiseRow = 39;
  static constexpr int32_t kRunRow = 40;
  static constexpr int32_t kNumStepsRow = 41;
  static constexpr int32_t kDepthRow = 42;
  static constexpr int32_t kEditPointsRow = 43;
  static constexpr int32_t kShapeOptionsRow = 44;
  static constexpr int32_t kPointTypeRow = 45;
  static constexpr int32_t kNosingBase = 48;
  static constexpr int32_t kTileBase = 77;
  static const Layout kLayout;

  explicit PoolStairs(const ObjectRef& handle);

  static void BuildPropTemplate();
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  std::vector<int32_t> ValueRows() const override {
    return {kRiseRow, kRunRow, kNumStepsRow, kDepthRow};
  }
  void AppendValueRows(std::vector<Prop>& props) const override;
  bool SetValue(int32_t id, float number) override;
  bool GetValue(int32_t id, std::string& value) const override;
  float RunBuilder(PoolPartEdges& edges, const std::vector<Object*>& pools) override;
  void SaveValues(PersistStream& stream) const override;
  void LoadValues(PersistStream& stream) override;

  float rise = 0.0f;
  float run = 0.0f;
  int32_t numSteps = 0;
};

// The factory of PoolStairs, for the family's registration.
ControlCreator& GetCreatorPoolStairs();

}  // namespace caldrix
