#include "panels/registerpanels.h"

#include <map>
#include <vector>

#include "objects/object.h"
#include "panels/propdlg.h"

namespace caldrix {

namespace {

PropDlg* MakePlainPropDlg(const std::vector<Object*>& selection) {
  auto* panel = new PropDlg();
  panel->ConstructForObjects(selection);
  return panel;
}

std::map<int32_t, CreationPageFactory>& CreationPages() {
  static std::map<int32_t, CreationPageFactory> pages;
  return pages;
}

}  // namespace

void AttachPanels() { SetPlainPropDlgFactory(&MakePlainPropDlg); }

void AttachCreationPage(int32_t typeId, CreationPageFactory factory) {
  if (factory) {
    CreationPages()[typeId] = factory;
  } else {
    CreationPages().erase(typeId);
  }
}

std::unique_ptr<PropDlg> MakeCreationPage(std::vector<Prop>* props, int32_t typeId) {
  const auto found = CreationPages().find(typeId);
  if (found != CreationPages().end()) return std::unique_ptr<PropDlg>(found->second(props, typeId));
  auto panel = std::make_unique<PropDlg>();
  panel->ConstructForProps(props, typeId);
  return panel;
}

}  // namespace caldrix
