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

}  // namespace caldrix
