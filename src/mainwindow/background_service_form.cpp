#include "mainwindow/background_service_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/lock_form.h"
#include "foundation/shared/shared_routines.h"
#include "serverlink/speak_option.h"
#include "mainwindow/background_service.h"
#include "mainwindow/input_idle_clock.h"
#include "mainwindow/lock_soft_ware_form.h"
#include "mainwindow/main_form.h"
#include "foundation/start_up_values.h"

TBackgroundServiceForm::TBackgroundServiceForm(TBackgroundService* aService, QWidget* aOwner)
    : TBaseForm(aOwner), FService(aService) {
  setObjectName(QStringLiteral("BackgroundServiceForm"));
  setWindowTitle(QStringLiteral(u"后台服务程序"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  bbtnUpdate = new QPushButton(QStringLiteral(u"更新服务"), this);
  bbtnUpdate->setObjectName(QStringLiteral("bbtnUpdate"));
  bbtnCancel = new QPushButton(QStringLiteral(u"退出"), this);
  bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
  top->addWidget(bbtnUpdate);
  top->addWidget(bbtnCancel);
  top->addStretch();
  layout->addLayout(top);

  pnlDeploy = new QWidget(this);
  pnlDeploy->setObjectName(QStringLiteral("pnlDeploy"));
  pnlDeploy->setToolTip(QStringLiteral(u"必须有权限才能勾选"));
  auto* grid = new QGridLayout(pnlDeploy);
  // The radio groups: the targets of the not-started reminder, the kinds of
  // the timeout reminder.
  auto* speakGroup = new QButtonGroup(this);
  auto* timeOutGroup = new QButtonGroup(this);
  int i = 0;
  for (const QString& name : BackgroundServiceOptionNames()) {
    QAbstractButton* b = nullptr;
    if (name.startsWith(QLatin1String("rb"))) {
      b = new QRadioButton(BackgroundServiceOptionCaption(name), pnlDeploy);
      (name == QLatin1String("rbSendAll") || name == QLatin1String("rbAutoSendToXunLing") ||
               name == QLatin1String("rbAutoSpeak")
           ? speakGroup
           : timeOutGroup)
          ->addButton(b);
    } else {
      b = new QCheckBox(BackgroundServiceOptionCaption(name), pnlDeploy);
    }
    b->setObjectName(name);
    b->setEnabled(false);
    if (name == QLatin1String("cbWalkthrough")) b->setVisible(false);
    grid->addWidget(b, i / 3, i % 3);
    Options[name] = b;
    ++i;
  }
  btnSave = new QPushButton(QStringLiteral(u"重新配置"), pnlDeploy);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  grid->addWidget(btnSave, i / 3 + 1, 2);
  layout->addWidget(pnlDeploy);

  auto* pages = new QTabWidget(this);
  mmLog = new QPlainTextEdit(pages);
  mmLog->setObjectName(QStringLiteral("mmLog"));
  mmLog->setReadOnly(true);
  pages->addTab(mmLog, QStringLiteral(u"日志"));
  auto* clientLog = new QPlainTextEdit(pages);
  clientLog->setReadOnly(true);
  clientLog->setStyleSheet(QStringLiteral("background: black; color: white;"));
  pages->addTab(clientLog, QStringLiteral(u"客户端日志"));
  layout->addWidget(pages, 1);
  resize(760, 560);

  connect(bbtnUpdate, &QPushButton::clicked, this, [this] { UpdateService(); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { close(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Reconfigure(); });

  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setToolTip(QStringLiteral(u"后台服务程序"));
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason aReason) {
      if (aReason == QSystemTrayIcon::DoubleClick) show();
    });
    TrayIcon1->show();
  }

  // The options file comes from the program's defaults on first use.
  EnsureFileFromDefault(WexoAppPath() + QStringLiteral("/GridIni"), WexoAppPath() + QStringLiteral("/BackgroundGridini"),
                        QStringLiteral("BackGroundService.Ini"));
  if (FService) {
    for (const QString& line : FService->LogLines()) mmLog->appendPlainText(line);
    FService->OnLog = [this](const QString& aLine) {
      if (mmLog->document()->blockCount() > 200) {
        QTextCursor c(mmLog->document());
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 50);
        c.removeSelectedText();
      }
      mmLog->appendPlainText(aLine);
      mmLog->verticalScrollBar()->setValue(mmLog->verticalScrollBar()->maximum());
    };
  }
  UpdateService();
  if (FService)
    FService->Schedule().KeepPointer = [this] {
      QMetaObject::invokeMethod(this, [this] { KeepPointer(); }, Qt::QueuedConnection);
    };
  IdleMilliseconds = &InputIdleMilliseconds;
  tmrLockSoft = new QTimer(this);
  tmrLockSoft->setInterval(1000);
  connect(tmrLockSoft, &QTimer::timeout, this, [this] {
    tmrLockSoft->stop();
    CheckIdleLock();
    tmrLockSoft->start();
  });
  tmrLockSoft->start();
  // The tea reminders are spoken as the option says.
  SpeakOption.IsTeaAworkToSpeak = Options.value(QStringLiteral("chkTeaAworkToSpeak"))->isChecked();
}

TBackgroundServiceForm::~TBackgroundServiceForm() {
  if (FService) {
    FService->OnLog = nullptr;
    FService->Schedule().KeepPointer = nullptr;
  }
}

void TBackgroundServiceForm::CheckIdleLock() {
  if (!FService || !FService->Schedule().IsLockSoft() || !IdleMilliseconds) return;
  if (IdleMilliseconds() > qint64(FService->Schedule().LockSoftSec()) * 1000) ShowLockForm();
}

void TBackgroundServiceForm::ShowLockForm() {
  auto* main = qobject_cast<TMainForm*>(::MainForm);
  if (QFile::exists(QDir::current().filePath(QStringLiteral("NewLock")))) {
    if (LockForm) return;
    ModuleRegistry().RunCommand(QStringLiteral("mmiRoomState"), ::MainForm);
    LockForm = new TLockForm(::MainForm);
    LockForm->show();
    if (main) main->SetIsUnlock(false);
    return;
  }
  TLockSoftWareForm lock(::MainForm);
  if (lock.exec() != QDialog::Accepted) QCoreApplication::exit(0);
}

void TBackgroundServiceForm::KeepPointer() {
  QScreen* screen = this->screen();
  if (!screen) return;
  QPoint at = QCursor::pos();
  int x = at.x();
  const QRect area = screen->geometry();
  if (!KeepPointInside(x, area.left(), area.width())) return;
  QCursor::setPos(screen, x, at.y());
  if (FService) FService->AddLog(QStringLiteral(u"鼠标锁屏"), QStringLiteral(u"鼠标移出界外"));
}

void TBackgroundServiceForm::ShowOptions() {
  const TBackgroundServiceOptions options =
      FService ? FService->Options() : ReadBackgroundServiceOptions(BackgroundServiceOptionsFile());
  for (auto it = Options.begin(); it != Options.end(); ++it) it.value()->setChecked(options.On(it.key()));
}

void TBackgroundServiceForm::UpdateService() {
  if (FService) FService->LoadServiceSettings();
  ShowOptions();
}

void TBackgroundServiceForm::Reconfigure() {
  if (!HasPopedomIn(UserPopedom, 20)) {
    AppMessageBox(QStringLiteral(u"对不起，您没有该权限！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  ModuleRegistry().RunCommand(BackgroundServiceSetupCommand, this);
}

void TBackgroundServiceForm::closeEvent(QCloseEvent* aEvent) {
  aEvent->ignore();
  hide();
}

void TBackgroundServiceForm::showEvent(QShowEvent* aEvent) {
  if (TrayIcon1) TrayIcon1->hide();
  TBaseForm::showEvent(aEvent);
}

void TBackgroundServiceForm::hideEvent(QHideEvent* aEvent) {
  if (TrayIcon1) TrayIcon1->show();
  TBaseForm::hideEvent(aEvent);
}
