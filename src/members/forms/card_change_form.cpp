/*
 * Lists the card replacements and transfers of a period, starts new ones, and prints the list or a
 * receipt for an entry. LoadDataSource fills a single dataset from the local log or from the
 * online member service, depending on a shop parameter, and the grid, the footer, the reports and
 * the capture centre all use that dataset. The constructor runs the first load as its last step,
 * so whatever loading relies on has to be built before it. NewChange leaves the change itself to a
 * registered window and then reloads the list.
 */
#include "members/forms/card_change_form.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "cards/card_change.h"
#include "cards/icard_reader.h"
#include "checkout/cash_print_behavior.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/clients_query.h"
#include "foundation/json_converter.h"
#include "online/quorna_base.h"
#include "online/quorna_client.h"
#include "platform/ini_file.h"
#include "members/forms/member_form_parts.h"
#include "members/card_change_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "rights/temp_accredit.h"

namespace {

QString Text16c(const char16_t* s) { return QString::fromUtf16(s); }

// The receipt texts of a transfer or a replacement, as the change window
// prints them.
void ReceiptMemos(TReport& aReport, const QString& aType) {
  // Only the transfer type, compared after trimming, gets the transfer wording. Any other value,
  // an empty one included, gets the texts of a replacement.
  const bool transfer = aType.trimmed() == u"转卡";
  aReport.SetMemoFirstLine(QStringLiteral("TitleName"), transfer ? Text16c(u"转卡票据") : Text16c(u"换卡票据"));
  aReport.SetMemoFirstLine(QStringLiteral("oldId"), transfer ? Text16c(u"转出卡号:") : Text16c(u"原卡号:"));
  aReport.SetMemoFirstLine(QStringLiteral("newId"), transfer ? Text16c(u"转入卡号:") : Text16c(u"新卡号:"));
  aReport.SetMemoFirstLine(QStringLiteral("money"), transfer ? Text16c(u"转号金额:") : Text16c(u"原金额:"));
}

// Used in both directions: it parses the default period's strings into the date edits and formats
// the edits for the queries and the printed list. If it stopped matching the strings from
// DefaultPeriod, the edits would be given invalid times. Case matters here: MM is the month, mm
// the minute.
const QString PeriodFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// One path for reading and writing the reminder tick, so that the two cannot drift apart.
QString CardChangeFormIni() { return WexoAppPath() + QStringLiteral("GridIni/CardChangeForm.ini"); }

}  // namespace

TCardChangeForm::TCardChangeForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsCardChangeLog(std::make_unique<TClientDataSet>()), FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("CardChangeForm"));
  setWindowTitle(Text16c(u"换卡/转卡管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // The first period follows the shop's business hours and the current time, not the calendar day.
  const CardChangeLog::TPeriod period =
      CardChangeLog::DefaultPeriod(BusinessStartTime(), BusinessEndTime(), QDateTime::currentDateTime());
  // Both ends of the period are built the same way, with seconds visible, because the time of day
  // is part of the query.
  const auto edit = [this](const char* aName, const QString& aText) {
    auto* e = new QDateTimeEdit(QDateTime::fromString(aText, PeriodFormat), this);
    e->setObjectName(QLatin1String(aName));
    e->setDisplayFormat(PeriodFormat);
    e->setCalendarPopup(true);
    return e;
  };
  dbDateEhStart = edit("dbDateEhStart", period.Start);
  dbDateEhEnd = edit("dbDateEhEnd", period.End);
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setObjectName(QStringLiteral("cxccbShop"));
  cxccbShop->setMinimumWidth(110);
  FillShopCheckCombo(cxccbShop);
  bbtnAdd = MemberFormButton(this, "bbtnAdd", Text16c(u"换卡(&C)"));
  bbtnEdit = MemberFormButton(this, "bbtnEdit", Text16c(u"转卡(&M)"));
  bbtnRefresh = MemberFormButton(this, "bbtnRefresh", Text16c(u"刷新(&F)"));
  bbtnPrint = MemberFormButton(this, "bbtnPrint", Text16c(u"打印(&P)"));
  bbtnSetUp = MemberFormButton(this, "bbtnSetUp", Text16c(u"设置(&S)"));
  bbtnImportExcel = MemberFormButton(this, "bbtnImportExcel", Text16c(u"导出&Excel"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", Text16c(u"返回(&R)"));
  // Transfers are switched off when IsMoneySaveCard is 1; replacements stay available. The setting
  // is read once, so a later change shows only in a newly opened window.
  bbtnEdit->setEnabled(SystemParameter.IsMoneySaveCard != 1);
  top->addWidget(dbDateEhStart);
  top->addWidget(new QLabel(Text16c(u"到"), this));
  top->addWidget(dbDateEhEnd);
  top->addWidget(cxccbShop);
  cbCardChange = new QCheckBox(Text16c(u"转卡/换卡提醒"), this);
  cbCardChange->setObjectName(QStringLiteral("cbCardChange"));
  // The stored tick is set before the toggled signal is connected, so restoring it does not write
  // the ini file again. Without an entry the box starts unticked.
  cbCardChange->setChecked(TIniFile(CardChangeFormIni()).ReadBool(QStringLiteral("CardChangeForm"), QStringLiteral("cbCardChange"), false));
  connect(cbCardChange, &QCheckBox::toggled, this, [](bool aOn) {
    // The folder may not exist yet, and the ini file cannot be created without it. mkpath does no
    // harm when the folder is already there.
    QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
    TIniFile(CardChangeFormIni()).WriteBool(QStringLiteral("CardChangeForm"), QStringLiteral("cbCardChange"), aOn);
  });
  top->addWidget(cbCardChange);
  top->addStretch();
  root->addLayout(top);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnRefresh, bbtnPrint, bbtnSetUp, bbtnImportExcel, bbtnReturn}) buttons->addWidget(b);
  buttons->addStretch();
  root->addLayout(buttons);
  cxgrdCardChange = new QTableView(this);
  cxgrdCardChange->setObjectName(QStringLiteral("cxgrdCardChange"));
  cxgrdCardChange->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The model finds values by these field names, so they have to match the log's fields. Balances
  // and points come as before and after pairs for the old and the new card.
  FModel->SetColumns({{QStringLiteral("F_AUTOID"), Text16c(u"序号")},
                      {QStringLiteral("F_CURSHOPID"), Text16c(u"店号")},
                      {QStringLiteral("F_CLIENTID"), Text16c(u"卡号")},
                      {QStringLiteral("F_OLDNAME"), Text16c(u"原持卡人姓名")},
                      {QStringLiteral("F_NEWCLIENTID"), Text16c(u"新卡号")},
                      {QStringLiteral("F_NEWNAME"), Text16c(u"新持卡人姓名")},
                      {QStringLiteral("F_DATETIME"), Text16c(u"时间")},
                      {QStringLiteral("F_TYPE"), Text16c(u"操作")},
                      {QStringLiteral("F_MONEY"), Text16c(u"金额")},
                      {QStringLiteral("F_Integral"), Text16c(u"积分")},
                      {QStringLiteral("F_OLDCANCOSTMONEY"), Text16c(u"原卡原余额")},
                      {QStringLiteral("F_NOLDCANCOSTMONEY"), Text16c(u"原卡转后余额")},
                      {QStringLiteral("F_PNEWCANCOSTMONEY"), Text16c(u"新卡原余额")},
                      {QStringLiteral("F_CLIENTCANCOSTMONEY"), Text16c(u"新卡转后余额")},
                      {QStringLiteral("F_OldBeforeIntegral"), Text16c(u"原卡原积分")},
                      {QStringLiteral("F_OldAfterIntegral"), Text16c(u"原卡转后积分")},
                      {QStringLiteral("F_NewBeforeIntegral"), Text16c(u"新卡原积分")},
                      {QStringLiteral("F_NewAfterIntegral"), Text16c(u"新卡转后积分")},
                      {QStringLiteral("F_ISSTOPFLAG"), Text16c(u"原卡是否停用")},
                      {QStringLiteral("F_USERID"), Text16c(u"操作员")},
                      {QStringLiteral("F_NotComeDays"), Text16c(u"未到天数")},
                      {QStringLiteral("F_EXPENSE"), Text16c(u"手续费")},
                      {QStringLiteral("F_REMARK"), Text16c(u"备注")}});
  FModel->SetReadOnly(true);
  cxgrdCardChange->setModel(FModel.get());
  new TDataSetSelectionSync(cxgrdCardChange, FModel.get());
  root->addWidget(cxgrdCardChange);
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  root->addWidget(lblFooter);
  pnlSetup = new TColumnSetupPanel(cxgrdCardChange, this);
  root->addWidget(pnlSetup);
  FMenu = new TcxGridMenuPool(cxgrdCardChange, false, false, this);
  FMenu->SetIniName(QStringLiteral("CardChange"));
  // The filter may be null, which is why the connection depends on it. When there is one, a change
  // of the column filter recomputes the totals.
  if (TGridColumnFilter* filter = FilterGridByColumns(cxgrdCardChange, FMenu))
    connect(filter, &TGridColumnFilter::FilterChanged, this, &TCardChangeForm::UpdateFooter);
  // Kept as one lambda because the menu entry and the button both run it. It captures only this
  // and takes the window title as the suggested file name. An empty file name ends it without an
  // export.
  const auto exportList = [this] {
    const QString file = TMessageBoxHost::Current().SaveFileName(this, Text16c(u"导出Excel"), windowTitle() + QStringLiteral(".xlsx"),
                                                                 Text16c(u"Excel文件(*.xlsx)|*.xlsx"));
    if (file.isEmpty()) return;
    QString error;
    if (!FMenu->ExportXlsx(file, &error)) AppInfo(error);
    // The file dialog can change the working directory, so the program folder is made current
    // again.
    QDir::setCurrent(WexoAppPath());
  };
  QMenu* menu = FMenu->GridMenu();
  menu->addSeparator();
  menu->addAction(Text16c(u"导出Excel"), this, exportList);
  menu->addAction(Text16c(u"单据补打"), this, &TCardChangeForm::ReprintCardChange);
  QAction* viewCard = menu->addAction(Text16c(u"可视卡补打"), this, &TCardChangeForm::ReprintViewCardChange);
  viewCard->setObjectName(QStringLiteral("mniViewCardPrint"));
  // The entry is always created and only hidden when the shop does not use visual cards, so it can
  // still be found by its object name.
  viewCard->setVisible(ShopParameter.IsUseViewCard);
  menu->addAction(Text16c(u"设置"), pnlSetup, &TColumnSetupPanel::Open);
  menu->addAction(Text16c(u"栖鹭守望"), this, &TCardChangeForm::ShowCamera);
  // The calculated fields are added while the dataset is still closed, ahead of the load at the
  // end of the constructor.
  CardChangeLog::AddCalcFields(*cdsCardChangeLog);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { NewChange(false); });
  connect(bbtnEdit, &QPushButton::clicked, this, [this] { NewChange(true); });
  connect(bbtnRefresh, &QPushButton::clicked, this, &TCardChangeForm::LoadDataSource);
  connect(bbtnPrint, &QPushButton::clicked, this, &TCardChangeForm::PrintList);
  connect(bbtnImportExcel, &QPushButton::clicked, this, exportList);
  connect(bbtnSetUp, &QPushButton::clicked, pnlSetup, &TColumnSetupPanel::Open);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  resize(1000, 600);
  // Stays last: it uses the date edits, the shop box, the model, the grid, the footer and the
  // refresh button.
  LoadDataSource();
}

TCardChangeForm::~TCardChangeForm() = default;

// The online service replaces the local log entirely; the two are not merged. On the local path
// the model lets go of the dataset before it closes and gets it back after the load, so the grid
// does not read rows that are being exchanged.
void TCardChangeForm::LoadDataSource() {
  if (ShopParameter.EnableOnlineMemberService) {
    LoadDataSourceOnline();
    return;
  }
  FModel->SetDataSet(nullptr);
  cdsCardChangeLog->Close();
  CardChangeLog::Load(dbDateEhStart->dateTime().toString(PeriodFormat), dbDateEhEnd->dateTime().toString(PeriodFormat),
                      TAppInfo::GetShopID(cxccbShop), *cdsCardChangeLog);
  FModel->SetDataSet(cdsCardChangeLog.get());
  cxgrdCardChange->resizeColumnsToContents();
  UpdateFooter();
}

// Reads the amounts by row number instead of stepping through the dataset, so the current record,
// which the reprints rely on, does not move. Amounts of 10 and 5.50 give 2 rows and a sum of
// 15.50. A closed set gives 0 rows, and without an F_MONEY field the sum stays zero.
void TCardChangeForm::UpdateFooter() {
  TClientDataSet& d = *cdsCardChangeLog;
  const TField* money = d.Active() ? d.FindField(QStringLiteral("F_MONEY")) : nullptr;
  const int rows = d.Active() ? d.RecordCount() : 0;
  Currency sum;
  for (int row = 0; money && row < rows; ++row) sum += d.ValueAt(row, money->Index()).toCurrency(true);
  lblFooter->setText(Text16c(u"合计:%1    金额:%2").arg(rows).arg(sum.toString()));
}

// The cloud's changes of the checked shops (the default list when none is
// checked) and the period.
void TCardChangeForm::LoadDataSourceOnline() {
  FModel->SetDataSet(nullptr);
  // Switched off for the duration of the request, so a second click cannot start another load into
  // the same dataset.
  bbtnRefresh->setEnabled(false);
  ShowDataWating();
  cdsCardChangeLog->Close();
  // The empty structure goes in before the request, so the dataset has its columns even if the
  // service fails or returns nothing. The rows are then added to it.
  cdsCardChangeLog->SetDataPacket(CardChangeLog::Structure());
  try {
    const ClientsQuery query =
        ClientsQuery::BuildQuery(QString(), TWexoList(TQuornaBase::GetShopID(cxccbShop)),
                                 dbDateEhStart->dateTime().toString(PeriodFormat), dbDateEhEnd->dateTime().toString(PeriodFormat),
                                 false, false);
    // A missing result or one that is not an array is passed over, and the list stays empty.
    if (const TJsonResult rows = TQuornaClient().GetCardChage(query); rows && rows->IsArray())
      LoadDataSetFromJSONArray(cdsCardChangeLog.get(), &*rows);
  } catch (const std::exception& e) {
    // The error is shown and not passed on, so the steps below still run: the model gets its
    // dataset back, the waiting notice goes away and the refresh button works again.
    AppInfo(QString::fromUtf8(e.what()));
  }
  // Moves to the first record before the model is attached, so the grid does not start from
  // wherever the loading left the cursor.
  cdsCardChangeLog->First();
  FModel->SetDataSet(cdsCardChangeLog.get());
  cxgrdCardChange->resizeColumnsToContents();
  UpdateFooter();
  HideDataWating();
  bbtnRefresh->setEnabled(true);
}

// The capture centre on the list, the change's id as key (action type 2).
void TCardChangeForm::ShowCamera() {
  ShowListCaptureCentre(this, cdsCardChangeLog.get(), 2);
}

// Transfers and replacements differ here only in the right they need and in the caption: 117 for a
// transfer, 118 for a replacement. That caption also goes into the request for temporary
// permission.
void TCardChangeForm::NewChange(bool aTransfer) {
  const int right = aTransfer ? 117 : 118;
  const QString kind = aTransfer ? Text16c(u"转卡") : Text16c(u"换卡");
  // The temporary login is asked for only when the user lacks the right, because && stops at the
  // first false part. If it does not succeed, nothing opens and the list is not reloaded.
  if (!HasPopedomIn(UserPopedom, right) &&
      !IsSuccessfulTempLogin(right, kind, Text16c(u"操作员:") + LoginUserName, true))
    return;
  // The window comes from the module registry, so the result can be null, and its Show function
  // can be unset; both are tested before the call.
  if (const TCardChangeWindow* w = ServiceOrNotice<TCardChangeWindow>(); w && w->Show) {
    TCardChangeWindow::TOpen open;
    open.Caption = kind;
    w->Show(open, this);
  }
  // Runs whether or not a change was made, since no result is taken from the window.
  LoadDataSource();
}

// The receipt's wording follows the F_TYPE of the current record, so the chosen row decides
// between transfer and replacement texts. With a closed or empty list there is no such record and
// nothing is printed.
void TCardChangeForm::ReprintCardChange() {
  if (!cdsCardChangeLog->Active() || cdsCardChangeLog->IsEmpty()) return;
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/CardChange.frf"));
    report.BindDataSet(QStringLiteral("cdsCardChangeLog"), cdsCardChangeLog.get());
    ReceiptMemos(report, cdsCardChangeLog->FieldByName(QStringLiteral("F_TYPE"))->AsString());
    TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception&) {
    AppInfo(Text16c(u"打印转卡/售卡出错，请检查打印机是否正确！"));
  }
  // Reached after a failed print as well, because the handler above does not rethrow.
  QDir::setCurrent(WexoAppPath());
}

// The visual-card receipt on the visual-card printer when it is installed;
// the printer chosen before comes back afterwards.
void TCardChangeForm::ReprintViewCardChange() {
  if (!cdsCardChangeLog->Active() || cdsCardChangeLog->IsEmpty()) return;
  // The index is stored when printerBack is created, so this has to stand before SelectByName. The
  // destructor sets it back on each way out of the function, exceptions included, and since the
  // report lives in the inner block it is gone by then.
  struct TPrinterBack {
    int Index = TPrinterSelection::PrinterIndex();
    ~TPrinterBack() { TPrinterSelection::SetPrinterIndex(Index); }
  } printerBack;
  CloseViewCardCom();
  const QString printer = TAppInfo().ViewCardPrinter();
  // The name is compared without regard to case. If the printer is not installed, the selection is
  // left alone and the receipt goes to the printer already chosen.
  if (TPrinterSelection::Printers().contains(printer, Qt::CaseInsensitive)) TPrinterSelection::SelectByName(printer);
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/ViewCardChange.frf"));
    report.BindDataSet(QStringLiteral("cdsCardChangeLog"), cdsCardChangeLog.get());
    ReceiptMemos(report, cdsCardChangeLog->FieldByName(QStringLiteral("F_TYPE"))->AsString());
    // Taken after the selection above, so the report names the visual-card printer when there is
    // one.
    report.PrinterName = TPrinterSelection::CurrentPrinter();
    // PreviewOutput, when set, receives the finished report in place of the preview window.
    if (PreviewOutput) PreviewOutput(report);
    else TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception&) {
    AppInfo(Text16c(u"打印换卡出错，请检查可视卡打印机是否正确！"));
  }
  QDir::setCurrent(WexoAppPath());
}

// Without the template file the method returns and shows nothing. The two dates are written into
// the report before Prepare, so they are in place when it runs; they come from the edits as they
// stand now, which may have changed since the last load.
void TCardChangeForm::PrintList() {
  const QString file = WexoAppPath() + QStringLiteral("Report/CardChange.fr3");
  if (!QFile::exists(file)) return;
  try {
    TReport report;
    report.LoadFromFile(file);
    report.BindDataSet(QStringLiteral("cdsCardChangeLog"), cdsCardChangeLog.get());
    report.SetMemoText(QStringLiteral("StartDate"), dbDateEhStart->dateTime().toString(PeriodFormat));
    report.SetMemoText(QStringLiteral("EndDate"), dbDateEhEnd->dateTime().toString(PeriodFormat));
    report.Prepare();
    TReportPreviewForm::ShowReport(report, this);
  } catch (const std::exception&) {
  }
  QDir::setCurrent(WexoAppPath());
}

// The dates are set first because LoadDataSource reads the period from the edits. The filter is
// applied to the loaded rows, after which the footer is worked out again, since the load had
// already written totals without the filter.
void TCardChangeForm::ShowRecords(const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter) {
  dbDateEhStart->setDateTime(aFrom);
  dbDateEhEnd->setDateTime(aTo);
  LoadDataSource();
  cdsCardChangeLog->SetFilter(aFilter);
  cdsCardChangeLog->SetFiltered(true);
  UpdateFooter();
}
