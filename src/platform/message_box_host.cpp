#include "platform/message_box_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <atomic>

TMessageBoxStyle MessageBoxStyle(unsigned flags) {
  TMessageBoxStyle s;
  switch (flags & MB::TYPEMASK) {
    case MB::OKCANCEL:
      s.buttons = {ID::OK, ID::CANCEL};
      break;
    case MB::ABORTRETRYIGNORE:
      s.buttons = {ID::ABORT, ID::RETRY, ID::IGNORE};
      break;
    case MB::YESNOCANCEL:
      s.buttons = {ID::YES, ID::NO, ID::CANCEL};
      break;
    case MB::YESNO:
      s.buttons = {ID::YES, ID::NO};
      break;
    case MB::RETRYCANCEL:
      s.buttons = {ID::RETRY, ID::CANCEL};
      break;
    case MB::CANCELTRYCONTINUE:
      s.buttons = {ID::CANCEL, ID::TRYAGAIN, ID::CONTINUE};
      break;
    default:
      s.buttons = {ID::OK};
      break;  // MB::OK, and types the system does not know
  }
  switch (flags & MB::ICONMASK) {
    case MB::ICONERROR:
      s.icon = TMsgIcon::Error;
      break;
    case MB::ICONQUESTION:
      s.icon = TMsgIcon::Question;
      break;
    case MB::ICONWARNING:
      s.icon = TMsgIcon::Warning;
      break;
    case MB::ICONINFORMATION:
      s.icon = TMsgIcon::Information;
      break;
    default:
      s.icon = TMsgIcon::None;
      break;
  }
  // A default button beyond the last one falls back to the first.
  const size_t def = (flags & MB::DEFMASK) >> 8;
  s.defaultButton = def < s.buttons.size() ? s.buttons[def] : s.buttons.front();
  auto has = [&](int id) { return std::find(s.buttons.begin(), s.buttons.end(), id) != s.buttons.end(); };
  // Esc and the close box answer Cancel; a lone OK button answers OK.
  s.escapeButton = has(ID::CANCEL) ? ID::CANCEL : s.buttons.size() == 1 ? ID::OK : 0;
  s.refusal = has(ID::CANCEL) ? ID::CANCEL : has(ID::NO) ? ID::NO : s.buttons.front();
  s.topmost = (flags & MB::TOPMOST) || (flags & MB::MODEMASK) == MB::SYSTEMMODAL;
  return s;
}

QString MessageBoxButtonText(int id) {
  switch (id) {
    case ID::OK:
      return QStringLiteral("确定");
    case ID::CANCEL:
      return QStringLiteral("取消");
    case ID::ABORT:
      return QStringLiteral("中止(&A)");
    case ID::RETRY:
      return QStringLiteral("重试(&R)");
    case ID::IGNORE:
      return QStringLiteral("忽略(&I)");
    case ID::YES:
      return QStringLiteral("是(&Y)");
    case ID::NO:
      return QStringLiteral("否(&N)");
    case ID::TRYAGAIN:
      return QStringLiteral("重试(&T)");
    case ID::CONTINUE:
      return QStringLiteral("继续(&C)");
    default:
      return QString();
  }
}

QString FileDialogFilter(const QString& filter) {
  if (!filter.contains(u'|') || filter.contains(QStringLiteral(";;"))) return filter;
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& m : masks) {
      m = m.trimmed();
      if (m == QStringLiteral("*.*")) m = QStringLiteral("*");  // every file, as the original means it
    }
    out << parts[i].trimmed() + QStringLiteral(" (") + masks.join(u' ') + u')';
  }
  return out.join(QStringLiteral(";;"));
}

namespace {
std::atomic<TMessageBoxHost*> gInstalled{nullptr};

TMessageBoxHost& QtHost() {
  static TQtMessageBoxHost host;
  return host;
}

QWidget* Owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// Dialogs live on the user-interface thread; a call from another thread
// waits there for the answer.
template <typename F>
auto OnUiThread(F f) -> decltype(f()) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) return f();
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

TMessageBoxHost& TMessageBoxHost::Current() {
  TMessageBoxHost* h = gInstalled.load();
  return h ? *h : QtHost();
}

TMessageBoxHost* TMessageBoxHost::Install(TMessageBoxHost* host) { return gInstalled.exchange(host); }

int TQtMessageBoxHost::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                  unsigned flags) {
  return OnUiThread([&]() -> int {
    const TMessageBoxStyle style = MessageBoxStyle(flags);
    QMessageBox box(Owner(parent));
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QtIcon(style.icon));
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
    for (const auto& [button, id] : ids)
      if (button == box.clickedButton()) return id;
    return style.escapeButton ? style.escapeButton : style.refusal;
  });
}

bool TQtMessageBoxHost::InputQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                   QString* value, bool password) {
  return OnUiThread([&]() -> bool {
    QInputDialog dlg(Owner(parent));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value ? *value : QString());
    dlg.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(MessageBoxButtonText(ID::OK));
    dlg.setCancelButtonText(MessageBoxButtonText(ID::CANCEL));
    if (dlg.exec() != QDialog::Accepted) return false;
    if (value) *value = dlg.textValue();
    return true;
  });
}

QString TQtMessageBoxHost::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter) {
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
