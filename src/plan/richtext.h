#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class DataStream;
class PersistStream;
class RenderPass;
struct Point2;
struct RichTextLayout;
namespace platform {
class RichEdit;
}

// One character of a formatted text: a UTF-16 code unit (a line break is 10) and the index of
// its formatting run in the owning text's run table.
struct RichChar {
  char16_t character = 0;
  int32_t run = 0;

  bool operator==(const RichChar&) const = default;
};

// One formatting run: a font-list position (-1: none), style bits and a colour as four
// floats (red, green, blue, alpha, each 0..1).
struct RichRun {
  static constexpr int32_t kBold = 1;
  static constexpr int32_t kItalic = 2;
  static constexpr int32_t kUnderline = 4;
  static constexpr int32_t kStrikeOut = 8;

  int32_t font = -1;
  int32_t style = 0;
  float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};

  // Same font, style bits and all four colour floats exactly equal.
  bool SameFormat(const RichRun& other) const;
  // The colour packed with red in the low byte and alpha in the top byte.
  uint32_t PackedColor() const;
  void SetPackedColor(uint32_t packed);
  // The style bits of records that kept one style number for the whole text: 1 italic,
  // 2 bold, 3 both; any other number is plain.
  static int32_t StyleOfNumber(uint32_t number);
  // Reads one run record of the binary form (name length, UTF-16LE face name, style, four
  // colour floats) and maps the face name to the font list (the fallback face when it is
  // not installed). False for a negative name length, which stops the reading.
  bool Read(DataStream& stream);
};

// A colour byte as a float (b x 0.003921569) and back (trunc(f x 255) in floats, clamped to
// 255; a negative or invalid product gives 255). Every byte 0..255 comes back unchanged.
float ColorByteToFloat(uint32_t byte);
uint32_t ColorFloatToByte(float value);

// The program's formatted text: UTF-16 characters each tied to one formatting run (font,
// bold, italic, underline, strike-out, colour) and one alignment for the whole text. Every
// user-styled text is one: the 3D text, and later the plan's texts, labels and dimensions.
// Colours that cross this interface are packed with red in the low byte and alpha in the top
// byte (opaque black is 0xFF000000).
//
// It has two serial forms: a binary record (a blob in design files) and its hex text (in
// property values and dialogs), "%08X%08X" of the magic 0x12342211 and the record's size,
// then each byte as "%02X". Runs refer to the font list by position; the serial forms store
// the face name instead, so a text survives another machine's fonts. UI thread only.
class RichText {
 public:
  static constexpr uint32_t kHexMagic = 0x12342211u;
  static constexpr uint32_t kBlack = 0xFF000000u;

  RichText() = default;

  int32_t count() const { return static_cast<int32_t>(chars.size()); }
  bool empty() const { return chars.empty(); }

  // No characters, no runs, left alignment, the extents of an empty text; fitInkTop stays.
  void Clear();
  // One run of plain `text` (UTF-8) in the given format; an empty text keeps that one run.
  // A text in the hex form replaces the whole content instead (its alignment, runs and, when
  // it holds characters, its fitInkTop win over the arguments).
  void SetPlainText(std::string_view text, int32_t font, int32_t style, int32_t alignment,
                    uint32_t color, bool fitInkTop = false);
  // An independent copy of `other` (characters, runs, alignment, fitInkTop).
  void CopyFrom(const RichText& other);
  // Replaces every occurrence of `search` by `replacement` (UTF-8), the new characters in the
  // run of the first replaced one; inserted text is not scanned again. An empty search never
  // matches.
  void ReplaceText(std::string_view search, std::string_view replacement);
  // Set one attribute on every run; nothing for a text without characters.
  void SetFont(int32_t font);
  void SetColor(uint32_t packed);
  // Per position (bold, italic, underline, strike-out): '2' sets, '0' or below keeps, any
  // other character clears. Needs exactly four characters.
  void SetStyleFromText(std::string_view text);
  // The colour all runs share; 0 when they differ, opaque black without characters.
  uint32_t GetColor() const;
  // The font all runs share (-1 when they differ or there are none).
  int32_t GetCommonFont() const;
  // The style bits all runs share.
  int32_t GetCommonStyle() const;
  // "2" for a set bit, "1" for a clear one: bold, italic, underline, strike-out.
  static std::string GetStyleText(int32_t style);
  // The face name all runs share, as a font row shows it: empty when they differ, the font
  // list's first face for a text without characters.
  std::string GetCommonFontName() const;
  // The style text of the bits all runs share; "1111" (none) without characters.
  std::string GetCommonStyleText() const;

  // The run of `c`; a default run (regular, opaque black, font -1) for a character whose run
  // is not in the table.
  const RichRun& RunOf(const RichChar& c) const;

  // The characters as UTF-8.
  std::string GetPlainText() const;
  // The lines, split at line breaks (not kept); a final empty line is left out.
  void SplitLines(std::vector<std::vector<RichChar>>& lines) const;
  // Drops trailing white space (never the first character), merges equal runs and drops
  // unused ones (runs renumbered in order of first use), recounts the lines.
  void Compact();
  // New entries are character 0 in run 0.
  void ResizeChars(size_t n);

  // The binary record. Deserialize answers false when a run record is invalid (a negative
  // name length); a stream that ends early reads as zeros.
  void Serialize(DataStream& stream) const;
  bool Deserialize(DataStream& stream);
  std::vector<uint8_t> ToBytes() const;

  // The hex form. LoadFromHex takes a text that is not a complete hex form as plain text: one
  // black, regular, left-aligned run in the fallback face. A hex form whose bytes are cut
  // short or not hex digits reads as an empty text.
  std::string SaveToHex() const;
  void LoadFromHex(std::string_view text);
  // Whether `text` starts with the header of the hex form.
  static bool IsHexForm(std::string_view text);

  // The record as one blob of a design file ("NumBytes", "UCNumBytes", "Data%d").
  void WriteToStream(PersistStream& stream) const;
  // A missing blob gives an empty text with no runs; answers whether a blob was read.
  bool ReadFromStream(PersistStream& stream);

  // ---- Layout and drawing ------------------------------------------------------------------
  // The depth that sends a text to the interface text shader even in a plan pass.
  static constexpr float kUiTextDepth = -1e7f;
  // The depth of interface text items, and the one plan texts sort at over everything else.
  static constexpr float kOverlayDepth = -9999999.0f;

  // Lays the text out for `pass` (the current pass when null) with `lineSpacing` line heights
  // from one line's top to the next: trims and merges its runs first (Compact), then measures
  // it, fills the extents (width and height in text units, at least 0.1 each) and keeps the
  // layout keyed by line spacing, opacity, grey state and the pass's render-target serial. A
  // text without characters keeps no layout and gets extents 0.1 x 0.1.
  void BuildGlyphRuns(const RenderPass* pass, float lineSpacing, float opacity, bool grey);
  // Queues the text in the current pass: the top left of its box lands on `position` (pass
  // pixels), one text unit is `scale` pixels, the whole turned by `angle` radians about
  // `position` (clockwise as seen for a positive angle). Lays the text out again when its
  // layout was dropped or was made for another line spacing, opacity, grey state or render
  // target. In a plan pass with any depth but kUiTextDepth the text is plan text sorted at
  // `depth`; otherwise it is interface text over the view. Nothing without characters.
  void Draw(const Point2& position, float scale, float angle, float lineSpacing, float opacity,
            float depth);
  // Measures the text line by line, as a plan exporter would take it: there is none in this
  // program, so nothing is handed on. Drops the layout.
  void ExportLines(float size, float angle, float lineSpacing);
  // The cached layout, or none.
  const RichTextLayout* Layout() const { return layout_.get(); }
  bool HasLayout() const { return layout_ != nullptr; }
  void ReleaseLayout() { layout_.reset(); }
  // Deletes every run (and the layout that refers to them).
  void ReleaseRuns();
  // Sets the alignment; a change drops the layout.
  void SetAlignment(int32_t value);
  // How many layouts this text has built (for the cache's tests and benchmarks).
  uint32_t layoutBuilds() const { return layoutBuilds_; }

  // Puts the text into `edit` (characters, each run's face, effects and opaque colour, the
  // alignment); a text without characters leaves `edit` as it is.
  void WriteToRichEdit(platform::RichEdit& edit) const;
  // Reads the text back from `edit`: one run per distinct face, effects and colour (always
  // opaque), the alignment of its last paragraph. Sizes and other formatting are dropped.
  void ReadFromRichEdit(platform::RichEdit& edit);

  // ---- Fields ---------------------------------------------------------------------------
  std::vector<RichChar> chars;
  std::vector<RichRun> runs;
  int32_t alignment = 0;  // 0 left, 1 centre, 2 right
  int32_t lineCount = 1;
  // True: the text's box starts at the ink top of its first line, else at its line top.
  bool fitInkTop = false;
  // Layout results (text units), kept for the drawing code.
  float layoutScale = 1.0f;
  float inkLeft = 0.0f;
  float inkTop = 0.0f;
  float width = 0.1f;
  float height = 0.1f;
  // The key of the cached layout.
  float layoutLineSpacing = 1.0f;
  float layoutOpacity = 1.0f;
  uint32_t layoutTargetSerial = 0;
  bool layoutGrey = false;

 private:
  // Shared with the items queued from it, so a text may change while they wait for the frame.
  std::shared_ptr<const RichTextLayout> layout_;
  uint32_t layoutBuilds_ = 0;
};

// The style bits set in a style text ('2' at position i sets bit i).
int32_t StyleMaskFromText(std::string_view text);
// The style text `style` with every override character other than '0' put in its place; a
// style text that is not four characters long first becomes "1111". Nothing changes when the
// overrides are not four characters long.
void MergeStyleText(std::string& style, std::string_view overrides);
// The first `n` characters as UTF-8 in `text`; answers the run all of them share, -1 when they
// differ, 0 for n = 0.
int32_t GetRichCharsText(std::string& text, const RichChar* chars, size_t n);

}  // namespace caldrix
