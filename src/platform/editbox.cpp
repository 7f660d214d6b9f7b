/*
 * Wraps a Qt line edit or plain text edit, chosen in Create, behind one interface. Both widgets
 * hold a reference to the box's Impl, where filters, limit and focus state live; their event
 * handlers consult it, let Qt act, then report to the parent through Notify. Changes made by the
 * program run with settingText raised, so that they are not reported as the user's. Filters and
 * the limit are stored in Impl and may be set before Create, while colours and read-only go
 * straight to the widget and need it to exist.
 */
#include "platform/editbox.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

// The same figure as QLineEdit's own default maximum length; QPlainTextEdit has no limit of its
// own, so EditText enforces this one by hand.
constexpr int kDefaultLimit = 32767;

// Character (code point) positions and the toolkit's UTF-16 ones.
int ToUtf16Index(const QString& text, int characters) {
  // A surrogate pair advances the index by two. In a text of "a", an emoji and "b" (four units), 2
  // characters give index 3. A count beyond the text stops at its size, a negative one gives 0.
  int index = 0;
  for (int c = 0; c < characters && index < text.size(); ++c)
    index += text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
  return index;
}

int ToCharacterIndex(const QString& text, int utf16) {
  // The way back: in the same four-unit text, index 3 gives 2 characters. An index between the
  // halves of a pair counts the whole pair, so 2 gives 2 as well.
  int characters = 0;
  for (int index = 0; index < utf16 && index < text.size(); ++characters)
    index += text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
  return characters;
}

}  // namespace

struct EditBox::Impl {
  // Set by EditBox's constructor; Select finds the widget through it and Notify the parent.
  EditBox* box = nullptr;
  bool multiLine = false;
  // Counted in UTF-16 units, as it is compared with QString sizes, whereas the selection positions
  // given to Select are code points.
  int limit = kDefaultLimit;
  std::function<bool(char32_t)> charFilter;
  std::function<std::string(std::string_view)> pasteFilter;
  // Set while the program changes the text itself: that is no user change.
  bool settingText = false;
  bool selectAllOnClickFocus = false;
  // The toolkit gives the focus before it delivers the press that took it: set from that
  // focus until the press has been handled.
  bool focusFromPress = false;
  // A selection set while the box does not have the focus: kept and shown once it has it, as
  // the page's number boxes each select their text when set, and all of them drawn selected
  // at once would read as one selection across the page.
  std::optional<std::pair<int, int>> heldSelection;

  // False when the filter drops one of the key's characters.
  bool PassesFilter(const QKeyEvent& key) const {
    if (!charFilter) return true;
    // Decoded to UTF-32 so that the filter sees a character outside the basic plane whole, not as
    // two surrogates. Keys without text, such as the arrows, have nothing to test and pass.
    for (char32_t c : key.text().toUcs4())
      if (!charFilter(c)) return false;
    return true;
  }

  // The paste as the program wants it: the filtered clipboard text in place of the
  // selection, the whole cut to the limit. Returns the new text and the caret.
  std::pair<QString, int> Pasted(const QString& text, int selStart, int selEnd) const {
    // pasteFilter is called without a test here, and calling an empty std::function throws, so
    // callers check it first. The selection bounds are UTF-16 offsets, as the widgets report them.
    const QString clip = QGuiApplication::clipboard()->text();
    const QString inserted = ToQString(pasteFilter(FromQString(clip)));
    QString result = text.left(selStart) + inserted + text.mid(selEnd);
    // The cut falls on the end of the whole text, not on the pasted part. With limit 5, "abcd"
    // with "b" selected and "XYZ" inserted becomes "aXYZcd", then "aXYZc", the caret at 4. The
    // caret is held within the result in case the cut reached into the insertion.
    if (result.size() > limit) result.truncate(limit);
    return {result, std::min<int>(selStart + inserted.size(), result.size())};
  }

  // Selects from `start` to `end` (characters; -1 for the end), the caret at `end`.
  void Select(int start, int end);
  void ShowHeldSelection() {
    if (!heldSelection) return;
    // Copied out before the reset, which ends the life of the stored pair.
    const auto [start, end] = *heldSelection;
    heldSelection.reset();
    Select(start, end);
  }

  void Notify(int code) {
    if (box) box->NotifyParent(code);
  }
};

namespace {

class EditLine final : public detail::NativeWidget<QLineEdit> {
 public:
  EditLine(EditBox* owner, EditBox::Impl& impl) : NativeWidget(owner), impl_(impl) {
    // QLineEdit applies this limit itself to typed and set text, so this class needs no
    // counterpart to EditText::Limit.
    setMaxLength(impl.limit);
    // Dropped text would pass around the paste filter.
    setAcceptDrops(false);
    // Qt emits textEdited for the user's edits but not for setText, which is why Paste has to
    // notify by itself. `this->owner` is the member as it stands when the signal comes; the bare
    // name would mean the constructor's parameter.
    QObject::connect(this, &QLineEdit::textEdited, [this] {
      if (this->owner && !impl_.settingText) impl_.Notify(EditBox::kChanged);
    });
  }

  bool SetHostText(const QString& text) override {
    // A held selection was meant for the text now being replaced.
    impl_.heldSelection.reset();
    impl_.settingText = true;
    setText(text);
    impl_.settingText = false;
    return true;
  }
  std::optional<QString> HostText() const override { return text(); }

  void Paste() {
    // Replacing the text through setText bypasses Qt's own read-only check, so it is made here.
    if (isReadOnly()) return;
    int start = selectionStart();
    int end = selectionEnd();
    // Without a selection Qt reports -1; the caret then stands for an empty range and the paste is
    // a plain insertion.
    if (start < 0) start = end = cursorPosition();
    const auto [result, caret] = impl_.Pasted(text(), start, end);
    impl_.settingText = true;
    setText(result);
    // setText leaves the caret at the end of the text, so it is moved to just behind the
    // insertion.
    setCursorPosition(caret);
    impl_.settingText = false;
    impl_.Notify(EditBox::kChanged);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Tested before the character filter, which could otherwise drop the shortcut for the control
    // character it may carry.
    if (owner && impl_.pasteFilter && event->matches(QKeySequence::Paste)) {
      Paste();
      return;
    }
    if (owner && !impl_.PassesFilter(*event)) return;
    QLineEdit::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Qt handles the press first, as placing the caret would undo a selection made before it. The
    // flag is then cleared whatever the button, so the next click in the focused box counts as an
    // ordinary one.
    QLineEdit::mousePressEvent(event);
    if (!owner) return;
    const bool tookFocus = std::exchange(impl_.focusFromPress, false);
    if (tookFocus && impl_.selectAllOnClickFocus && event->button() == Qt::LeftButton) selectAll();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The X selection's middle-button paste would pass around the paste filter.
    if (owner && impl_.pasteFilter && event->button() == Qt::MiddleButton) return;
    QLineEdit::mouseReleaseEvent(event);
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    if (owner && impl_.pasteFilter) {
      for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste")) continue;
        // Cuts the action's link to Qt's unfiltered paste; left in place, the text would be
        // inserted twice, once around the filter.
        action->disconnect();
        QObject::connect(action, &QAction::triggered, this, [this] { Paste(); });
      }
    }
    // The caller owns the menu Qt created, and popup returns at once, so the menu has to delete
    // itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }
  void focusInEvent(QFocusEvent* event) override {
    // A widget outliving its box (deleted later by its parent) must not touch the box's state.
    if (owner) impl_.focusFromPress = event->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(event);
    // Comes after Qt's handler, which selects the whole line when the focus arrives by Tab and
    // would override the held selection. The parent is told last, once the selection is settled.
    if (owner) impl_.ShowHeldSelection();
    if (owner) impl_.Notify(EditBox::kSetFocus);
  }
  void focusOutEvent(QFocusEvent* event) override {
    // Focus lost before the press arrived must not leave the mark for a later click.
    if (owner) impl_.focusFromPress = false;
    QLineEdit::focusOutEvent(event);
    if (owner) impl_.Notify(EditBox::kKillFocus);
  }

 private:
  // Owned by the EditBox, which the widget may outlive; the event handlers therefore test `owner`
  // before using it.
  EditBox::Impl& impl_;
};

// The several-line widget. It keeps the limit itself: set text is cut beforehand, typing is
// stopped in keyPressEvent, and other edits are cut after the fact by Limit.
class EditText final : public detail::NativeWidget<QPlainTextEdit> {
 public:
  EditText(EditBox* owner, EditBox::Impl& impl) : NativeWidget(owner), impl_(impl) {
    setTabChangesFocus(true);
    setAcceptDrops(false);
    QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
      // Unlike textEdited, textChanged also fires for setPlainText. Without the settingText test
      // the program's changes would be reported as the user's, and Limit would re-enter this
      // handler through its own replacement.
      if (!this->owner || impl_.settingText) return;
      // Cut before the parent hears of it, so that it reads a text within the limit.
      Limit();
      impl_.Notify(EditBox::kChanged);
    });
  }

  bool SetHostText(const QString& text) override {
    impl_.heldSelection.reset();
    impl_.settingText = true;
    setPlainText(text.left(impl_.limit));
    impl_.settingText = false;
    return true;
  }
  std::optional<QString> HostText() const override { return toPlainText(); }

  // Cuts the text to the limit, keeping the caret where it was.
  void Limit() {
    const QString text = toPlainText();
    if (text.size() <= impl_.limit) return;
    // setPlainText puts the caret back at the start, so its place is noted first. With limit 5, a
    // caret at 7 ends at 5 and one at 3 stays there.
    const int caret = textCursor().position();
    impl_.settingText = true;
    setPlainText(text.left(impl_.limit));
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(caret, impl_.limit));
    setTextCursor(cursor);
    impl_.settingText = false;
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (owner && !impl_.PassesFilter(*event)) return;
    // Typing stops at the limit.
    const bool typing = !event->text().isEmpty() && event->text().front().isPrint();
    // With a selection the key replaces text and may pass. Backspace and Ctrl shortcuts carry
    // control characters or no text, so they do not count as typing and keep working in a full
    // box.
    if (typing && toPlainText().size() >= impl_.limit && !textCursor().hasSelection()) return;
    QPlainTextEdit::keyPressEvent(event);
  }
  // Qt brings both the paste shortcut and the context menu's paste here, so this class needs no
  // menu of its own as EditLine does.
  void insertFromMimeData(const QMimeData* source) override {
    if (!owner || !impl_.pasteFilter) {
      QPlainTextEdit::insertFromMimeData(source);
      return;
    }
    if (isReadOnly()) return;
    const QTextCursor cursor = textCursor();
    const auto [result, caret] =
        impl_.Pasted(toPlainText(), cursor.selectionStart(), cursor.selectionEnd());
    // Silences the textChanged handler, leaving the one notification below. Limit is not needed,
    // as Pasted has already cut the result.
    impl_.settingText = true;
    setPlainText(result);
    QTextCursor moved = textCursor();
    moved.setPosition(caret);
    setTextCursor(moved);
    impl_.settingText = false;
    impl_.Notify(EditBox::kChanged);
  }
  void mousePressEvent(QMouseEvent* event) override {
    QPlainTextEdit::mousePressEvent(event);
    if (!owner) return;
    const bool tookFocus = std::exchange(impl_.focusFromPress, false);
    if (tookFocus && impl_.selectAllOnClickFocus && event->button() == Qt::LeftButton) selectAll();
  }
  void focusInEvent(QFocusEvent* event) override {
    // A widget outliving its box (deleted later by its parent) must not touch the box's state.
    if (owner) impl_.focusFromPress = event->reason() == Qt::MouseFocusReason;
    QPlainTextEdit::focusInEvent(event);
    if (owner) impl_.ShowHeldSelection();
    if (owner) impl_.Notify(EditBox::kSetFocus);
  }
  void focusOutEvent(QFocusEvent* event) override {
    if (owner) impl_.focusFromPress = false;
    QPlainTextEdit::focusOutEvent(event);
    if (owner) impl_.Notify(EditBox::kKillFocus);
  }

 private:
  EditBox::Impl& impl_;
};

}  // namespace

// Defined after both widget classes, since the casts need their full types. Without a widget it
// does nothing.
void EditBox::Impl::Select(int start, int end) {
  QWidget* widget = WidgetOf(box);
  if (auto* line = dynamic_cast<EditLine*>(widget)) {
    const QString text = line->text();
    const int from = ToUtf16Index(text, std::max(start, 0));
    const int to = end < 0 ? static_cast<int>(text.size()) : ToUtf16Index(text, end);
    // Qt takes a start and a length. Characters 1 to 2 of "a", an emoji and "b" become units 1 to
    // 3, so length 2. An end before the start gives a negative length, which leaves the caret at
    // the end asked for.
    line->setSelection(from, to - from);
  } else if (auto* edit = dynamic_cast<EditText*>(widget)) {
    const QString text = edit->toPlainText();
    QTextCursor cursor = edit->textCursor();
    // The first move sets anchor and caret together; the second, with KeepAnchor, carries the
    // caret alone to the end.
    cursor.setPosition(ToUtf16Index(text, std::max(start, 0)));
    cursor.setPosition(end < 0 ? static_cast<int>(text.size()) : ToUtf16Index(text, end),
                       QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
  }
}

EditBox::EditBox() : impl_(std::make_unique<Impl>()) { impl_->box = this; }

// Destroyed here, while impl_ still exists: members go after this body, and the widget's handlers
// refer to Impl.
EditBox::~EditBox() { Destroy(); }

bool EditBox::Create(Wnd* parent, const Rect& rect, unsigned flags, int id, bool multiLine) {
  QWidget* widget = multiLine ? static_cast<QWidget*>(new EditText(this, *impl_))
                              : static_cast<QWidget*>(new EditLine(this, *impl_));
  if (!WndDispatch::CreateNative(*this, widget, parent, rect, flags, id)) return false;
  impl_->multiLine = multiLine;
  return true;
}

bool EditBox::IsMultiLine() const { return impl_->multiLine; }

void EditBox::SetLimit(int characters) {
  // Stored before the widgets are told, as EditText::Limit reads it. Text already too long is cut
  // at once, without a kChanged.
  impl_->limit = std::max(characters, 1);
  QWidget* widget = WidgetOf(this);
  if (auto* line = dynamic_cast<EditLine*>(widget)) line->setMaxLength(impl_->limit);
  if (auto* text = dynamic_cast<EditText*>(widget)) text->Limit();
}

int EditBox::Limit() const { return impl_->limit; }

void EditBox::SetSelection(int start, int end) {
  QWidget* widget = WidgetOf(this);
  if (widget && !widget->hasFocus()) {
    impl_->heldSelection = {start, end};
    // Collapses what the widget shows to a caret at the start, so an earlier selection does not
    // stay drawn while the new one is held.
    impl_->Select(start, start);
    return;
  }
  impl_->heldSelection.reset();
  impl_->Select(start, end);
}

std::pair<int, int> EditBox::Selection() const {
  QWidget* widget = WidgetOf(this);
  // The widget shows a mere caret meanwhile, so the answer comes from the held pair, fitted to the
  // present text: for "abc", 0 to -1 reads as 0 to 3, and 2 to 10 as 2 to 3.
  if (impl_->heldSelection) {
    const QString text = ToQString(Text());
    const int characters = ToCharacterIndex(text, static_cast<int>(text.size()));
    const auto [start, end] = *impl_->heldSelection;
    return {std::clamp(start, 0, characters),
            end < 0 ? characters : std::clamp(end, 0, characters)};
  }
  if (auto* line = dynamic_cast<EditLine*>(widget)) {
    const QString text = line->text();
    // QLineEdit reports -1 for both ends when nothing is selected, so the caret's position is
    // given twice.
    if (!line->hasSelectedText()) {
      const int caret = ToCharacterIndex(text, line->cursorPosition());
      return {caret, caret};
    }
    return {ToCharacterIndex(text, line->selectionStart()),
            ToCharacterIndex(text, line->selectionEnd())};
  }
  if (auto* edit = dynamic_cast<EditText*>(widget)) {
    const QString text = edit->toPlainText();
    const QTextCursor cursor = edit->textCursor();
    // Without a selection QTextCursor returns the caret for both ends, so no separate case is
    // needed.
    return {ToCharacterIndex(text, cursor.selectionStart()),
            ToCharacterIndex(text, cursor.selectionEnd())};
  }
  return {0, 0};
}

void EditBox::SetSelectAllOnClickFocus(bool on) { impl_->selectAllOnClickFocus = on; }

// Not kept in Impl, so it takes effect on an existing widget and has to follow Create.
void EditBox::SetReadOnly(bool readOnly) {
  QWidget* widget = WidgetOf(this);
  if (auto* line = dynamic_cast<EditLine*>(widget)) line->setReadOnly(readOnly);
  if (auto* edit = dynamic_cast<EditText*>(widget)) edit->setReadOnly(readOnly);
}

void EditBox::SetCharFilter(std::function<bool(char32_t)> filter) {
  impl_->charFilter = std::move(filter);
}

void EditBox::SetPasteFilter(std::function<std::string(std::string_view)> filter) {
  impl_->pasteFilter = std::move(filter);
}

void EditBox::SetColors(const Colors& colors) {
  QWidget* widget = WidgetOf(this);
  if (!widget) return;
  const auto name = [](Color c) { return ToQColor(c).name(QColor::HexRgb); };
  // A type selector matches subclasses too, so the Qt class name finds our widget, while children
  // such as scroll bars keep their look.
  const QString type = dynamic_cast<EditText*>(widget) ? "QPlainTextEdit" : "QLineEdit";
  widget->setStyleSheet(QString("%1 { color: %2; background-color: %3; border: 1px solid %4; }"
                                " %1:disabled { color: %2; background-color: %5; }")
                            .arg(type, name(colors.text), name(colors.background),
                                 name(colors.border), name(colors.disabledBackground)));
}

void EditBox::ShowBalloonTip(std::string_view text) {
  QWidget* widget = WidgetOf(this);
  if (!widget || !widget->isVisible()) return;
  // Placed on the lower edge a quarter of the way along: a box 200 wide and 24 high puts it at
  // (50, 24) in its own coordinates. Qt hides the tip when the text is empty.
  QToolTip::showText(widget->mapToGlobal(QPoint(widget->width() / 4, widget->height())),
                     ToQString(text), widget);
}

}  // namespace caldrix::platform
