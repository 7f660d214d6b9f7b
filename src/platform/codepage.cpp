/*
 * Turns 8-bit text into UTF-8 with iconv, and picks a Windows code page from a locale name. A
 * conversion either succeeds for the whole text or is thrown away and redone as Latin-1, so the
 * two readings are not mixed in one result.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/text.h"

namespace caldrix::platform {

namespace {

// Each byte value is taken as the code point of the same number. The cast matters where char is
// signed: 0xE9 would otherwise arrive as a negative number.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace

std::string DecodeCodePage(std::string_view bytes, std::string_view codePage, bool* ok) {
  const size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
  if (ok) *ok = false;
  const std::string page(codePage);
  iconv_t converter = iconv_open("UTF-8", page.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return Latin1ToUtf8(bytes);
  // Every byte of an 8-bit page becomes at most four bytes of UTF-8.
  std::string out(bytes.size() * 4 + 4, '\0');
  // iconv wants a pointer to writable input and moves it along, so it works on a copy.
  std::string in(bytes);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return Latin1ToUtf8(bytes);
  // outLeft is the unused room: 3 bytes in give a buffer of 16, and if 11 are left, 5 are kept.
  out.resize(out.size() - outLeft);
  if (ok) *ok = true;
  return out;
}

std::string AnsiCodePageOfLocale(std::string_view localeName) {
  // "sr_RS@latin" gives "sr". Without a separator the whole name is the language, so "C" matches
  // no entry below and ends as CP1252.
  const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
  struct Page {
    const char* codePage;
    std::initializer_list<std::string_view> languages;
  };
  static const Page kPages[] = {
      {"CP1250", {"cs", "sk", "pl", "hu", "sl", "hr", "bs", "ro", "sq"}},
      {"CP1251", {"ru", "uk", "be", "bg", "mk", "sr", "kk", "ky", "tt", "mn"}},
      {"CP1253", {"el"}},
      {"CP1254", {"tr", "az"}},
      {"CP1255", {"he"}},
      {"CP1256", {"ar", "fa", "ur"}},
      {"CP1257", {"et", "lv", "lt"}},
      {"CP1258", {"vi"}},
  };
  for (const Page& page : kPages) {
    for (std::string_view code : page.languages) {
      if (language == code) return page.codePage;
    }
  }
  return "CP1252";
}

std::string SystemAnsiCodePage() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value && *value) return AnsiCodePageOfLocale(value);
  }
  return "CP1252";
}

}  // namespace caldrix::platform
