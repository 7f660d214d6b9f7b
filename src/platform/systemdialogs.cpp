#include "platform/systemdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/modalscript.h"
#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

namespace {

constexpr unsigned kButtonsMask = 0xF;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kDefaultMask = 0xF00;

// The answer of Escape and the close box.
int EscapeAnswer(unsigned type) {
  switch (type & kButtonsMask) {
    case kMbOk:
      return kIdOk;
    case kMbYesNo:
      return kIdNo;
    default:
      return kIdCancel;
  }
}

struct BoxButton {
  QMessageBox::StandardButton button;
  int id;
};

std::vector<BoxButton> ButtonsOf(unsigned type) {
  switch (type & kButtonsMask) {
    case kMbOk:
      return {{QMessageBox::Ok, kIdOk}};
    case kMbOkCancel:
      return {{QMessageBox::Ok, kIdOk}, {QMessageBox::Cancel, kIdCancel}};
    case kMbYesNoCancel:
      return {
          {QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}, {QMessageBox::Cancel, kIdCancel}};
    case kMbYesNo:
      return {{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}};
    default:
      PlatformLog("Message box type %#x has no known buttons: it shows OK", type);
      return {{QMessageBox::Ok, kIdOk}};
  }
}

QMessageBox::Icon IconOf(unsigned type) {
  switch (type & kIconMask) {
    case kMbIconError:
      return QMessageBox::Critical;
    case kMbIconQuestion:
      return QMessageBox::Question;
    case kMbIconWarning:
      return QMessageBox::Warning;
    case kMbIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// How long a box waits for its owner to reach the screen.
constexpr int kOwnerWaitMs = 3000;

// The window a box is kept over. A box asked for right after its owner was shown (a design
// that opens damaged at start-up) would reach the screen before the owner, and the window
// manager would then put the owner over it: the box waits, without input, until the owner is
// on the screen. An owner that is not shown at all (hidden, minimised) would take the box
// out of sight with it: such a box stands on its own.
QWidget* ShownOwner(QWidget* owner) {
  if (!owner || !owner->isVisible() || owner->isMinimized()) return nullptr;
  QWindow* window = owner->windowHandle();
  if (!window) return nullptr;
  QDeadlineTimer deadline(kOwnerWaitMs);
  while (!window->isExposed() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  return owner;
}

bool HasWidgetApplication() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* TopLevelOf(Wnd* owner) {
  QWidget* widget = WidgetOf(owner);
  return widget ? widget->window() : nullptr;
}

}  // namespace

int MessageBox(Wnd* owner, std::string_view text, std::string_view caption, unsigned type) {
  if (auto script = GetModalScript().message)
    return script({std::string(text), std::string(caption), type, owner != nullptr});
  if (!HasWidgetApplication()) return EscapeAnswer(type);

  QWidget* parent = ShownOwner(TopLevelOf(owner));
  QMessageBox box(IconOf(type), ToQString(caption), ToQString(text), QMessageBox::NoButton, parent);
  // The program's texts are shown as they are, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  const std::vector<BoxButton> buttons = ButtonsOf(type);
  for (const BoxButton& b : buttons) box.addButton(b.button);
  const size_t defaultIndex =
      ((type & kDefaultMask) >> 8) < buttons.size() ? (type & kDefaultMask) >> 8 : 0;
  box.setDefaultButton(buttons[defaultIndex].button);
  const int escape = EscapeAnswer(type);
  for (const BoxButton& b : buttons)
    if (b.id == escape) box.setEscapeButton(b.button);
  // Once shown, the box comes to the top and takes the keys, whatever the window manager
  // made of the windows shown just before it.
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  {
    ModalScope modal;
    box.exec();
  }
  const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  for (const BoxButton& b : buttons)
    if (b.button == clicked) return b.id;
  return escape;
}

std::optional<Color> ChooseColor(Wnd* owner, Color initial, bool fullOpen,
                                 std::array<Color, 16>& customColors) {
  initial.a = 255;
  if (auto script = GetModalScript().color) {
    std::optional<Color> chosen = script({initial, fullOpen, customColors});
    if (chosen) chosen->a = 255;
    return chosen;
  }
  if (!HasWidgetApplication()) return std::nullopt;

  for (int i = 0; i < 16; ++i) {
    Color custom = customColors[static_cast<size_t>(i)];
    custom.a = 255;
    QColorDialog::setCustomColor(i, ToQColor(custom));
  }
  QColorDialog dialog(ToQColor(initial), TopLevelOf(owner));
  // The toolkit's own dialog keeps the custom colours; a desktop's may not.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  int result;
  {
    ModalScope modal;
    result = dialog.exec();
  }
  for (int i = 0; i < 16; ++i) {
    Color custom = FromQColor(QColorDialog::customColor(i));
    custom.a = 255;
    customColors[static_cast<size_t>(i)] = custom;
  }
  if (result != QDialog::Accepted) return std::nullopt;
  Color chosen = FromQColor(dialog.selectedColor());
  chosen.a = 255;
  return chosen;
}

}  // namespace caldrix::platform
