/*
 * Starts and stops a run of member consumption statistics over a date range and lists the log of
 * such runs. The form only gathers input: FRun does the work and also supplies the log rows, which
 * LoadStatisticsLog puts into cdsDataUpdateLog for FModel and the grid to show. The date boxes
 * serve both the run and the log, whereas the shop narrows the log only.
 */
#include "members/forms/client_used_stat_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "members/client_used_stat.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

namespace {

QPushButton* UsedStatButton(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  // Buttons in a dialog are auto-default otherwise, and Enter in a date box could then press one
  // of them.
  b->setAutoDefault(false);
  return b;
}

QDateEdit* UsedStatDateBox(QWidget* aOwner, const char* aName, const QDate& aDate) {
  auto* d = new QDateEdit(aDate, aOwner);
  d->setObjectName(QLatin1String(aName));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return d;
}

}  // namespace

TClientUsedStaTForm::TClientUsedStaTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsDataUpdateLog(std::make_unique<TClientDataSet>()),
      FRun(std::make_unique<TClientUsedStat>()),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("ClientUsedStaTForm"));
  setWindowTitle(QStringLiteral(u"会员消费统计"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  const QDate today = QDate::currentDate();
  // addMonths falls back to the last day of a shorter month: from 31 May the range begins on 28 or
  // 29 February.
  dtpStartDate = UsedStatDateBox(this, "dtpStartDate", today.addMonths(-3));
  dtpEndDate = UsedStatDateBox(this, "dtpEndDate", today);
  cxlcbShopId = new QComboBox(this);
  cxlcbShopId->setObjectName(QStringLiteral("cxlcbShopId"));
  // The shop list is shared and may be absent or not loaded; the box then starts empty instead of
  // failing.
  if (CdsDSSM != nullptr && CdsDSSM->cdsShop() != nullptr && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    for (shops->First(); !shops->Eof(); shops->Next())
      cxlcbShopId->addItem(shops->FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  if (!CurrentShopID.isEmpty()) {
    // The current shop is added if the list lacks it, since findText would give -1 below and
    // nothing would be selected.
    if (cxlcbShopId->findText(CurrentShopID) < 0) cxlcbShopId->addItem(CurrentShopID);
    cxlcbShopId->setCurrentIndex(cxlcbShopId->findText(CurrentShopID));
  } else {
    // Without a current shop the box is locked with no selection, so LoadStatisticsLog passes an
    // empty shop text.
    cxlcbShopId->setCurrentIndex(-1);
    cxlcbShopId->setEnabled(false);
  }
  btnStart = UsedStatButton(this, "btnStart", QStringLiteral(u"开始统计(&S)"));
  btnStop = UsedStatButton(this, "btnStop", QStringLiteral(u"暂停统计(&T)"));
  btnRefresh = UsedStatButton(this, "btnRefresh", QStringLiteral(u"刷　新(&R)"));
  btnReturn = UsedStatButton(this, "btnReturn", QStringLiteral(u"返回(&R)"));
  top->addWidget(new QLabel(QStringLiteral(u"起始日期"), this));
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(QStringLiteral(u"终止日期"), this));
  top->addWidget(dtpEndDate);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(cxlcbShopId);
  for (QPushButton* b : {btnStart, btnStop, btnRefresh, btnReturn}) top->addWidget(b);
  root->addLayout(top);
  grdLog = new QTableView(this);
  grdLog->setObjectName(QStringLiteral("grdLog"));
  grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(grdLog);
  FModel->SetColumns({{QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作员")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grdLog->setModel(FModel.get());
  // The remark tells the run: it takes the rest of the width.
  grdLog->horizontalHeader()->setStretchLastSection(true);
  connect(btnStart, &QPushButton::clicked, this, &TClientUsedStaTForm::StartStatistics);
  connect(btnStop, &QPushButton::clicked, this, &TClientUsedStaTForm::StopStatistics);
  connect(btnRefresh, &QPushButton::clicked, this, &TClientUsedStaTForm::LoadStatisticsLog);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 420);
  // Comes last because it reads the date boxes and the shop box and fills the grid set up above.
  LoadStatisticsLog();
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TClientUsedStaTForm::~TClientUsedStaTForm() = default;

void TClientUsedStaTForm::StartStatistics() {
  // Takes the dates as they stand at the click; later changes to the boxes do not reach a run
  // already started.
  FRun->Start(dtpStartDate->date(), dtpEndDate->date());
}

void TClientUsedStaTForm::StopStatistics() { FRun->Stop(); }

void TClientUsedStaTForm::LoadStatisticsLog() {
  // The model is detached while the data is replaced, so the grid cannot read rows that are just
  // being exchanged; attaching it again shows the new ones.
  FModel->SetDataSet(nullptr);
  cdsDataUpdateLog->SetData(FRun->LoadLog(dtpStartDate->date(), dtpEndDate->date(), cxlcbShopId->currentText()));
  FModel->SetDataSet(cdsDataUpdateLog.get());
  // Fits the time column to its contents, so it has to follow the attaching of the data set.
  grdLog->resizeColumnToContents(0);
}
