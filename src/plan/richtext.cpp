/*
 * Keeps formatted text as UTF-16 units that index a table of runs, edits both, and turns them into
 * a binary record and back. ToBytes and Deserialize define that record; the hex text and the
 * design-file blob wrap the same bytes, so a change to its layout has to be made in both methods
 * and reaches both forms. Faces are font-list positions in memory and names in the record,
 * translated at that border. Edits to text, font, colour, style or alignment drop the cached
 * layout, and the next draw builds it again.
 */
#include "plan/richtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>

#include "foundation/log.h"
#include "foundation/text/fontlist.h"
#include "persist/datastream.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Bytes of one character in the binary record: code unit, two padding bytes, run index.
constexpr size_t kRecordCharBytes = 8;
// The smallest run record: name length, style and four colour floats.
constexpr size_t kMinRunBytes = 4 + 4 + 16;
// A carriage return is no break here: SplitLines would leave it inside a line as an ordinary
// character.
constexpr char16_t kLineBreak = 10;

// Follows the C locale and counts line breaks too, which is how Compact trims empty lines at the
// end.
bool IsWhiteSpace(char16_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Scans one hexadecimal number of at most `width` digits from `at` the way "%0<width>X" does:
// leading white space skipped, at least one digit.
bool ScanHex(std::string_view text, size_t& at, size_t width, uint32_t& value) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  // White space skipped above does not use up the width, and `at` ends behind the last digit, so a
  // second call goes on with the next number.
  size_t digits = 0;
  value = 0;
  while (at < text.size() && digits < width && HexDigit(text[at]) >= 0) {
    value = value << 4 | static_cast<uint32_t>(HexDigit(text[at]));
    ++at;
    ++digits;
  }
  return digits > 0;
}

// Lowest byte first on any host, the order ReadInt puts together again: 0x12342211 becomes 11 22
// 34 12.
void PutInt(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}
void PutFloat(std::string& out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  PutInt(out, bits);
}

// A value read as zero when the stream ends early.
int32_t ReadInt(DataStream& stream) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  stream.Read(bytes, 4);
  // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would overflow a
  // signed int.
  return static_cast<int32_t>(
      static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
      static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}
float ReadFloat(DataStream& stream) {
  const uint32_t bits = static_cast<uint32_t>(ReadInt(stream));
  float value = 0.0f;
  std::memcpy(&value, &bits, 4);
  return value;
}

int32_t FallbackFont() { return GetFontList().FindFontWithFallback("Arial"); }

// The font-list entry of `face` compared without regard to case, else the fallback face.
int32_t FindFontNoCase(const std::string& face) {
  const FontList& fonts = GetFontList();
  // The direct lookup goes first, so the scan over the names is paid for just by a face it does
  // not find.
  if (const int exact = fonts.FindFont(face); exact >= 0) return exact;
  const std::vector<std::string>& names = fonts.names();
  for (size_t i = 0; i < names.size(); ++i)
    if (platform::EqualsNoCase(names[i], face)) return static_cast<int32_t>(i);
  return fonts.FindFontWithFallback(face);
}

}  // namespace

// The factor lies just above 1/255, which keeps a byte from dropping one step when
// ColorFloatToByte truncates. The mask lets SetPackedColor pass a shifted word as it is.
float ColorByteToFloat(uint32_t byte) { return static_cast<float>(byte & 0xFF) * 0.003921569f; }

uint32_t ColorFloatToByte(float value) {
  const float product = value * 255.0f;
  // Negated so that NaN is caught as well, and tested before the cast because converting a float
  // outside the target's range is undefined. 0.5 gives 127.5 and so 127.
  if (!(product >= 0.0f) || product >= 255.0f) return 255;
  return static_cast<uint32_t>(product);
}

// ---- RichRun --------------------------------------------------------------------------

bool RichRun::SameFormat(const RichRun& other) const {
  // No tolerance, unlike GetColor: runs whose colours differ in the last bit stay separate in
  // Compact.
  return font == other.font && style == other.style && color[0] == other.color[0] &&
         color[1] == other.color[1] && color[2] == other.color[2] && color[3] == other.color[3];
}

uint32_t RichRun::PackedColor() const {
  return ColorFloatToByte(color[0]) | ColorFloatToByte(color[1]) << 8 |
         ColorFloatToByte(color[2]) << 16 | ColorFloatToByte(color[3]) << 24;
}

// These numbers are not the style bits: 1 means italic here, while bit value 1 is kBold, so they
// have to be translated.
int32_t RichRun::StyleOfNumber(uint32_t number) {
  switch (number) {
    case 1:
      return kItalic;
    case 2:
      return kBold;
    case 3:
      return kBold | kItalic;
    default:
      return 0;
  }
}

void RichRun::SetPackedColor(uint32_t packed) {
  for (int i = 0; i < 4; ++i) color[i] = ColorByteToFloat(packed >> (8 * i));
}

bool RichRun::Read(DataStream& stream) {
  const int32_t length = ReadInt(stream);
  if (length < 0) {
    LogError("Rich text run with a negative name length %d", length);
    return false;
  }
  // Checked before the name is allocated, and in 64 bits because twice a large length would
  // overflow an int32_t.
  if (static_cast<uint64_t>(length) * 2 > stream.Remaining()) {
    LogError("Rich text run name of %d characters runs past the record", length);
    return false;
  }
  std::u16string name(static_cast<size_t>(length), u'\0');
  for (char16_t& unit : name) {
    uint8_t bytes[2] = {0, 0};
    stream.Read(bytes, 2);
    unit = static_cast<char16_t>(bytes[0] | bytes[1] << 8);
  }
  style = ReadInt(stream);
  for (float& channel : color) channel = ReadFloat(stream);
  // ToBytes writes a zero-length name for a run without a font; it goes through the same lookup as
  // the others.
  font = FindFontNoCase(platform::Utf16ToUtf8(name));
  return true;
}

// ---- RichText: editing ------------------------------------------------------------------

void RichText::Clear() {
  // The layout key fields keep their old values. Draw tests for a missing layout first, so they
  // are not compared until BuildGlyphRuns has set them again.
  ReleaseLayout();
  runs.clear();
  chars.clear();
  alignment = 0;
  width = height = 0.1f;
  inkLeft = inkTop = 0.0f;
  lineCount = 1;
  layoutScale = 1.0f;
}

void RichText::SetPlainText(std::string_view text, int32_t font, int32_t style, int32_t alignment_,
                            uint32_t color, bool fitInkTop_) {
  // Set before the hex test, because Clear and a record without characters both leave this flag
  // alone.
  fitInkTop = fitInkTop_;
  size_t at = 0;
  uint32_t magic = 0;
  // The magic alone decides here. LoadFromHex also wants a size after it, and without one loads
  // the text as plain in the fallback face, not in the format given.
  if (ScanHex(text, at, 8, magic) && magic == kHexMagic) {
    LoadFromHex(text);
    return;
  }
  Clear();
  for (char16_t unit : platform::Utf8ToUtf16(text)) chars.push_back({unit, 0});
  alignment = alignment_;
  RichRun& run = runs.emplace_back();
  run.font = font;
  run.style = style;
  run.SetPackedColor(color);
}

void RichText::CopyFrom(const RichText& other) {
  // Clearing first would empty the source when a text is copied onto itself.
  if (&other == this) return;
  Clear();
  chars = other.chars;
  fitInkTop = other.fitInkTop;
  alignment = other.alignment;
  runs = other.runs;
}

void RichText::ReplaceText(std::string_view search, std::string_view replacement) {
  const std::u16string find = platform::Utf8ToUtf16(search);
  const std::u16string put = platform::Utf8ToUtf16(replacement);
  // An empty search would match at each position without shortening the text, and the loop would
  // not end.
  if (find.empty()) return;
  size_t a = 0;
  while (a < chars.size()) {
    // The length test comes first so that the comparison cannot run past the end. Runs are not
    // compared, so a match may span several formats.
    const bool match =
        a + find.size() <= chars.size() &&
        std::equal(find.begin(), find.end(), chars.begin() + static_cast<ptrdiff_t>(a),
                   [](char16_t c, const RichChar& rc) { return rc.character == c; });
    if (!match) {
      ++a;
      continue;
    }
    // Taken before the erase, which moves later characters into this place.
    const int32_t run = chars[a].run;
    const auto at = chars.begin() + static_cast<ptrdiff_t>(a);
    chars.erase(at, at + static_cast<ptrdiff_t>(find.size()));
    std::vector<RichChar> inserted;
    for (char16_t c : put) inserted.push_back({c, run});
    chars.insert(chars.begin() + static_cast<ptrdiff_t>(a), inserted.begin(), inserted.end());
    // Steps over the inserted text, so "a" replaced by "aa" ends. Nor does the scan go back:
    // removing "ab" from "aabb" leaves "ab".
    a += put.size();
  }
  // A layout of the old characters must not be drawn for the new ones.
  ReleaseLayout();
}

void RichText::SetFont(int32_t font) {
  if (chars.empty()) return;
  for (RichRun& run : runs) run.font = font;
  ReleaseLayout();
}

void RichText::SetColor(uint32_t packed) {
  if (chars.empty()) return;
  for (RichRun& run : runs) run.SetPackedColor(packed);
  ReleaseLayout();
}

void RichText::SetStyleFromText(std::string_view text) {
  if (chars.empty() || text.size() != 4) return;
  int32_t touched = 0;
  int32_t set = 0;
  // With "2010", touched is 5 and set is 1: bold is set, underline cleared, the other two kept. A
  // run of style 6 (italic, underline) becomes 3 (bold, italic).
  for (int i = 0; i < 4; ++i) {
    if (text[static_cast<size_t>(i)] > '0') touched |= 1 << i;
    if (text[static_cast<size_t>(i)] == '2') set |= 1 << i;
  }
  for (RichRun& run : runs) run.style = (run.style & ~touched) | set;
  // Laid out again at the next draw, with the key the cache had.
  ReleaseLayout();
}

// Characters keep their run indices, which now point at nothing; RunOf answers its default run for
// them until new runs are added.
void RichText::ReleaseRuns() {
  ReleaseLayout();
  runs.clear();
}

void RichText::SetAlignment(int32_t value) {
  if (value == alignment) return;
  alignment = value;
  ReleaseLayout();
}

uint32_t RichText::GetColor() const {
  if (chars.empty() || runs.empty()) return kBlack;
  // The tolerance of 1e-5 is far below one byte step (about 0.004), so rounding does not count as
  // a difference. A shared colour with all channels zero also packs to 0, the answer for differing
  // colours.
  const RichRun& first = runs.front();
  for (const RichRun& run : runs)
    for (int i = 0; i < 4; ++i)
      if (std::fabs(run.color[i] - first.color[i]) >= 1e-5f) return 0;
  return first.PackedColor();
}

// Looks at the whole table, as do GetColor and GetCommonStyle: a run that no character uses still
// counts until Compact drops it.
int32_t RichText::GetCommonFont() const {
  if (runs.empty()) return -1;
  for (const RichRun& run : runs)
    if (run.font != runs.front().font) return -1;
  return runs.front().font;
}

int32_t RichText::GetCommonStyle() const {
  if (runs.empty()) return 0;
  // Starts with all four bits and removes those a run lacks: styles 3 and 1 leave 1.
  int32_t style = 0xF;
  for (const RichRun& run : runs) style &= run.style;
  return style;
}

std::string RichText::GetStyleText(int32_t style) {
  // Position i shows bit i, so style 5 (bold, underline) gives "2121".
  std::string text(4, '1');
  for (int i = 0; i < 4; ++i)
    if (style & (1 << i)) text[static_cast<size_t>(i)] = '2';
  return text;
}

std::string RichText::GetCommonFontName() const {
  if (empty()) return GetFontList().GetFontName(0);
  const int32_t font = GetCommonFont();
  return font < 0 ? std::string() : GetFontList().GetFontName(font);
}

std::string RichText::GetCommonStyleText() const {
  return GetStyleText(empty() ? 0 : GetCommonStyle());
}

const RichRun& RichText::RunOf(const RichChar& c) const {
  // Static, so the reference returned stays valid. One into the table lasts only until runs
  // changes.
  static const RichRun kDefaultRun{};
  return c.run >= 0 && static_cast<size_t>(c.run) < runs.size() ? runs[static_cast<size_t>(c.run)]
                                                                : kDefaultRun;
}

std::string RichText::GetPlainText() const {
  // Gathered before converting, since the two halves of a surrogate pair make one character only
  // together.
  std::u16string units;
  units.reserve(chars.size());
  for (const RichChar& c : chars) units.push_back(c.character);
  return platform::Utf16ToUtf8(units);
}

void RichText::SplitLines(std::vector<std::vector<RichChar>>& lines) const {
  lines.clear();
  std::vector<RichChar> line;
  for (const RichChar& c : chars) {
    if (c.character == kLineBreak) {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  // "a" and a break give one line, a break and "a" give two, the first of them empty.
  if (!line.empty()) lines.push_back(std::move(line));
}

void RichText::Compact() {
  while (chars.size() > 1 && IsWhiteSpace(chars.back().character)) chars.pop_back();
  // A new table is filled while RunOf still reads the old one. Characters on runs 2, 1, 0, with
  // runs 0 and 2 alike, end as 0, 1, 0 over two runs. An index outside the table gets the default
  // run as a real entry, and a text without characters loses its runs.
  std::vector<RichRun> used;
  for (RichChar& c : chars) {
    const RichRun run = RunOf(c);
    const auto found = std::find_if(used.begin(), used.end(),
                                    [&run](const RichRun& u) { return u.SameFormat(run); });
    if (found != used.end()) {
      c.run = static_cast<int32_t>(found - used.begin());
    } else {
      c.run = static_cast<int32_t>(used.size());
      used.push_back(run);
    }
  }
  runs = std::move(used);
  lineCount =
      1 + static_cast<int32_t>(std::count_if(chars.begin(), chars.end(), [](const RichChar& c) {
        return c.character == kLineBreak;
      }));
}

void RichText::ResizeChars(size_t n) {
  chars.resize(n, RichChar{0, 0});
  ReleaseLayout();
}

// ---- Serial forms -------------------------------------------------------------------------

std::vector<uint8_t> RichText::ToBytes() const {
  std::string out;
  PutInt(out, static_cast<uint32_t>(chars.size()));
  // A text without characters is just its zero count, so its runs, alignment and fitInkTop are not
  // stored. One character in an "Arial" run takes 55 bytes: 8 for the counts, 34 for the run, 5
  // for alignment and flag, 8 for the character.
  if (!chars.empty()) {
    PutInt(out, static_cast<uint32_t>(runs.size()));
    for (const RichRun& run : runs) {
      const std::u16string name = run.font < 0
                                      ? std::u16string()
                                      : platform::Utf8ToUtf16(GetFontList().GetFontName(run.font));
      PutInt(out, static_cast<uint32_t>(name.size()));
      for (char16_t unit : name) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
      }
      PutInt(out, static_cast<uint32_t>(run.style));
      for (float channel : run.color) PutFloat(out, channel);
    }
    PutInt(out, static_cast<uint32_t>(alignment));
    out.push_back(fitInkTop ? 1 : 0);
    for (const RichChar& c : chars) {
      out.push_back(static_cast<char>(c.character & 0xFF));
      out.push_back(static_cast<char>(c.character >> 8));
      out.push_back(0);
      out.push_back(0);
      PutInt(out, static_cast<uint32_t>(c.run));
    }
  }
  return {out.begin(), out.end()};
}

void RichText::Serialize(DataStream& stream) const {
  const std::vector<uint8_t> bytes = ToBytes();
  stream.Write(bytes.data(), bytes.size());
}

bool RichText::Deserialize(DataStream& stream) {
  Clear();
  const int32_t n = ReadInt(stream);
  if (n <= 0) return n == 0;
  const int32_t r = ReadInt(stream);
  // Counts no record of this size can hold are refused before anything is allocated.
  const uint64_t remaining = stream.Remaining();
  if (r < 0 || static_cast<uint64_t>(r) * kMinRunBytes > remaining ||
      static_cast<uint64_t>(n) * kRecordCharBytes > remaining) {
    LogError("Rich text record with %d characters and %d runs does not fit its %llu bytes", n, r,
             static_cast<unsigned long long>(remaining));
    return false;
  }
  runs.resize(static_cast<size_t>(r));
  for (RichRun& run : runs) {
    run = RichRun{0, 0, {0.0f, 0.0f, 0.0f, 1.0f}};
    if (!run.Read(stream)) {
      // Drops the runs read so far, so a refused record leaves an empty text.
      Clear();
      return false;
    }
  }
  alignment = ReadInt(stream);
  uint8_t fit = 0;
  stream.Read(&fit, 1);
  fitInkTop = fit == 1;
  std::vector<uint8_t> block(static_cast<size_t>(n) * kRecordCharBytes, 0);
  stream.Read(block.data(), block.size());
  chars.resize(static_cast<size_t>(n));
  bool outside = false;
  for (size_t i = 0; i < chars.size(); ++i) {
    const uint8_t* p = block.data() + i * kRecordCharBytes;
    chars[i].character = static_cast<char16_t>(p[0] | p[1] << 8);
    int32_t run = 0;
    std::memcpy(&run, p + 4, 4);
    // Run indices outside the table would break every user of the text: they take run 0.
    if (run < 0 || run >= r) {
      outside = true;
      run = 0;
    }
    chars[i].run = run;
  }
  if (outside) {
    LogWarning("Rich text characters refer to runs outside its %d runs", r);
    // With no runs in the record each index is outside, and run 0 has to exist for the characters
    // just sent there.
    if (runs.empty()) runs.push_back(RichRun{FallbackFont(), 0, {0.0f, 0.0f, 0.0f, 1.0f}});
  }
  return true;
}

std::string RichText::SaveToHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::vector<uint8_t> bytes = ToBytes();
  std::string text;
  text.reserve(16 + 2 * bytes.size());
  const auto putWord = [&](uint32_t word) {
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kDigits[(word >> shift) & 0xF]);
  };
  putWord(kHexMagic);
  putWord(static_cast<uint32_t>(bytes.size()));
  for (uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0xF]);
  }
  return text;
}

bool RichText::IsHexForm(std::string_view text) {
  // Cut to 16 characters so the size cannot take digits from the data. The data itself is not
  // looked at.
  const std::string_view header = text.substr(0, 16);
  size_t at = 0;
  uint32_t magic = 0;
  uint32_t size = 0;
  return ScanHex(header, at, 8, magic) && ScanHex(header, at, 8, size) && magic == kHexMagic;
}

void RichText::LoadFromHex(std::string_view text) {
  Clear();
  const std::string_view header = text.substr(0, 16);
  size_t at = 0;
  uint32_t magic = 0;
  uint32_t size = 0;
  if (!(ScanHex(header, at, 8, magic) && ScanHex(header, at, 8, size) && magic == kHexMagic)) {
    for (char16_t unit : platform::Utf8ToUtf16(text)) chars.push_back({unit, 0});
    RichRun& run = runs.emplace_back();
    run.font = FallbackFont();
    run.SetPackedColor(kBlack);
    fitInkTop = false;
    return;
  }
  // The length test guards the unsigned subtraction. Digits beyond the stated size are ignored.
  if (text.size() < 16 || (text.size() - 16) / 2 < size) {
    LogError("Rich text hex form of %u bytes is cut short", size);
    return;
  }
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigit(text[16 + 2 * i]);
    const int low = HexDigit(text[16 + 2 * i + 1]);
    if (high < 0 || low < 0) {
      LogError("Rich text hex form holds a character that is not a hex digit");
      return;
    }
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  // The answer can be dropped: Deserialize leaves the text empty when it refuses a record.
  Deserialize(stream);
}

void RichText::WriteToStream(PersistStream& stream) const {
  const std::vector<uint8_t> bytes = ToBytes();
  stream.WriteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool RichText::ReadFromStream(PersistStream& stream) {
  std::vector<uint8_t> bytes;
  const uint32_t size = stream.ReadBlob(bytes);
  Clear();
  if (size == 0) return false;
  MemStream memory;
  memory.Attach(static_cast<const void*>(bytes.data()), size, TextMode::kUtf16);
  // Damage goes to the stream, not into the answer, which says that a blob was there. An empty
  // text is stored as four bytes, so size 0 means no record.
  if (!Deserialize(memory)) stream.NoteDamage("rich text");
  return true;
}

// ---- Free functions ---------------------------------------------------------------------

int32_t StyleMaskFromText(std::string_view text) {
  // The inverse of GetStyleText: "2121" gives 5. A shorter text sets just the bits it reaches.
  int32_t bits = 0;
  for (size_t i = 0; i < text.size() && i < 4; ++i)
    if (text[i] == '2') bits |= 1 << i;
  return bits;
}

void MergeStyleText(std::string& style, std::string_view overrides) {
  if (overrides.size() != 4) return;
  if (style.size() != 4) style = "1111";
  // "2111" with the overrides "0200" becomes "2211".
  for (size_t i = 0; i < 4; ++i)
    if (overrides[i] != '0') style[i] = overrides[i];
}

int32_t GetRichCharsText(std::string& text, const RichChar* chars, size_t n) {
  std::u16string units;
  int32_t run = n > 0 ? chars[0].run : 0;
  for (size_t i = 0; i < n; ++i) {
    units.push_back(chars[i].character);
    // Once -1 it stays so, as a later index either differs from -1 or equals it. Indices are
    // compared, not formats: equal runs count as different until Compact merges them.
    if (chars[i].run != run) run = -1;
  }
  text = platform::Utf16ToUtf8(units);
  return run;
}

}  // namespace caldrix
