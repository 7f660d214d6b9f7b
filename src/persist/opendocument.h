#pragma once

#include <string>
#include <string_view>

// Opening documents, folders and web pages in the programs the desktop has for them, and
// posting web forms. A link that begins with "post_http" (letter case ignored) asks for an
// HTTP POST: the text after "post_" is the address, with the form's fields as its query
// ("name=value" pairs joined by "&"). The browser cannot be told to post, so such a link
// becomes a small page that submits itself when it loads.

namespace caldrix {

// The page that posts the fields of `addressWithQuery`'s query to its address: the action is
// the text before the first "?" (at most 2046 characters); each "name=value" field (trimmed;
// a field without exactly one "=" is left out) becomes a hidden input, its name and value
// URL-escaped (so neither can hold a quote or a tag) with every "'" as "%27"; escapes the
// query already holds ("%26" for a "&" inside a value) are decoded first, so every text is
// escaped once. Empty when the
// action is no http or https address, or holds a character that cannot stand in one (a
// quote, "<", ">", a blank or a control character): the page is never written then.
std::string BuildPostFormHtml(std::string_view addressWithQuery);

// Opens `target` (a file path, folder or address) with the desktop's handler
// (DesktopHandlers::open) as it stands. UI thread. A "post_http" link is written as the page
// "<custom data folder>temp\html\postreq<n>.html" (n from 0 to 9 in turn, one counter for
// the run) and that page is opened. A refused address is logged and nothing opens. True
// when the desktop took the target; false when the address was refused, the page could not
// be written or the desktop could not open it (no message: the caller says what failed).
bool OpenDocumentOrPost(std::string_view target);

// Opens a web page that the installation configures ("default.ini"), as OpenDocumentOrPost
// does, and tells the user when it cannot: an empty `address` shows message `notSetText`
// (information), a page the desktop does not open shows error 9644 with the address. True
// when the page went to the desktop. UI thread.
bool OpenConfiguredPage(std::string_view address, uint32_t notSetText);

}  // namespace caldrix
