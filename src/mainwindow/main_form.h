// TMainForm: the program's main window: the centred main panel with its
// pictures, big buttons and reminder labels, the main menu, the status bar
// with the parameter-update indicator, the heartbeat and the other timers,
// reconnection and the quit question. What the modules add (commands,
// jobs, timers, reminders) comes from the module registry.
#pragma once
#include <QHash>
#include <QPointer>
#include <map>
#include <QString>
#include <functional>

#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "platform/date_time.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

// The quit question's two relabelled buttons.
inline const QString QuitCaption = QStringLiteral(u"岚舟软件提示");

class TBackgroundService;
class TBackgroundServiceForm;

class TMainForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* aOwner = nullptr);
  ~TMainForm() override;

  // ---- Set-up ----
  void InitMainWindow(bool IsReload);
  void UpdateUser();
  bool IsUnlock() const { return FIsUnlock; }
  void SetIsUnlock(bool aValue);
  void DownloadBaseData(bool ShowWindow);
  void CopyServiceSettings();
  bool CheckDefaultDepot();
  bool CheckLocalClock();
  void OpenLocalParameterDialog();
  void ShowLocalIPMenu();
  void ApplyShopMenuOptions();
  void ClearMenuShortCuts(bool Keep);
  // The frame double click: on the caption nothing, elsewhere the shortcuts go.
  void FrameDoubleClick(bool aOnCaption);

  // ---- Timers ----
  void TimerRefreshTimer();
  void tmrUpdateParameterTimer();
  void tmrAwokeTimer();
  void tmrCheckAccountTimer();
  void PostMessageTimerTimer();
  void SyncServerTime();
  bool ApplyParameterUpdate();
  void RenameQuitButtons();
  void ReconnectDatabase();
  // While the server link is lost each heartbeat counts an attempt and
  // tells the modules (the status window); once it is back they are told 0.
  void WatchReconnect(const TModuleRegistry& aModules);
  void mmiQuitClick();
  void mmiDayLockClick();

  // ---- Commands of the window itself ----
  void OpenCheckout();        // F12: the cashier's command, checkout by hand tag
  void OpenCashDrawer();      // "OpenDoor.exe" of the program folder
  void StartRemoteService();  // the remote customer-service library's start function
  void ShowHelpTopic();
  void ShowLogFile();
  void StartLogViewer();
  void mmiAwokeInfoClick();
  void mmiGetLocalDataClick();
  // The remote customer-service library's file name in the program folder
  // and the start function it exports (extern "C" void()).
  static QString RemoteServiceLibraryName();
  static const char* RemoteServiceStartFunction();
  // Starts a program (no shell) / opens a local file or folder with its
  // program; tests replace them.
  static std::function<bool(const QString& aFile, const QStringList& aArguments)>& StartProgram();
  static std::function<bool(const QString& aPath)>& OpenLocalPath();
  // The reminder labels from the registered reminder counts, stacked
  // upwards of the reminder picture's top; a failing count is reported and
  // the labels filled so far are laid out.
  void RefreshReminderLabels();
  // The front-desk notice strip while IsViewNoticeCash is on (made once).
  void ShowAffiche();
  // A daily job's due rule: aSendTime set, aNowTime (long time text) not
  // less than it, and aLastDate (empty: "1999-01-01", stored back so) at
  // least one whole day before aToday.
  static bool DailyJobDue(const QString& aSendTime, const QString& aNowTime, QString& aLastDate,
                          TDateTime aToday);

  // The indicator's text for a state of tmrUpdateParameter's Tag.
  static QString UpdateParameterText(int aTag);
  int UpdateParameterTag() const { return FUpdateParameterTag; }
  // The status bar click at screen X aScreenX.
  void StatusBarClick(int aScreenX);

  QString ProjectNameByParameter() const { return FProjectNameByParameter; }
  QString SoftwareVersion() const { return FSoftwareVersion; }
  QString StatusPanelText(int aIndex) const;
  int StatusPanelWidth(int aIndex) const;
  QAction* MenuItem(const QString& aName) const;  // by object name, null when none
  bool HasOwnCommand(const QString& aName) const { return FOwnCommands.count(aName) != 0; }

  // ---- Components ----
  QMenuBar* mmMain = nullptr;
  QMenu* pmClient = nullptr;
  QMenu* pmGoods = nullptr;
  QMenu* pmReport = nullptr;
  QMenu* pmAnalysis = nullptr;
  QWidget* pnlMain = nullptr;
  QLabel* imgMain = nullptr;
  QLabel* imgAwoke = nullptr;
  QWidget* sbBotton = nullptr;
  QPushButton* btnRemoteService = nullptr;  // "找客服"
  QHash<QString, QLabel*> ReminderLabels;
  class TAfficheForm* FAfficheForm = nullptr;
  QHash<QString, QToolButton*> BigButtons;
  QTimer* TimerRefresh = nullptr;
  QTimer* tmrUpdateParameter = nullptr;
  QTimer* tmrAwoke = nullptr;
  QTimer* tmrCheckAccount = nullptr;
  QTimer* PostMessageTimer = nullptr;
  QAction* actOpenCheckout = nullptr;  // F12
  // The scheduler of the modules' automatic jobs, from the set-up on.
  TBackgroundService* BackgroundService = nullptr;
  TBackgroundServiceForm* BackgroundServiceForm = nullptr;  // hidden; shown from its icon

  // ---- Fields ----
  bool IsRoomCallHint = false;
  int RoomCallHintSec = 10;
  int ReConnectTime = 0;
  int ReconnectAttempt = 0;  // heartbeats since the server link was lost
  QString oNoPopedomMsg;
  QString AutoUpLoadTime, BirthdaySendTime, LastSendDate, WorkerBirthdaySendTime, LastWorkerSendDate,
      NotComeDaysTime, NotComeDaysLastSendDate, HandOverSendTime, HandOverLastSendDate, ClientMatureSendTime,
      LastClientMatureSendDate;
  bool IsSendMemberIdea = false, IsSendHandle = false, ISClientBirthdaySendTime = false,
       IsWorkerBirthdaySendTime = false;

  // The screen height the window is maximised at or below (tests replace it).
  static std::function<int()>& ScreenHeight();
  // Ends the program (the message loop stops); tests replace it.
  static std::function<void()>& ApplicationTerminate();
  // Quits as 退出 does, without the question (the operator was asked
  // elsewhere), once the events at hand are handled.
  void EndWithoutAsking();

 protected:
  void FormCloseQuery(bool& CanClose) override;
  void showEvent(QShowEvent* aEvent) override;
  void keyReleaseEvent(QKeyEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  bool event(QEvent* aEvent) override;
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void BuildWindow();
  void BuildMenus();
  void BuildStatusBar();
  void ResetPoleDisplay();
  void PaintIndicator(QWidget* aPanel);
  void SetUpdateParameterTag(int aTag);
  // The registered command of the first of aNames, or the notice that the
  // function is not available yet.
  void RunCommand(const QStringList& aNames);
  QLabel* AddReminderLabel(const QString& aName);
  void AddOwnCommands();

  bool FIsUnlock = true;
  bool FShown = false;
  bool FEndWithoutAsking = false;
  int FUpdateParameterTag = 0;
  QString FProjectNameByParameter;
  QString FSoftwareVersion;
  QHash<QString, QAction*> FItems;
  QList<QLabel*> FPanels;
  std::map<QString, TMenuCommand> FOwnCommands;
  QPointer<QWidget> FTcpClientForm;
};
