#include "persist/opendocument.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "platform/files.h"

namespace caldrix {
namespace {

constexpr size_t kMaxAction = 2046;
// "No program to show %s".
constexpr uint32_t kStrNoDocumentViewer = 9644;
constexpr std::string_view kPostPrefix = "post_";
constexpr std::string_view kPostLink = "post_http";
// The pages are reused in turn: postreq0.html to postreq9.html.
constexpr int kPostPages = 10;
int postPageCounter = 0;

// An http or https address that can stand inside a quoted attribute as it is.
bool IsWebAddress(std::string_view address) {
  if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) return false;
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`')
      return false;
  }
  return true;
}

// The characters that would end an attribute or start a tag, as entities. URL-escaped text
// holds none of them; the page is escaped all the same, so no field can ever add markup.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

int UrlHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A query's text is percent-encoded: "%3B" stands for ";". A "%" without two hex digits
// after it stands for itself.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? UrlHexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? UrlHexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A field's text as the page holds it: decoded, then encoded once, so a value that was
// encoded to keep "&" or "=" from splitting the query is not encoded twice.
std::string FieldText(std::string_view text) {
  std::string escaped = UrlEscape(PercentDecoded(text));
  std::string out;
  for (char c : escaped) {
    if (c == '\'')
      out += "%27";
    else
      out += c;
  }
  return HtmlEscaped(out);
}

}  // namespace

std::string BuildPostFormHtml(std::string_view addressWithQuery) {
  const size_t question = addressWithQuery.find('?');
  std::string_view action = addressWithQuery.substr(0, question);
  if (action.size() > kMaxAction) action = action.substr(0, kMaxAction);
  if (!IsWebAddress(action)) {
    LogWarning("Refused to post a form to '%.*s': not an http or https address",
               static_cast<int>(std::min<size_t>(action.size(), 200)), action.data());
    return {};
  }
  std::vector<std::string> fields;
  if (question != std::string_view::npos)
    SplitString(addressWithQuery.substr(question + 1), fields, '&');
  std::string page =
      "<head><meta http-equiv=\"Content-Type\" content=\"application/x-www-form-urlencoded\"/>"
      "</head><body onload=document.getElementById(\"f1\").submit(); ><form id=\"f1\" action=\"";
  page += HtmlEscaped(action);
  page += "\" method=\"POST\">";
  for (const std::string& field : fields) {
    std::vector<std::string> parts;
    SplitString(field, parts, '=');
    if (parts.size() != 2) continue;
    page += "<input type=hidden name=" + FieldText(parts[0]) + " value=\"" + FieldText(parts[1]) +
            "\">";
  }
  page += "</form></body>";
  return page;
}

bool OpenDocumentOrPost(std::string_view target) {
  const DesktopHandlers desktop = GetDesktopHandlers();
  if (!StartsWithNoCase(target, kPostLink))
    return desktop.open && desktop.open(std::string(target));
  const std::string page = BuildPostFormHtml(target.substr(kPostPrefix.size()));
  if (page.empty()) return false;
  std::string path = GetCustomDataFolder();
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += "temp\\html\\postreq" + std::to_string(postPageCounter) + ".html";
  postPageCounter = (postPageCounter + 1) % kPostPages;
  CreateFolderPath(path);
  const std::optional<std::filesystem::path> native = NativeFromPortable(path, nullptr);
  if (!native) return false;
  if (!platform::WriteFileAtomic(*native, page).ok()) return false;
  return desktop.openFile && desktop.openFile(native->string());
}

bool OpenConfiguredPage(std::string_view address, uint32_t notSetText) {
  if (address.empty()) {
    ShowMessageById(notSetText, MessageKind::kInformation);
    return false;
  }
  if (OpenDocumentOrPost(address)) return true;
  ShowErrorById(kStrNoDocumentViewer, address);
  return false;
}

}  // namespace caldrix
