#pragma once

#include <string>
#include <string_view>

namespace caldrix::platform {

// 8-bit text of a named code page ("CP1252", "CP1250" ...) as UTF-8, through the C library's
// converters. The text ends at its first zero byte. Text the converter cannot take whole (an
// unknown code page, a byte the page leaves unassigned) is read byte by byte as Latin-1
// instead, so nothing is dropped; `ok`, when given, tells whether the code page read it.
std::string DecodeCodePage(std::string_view bytes, std::string_view codePage, bool* ok = nullptr);

// The 8-bit code page that Windows gives a locale ("cs_CZ.UTF-8" gives "CP1250", "ru_RU"
// "CP1251"): the page 8-bit texts of files made on such a system are written in. "CP1252"
// for the Western languages and for any locale without a page of its own.
std::string AnsiCodePageOfLocale(std::string_view localeName);
// The page of the user's locale (the environment's LC_ALL, LC_CTYPE, LANG, first set wins).
std::string SystemAnsiCodePage();

}  // namespace caldrix::platform
