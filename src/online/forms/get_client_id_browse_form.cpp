/*
 * Shows a read-only table of the records fetched for the chosen shops and period. The constructor
 * builds the filter bar and the grid and then loads at once; the refresh button runs the same
 * LoadData again. LoadData replaces the whole content of cdsGetClientIdBrowse, which the model
 * reads for the grid, so the model has to be refreshed after each load.
 */
#include "online/forms/get_client_id_browse_form.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "proxies/frontdesk/pay_order_rule_client.h"

TGetClientIdBrowseForm::TGetClientIdBrowseForm(QWidget* aOwner)
    : QDialog(aOwner), cdsGetClientIdBrowse(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("GetClientIdBrowseForm"));
  setWindowTitle(QStringLiteral(u"微信获取会"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  clcbShop = new TCheckComboBox(this);
  // The shop list is filled before the first load, since LoadData reads the shop choice from this
  // box.
  FillShopCheckCombo(clcbShop);
  const QDate today = QDate::currentDate();
  dtpStart = new QDateEdit(today, this);
  // The period opens as today to tomorrow: a form opened on the 5th asks for the 5th to the 6th.
  dtpEnd = new QDateEdit(today.addDays(1), this);
  for (QDateEdit* d : {dtpStart, dtpEnd}) d->setDisplayFormat(QString::fromUtf16(TDateTime::ShortDateFormat));
  btnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  btnPrint = new QPushButton(QStringLiteral(u"打印表格"), this);
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(clcbShop);
  bar->addWidget(dtpStart);
  bar->addWidget(new QLabel(QStringLiteral(u"→"), this));
  bar->addWidget(dtpEnd);
  for (QPushButton* b : {btnRefresh, btnReturn, btnPrint}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a date box
    // could then press one of them.
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  bar->addStretch();
  root->addLayout(bar);

  cxgrdBrowse = new QTableView(this);
  FModel = new TDataSetModel(cdsGetClientIdBrowse.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                      {QStringLiteral("F_CLIENTID"), QStringLiteral(u"会员卡")},
                      {QStringLiteral("F_OPENID"), QStringLiteral(u"微信编号")},
                      {QStringLiteral("F_SOURCE"), QStringLiteral(u"来源")},
                      {QStringLiteral("F_NONCESTR"), QStringLiteral(u"识别码")},
                      {QStringLiteral("F_ENDTIME"), QStringLiteral(u"结束时间")},
                      {QStringLiteral("F_USER"), QStringLiteral(u"操作员")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  cxgrdBrowse->setModel(FModel);
  cxgrdBrowse->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrdBrowse->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgrdBrowse->horizontalHeader()->setStretchLastSection(true);
  FPool = new TcxGridMenuPool(cxgrdBrowse, false, false, this);
  root->addWidget(cxgrdBrowse, 1);
  resize(960, 480);

  connect(btnRefresh, &QPushButton::clicked, this, &TGetClientIdBrowseForm::LoadData);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnPrint, &QPushButton::clicked, this, [this] { FPool->DoPrintGrid(); });
  LoadData();
}

// The data set is a member and is destroyed before the QObject base deletes its children, the
// model among them, so the model must let go of it here first.
TGetClientIdBrowseForm::~TGetClientIdBrowseForm() { FModel->SetDataSet(nullptr); }

void TGetClientIdBrowseForm::LoadData() {
  // Both dates travel as text in ShortDateFormat, the same format the two date boxes show.
  const QString format = QString::fromUtf16(TDateTime::ShortDateFormat);
  cdsGetClientIdBrowse->SetData(TPayOrderRuleClient().GetClientDataByWeiXin(
      TAppInfo::GetShopID(clcbShop), dtpStart->date().toString(format), dtpEnd->date().toString(format)));
  FModel->Refresh();
}
