#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "view/tools/createtool.h"

namespace caldrix {

// The embedded-object tool. A new embedded document comes from a document server through the
// system's insert-object dialog, which this system does not have: the tool says that the
// object cannot be created (message 1054) and refuses to start, so the previous tool stays.
// Embedded documents of designs made elsewhere are still shown, edited and saved. UI thread
// only.
class AddCadOleTool : public CreateTool {
 public:
  static constexpr int kToolIndex = 132;
  static constexpr int kCommandId = 1664;
  static constexpr uint32_t kCannotCreateText = 1054;

  explicit AddCadOleTool(int toolIndex = kToolIndex) : CreateTool(toolIndex) {}

  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandId; }
  bool Activate() override;
};

}  // namespace caldrix
