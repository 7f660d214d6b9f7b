#include "ui/maintools.h"

#include <charconv>
#include <string>

#include "foundation/log.h"
#include "persist/installation.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

// The slot of the designer icons' first picture; "DesignerIcon" counts from there.
constexpr int kFirstDesignerSlot = 121;

}  // namespace

std::vector<ToolbarButtonDesc> MainTools::PhotoPageDescs() {
  const ToolbarButtonDesc separator{-1, -1, false};
  std::vector<ToolbarButtonDesc> descs = {
      {57643, 0}, {57644, 1}, separator,  {57601, 68}, {57603, 69}, {1048, 70}, separator,
      {57635, 5}, {57634, 6}, {57637, 7}, separator,   {1003, 8},   {1008, 9},  separator,
      {1551, 39}, {1549, 28}, {1556, 14}, {1550, 21},  {1555, 23},  {1557, 26}, {1552, 30},
      separator,  {1553, 91}, {1554, 66}, separator,   {1910, 95},
  };
  const std::string& designer = GetInstallation().DesignerIcon;
  int n = 0;
  const auto [end, error] = std::from_chars(designer.data(), designer.data() + designer.size(), n);
  if (!designer.empty() && error == std::errc()) descs.push_back({8606, kFirstDesignerSlot + n});
  descs.push_back(separator);
  descs.push_back({1999, 93});
  return descs;
}

MainTools::MainTools(platform::Wnd* parent, const ToolbarBitmaps& labelled,
                     const ToolbarBitmaps& unlabelled,
                     const std::vector<std::vector<ToolbarButtonDesc>>& familyPages) {
  const Settings* settings = Settings::Global();
  labels = settings ? settings->ShowToolLabels : true;
  if (!Create(parent, {0, 0, 1, 1})) {
    ReportFatalError("Error creating maintools");
    return;
  }
  BuildPages(labels ? labelled : unlabelled, familyPages);
  ShowPage(0);
}

MainTools::~MainTools() {
  for (auto& page : pages) page.reset();
  commandMap.clear();
}

void MainTools::BuildPages(const ToolbarBitmaps& bitmaps,
                           const std::vector<std::vector<ToolbarButtonDesc>>& familyPages) {
  for (auto& page : pages) page.reset();
  commandMap.clear();
  const auto build = [&](int index, const std::vector<ToolbarButtonDesc>& descs) {
    pages[index] = std::make_unique<Toolbar>(this, index, descs, bitmaps, false, labels);
    // A command on two pages is found on the first.
    for (const ToolbarButtonDesc& desc : descs) commandMap.emplace(desc.commandId, index);
  };
  build(0, PhotoPageDescs());
  for (size_t i = 0; i < familyPages.size() && i + 1 < pages.size(); ++i) {
    if (!familyPages[i].empty()) build(static_cast<int>(i) + 1, familyPages[i]);
  }
}

void MainTools::ShowPage(int page) {
  if (currentPage >= 0 && pages[currentPage]) pages[currentPage]->Show(false);
  if (pages[page]) pages[page]->Show(true);
  currentPage = page;
}

bool MainTools::SelectPage(int page) {
  if (page < 0 || page >= kPageCount || page == currentPage || !pages[page]) return false;
  ShowPage(page);
  return true;
}

void MainTools::SetButtonState(int commandId, int state) {
  const auto found = commandMap.find(commandId);
  if (found != commandMap.end() && pages[found->second]) {
    pages[found->second]->SetButtonState(commandId, state);
  } else if (pages[0]) {
    pages[0]->SetButtonState(commandId, state);
  }
}

void MainTools::OnCommand(const platform::CommandEvent& event) {
  if (platform::Wnd* parent = Parent()) parent->SendCommand(event.id, event.code, event.source);
}

void MainTools::OnSize(int width, int height) {
  for (auto& page : pages)
    if (page) page->Move({0, 0, width, height});
  Invalidate();
}

void MainTools::OnPaint(platform::Canvas& canvas) {
  canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
}

}  // namespace caldrix
