// TWexoException: the program's last word on an error nobody handled. It
// recognises the error by its message: shows it in the message window with
// a Chinese explanation, logs it, ignores it, or marks the server link as
// lost without showing anything.
#pragma once
#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>

// The server link as the error handler sees it. The server link installs
// its own at start-up; until then a plain counter stands in.
class TServerLinkState {
 public:
  virtual ~TServerLinkState() = default;
  // ReconnectCount: 0 while the link works.
  virtual int ReconnectCount() const = 0;
  // Marks the link lost: the keep-alive thread's reconnect flag, the
  // connection singleton disconnected, and ReconnectCount set to 1 (only
  // when it is 0 unless aAlways).
  virtual void MarkLinkLost(bool aAlways) = 0;
};
// nullptr restores the stand-in. The state must outlive its installation.
void InstallServerLinkState(TServerLinkState* aState);
TServerLinkState& ServerLinkState();

class TWexoException : public QObject {
  Q_OBJECT

 public:
  enum class TAction { Shown, Logged, Ignored, LinkLost, LinkLostAlways, Silent };
  struct TOutcome {
    TAction Action = TAction::Ignored;
    QString Information;  // the information text of a shown error
  };

  // The process-wide instance (made on first use, or by CreateInstance).
  static TWexoException* Instance();
  static TWexoException* CreateInstance();
  static void FreeInstance();

  // Applies the rules to the error; never raises. aLocation: where it was
  // caught.
  void HandleException(const std::exception& aError, const QString& aLocation = QString());
  // For a catch block: the error in flight, whatever its type.
  void HandleCurrentException(const QString& aLocation = QString());

  // Which rule decides for a message, and the information text it shows
  // (no side effect). aLinkLost: ReconnectCount is not 0.
  static TOutcome Classify(const QString& aMessage, bool aLinkLost);

  // What the operator reads of a failed save's answer from the server: a
  // repeated key or a row another workstation changed in Chinese, any other
  // text as it is.
  static QString SaveFailureText(const QString& aMessage);
  static const QString RecordChangedText;  // 该记录已被其他人修改或删除，请刷新后重试!

  // The text shown in the message window for an error.
  static QString ErrorText(const QString& aClassName, const QString& aMessage, const QString& aInformation);

 private:
  explicit TWexoException(QObject* aOwner = nullptr);
  void Apply(const QString& aClassName, const QString& aMessage, const QString& aLocation);
};

// The application: every error that leaves an event handler ends in
// TWexoException.
class TWexoApplication : public QApplication {
  Q_OBJECT

 public:
  TWexoApplication(int& argc, char** argv);
  bool notify(QObject* aReceiver, QEvent* aEvent) override;
};
