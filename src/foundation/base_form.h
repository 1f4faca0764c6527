// TBaseForm: the base window of the program's windows. It refuses to close
// while its background task is delivering results, hands the task's
// messages to a virtual handler, applies the workstation's rights string to
// menus and controls, and can show the last synchronisation time in its
// caption. Beside it: the rights tests on a rights string and the one
// loading window of the process.
#pragma once
#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/popedom.h"
#include "platform/background_task.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class TClientDataSet;
class TWexoAppInfo;
class TWexoSystem;

// ---- Rights tests ------------------------------------------------------

// True when right aIndex of aPopedom is granted (aMsg empty). Otherwise
// false, and aMsg is the refusal: with the right's name when the rights list
// holds a row of that right, else the plain refusal.
bool CheckPopedom(const QString& aPopedom, int aIndex, QString& aMsg);

// What the base window reads from the layers above it: the rights lists of
// the shared dataset module and the shop's last synchronisation time. The
// shared layer installs its source at start-up (InstallBaseFormSource);
// without one the lists count as closed and no time is asked for.
class TBaseFormSource {
 public:
  virtual ~TBaseFormSource() = default;
  // The rights-controlled menu items and controls (cdsOperations); null
  // when there is none.
  virtual TClientDataSet* Operations() = 0;
  // The operator rights (cdsPopedom); null when there is none.
  virtual TClientDataSet* Popedom() = 0;
  virtual QString GetLastSynDateTime(const QString& aShopID) = 0;

  // Installs the source (not owned) and answers the one it replaced.
  static TBaseFormSource* Install(TBaseFormSource* aSource);
  static TBaseFormSource* Current();  // null when none is installed
};

// Where a window's background task failure is raised again on the
// user-interface thread: the application's error handler installs itself
// here and answers the one it replaced. Without one the error is logged.
using TApplicationExceptionHandler = std::function<void(const std::exception&)>;
TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler aHandler);
void RaiseApplicationException(const std::exception& aError);

// aFont aPoints points larger. The base window's font is sized in pixels
// (15), whose point size reads -1: its pixels grow by the points at 96 dots
// an inch.
QFont PointsLarger(QFont aFont, int aPoints);

// The width that shows aText whole in aWidget's font, with room for a box's
// frame and margins; a moment ("yyyy-MM-dd HH:mm:ss") and a day
// ("yyyy-MM-dd") measured so.
int WidthToShow(const QWidget* aWidget, const QString& aText);
int MomentWidth(const QWidget* aWidget);
int DayWidth(const QWidget* aWidget);

// The error a window's background task ended with.
class ETaskFatalException : public std::exception {
 public:
  ETaskFatalException(const QString& aTaskName, const QString& aMessage)
      : FTaskName(aTaskName), FMessage(aMessage), FWhat(aMessage.toUtf8()) {}
  const char* what() const noexcept override { return FWhat.constData(); }
  const QString& TaskName() const { return FTaskName; }
  const QString& Message() const { return FMessage; }

 private:
  QString FTaskName;
  QString FMessage;
  QByteArray FWhat;
};

class TBaseForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBaseForm(QWidget* aOwner = nullptr);
  ~TBaseForm() override;

  QString WorkerQueueStartTime() const { return FWorkerQueueStartTime; }
  QString WorkerQueueEndTime() const { return FWorkerQueueEndTime; }
  QString BusinessStartTime() const { return FBusinessStartTime; }
  QString BusinessEndTime() const { return FBusinessEndTime; }
  bool IsBusy() const { return FIsBusy; }
  void SetIsBusy(bool aValue);
  QString OriginCaption() const { return FOriginCaption; }
  void SetOriginCaption(const QString& aValue) { FOriginCaption = aValue; }

  TWexoAppInfo* WexoAppInfo() const { return FWexoAppInfo; }
  TWexoSystem* WexoSytem() const { return FWexoSytem.get(); }
  // Available to descendants; no operation of the base window takes it.
  std::recursive_mutex& CriticalSection() { return FCriticalSection; }

  // The window's current background task (null when none runs).
  TBackgroundTask* BaseTask() const { return FBaseTask; }
  // Stores aTask as the window's task and monitors it.
  void SetBaseTask(TBackgroundTask* aTask);
  // Starts work as the window's task (owned by the window) and monitors it.
  TBackgroundTask* RunBaseTask(const QString& aName, TBackgroundTask::Work aWork);
  // Stops the window's task, if one runs, waits for its end and forgets it.
  void StopBaseTask();
  // Delivers aTask's messages, failure and end to the handlers below.
  void MonitorTask(TBackgroundTask* aTask);

  void DataLoadShow();
  void DataLoadHide();

  // The workstation rights (ComputerPopedom) on a menu tree; the second
  // form takes the menu's object name as aMenuName.
  void InitMenu(const QString& aOwerForm, const QString& aMenuName, QMenuBar* aMenu);
  void InitMenu(const QString& aOwerForm, QMenuBar* aMenu);
  void InitMenu(const QString& aOwerForm, const QString& aMenuName, QMenu* aMenu);
  void InitMenu(const QString& aOwerForm, QMenu* aMenu);
  // Applies the rights to the sub-items of mMenu and below.
  void ControlMenu(QAction* mMenu, const QString& aOwerForm, const QString& aMenuName);
  // The workstation rights on one control (aControlCaption is not looked up).
  void InitControl(const QString& aOwerForm, const QString& aControlCaption, QWidget* aControl);
  // One character of aPopedom on a menu item (QAction) or a control
  // (QWidget); other objects are left alone.
  void SetComponentPopedom(QObject* aComponent, const QString& aPopedom, const QString& aName,
                           const QString& aOwerForm, const QString& aCaption);

  // Appends the last synchronisation time when local data is in use; then
  // OriginCaption takes the caption.
  void UpdateCaption();

  // Passes the close guard first (accept, reject and close all end here).
  void done(int r) override;
  // Before each showing: no button becomes the default by itself, so Enter
  // in a box presses none (a card reader ends its number with Enter); a
  // focused button still takes Enter, and a button the window made its
  // default with setDefault(true) stays one.
  void setVisible(bool aVisible) override;
  // Enter moves the focus to the next control, as the window's key preview
  // (before the control sees it); not on a button, which Enter presses, nor
  // inside aStays (a grid or memo that takes Enter). With aKeyGoesOn the
  // control still gets the key after the move.
  void SetEnterMovesOn(const QList<QWidget*>& aStays = {}, bool aKeyGoesOn = true);
  // Esc puts the focus into aBox when it is enabled; it never closes the
  // window.
  void SetEscapeFocuses(QWidget* aBox);

 protected:
  // Every message of a monitored task, on the user-interface thread.
  // Overrides call the base and act on their own message numbers.
  virtual void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData);
  virtual void OmniEventMonitorTaskTerminated(TBackgroundTask* aTask);
  // The task ended with an error: the loading window goes, the busy flag is
  // cleared and the error is raised again on this thread.
  virtual void OmniEventMonitorTaskFailed(TBackgroundTask* aTask, const QString& aError);

  // The close guard; every way of closing the window (close, Escape,
  // accept, reject) passes it. Overrides call the base.
  virtual void FormCloseQuery(bool& CanClose);
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString FBusinessStartTime;
  QString FBusinessEndTime;
  QString FWorkerQueueStartTime;
  QString FWorkerQueueEndTime;
  bool FIsBusy = false;
  QString FOriginCaption;
  QPointer<TBackgroundTask> FBaseTask;
  std::recursive_mutex FCriticalSection;
  bool OnlyOneTime = false;
  TWexoAppInfo* FWexoAppInfo = nullptr;
  std::unique_ptr<TWexoSystem> FWexoSytem;
};

// The loading window: borderless, a looping waiting animation, topmost
// whenever shown. One at most exists (DataWatingForm).
class TDataWatingForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDataWatingForm(QWidget* aOwner = nullptr);
  ~TDataWatingForm() override;

  void SetDegree(int) {}
  void SetWorkerQueue(const QString&) {}
  // The animation step shown now (advances while the window is shown).
  int Frame() const { return FFrame; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int FTimer = 0;
  int FFrame = 0;
};

// The loading window of the process; null when none exists.
extern TDataWatingForm* DataWatingForm;
// Creates the loading window when none exists, shows and repaints it.
void ShowDataWating();
// Frees the loading window if one exists.
void HideDataWating();
