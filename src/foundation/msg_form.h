// TMsgForm: the message window. A stay-on-top dialog with the program's
// title and version, the message, a button that copies everything for
// support and a link to the help site.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TMsgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMsgForm(QWidget* aOwner = nullptr);
  ~TMsgForm() override;

  QString Title() const { return FTitle; }
  void SetTitle(const QString& aValue);
  QString Version() const { return FVersion; }
  void SetVersion(const QString& aValue);
  QString Msg() const { return FMsg; }
  void SetMsg(const QString& aValue);
  QString LastExceptionText() const { return FLastExceptionText; }
  void SetLastExceptionText(const QString& aValue);

  // The text btnCopy puts on the clipboard.
  QString SupportText() const;

  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QPlainTextEdit* mmoMessage = nullptr;
  QToolButton* btnCopy = nullptr;
  QToolButton* btnStackTrace = nullptr;
  QLabel* imgQrCode = nullptr;
  QLabel* llGoToHelp = nullptr;
  QPushButton* btnOK = nullptr;

 protected:
  // Every way of closing (OK, Escape, close) ends here.
  void done(int aResult) override;

 private:
  void FormCreate();
  void btnCopyClick();
  void btnStackTraceClick();
  void llGoToHelpLinkClick(const QString& aLink);

  QString FVersion;
  QString FMsg;
  QString FTitle;
  QString FLastExceptionText;
};

// The design caption of the help link.
QString DefaultHelpLink();

// Shows the message window modally with the program's title and version
// and frees it afterwards. aForm is accepted and not used.
void ShowMsgForm(const QString& aMsg, const QString& aExceptionText);
void ShowMsgForm(QWidget* aForm, const QString& aMsg, const QString& aExceptionText);
// The message window while ShowMsgForm runs, else nullptr.
TMsgForm* CurrentMsgForm();
