#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Conversions between the program's UTF-8 text and the two forms text lines take in
// streams: UTF-16LE code units and 8-bit text in the ANSI code page (Windows-1250, the code
// page of this edition's files).

namespace caldrix::detail {

// Appends `count` bytes of ANSI text as UTF-8. Every byte has a character (the five
// unassigned bytes map to the C1 controls of the same value), so 8-bit files round-trip.
void AppendAnsiAsUtf8(std::string& out, const uint8_t* bytes, size_t count);
// Appends UTF-8 text as ANSI bytes; characters the code page lacks become "?".
void AppendUtf8AsAnsi(std::string& out, std::string_view utf8);

// Appends `count` UTF-16 code units as UTF-8. Returns false when the units held a lone
// surrogate (written as U+FFFD).
bool AppendUtf16AsUtf8(std::string& out, const char16_t* units, size_t count);
// Appends UTF-8 text as UTF-16LE bytes.
void AppendUtf8AsUtf16Le(std::string& out, std::string_view utf8);
// Eight ASCII characters held in `word` (the first in its lowest byte) as sixteen bytes of
// UTF-16LE at `out`; false, writing nothing, when one is not ASCII. Little-endian only.
[[gnu::always_inline]] inline bool WidenAsciiWord(char* out, uint64_t word) {
  if (word & 0x8080808080808080ull) return false;
#if defined(__SSE2__) && defined(__x86_64__)
  // Interleaved with zero bytes in one step: the scalar spread below takes a dozen.
  const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(word));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
  // Each half spreads to one byte per 16 bits, which stored little-endian is UTF-16LE.
  auto spread = [](uint64_t half) {
    half = (half | half << 16) & 0x0000FFFF0000FFFFull;
    return (half | half << 8) & 0x00FF00FF00FF00FFull;
  };
  const uint64_t low = spread(word & 0xFFFFFFFFull);
  const uint64_t high = spread(word >> 32);
  std::memcpy(out, &low, 8);
  std::memcpy(out + 8, &high, 8);
#endif
  return true;
}

// Four ASCII characters held in `quad` (the first in its lowest byte) as eight bytes of
// UTF-16LE at `out`, unchecked.
[[gnu::always_inline]] inline void WidenAsciiQuad(char* out, uint32_t quad) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(quad));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
  uint64_t wide = quad;
  wide = (wide | wide << 16) & 0x0000FFFF0000FFFFull;
  wide = (wide | wide << 8) & 0x00FF00FF00FF00FFull;
  std::memcpy(out, &wide, 8);
#endif
}

// Sixteen ASCII characters at `in` as thirty-two bytes of UTF-16LE at `out`; false, writing
// nothing, when one is not ASCII. Without SSE2, two words of eight.
[[gnu::always_inline]] inline bool WidenAscii16(char* out, const unsigned char* in) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  if (_mm_movemask_epi8(bytes) != 0) return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(bytes, zero));
  return true;
#else
  uint64_t first, second;
  std::memcpy(&first, in, 8);
  std::memcpy(&second, in + 8, 8);
  if ((first | second) & 0x8080808080808080ull) return false;
  return WidenAsciiWord(out, first) && WidenAsciiWord(out + 16, second);
#endif
}

// Writes ASCII text as UTF-16LE bytes (two per character) to `out`, which has room for
// them. False, with `out` left undefined, when the text holds anything but ASCII. Sixteen
// or eight characters at a time; the last one to seven as two overlapping groups of four or two,
// each byte written being the one the text gives it. Inline: nearly every line of a design is
// ASCII, and the line writers call this for every part of every line.
[[gnu::always_inline]] inline bool WidenAscii(char* out, std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  if constexpr (std::endian::native != std::endian::little) {
    for (size_t i = 0; i < size; ++i) {
      if (in[i] >= 0x80) return false;
      out[2 * i] = static_cast<char>(in[i]);
      out[2 * i + 1] = '\0';
    }
    return true;
  } else {
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
      if (!WidenAscii16(out + 2 * i, in + i)) return false;
    }
    if (i + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, in + i, 8);
      if (!WidenAsciiWord(out + 2 * i, word)) return false;
      i += 8;
    }
    const size_t rest = size - i;
    if (rest >= 4) {
      uint32_t first, last;
      std::memcpy(&first, in + i, 4);
      std::memcpy(&last, in + size - 4, 4);
      if ((first | last) & 0x80808080u) return false;
      WidenAsciiQuad(out + 2 * i, first);
      WidenAsciiQuad(out + 2 * (size - 4), last);
    } else if (rest >= 2) {
      uint16_t first, last;
      std::memcpy(&first, in + i, 2);
      std::memcpy(&last, in + size - 2, 2);
      if ((first | last) & 0x8080u) return false;
      const uint32_t wideFirst = (first | uint32_t{first} << 8) & 0x00FF00FFu;
      const uint32_t wideLast = (last | uint32_t{last} << 8) & 0x00FF00FFu;
      std::memcpy(out + 2 * i, &wideFirst, 4);
      std::memcpy(out + 2 * (size - 2), &wideLast, 4);
    } else if (rest == 1) {
      if (in[i] >= 0x80) return false;
      out[2 * i] = static_cast<char>(in[i]);
      out[2 * i + 1] = '\0';
    }
    return true;
  }
}

// Writes well-formed UTF-8 text as UTF-16LE bytes to `out`, which has room for two bytes per
// byte of the text, and returns the number of UTF-16 units. Runs of ASCII go eight characters
// at a time. Answers SIZE_MAX, with `out` left undefined, for text that is not well-formed
// UTF-8: the caller takes the general conversion, which decides what malformed text becomes.
size_t WidenUtf8(char* out, std::string_view text);

// The position of the first CR or LF in `text`, or its size when it holds neither; eight
// bytes at a time.
size_t FindLineBreak(std::string_view text);

// Writes `text` up to its first CR or LF (all of it when it holds neither) as UTF-16LE bytes to
// `out`, which has room for two bytes per byte of the whole text, and returns the number of
// characters written: FindLineBreak and WidenAscii in one pass, for the one-line texts of a
// design (names, kinds, paths). Answers SIZE_MAX, with `out` left undefined, when a byte that
// is not ASCII comes before the line break: the caller then takes the general conversion.
size_t WidenAsciiToLineBreak(char* out, std::string_view text);

// Appends `text` and a CR LF line end as UTF-16LE (`wide`) or ANSI bytes; returns the number
// of characters of the text in that form.
size_t AppendLineBytes(std::string& out, std::string_view text, bool wide);

// Number of UTF-16 code units of UTF-8 text (the unit in which line limits are counted).
size_t Utf16Length(std::string_view utf8);
// Byte length of the longest prefix of `utf8` holding at most `units` UTF-16 code units,
// never splitting a character.
size_t Utf8PrefixForUtf16Units(std::string_view utf8, size_t units);

}  // namespace caldrix::detail

namespace caldrix {

// Text for the few places that speak the ANSI code page (Windows-1250) with the outside: a
// request sent over a socket, an answer read from one. Characters the code page lacks
// become "?".
std::string ToNarrowString(std::string_view utf8);
// The same, cut to at most `capacity` - 1 bytes (the room of a fixed byte buffer beside its
// terminating zero); a capacity of 0 or 1 gives an empty text.
std::string CopyToNarrowLimited(std::string_view utf8, size_t capacity);
// ANSI text as the program's UTF-8.
std::string CopyFromNarrow(std::string_view ansi);

}  // namespace caldrix
