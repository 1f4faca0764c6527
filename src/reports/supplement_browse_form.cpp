#include "reports/supplement_browse_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "online/clients_query.h"
#include "online/quorna_client.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/day_lock_rule_client.h"
#include "proxies/members/integral_project_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "reports/report_period.h"
#include "rights/temp_accredit.h"
#include "serverlink/base_dssm.h"
#include "storedvalue/cloudrecharge/supplement_logic_online.h"
#include "storedvalue/credit/credit_settlement.h"
#include "storedvalue/recharge/supplement_logic.h"

using namespace cardfields;

namespace {

// Reversed recharges and reversal rows red, those paid by a mobile order
// blue; read from the row's fields, so a hidden column changes nothing.
class TColouredModel : public TDataSetModel {
 public:
  explicit TColouredModel(TClientDataSet* aList) : TDataSetModel(aList) {}
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::ForegroundRole) return TDataSetModel::data(index, role);
    TClientDataSet* ds = DataSet();
    const TField* link = ds ? ds->FindField(QStringLiteral("F_UNSUPPLEMENTIID")) : nullptr;
    const TField* trade = ds ? ds->FindField(QStringLiteral("F_TRADENO")) : nullptr;
    if (!link || !trade || index.row() >= rowCount()) return {};
    const QString reversal = ds->ValueAt(index.row(), link->Index()).toString(true);
    const QString order = ds->ValueAt(index.row(), trade->Index()).toString(true);
    if (reversal.isEmpty() && order.isEmpty()) return QColor(Qt::black);
    return QColor(order.isEmpty() ? Qt::red : Qt::blue);
  }
};

const std::vector<std::pair<QString, QString>>& ListColumns() {
  static const std::vector<std::pair<QString, QString>> columns = [] {
    std::vector<std::pair<QString, QString>> c;
    for (const auto& [f, t] : std::initializer_list<std::pair<const char*, const char16_t*>>{
             {"F_ID", u"编号"}, {"F_CLIENTID", u"会员卡号"}, {"F_NAME", u"会员姓名"}, {"F_CARDTYPENAME", u"卡类型"},
             {"F_DATETIME", u"充值时间"}, {"F_TYPE", u"支付方式"}, {"F_MONEY", u"充值金额"},
             {"F_CANCOSTMONEY", u"可消费金额"}, {"F_CLIENTCANCOSTMONEY", u"充值后余额"},
             {"F_WORKERDEDUCT", u"销售人员"}, {"F_DEDUCT", u"提成"}, {"F_REMARK", u"备注"}, {"F_SHOPID", u"店号"},
             {"F_USERID", u"操作员"}, {"F_SUPPLEMENTTYPE", u"充值类型"}, {"F_CREDITMONEY", u"信用额度"},
             {"F_CLIENTSHOPID", u"会员店号"}, {"F_PRESENTMONEY", u"赠送金额"}, {"F_CARDMONEY", u"卡单价"},
             {"F_CARDCANCOSTMONEY", u"卡可消费金额"}, {"F_UNSUPPLEMENTIID", u"反充值"}, {"F_TRADENO", u"订单号"},
             {"F_MOVETEL", u"会员手机"}})
      c.emplace_back(QString::fromLatin1(f), QString::fromUtf16(t));
    return c;
  }();
  return columns;
}

}  // namespace

TSupplementBrowseForm::TSupplementBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FList(std::make_unique<TClientDataSet>(QStringLiteral("cdsVSupplement"))),
      FByTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsVSupplementByTime"))) {
  setObjectName(QStringLiteral("SupplementBrowseForm"));
  setWindowTitle(QStringLiteral(u"充值管理"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  cxccbShop = new TCheckComboBox(this);
  cbYestDateTime = new QComboBox(this);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  auto* grpDayLock = new QGroupBox(this);
  auto* lockRow = new QHBoxLayout(grpDayLock);
  rbBusinessTime = new QRadioButton(QStringLiteral(u"营业时间"), grpDayLock);
  rbDayLock = new QRadioButton(QStringLiteral(u"日结时间"), grpDayLock);
  lockRow->addWidget(rbBusinessTime);
  lockRow->addWidget(rbDayLock);
  cbbDate = new QComboBox(this);
  cbbDate->setMinimumWidth(300);
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(cxccbShop);
  bar->addWidget(new QLabel(QStringLiteral(u"日    期"), this));
  bar->addWidget(cbYestDateTime);
  bar->addWidget(dbdtehStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dbdtehEnd);
  bar->addWidget(grpDayLock);
  bar->addWidget(cbbDate);
  bar->addStretch();

  cxGrid1 = new QTableView(this);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel = std::make_unique<TColouredModel>(FList.get());
  FModel->SetReadOnly(true);
  cxGrid1->setModel(FModel.get());
  new TDataSetSelectionSync(cxGrid1, FModel.get());
  root->addWidget(cxGrid1, 1);

  // The reversal's date panel, over the grid.
  pnlDate = new QFrame(this);
  pnlDate->setFrameShape(QFrame::Panel);
  pnlDate->setAutoFillBackground(true);
  auto* panel = new QVBoxLayout(pnlDate);
  lblDate = new QLabel(pnlDate);
  tedtDate = new QDateTimeEdit(pnlDate);
  tedtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  chkDate = new QCheckBox(QStringLiteral(u"昨天"), pnlDate);
  chkDate->setToolTip(QStringLiteral(u"选中日期为昨天,不选为今天"));
  cbRememberUser = new QCheckBox(QStringLiteral(u"记录操作员"), pnlDate);
  cbRememberUser->setToolTip(QStringLiteral(u"记录当前操作员"));
  bbtnUpdateDate = new QPushButton(QStringLiteral(u"确定"), pnlDate);
  bbtnNoDate = new QPushButton(QStringLiteral(u"取消"), pnlDate);
  panel->addWidget(lblDate);
  auto* when = new QHBoxLayout;
  when->addWidget(tedtDate);
  when->addWidget(chkDate);
  panel->addLayout(when);
  panel->addWidget(cbRememberUser);
  auto* answer = new QHBoxLayout;
  answer->addWidget(bbtnUpdateDate);
  answer->addWidget(bbtnNoDate);
  panel->addLayout(answer);
  pnlDate->resize(320, 150);
  pnlDate->hide();

  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  bbtnAdd = new QPushButton(QStringLiteral(u"新增(&A)"), this);
  bbtnEdit = new QPushButton(QStringLiteral(u"修改(&E)"), this);
  bbtnDelete = new QPushButton(QStringLiteral(u"反充值(&D)"), this);
  bbtnRefresh = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addStretch();
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnRefresh, bbtnReturn}) buttons->addWidget(b);

  connect(bbtnAdd, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnAddClick);
  connect(bbtnEdit, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnEditClick);
  connect(bbtnDelete, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnDeleteClick);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TSupplementBrowseForm::LoadData);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(bbtnUpdateDate, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnUpdateDateClick);
  connect(bbtnNoDate, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnNoDateClick);
  connect(chkDate, &QCheckBox::toggled, this, [this](bool aYesterday) {
    const QDateTime now = QDateTime::currentDateTime();
    tedtDate->setDateTime(aYesterday ? now.addSecs(-24 * 3600) : now);
  });
  for (QRadioButton* r : {rbBusinessTime, rbDayLock})
    connect(r, &QRadioButton::toggled, this, [this] { cbbDate->setVisible(rbDayLock->isChecked()); });

  // Period kind.
  if (ShopParameter.IsUseDayReport) {
    rbDayLock->setChecked(true);
    FillDayLockUsedTimes(cbbDate);
    cbbDate->setCurrentIndex(0);
  } else {
    rbBusinessTime->setChecked(true);
    grpDayLock->setEnabled(false);
    cbbDate->hide();
  }
  // Rights and switches.
  bbtnAdd->setEnabled(HasPopedom(9));
  bbtnEdit->setEnabled(HasPopedom(154));
  bbtnDelete->setEnabled(SystemParameter.IsMoneySaveCard != 1);
  TIntegralProjectRuleClient points;
  Points.SupplementMoney = points.GetIntegralSupplementMoney();
  Points.IntegralMod = points.GetIntegralMod();
  Points.FirstBonusRate = points.GetIntroducerFirstBonusRate();
  Points.BonusRate = points.GetIntroducerBonusRate();
  // The pay-type columns: 现金, 银行卡, then the pay-type table's.
  if (BaseDSSM && BaseDSSM->cdsT_CHECKOUTTYPE && BaseDSSM->cdsT_CHECKOUTTYPE->Active()) {
    TClientDataSet* types = BaseDSSM->cdsT_CHECKOUTTYPE;
    const bool filtered = types->Filtered();
    types->SetFiltered(false);
    for (types->First(); !types->Eof(); types->Next()) FPayTypes << Text(types, "F_NAME");
    types->SetFiltered(filtered);
  }
  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop, [this] { LoadData(); });
  LoadData();
  UpdateCaption();
}

TSupplementBrowseForm::~TSupplementBrowseForm() = default;

void TSupplementBrowseForm::PeriodTexts(QString& oStart, QString& oEnd) const {
  if (rbDayLock->isChecked() && cbbDate->isVisible()) {
    const QString text = cbbDate->currentText();
    oStart = text.section(QStringLiteral("->"), 0, 0).trimmed();
    oEnd = text.section(QStringLiteral("->"), 1).trimmed();
    return;
  }
  oStart = dbdtehStart->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  oEnd = dbdtehEnd->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TSupplementBrowseForm::LoadData() {
  const QString current = CurrentID();
  QString start, end;
  PeriodTexts(start, end);
  const bool present = SystemParameter.EnableClientPresentMoney;
  FList->DisableControls();
  supplement_journal::CreateListFields(*FList, FPayTypes, present);
  TClientDataSet rows;
  if (ShopParameter.EnableOnlineMemberService) {
    bbtnRefresh->setEnabled(false);
    TQuornaClient cloud;
    const QStringList shops = TAppInfo::GetShopID(cxccbShop).remove(u'\'').split(u',', Qt::SkipEmptyParts);
    const Variant structure = TSupplementRuleClient().GetVPaymentByDate(QStringLiteral("3000-01-01"),
                                                                        QStringLiteral("3000-01-01"), QString());
    LoadCloudRows(rows, [&] { return structure; },
                  CloudRows(cloud.GetSupplements(ClientsQuery::BuildQuery(shops, start, end))));
    const Variant byTime = TSupplementRuleClient().GetVSupplementByTimeByDate(QStringLiteral("3000-01-01"),
                                                                              QStringLiteral("3000-01-01"), QString());
    LoadCloudRows(*FByTime, [&] { return byTime; },
                  CloudRows(cloud.GetSupplementByTime(ClientsQuery::BuildQuery(shops, start, end))));
    bbtnRefresh->setEnabled(true);
  } else {
    TSupplementRuleClient rule;
    const QString shops = TAppInfo::GetShopID(cxccbShop);
    rows.SetData(rule.GetVPaymentByDate(start, end, shops));
    FByTime->SetData(rule.GetVSupplementByTimeByDate(start, end, shops));
  }
  supplement_journal::SpreadPayments(*FList, rows, HasPopedom(91), present);
  FList->EnableControls();
  auto columns = ListColumns();
  if (!present) std::erase_if(columns, [](const auto& c) { return c.first == u"F_PRESENTMONEY"; });
  if (!SystemParameter.IsUseCredit) std::erase_if(columns, [](const auto& c) { return c.first == u"F_CREDITMONEY"; });
  for (const TField* f : FList->FieldList())
    if (f->DataType() == ftCurrency && !f->FieldName().startsWith(QStringLiteral("F_")))
      columns.emplace_back(f->FieldName(), f->FieldName());
  FModel->SetColumns(columns);
  if (!current.isEmpty()) Locate(current);
}

bool TSupplementBrowseForm::Locate(const QString& aID) {
  return FList->Active() && FList->Locate(QStringLiteral("F_ID"), Variant(aID));
}

QString TSupplementBrowseForm::CurrentID() const {
  return FList->Active() && !FList->IsEmpty() ? Text(FList.get(), "F_ID") : QString();
}

void TSupplementBrowseForm::bbtnAddClick() {
  const TSupplementEditWindow* window = ServiceOrNotice<TSupplementEditWindow>();
  if (!window || !window->Show) return;
  window->Show(this, QString());
  LoadData();
  FList->Last();
}

void TSupplementBrowseForm::bbtnEditClick() {
  const QString id = CurrentID();
  if (id.isEmpty()) return;
  const TSupplementEditWindow* window = ServiceOrNotice<TSupplementEditWindow>();
  if (!window || !window->Show) return;
  if (window->Show(this, id)) LoadData();
}

void TSupplementBrowseForm::bbtnDeleteClick() {
  if (!FList->Active() || FList->IsEmpty()) return;
  if (ShopParameter.IsUseDayReport &&
      TDayLockRuleClient().GetSupplentIdIsLock(Text(FList.get(), "F_SHOPID"), CurrentID())) {
    AppInfo(QStringLiteral(u"结帐单已日结,请反日结后再进行操作!"));
    return;
  }
  CameraRecord::TakeOne();
  if (!Text(FList.get(), "F_UNSUPPLEMENTIID").isEmpty()) {
    AppInfo(QStringLiteral(u"被反充值过的记录,不允许操作!"));
    return;
  }
  if (Text(FList.get(), "F_SUPPLEMENTTYPE") == u"退卡返现") {
    AppInfo(QStringLiteral(u"您不能修改退卡返现记录！"));
    return;
  }
  if (!HasPopedom(19) &&
      !IsSuccessfulTempLogin(19, QStringLiteral(u"反充值"), QStringLiteral(u"操作员:") + LoginUserName, true))
    return;
  ShowDatePanel();
}

void TSupplementBrowseForm::ShowDatePanel() {
  pnlDate->move(width() / 2 - pnlDate->width() / 2, cxGrid1->y() + 40);
  lblDate->setText(QStringLiteral(u"今天日期:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  const TField* at = FList->FindField(QStringLiteral("F_DATETIME"));
  tedtDate->setDateTime(at && !at->IsNull() ? at->AsDateTime().toQDateTime() : QDateTime::currentDateTime());
  cxGrid1->setEnabled(false);
  pnlDate->raise();
  pnlDate->show();
}

void TSupplementBrowseForm::bbtnNoDateClick() {
  pnlDate->hide();
  cxGrid1->setEnabled(true);
}

void TSupplementBrowseForm::bbtnUpdateDateClick() {
  pnlDate->hide();
  cxGrid1->setEnabled(true);
  const QDateTime at = tedtDate->dateTime();
  if (at > QDateTime::currentDateTime()) {
    AppInfo(QStringLiteral(u"反充时间不允许比当前时间更晚!"));
    return;
  }
  IsSaveSucc = false;
  if (ShopParameter.EnableOnlineMemberService) {
    IsSaveSucc = !TSupplementLogicOnline::CancelSupplementOfRow(FList.get(), IsAWoker).isEmpty();
  } else {
    IsSaveSucc = supplement_journal::ReverseOnServer(FList.get(), TDateTime::fromQDateTime(at), Points, IsAWoker,
                                                     cbRememberUser->isChecked());
  }
  if (IsSaveSucc && IsAWoker) LoadData();
}

void TSupplementBrowseForm::closeEvent(QCloseEvent* aEvent) {
  CameraRecord::EndNew(false);
  TBaseForm::closeEvent(aEvent);
}
