#include "persist/textcodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/text.h"

namespace caldrix::detail {

namespace {

static_assert(std::endian::native == std::endian::little, "UTF-16LE units are copied as stored");

// Windows-1250, bytes 0x80 to 0xFF.
constexpr char16_t kAnsiHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

void AppendAnsiAsUtf8(std::string& out, const uint8_t* bytes, size_t count) {
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    if (b < 0x80)
      out.push_back(static_cast<char>(b));
    else
      platform::AppendUtf8(out, static_cast<char32_t>(kAnsiHigh[b - 0x80]));
  }
}

void AppendUtf8AsAnsi(std::string& out, std::string_view utf8) {
  if (IsAscii(utf8)) {
    out.append(utf8);
    return;
  }
  std::u16string units = platform::Utf8ToUtf16(utf8);
  for (char16_t u : units) {
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char byte = '?';
    for (int i = 0; i < 128; ++i) {
      if (kAnsiHigh[i] == u) {
        byte = static_cast<char>(0x80 + i);
        break;
      }
    }
    // A surrogate pair is one character the code page lacks: one "?" for both halves.
    if (u >= 0xDC00 && u <= 0xDFFF && !out.empty() && out.back() == '?') continue;
    out.push_back(byte);
  }
}

bool AppendUtf16AsUtf8(std::string& out, const char16_t* units, size_t count) {
  bool wellFormed = true;
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) {
    // A run of ASCII (nearly every line of a design is one) is narrowed in one piece, its
    // end found four units at a time.
    size_t run = i;
    for (uint64_t four; run + 4 <= count; run += 4) {
      std::memcpy(&four, units + run, 8);
      if (four & 0xFF80FF80FF80FF80ull) break;
    }
    while (run < count && units[run] < 0x80) ++run;
    if (run > i) {
      const size_t at = out.size();
      out.resize(at + (run - i));
      char* narrow = out.data() + at;
      for (size_t k = i; k < run; ++k) *narrow++ = static_cast<char>(units[k]);
      i = run;
      if (i == count) break;
    }
    uint32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      platform::AppendUtf8(
          out, static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      platform::AppendUtf8(out, U'\uFFFD');
      wellFormed = false;
    } else {
      platform::AppendUtf8(out, static_cast<char32_t>(u));
    }
  }
  return wellFormed;
}

void AppendUtf8AsUtf16Le(std::string& out, std::string_view utf8) {
  size_t start = out.size();
  out.resize(start + utf8.size() * 2);
  if (WidenAscii(out.data() + start, utf8)) return;
  out.resize(start);
  std::u16string units = platform::Utf8ToUtf16(utf8);
  out.resize(start + units.size() * 2);
  std::memcpy(out.data() + start, units.data(), units.size() * 2);
}

size_t WidenUtf8(char* out, std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  size_t units = 0;
  auto put = [&](uint32_t unit) {
    out[2 * units] = static_cast<char>(unit & 0xFF);
    out[2 * units + 1] = static_cast<char>(unit >> 8);
    ++units;
  };
  while (i < size) {
#if defined(__SSE2__)
    if (i + 16 <= size) {
      // Sixteen bytes are widened whatever they hold (units never outrun bytes, so the room
      // is there); those up to the first that is not ASCII are kept, the rest are written
      // again as the decoding goes on.
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * units), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * units + 16),
                       _mm_unpackhi_epi8(bytes, zero));
      const auto wide = static_cast<uint32_t>(_mm_movemask_epi8(bytes));
      const size_t ascii = wide == 0 ? 16 : static_cast<size_t>(std::countr_zero(wide));
      i += ascii;
      units += ascii;
      if (ascii == 16) continue;
    }
#else
    if (i + 16 <= size && WidenAscii16(out + 2 * units, in + i)) {
      i += 16;
      units += 16;
      continue;
    }
#endif
    if (i + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, in + i, 8);
      if (WidenAsciiWord(out + 2 * units, word)) {
        i += 8;
        units += 8;
        continue;
      }
    }
    const uint32_t lead = in[i];
    if (lead < 0x80) {
      put(lead);
      ++i;
      continue;
    }
    // The sequences the decoder of the platform layer takes whole; anything else is left to it.
    platform::Utf8Lead shape;
    if (!platform::ReadUtf8Lead(lead, shape)) return SIZE_MAX;
    const int extra = shape.extra;
    uint32_t value = shape.value;
    if (size - i - 1 < static_cast<size_t>(extra)) return SIZE_MAX;
    for (int k = 1; k <= extra; ++k) {
      const uint32_t c = in[i + k];
      if (k == 1 ? (c < shape.low || c > shape.high) : (c < 0x80 || c > 0xBF)) return SIZE_MAX;
      value = value << 6 | (c & 0x3F);
    }
    i += 1 + extra;
    if (value < 0x10000) {
      put(value);
    } else {
      value -= 0x10000;
      put(0xD800 | value >> 10);
      put(0xDC00 | (value & 0x3FF));
    }
  }
  return units;
}

size_t FindLineBreak(std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    // A zero byte of word ^ CR or word ^ LF; the lowest flag found is exact.
    const uint64_t cr = word ^ (kOnes * '\r');
    const uint64_t lf = word ^ (kOnes * '\n');
    const uint64_t found = ((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs);
    if (found) return i + static_cast<size_t>(std::countr_zero(found)) / 8;
  }
  for (; i < size; ++i) {
    if (in[i] == '\r' || in[i] == '\n') return i;
  }
  return size;
}

size_t WidenAsciiToLineBreak(char* out, std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= size; i += 16) {
    // Widened whatever they hold (the room is there); the first byte that is a line break or
    // not ASCII decides.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(bytes, zero));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
    const auto stops = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(bytes, breaks)));
    if (stops != 0) {
      const size_t at = i + static_cast<size_t>(std::countr_zero(stops));
      return in[at] >= 0x80 ? SIZE_MAX : at;
    }
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  // True when none of the eight bytes of `word` is a line break or beyond ASCII (a zero byte
  // of either comparison, or a high bit, flags the word).
  const auto plain = [](uint64_t word) {
    const uint64_t crs = word ^ (kOnes * '\r');
    const uint64_t lfs = word ^ (kOnes * '\n');
    return ((((crs - kOnes) & ~crs) | ((lfs - kOnes) & ~lfs) | word) & kHighs) == 0;
  };
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, in + i, 8);
    // A flagged word goes to the byte loop below, which finds the first flagged byte.
    if (!plain(word)) break;
    WidenAsciiWord(out + 2 * i, word);
  }
  if (i < size && i + 8 > size && size >= 8) {
    // The last one to seven bytes, with the plain bytes before them, as one word: those are
    // widened again to what they already are.
    uint64_t word;
    std::memcpy(&word, in + size - 8, 8);
    if (plain(word)) {
      WidenAsciiWord(out + 2 * (size - 8), word);
      return size;
    }
  }
  for (; i < size; ++i) {
    if (in[i] >= 0x80) return SIZE_MAX;
    if (in[i] == '\r' || in[i] == '\n') return i;
    out[2 * i] = static_cast<char>(in[i]);
    out[2 * i + 1] = '\0';
  }
  return size;
}

size_t AppendLineBytes(std::string& out, std::string_view text, bool wide) {
  size_t start = out.size();
  if (!wide) {
    AppendUtf8AsAnsi(out, text);
    out.append("\r\n");
    return out.size() - start - 2;
  }
  AppendUtf8AsUtf16Le(out, text);
  out.append("\r\0\n\0", 4);
  return (out.size() - start - 4) / 2;
}

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (char c : utf8) {
    auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) ++units;  // each character's first byte
    if (b >= 0xF0) ++units;           // four-byte characters need a surrogate pair
  }
  return units;
}

size_t Utf8PrefixForUtf16Units(std::string_view utf8, size_t units) {
  size_t used = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    size_t need = b >= 0xF0 ? 2 : 1;
    if (used + need > units) break;
    used += need;
    i = std::min(utf8.size(), i + length);
  }
  return i;
}

}  // namespace caldrix::detail

namespace caldrix {

std::string ToNarrowString(std::string_view utf8) {
  std::string narrow;
  detail::AppendUtf8AsAnsi(narrow, utf8);
  return narrow;
}

std::string CopyToNarrowLimited(std::string_view utf8, size_t capacity) {
  std::string narrow = ToNarrowString(utf8);
  // One byte per character in this code page, so a cut never splits one.
  narrow.resize(std::min(narrow.size(), capacity > 0 ? capacity - 1 : 0));
  return narrow;
}

std::string CopyFromNarrow(std::string_view ansi) {
  std::string utf8;
  detail::AppendAnsiAsUtf8(utf8, reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size());
  return utf8;
}

}  // namespace caldrix
