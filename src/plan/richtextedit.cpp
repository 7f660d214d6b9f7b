// The formatted text's exchange with the rich edit box of its editor.
#include <algorithm>

#include "foundation/text/fontlist.h"
#include "plan/richtext.h"
#include "platform/richedit.h"

namespace caldrix {

namespace {

platform::RichCharFormat ToCharFormat(const RichRun& run) {
  platform::RichCharFormat format;
  format.face = run.font < 0 ? std::string() : GetFontList().GetFontName(run.font);
  format.bold = (run.style & RichRun::kBold) != 0;
  format.italic = (run.style & RichRun::kItalic) != 0;
  format.underline = (run.style & RichRun::kUnderline) != 0;
  format.strikeOut = (run.style & RichRun::kStrikeOut) != 0;
  // The edit box gets no alpha, so a translucent run comes back from ReadFromRichEdit opaque.
  format.rgb = run.PackedColor() & 0xFFFFFF;
  return format;
}

}  // namespace

void RichText::WriteToRichEdit(platform::RichEdit& edit) const {
  if (chars.empty()) return;
  std::u16string units;
  std::vector<platform::RichCharFormat> formats;
  units.reserve(chars.size());
  formats.reserve(chars.size());
  for (const RichChar& c : chars) {
    units.push_back(c.character);
    // One format for each code unit, in step with `units`. RunOf covers characters whose index is
    // outside the table.
    formats.push_back(ToCharFormat(RunOf(c)));
  }
  edit.SetContent(units, formats);
  edit.SetAlignment(alignment);
}

void RichText::ReadFromRichEdit(platform::RichEdit& edit) {
  Clear();
  const std::u16string units = edit.Text16();
  chars.resize(units.size());
  for (size_t j = 0; j < units.size(); ++j) {
    // A paragraph break keeps the run of the character before it.
    if (units[j] == u'\n' && j > 0) {
      // The break's own format is not asked for, so it adds no run. A break at position 0 has no
      // predecessor and takes the path below.
      chars[j] = {units[j], chars[j - 1].run};
      continue;
    }
    const platform::RichCharFormat format = edit.FormatAt(static_cast<int>(j));
    RichRun run;
    run.font = GetFontList().FindFontWithFallback(format.face);
    run.style = (format.bold ? RichRun::kBold : 0) | (format.italic ? RichRun::kItalic : 0) |
                (format.underline ? RichRun::kUnderline : 0) |
                (format.strikeOut ? RichRun::kStrikeOut : 0);
    run.SetPackedColor((format.rgb & 0xFFFFFF) | 0xFF000000u);
    const auto found = std::find_if(runs.begin(), runs.end(),
                                    [&run](const RichRun& r) { return r.SameFormat(run); });
    // Taken before push_back, which may invalidate `found`. When nothing matched it equals the old
    // size, the place the new run gets.
    const size_t index = static_cast<size_t>(found - runs.begin());
    if (found == runs.end()) runs.push_back(run);
    chars[j] = {units[j], static_cast<int32_t>(index)};
  }
  // Line ends of other systems become line feeds.
  std::vector<RichChar> cleaned;
  // Done after the formats are read, because FormatAt takes positions in the box's own text. The
  // units a, 13, 10, b become a, 10, b; a lone 13 or 11 turns into 10.
  cleaned.reserve(chars.size());
  for (size_t j = 0; j < chars.size(); ++j) {
    RichChar c = chars[j];
    if (c.character == 13 && j + 1 < chars.size() && chars[j + 1].character == 10) continue;
    if (c.character == 13 || c.character == 11) c.character = 10;
    cleaned.push_back(c);
  }
  chars = std::move(cleaned);
  // The caret goes to the end so that the alignment read next is the last paragraph's; the earlier
  // selection is not restored.
  edit.SetSelection(edit.Length(), edit.Length());
  alignment = edit.Alignment();
}

}  // namespace caldrix
