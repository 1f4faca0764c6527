/*
 * Gives the program's windows their shared behaviour: rights on menus and controls, monitored
 * background tasks, a guarded close, keyboard focus rules and one loading window. A task's message
 * marks its window busy, its end or failure clears the mark and frees the loading window, and
 * closing consults the mark before letting the current task go. Rights lists come from an
 * installed source and task failures go to an installed handler, so both belong in place before
 * windows rely on them. The source pointer is atomic and the handler is locked; the widgets and
 * the loading window stay on the user-interface thread.
 */
#include "foundation/base_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimerEvent>
#include <QToolTip>
#include <atomic>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/key_preview.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_logger.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"

// ---- Rights tests ----

bool HasPopedomIn(const QString& aPopedom, int aIndex) {
  // Rights count from 1 while the string counts from 0, and the range tests must come first to
  // keep the index valid. In "060" right 2 is granted; rights 1, 3 and 4 are not.
  return aIndex >= 1 && aIndex <= aPopedom.size() && aPopedom[aIndex - 1] == u'6';
}

bool HasPopedom(int aIndex) { return HasPopedomIn(UserPopedom, aIndex); }

bool CheckPopedom(const QString& aPopedom, int aIndex, QString& aMsg) {
  aMsg.clear();
  if (HasPopedomIn(aPopedom, aIndex)) return true;
  // The plain refusal is set first, so it stands whenever the source, the open list or the right's
  // name is absent.
  aMsg = QStringLiteral("对不起，您没有该权限！");
  TBaseFormSource* source = TBaseFormSource::Current();
  TClientDataSet* rights = source ? source->Popedom() : nullptr;
  if (rights != nullptr && rights->Active()) {
    const Variant name = rights->Lookup(QStringLiteral("F_VALUE"), Variant(aIndex), QStringLiteral("F_NAME"));
    if (!name.isEmptyOrNull())
      aMsg = QStringLiteral("对不起，您没有〖%1〗权限，无法进行操作！").arg(name.toString());
  }
  return false;
}

// ---- Hooks to the layers above ----

namespace {
std::atomic<TBaseFormSource*> gSource{nullptr};

// A function-local static is built on first use, so a handler can be installed even during static
// initialisation.
std::mutex& HandlerLock() {
  static std::mutex m;
  return m;
}
TApplicationExceptionHandler& Handler() {
  static TApplicationExceptionHandler h;
  return h;
}
}  // namespace

TBaseFormSource* TBaseFormSource::Install(TBaseFormSource* aSource) { return gSource.exchange(aSource); }

TBaseFormSource* TBaseFormSource::Current() { return gSource.load(); }

TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler aHandler) {
  std::lock_guard g(HandlerLock());
  TApplicationExceptionHandler previous = std::move(Handler());
  Handler() = std::move(aHandler);
  return previous;
}

void RaiseApplicationException(const std::exception& aError) {
  TApplicationExceptionHandler handler;
  {
    std::lock_guard g(HandlerLock());
    // The handler is copied under the lock and called after it is released. The mutex is not
    // recursive, so a handler that installed another one would otherwise deadlock.
    handler = Handler();
  }
  if (handler)
    handler(aError);
  else
    TWexoLogger::LogException(aError);
}

// ---- TBaseForm ----

namespace {
// Added to FOriginCaption, not to the current title, so repeated refusals to close do not pile up
// notices.
const QString kBusyNotice = QStringLiteral(" -- 当前正在忙碌, 请稍后再关闭窗口!");

// The rights character at position aID (1-based) as a number; a non-digit
// or a missing character reads as 0.
int PopedomDigit(const QString& aPopedom, int aID) {
  if (aID < 1 || aID > aPopedom.size()) return 0;
  const QChar c = aPopedom[aID - 1];
  return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

// The operations row of the key; 0 when the list has none.
int OperationID(TClientDataSet* aOperations, const QString& aKeys, const std::vector<Variant>& aValues) {
  // F_ID is used by the caller as the 1-based position in the rights string, which is why 0 can
  // stand for no row.
  const Variant id = aOperations->Lookup(aKeys, aValues, QStringLiteral("F_ID"));
  return id.isEmptyOrNull() ? 0 : id.toInt();
}

// The tab widget whose page aControl is, or null.
QTabWidget* OwningTabWidget(QWidget* aControl) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
  // grandparent.
  auto* stack = qobject_cast<QStackedWidget*>(aControl->parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// A maximised window takes its screen even where no window manager
// maximises it (a workstation that runs the program alone on X): one larger
// than the screen fits it, one smaller fills it; also a window maximised
// once it shows, after the platform has placed it where it can (a resize
// would take the window out of its maximised state there).
class TFitMaximizedToScreen : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (!aObject->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(aObject);
    if (aEvent->type() == QEvent::Show) {
      Fit(w);
    } else if (aEvent->type() == QEvent::WindowStateChange && w->isVisible() && (w->windowState() & Qt::WindowMaximized)) {
      // The zero timer lets the platform finish its own change first. With w as context the call
      // is dropped if the window is destroyed before it runs.
      QTimer::singleShot(0, w, [w] { Fit(w, true); });
    }
    return false;
  }

 private:
  // aPlaced: the platform had its turn; a window it gave the screen's size
  // is left as it is.
  static void Fit(QWidget* w, bool aPlaced = false) {
    // Tested again here because the deferred call may find the window restored in the meantime.
    if (!(w->windowState() & Qt::WindowMaximized)) return;
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // On showing, position and size must both match the screen's free area; after the platform's
    // turn the frame's size alone decides, so a window of the right size is not moved.
    if (aPlaced ? w->frameGeometry().size() != available.size() : w->geometry() != available) w->setGeometry(available);
  }
};

// A menu item's caption; a separator's is "-".
QString ItemCaption(const QAction* aItem) {
  return aItem->isSeparator() && aItem->text().isEmpty() ? QStringLiteral("-") : aItem->text();
}
}  // namespace

// For a pixel-sized font of 15, 3 points add 3 * 96 / 72 = 4 pixels, giving 19; 2 points add 2.67,
// rounded to 3, giving 18.
QFont PointsLarger(QFont aFont, int aPoints) {
  if (aFont.pointSizeF() > 0)
    aFont.setPointSizeF(aFont.pointSizeF() + aPoints);
  else
    aFont.setPixelSize(aFont.pixelSize() + qRound(aPoints * 96.0 / 72.0));
  return aFont;
}

int WidthToShow(const QWidget* aWidget, const QString& aText) {
  return aWidget->fontMetrics().horizontalAdvance(aText) + 16;
}

int MomentWidth(const QWidget* aWidget) { return WidthToShow(aWidget, QStringLiteral("0000-00-00 00:00:00")); }

int DayWidth(const QWidget* aWidget) { return WidthToShow(aWidget, QStringLiteral("0000-00-00")); }

// Sets defaults that descendants override in their own constructors. FOriginCaption holds
// "BaseForm" until SetOriginCaption or UpdateCaption is called, and the busy notice is built on
// it, so a window with its own title must call one of them.
TBaseForm::TBaseForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("BaseForm"));
  setWindowTitle(QStringLiteral("BaseForm"));
  resize(681, 405);
  QFont f(QStringLiteral("宋体"));
  f.setPixelSize(15);
  setFont(f);
  FWexoAppInfo = new TWexoAppInfo(this);
  FWexoAppInfo->setObjectName(QStringLiteral("WexoAppInfo"));
  FWexoSytem = std::make_unique<TWexoSystem>();

  WorkerQueueDayTimes(FWorkerQueueStartTime, FWorkerQueueEndTime);
  // The business hours are copied, so a later change of SystemParameter does not reach a window
  // already built.
  FBusinessStartTime = SystemParameter.BusinessStartTime;
  FBusinessEndTime = SystemParameter.BusinessEndTime;
  OnlyOneTime = false;
  FOriginCaption = windowTitle();
  // The filter is a child of the window it watches and is destroyed with it.
  installEventFilter(new TFitMaximizedToScreen(this));
}

// Deletes just the tasks parented directly to this window; a monitored task owned elsewhere is
// left to its owner.
TBaseForm::~TBaseForm() {
  if (QToolTip::isVisible()) QToolTip::hideText();
  OnlyOneTime = false;
  // The window's tasks stop here, before the window is gone; none of their
  // signals reaches it any more.
  for (TBackgroundTask* task : findChildren<TBackgroundTask*>(Qt::FindDirectChildrenOnly)) {
    disconnect(task, nullptr, this, nullptr);
    delete task;
  }
  // The controls go after this, and the one with the focus tells it has
  // finished editing as it goes: nothing of theirs reaches the window, whose
  // own parts are gone.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

void TBaseForm::SetIsBusy(bool aValue) { FIsBusy = aValue; }

// Routes a task's signals to the virtual handlers, with this window as context, so the connections
// end with the window.
void TBaseForm::MonitorTask(TBackgroundTask* aTask) {
  if (aTask == nullptr) return;
  // Old connections go first, so monitoring the same task twice does not deliver its messages
  // twice.
  disconnect(aTask, nullptr, this, nullptr);
  connect(aTask, &TBackgroundTask::Message, this,
          [this, aTask](int msgId, const QVariant& value) { OmniEventMonitorTaskMessage(aTask, msgId, value); });
  connect(aTask, &TBackgroundTask::Finished, this, [this, aTask]() { OmniEventMonitorTaskTerminated(aTask); });
  connect(aTask, &TBackgroundTask::Failed, this, [this, aTask](const QString& error) {
    // The failure handler runs application code that may destroy this window, so the guard is
    // checked before the end handler is called. A failure thus also passes through the terminated
    // handler, where overrides can keep their common clean-up.
    QPointer<TBaseForm> self(this);
    OmniEventMonitorTaskFailed(aTask, error);
    if (self) OmniEventMonitorTaskTerminated(aTask);
  });
}

void TBaseForm::SetBaseTask(TBackgroundTask* aTask) {
  // Replaces the pointer alone; a task held before keeps running and stays monitored.
  FBaseTask = aTask;
  MonitorTask(aTask);
}

TBackgroundTask* TBaseForm::RunBaseTask(const QString& aName, TBackgroundTask::Work aWork) {
  // Signals are queued to this thread, so monitoring after the start loses
  // none of them.
  TBackgroundTask* task = TBackgroundTask::Run(this, aName, std::move(aWork));
  SetBaseTask(task);
  return task;
}

// Blocks the calling thread until the work has ended, however long that takes. The connections
// stay, so a signal still queued reaches the handlers afterwards.
void TBaseForm::StopBaseTask() {
  if (TBackgroundTask* t = BaseTask()) {
    t->Terminate();
    t->WaitFor(-1);
    FBaseTask = nullptr;
  }
}

void TBaseForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  // Any message makes the window busy, and from then on closing is refused until the end or
  // failure handler runs. A task that sends no message leaves the window free to close, and
  // FormCloseQuery then terminates it.
  FIsBusy = true;
  if (aMsgID == 999)
    TWexoLogger::Error(QStringLiteral("FormName:%1 ThreadName:%2 EMsg:%3 MsgID:%4")
                           .arg(objectName(), aTask ? aTask->Name() : QString(), aData.toString(),
                                QString::number(aMsgID)));
}

// Does not look at which task ended: the end of any monitored task clears the window's one busy
// flag and removes the process-wide loading window.
void TBaseForm::OmniEventMonitorTaskTerminated(TBackgroundTask*) {
  HideDataWating();
  FIsBusy = false;
}

void TBaseForm::OmniEventMonitorTaskFailed(TBackgroundTask* aTask, const QString& aError) {
  // The window is put in order before the error is raised, and no member is touched afterwards,
  // because the application's handler may show a dialog or destroy the window.
  HideDataWating();
  FIsBusy = false;
  RaiseApplicationException(ETaskFatalException(aTask ? aTask->Name() : QString(), aError));
}

void TBaseForm::DataLoadShow() { ShowDataWating(); }

void TBaseForm::DataLoadHide() { HideDataWating(); }

// CanClose arrives as true and is changed only to refuse. A window that may close also gives up
// its current task here, so overrides that refuse for their own reasons should do so before
// calling the base.
void TBaseForm::FormCloseQuery(bool& CanClose) {
  // className is that of the most derived class with Q_OBJECT. For the two named classes neither
  // the busy flag nor the task is looked at.
  const char* cls = metaObject()->className();
  if (qstrcmp(cls, "TRoomStateForm") == 0 || qstrcmp(cls, "TRoomStateWithFilterForm") == 0) return;
  if (FIsBusy && objectName() != u"BackgroundServiceForm") {
    setWindowTitle(FOriginCaption + kBusyNotice);
    CanClose = false;
    return;
  }
  if (FBaseTask) {
    TBackgroundTask* task = FBaseTask;
    // Forgotten before the wait, so the window no longer counts the task as its own whatever
    // happens next.
    FBaseTask = nullptr;
    task->Terminate();
    // A bounded wait, unlike StopBaseTask's, so closing does not hang on work that is slow to
    // stop.
    task->WaitFor(10);
    disconnect(task, nullptr, this, nullptr);
    // A task of this window is let go; its destruction waits for the work.
    if (task->parent() == this) task->deleteLater();
    // Needed because the signals were just cut: the terminated handler that normally removes the
    // loading window will not run.
    HideDataWating();
  }
}

// On a refusal QDialog::done is not called, so the window stays visible; QDialog then ignores the
// close event that led here.
void TBaseForm::done(int r) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose) QDialog::done(r);
}

namespace {
// Enter on a focused button presses it, as when the button was auto-default.
class TEnterPressesButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aEvent->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(aEvent);
    // The keypad's Enter carries KeypadModifier, which is allowed; with Ctrl, Shift or Alt the key
    // goes on to the button unchanged.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
      return false;
    // The cast is unchecked and relies on setVisible installing this filter on QPushButton objects
    // alone.
    static_cast<QPushButton*>(aObject)->click();
    // Taking the key keeps it from QDialog, which would otherwise press its default button as
    // well.
    return true;
  }
};
}  // namespace

void TBaseForm::setVisible(bool aVisible) {
  // QDialog makes the first auto-default button after the focus its
  // default as it shows, and a focused auto-default button stays the
  // default after it: Enter in any box would press that button. A focused
  // button takes Enter, also one whose window turned auto-default off.
  if (aVisible && !isVisible()) {
    // Looked up by name so that each window creates one filter; installing it again on a later
    // showing does not make it run twice.
    QObject* enter = findChild<QObject*>(QStringLiteral("EnterPressesButton"), Qt::FindDirectChildrenOnly);
    if (!enter) {
      enter = new TEnterPressesButton(this);
      enter->setObjectName(QStringLiteral("EnterPressesButton"));
    }
    // The search goes through all levels, so the window test leaves out buttons of child dialogs.
    // Buttons added while the window is visible are reached at its next showing.
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b->window() == this && !b->isDefault()) {
        b->setAutoDefault(false);
        b->installEventFilter(enter);
      }
  }
  QDialog::setVisible(aVisible);
}

void TBaseForm::SetEnterMovesOn(const QList<QWidget*>& aStays, bool aKeyGoesOn) {
  InstallEnterMovesOn(this, [this] { focusNextChild(); }, aStays, aKeyGoesOn);
}

void TBaseForm::SetEscapeFocuses(QWidget* aBox) {
  // The box is held by QPointer because it may be deleted while the key preview is still
  // installed.
  InstallKeyPreview(this, [box = QPointer<QWidget>(aBox)](QKeyEvent* aKey, QWidget*) {
    if (aKey->type() != QEvent::KeyPress || aKey->key() != Qt::Key_Escape || aKey->modifiers() != Qt::NoModifier)
      return false;
    if (box && box->isEnabled()) box->setFocus();
    // Esc is taken even when the box is gone or disabled; passed on, it would make QDialog reject
    // the window.
    return true;
  });
}

void TBaseForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Once this window has raised the loading window during a resize, the flag stays set and later
  // resizes skip the step.
  if (OnlyOneTime) return;
  if (DataWatingForm != nullptr && DataWatingForm->isVisible()) {
    DataWatingForm->raise();
    OnlyOneTime = true;
  }
}

// ---- Workstation rights ----

void TBaseForm::SetComponentPopedom(QObject* aComponent, const QString& aPopedom, const QString& aName,
                                    const QString& aOwerForm, const QString& aCaption) {
  // Menu items and controls differ when the list has no row for them: an item is hidden, a control
  // is left as it is. Digit 1 changes nothing, so applying better rights later does not bring back
  // what was hidden earlier.
  if (aComponent == nullptr) return;
  TBaseFormSource* source = TBaseFormSource::Current();
  TClientDataSet* operations = source ? source->Operations() : nullptr;
  const bool open = operations != nullptr && operations->Active();

  if (auto* item = qobject_cast<QAction*>(aComponent)) {
    if (!open) {
      item->setVisible(false);
      return;
    }
    const int id = OperationID(operations, QStringLiteral("F_OPERATION;F_OWERFORM;F_COMPONENTNAME"),
                               {Variant(aCaption), Variant(aOwerForm), Variant(aName)});
    if (id == 0) {
      item->setVisible(false);
      return;
    }
    // With rights "120", row 1 leaves the item alone, row 2 disables it, and row 3 hides it; row 4
    // lies past the end, reads as 0 and hides it too.
    switch (PopedomDigit(aPopedom, id)) {
      case 1:
        break;
      case 2:
        item->setEnabled(false);
        break;
      default:
        item->setVisible(false);
    }
    return;
  }

  if (auto* control = qobject_cast<QWidget*>(aComponent)) {
    QTabWidget* tabs = OwningTabWidget(control);
    const int tab = tabs ? tabs->indexOf(control) : -1;
    if (!open) {
      control->setVisible(false);
      if (tab >= 0) tabs->setTabVisible(tab, false);
      return;
    }
    // The caption is not part of this key, so a control is found by its form and object name.
    const int id = OperationID(operations, QStringLiteral("F_OWERFORM;F_COMPONENTNAME"),
                               {Variant(aOwerForm), Variant(aName)});
    if (id == 0) return;
    switch (PopedomDigit(aPopedom, id)) {
      case 1:
        break;
      case 2:
        // A page is shown through its tab, since showing the widget directly could put it over the
        // current page.
        if (tab >= 0)
          tabs->setTabVisible(tab, true);
        else
          control->setVisible(true);
        control->setEnabled(false);
        if (tab >= 0) tabs->setTabEnabled(tab, false);
        break;
      default:
        control->setVisible(false);
        if (tab >= 0) tabs->setTabVisible(tab, false);
    }
  }
}

// Recurses through submenus and stops at an item without one. Every level is looked up under the
// same aMenuName, so items are told apart by caption alone.
void TBaseForm::ControlMenu(QAction* mMenu, const QString& aOwerForm, const QString& aMenuName) {
  if (mMenu == nullptr || mMenu->menu() == nullptr) return;
  for (QAction* item : mMenu->menu()->actions()) {
    const QString caption = ItemCaption(item);
    // Separators are tested as well, under the caption "-", and are hidden when the list has no
    // such row.
    SetComponentPopedom(item, ComputerPopedom, aMenuName, aOwerForm, caption);
    if (caption != u"-") ControlMenu(item, aOwerForm, aMenuName);
  }
}

namespace {
// The top-level items of a menu; the sub-items of "帮助" and "IP" are not
// walked.
void WalkMenu(TBaseForm& aForm, const QList<QAction*>& aItems, const QString& aOwerForm,
              const QString& aMenuName) {
  // An empty rights string leaves the menu untouched. ControlMenu has no such test: called
  // directly with an empty string, it hides the items, as each digit reads as 0.
  if (ComputerPopedom.isEmpty()) return;
  for (QAction* item : aItems) {
    const QString caption = ItemCaption(item);
    aForm.SetComponentPopedom(item, ComputerPopedom, aMenuName, aOwerForm, caption);
    if (caption != u"帮助" && caption != u"IP") aForm.ControlMenu(item, aOwerForm, aMenuName);
  }
}
}  // namespace

void TBaseForm::InitMenu(const QString& aOwerForm, const QString& aMenuName, QMenuBar* aMenu) {
  if (aMenu != nullptr) WalkMenu(*this, aMenu->actions(), aOwerForm, aMenuName);
}

// The object name must equal the F_COMPONENTNAME of the rows, or every item is hidden.
void TBaseForm::InitMenu(const QString& aOwerForm, QMenuBar* aMenu) {
  if (aMenu != nullptr) InitMenu(aOwerForm, aMenu->objectName(), aMenu);
}

void TBaseForm::InitMenu(const QString& aOwerForm, const QString& aMenuName, QMenu* aMenu) {
  if (aMenu != nullptr) WalkMenu(*this, aMenu->actions(), aOwerForm, aMenuName);
}

void TBaseForm::InitMenu(const QString& aOwerForm, QMenu* aMenu) {
  if (aMenu != nullptr) InitMenu(aOwerForm, aMenu->objectName(), aMenu);
}

void TBaseForm::InitControl(const QString& aOwerForm, const QString& aControlCaption, QWidget* aControl) {
  // As with menus, an empty rights string means that no restriction is applied.
  if (ComputerPopedom.isEmpty() || aControl == nullptr) return;
  SetComponentPopedom(aControl, ComputerPopedom, aControl->objectName(), aOwerForm, aControlCaption);
}

// The time is appended to the current title, so the plain title has to be set before each call.
void TBaseForm::UpdateCaption() {
  TBaseFormSource* source = TBaseFormSource::Current();
  if (SystemParameter.IsUseLocalData && source != nullptr)
    setWindowTitle(windowTitle() + QStringLiteral("          最后同步时间:") +
                   source->GetLastSynDateTime(CurrentShopID));
  FOriginCaption = windowTitle();
}

// ---- Loading window ----

TDataWatingForm* DataWatingForm = nullptr;

TDataWatingForm::TDataWatingForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("DataWatingForm"));
  setWindowTitle(QString());
  // The base constructor stored "BaseForm" here; emptied to match the blank title.
  SetOriginCaption(QString());
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Leaves the background clear, so that just the painted dots are seen.
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(195, 184);
}

TDataWatingForm::~TDataWatingForm() {
  // HideDataWating has already cleared the pointer; this covers a window destroyed by another
  // route, and the comparison protects a newer one.
  if (DataWatingForm == this) DataWatingForm = nullptr;
}

void TDataWatingForm::showEvent(QShowEvent* event) {
  TBaseForm::showEvent(event);
  // 0 means no timer, so a repeated show event does not start a second. At 80 ms a step, the
  // twelve steps take 960 ms a turn.
  if (FTimer == 0) FTimer = startTimer(80);
  raise();
}

void TDataWatingForm::hideEvent(QHideEvent* event) {
  // Stops the animation while hidden; FFrame is kept, so it resumes where it stood.
  if (FTimer != 0) killTimer(FTimer);
  FTimer = 0;
  TBaseForm::hideEvent(event);
}

void TDataWatingForm::timerEvent(QTimerEvent* event) {
  if (event->timerId() != FTimer) return TBaseForm::timerEvent(event);
  FFrame = (FFrame + 1) % 12;
  update();
}

void TDataWatingForm::paintEvent(QPaintEvent*) {
  // Twelve dots on a circle, the brightest one walking round.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(width() / 2.0, height() / 2.0);
  const double radius = qMin(width(), height()) * 0.32;
  for (int i = 0; i < 12; ++i) {
    // Steps since dot i was the brightest; adding 12 keeps the remainder from going negative. At
    // frame 3, dot 3 has age 0, dot 2 age 1 and dot 4 age 11.
    const int age = (FFrame - i + 12) % 12;
    QColor c(30, 120, 195);
    // Dividing by 13 keeps the oldest dot faintly visible: age 11 gives 2/13, about 0.15.
    c.setAlphaF(1.0 - age / 13.0);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    // Save and restore keep the rotations from adding up; each dot turns from the top by its own
    // multiple of 30 degrees.
    p.save();
    p.rotate(i * 30.0);
    p.drawEllipse(QPointF(0, -radius), 9.0, 9.0);
    p.restore();
  }
}

namespace {
// The centre of the main window, else of the screen.
QPoint WatingCentre() {
  // The first visible QMainWindow found is used; with neither such a window nor a screen the
  // result is the origin.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) return w->frameGeometry().center();
  if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().center();
  return QPoint();
}
}  // namespace

void ShowDataWating() {
  if (DataWatingForm == nullptr) DataWatingForm = new TDataWatingForm(nullptr);
  TDataWatingForm* form = DataWatingForm;
  form->move(WatingCentre() - QPoint(form->width() / 2, form->height() / 2));
  form->show();
  form->raise();
  // Paints at once instead of waiting for the event loop, which the caller may be about to block.
  form->repaint();
}

// Calls are not counted: one hide ends any number of shows. The pointer is cleared before the
// delete, so code run during destruction, such as a resizeEvent, does not find a dying window.
void HideDataWating() {
  TDataWatingForm* form = DataWatingForm;
  DataWatingForm = nullptr;
  delete form;
}
