#include "reports/visit_analysis_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "reports/analysis_chart.h"
#include "reports/engines/chart_rules.h"

namespace {
const struct {
  const char* type;
  const char16_t* caption;
} VisitCaptions[] = {{"WeekDay", u"星期流量分析"},       {"Hour", u"小时流量分析"},         {"Day", u"日流量分析"},
                     {"Month", u"月流量分析"},           {"Year", u"年流量分析"},           {"Effect", u"反馈意见分析"},
                     {"F_SEX", u"会员分析按性别"},       {"F_SOURCENAME", u"会员分析按来源"}, {"F_AREANAME", u"会员分析按地区"},
                     {"F_SHOPID", u"会员分析按店号"},    {"F_CARDTYPENAME", u"会员分析按类型"}, {"Age", u"会员分析按年龄"}};
const char* const TimeUnits[] = {"WeekDay", "Hour", "Day", "Month", "Year"};
}  // namespace

TVisitAnalysisForm::TVisitAnalysisForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsReceiveGroupByPart"))) {
  setObjectName(QStringLiteral("VisitAnalysisForm"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  root->addLayout(bar);
  root->addLayout(buttons);
  chkStartDate = new QCheckBox(this);
  chkEndDate = new QCheckBox(this);
  dtpStartDate = new QDateTimeEdit(this);
  dtpEndDate = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dtpStartDate, dtpEndDate}) {
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    e->setCalendarPopup(true);
  }
  const QDate today = QDate::currentDate();
  dtpStartDate->setDateTime(QDateTime(today.addDays(-30), QTime(0, 0)));
  dtpEndDate->setDateTime(QDateTime(today, QTime(23, 59, 59)));
  cbShowType = new QComboBox(this);
  cbShowType->addItems({QStringLiteral("柱形"), QStringLiteral("扇形"), QStringLiteral("线形")});
  cbShowType->setCurrentIndex(0);
  lblType = new QLabel(QStringLiteral("类型"), this);
  cbType = new QComboBox(this);
  cbType->addItems({QStringLiteral("客流"), QStringLiteral("营业额"), QStringLiteral("持卡消费")});
  cbType->setCurrentIndex(0);
  cxccbShop = new TCheckComboBox(this);
  bbtnSearch = new QPushButton(QStringLiteral("查询(&F)"), this);
  bbtnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  bar->addWidget(chkStartDate);
  bar->addWidget(dtpStartDate);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(chkEndDate);
  bar->addWidget(dtpEndDate);
  bar->addWidget(cbShowType);
  bar->addWidget(lblType);
  bar->addWidget(cbType);
  bar->addStretch();
  buttons->addWidget(new QLabel(QStringLiteral("店号"), this));
  buttons->addWidget(cxccbShop);
  buttons->addStretch();
  for (QPushButton* b : {bbtnSearch, bbtnPrint, bbtnReturn}) buttons->addWidget(b);
  dbchtPart = new TAnalysisChart(this);
  root->addWidget(dbchtPart, 1);
  connect(bbtnSearch, &QPushButton::clicked, this, &TVisitAnalysisForm::bbtnSearchClick);
  connect(cbType, qOverload<int>(&QComboBox::activated), this, &TVisitAnalysisForm::bbtnSearchClick);
  connect(bbtnPrint, &QPushButton::clicked, this, &TVisitAnalysisForm::PrintReport);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  cxccbShop->setEnabled(HasPopedom(23));
  FillShopCheckCombo(cxccbShop);
  UpdateCaption();
}

TVisitAnalysisForm::~TVisitAnalysisForm() = default;

void TVisitAnalysisForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  setWindowState(windowState() | Qt::WindowMaximized);
}

bool TVisitAnalysisForm::IsTimeUnit() const {
  for (const char* t : TimeUnits)
    if (FShowType == QLatin1String(t)) return true;
  return false;
}

void TVisitAnalysisForm::SetShowType(const QString& aValue) {
  FShowType = aValue;
  for (const auto& c : VisitCaptions)
    if (aValue == QLatin1String(c.type)) {
      setWindowTitle(QString::fromUtf16(c.caption));
      UpdateCaption();
      dbchtPart->SetTitle(QString::fromUtf16(c.caption));
      lblType->setVisible(IsTimeUnit());
      cbType->setVisible(IsTimeUnit());
      break;
    }
  LoadChartData();
}

QString TVisitAnalysisForm::PeriodText(QDateTimeEdit* aEdit, QCheckBox* aTicked) const {
  if (!aTicked->isChecked()) return QString();
  const QDateTime at = aEdit->dateTime();
  if (FShowType.startsWith(QLatin1String("F_")) || FShowType == QLatin1String("Age"))
    return at.date().toString(QStringLiteral("yyyy-MM-dd"));
  // The program's date-time text leaves out a midnight time.
  if (at.time() == QTime(0, 0)) return at.date().toString(QStringLiteral("yyyy-MM-dd"));
  return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString TVisitAnalysisForm::StartText() const { return PeriodText(dtpStartDate, chkStartDate); }
QString TVisitAnalysisForm::EndText() const { return PeriodText(dtpEndDate, chkEndDate); }

void TVisitAnalysisForm::LoadChartData() {
  const QString start = StartText(), end = EndText(), shops = TAppInfo::GetShopID(cxccbShop);
  try {
    Variant packet;
    if (FShowType == QLatin1String("Effect")) {
      packet = TCheckOutRuleClient().GetGroupByEffect(start, end, shops);
    } else if (FShowType == QLatin1String("Age")) {
      packet = TClientRuleClient().GetGroupByAge(start, end, QDate::currentDate().toString(QStringLiteral("yyyy")), shops);
    } else if (FShowType.startsWith(QLatin1String("F_"))) {
      packet = TClientRuleClient().GetGroupByPart(start, end, FShowType, shops);
    } else if (cbType->currentIndex() == 1) {
      packet = TCheckOutRuleClient().GetMoneyByPart(start, end, FShowType, shops);
    } else if (cbType->currentIndex() == 2) {
      packet = TCheckOutRuleClient().GetCardSaleByPart(start, end, FShowType, shops, QStringLiteral("储值卡"));
    } else {
      packet = TReceiveRuleClient().GetGroupByPart(start, end, FShowType, shops);
    }
    FData->Close();
    FData->SetData(packet);
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  DrawChart();
}

void TVisitAnalysisForm::DrawChart() {
  QStringList labels;
  TChartSeriesData series;
  series.name = windowTitle();
  TField* name = FData->FindField(QStringLiteral("F_NAME"));
  TField* amount = FData->FindField(QStringLiteral("F_AMOUNT"));
  if (name && amount)
    for (FData->First(); !FData->Eof(); FData->Next()) {
      labels << chart_rules::PartLabel(FShowType, name->AsString());
      series.values << amount->AsFloat();
    }
  if (FKind == 2) series.color = Qt::red;
  const TAnalysisChart::TKind kinds[] = {TAnalysisChart::TKind::Bar, TAnalysisChart::TKind::Pie, TAnalysisChart::TKind::Line};
  dbchtPart->ShowSeries(kinds[FKind], labels, {series});
}

void TVisitAnalysisForm::bbtnSearchClick() {
  FKind = cbShowType->currentIndex() < 0 ? 0 : cbShowType->currentIndex();
  LoadChartData();
}

void TVisitAnalysisForm::PrintReport() { dbchtPart->PrintInto(QStringLiteral("Report/CheckOutAnalysis.frf"), this); }
