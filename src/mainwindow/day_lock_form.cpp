#include "mainwindow/day_lock_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/day_lock_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

TDayLockForm* DayLockForm = nullptr;

TDayLockForm::TDayLockForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("DayLockForm"));
  setWindowTitle(QStringLiteral(u"日结控制"));
  auto* outer = new QVBoxLayout(this);
  gbDate = new QGroupBox(QStringLiteral(u"选择要操作的日期"), this);
  auto* inner = new QVBoxLayout(gbDate);
  cbbDate = new QComboBox(gbDate);
  cbbDate->setObjectName(QStringLiteral("cbbDate"));
  cbbDate->setMinimumWidth(320);
  inner->addWidget(cbbDate);
  auto* radios = new QHBoxLayout;
  rbLock = new QRadioButton(QStringLiteral(u"日结"), gbDate);
  rbLock->setObjectName(QStringLiteral("rbLock"));
  rbLock->setChecked(true);
  rbUnLock = new QRadioButton(QStringLiteral(u"反日结"), gbDate);
  rbUnLock->setObjectName(QStringLiteral("rbUnLock"));
  radios->addWidget(rbLock);
  radios->addWidget(rbUnLock);
  inner->addLayout(radios);
  outer->addWidget(gbDate);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnEnter = new QPushButton(QStringLiteral(u"确 定"), this);
  btnEnter->setObjectName(QStringLiteral("btnEnter"));
  btnCancel = new QPushButton(QStringLiteral(u"退 出"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnEnter);
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
  connect(rbLock, &QRadioButton::clicked, this, &TDayLockForm::FillList);
  connect(rbUnLock, &QRadioButton::clicked, this, &TDayLockForm::FillList);
  connect(btnEnter, &QPushButton::clicked, this, &TDayLockForm::btnEnterClick);
  connect(btnCancel, &QPushButton::clicked, this, &TDayLockForm::close);

  FillList();
  rbLock->setEnabled(HasPopedom(278));
  rbUnLock->setEnabled(HasPopedom(279));
  DayLockForm = this;
}

TDayLockForm::~TDayLockForm() {
  if (DayLockForm == this) DayLockForm = nullptr;
}

void TDayLockForm::FillList() {
  if (!CdsDSSM) return;
  if (ShopParameter.IsUseDayReport) {
    TDayLockRuleClient client;
    const Variant open = client.GetWorkablenessDateTime(CurrentShopID);
    const Variant closed = client.GetDayLockDateTime(CurrentShopID);
    CdsDSSM->cdsDayLockFreeTimes()->SetData(open);
    CdsDSSM->cdsDayLockUsedTimes()->SetData(closed);
  }
  const bool lock = rbLock->isChecked();
  TClientDataSet rows;
  TClientDataSet* source = lock ? CdsDSSM->cdsDayLockFreeTimes() : CdsDSSM->cdsDayLockUsedTimes();
  cbbDate->clear();
  if (!source || !source->Active()) return;
  rows.CloneCursor(source, true);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TField* end = rows.FieldByName(QStringLiteral("F_DAYENDDATETIME"));
    // The day in progress has no end yet: it ends now.
    const TDateTime endTime = end->IsNull() || end->AsString().trimmed().isEmpty() ? RoutineNow() : end->AsDateTime();
    cbbDate->addItem(rows.FieldByName(QStringLiteral("F_DAYSTARTDATETIME"))->AsDateTime().toString() +
                     QStringLiteral(" -> ") + endTime.toString());
  }
  if (cbbDate->count() > 0) cbbDate->setCurrentIndex(lock ? cbbDate->count() - 1 : 0);
}

void TDayLockForm::btnEnterClick() {
  if (rbLock->isChecked()) {
    if (!HasPopedom(278)) {
      AppMessageBox(QStringLiteral(u"你没有日结的权限!"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    Operate(true);
  } else if (rbUnLock->isChecked()) {
    if (!HasPopedom(279)) {
      AppMessageBox(QStringLiteral(u"你没有反日结的权限!"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    Operate(false);
  }
}

void TDayLockForm::Operate(bool aLock) {
  const QString entry = cbbDate->currentText();
  const int at = entry.indexOf(QStringLiteral("->"));
  if (at < 0) return;  // nothing listed
  const QString start = entry.left(at).trimmed();
  const QString end = entry.mid(at + 2).trimmed();
  const QString what = aLock ? QStringLiteral(u"日结") : QStringLiteral(u"反日结");
  if (AppMessageBox(QStringLiteral(u"确认") + what + QStringLiteral(u"时间[") + start + QStringLiteral(" -> ") + end +
                        QStringLiteral(u"]的数据吗?"),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  bool done;
  {
    TDayLockRuleClient client;
    done = aLock ? client.LockData(CurrentShopID, start, end, LoginUserName)
                 : client.UnlockData(CurrentShopID, start, end, LoginUserName);
  }
  if (done) {
    AppMessageBox(what + QStringLiteral(u"成功!"), AppCaption, MB::ICONINFORMATION);
    FillList();
  } else {
    AppMessageBox(what + QStringLiteral(u"失败!"), AppCaption, MB::ICONINFORMATION);
  }
}
