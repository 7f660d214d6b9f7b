#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace caldrix {

class PropDlg;

// The part of an outline page that shows the rows of an object's material slot or of its
// plan look (ten or twenty-four property ids from a base id). The materials library makes
// them (SetMaterialSubPageMaker); without a maker the page shows those rows disabled. A
// sub-page lives as long as its page. UI thread only.
class MaterialSubPage {
 public:
  virtual ~MaterialSubPage() = default;
  // A button-like control `id` of the page was clicked: true when the sub-page handled it.
  virtual bool OnControl(int32_t id) = 0;
  // Shows and hides the rows for the current values; true when the panel must be laid out
  // again.
  virtual bool UpdateRows() = 0;
  // The view changed: a plan look selects the tab of the view being shown.
  virtual void SyncTab() {}
};

// Makes the sub-pages of a page whose controls exist: the material slot's rows at `baseId`,
// and the plan look's rows at `baseId` (`mirror`: while the plan look follows the 3D look,
// its rows show the 3D values).
struct MaterialSubPageMaker {
  std::function<std::unique_ptr<MaterialSubPage>(int32_t baseId, PropDlg& page)> objectMaterial;
  std::function<std::unique_ptr<MaterialSubPage>(int32_t baseId, PropDlg& page, bool mirror)>
      planLook;
};

// The installed maker (empty functions without one).
const MaterialSubPageMaker& GetMaterialSubPageMaker();
void SetMaterialSubPageMaker(MaterialSubPageMaker maker);

}  // namespace caldrix
