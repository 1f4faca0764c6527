// The one place every message box, question, input query and file chooser
// of the program passes through. The program makes the Qt host of the
// client foundation the default; a test installs a scripted answerer
// (tests/support) that records each call and answers from a queue.
#pragma once
#include <QString>
#include <utility>
#include <QStringList>
#include <vector>

class QWidget;

// Flags and answers of the original's message boxes.
namespace MB {
constexpr unsigned OK = 0x0, OKCANCEL = 0x1, ABORTRETRYIGNORE = 0x2, YESNOCANCEL = 0x3, YESNO = 0x4,
                   RETRYCANCEL = 0x5, CANCELTRYCONTINUE = 0x6;
constexpr unsigned TYPEMASK = 0xF, ICONMASK = 0xF0, DEFMASK = 0xF00, MODEMASK = 0x3000;
constexpr unsigned ICONHAND = 0x10, ICONERROR = 0x10, ICONSTOP = 0x10, ICONQUESTION = 0x20,
                   ICONEXCLAMATION = 0x30, ICONWARNING = 0x30, ICONASTERISK = 0x40, ICONINFORMATION = 0x40;
constexpr unsigned DEFBUTTON1 = 0x0, DEFBUTTON2 = 0x100, DEFBUTTON3 = 0x200, DEFBUTTON4 = 0x300;
constexpr unsigned APPLMODAL = 0x0, SYSTEMMODAL = 0x1000, TASKMODAL = 0x2000, TOPMOST = 0x40000;
}  // namespace MB
namespace ID {
constexpr int OK = 1, CANCEL = 2, ABORT = 3, RETRY = 4, IGNORE = 5, YES = 6, NO = 7, TRYAGAIN = 10,
              CONTINUE = 11;
}

// What a message box with given flags looks like, as the original's system
// draws it.
enum class TMsgIcon { None, Error, Question, Warning, Information };
struct TMessageBoxStyle {
  TMsgIcon icon = TMsgIcon::None;
  std::vector<int> buttons;  // button ids, left to right
  int defaultButton = 0;     // id of the button with the focus, pressed by Enter
  int escapeButton = 0;      // id answered by Esc and the close box; 0: the box must be answered
  int refusal = 0;           // the cautious answer of an unanswered box: Cancel, else No, else the first
  bool topmost = false;      // stays on top of all windows
};
TMessageBoxStyle MessageBoxStyle(unsigned flags);
// "确定", "取消", "是(&Y)", "否(&N)", ... as a Chinese Windows labels them.
QString MessageBoxButtonText(int id);
// Whether a button's caption (its "&" ignored) is the OK or Cancel of an
// input box: Qt's own or the one the program's box shows. For the windows
// that relabel the box they just opened.
bool IsInputButton(const QString& caption, int id);
// A file-chooser filter in Qt's form; the original's "文本|*.txt|全部|*.*"
// form is converted ("文本 (*.txt);;全部 (*)"), Qt's form passes through.
QString FileDialogFilter(const QString& filter);

// The next input box's buttons read "确认" and "取消".
void NextInputConfirmCancel();

class TMessageBoxHost {
 public:
  virtual ~TMessageBoxHost() = default;

  // Shows text with a caption; flags as the original's MessageBox. Answers
  // the button id (ID::OK, ID::CANCEL, ID::YES, ID::NO, ...).
  virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) = 0;
  // The original's InputQuery: true and *value set when the operator confirms.
  virtual bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString* value,
                          bool password = false) = 0;
  // The button texts of the next input box ("确认" and "取消" where the
  // original renamed them through a window message as the box opened), and
  // whether the focus starts on its Cancel button; the box takes them, later
  // ones have the usual texts and the focus on the edit.
  void SetNextInputButtons(const QString& ok, const QString& cancel, bool focusCancel = false) {
    FNextInput = {ok, cancel, focusCancel};
  }
  // The original's InputQuery with several prompts in one box (values in
  // the prompts' order). By default one box per prompt, the first cancel
  // ending it with the values left as they were.
  virtual bool InputQueries(QWidget* parent, const QString& caption, const QStringList& prompts, QStringList* values);
  // File choosers: the chosen path, or an empty text when cancelled. The
  // filter in either form that FileDialogFilter takes.
  virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                               const QString& filter) = 0;
  virtual QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;

  // The host in force: the installed one, else the default host, else one
  // that writes each box to standard error and answers it cautiously.
  static TMessageBoxHost& Current();
  // Installs a host (not owned) and answers the one it replaced; nullptr
  // restores the default host.
  static TMessageBoxHost* Install(TMessageBoxHost* host);
  // The host of the program's user interface (not owned): the Qt dialogs of
  // the client foundation (TQtMessageBoxHost::MakeDefault).
  static void SetDefault(TMessageBoxHost* host);

 protected:
  struct TInputButtons {
    QString ok, cancel;  // empty: the usual texts
    bool focusCancel = false;
  };
  // What was set for this input box, cleared.
  TInputButtons TakeNextInputButtons() { return std::exchange(FNextInput, TInputButtons{}); }

 private:
  TInputButtons FNextInput;
};
