#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix::platform {

// The system clipboard. The program's own formats travel under the MIME type
// "application/x-caldrix-<format>"; a format name is letters, digits, ".", "_", "+", "-"
// and blanks (which become "-"). Text travels as the desktop's UTF-8 text. Putting data
// on the clipboard replaces all it held. UI thread only.
class Clipboard {
 public:
  // False for a format name that is refused (one log line) or without a clipboard.
  static bool Set(std::string_view format, std::span<const uint8_t> bytes);
  // False when the clipboard holds no data of the format (another program's data, none at
  // all, or an empty block).
  static bool Get(std::string_view format, std::vector<uint8_t>* bytes);
  static bool Has(std::string_view format);

  static bool SetText(std::string_view text);
  // False when the clipboard holds no text, or an empty one.
  static bool GetText(std::string* text);
};

}  // namespace caldrix::platform
