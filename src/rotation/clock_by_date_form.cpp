#include "rotation/clock_by_date_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "proxies/staff/worker_queue_rule_client.h"
#include "serverlink/proxy_base.h"

TClockByDateForm::TClockByDateForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral("钟数统计"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  Period = new TClockPeriodBar(this, bar);
  btnQuery = new QPushButton(QStringLiteral("查询(&F)"), this);
  bar->addWidget(btnQuery);
  auto* form = new QFormLayout();
  root->addLayout(form);
  lblTotal = new QLabel(QStringLiteral("0"), this);
  lblChecked = new QLabel(QStringLiteral("0"), this);
  lblOpen = new QLabel(QStringLiteral("0"), this);
  form->addRow(QStringLiteral("当日总上钟数："), lblTotal);
  form->addRow(QStringLiteral("当日已结账上钟数："), lblChecked);
  form->addRow(QStringLiteral("当日未结账上钟数："), lblOpen);
  connect(Period, &TClockPeriodBar::PeriodChosen, this, [this] { Query(); });
  connect(btnQuery, &QPushButton::clicked, this, [this] { Query(); });
}

// The shops go as their quoted ids, not as the check list's text.
void TClockByDateForm::Query() {
  int checked = 0, open = 0;
  TWorkerQueueRuleClient()
      .GetTotalAmountByShopAndDate(Period->Shops(), Period->StartText(), Period->EndText(), checked, open);
  lblTotal->setText(QString::number(checked + open));
  lblChecked->setText(QString::number(checked));
  lblOpen->setText(QString::number(open));
}
