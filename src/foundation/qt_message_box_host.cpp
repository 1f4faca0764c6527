/*
 * Shows modal Qt dialogs and hands the user's answer back as a plain return value. Each public
 * dialog method wraps its work in OnUiThread, so widgets are created, run and destroyed inside one
 * lambda on the thread of the application object. The arguments are captured by reference, which
 * works because the caller does not go on before the lambda has returned. Owner picks the parent
 * window inside that lambda. A cancelled input dialog leaves the caller's values as they were.
 */
#include "foundation/qt_message_box_host.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "foundation/app_message_box.h"
#include "foundation/key_preview.h"

namespace {

// With no parent given and no active window this is null, and the dialog then opens without an
// owner.
QWidget* Owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// Dialogs live on the user-interface thread; a call from another thread
// waits there for the answer.
template <typename F>
auto OnUiThread(F f) -> decltype(f()) {
  // Without an application object, or already on its thread, f runs directly. The direct call is
  // required there: a blocking queued call to one's own thread would deadlock.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) return f();
  // The answer type must be default constructible. Writing into this local by reference is sound
  // because the blocking call returns only after the lambda has run; the application's thread must
  // be processing events for that to happen.
  decltype(f()) result{};
  QMetaObject::invokeMethod(
      app, [&] { result = f(); }, Qt::BlockingQueuedConnection);
  return result;
}

QMessageBox::Icon QtIcon(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::Error:
      return QMessageBox::Critical;
    case TMsgIcon::Question:
      return QMessageBox::Question;
    case TMsgIcon::Warning:
      return QMessageBox::Warning;
    case TMsgIcon::Information:
      return QMessageBox::Information;
    case TMsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}
}  // namespace

TQtMessageBoxHost& TQtMessageBoxHost::Instance() {
  // Built at the first call and kept until the program ends, so the pointer that MakeDefault
  // registers stays valid.
  static TQtMessageBoxHost host;
  return host;
}

void TQtMessageBoxHost::MakeDefault() { TMessageBoxHost::SetDefault(&Instance()); }

int TQtMessageBoxHost::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                  unsigned flags) {
  return OnUiThread([&]() -> int {
    const TMessageBoxStyle style = MessageBoxStyle(flags);
    QMessageBox box(Owner(parent));
    box.setWindowTitle(caption);
    // Keeps markup characters in a message literal; Qt could otherwise take such a text for rich
    // text and format it.
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageLines(text));
    // Wide enough for its longest line: the box measures a wrapped text
    // narrower than a line of CJK characters draws, cutting its end off.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      const QFontMetrics fm = label->fontMetrics();
      int widest = 0;
      for (const QString& line : box.text().split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
      const QScreen* screen = box.screen();
      // At most three quarters of the usable screen width, so very long lines still wrap. On a
      // screen 1920 wide the cap is 1440; a widest line of 600 with an average character of 8
      // gives 616.
      const int most = screen ? screen->availableGeometry().width() * 3 / 4 : widest;
      label->setMinimumWidth(std::min(widest + fm.averageCharWidth() * 2, most));
    }
    box.setIcon(QtIcon(style.icon));
    // Set before exec because changing a window flag hides a window that is already showing.
    if (style.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QList<QPair<QAbstractButton*, int>> ids;
    // One role for all keeps the buttons in the original's order.
    for (int id : style.buttons) {
      QPushButton* b = box.addButton(MessageBoxButtonText(id), QMessageBox::ActionRole);
      ids.append({b, id});
      if (id == style.defaultButton) box.setDefaultButton(b);
      if (id == style.escapeButton) box.setEscapeButton(b);
    }
    box.exec();
    // Buttons added by text have no standard code for exec to return, so the clicked pointer is
    // looked up to get its id. When no button matches, the escape button's id is the answer, or
    // the style's refusal value if that id is 0.
    for (const auto& [button, id] : ids)
      if (button == box.clickedButton()) return id;
    return style.escapeButton ? style.escapeButton : style.refusal;
  });
}

bool TQtMessageBoxHost::InputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                   QString* value, bool password) {
  // Runs on the calling thread, before the switch to the user-interface thread.
  const TInputButtons buttons = TakeNextInputButtons();
  return OnUiThread([&]() -> bool {
    QInputDialog dlg(Owner(parent));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(caption);
    dlg.setLabelText(MessageLines(prompt));
    dlg.setTextValue(value ? *value : QString());
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(buttons.ok.isEmpty() ? MessageBoxButtonText(ID::OK) : buttons.ok);
    const QString cancel = buttons.cancel.isEmpty() ? MessageBoxButtonText(ID::CANCEL) : buttons.cancel;
    dlg.setCancelButtonText(cancel);
    // A timer of 0 fires once exec runs its event loop. With dlg as its context it cannot fire
    // after the dialog is gone. The button is recognised by its text, hence the copy of cancel.
    if (buttons.focusCancel)
      // The box puts the focus on its edit as it shows; Cancel takes it then.
      QTimer::singleShot(0, &dlg, [&dlg, cancel] {
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
          if (b->text() == cancel) b->setFocus(Qt::OtherFocusReason);
      });
    if (dlg.exec() != QDialog::Accepted) return false;
    if (value) *value = dlg.textValue();
    return true;
  });
}

bool TQtMessageBoxHost::InputQueries(QWidget* parent, const QString& caption, const QStringList& prompts,
                                     QStringList* values) {
  return OnUiThread([&]() -> bool {
    QDialog dlg(Owner(parent));
    dlg.setWindowTitle(caption);
    auto* form = new QFormLayout(&dlg);
    std::vector<QLineEdit*> edits;
    for (int i = 0; i < prompts.size(); ++i) {
      // Prompts beyond the given values start empty: with three prompts and one value, the second
      // and third fields are blank.
      auto* edit = new QLineEdit(values && i < values->size() ? values->at(i) : QString(), &dlg);
      form->addRow(prompts[i], edit);
      edits.push_back(edit);
    }
    // Enter moves from a field to the next; in the last it confirms.
    if (!edits.empty())
      InstallEnterMovesOn(
          &dlg,
          [&edits] {
            // With three fields and the focus in the first, the second gets the focus with its
            // text selected. From the last field, or from a widget that is no field, nothing
            // moves.
            const auto at = std::find(edits.begin(), edits.end(), QApplication::focusWidget());
            if (at == edits.end() || at + 1 == edits.end()) return;
            (*(at + 1))->setFocus(Qt::TabFocusReason);
            (*(at + 1))->selectAll();
          },
          {edits.back()}, false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setText(MessageBoxButtonText(ID::OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(MessageBoxButtonText(ID::CANCEL));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (dlg.exec() != QDialog::Accepted) return false;
    // The list is rebuilt with one entry per prompt, in prompt order, whatever its length was
    // before.
    if (values) {
      values->clear();
      for (QLineEdit* e : edits) *values << e->text();
    }
    return true;
  });
}

QString TQtMessageBoxHost::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) {
  // A cancelled file dialog answers a null string, here and in the two methods below.
  return OnUiThread(
      [&] { return QFileDialog::getOpenFileName(Owner(parent), caption, dir, FileDialogFilter(filter)); });
}

QString TQtMessageBoxHost::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) {
  return OnUiThread(
      [&] { return QFileDialog::getSaveFileName(Owner(parent), caption, dir, FileDialogFilter(filter)); });
}

QString TQtMessageBoxHost::ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
  return OnUiThread([&] { return QFileDialog::getExistingDirectory(Owner(parent), caption, dir); });
}
