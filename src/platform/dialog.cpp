/*
 * Builds a window and its controls from a dialog template, runs it modally or modeless, and turns
 * Enter and Escape into commands. DoModal and Create both go through Make, which checks the
 * template, measures the dialog units, creates the window, then the controls, and last calls
 * OnInitDialog. Commands meet in OnCommand; the default OnOK and OnCancel finish with EndDialog,
 * which stores the result and leaves the nested event loop if one runs. The state outlives the
 * window, so DoModal can still read the result after Destroy.
 */
#include "platform/dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/listview.h"
#include "platform/modalscript.h"
#include "platform/platformlog.h"
#include "platform/progressbar.h"
#include "platform/qtbridge.h"
#include "platform/richedit.h"
#include "platform/screen.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

struct Dialog::State {
  struct Entry {
    int id;
    DialogItem::Kind kind;
    Rect rect;  // from the template, in the dialog's client pixels
    // Null when CreateItem made no window; the entry stays, so that ItemRect can still answer with
    // the template's rectangle.
    std::unique_ptr<Wnd> wnd;
  };

  DialogTemplate dialogTemplate;
  Font font;
  Size unit;
  std::vector<Entry> items;
  int result = kIdCancel;
  // Set by EndDialog and by DoModal's end hook, so that DoModal can tell an end that came before
  // its loop started.
  bool ended = false;
  QEventLoop* loop = nullptr;  // while DoModal runs

  // The first match wins. Ids of 0 or below may repeat in a template, so only the first of those
  // is found.
  const Entry* Find(int id) const {
    for (const Entry& entry : items)
      if (entry.id == id) return &entry;
    return nullptr;
  }
  // The entry whose window this is.
  const Entry* FindWnd(const Wnd* wnd) const {
    // Without the test on wnd, a null argument would match the first entry that has no window.
    for (const Entry& entry : items)
      if (wnd && entry.wnd.get() == wnd) return &entry;
    return nullptr;
  }
};

namespace {

// A rectangle of the size centred over the owner's top-level window (or the screen), kept
// inside the work area when it fits.
Rect Centred(Wnd* owner, int width, int height) {
  Rect around;
  if (QWidget* widget = WidgetOf(owner)) around = FromQRect(widget->window()->geometry());
  const Rect area = WorkAreaAt(around.IsEmpty() ? Point{} : Point{around.left, around.top});
  if (around.IsEmpty()) around = area;
  int left = (around.left + around.right) / 2 - width / 2;
  int top = (around.top + around.bottom) / 2 - height / 2;
  if (!area.IsEmpty()) {
    // The max comes last, so a dialog too large for the work area keeps its left and top edges in
    // sight: with an area from 0 to 800 and a width of 1000, min gives -200 and max brings it back
    // to 0.
    left = std::max(area.left, std::min(left, area.right - width));
    top = std::max(area.top, std::min(top, area.bottom - height));
  }
  return Rect::FromSize(left, top, width, height);
}

unsigned ItemFlags(const DialogItem& item) {
  return (item.style & DialogItem::kTabStop) ? Wnd::kTabStop : 0u;
}

}  // namespace

// Dialog keys, for the toolkit's key handling.
struct DialogAccess {
  static bool Key(Dialog& dialog, Wnd* focus, int vk) {
    if (vk == Vk::kEscape) {
      dialog.OnCommand({kIdCancel, 0, nullptr});
      return true;
    }
    // Enter: the focused push button, or else the default button.
    const Dialog* owning = focus ? dynamic_cast<const Dialog*>(focus->Parent()) : nullptr;
    // The focus may lie in a page inside this dialog, so the entry is looked up in the control's
    // own parent; the command still goes to the outer dialog.
    const Dialog::State::Entry* focused = owning ? owning->state_->FindWnd(focus) : nullptr;
    int id = kIdOk;
    Wnd* button = nullptr;
    if (focused &&
        (focused->kind == DialogItem::Kind::kPush || focused->kind == DialogItem::Kind::kDefPush)) {
      id = focused->id;
      button = focus;
    } else {
      for (const Dialog::State::Entry& entry : dialog.state_->items) {
        if (entry.kind != DialogItem::Kind::kDefPush) continue;
        id = entry.id;
        button = entry.wnd.get();
        break;
      }
      if (!button) button = dialog.ItemWnd(id);
    }
    // A disabled button swallows the key: it counts as handled, but no command is sent.
    if (button && !button->IsEnabled()) return true;
    dialog.OnCommand({id, 0, button});
    return true;
  }
};

// False leaves the key to the widget. The dialog is found through the top-level window, so a key
// pressed inside a page reaches the dialog around it.
bool TranslateDialogKey(QWidget* widget, const KeyEvent& key) {
  if (key.vk != Vk::kReturn && key.vk != Vk::kEscape) return false;
  if (!widget) return false;
  auto* dialog = dynamic_cast<Dialog*>(WndOf(widget->window()));
  if (!dialog || !dialog->IsWindow()) return false;
  Wnd* focus = WndOf(widget);
  // This flag keeps Escape from the dialog as well; the edit box checks below hold back Enter
  // alone, so Escape still cancels from a multi-line box.
  if (focus && (focus->flags() & Wnd::kWantTabEnter)) return false;
  if (key.vk == Vk::kReturn) {
    if (auto* edit = dynamic_cast<EditBox*>(focus); edit && edit->IsMultiLine()) return false;
    if (dynamic_cast<RichEdit*>(focus)) return false;
  }
  return DialogAccess::Key(*dialog, focus, key.vk);
}

// The template is only stored here; a bad one shows up when Make checks it.
Dialog::Dialog(DialogTemplate dialogTemplate) : state_(std::make_unique<State>()) {
  state_->dialogTemplate = std::move(dialogTemplate);
}

// The controls go before the dialog's window, which ends them anyway.
Dialog::~Dialog() { Destroy(); }

// False with no window made when the dialog exists already or the template is refused; false later
// if CreateItem or OnInitDialog ended the window.
bool Dialog::Make(Wnd* parent, bool modal, bool blockParent) {
  State& s = *state_;
  const DialogTemplate& t = s.dialogTemplate;
  if (IsWindow()) {
    PlatformLog("Cannot make dialog %d: it exists already", t.id);
    return false;
  }
  if (!CheckDialogTemplate(t)) return false;
  s.font = Font::FromPointSize(t.font.face, t.font.points * 10);
  s.unit = MeasureDialogUnits(s.font);
  const Rect client = DialogUnitsToPixels({0, 0, t.w, t.h}, s.unit);
  // kChild counts only for a modeless dialog; DoModal takes the dialog-window branch even with
  // such a template.
  const bool page = !modal && (t.flags & DialogTemplate::kChild);
  bool made;
  if (page) {
    made = Wnd::Create(parent, client, 0, t.id);
  } else {
    SetText(t.caption);
    made =
        CreateAs(Kind::kDialog, parent, Centred(parent, client.Width(), client.Height()), 0, t.id);
  }
  if (!made) return false;
  QWidget* widget = WidgetOf(this);
  widget->setFont(ToQFont(s.font));
  // A borderless dialog sizes itself to what it draws.
  if (!page && !(t.flags & (DialogTemplate::kResizable | DialogTemplate::kBorderless)))
    widget->setFixedSize(client.Width(), client.Height());
  // Set while the dialog is still hidden, because Qt applies a change of modality only at the next
  // show.
  if (!page && blockParent && parent) widget->setWindowModality(Qt::WindowModal);
  if (!page && (t.flags & DialogTemplate::kBorderless))
    widget->setWindowFlags(widget->windowFlags() | Qt::FramelessWindowHint);

  // A second making must not inherit the controls or the ended mark of the first, or DoModal would
  // return at once.
  s.items.clear();
  s.result = kIdCancel;
  s.ended = false;
  for (const DialogItem& item : t.items) {
    const Rect rect =
        DialogUnitsToPixels({item.x, item.y, item.x + item.w, item.y + item.h}, s.unit);
    std::unique_ptr<Wnd> wnd = CreateItem(item, rect);
    if (!IsWindow()) return false;
    if (wnd && wnd->IsWindow()) {
      if (auto* native = dynamic_cast<NativeControl*>(wnd.get())) native->SetFont(s.font);
      if (item.style & DialogItem::kDisabled) wnd->Enable(false);
      wnd->Show(!(item.style & DialogItem::kHidden));
    }
    // Stored even when wnd is null: the focus search below reads the style from t.items at the
    // same index.
    s.items.push_back({item.id, item.kind, rect, std::move(wnd)});
  }
  // False from OnInitDialog leaves the focus as the override placed it. The window is tested again
  // because the override may have destroyed it.
  if (OnInitDialog() && IsWindow()) {
    for (size_t i = 0; i < s.items.size(); ++i) {
      Wnd* wnd = s.items[i].wnd.get();
      const unsigned style = t.items[i].style;
      if (wnd && wnd->IsWindow() && (style & DialogItem::kTabStop) && wnd->IsEnabled() &&
          !(style & DialogItem::kHidden)) {
        wnd->SetFocus();
        break;
      }
    }
  }
  return IsWindow();
}

int Dialog::DoModal(Wnd* owner) {
  // The focus goes back where the user left it once the dialog is gone.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  if (!Make(owner, true)) return -1;
  State& s = *state_;
  QWidget* widget = WidgetOf(this);
  // The loop ends with EndDialog, or when the window goes for another reason (its owner
  // went): DoModal then answers what EndDialog last set, kIdCancel by default.
  QEventLoop loop;
  s.loop = &loop;
  WndDispatch::SetEndHook(*this, [&s] {
    s.ended = true;
    if (s.loop) s.loop->exit();
  });
  // The script's turn comes inside the loop, and never after it.
  auto running = std::make_shared<bool>(true);
  // OnInitDialog may already have called EndDialog; the dialog is then never shown and its result
  // is returned straight away.
  if (!s.ended && widget) {
    ModalScope modal;
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    widget->activateWindow();
    if (std::function<void(Dialog&)> script = GetModalScript().modal) {
      // The token is tested before state_, since the dialog object may be gone once it has
      // expired.
      QTimer::singleShot(0, widget, [this, script, weak = std::weak_ptr<bool>(running)] {
        if (weak.lock() && !state_->ended) script(*this);
      });
    }
    // Asked again because showing the window can run handlers that end the dialog. An exit before
    // exec has no effect in Qt, so the loop would wait for an end already past.
    if (!s.ended) loop.exec(QEventLoop::DialogExec);
  }
  // The token goes first, so a script still queued does nothing; the loop pointer and the hook go
  // before Destroy, so ending the window no longer reaches the loop.
  running.reset();
  s.loop = nullptr;
  WndDispatch::SetEndHook(*this, nullptr);
  Destroy();
  // The guarded pointer is null if that widget was destroyed while the dialog ran.
  if (focused && focused->isVisible()) {
    focused->activateWindow();
    focused->setFocus(Qt::OtherFocusReason);
  }
  return s.result;
}

bool Dialog::Create(Wnd* parent, bool blockParent) { return Make(parent, false, blockParent); }

// The window is only hidden, as one of its handlers may be the caller; DoModal destroys it once
// the loop has returned.
void Dialog::EndDialog(int result) {
  State& s = *state_;
  s.result = result;
  s.ended = true;
  Show(false);
  if (s.loop) s.loop->exit();
}

// True says only that DoDataExchange ran, not that the values were acceptable.
bool Dialog::UpdateData(bool save) {
  if (!IsWindow()) return false;
  DoDataExchange(save);
  return true;
}

const DialogTemplate& Dialog::dialogTemplate() const { return state_->dialogTemplate; }

const Font& Dialog::font() const { return state_->font; }

Size Dialog::DialogUnit() const { return state_->unit; }

Wnd* Dialog::ItemWnd(int id) const {
  const State::Entry* entry = state_->Find(id);
  return entry ? entry->wnd.get() : nullptr;
}

Rect Dialog::ItemRect(int id) const {
  const State::Entry* entry = state_->Find(id);
  if (!entry) return {};
  if (!entry->wnd || !entry->wnd->IsWindow()) return entry->rect;
  const Rect screen = entry->wnd->ScreenRect();
  const Point topLeft = ScreenToClient({screen.left, screen.top});
  return Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height());
}

// Does nothing before the window exists, so OnInitDialog is the earliest useful place to call it.
void Dialog::SetMinSize(Size size) {
  if (QWidget* widget = WidgetOf(this)) widget->setMinimumSize(size.width, size.height);
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(bool) {}

void Dialog::OnOK() {
  SetFocus();
  // Moving the focus can run notifications that destroy the dialog; UpdateData then answers false
  // and nothing is left to end.
  if (!UpdateData(true)) return;
  EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

// A control whose Create fails is dropped and null returned, which Make stores like a placeholder
// while the dialog goes on.
std::unique_ptr<Wnd> Dialog::CreateItem(const DialogItem& item, const Rect& rect) {
  const unsigned flags = ItemFlags(item);
  switch (item.kind) {
    case DialogItem::Kind::kPlaceholder:
      return nullptr;
    case DialogItem::Kind::kEdit:
    case DialogItem::Kind::kEditMulti: {
      auto edit = std::make_unique<EditBox>();
      if (!edit->Create(this, rect, flags, item.id, item.kind == DialogItem::Kind::kEditMulti))
        return nullptr;
      if (item.style & EditBox::kReadOnly) edit->SetReadOnly(true);
      edit->SetText(item.text);
      return edit;
    }
    case DialogItem::Kind::kDropList: {
      auto list = std::make_unique<DropList>();
      if (!list->Create(this, rect, flags, item.id)) return nullptr;
      return list;
    }
    case DialogItem::Kind::kListView: {
      auto list = std::make_unique<ListView>();
      if (!list->Create(this, rect, flags, item.id, !(item.style & ListView::kNoHeader)))
        return nullptr;
      return list;
    }
    case DialogItem::Kind::kProgress: {
      auto bar = std::make_unique<ProgressBar>();
      if (!bar->Create(this, rect, flags, item.id)) return nullptr;
      return bar;
    }
    default: {
      auto wnd = std::make_unique<Wnd>();
      wnd->SetText(item.text);
      if (!wnd->Create(this, rect, flags, item.id)) return nullptr;
      return wnd;
    }
  }
}

void Dialog::OnCommand(const CommandEvent& event) {
  // Other codes are notifications, such as a drop list's kSelChange of 1; without this test, one
  // from a control with the id 1 or 2 would close the dialog.
  if (event.code != 0) return;
  if (event.id == kIdOk)
    OnOK();
  else if (event.id == kIdCancel)
    OnCancel();
}

// Takes the same path as Escape, so an OnCancel override decides for both whether the dialog ends.
bool Dialog::OnClose() {
  OnCommand({kIdCancel, 0, nullptr});
  return false;
}

}  // namespace caldrix::platform
