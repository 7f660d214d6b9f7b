#pragma once

#include <string_view>

namespace caldrix::platform {

// Makes the window toolkit's own texts (its file, folder and colour dialogs, the Yes, No and
// Cancel buttons of message boxes, its context menus) speak `language` ("cs"), from the
// translations installed with the toolkit (Debian's qt6-translations-l10n). Replaces the
// translations of an earlier call. False, and the toolkit stays English, when there is no
// application yet or the translations are not installed. UI thread.
bool InstallToolkitTranslations(std::string_view language);

}  // namespace caldrix::platform
