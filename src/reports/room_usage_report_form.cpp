/*
 * Builds the window in code, sets a period reaching thirty days back, and shows the server's
 * figures through a read-only model over a client data set. Data takes one path, LoadData, which
 * the constructor calls as its last step and the refresh button calls again. The model only
 * borrows the data set, so it is detached before the set is closed or destroyed, and attached
 * again after a read has succeeded.
 */
#include "reports/room_usage_report_form.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

TRoomUsageReporTForm::TRoomUsageReporTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsRoomUsage"))) {
  setObjectName(QStringLiteral("RoomUsageReporTForm"));
  setWindowTitle(QStringLiteral("房间使用率统计"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  cxccbShop = new TCheckComboBox(this);
  dbdtehStart = new QDateEdit(this);
  dbdtehEnd = new QDateEdit(this);
  for (QDateEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  bar->addWidget(new QLabel(QStringLiteral("店号"), this));
  bar->addWidget(cxccbShop);
  bar->addWidget(dbdtehStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dbdtehEnd);
  bar->addStretch();
  bbtnRefresh = new QPushButton(QStringLiteral("刷新(&R)"), this);
  bbtnPrint = new QPushButton(QStringLiteral("打印报表"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnRefresh, bbtnPrint, bbtnReturn}) bar->addWidget(b);
  cxgrdRoomUsage = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_SHOPID"), QStringLiteral("店号")},
                      {QStringLiteral("F_ShowID"), QStringLiteral("房间")},
                      {QStringLiteral("F_ROOMAMOUNT"), QStringLiteral("座位数")},
                      {QStringLiteral("F_Count"), QStringLiteral("使用次数")},
                      {QStringLiteral("F_Amount"), QStringLiteral("客流量（人）")},
                      {QStringLiteral("F_AVGAmount"), QStringLiteral("平均客流（人/天）")},
                      {QStringLiteral("F_SEATINGRATE"), QStringLiteral("上座率")}});
  cxgrdRoomUsage->setModel(FModel);
  cxgrdRoomUsage->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgrdRoomUsage->setEditTriggers(QAbstractItemView::NoEditTriggers);
  root->addWidget(cxgrdRoomUsage, 1);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TRoomUsageReporTForm::LoadData);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { report_grid::PrintGrid(this, cxgrdRoomUsage, FModel); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);

  FillShopCheckCombo(cxccbShop);
  // Thirty days before the business day to the business day, in dates.
  const TDateTime day = report_period::BusinessDate(BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  // The day is turned to text and parsed back with the same pattern, which drops the time part.
  // With a business day of 2024-03-31 the start box shows 2024-03-01. The boxes must be set before
  // LoadData below, which reads them.
  dbdtehStart->setDate(QDate::fromString((day - 30).toDateString(), QStringLiteral("yyyy-MM-dd")));
  dbdtehEnd->setDate(QDate::fromString(day.toDateString(), QStringLiteral("yyyy-MM-dd")));
  UpdateCaption();
  LoadData();
}

// The model is a child of the window and is deleted by the base class, after the member FData is
// already gone. Detaching it here keeps it from holding a dead data set in between.
TRoomUsageReporTForm::~TRoomUsageReporTForm() { FModel->SetDataSet(nullptr); }

void TRoomUsageReporTForm::LoadData() {
  // An empty box opens its end of the period instead of stopping the read. A filled box passes its
  // date text without a time, such as 2024-03-01.
  StartDate = dbdtehStart->text().trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : dbdtehStart->text();
  EndDate = dbdtehEnd->text().trimmed().isEmpty() ? QStringLiteral("3000-01-01 00:00:00") : dbdtehEnd->text();
  ShopID = TAppInfo::GetShopID(cxccbShop);
  // The grid lets go of the old rows before the read, so a failed read leaves it empty rather than
  // showing figures of an earlier period.
  FModel->SetDataSet(nullptr);
  FData->Close();
  try {
    TReceiveRuleClient rule;
    FData->SetData(rule.GetUsagByRoomID(ShopID, StartDate, EndDate));
  } catch (const std::exception& e) {
    // The grid stays empty until a refresh succeeds.
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  // Set again after each read and before the model is attached, so the first paint already has two
  // places. A column absent from the packet is passed over.
  for (const char* name : {"F_AVGAmount", "F_SEATINGRATE"})
    if (TField* f = FData->FindField(QString::fromLatin1(name))) f->DisplayFormat = QStringLiteral("0.00");
  FData->SetIndexFieldNames(QStringLiteral("F_SHOPID"));
  FModel->SetDataSet(FData.get());
  // The captions and figures show whole.
  cxgrdRoomUsage->resizeColumnsToContents();
}
