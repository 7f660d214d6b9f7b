#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix {

class PropExtra;
class RichText;
struct Prop;

// A text kind's row ids of its rich text: the group heading, the text, its whole-text font,
// style and alignment, and its colour.
struct RichTextRowIds {
  int32_t group, text, font, style, align, color;
};

// Puts the group heading (named by `owner`), the text row (`textValue`: the plain text in a
// template, the hex form otherwise; the editor may align the text and refuses an empty one)
// and the font, style and alignment rows.
void PutRichTextRows(std::vector<Prop>& props, const RichTextRowIds& ids, const RichText& text,
                     const std::string& textValue, const char* owner);
// The value of the text, font, style, alignment or colour row (the colour with blue in the low
// byte); reading a whole-text format row keeps the formatted text in `extra`. False for every
// other row.
bool GetRichTextRow(const RichText& text, const RichTextRowIds& ids, int32_t id, std::string& value,
                    PropExtra* extra);
// Sets the text, font, style or colour row; false for every other row (the alignment is the
// kind's: it calls RestoreWholeTextFormat itself).
bool SetRichTextRow(RichText& text, const RichTextRowIds& ids, int32_t id, const std::string& value,
                    const PropExtra* extra);
// After a whole-text format row is set: an undo's `extra` brings every run's own format back.
void RestoreWholeTextFormat(RichText& text, const PropExtra* extra);

}  // namespace caldrix
