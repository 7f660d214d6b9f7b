#pragma once

#include <array>
#include <string>
#include <string_view>

// Every dialog, tool and command that offers help names its topic by an index; the topic
// table turns an index into the name of a page of the help website.

namespace caldrix {

inline constexpr int kHelpTopicCount = 352;

// The page names by topic index; entry 0, the start topic, is the page of entry 272. An
// entry may be empty (no page).
const std::array<std::string_view, kHelpTopicCount>& HelpTopicTable();

// The address of the help page of topic `index` on the help website `website` (the
// "PhotoHelpWebsite" of "default.ini", which ends with its own separator): the website, the
// page name and ".html". An index outside 0..351, or one whose entry is empty, gives the
// start topic's page.
std::string GetHelpTopicPage(int index, std::string_view website);

// The topic F1 opens for a tool: its own (`toolTopic`) when it has one; a tool of the palette
// (commands 1500 to 1670) without one opens the topic its button's tip links to, which says
// how to use it; 0 otherwise (F1 then opens the property panel's topic).
int ToolHelpTopic(int toolTopic, int commandId);

}  // namespace caldrix
