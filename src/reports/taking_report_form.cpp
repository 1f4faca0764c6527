/*
 * Shows the checked-out bills of a period in a grid with a totals footer, and lets the user print,
 * export, retype, change or delete them. A search runs as a background task whose numbered
 * messages return to the form: the first day's bills may come ahead of the whole period, then the
 * prior checkouts used for highlighting. FLoaded records how much has arrived, and the footer
 * text, printing, export and sorting depend on it. Commands on one bill work on the journal's
 * current row, so values needed later are read before that row is deleted. Changing or deleting a
 * bill is a long fixed sequence of checks, server calls and follow-up updates.
 */
#include "reports/taking_report_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QHeaderView>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/camera_record.h"
#include "foundation/check_combo_box.h"
#include "foundation/log4wexo.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "online/wexo_log.h"
#include "proxies/members/day_lock_rule_client.h"
#include "reports/change_checkout_type_form.h"
#include "reports/engines/footer_summary.h"
#include "reports/engines/pay_type_rows.h"
#include "reports/engines/taking_journal.h"
#include "reports/journal_period_bar.h"
#include "reports/invoice_manage_form.h"
#include "reports/report_grid.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "devices/device_services.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "foundation/shared/bill_consume_detail.h"
#include "reports/report_period.h"
#include "online/wechat_push.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reception/cashier_host.h"
#include "reports/engines/bill_correction.h"
#include "reports/engines/update_local_check_out_rule.h"
#include "rights/temp_accredit.h"
#include "storedvalue/recharge/supplement_logic.h"

using namespace cardfields;

namespace {

QString TakingLayoutFile() { return WexoAppPath() + QStringLiteral("GridIni/TakingReporTForm.ini"); }
QString ExportTextsFile() { return WexoAppPath() + QStringLiteral("GridIni/takingreportExport.ini"); }

const QColor PendingColour(241, 199, 109);

// Pending prior checkouts on the journal's colour.
class TTakingModel : public TDataSetModel {
 public:
  // The model keeps a plain pointer to the form. This holds because the form owns the model, and
  // FModel is declared after FJournal, so it is destroyed before the data set it reads.
  TTakingModel(TClientDataSet* aJournal, const TTakingReporTForm* aForm) : TDataSetModel(aJournal), FForm(aForm) {}
  QVariant data(const QModelIndex& index, int role) const override {
    // The background role is answered here alone and never reaches the base class. IsPending runs
    // for each cell whose background is asked for, so it has to stay cheap and must not move the
    // journal's cursor.
    if (role == Qt::BackgroundRole) return FForm->IsPending(index.row()) ? QVariant(PendingColour) : QVariant();
    return TDataSetModel::data(index, role);
  }

 private:
  const TTakingReporTForm* FForm;
};

const std::vector<std::pair<QString, QString>>& JournalColumns() {
  // Built once and shared by reference. UpdateColumns takes a copy before it appends the pay type
  // columns, and FooterText takes its captions from here, so renaming a column also renames its
  // total.
  static const auto columns = report_grid::ColumnList({
      {"F_ID", u"结账单号"}, {"F_RECEIVEID", u"接待单号"}, {"F_HANDWORKID", u"手工单号"}, {"F_DATETIME", u"结账时间"},
      {"F_CONSUME", u"总消费"}, {"F_EARNEST", u"定金"}, {"F_REBATE", u"折扣"}, {"F_REBATEMONEY", u"折扣金额"},
      {"F_ODDMENT", u"零头"}, {"F_TICKET", u"消费券"}, {"F_GATHERINGSUM", u"应收"}, {"F_GATHERING", u"实收"},
      {"F_CLIENTID", u"卡号"}, {"F_CLIENTSHOPID", u"会员店号"}, {"F_INTEGRAL", u"积分"}, {"F_INTRODUCERID", u"推荐人"},
      {"F_INTRODUCERINTEGRAL", u"推荐人积分"}, {"F_EFFECT", u"反馈意见"}, {"F_REMARK", u"备注"},
      {"F_OTHERINFO", u"其他信息"}, {"F_SHOPID", u"店号"}, {"F_USERID", u"操作员"}, {"F_CLIENTREBATE", u"实际折扣"},
      {"F_SUPPLEMENTMONEY", u"补充金额"}, {"F_ROOMID", u"房间"}, {"F_HANDBRANDID", u"手牌"}, {"F_TYPE", u"结账类型"},
      {"F_PRACTICESUM", u"实刷"}, {"F_ISSTROKECARD", u"带卡消费"}, {"F_ISPACKAGE", u"是否套票"},
      {"F_RECEIVEDATETIME", u"接待时间"}, {"F_SHOPNAME", u"店名"}, {"F_CLIENTCANCOSTMONEY", u"会员余额"}});
  return columns;
}

}  // namespace

TTakingReporTForm::TTakingReporTForm(QWidget* aOwner)
    : TJournalPeriodForm(aOwner),
      FJournal(std::make_unique<TClientDataSet>(QStringLiteral("cdsCheckOut"))),
      FPrior(std::make_unique<TClientDataSet>(QStringLiteral("cdsPriorReceive"))) {
  // The object name doubles as the section name in the export texts file, so it must be set before
  // the boxes are read below, and changing it would lose the stored texts.
  setObjectName(QStringLiteral("TakingReporTForm"));
  setWindowTitle(QStringLiteral(u"营业流水报表"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  BuildPeriodBar(bar);
  BuildSearchFrame(root, QStringLiteral("T_CHECKOUT"), FJournal.get());
  dxgdbbtvMain = new QTableView(this);
  dxgdbbtvMain->setObjectName(QStringLiteral("dxgdbbtvMain"));
  dxgdbbtvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxgdbbtvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel = std::make_unique<TTakingModel>(FJournal.get(), this);
  FModel->SetReadOnly(true);
  dxgdbbtvMain->setModel(FModel.get());
  KeepGridColumns(dxgdbbtvMain, FModel.get());
  new TDataSetSelectionSync(dxgdbbtvMain, FModel.get());
  root->addWidget(dxgdbbtvMain, 1);
  lblFooter = new QLabel(this);
  lblFooter->setWordWrap(true);
  // The ignored horizontal policy keeps a long footer from forcing the window wider; the text
  // wraps instead.
  lblFooter->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  root->addWidget(lblFooter);
  pnlExport = new QWidget(this);
  auto* exportRow = new QHBoxLayout(pnlExport);
  edtShopID = new QLineEdit(pnlExport);
  edtWorkID = new QLineEdit(pnlExport);
  edtGoodsId = new QLineEdit(pnlExport);
  edtShopID->setObjectName(QStringLiteral("edtShopID"));
  edtWorkID->setObjectName(QStringLiteral("edtWorkID"));
  edtGoodsId->setObjectName(QStringLiteral("edtGoodsId"));
  btnExport = new QPushButton(QStringLiteral(u"导  出"), pnlExport);
  exportRow->addWidget(new QLabel(QStringLiteral(u"店铺号："), pnlExport));
  exportRow->addWidget(edtShopID);
  exportRow->addWidget(new QLabel(QStringLiteral(u"收银机号："), pnlExport));
  exportRow->addWidget(edtWorkID);
  exportRow->addWidget(new QLabel(QStringLiteral(u"销售货号："), pnlExport));
  exportRow->addWidget(edtGoodsId);
  exportRow->addWidget(btnExport);
  exportRow->addStretch();
  pnlExport->hide();
  root->addWidget(pnlExport);
  {
    const TIniFile texts(ExportTextsFile());
    // Each box is stored under its own object name, with empty text when there is no entry yet.
    // The destructor writes the same keys back.
    for (QLineEdit* e : {edtShopID, edtWorkID, edtGoodsId}) e->setText(texts.ReadString(objectName(), e->objectName(), QString()));
  }
  connect(btnExport, &QPushButton::clicked, this, &TTakingReporTForm::ExportMallSales);
  connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
          &TTakingReporTForm::ToggleExportPanel);
  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  bbtnSearch = new QPushButton(QStringLiteral(u"刷新(&S)"), this);
  bbtnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  bbtnDetail = new QPushButton(QStringLiteral(u"明细(&M)"), this);
  bbtnPrintGrid = new QPushButton(QStringLiteral(u"打印表格(&G)"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bbtnDelete = new QPushButton(QStringLiteral(u"删除(&D)"), this);
  bbtnCancel = new QPushButton(QStringLiteral(u"改单(&E)"), this);
  buttons->addStretch();
  for (QPushButton* b : {bbtnSearch, bbtnPrint, bbtnDetail, bbtnCancel, bbtnDelete, bbtnPrintGrid, bbtnReturn})
    buttons->addWidget(b);
  // Right 108 decides more than these three buttons: without it SearchCheckOut also sends a skip
  // number, and LoadCheckOutData applies the business percentage.
  for (QPushButton* b : {bbtnDetail, bbtnCancel, bbtnDelete}) b->setVisible(HasPopedom(108));
  connect(bbtnDelete, &QPushButton::clicked, this, &TTakingReporTForm::bbtnDeleteClick);
  connect(bbtnCancel, &QPushButton::clicked, this, &TTakingReporTForm::bbtnCancelClick);
  connect(bbtnPrint, &QPushButton::clicked, this, &TTakingReporTForm::bbtnPrintClick);
  connect(bbtnDetail, &QPushButton::clicked, this, &TTakingReporTForm::bbtnDetailClick);
  pnlSetup = new report_grid::TColumnChooser(dxgdbbtvMain, this);
  root->addWidget(pnlSetup);
  connect(bbtnSearch, &QPushButton::clicked, this, &TTakingReporTForm::SearchCheckOut);
  connect(bbtnPrintGrid, &QPushButton::clicked, this,
          [this] { report_grid::PrintGrid(this, dxgdbbtvMain, FModel.get()); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  pmMain = new QMenu(this);
  FExcel = pmMain->addAction(QStringLiteral(u"导出Excel"));
  connect(FExcel, &QAction::triggered, this, [this] {
    report_grid::ExportToExcel(this, dxgdbbtvMain, FModel.get(), QStringLiteral(u"营业流水报表.xls"));
    // The process's working directory is set back to the application folder, whatever the export
    // left it at.
    QDir::setCurrent(WexoAppPath());
  });
  // The menu entry clicks the button instead of calling PrintGrid, so it does nothing while the
  // button is disabled. The Excel entry has no button behind it, which is why EnableWholeCommands
  // switches FExcel itself.
  connect(pmMain->addAction(QStringLiteral(u"打印表格")), &QAction::triggered, bbtnPrintGrid, &QPushButton::click);
  AddReprintCommands();
  QAction* changeType = pmMain->addAction(QStringLiteral(u"修改结账类型"));
  changeType->setEnabled(HasPopedom(207));
  connect(changeType, &QAction::triggered, this, &TTakingReporTForm::ChangeCheckOutType);
  pmMain->addAction(QStringLiteral(u"全选"), dxgdbbtvMain, &QTableView::selectAll);
  connect(pmMain->addAction(QStringLiteral(u"复制")), &QAction::triggered, this, [this] {
    report_grid::CopyRows(dxgdbbtvMain, FModel.get());
    AppInfo(QStringLiteral(u"复制数据成功,请打开 Excel 或 记事本 进行[粘贴]"));
  });
  pmMain->addAction(QStringLiteral(u"设置"), pnlSetup, &report_grid::TColumnChooser::ShowColumns);
  pmMain->addAction(QStringLiteral(u"还原表格"), this, &TTakingReporTForm::RestoreGrid);
  pmMain->addAction(QStringLiteral(u"栖鹭守望"), this, &TTakingReporTForm::ShowCaptures);
  QAction* invoices = pmMain->addAction(QStringLiteral(u"查看发票"), this, &TTakingReporTForm::ShowInvoices);
  invoices->setVisible(ShopParameter.IsUseRURMode);
  dxgdbbtvMain->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area the requested position is in viewport coordinates, hence the mapping through
  // the viewport and not the table.
  connect(dxgdbbtvMain, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmMain->popup(dxgdbbtvMain->viewport()->mapToGlobal(p)); });

  // The order from here on matters. The user's right must be known before the first search, the
  // pay types before the fields are created, the fields before the columns, and the columns before
  // a stored layout can be applied to them.
  IsCanSeeAllUserReport = HasPopedom(18);
  FPayTypes = PayTypeTableNames();
  taking_journal::CreateCheckOutFields(*FJournal, FPayTypes);
  UpdateColumns();
  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop, [this] { SearchCheckOut(); });
  // Empty boxes ask for the open period.
  report_period::AllowEmpty(dbdtehStart);
  report_period::AllowEmpty(dbdtehEnd);
  // From now on the destructor stores the layout; RestoreGrid is the one place that turns this off
  // again.
  IsSaveGridIni = true;
  report_grid::RestoreLayout(TakingLayoutFile(), dxgdbbtvMain, FModel.get(), true);
  SearchCheckOut();
  UpdateCaption();
}

TTakingReporTForm::~TTakingReporTForm() {
  // The task is stopped before anything else, so that it is not still reporting to the form while
  // its widgets and data sets are torn down.
  StopBaseTask();
  try {
    QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
    TIniFile texts(ExportTextsFile());
    for (QLineEdit* e : {edtShopID, edtWorkID, edtGoodsId}) texts.WriteString(objectName(), e->objectName(), e->text());
  } catch (const std::exception& e) {
    // A closing window only logs what it could not keep.
    LogInfo(QString::fromUtf8(e.what()));
  }
  // False after RestoreGrid, whose effect would be lost if the current layout were written here.
  if (!IsSaveGridIni) return;
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  report_grid::StoreLayout(TakingLayoutFile(), dxgdbbtvMain, FModel.get(), true);
}

void TTakingReporTForm::PeriodTexts(QString& oStart, QString& oEnd) const {
  // A closed day supplies both ends itself and they are sent as given. Otherwise the boxes supply
  // them, and the end gets a fraction so that it covers its last second: 23:59:59 becomes
  // 23:59:59.998.
  if (!DayLockPeriod(oStart, oEnd)) {
    report_period::PeriodTexts(dbdtehStart, dbdtehEnd, oStart, oEnd);
    oEnd += QStringLiteral(".998");
  }
  TDateTime start, end;
  // The end is parsed without its fraction. If either text does not parse as a date and time, the
  // order is left as it is.
  if (TDateTime::TryStrToDateTime(oStart, &start) && TDateTime::TryStrToDateTime(oEnd.section(u'.', 0, 0), &end) &&
      start.value() > end.value())
    std::swap(oStart, oEnd);
}

void TTakingReporTForm::SearchCheckOut() {
  // The refresh button's enabled state doubles as the "read running" flag. It is switched off
  // below and on again by message 997, so a second call in between returns without effect.
  if (!bbtnSearch->isEnabled()) return;
  QString start, end;
  PeriodTexts(start, end);
  const QString skip = HasPopedom(108) ? QString() : QString::number(ShopParameter.SkipNum);
  StopBaseTask();
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  // An empty user name is sent for those with right 18; others send their own login name.
  const QString user = IsCanSeeAllUserReport ? QString() : LoginUserName;
  const QString shop = CurrentShopID;
  const bool bank = ShopParameter.IsFilteredBankBusinessData;
  const QString head = report_period::HeadEnd(start, end);
  // Reset before the task starts, so that a whole packet arriving first is not taken for the
  // continuation of an earlier head.
  FLoaded = TLoaded::None;
  // The task body uses only local values copied into it, not widgets or members, because it runs
  // apart from the form. Anything new it needs from the form should be read above and captured in
  // the same way.
  RunBaseTask(QStringLiteral("LoadDataSource"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      // Bills come in checkout order and the skip number counts from the
      // period's start: the first day's bills are the head of the whole.
      if (!head.isEmpty())
        t.Comm(39, TCheckOutRuleClient().GetCheckOutByDateForShow(start, head, shops, user, skip, bank).toBytes());
      // If the search was stopped while the head was being read, the longer query is not started.
      // Both queries share one try block, so a failing head also skips the whole.
      if (!t.Terminated())
        t.Comm(40, TCheckOutRuleClient().GetCheckOutByDateForShow(start, end, shops, user, skip, bank).toBytes());
    } catch (const std::exception& e) {
      t.Comm(999, QStringLiteral("TTakingReporTForm.CheckOutRule.GetCheckOutByDateForShow - ") + QString::fromUtf8(e.what()));
    }
    // A separate try block, so the prior checkouts are still read when the bills could not be.
    try {
      t.Comm(41, TReceiveRuleClient().GetPriorNotCheckOutPart(shop).toBytes());
    } catch (const std::exception& e) {
      t.Comm(999, QStringLiteral("TTakingReporTForm.ReceiveRule.GetPriorNotCheckOutPart - ") + QString::fromUtf8(e.what()));
    }
    // Sent after caught failures as well, because this message makes the refresh button usable
    // again.
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

void TTakingReporTForm::WaitForLoad() {
  // Waits without a time limit, then handles the events already queued for this thread, so that
  // messages the task has posted are processed before the caller looks at the journal.
  if (TBackgroundTask* t = BaseTask()) t->WaitFor(-1);
  QCoreApplication::sendPostedEvents();
}

void TTakingReporTForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TJournalPeriodForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  // Messages from a task that is no longer the current one are dropped, so a late packet of an
  // earlier search cannot replace the rows of a newer one.
  if (aTask != BaseTask()) return;
  switch (aMsgID) {
    case 39: ShowBills(aData.toByteArray(), TLoaded::Head); break;
    case 40: ShowBills(aData.toByteArray(), TLoaded::Whole); break;
    case 41:
      FPrior->SetData(Variant(aData.toByteArray()));
      // The highlight depends on FPrior, which arrives after the bills, so rows already shown have
      // to be redrawn.
      FModel->Refresh();
      break;
    case 997:
      // A head whose whole did not come is no answer: the journal empties.
      if (FLoaded == TLoaded::Head) {
        // FLoaded is set to Whole before the footer is rebuilt; with Head still set, FooterText
        // would go on returning the loading message. The commands come back too, now working on an
        // empty journal.
        FJournal->EmptyDataSet();
        FLoaded = TLoaded::Whole;
        EnableWholeCommands(true);
        lblFooter->setText(FooterText());
      }
      bbtnSearch->setEnabled(true);
      DataLoadHide();
      break;
    default: break;
  }
}

void TTakingReporTForm::ShowBills(const QByteArray& aPacket, TLoaded aPart) {
  // The whole after its head keeps the row and the scroll position.
  const bool keep = aPart == TLoaded::Whole && FLoaded == TLoaded::Head;
  // The place must be taken before the journal is refilled. For a one-day period message 40 comes
  // without a 39, FLoaded is still None, and an empty place is used.
  const report_grid::TPlace place = keep ? report_grid::PlaceOf(dxgdbbtvMain, FJournal.get()) : report_grid::TPlace();
  // Set before LoadCheckOutData, which ends by building the footer from this state.
  FLoaded = aPart;
  LoadCheckOutData(Variant(aPacket));
  EnableWholeCommands(aPart == TLoaded::Whole);
  report_grid::PutBack(dxgdbbtvMain, FJournal.get(), place);
}

void TTakingReporTForm::EnableWholeCommands(bool aOn) {
  // Detail, change and delete are left out on purpose of the switch: they act on a single row,
  // which the first day's bills already provide. Sorting is turned off by making the header
  // unclickable.
  for (QPushButton* b : {bbtnPrint, bbtnPrintGrid, btnExport}) b->setEnabled(aOn);
  FExcel->setEnabled(aOn);
  dxgdbbtvMain->horizontalHeader()->setSectionsClickable(aOn);
}

void TTakingReporTForm::LoadCheckOutData(const Variant& aPacket) {
  // Controls stay disabled until the refill is finished and the cursor is back on the first row,
  // so attached views do not follow each step.
  FJournal->DisableControls();
  TClientDataSet rows;
  rows.SetData(aPacket);
  // A filter left over from a search on the previous rows is cleared before the new ones go in.
  FJournal->SetFilter(QString());
  taking_journal::CreateCheckOutFields(*FJournal, FPayTypes);
  // Applied to the received packet before it is copied, so the grid, the footer and the exports
  // all work from the same adjusted rows.
  if (!HasPopedom(108)) taking_journal::ApplyBusinessPercentage(rows, Currency::fromInt64(ShopParameter.BusinessPercentage));
  taking_journal::FillCheckOutRows(*FJournal, rows);
  FJournal->First();
  FJournal->EnableControls();
  // Must come before the width fitting, since it may replace the model's columns.
  UpdateColumns();
  // Columns the layout leaves at the standard width show their texts whole.
  report_grid::FitColumns(dxgdbbtvMain, FModel.get());
  lblFooter->setText(FooterText());
}

void TTakingReporTForm::UpdateColumns() {
  auto columns = JournalColumns();
  // A pay type's field name serves as its caption as well.
  for (const QString& type : pay_type_rows::PayTypeFields(*FJournal)) columns.emplace_back(type, type);
  // The same columns keep the restored layout.
  if (columns == FColumns) return;
  FColumns = columns;
  FModel->SetColumns(columns);
}

void TTakingReporTForm::SearchFiltered() { lblFooter->setText(FooterText()); }

QString TTakingReporTForm::FooterText() const {
  // Totals of the first day alone would be mistaken for those of the period, so a text saying they
  // are loading stands in for them.
  if (FLoaded == TLoaded::Head) return QStringLiteral(u"数据加载中,合计稍后显示...");
  using footer_summary::TKind;
  std::vector<footer_summary::TItem> items{{TKind::Count, QStringLiteral("F_ID"), QStringLiteral(u"数量:")}};
  // The sums follow the order of the grid columns, not that of the condition. F_CONSUME, for
  // example, gives a sum labelled "总消费:".
  for (const auto& [field, caption] : JournalColumns())
    if (field == u"F_CONSUME" || field == u"F_EARNEST" || field == u"F_REBATEMONEY" || field == u"F_ODDMENT" ||
        field == u"F_TICKET" || field == u"F_GATHERINGSUM" || field == u"F_GATHERING" || field == u"F_INTEGRAL" ||
        field == u"F_INTRODUCERINTEGRAL" || field == u"F_SUPPLEMENTMONEY" || field == u"F_PRACTICESUM")
      items.push_back({TKind::Sum, field, caption + u':'});
  // Pay type totals come last, one for each pay type field of the journal.
  for (const QString& type : pay_type_rows::PayTypeFields(*FJournal)) items.push_back({TKind::Sum, type, type + u':'});
  return footer_summary::FooterText(FJournal.get(), items);
}

bool TTakingReporTForm::IsPending(int aRow) const {
  const TField* id = FJournal->FindField(QStringLiteral("F_ID"));
  // Before the first packet, without prior checkouts or for a row outside the journal, the answer
  // is false; row -1 or row 5 of 5 both end here.
  if (!id || !FPrior->Active() || FPrior->IsEmpty() || aRow < 0 || aRow >= FJournal->RecordCount()) return false;
  // The value is fetched by row number so that painting leaves the current row alone. The bill is
  // pending when a prior checkout names it: bill "100" matches a row whose F_PRIORCHECKOUTID is
  // "100".
  const QString bill = FJournal->ValueAt(aRow, id->Index()).toString(true);
  return !FPrior->Lookup(QStringLiteral("F_PRIORCHECKOUTID"), Variant(bill), QStringLiteral("F_ID")).isNull();
}

void TTakingReporTForm::ChangeCheckOutType() {
  if (!FJournal->Active() || FJournal->IsEmpty()) return;
  const QString bill = Text(FJournal.get(), "F_ID");
  // The server is asked about the day lock only where day reports are in use. A locked bill must
  // be unlocked first, because its day has been closed.
  if (ShopParameter.IsUseDayReport && TDayLockRuleClient().GetCheckoutIdIsLock(Text(FJournal.get(), "F_SHOPID"), bill)) {
    AppInfo(QStringLiteral(u"结帐单已日结,请反日结后再进行操作!"));
    return;
  }
  const QString old = Text(FJournal.get(), "F_TYPE");
  const QString chosen =
      ShowChangeCheckoutType(this, QStringLiteral(u"单号:") + bill, Money(FJournal.get(), "F_GATHERING").toString(), old);
  // An empty choice means the dialog gave no new type. Nothing is logged unless the server
  // accepted the change.
  if (chosen.isEmpty() || !TCheckOutRuleClient().UpDateCheckOutType(bill, chosen)) return;
  TWexoLog log;
  log.Start();
  log.CreateDataUploadLog(QStringLiteral("T_CHECKOUT"), bill, QStringLiteral(u"修改结账类型"),
                          QStringLiteral(u"/营业流水改结账类型:") + old + QStringLiteral("->") + chosen, QString(),
                          QString(), {});
  log.Commit();
  SearchCheckOut();
  FJournal->Locate(QStringLiteral("F_ID"), Variant(bill));
}

void TTakingReporTForm::PrepareListReport(TReport& aReport) {
  // The template is loaded first, since the data set and the two date memos are attached to names
  // defined in it. The report reads the live journal, not a copy.
  aReport.LoadFromFile(WexoAppFile(QStringLiteral("Report/Taking.frf")));
  aReport.BindDataSet(QStringLiteral("frDBDataSet1"), FJournal.get());
  aReport.SetMemoFirstLine(QStringLiteral("StartDate"), dbdtehStart->text());
  aReport.SetMemoFirstLine(QStringLiteral("EndDate"), dbdtehEnd->text());
}

void TTakingReporTForm::bbtnPrintClick() {
  TReport report;
  PrepareListReport(report);
  TReportPreviewForm::ShowReport(report, this);
  QDir::setCurrent(WexoAppPath());
}

void TTakingReporTForm::bbtnDetailClick() {
  if (!FJournal->Active() || FJournal->IsEmpty()) return;
  const TBillConsumeDetail* detail = ServiceOrNotice<TBillConsumeDetail>();
  // Show is a callable that may be unset, so it is tested as well as the service itself.
  if (!detail || !detail->Show) return;
  QStringList shops;
  for (int i = 0; i < cxccbShop->ItemCount(); ++i)
    if (cxccbShop->Checked(i)) shops << cxccbShop->ShortDescription(i);
  detail->Show(dbdtehStart->dateTime(), dbdtehEnd->dateTime(), shops, Text(FJournal.get(), "F_ID"));
}

void TTakingReporTForm::ShowCaptures() {
  QString refusal;
  if (!CheckPopedom(UserPopedom, 273, refusal)) {
    AppInfo(refusal);
    return;
  }
  if (!FJournal->Active() || FJournal->IsEmpty()) return;
  // After the notice the cursor walks back to the nearest earlier bill of another type, stopping
  // at the first row. With types cash, 挂账, 挂账 and the cursor on the third row, it ends on the
  // first, and the viewer opens from there.
  if (Text(FJournal.get(), "F_TYPE") == u"挂账") {
    AppInfo(QStringLiteral(u"[栖鹭守望]挂账相关抓拍记录请从挂账管理处进入"));
    while (!FJournal->Bof() && Text(FJournal.get(), "F_TYPE") == u"挂账") FJournal->Prior();
  }
  if (TCaptureViewer* viewer = ServiceOrNotice<TCaptureViewer>())
    viewer->SetData(this, FJournal.get(), QStringLiteral("F_ID"), 1);
}

void TTakingReporTForm::ShowInvoices() {
  if (!FJournal->Active() || FJournal->IsEmpty()) return;
  // The three numbers have to be filled in before exec, which blocks until the dialog closes.
  TInvoiceManageForm form(this);
  form.ReceiveID = Text(FJournal.get(), "F_RECEIVEID");
  form.CheckOutID = Text(FJournal.get(), "F_ID");
  form.ClientID = Text(FJournal.get(), "F_CLIENTID");
  form.exec();
}

void TTakingReporTForm::RestoreGrid() {
  if (!report_grid::AskRestore(TakingLayoutFile())) return;
  // Cleared before closing, otherwise the destructor would store the present layout again.
  IsSaveGridIni = false;
  close();
}

void TTakingReporTForm::ToggleExportPanel() { pnlExport->setVisible(pnlExport->isHidden()); }

// An empty folder means the choice was cancelled. The listed bills are written as the journal
// holds them, using the shop, till and goods texts from the panel.
void TTakingReporTForm::ExportMallSales() {
  const QString folder = TMessageBoxHost::Current().ExistingDirectory(this, QStringLiteral(u"请指定文件夹"), QString());
  if (folder.isEmpty()) return;
  // The clock is read once, so the date in the file name and the times in the lines agree even
  // around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QString file = taking_journal::MallSalesFileName(folder, edtShopID->text(), now.date());
  const QStringList lines =
      taking_journal::MallSalesLines(*FJournal, edtShopID->text(), edtWorkID->text(), edtGoodsId->text(), now);
  if (!taking_journal::WriteMallSalesFile(file, lines)) {
    AppInfo(QStringLiteral(u"文件[%1]无法写入!").arg(QDir::toNativeSeparators(file)), MB::ICONWARNING);
    return;
  }
  AppInfo(QStringLiteral(u"导出完成!"));
}

void TTakingReporTForm::bbtnDeleteClick() {
  // The temporary login is asked for only when the user lacks the right; refusing it leaves the
  // bill alone.
  if (HasPopedom(17) ||
      IsSuccessfulTempLogin(17, QStringLiteral(u"营业流水删单"), QStringLiteral(u"操作员:") + LoginUserName, true))
    EditOrDeleteCheckOut(false);
}

void TTakingReporTForm::bbtnCancelClick() {
  if (HasPopedom(32) ||
      IsSuccessfulTempLogin(32, QStringLiteral(u"营业流水改单"), QStringLiteral(u"操作员:") + LoginUserName, true))
    EditOrDeleteCheckOut(true);
}

// Works in three stages. The checks and the question come first and can stop without touching the
// bill. Then the local log and the backup are made, either of which stops the run if it fails.
// DeleteByID is the turning point: after it the bill is gone from the server, so later failures
// are reported or passed over and the remaining steps still run.
void TTakingReporTForm::EditOrDeleteCheckOut(bool aIsChange) {
  using namespace bill_correction;
  TClientDataSet* row = FJournal.get();
  // 1.
  if (ShopParameter.IsUseDayReport && row->Active() && !row->IsEmpty() &&
      TDayLockRuleClient().GetCheckoutIdIsLock(Text(row, "F_SHOPID"), Text(row, "F_ID"))) {
    AppInfo(QStringLiteral(u"结帐单已日结,请反日结后再进行操作!"));
    return;
  }
  // 2, 3.
  CameraRecord::TakeOne();
  // Everything below reads the current row, so an empty journal ends the call here.
  if (!row->Active() || row->IsEmpty()) return;
  const QString bill = Text(row, "F_ID");
  const QString types = Text(row, "F_TYPE");
  // 4.
  if (FPrior->Active() && !FPrior->Lookup(QStringLiteral("F_PRIORCHECKOUTID"), Variant(bill), QStringLiteral("F_ID")).isNull()) {
    AppError(QStringLiteral(u"请先把预结账单转为结账单再进行改单删单操作！"));
    return;
  }
  // 5. Any bill a mobile payment took part in.
  if (TypesInclude(types, QStringLiteral(u"移动支付")) &&
      !TMicroPayRuleClient().CheckCheckoutIDIsRefund(bill, Text(row, "F_SHOPID"))) {
    AppInfo(QStringLiteral(u"此结帐单支付方式为微支付,如需改删单需要先退款。"));
    return;
  }
  // 6.
  std::vector<TVoucher> vouchers;
  {
    // The vouchers are collected only to be named in the question to the user.
    TClientDataSet tickets;
    tickets.SetData(TTicketRuleClient().GetByCheckOutId(bill));
    for (tickets.First(); !tickets.Eof(); tickets.Next())
      vouchers.push_back({Text(&tickets, "F_ID"), Text(&tickets, "F_MONEY")});
  }
  if (!AppAsk(Question(aIsChange, bill, types, Money(row, "F_SUPPLEMENTMONEY"), vouchers), true)) return;
  // 7. Any bill stored value took part in.
  if (TypesInclude(types, QStringLiteral(u"储值卡")) && SystemParameter.IsMoneySaveCard == 1) {
    AppError(QStringLiteral(u"余额存在IC卡上时不能删除,以免造成余额不同步！"));
    return;
  }
  // 8.
  const QString member = Text(row, "F_CLIENTID");
  const Currency amount = Money(row, "F_GATHERINGSUM");
  // 9.
  if (!TUpdateLocalCheckOutRule().CreateLocalBillLog(bill, Text(row, "F_RECEIVEID"), aIsChange, CurrentShopID)) {
    AppError(QStringLiteral(u"改单失败，请重新改单~！"));
    return;
  }
  // 10.
  const QString backup = BackupText(*row);
  // 11. A bill the shop keeps backups of is not changed without one.
  if (ShopParameter.IsUseDelBusinessDataBackup &&
      !TReceiveRuleClient().DeleteCheckoutBusinessDataToBackup(
          CurrentShopID, bill, LoginUserName, aIsChange ? QStringLiteral(u"改单") : QStringLiteral(u"删除"), 1)) {
    AppError(QStringLiteral(u"操作失败，请检查！"));
    return;
  }
  // 12.
  {
    // Starting at -1 makes a call that never sets the count look like a failure. A result of 0
    // goes on, while 2 or an untouched -1 shows the message and stops before anything local is
    // changed.
    int errors = -1;
    QString message;
    TCheckOutRuleClient().DeleteByID(aIsChange, bill, LoginUserName, CurrentShopID, errors, message);
    if (errors > 0 || errors == -1) {
      AppError(QStringLiteral(u"删除时有错误产生，请检查！") + message);
      AppError(QStringLiteral(u"操作失败，请检查！"));
      return;
    }
  }
  // 13.
  CameraRecord::SetKeyID(bill, QStringLiteral(u"改单删单"));
  CameraRecord::EndNew(true);
  // 14.
  const QString rooms = Rooms(Text(row, "F_ROOMID"));
  const TReceptions receptions = Receptions(Text(row, "F_RECEIVEID"));
  // The journal drops just this row instead of reading the period again, so the footer has to be
  // recomputed by hand.
  row->Delete();
  lblFooter->setText(FooterText());
  // 15.
  if (SystemParameter.AutoUpdateStorageType == 2)
    RecalcStockOut(QString(), bill);
  else if (SystemParameter.AutoUpdateStorageType == 1 && !aIsChange)
    RecalcStockOut(u'(' + receptions.quoted + u')', bill);
  // 16.
  if (SystemParameter.IsDataUpLoad) {
    // Two entries are written between one Start and Commit: the first names the receptions, amount
    // and rooms, the second carries the backup text.
    TWexoLog log;
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_CHECKOUT"), bill,
                            aIsChange ? QStringLiteral(u"营业流水改单") : QStringLiteral(u"营业流水删单"),
                            receptions.quoted + QStringLiteral(u"  金额:") + amount.toString(),
                            {bill, receptions.quoted, QString(), rooms});
    log.CreateDataUploadLog(QStringLiteral("T_CHECKOUT"), bill,
                            aIsChange ? QStringLiteral(u"改单记录备份") : QStringLiteral(u"删单记录备份"), backup);
    log.Commit();
  }
  // 17.
  // The shop middleware's copy brought in line, asked again while it fails.
  TUpdateLocalCheckOutRule::UpdateLocalBusinessData(receptions.quoted, bill, aIsChange);
  // 18.
  if (aIsChange) {
    // The journal names the rooms as shown; the states go by the rooms of
    // the reopened receptions.
    QStringList roomIDs;
    // Without receptions nothing is queried and roomIDs stays empty, which leads to the fallback
    // below.
    if (!receptions.quoted.isEmpty()) {
      TClientDataSet open;
      open.SetData(TReceiveRuleClient().GetByIDs(receptions.quoted));
      for (open.First(); !open.Eof(); open.Next())
        if (const QString room = Text(&open, "F_ROOMID"); !room.isEmpty())
          if (const QString q = Rooms(room); !roomIDs.contains(q)) roomIDs << q;
    }
    // Each room counts once: receptions in rooms A, A and B give the entries for A and B joined by
    // a comma. If no reception names a room, the rooms shown on the bill are used.
    const QString stateRooms = roomIDs.isEmpty() ? rooms : roomIDs.join(u',');
    if (!stateRooms.isEmpty()) {
      TRoomRuleClient rule;
      // The notification goes out only after the room states were really updated.
      if (rule.UpdateStateByID(stateRooms, false))
        rule.AsyncNotifyGenerateRoom(CurrentShopID);
      else
        AppInfo(QStringLiteral(u"更新房间时出错，请检查！"));
    }
    // Hand brands and staff are refreshed for the whole shop, whatever rooms were found. A failure
    // shows a notice and the next step still runs.
    if (!THandBrandRuleClient().UpdateState(CurrentShopID)) AppInfo(QStringLiteral(u"更新手牌时出错，请检查！"));
    if (!TWorkerQueueRuleClient().UpdateState(CurrentShopID)) AppInfo(QStringLiteral(u"更新职员状态时出错，请检查！"));
    // Every reception checked out together, merged in the cashier.
    QStringList open = receptions.ids;
    // A null QString equals an empty one, so this removes blank reception numbers before the
    // cashier is asked to reopen the rest.
    open.removeAll(QString());
    if (!open.isEmpty())
      if (TCashierHost* cashier = ServiceOrNotice<TCashierHost>()) cashier->ReopenChangedBill(open, backup);
  }
  // 19.
  const TAppInfo info;
  const QString text = info.DeleteCheckout();
  // The message to the member is the last step, so returning here or below skips nothing else.
  if (!info.IsSendDeleteCheckout() || text.isEmpty()) return;
  TClientDataSet client;
  client.SetData(TClientRuleClient().GetByID(member));
  // A message needs a member record, the member's consent flag set to "1" and a phone number that
  // is not just blanks. A bill whose member is not found therefore ends here quietly.
  if (!Row(&client) || Text(&client, "F_ISSMSAWOKE") != u"1" || Text(&client, "F_MOVETEL").trimmed().isEmpty()) return;
  TSmsValues v;
  v.cardID = Text(&client, "F_ID");
  v.name = Text(&client, "F_NAME");
  v.shopName = online::CurrentShopName();
  v.checkOutID = bill;
  v.user = LoginUserName;
  v.amount = amount;
  // The balance comes from the member record fetched after the deletion, while the amount is the
  // one saved from the deleted row.
  v.balance = Money(&client, "F_CANCOSTMONEY");
  v.isChange = aIsChange;
  v.cardDigits = info.FormatClientCardByMsg();
  v.timeFormat = info.FormatDateTimeByMsg();
  v.now = TDateTime::Now();
  SendSMSByFile(Text(&client, "F_MOVETEL"), SmsText(text, v), 1);
}

