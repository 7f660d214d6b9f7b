/*
 * Keeps one table from kind to page factory for the whole process and builds creation panels from
 * it.
 */
#include "panels/creationpages.h"

#include <map>

#include "panels/propdlg.h"

namespace caldrix {

namespace {

// A local static exists from its first use, so attaching a page does not depend on initialisation
// order.
std::map<int32_t, CreationPageFactory>& Factories() {
  static std::map<int32_t, CreationPageFactory> factories;
  return factories;
}

}  // namespace

void AttachCreationPage(int32_t typeId, CreationPageFactory factory) {
  if (factory) {
    Factories()[typeId] = factory;
  } else {
    Factories().erase(typeId);
  }
}

std::unique_ptr<PropDlg> MakeCreationPage(std::vector<Prop>* props, int32_t typeId) {
  const auto found = Factories().find(typeId);
  if (found != Factories().end()) {
    // A factory may return null; the plain panel then takes over.
    if (PropDlg* page = found->second(props, typeId)) return std::unique_ptr<PropDlg>(page);
  }
  auto page = std::make_unique<PropDlg>();
  page->ConstructForProps(props, typeId);
  return page;
}

void ResetCreationPages() { Factories().clear(); }

}  // namespace caldrix
