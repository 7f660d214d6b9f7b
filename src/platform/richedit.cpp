/*
 * Wraps a QTextEdit as a native control whose text and character formats are set and read by
 * UTF-16 position. Calls on RichEdit find the widget through EditOf; without one they leave no
 * document changed and give empty or zero results. Events go the other way: the widget's signals
 * and shortcuts end in Impl::Notify, which tells the parent unless settingContent is set. Loading
 * content and resizing the text set that flag around their document changes, so these are not
 * reported as edits.
 */
#include "platform/richedit.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

// Sets only the properties named in `parts`. Merging the result into existing text therefore
// leaves its other properties as they were, which ApplyFormat depends on.
QTextCharFormat ToQFormat(const RichCharFormat& format, unsigned parts) {
  QTextCharFormat q;
  if (parts & RichEdit::kFace) q.setFontFamilies(QStringList{ToQString(format.face)});
  if (parts & RichEdit::kBold) q.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
  if (parts & RichEdit::kItalic) q.setFontItalic(format.italic);
  if (parts & RichEdit::kUnderline) q.setFontUnderline(format.underline);
  if (parts & RichEdit::kStrikeOut) q.setFontStrikeOut(format.strikeOut);
  if (parts & RichEdit::kColor) q.setForeground(ToQColor(Color::FromColorRef(format.rgb)));
  return q;
}

// A format without a family of its own takes the default font's, and one without a foreground
// keeps the colour RichCharFormat starts with.
RichCharFormat FromQFormat(const QTextCharFormat& q, const QFont& defaultFont) {
  RichCharFormat format;
  const QStringList families = q.fontFamilies().toStringList();
  format.face = FromQString(families.isEmpty() ? defaultFont.family() : families.front());
  format.bold = q.fontWeight() >= QFont::DemiBold;
  format.italic = q.fontItalic();
  format.underline = q.fontUnderline();
  format.strikeOut = q.fontStrikeOut();
  if (q.hasProperty(QTextFormat::ForegroundBrush))
    format.rgb = FromQColor(q.foreground().color()).ToColorRef();
  return format;
}

}  // namespace

// State shared by the control and its widget. RichEdit owns it, so a point size set before Create
// is still there when content is loaded.
struct RichEdit::Impl {
  RichEdit* box = nullptr;
  // Set while the program changes the content itself: that is no user change.
  bool settingContent = false;
  // Zero means no size was set; SetContent then leaves the size to the document's default font.
  double pointSize = 0.0;
  Point menuPoint;

  void Notify(int code) {
    if (box && !settingContent) box->NotifyParent(code);
  }
};

namespace {

class RichEditWidget final : public detail::NativeWidget<QTextEdit> {
 public:
  // Keeps a reference to `impl`, which must outlive the widget's use of it.
  RichEditWidget(RichEdit* owner, RichEdit::Impl& impl) : NativeWidget(owner), impl_(impl) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    QObject::connect(this, &QTextEdit::textChanged, [this] {
      if (this->owner) impl_.Notify(RichEdit::kChanged);
    });
    // Caret moves and selection changes both arrive as kSelectionChanged, so one action may report
    // it twice; handlers must bear repeats.
    QObject::connect(this, &QTextEdit::cursorPositionChanged, [this] {
      if (this->owner) impl_.Notify(RichEdit::kSelectionChanged);
    });
    QObject::connect(this, &QTextEdit::selectionChanged, [this] {
      if (this->owner) impl_.Notify(RichEdit::kSelectionChanged);
    });
  }

  bool SetHostText(const QString& text) override {
    impl_.settingContent = true;
    setPlainText(text);
    impl_.settingContent = false;
    return true;
  }
  std::optional<QString> HostText() const override { return toPlainText(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The modifiers must be exactly Ctrl: Ctrl+Shift+B goes on to QTextEdit.
    if (owner && event->modifiers() == Qt::ControlModifier) {
      const unsigned part = event->key() == Qt::Key_B   ? RichEdit::kBold
                            : event->key() == Qt::Key_I ? RichEdit::kItalic
                            : event->key() == Qt::Key_U ? RichEdit::kUnderline
                                                        : 0u;
      if (part) {
        static_cast<RichEdit*>(owner)->ToggleEffect(part);
        return;
      }
    }
    QTextEdit::keyPressEvent(event);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (!owner) {
      QTextEdit::contextMenuEvent(event);
      return;
    }
    // Stored before the notification, so that the parent's handler can already read it through
    // ContextMenuPoint. The base class is not called, so Qt's own menu does not open.
    impl_.menuPoint = FromQPoint(event->globalPos());
    impl_.Notify(RichEdit::kContextMenu);
  }

 private:
  RichEdit::Impl& impl_;
};

RichEditWidget* EditOf(const RichEdit* box) { return dynamic_cast<RichEditWidget*>(WidgetOf(box)); }

}  // namespace

RichEdit::RichEdit() : impl_(std::make_unique<Impl>()) { impl_->box = this; }

// Destroy runs here because members go only after this body: impl_, which the widget refers to,
// still exists during the call.
RichEdit::~RichEdit() { Destroy(); }

bool RichEdit::Create(Wnd* parent, const Rect& rect, unsigned flags, int id) {
  return WndDispatch::CreateNative(*this, new RichEditWidget(this, *impl_), parent, rect, flags,
                                   id);
}

// `formats` holds one entry per UTF-16 unit of `text`, line breaks included. When it is shorter,
// its last entry serves the rest; when it is empty, only the display size is applied.
void RichEdit::SetContent(std::u16string_view text, const std::vector<RichCharFormat>& formats) {
  RichEditWidget* edit = EditOf(this);
  if (!edit) return;
  QTextDocument* document = edit->document();
  impl_->settingContent = true;
  // Turning undo off also empties the history, so the user can undo neither the load nor anything
  // before it.
  document->setUndoRedoEnabled(false);
  document->clear();
  QTextCursor cursor(document);
  const auto formatOf = [&](size_t i) {
    QTextCharFormat q;
    // With three formats, unit 7 uses formats[2].
    if (!formats.empty()) q = ToQFormat(formats[std::min(i, formats.size() - 1)], ~0u);
    if (impl_->pointSize > 0.0) q.setFontPointSize(impl_->pointSize);
    return q;
  };
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == u'\n') {
      cursor.insertBlock(cursor.blockFormat(), formatOf(at));
      ++at;
      continue;
    }
    // Characters of one format go in together, so surrogate pairs stay whole.
    size_t end = at + 1;
    // The size test comes first, so `formats` is not read past its end. For "ab\ncd" with formats
    // A and B, the loop inserts "a" in A, "b" in B, a new block, then "cd" together in B.
    while (end < text.size() && text[end] != u'\n' &&
           (formats.size() <= end || formats[end] == formats[at]))
      ++end;
    cursor.insertText(
        QString(reinterpret_cast<const QChar*>(text.data() + at), static_cast<qsizetype>(end - at)),
        formatOf(at));
    at = end;
  }
  document->setUndoRedoEnabled(true);
  if (!text.empty()) {
    QTextCursor first(document);
    first.setPosition(0);
    edit->setTextCursor(first);
    // Must follow setTextCursor, since moving the caret resets the typing format. Text typed at
    // the start then matches the first character.
    edit->setCurrentCharFormat(formatOf(0));
  }
  impl_->settingContent = false;
}

std::u16string RichEdit::Text16() const {
  const RichEditWidget* edit = EditOf(this);
  if (!edit) return {};
  QString text = edit->toPlainText();
  std::u16string out(reinterpret_cast<const char16_t*>(text.utf16()),
                     static_cast<size_t>(text.size()));
  // A line break inside a paragraph reads as a paragraph break.
  for (char16_t& c : out)
    if (c == 0x2028 || c == 0x2029) c = u'\n';
  return out;
}

// Qt counts the separator that ends the last paragraph, so an empty document has a count of 1 and
// a length of 0.
int RichEdit::Length() const {
  const RichEditWidget* edit = EditOf(this);
  return edit ? std::max(edit->document()->characterCount() - 1, 0) : 0;
}

RichCharFormat RichEdit::FormatAt(int position) const {
  const RichEditWidget* edit = EditOf(this);
  if (!edit) return {};
  QTextCursor cursor(edit->document());
  // A cursor reports the format of the character before it, so character 0 is read from cursor
  // position 1. The clamp makes a position at or past the end read the last character.
  cursor.setPosition(std::clamp(position + 1, 0, Length()));
  return FromQFormat(cursor.charFormat(), edit->document()->defaultFont());
}

void RichEdit::SetSelection(int start, int end) {
  RichEditWidget* edit = EditOf(this);
  if (!edit) return;
  const int length = Length();
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(std::clamp(start, 0, length));
  // The first setPosition put the anchor down; this one moves only the caret. A negative end means
  // the end of the text, so (0, -1) selects everything.
  cursor.setPosition(end < 0 ? length : std::clamp(end, 0, length), QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
}

std::pair<int, int> RichEdit::Selection() const {
  const RichEditWidget* edit = EditOf(this);
  if (!edit) return {0, 0};
  const QTextCursor cursor = edit->textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd()};
}

// Without a selection this is the format the next typed character gets. Otherwise the first
// character that is not a break supplies the format and each later one is compared with it; a flag
// that turns false stays false. A selection of breaks alone returns the result as constructed.
RichSelectionFormat RichEdit::SelectionFormat() const {
  RichSelectionFormat result;
  const RichEditWidget* edit = EditOf(this);
  if (!edit) return result;
  const auto [start, end] = Selection();
  if (start == end) {
    result.format = FromQFormat(edit->currentCharFormat(), edit->document()->defaultFont());
    return result;
  }
  const std::u16string text = Text16();
  bool first = true;
  for (int i = start; i < end; ++i) {
    // Paragraph breaks carry no visible format.
    if (static_cast<size_t>(i) < text.size() && text[static_cast<size_t>(i)] == u'\n') continue;
    const RichCharFormat f = FormatAt(i);
    if (first) {
      result.format = f;
      first = false;
      continue;
    }
    result.sameFace = result.sameFace && f.face == result.format.face;
    result.sameBold = result.sameBold && f.bold == result.format.bold;
    result.sameItalic = result.sameItalic && f.italic == result.format.italic;
    result.sameUnderline = result.sameUnderline && f.underline == result.format.underline;
    result.sameStrikeOut = result.sameStrikeOut && f.strikeOut == result.format.strikeOut;
    result.sameColor = result.sameColor && f.rgb == result.format.rgb;
  }
  return result;
}

void RichEdit::ApplyFormat(const RichCharFormat& format, unsigned parts) {
  RichEditWidget* edit = EditOf(this);
  if (!edit) return;
  // With a selection this reformats it; without one it changes only the typing format. That alters
  // no text, so kChanged is sent explicitly below.
  edit->mergeCurrentCharFormat(ToQFormat(format, parts));
  impl_->Notify(kChanged);
}

// A mixed selection is switched on first: if only some of it is bold, sameBold is false and all
// becomes bold; a second call finds it all bold and clears it. `part` must be a single effect, as
// combined bits reach the default case and do nothing.
void RichEdit::ToggleEffect(unsigned part) {
  const RichSelectionFormat selection = SelectionFormat();
  RichCharFormat format = selection.format;
  switch (part) {
    case kBold:
      format.bold = !(selection.sameBold && format.bold);
      break;
    case kItalic:
      format.italic = !(selection.sameItalic && format.italic);
      break;
    case kUnderline:
      format.underline = !(selection.sameUnderline && format.underline);
      break;
    case kStrikeOut:
      format.strikeOut = !(selection.sameStrikeOut && format.strikeOut);
      break;
    default:
      return;
  }
  ApplyFormat(format, part);
  // The caret has not moved, so the parent is told here that the format at the selection may
  // differ.
  impl_->Notify(kSelectionChanged);
}

void RichEdit::ReplaceSelection(std::u16string_view text) {
  RichEditWidget* edit = EditOf(this);
  if (!edit) return;
  // Inserting through a cursor with a selection replaces it, and empty text deletes it.
  // settingContent is not set, so the parent hears of the change.
  edit->textCursor().insertText(
      QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size())));
}

bool RichEdit::CanUndo() const {
  const RichEditWidget* edit = EditOf(this);
  return edit && edit->document()->isUndoAvailable();
}

void RichEdit::ClearUndo() {
  if (RichEditWidget* edit = EditOf(this)) edit->document()->clearUndoRedoStacks();
}

bool RichEdit::CanPaste() const {
  const RichEditWidget* edit = EditOf(this);
  return edit && edit->canPaste();
}

bool RichEdit::HasSelection() const {
  const RichEditWidget* edit = EditOf(this);
  return edit && edit->textCursor().hasSelection();
}

void RichEdit::Undo() {
  if (RichEditWidget* edit = EditOf(this)) edit->undo();
}

void RichEdit::Copy() {
  if (RichEditWidget* edit = EditOf(this)) edit->copy();
}

void RichEdit::Cut() {
  if (RichEditWidget* edit = EditOf(this)) edit->cut();
}

void RichEdit::Paste() {
  if (RichEditWidget* edit = EditOf(this)) edit->paste();
}

Point RichEdit::ContextMenuPoint() const { return impl_->menuPoint; }

// Applies to every paragraph, whatever is selected: 1 centres, 2 aligns right, any other value
// aligns left. Merging leaves the other paragraph settings alone.
void RichEdit::SetAlignment(int alignment) {
  RichEditWidget* edit = EditOf(this);
  if (!edit) return;
  const Qt::Alignment flag = alignment == 1   ? Qt::AlignHCenter
                             : alignment == 2 ? Qt::AlignRight
                                              : Qt::AlignLeft;
  QTextCursor all(edit->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setAlignment(flag);
  all.mergeBlockFormat(block);
  impl_->Notify(kChanged);
}

int RichEdit::Alignment() const {
  const RichEditWidget* edit = EditOf(this);
  if (!edit) return 0;
  QTextCursor cursor(edit->document());
  // Paragraphs can differ, so the one holding the end of the selection answers. Anything neither
  // right nor centred reads as 0.
  cursor.setPosition(Selection().second);
  const Qt::Alignment flag = cursor.blockFormat().alignment();
  if (flag & Qt::AlignRight) return 2;
  if (flag & Qt::AlignHCenter) return 1;
  return 0;
}

void RichEdit::SetDisplayPointSize(double points) {
  // Kept even when there is no widget yet, for SetContent to use later.
  impl_->pointSize = points;
  RichEditWidget* edit = EditOf(this);
  if (!edit) return;
  QTextCursor all(edit->document());
  all.select(QTextCursor::Document);
  QTextCharFormat size;
  size.setFontPointSize(points);
  impl_->settingContent = true;
  all.mergeCharFormat(size);
  impl_->settingContent = false;
  // Merging into the document does not cover text still to be typed, so the typing format gets the
  // size too.
  QTextCharFormat typing = edit->currentCharFormat();
  typing.setFontPointSize(points);
  edit->setCurrentCharFormat(typing);
}

void RichEdit::SetBackground(Color color) {
  RichEditWidget* edit = EditOf(this);
  if (!edit) return;
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, ToQColor(color));
  edit->setPalette(palette);
}

}  // namespace caldrix::platform
