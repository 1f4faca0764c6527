/*
 * Lists the recharges of a period with a column per pay type, a footer of totals and, below, the
 * timed items of the current row, and starts the actions on that row. LoadData is the centre: it
 * reads from the online member service or from the shop's server, fills FList and rebuilds the
 * columns. Actions that change a recharge run it again afterwards. A reversal takes two steps:
 * bbtnDeleteClick checks and opens the date panel, and the panel's confirm button carries it out.
 * Some rights set the state of buttons in the constructor, others are asked for at the click.
 */
#include "reports/supplement_browse_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include "cards/card_dataset_fields.h"
#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/shared/bill_consume_detail.h"
#include "foundation/app_message_box.h"
#include "foundation/camera_record.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "online/clients_query.h"
#include "online/quorna_client.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "cards/icard_reader.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/day_lock_rule_client.h"
#include "proxies/members/integral_project_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/change_checkout_type_form.h"
#include "reports/journal_period_bar.h"
#include "reports/engines/footer_summary.h"
#include "reports/invoice_manage_form.h"
#include "reports/engines/pay_type_rows.h"
#include "reports/engines/worker_report_rule.h"
#include "reports/report_grid.h"
#include "reports/supplement_receipt.h"
#include "reports/report_period.h"
#include "rights/temp_accredit.h"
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
    // Only the text colour is decided here; the other roles keep the base model's answer.
    if (role != Qt::ForegroundRole) return TDataSetModel::data(index, role);
    TClientDataSet* ds = DataSet();
    const TField* link = ds ? ds->FindField(QStringLiteral("F_UNSUPPLEMENTIID")) : nullptr;
    const TField* trade = ds ? ds->FindField(QStringLiteral("F_TRADENO")) : nullptr;
    // An empty answer means the view's default colour. It covers a data set without these fields
    // and an index past the loaded rows, where reading a value would be out of range.
    if (!link || !trade || index.row() >= rowCount()) return {};
    // Both values are read by row number, so painting does not move the current record that the
    // actions work on.
    const QString reversal = ds->ValueAt(index.row(), link->Index()).toString(true);
    const QString order = ds->ValueAt(index.row(), trade->Index()).toString(true);
    if (reversal.isEmpty() && order.isEmpty()) return QColor(Qt::black);
    // The order number wins: a reversed recharge that also has one is blue, and red remains for
    // reversals without an order.
    return QColor(order.isEmpty() ? Qt::red : Qt::blue);
  }
};

// The list is built once and shared as a constant. LoadData works on a copy, from which it drops
// columns by setting and to which it adds the pay types.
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

// Builds widgets and connections first, then applies rights, reads the points settings and pay
// types, and loads the list last, since LoadData uses nearly everything set up before it. The
// models refer to data sets that the form owns.
TSupplementBrowseForm::TSupplementBrowseForm(QWidget* aOwner)
    : TJournalPeriodForm(aOwner),
      FList(std::make_unique<TClientDataSet>(QStringLiteral("cdsVSupplement"))),
      FByTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsVSupplementByTime"))) {
  setObjectName(QStringLiteral("SupplementBrowseForm"));
  setWindowTitle(QStringLiteral(u"充值管理"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  BuildPeriodBar(bar);
  BuildSearchFrame(root, QStringLiteral("V_Supplement"), FList.get());

  cxGrid1 = new QTableView(this);
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel = std::make_unique<TColouredModel>(FList.get());
  FModel->SetReadOnly(true);
  cxGrid1->setModel(FModel.get());
  new TDataSetSelectionSync(cxGrid1, FModel.get());
  root->addWidget(cxGrid1, 3);
  cxGrid1DBTableView2 = new QTableView(this);
  cxGrid1DBTableView2->setObjectName(QStringLiteral("cxGrid1DBTableView2"));
  cxGrid1DBTableView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FByTimeModel = std::make_unique<TDataSetModel>(FByTime.get());
  FByTimeModel->SetReadOnly(true);
  FByTimeModel->SetColumns(report_grid::ColumnList({{"F_ID", u"编号"}, {"F_GOODSID", u"消费项目编号"},
                                                    {"F_GOODSNAME", u"消费项目名称"}, {"F_PRICE", u"价格"},
                                                    {"F_AMOUNT", u"数量"}, {"F_REMARK", u"备注"}}));
  cxGrid1DBTableView2->setModel(FByTimeModel.get());
  root->addWidget(cxGrid1DBTableView2, 1);
  lblFooter = new QLabel(this);
  lblFooter->setWordWrap(true);
  // The label's text does not count towards the window's width, so a long row of pay-type totals
  // wraps instead of forcing the window wider.
  lblFooter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  root->addWidget(lblFooter);
  // Moving through the list refilters the lower grid to the items of the new current row.
  connect(FModel.get(), &TDataSetModel::currentRowChanged, this, [this] { ShowTimedItems(); });
  resize(1000, 680);  // the list shows its rows on a 1024x768 screen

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
  bbtnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  bbtnFillPrint = new QPushButton(QStringLiteral(u"充值补打"), this);
  btnViewCardPrint = new QPushButton(QStringLiteral(u"可视卡补打"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addStretch();
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnRefresh, bbtnPrint, bbtnFillPrint, btnViewCardPrint,
                         bbtnReturn})
    buttons->addWidget(b);
  pmMain = new QMenu(this);
  mniEdittype = pmMain->addAction(QStringLiteral(u"修改付款方式"));
  QAction* separator = pmMain->addSeparator();
  // The separator is hidden together with the entry, or the menu would begin with a bare line.
  mniEdittype->setVisible(HasPopedom(207));
  separator->setVisible(HasPopedom(207));
  connect(mniEdittype, &QAction::triggered, this, &TSupplementBrowseForm::ChangePayType);
  QAction* miFillPrint = pmMain->addAction(QStringLiteral(u"充值补打"));
  // The menu entry and the button share right 92. The view card button depends on a shop setting
  // instead.
  miFillPrint->setEnabled(HasPopedom(92));
  bbtnFillPrint->setEnabled(HasPopedom(92));
  btnViewCardPrint->setVisible(ShopParameter.IsUseViewCard);
  connect(miFillPrint, &QAction::triggered, this, [this] { FillPrint(false); });
  connect(bbtnFillPrint, &QPushButton::clicked, this, [this] { FillPrint(false); });
  connect(btnViewCardPrint, &QPushButton::clicked, this, [this] { FillPrint(true); });
  connect(pmMain->addAction(QStringLiteral(u"导出Excel")), &QAction::triggered, this, [this] {
    // The export writes what the model shows. Afterwards the working directory is put back to the
    // application's folder, as it is after printing.
    report_grid::ExportToExcel(this, cxGrid1, FModel.get(), QStringLiteral(u"充值记录.xls"));
    QDir::setCurrent(WexoAppPath());
  });
  connect(pmMain->addAction(QStringLiteral(u"栖鹭守望")), &QAction::triggered, this, &TSupplementBrowseForm::ShowCaptures);
  QAction* invoices = pmMain->addAction(QStringLiteral(u" 查看发票"));
  invoices->setVisible(ShopParameter.IsUseRURMode);
  connect(invoices, &QAction::triggered, this, [this] {
    if (!FList->Active() || FList->IsEmpty()) return;
    TInvoiceManageForm form(this);
    // The invoice window gets the recharge and the card by id before exec, so it works on the row
    // that was current at the click.
    form.SupplementID = CurrentID();
    form.ClientID = Text(FList.get(), "F_CLIENTID");
    form.exec();
  });
  connect(pmMain->addAction(QStringLiteral(u"查看消费明细")), &QAction::triggered, this,
          &TSupplementBrowseForm::ShowConsumeDetail);
  cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmMain->popup(cxGrid1->viewport()->mapToGlobal(p)); });
  connect(bbtnPrint, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnPrintClick);

  connect(bbtnAdd, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnAddClick);
  connect(bbtnEdit, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnEditClick);
  connect(bbtnDelete, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnDeleteClick);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TSupplementBrowseForm::LoadData);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(bbtnUpdateDate, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnUpdateDateClick);
  connect(bbtnNoDate, &QPushButton::clicked, this, &TSupplementBrowseForm::bbtnNoDateClick);
  // Both states overwrite the time in the box. Ticked at 14:00 on 2024-03-10 it becomes 14:00 on
  // 2024-03-09; unticked it becomes the present moment.
  connect(chkDate, &QCheckBox::toggled, this, [this](bool aYesterday) {
    const QDateTime now = QDateTime::currentDateTime();
    tedtDate->setDateTime(aYesterday ? now.addSecs(-24 * 3600) : now);
  });

  // Rights and switches.
  bbtnAdd->setEnabled(HasPopedom(9));
  bbtnEdit->setEnabled(HasPopedom(154));
  // The reversal button follows a setting and not a right: right 19 is asked for at the click,
  // where a temporary login can stand in for it.
  bbtnDelete->setEnabled(SystemParameter.IsMoneySaveCard != 1);
  // The points settings are read once per window and later handed to the reversal, so a change on
  // the server takes effect when the window is opened anew.
  TIntegralProjectRuleClient points;
  Points.SupplementMoney = points.GetIntegralSupplementMoney();
  Points.IntegralMod = points.GetIntegralMod();
  Points.FirstBonusRate = points.GetIntroducerFirstBonusRate();
  Points.BonusRate = points.GetIntroducerBonusRate();
  // The pay-type columns: 现金, 银行卡, then the pay-type table's.
  FPayTypes = PayTypeTableNames();
  // The pay types must be known and the period bar set up before the first LoadData, which uses
  // both. The callback lets the bar start a reload.
  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop, [this] { LoadData(); });
  LoadData();
  UpdateCaption();
}

namespace {
// Shared by the first load and the destructor, so the layout is read from and written to the same
// file.
QString SupplementLayoutFile() { return WexoAppPath() + QStringLiteral("GridIni/SupplementBrowse.ini"); }
}  // namespace

TSupplementBrowseForm::~TSupplementBrowseForm() {
  // If no load got as far as restoring the layout, the grid does not reflect the saved one, and
  // storing it now would overwrite the user's widths and order.
  if (!FLayoutRestored) return;
  // The folder may not exist yet on a new installation; mkpath creates it and does nothing when it
  // is there.
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  report_grid::StoreLayout(SupplementLayoutFile(), cxGrid1, FModel.get(), true);
}

// Binds the list itself, so the printout runs over the set that the grid shows. The data set and
// memo names must match those inside the template. The two dates are the texts of the period
// boxes.
void TSupplementBrowseForm::PrepareListReport(TReport& aReport) {
  aReport.LoadFromFile(WexoAppFile(QStringLiteral("Report/Supplement.frf")));
  aReport.BindDataSet(QStringLiteral("frDBDataSet1"), FList.get());
  aReport.SetMemoFirstLine(QStringLiteral("StartDate"), dbdtehStart->text());
  aReport.SetMemoFirstLine(QStringLiteral("EndDate"), dbdtehEnd->text());
}

void TSupplementBrowseForm::bbtnPrintClick() {
  TReport report;
  PrepareListReport(report);
  TReportPreviewForm::ShowReport(report, this);
  QDir::setCurrent(WexoAppPath());
}

// Prints the receipt of the current recharge again. The recharge, its items, workers, member and
// card type are read anew by id instead of being taken from the list, whose rows are reshaped for
// display.
void TSupplementBrowseForm::FillPrint(bool aViewCard) {
  if (!FList->Active() || FList->IsEmpty()) return;
  const QString id = CurrentID(), member = Text(FList.get(), "F_CLIENTID");
  // The guard puts the working directory back however the function ends, also when a read throws.
  const auto back = qScopeGuard([] { QDir::setCurrent(WexoAppPath()); });
  TSupplementRuleClient rule;
  TClientDataSet supplement, byTime, workers, memberByTime, client, cardType;
  supplement.SetData(rule.GetByAutoID(id));
  byTime.SetData(rule.GetSupplementByTimeByAutoID(id));
  workers.SetData(rule.GetSupplementWorkerByAutoID(id));
  memberByTime.SetData(TClientRuleClient().GetMemberByTimeByID(member));
  client.SetData(TClientRuleClient().GetByID(member));
  cardType.SetData(TCardTypeRuleClient().GetByID(Text(FList.get(), "F_CARDTYPEID")));
  QString name = QStringLiteral("SupplementEdit.frf");
  // The refund type is tested first, so a 退卡返现 row uses its own template even when the view card
  // print was asked for. Other rows follow aViewCard.
  if (Text(FList.get(), "F_SUPPLEMENTTYPE") == u"退卡返现")
    name = QStringLiteral(u"退卡返现.frf");
  else if (aViewCard)
    name = QStringLiteral("ViewCardSupplementEdit.frf");
  // Declared after the data sets it is bound to, so it is destroyed before them and holds no dead
  // set.
  TReport report;
  report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/") + name);
  BindSupplementReceipt(report, &supplement, &memberByTime, &workers);
  report.BindDataSet(QStringLiteral("cdsSupplementByTime"), &byTime);
  report.BindDataSet(QStringLiteral("cdsClient"), &client);
  report.BindDataSet(QStringLiteral("cdsVCardType"), &cardType);
  if (aViewCard) CloseViewCardCom();
  report.PrinterName = aViewCard ? TAppInfo().ViewCardPrinter() : TAppInfo().SupplementPrinter();
  TReportPreviewForm::ShowReport(report, this);
}

void TSupplementBrowseForm::ShowCaptures() {
  QString refusal;
  // CheckPopedom supplies the text of the refusal, which is shown as it stands. With the right
  // granted, the viewer gets the list and the name of its key field.
  if (!CheckPopedom(UserPopedom, 273, refusal)) {
    AppInfo(refusal);
    return;
  }
  if (TCaptureViewer* viewer = ServiceOrNotice<TCaptureViewer>()) viewer->SetData(this, FList.get(), QStringLiteral("F_ID"), 3);
}

void TSupplementBrowseForm::ShowConsumeDetail() {
  // Not every recharge has a bill in F_TRANSMITGROUP; without one, or without a current row, the
  // menu entry does nothing.
  const QString bill = FList->Active() && !FList->IsEmpty() ? Text(FList.get(), "F_TRANSMITGROUP") : QString();
  if (bill.isEmpty()) return;
  const TBillConsumeDetail* detail = ServiceOrNotice<TBillConsumeDetail>();
  // The service may be registered while its Show function is unset, and calling an empty function
  // would throw, so both are tested.
  if (!detail || !detail->Show) return;
  QStringList shops;
  // Collects the ticked shops alone, so the detail covers the same shops as the list. With none
  // ticked the list passed on is empty.
  for (int i = 0; i < cxccbShop->ItemCount(); ++i)
    if (cxccbShop->Checked(i)) shops << cxccbShop->ShortDescription(i);
  detail->Show(dbdtehStart->dateTime(), dbdtehEnd->dateTime(), shops, bill);
}

void TSupplementBrowseForm::PeriodTexts(QString& oStart, QString& oEnd) const {
  // A day-lock period takes precedence: when DayLockPeriod returns true it has supplied both
  // texts, and the boxes are not consulted.
  if (DayLockPeriod(oStart, oEnd)) return;
  oStart = dbdtehStart->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  oEnd = dbdtehEnd->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Refills both data sets, rebuilds the columns and returns to the row that was current before. Its
// id is taken first, because the reload discards the old position.
void TSupplementBrowseForm::LoadData() {
  const QString current = CurrentID();
  QString start, end;
  PeriodTexts(start, end);
  const bool present = SystemParameter.EnableClientPresentMoney;
  // The attached views are held back while fields and rows are rebuilt; the matching
  // EnableControls follows once FList is complete.
  FList->DisableControls();
  supplement_journal::CreateListFields(*FList, FPayTypes, present);
  TClientDataSet rows;
  if (ShopParameter.EnableOnlineMemberService) {
    bbtnRefresh->setEnabled(false);
    TQuornaClient cloud;
    // The online service takes plain shop codes in a list, so the quotes go first: "'01','02'"
    // becomes 01 and 02. Skipping empty parts turns an empty selection into an empty list rather
    // than one blank code.
    const QStringList shops = TAppInfo::GetShopID(cxccbShop).remove(u'\'').split(u',', Qt::SkipEmptyParts);
    // Asked for its field structure, not for rows: the period is the single far-off date
    // 3000-01-01. LoadCloudRows then lays the online rows out like the server's, so the code below
    // need not know the source.
    const Variant structure = TSupplementRuleClient().GetVPaymentByDate(QStringLiteral("3000-01-01"),
                                                                        QStringLiteral("3000-01-01"), QString());
    LoadCloudRows(rows, [&] { return structure; },
                  CloudRows(cloud.GetSupplements(ClientsQuery::BuildQuery(shops, start, end))));
    // The same approach for the timed items, which go straight into FByTime because they need no
    // spreading.
    const Variant byTime = TSupplementRuleClient().GetVSupplementByTimeByDate(QStringLiteral("3000-01-01"),
                                                                              QStringLiteral("3000-01-01"), QString());
    LoadCloudRows(*FByTime, [&] { return byTime; },
                  CloudRows(cloud.GetSupplementByTime(ClientsQuery::BuildQuery(shops, start, end))));
    bbtnRefresh->setEnabled(true);
  } else {
    TSupplementRuleClient rule;
    // The shop's server takes the quoted list just as GetShopID returns it.
    const QString shops = TAppInfo::GetShopID(cxccbShop);
    rows.SetData(rule.GetVPaymentByDate(start, end, shops));
    FByTime->SetData(rule.GetVSupplementByTimeByDate(start, end, shops));
  }
  // The read rows are only an intermediate set. SpreadPayments fills FList from them, and the
  // grid, footer and printing use FList.
  supplement_journal::SpreadPayments(*FList, rows, HasPopedom(91), present);
  FList->EnableControls();
  auto columns = ListColumns();
  // Columns whose feature is switched off are removed from the copy before the model sees them.
  if (!present) std::erase_if(columns, [](const auto& c) { return c.first == u"F_PRESENTMONEY"; });
  if (!SystemParameter.IsUseCredit) std::erase_if(columns, [](const auto& c) { return c.first == u"F_CREDITMONEY"; });
  // A pay type serves as both field name and caption, so the type 现金 gives a column headed 现金.
  // These follow the fixed columns.
  for (const QString& type : pay_type_rows::PayTypeFields(*FList)) columns.emplace_back(type, type);
  FModel->SetColumns(columns);
  // The saved layout is applied once, after the first load has created the columns. Later loads
  // skip it, so changes made by the user in the meantime are kept.
  if (!FLayoutRestored) {
    report_grid::RestoreLayout(SupplementLayoutFile(), cxGrid1, FModel.get(), true);
    FLayoutRestored = true;
  }
  // The columns no layout sized open wide enough for their texts.
  report_grid::FitColumns(cxGrid1, FModel.get());
  // The row may have left the period or the chosen shops. Locate then returns false, and no
  // message is shown.
  if (!current.isEmpty()) Locate(current);
  lblFooter->setText(FooterText());
  // Called directly and not left to the row signal, because FByTime has just been refilled and
  // needs its filter even if the current row is unchanged.
  ShowTimedItems();
}

void TSupplementBrowseForm::ShowTimedItems() {
  // FByTime holds the items of the whole period, so a change of row needs a new filter but no
  // server call. Without a current row the filter is set for an empty id instead of being lifted.
  if (!FByTime->Active()) return;
  FByTime->SetFilter(QStringLiteral("F_SUPPLEMENTID = ") + QuotedId(CurrentID()));
  FByTime->SetFiltered(true);
}

// The totals are a text computed from the rows and not bound to them, so they must be built again
// after a search.
void TSupplementBrowseForm::SearchFiltered() { lblFooter->setText(FooterText()); }

QString TSupplementBrowseForm::FooterText() const {
  using footer_summary::TKind;
  std::vector<footer_summary::TItem> items{{TKind::Count, QStringLiteral("F_CLIENTID"), QStringLiteral(u"数量：")},
                                           {TKind::Sum, QStringLiteral("F_MONEY"), QStringLiteral(u"充值金额:")},
                                           {TKind::Sum, QStringLiteral("F_CANCOSTMONEY"), QStringLiteral(u"可消费金额:")}};
  // One more total for each pay type found in the list: with 现金 and 银行卡 the footer goes on with
  // "现金:" and "银行卡:" after the three fixed items.
  for (const QString& type : pay_type_rows::PayTypeFields(*FList)) items.push_back({TKind::Sum, type, type + u':'});
  return footer_summary::FooterText(FList.get(), items);
}

// Returns false for a list that is not open, so callers need no test before it.
bool TSupplementBrowseForm::Locate(const QString& aID) {
  return FList->Active() && FList->Locate(QStringLiteral("F_ID"), Variant(aID));
}

// An empty text stands for "no current row"; the edit and pay-type actions test for it before
// doing anything else.
QString TSupplementBrowseForm::CurrentID() const {
  return FList->Active() && !FList->IsEmpty() ? Text(FList.get(), "F_ID") : QString();
}

void TSupplementBrowseForm::bbtnAddClick() {
  const TSupplementEditWindow* window = ServiceOrNotice<TSupplementEditWindow>();
  if (!window || !window->Show) return;
  // An empty id asks for a new recharge, while bbtnEditClick passes an existing one to the same
  // window. The reload after it counts on Show returning when the window is done.
  window->Show(this, QString());
  LoadData();
  FList->Last();
}

// Tells whether the current recharge belongs to a closed day and shows the message itself, so
// callers just return. Without day reports the first test ends it and the server is not asked.
bool TSupplementBrowseForm::DayLocked() {
  if (!ShopParameter.IsUseDayReport ||
      !TDayLockRuleClient().GetSupplentIdIsLock(Text(FList.get(), "F_SHOPID"), CurrentID()))
    return false;
  AppInfo(QStringLiteral(u"结帐单已日结,请反日结后再进行操作!"));
  return true;
}

void TSupplementBrowseForm::bbtnEditClick() {
  const QString id = CurrentID();
  if (id.isEmpty() || DayLocked()) return;
  const QString type = Text(FList.get(), "F_SUPPLEMENTTYPE");
  // Supplementary and refund records are refused by type before any right is looked at, so no
  // right opens them for editing.
  if (type == u"补充") {
    AppInfo(QStringLiteral(u"您不能修改补充类型的充值记录！"));
    return;
  }
  if (type == u"退卡返现") {
    AppInfo(QStringLiteral(u"您不能修改退卡返现记录！"));
    return;
  }
  // A disabled button sends no click; this test covers calls that reach the method by another way.
  if (!bbtnEdit->isEnabled()) {
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return;
  }
  const TField* at = FList->FindField(QStringLiteral("F_DATETIME"));
  // Date values count in days, so the limit is added directly: with 3 days, a recharge of 1 March
  // 10:00 can be edited until 4 March 10:00. Right 224 lifts the limit, and a row without a date
  // has none.
  if (!HasPopedom(224) && at && !at->IsNull() &&
      TDateTime::Now().value() > at->AsDateTime().value() + SystemParameter.InputWorkerDeductDays) {
    AppInfo(QStringLiteral(u"您输入的充值单已经超过重新录入员工的期限[%1]天！请检查!")
                .arg(SystemParameter.InputWorkerDeductDays));
    return;
  }
  const TSupplementEditWindow* window = ServiceOrNotice<TSupplementEditWindow>();
  if (!window || !window->Show) return;
  window->Show(this, id);
  LoadData();
  Locate(id);
}

void TSupplementBrowseForm::ChangePayType() {
  const QString id = CurrentID();
  if (id.isEmpty() || DayLocked()) return;
  const QString old = Text(FList.get(), "F_TYPE");
  // A recharge paid in several ways carries its types joined by "|", such as 现金|银行卡. One newly
  // chosen type could not replace them, so the change is refused.
  if (old.contains(u'|')) {
    AppInfo(supplement_journal::SeveralPayTypesText);
    return;
  }
  const QString chosen = ShowChangeCheckoutType(
      this, QStringLiteral(u"卡号:") + Text(FList.get(), "F_CLIENTID") + u'-' + Text(FList.get(), "F_NAME"),
      Money(FList.get(), "F_MONEY").toString(), old);
  // An empty answer means no type was chosen, and nothing is written.
  if (chosen.isEmpty()) return;
  // The change goes to the source that LoadData reads from, chosen by the same setting; otherwise
  // the reload would not show it.
  if (ShopParameter.EnableOnlineMemberService) {
    if (!TQuornaClient().ChangeSupplementType(id, chosen)) {
      AppInfo(QStringLiteral(u"修改付款方式失败"));
      return;
    }
  } else if (!TSupplementRuleClient().UpDateSupplementType(id, chosen)) {
    AppInfo(QStringLiteral(u"保存失败："));
    return;
  }
  // Logged only after the change has succeeded. The entry keeps both types, as in
  // "/充值修改付款方式:现金->银行卡".
  TWexoLog log;
  log.Start();
  log.CreateDataUploadLog(QStringLiteral("T_Supplement"), id, QStringLiteral(u"修改充值付款方式"),
                          QStringLiteral(u"/充值修改付款方式:") + old + QStringLiteral("->") + chosen, QString(), QString(),
                          {});
  log.Commit();
  LoadData();
  Locate(id);
}

// First step of a reversal: it only checks and then opens the date panel. Nothing is reversed
// until the panel is confirmed.
void TSupplementBrowseForm::bbtnDeleteClick() {
  if (!FList->Active() || FList->IsEmpty()) return;
  if (DayLocked()) return;
  // Comes before the remaining checks, so it also runs for attempts they refuse, but not for an
  // empty list or a closed day. closeEvent makes the matching end call.
  CameraRecord::TakeOne();
  if (!Text(FList.get(), "F_UNSUPPLEMENTIID").isEmpty()) {
    AppInfo(QStringLiteral(u"被反充值过的记录,不允许操作!"));
    return;
  }
  if (Text(FList.get(), "F_SUPPLEMENTTYPE") == u"退卡返现") {
    AppInfo(QStringLiteral(u"您不能修改退卡返现记录！"));
    return;
  }
  // Without right 19 another user may approve this one reversal through a temporary login; if that
  // fails, the action ends here.
  if (!HasPopedom(19) &&
      !IsSuccessfulTempLogin(19, QStringLiteral(u"反充值"), QStringLiteral(u"操作员:") + LoginUserName, true))
    return;
  ShowDatePanel();
}

void TSupplementBrowseForm::ShowDatePanel() {
  // Centred across the window and 40 pixels below the grid's top: in a window 1000 wide, the panel
  // of 320 starts at 340.
  pnlDate->move(width() / 2 - pnlDate->width() / 2, cxGrid1->y() + 40);
  lblDate->setText(QStringLiteral(u"今天日期:") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  const TField* at = FList->FindField(QStringLiteral("F_DATETIME"));
  // Proposes the recharge's own time; the present moment is used where the row has none.
  tedtDate->setDateTime(at && !at->IsNull() ? at->AsDateTime().toQDateTime() : QDateTime::currentDateTime());
  // The reversal works on the current row of FList, so the grid is locked to keep a click from
  // choosing another row while the panel is open.
  cxGrid1->setEnabled(false);
  pnlDate->raise();
  pnlDate->show();
}

// Leaves the reversal without changes and unlocks the grid that ShowDatePanel had locked.
void TSupplementBrowseForm::bbtnNoDateClick() {
  pnlDate->hide();
  cxGrid1->setEnabled(true);
}

void TSupplementBrowseForm::bbtnUpdateDateClick() {
  // The panel is closed and the grid unlocked before anything can fail, so no outcome leaves the
  // grid locked. After a refused time the user starts again from the reversal button.
  pnlDate->hide();
  cxGrid1->setEnabled(true);
  const QDateTime at = tedtDate->dateTime();
  if (at > QDateTime::currentDateTime()) {
    AppInfo(QStringLiteral(u"反充时间不允许比当前时间更晚!"));
    return;
  }
  // Cleared first, so that an exception in the reversal cannot leave the success of an earlier one
  // standing.
  IsSaveSucc = false;
  if (ShopParameter.EnableOnlineMemberService) {
    // The online reversal answers with a text, and a non-empty one counts as success; the server's
    // variant returns the result directly.
    IsSaveSucc = !TSupplementLogicOnline::CancelSupplementOfRow(FList.get(), IsAWoker).isEmpty();
  } else {
    IsSaveSucc = supplement_journal::ReverseOnServer(FList.get(), TDateTime::fromQDateTime(at), Points, IsAWoker,
                                                     cbRememberUser->isChecked());
  }
  if (IsSaveSucc && IsAWoker) LoadData();
}

// Ends the camera record on each close, whether or not a reversal was tried, before the base class
// handles the event.
void TSupplementBrowseForm::closeEvent(QCloseEvent* aEvent) {
  CameraRecord::EndNew(false);
  TJournalPeriodForm::closeEvent(aEvent);
}
