#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/typeids.h"
#include "pools/poolpart.h"

namespace caldrix {

class ControlCreator;

// A bench or ledge built into a pool: a slab whose top lies `depth` below the top of the pool
// that holds its outline, reaching down past the pool's floor. The outline may have holes.
class PoolSeat : public PoolPart {
 public:
  static constexpr int32_t TypeId = kPoolSeatTypeId;
  static constexpr int32_t kDepthRow = 39;
  static constexpr int32_t kEditPointsRow = 40;
  static constexpr int32_t kShapeOptionsRow = 41;
  static constexpr int32_t kPointTypeRow = 42;
  static constexpr int32_t kNosingBase = 45;
  static constexpr int32_t kTileBase = 74;
  static const Layout kLayout;

  explicit PoolSeat(const ObjectRef& handle);

  static void BuildPropTemplate();
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  std::vector<int32_t> ValueRows() const override { return {kDepthRow}; }
  void AppendValueRows(std::vector<Prop>& props) const override;
  bool SetValue(int32_t id, float number) override;
  bool GetValue(int32_t id, std::string& value) const override;
  float RunBuilder(PoolPartEdges& edges, const std::vector<Object*>& pools) override;
  void SaveValues(PersistStream& stream) const override;
  void LoadValues(PersistStream& stream) override;
};

// The factory of PoolSeat, for the family's registration.
ControlCreator& GetCreatorPoolSeat();

}  // namespace caldrix
