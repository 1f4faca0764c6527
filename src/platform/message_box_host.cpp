/*
 * Turns message box flags into a button set, an icon and the answers for Esc and for an unanswered
 * box, and keeps the process-wide choice of the host that shows the boxes. Current prefers the
 * installed host, then the default one, then a headless host that answers from the same
 * MessageBoxStyle. The first two are held as plain atomic pointers, so a host has to outlive its
 * registration. The remaining functions supply button captions and convert file filters to Qt's
 * form.
 */
#include "platform/message_box_host.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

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
  // YESNO with DEFBUTTON2 (0x104) gives index 1, so No is the default; DEFBUTTON3 gives index 2,
  // past the two buttons, and Yes takes its place.
  s.defaultButton = def < s.buttons.size() ? s.buttons[def] : s.buttons.front();
  auto has = [&](int id) { return std::find(s.buttons.begin(), s.buttons.end(), id) != s.buttons.end(); };
  // Esc and the close box answer Cancel; a lone OK button answers OK.
  s.escapeButton = has(ID::CANCEL) ? ID::CANCEL : s.buttons.size() == 1 ? ID::OK : 0;
  // Unlike escapeButton this is never 0: Abort, Retry, Ignore has neither Cancel nor No and yields
  // Abort, and each case above leaves at least one button.
  s.refusal = has(ID::CANCEL) ? ID::CANCEL : has(ID::NO) ? ID::NO : s.buttons.front();
  // TOPMOST lies outside MODEMASK, so it is tested as a bit of its own, while the mode is compared
  // as a whole field.
  s.topmost = (flags & MB::TOPMOST) || (flags & MB::MODEMASK) == MB::SYSTEMMODAL;
  return s;
}

bool IsInputButton(const QString& caption, int id) {
  const QString t = QString(caption).remove(u'&');
  if (id == ID::OK) return t == u"OK" || t == MessageBoxButtonText(ID::OK);
  if (id == ID::CANCEL) return t == u"Cancel" || t == MessageBoxButtonText(ID::CANCEL);
  return false;
}

void NextInputConfirmCancel() {
  TMessageBoxHost::Current().SetNextInputButtons(QStringLiteral("确认"), QStringLiteral("取消"));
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
  // A filter without a bar has no pairs to convert, and one with ";;" counts as Qt's form even if
  // it also has a bar.
  if (!filter.contains(u'|') || filter.contains(QStringLiteral(";;"))) return filter;
  const QStringList parts = filter.split(u'|');
  QStringList out;
  // Parts go in pairs of label and masks; a last label without masks is dropped, so "A|*.a|B"
  // gives "A (*.a)".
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
std::atomic<TMessageBoxHost*> gDefault{nullptr};

// Without a user interface: each box is written to standard error and
// gets its cautious answer; nothing is chosen or typed.
class THeadlessMessageBoxHost : public TMessageBoxHost {
 public:
  int MessageBox(QWidget*, const QString& text, const QString& caption, unsigned flags) override {
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    const TMessageBoxStyle style = MessageBoxStyle(flags);
    // A Yes/No box has escapeButton 0 and so answers No; a lone OK answers OK.
    return style.escapeButton ? style.escapeButton : style.refusal;
  }
  bool InputQuery(QWidget*, const QString&, const QString&, QString*, bool) override { return false; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
};
}  // namespace

TMessageBoxHost& TMessageBoxHost::Current() {
  // Each pointer is loaded once and that copy is both tested and used, so a change from another
  // thread in between cannot turn it into null.
  if (TMessageBoxHost* h = gInstalled.load()) return *h;
  if (TMessageBoxHost* h = gDefault.load()) return *h;
  static THeadlessMessageBoxHost headless;
  return headless;
}

// Swapping in one step gives the caller the very host that was replaced, to be put back later.
TMessageBoxHost* TMessageBoxHost::Install(TMessageBoxHost* host) { return gInstalled.exchange(host); }

void TMessageBoxHost::SetDefault(TMessageBoxHost* host) { gDefault.store(host); }

bool TMessageBoxHost::InputQueries(QWidget* parent, const QString& caption, const QStringList& prompts,
                                   QStringList* values) {
  // The boxes work on a copy, so a cancel at the second prompt also discards the first answer. The
  // loop below fills up missing entries, which makes answers[i] valid for each prompt.
  QStringList answers = values ? *values : QStringList();
  while (answers.size() < prompts.size()) answers << QString();
  for (int i = 0; i < prompts.size(); ++i)
    if (!InputQuery(parent, caption, prompts[i], &answers[i])) return false;
  if (values) *values = answers;
  return true;
}
