/*
 * Turns a RichText into property rows and back. PutRichTextRows builds the rows, GetRichTextRow
 * answers one of them by id as a string, and SetRichTextRow parses such a string into the text. A
 * whole-text format replaces what the runs held separately, so reading one stores the full hex
 * form in the PropExtra, and setting one with that PropExtra loads it again.
 */
#include "plan/richtextrows.h"

#include "foundation/math/colorbytes.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "objects/prop.h"
#include "plan/richtext.h"
#include "plan/uirtext.h"

namespace caldrix {

namespace {

constexpr uint32_t kRichTextGroupText = 6229;
constexpr uint32_t kRichTextCaption = 6398;
constexpr uint32_t kRichTextStyleCaption = 6403;
constexpr uint32_t kRichTextStyleItems = 10145;
constexpr uint32_t kRichTextAlignCaption = 6399;
constexpr uint32_t kRichTextAlignItems = 6400;

bool IsWholeTextFormat(const RichTextRowIds& ids, int32_t id) {
  return id == ids.font || id == ids.align || id == ids.style || id == ids.color;
}

}  // namespace

void PutRichTextRows(std::vector<Prop>& props, const RichTextRowIds& ids, const RichText& text,
                     const std::string& textValue, const char* owner) {
  PutProp(props, Prop(ids.group, GetResString(kRichTextGroupText), Prop::kGroup, "1", owner));
  PutProp(props,
          Prop(ids.text, textValue, UIRText::kType, GetResString(kRichTextCaption), "1", "0"));
  PutProp(props, Prop(ids.font, text.GetCommonFontName(), Prop::kFontList));
  PutProp(props,
          Prop(ids.style, text.GetCommonStyleText(), Prop::kFontStyle,
               GetResString(kRichTextStyleCaption) + "," + GetResString(kRichTextStyleItems)));
  PutProp(props, Prop(ids.align, std::to_string(text.alignment), Prop::kTextAlign,
                      GetResString(kRichTextAlignCaption) + "," + GetResString(kRichTextAlignItems),
                      {}, "0"));
}

bool GetRichTextRow(const RichText& text, const RichTextRowIds& ids, int32_t id, std::string& value,
                    PropExtra* extra) {
  if (id == ids.text) {
    value = text.SaveToHex();
  } else if (id == ids.font) {
    value = text.GetCommonFontName();
  } else if (id == ids.align) {
    value = std::to_string(text.alignment);
  } else if (id == ids.style) {
    value = text.GetCommonStyleText();
  } else if (id == ids.color) {
    // The text keeps red in the low byte and the row keeps blue there: pure red is 0x0000FF in the
    // low 24 bits of one and 0xFF0000 in the other. SetRichTextRow swaps back.
    value = std::to_string(SwapRedBlue(text.GetColor()));
  } else {
    return false;
  }
  // One common value cannot describe runs that differ, so the hex form goes along. Slot 0 is the
  // one RestoreWholeTextFormat reads.
  if (extra && IsWholeTextFormat(ids, id)) extra->SetText(text.SaveToHex(), 0);
  return true;
}

bool SetRichTextRow(RichText& text, const RichTextRowIds& ids, int32_t id, const std::string& value,
                    const PropExtra* extra) {
  if (id == ids.text) {
    text.LoadFromHex(value);
    return true;
  }
  if (id == ids.font) {
    text.SetFont(GetFontList().FindFontWithFallback(value));
  } else if (id == ids.style) {
    text.SetStyleFromText(value);
  } else if (id == ids.color) {
    text.SetColor(SwapRedBlue(static_cast<uint32_t>(ParseCInteger(value))));
  } else {
    return false;
  }
  // Must follow the setters above: a form saved in `extra` replaces the whole text, including the
  // value just set. Without one the new format stays.
  RestoreWholeTextFormat(text, extra);
  return true;
}

void RestoreWholeTextFormat(RichText& text, const PropExtra* extra) {
  if (!extra) return;
  const std::string saved = extra->GetText(0);
  if (!saved.empty()) text.LoadFromHex(saved);
}

}  // namespace caldrix
