// The main window's timers, the parameter update, reconnection and quit.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "devices/client_finger_verify_zk_form.h"
#include "foundation/app_info.h"
#include "foundation/affiche_form.h"
#include "foundation/app_message_box.h"
#include "foundation/log4wexo.h"
#include "foundation/module_registry.h"
#include "foundation/notice_texts.h"
#include "foundation/system_parameter.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_app_info.h"
#include "mainwindow/daily_sms_jobs.h"
#include "mainwindow/day_lock_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/server_clock.h"
#include "platform/ini_file.h"
#include "proxies/members/auto_update_parameters_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "serverlink/ds_connection.h"
#include "serverlink/proxy_base.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_service_types.h"

namespace {
constexpr int kTimersQuitRelabelMessage = QEvent::User + 1235;

const char* const kCompanionPrograms[] = {"WexoLZDLSmartFileName", "WexoLZDLAttFileName", "WexoTTSFileName",
                                          "WexoRestServiceFileName", "WexoCallSmartFileName"};
}  // namespace

bool TMainForm::DailyJobDue(const QString& aSendTime, const QString& aNowTime, QString& aLastDate,
                            TDateTime aToday) {
  if (aLastDate.trimmed().isEmpty()) aLastDate = QStringLiteral("1999-01-01");
  if (aSendTime.trimmed().isEmpty() || aNowTime < aSendTime) return false;
  TDateTime last;
  if (!TDateTime::TryStrToDateTime(aLastDate, &last)) last = TDateTime::EncodeDate(1999, 1, 1);
  return last.DatePart() < aToday.DatePart();
}

void TMainForm::SyncServerTime() {
  QString text;
  {
    TSystemRuleClient client;
    text = client.SynchDateTime();
  }
  const TDateTime server = SyncLocalClock(text);
  FPanels[1]->setText(QStringLiteral(u"时间：") + server.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")));
}

void TMainForm::TimerRefreshTimer() {
  const TModuleRegistry& modules = ModuleRegistry();
  WatchReconnect(modules);
  SyncServerTime();
  const TDateTime now = RoutineNow();
  const QString nowTime = now.FormatDateTime(QStringLiteral("hh:nn:ss"));
  const QString today = now.FormatDateTime(QStringLiteral("yyyy-mm-dd"));
  struct TJob {
    TMainFormPoint Point;
    QString* SendTime;
    QString* LastDate;
    bool* Flag;
    const char* Name;
  };
  const TJob jobs[] = {
      {TMainFormPoint::ClientBirthdayJob, &BirthdaySendTime, &LastSendDate, &ISClientBirthdaySendTime, "BirthDay"},
      {TMainFormPoint::WorkerBirthdayJob, &WorkerBirthdaySendTime, &LastWorkerSendDate, &IsWorkerBirthdaySendTime,
       "WorkerBirthday"},
      {TMainFormPoint::NotComeDaysJob, &NotComeDaysTime, &NotComeDaysLastSendDate, nullptr, "NotComeDays"},
      {TMainFormPoint::HandOverJob, &HandOverSendTime, &HandOverLastSendDate, nullptr, "HandOver"},
      {TMainFormPoint::ClientMatureJob, &ClientMatureSendTime, &LastClientMatureSendDate, nullptr, "ClientMature"},
  };
  for (const TJob& job : jobs) {
    const bool reached = !job.SendTime->trimmed().isEmpty() && nowTime >= *job.SendTime;
    if (!reached && job.Flag) *job.Flag = false;
    if (!DailyJobDue(*job.SendTime, nowTime, *job.LastDate, now)) continue;
    // Off while the job runs, so that a long job is never entered twice; a
    // job that raises leaves it off.
    TimerRefresh->stop();
    if (job.Flag) *job.Flag = true;
    // Without the module that lists its recipients the day passes unsent,
    // said once in the log.
    if (modules.HasJobs(job.Point))
      modules.RunJobs(job.Point, this);
    else if (!RunDailySmsJob(job.Point, now, this))
      LogInfo(QStringLiteral(u"每日短信%1: 无接收人来源, 未发送").arg(QString::fromLatin1(job.Name)));
    *job.LastDate = today;
    TimerRefresh->start();
  }
  if (IsSendHandle || IsSendMemberIdea) {
    TimerRefresh->stop();
    modules.RunJobs(TMainFormPoint::ComplaintMessages, this);
    TimerRefresh->start();
  }
  ShowAffiche();
  modules.RunJobs(TMainFormPoint::RefreshNoticeTicker, this);
}

void TMainForm::WatchReconnect(const TModuleRegistry& modules) {
  TMainFormContext context;
  context.Owner = this;
  if (ReconnectCount.load() != 0) {
    context.Seconds = ++ReconnectAttempt;
  } else if (ReconnectAttempt != 0) {
    ReconnectAttempt = 0;
  } else {
    return;
  }
  modules.RunJobs(TMainFormPoint::ReconnectStatus, context);
}

bool TMainForm::ApplyParameterUpdate() {
  SetUpdateParameterTag(1);
  DownloadBaseData(false);
  TWexoService::ReadSpeakOption(TProjectType::MainEXE);
  CopyServiceSettings();
  {
    TAutoUpdateParametersRuleClient client;
    client.SetParameterIsUpdate(CurrentShopID, FProjectNameByParameter, true);
  }
  SetUpdateParameterTag(2);
  return true;
}

void TMainForm::tmrUpdateParameterTimer() { SetUpdateParameterTag(0); }

void TMainForm::tmrAwokeTimer() {
  tmrAwoke->stop();
  RefreshReminderLabels();
}

namespace {

// The stacking order of the labels above the reminder picture; the last one
// goes 20 below the running position without moving it.
const char* const kReminderStack[] = {
    "lblClinetPromotionProcess", "lblBirthday",          "lblStorage",        "lblDestine",          "lblWorkerBirthday",
    "lblReceive",                "lblDyeBurn",           "lblConnectDate",    "lblNotComeDays",      "lblBackArrearage",
    "lblMemberIdea",             "lblCommemorate",       "lblWorkerCommemorate", "lblClientMature", "lblWorkerDimission",
    "lblExpenses",               "lblTalk",              "lblContact",        "lblWorkerLeaveAwoke", "lblChangeReplaceCard",
    "lblExceptCheckout",         "lblExceptSupplement",  "lblWorkerNotAttendanceDays", "lblWorkerYear"};

}  // namespace

void TMainForm::RefreshReminderLabels() {
  for (QLabel* l : std::as_const(ReminderLabels)) l->clear();
  try {
    // A module's own provider first; the other rows of the table ask the
    // count service, and stay empty while nobody answers it.
    QStringList provided;
    for (const TReminderCount& r : ModuleRegistry().Reminders()) {
      QLabel* label = ReminderLabels.value(r.Label);
      if (!label) label = AddReminderLabel(r.Label);
      const QString text = r.Text();
      label->setText(text);
      label->setVisible(!text.isEmpty());
      provided << r.Label;
    }
    const TReminderCountService* counts = FindService<TReminderCountService>();
    const auto count = [counts](const QString& aKey) -> std::optional<int> {
      if (!counts || !counts->Count) return std::nullopt;
      return counts->Count(aKey);
    };
    for (const TReminderRow& row : ReminderRows()) {
      if (provided.contains(row.Label)) continue;
      QLabel* label = ReminderLabels.value(row.Label);
      if (!label) label = AddReminderLabel(row.Label);
      const QString text = ReminderRowText(row, UserPopedom, count);
      label->setText(text);
      label->setVisible(!text.isEmpty());
    }
  } catch (const std::exception& e) {
    AppInfo(QStringLiteral(u"自动提醒时有错误产生！请检查!") + QString::fromUtf8(e.what()));
  }
  const int pictureTop = pnlMain->height() - imgAwoke->height();
  imgAwoke->move(imgAwoke->x(), pictureTop);
  bool any = false;
  for (QLabel* l : std::as_const(ReminderLabels)) any = any || !l->text().isEmpty();
  imgAwoke->setVisible(any);
  const auto filled = [this](const QString& aName) {
    QLabel* l = ReminderLabels.value(aName);
    return l && !l->text().isEmpty() ? l : nullptr;
  };
  std::vector<QLabel*> placed;
  const auto place = [&placed](QLabel* aLabel, int aTop) {
    aLabel->move(aLabel->x(), aTop);
    placed.push_back(aLabel);
  };
  int top = pictureTop;
  if (QLabel* promote = filled(QStringLiteral("lblPromoteClient"))) {
    top += 40;
    place(promote, top);
  } else {
    top += 20;
  }
  QStringList stack;
  for (const char* name : kReminderStack) stack << QString::fromLatin1(name);
  // Labels of other modules follow the known ones.
  for (const TReminderCount& r : ModuleRegistry().Reminders())
    if (!stack.contains(r.Label) && r.Label != QLatin1String("lblClientVisitiorsAnalysis") &&
        r.Label != QLatin1String("lblPromoteClient"))
      stack << r.Label;
  for (const QString& name : std::as_const(stack))
    if (QLabel* l = filled(name)) place(l, top += 20);
  if (QLabel* last = filled(QStringLiteral("lblClientVisitiorsAnalysis"))) place(last, top + 20);
  // More reminders than the picture is high would run past the panel's
  // foot, out of sight (on 1024x768 from the fourth on): the column rises
  // as far as it must, in its order and steps.
  int bottom = 0;
  for (const QLabel* l : placed) bottom = std::max(bottom, l->y() + l->sizeHint().height());
  if (const int over = bottom - pnlMain->height(); over > 0)
    for (QLabel* l : placed) l->move(l->x(), std::max(0, l->y() - over));
}

void TMainForm::ShowAffiche() {
  if (!SystemParameter.IsViewNoticeCash) return;
  if (!FAfficheForm) {
    FAfficheForm = new TAfficheForm(this);
    FAfficheForm->SetIniFileName(QStringLiteral("Main_Affiche.Ini"));
    FAfficheForm->SetOwnerF(this);
    FAfficheForm->show();
  }
  FAfficheForm->SetNoties(FrontDeskNotice);
}

void TMainForm::tmrCheckAccountTimer() {
  // This program's own windows of a "Form" class stay usable.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("Form")) && !w->isEnabled())
      w->setEnabled(true);
}

void TMainForm::PostMessageTimerTimer() {
  PostMessageTimer->stop();
  QApplication::postEvent(this, new QEvent(QEvent::Type(kTimersQuitRelabelMessage)));
}

void TMainForm::RenameQuitButtons() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowTitle() != QuitCaption) continue;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
      if (b->text() == QStringLiteral(u"是(&Y)"))
        b->setText(QStringLiteral(u"退出(&C)"));
      else if (b->text() == QStringLiteral(u"否(&N)"))
        b->setText(QStringLiteral(u"关机(&P)"));
    }
    return;
  }
}

void TMainForm::ReconnectDatabase() {
  WexoAppInfo()->SetDataBaseFileName(true);
  if (!GlobalConnectionPool) return;
  // Every pooled connection is re-established against the address just resolved.
  TDSConnection* conn = GlobalConnectionPool->Lock();
  try {
    conn->DisconnectServer();
    conn->ConnectServer(true);
  } catch (...) {
    GlobalConnectionPool->Unlock(conn);
    throw;
  }
  GlobalConnectionPool->Unlock(conn);
}

void TMainForm::mmiQuitClick() { close(); }

void TMainForm::EndWithoutAsking() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        FEndWithoutAsking = true;
        close();
        FEndWithoutAsking = false;
      },
      Qt::QueuedConnection);
}

void TMainForm::mmiDayLockClick() { ShowModalForm(DayLockForm, nullptr); }

void TMainForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (!CanClose) return;
  CanClose = false;
  int answer = ID::YES;
  if (!FEndWithoutAsking) {
    PostMessageTimer->start();
    answer = AppMessageBox(QStringLiteral(u"您确定要退出本系统吗？") + QStringLiteral("\r\n\r\n") +
                               QStringLiteral(u"请将您的重要数据每天做好备份或使用[守仓翁]进行自动备份!"),
                           QuitCaption, MB::YESNOCANCEL | MB::ICONINFORMATION | MB::DEFBUTTON3);
    PostMessageTimer->stop();
  }
  if (answer == ID::NO) {
    if (AppMessageBox(QStringLiteral(u"您确定要关闭您的电脑吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES)
      return;
    TIniFile system(TAppInfo().SystemFile());
    for (const char* key : kCompanionPrograms) {
      const QString name = system.ReadString(QStringLiteral("Option"), QString::fromLatin1(key), QString()).trimmed();
      if (!name.isEmpty()) KillProcessByName(name);
    }
    // The system shutdown ("SHUTDOWN.exe -S -T 0") is not run here: on this
    // platform it is only logged.
    LogInfo(QStringLiteral("Shutdown requested: SHUTDOWN.exe -S -T 0"));
  } else if (answer != ID::YES) {
    return;
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && qobject_cast<TBaseForm*>(w) && w->isVisible()) w->close();
  ModuleRegistry().RunJobs(TMainFormPoint::CloseCallerID, this);
  TClientFingerVerifyZKForm::FreeInstance();
  CanClose = true;
}
