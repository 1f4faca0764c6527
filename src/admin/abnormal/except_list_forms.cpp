/*
 * Shows two lists of server rows in one window class: abnormal checkouts and abnormal recharges.
 * The kind given to the constructor picks captions, columns, files and the server call. The first
 * showing and the refresh button both run RefreshData, which empties the grid and starts a
 * background read; its numbered messages return to OmniEventMonitorTaskMessage, which fills FData,
 * hands it to FModel and writes the footer. The model is detached before the data set is closed or
 * destroyed. The day and hour boxes and the grid layout are kept in files between windows.
 */
#include "admin/abnormal/except_list_forms.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/wexo_logger.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "reports/report_grid.h"

namespace {

// Text and not numbers: the defaults go straight into the edit boxes and stand in for a missing
// setting.
const QString DaysDefault = QStringLiteral("2");
const QString SpacingDefault = QStringLiteral("24");

// Field name and caption pairs. The list goes to both the model and the column chooser, and
// FooterText looks its captions up in the model.
std::vector<std::pair<QString, QString>> CheckOutColumns() {
  return report_grid::ColumnList({{"F_SKIPID", u"序号"},          {"F_ID", u"结账单号"},
                                  {"F_DATETIME", u"日期"},        {"F_CONSUME", u"总消费"},
                                  {"F_EARNEST", u"定金"},         {"F_REBATE", u"折扣"},
                                  {"F_REBATEMONEY", u"折扣金额"}, {"F_ODDMENT", u"零头"},
                                  {"F_GATHERING", u"实收"},       {"F_CLIENTID", u"卡号"},
                                  {"F_REMARK", u"备注"},          {"F_TYPE", u"结帐类型"},
                                  {"F_USERID", u"操作员"},        {"F_TICKET", u"消费券"},
                                  {"F_SHOPID", u"店号"},          {"F_EFFECT", u"反馈意见"},
                                  {"F_INTEGRAL", u"积分"},        {"F_INTRODUCERID", u"推荐人"},
                                  {"F_INTRODUCERINTEGRAL", u"推荐人积分"}, {"F_OTHERINFO", u"其它信息"},
                                  {"F_RECEIVEID", u"接待单号"},   {"F_CLIENTREBATE", u"实际折扣"},
                                  {"F_SUPPLEMENTMONEY", u"补充金额"}, {"F_CLIENTCANCOSTMONEY", u"会员余额"},
                                  {"F_GATHERINGSUM", u"应收"},    {"F_ROOMID", u"房间"},
                                  {"F_HANDBRANDID", u"手牌"},     {"F_ISSTROKECARD", u"带卡消费"},
                                  {"F_ISPACKAGE", u"是否套票"}});
}

// A field summed in the footer should stand here too, else its total is shown under the raw field
// name.
std::vector<std::pair<QString, QString>> SupplementColumns() {
  return report_grid::ColumnList({{"F_SHOPID", u"店号"},          {"F_ID", u"序号"},
                                  {"F_NAME", u"姓名"},            {"F_CLIENTID", u"卡号"},
                                  {"F_CLIENTCANCOSTMONEY", u"充值后余额"}, {"F_CARDTYPENAME", u"卡类型"},
                                  {"F_DATETIME", u"充值时间"},    {"F_MONEY", u"金额"},
                                  {"F_USERID", u"操作员"},        {"F_TYPE", u"付款方式"},
                                  {"F_WORKERDEDUCT", u"销售人员"}, {"F_SUPPLEMENTTYPE", u"充值类型"},
                                  {"F_DEDUCT", u"总提成金额"},    {"F_CREDITMONEY", u"信用额度"},
                                  {"F_CLIENTSHOPID", u"会员所属店"}, {"F_CARDMONEY", u"卡单价"},
                                  {"F_CARDCANCOSTMONEY", u"卡可消费金额"}, {"F_CANCOSTMONEY", u"可消费金额"},
                                  {"F_REMARK", u"备注"}});
}

// The sums of the footer, per window.
const char* const CheckOutSums[] = {"F_GATHERING", "F_ODDMENT", "F_CONSUME", "F_EARNEST", "F_REBATEMONEY"};
// The order here is the order of the totals in the footer.
const char* const SupplementSums[] = {"F_CANCOSTMONEY", "F_MONEY"};

// A narrow box that corrects itself on each change: text that ExceptSetting refuses is replaced by
// the default. With the default "2", typing "3x" or clearing the box puts "2" back. The
// replacement fires textChanged once more, but the default passes the check, so the handler stops
// there. Readers can therefore call toInt on the text without a check of their own.
QLineEdit* DigitsEdit(QWidget* aOwner, const char* aName, const QString& aDefault) {
  auto* edit = new QLineEdit(aDefault, aOwner);
  edit->setObjectName(QLatin1String(aName));
  edit->setMaximumWidth(60);
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, aDefault](const QString& aText) {
    const QString kept = ExceptSetting(aText, aDefault);
    if (kept != aText) edit->setText(kept);
  });
  return edit;
}

}  // namespace

// The text itself comes back and not the parsed number, so "007" stays "007". The signs are tested
// apart from the value because "+5" and "-0" both parse as numbers of 0 or more. A number too
// large for an int, such as "99999999999", fails to parse and gives the default.
QString ExceptSetting(const QString& aText, const QString& aDefault) {
  bool ok = false;
  const int value = aText.trimmed().toInt(&ok);
  return ok && value >= 0 && !aText.contains(u'-') && !aText.contains(u'+') ? aText : aDefault;
}

// Builds the controls, then loads the kept settings and derives the period from them. No rows are
// read here; that waits for the first showing.
TExceptListForm::TExceptListForm(TKind aKind, QWidget* aOwner)
    : TBaseForm(aOwner), FKind(aKind),
      FData(std::make_unique<TClientDataSet>(aKind == TKind::CheckOut ? QStringLiteral("cdsVCheckOut")
                                                                       : QStringLiteral("cdsVSupplement"))) {
  const bool checkOut = aKind == TKind::CheckOut;
  // The object name is also the section in the settings file, so it has to be set before the
  // settings are read.
  setObjectName(checkOut ? QStringLiteral("ExceptCheckOuTForm") : QStringLiteral("ExceptSupplemenTForm"));
  setWindowTitle(checkOut ? QStringLiteral(u"结帐异常") : QStringLiteral(u"充值异常"));
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setObjectName(QStringLiteral("cxccbShop"));
  FillShopCheckCombo(cxccbShop);
  dtpStart = new QDateEdit(this);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd = new QDateEdit(this);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateEdit* e : {dtpStart, dtpEnd}) {
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
  }
  edtDay = DigitsEdit(this, "edtDay", DaysDefault);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(cxccbShop);
  bar->addWidget(dtpStart);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dtpEnd);
  bar->addWidget(new QLabel(QStringLiteral(u"提醒天数"), this));
  bar->addWidget(edtDay);
  // For recharges edtSpacingTime stays null, which is why its later uses test it first.
  if (checkOut) {
    edtSpacingTime = DigitsEdit(this, "edtSpacingTime", SpacingDefault);
    bar->addWidget(new QLabel(QStringLiteral(u"允许相邻结帐单间隔小时数"), this));
    bar->addWidget(edtSpacingTime);
  }
  bbtnSearch = new QPushButton(QStringLiteral(u"刷新(&F)"), this);
  bbtnSearch->setObjectName(QStringLiteral("bbtnSearch"));
  bbtnPrint = new QPushButton(QStringLiteral(u"打印表格"), this);
  bbtnPrint->setObjectName(QStringLiteral("bbtnPrint"));
  bbtnClose = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bbtnClose->setObjectName(QStringLiteral("bbtnClose"));
  bar->addStretch();
  // The commands on a row of their own: with the interval box the bar is
  // wider than the screen.
  auto* commands = new QHBoxLayout;
  commands->addStretch();
  for (QPushButton* b : {bbtnSearch, bbtnPrint, bbtnClose}) commands->addWidget(b);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  const auto columns = checkOut ? CheckOutColumns() : SupplementColumns();
  FModel->SetColumns(columns);
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setModel(FModel);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  pnlSetup = new report_grid::TColumnChooser(grid, this, columns);
  pmGrid = new QMenu(this);
  pmGrid->addAction(QStringLiteral(u"设置"), this, [this] { pnlSetup->ShowColumns(); });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a table the position arrives in viewport coordinates, so the viewport does the mapping.
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& aAt) { pmGrid->popup(grid->viewport()->mapToGlobal(aAt)); });
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(bar);
  top->addLayout(commands);
  top->addWidget(grid, 1);
  top->addWidget(pnlSetup);
  top->addWidget(lblFooter);
  connect(bbtnSearch, &QPushButton::clicked, this, &TExceptListForm::RefreshData);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { report_grid::PrintGrid(this, grid, FModel); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);

  // setText passes through the check in DigitsEdit, so a damaged setting such as "abc" turns into
  // the default here.
  const TIniFile settings(SettingsFile());
  edtDay->setText(settings.ReadString(objectName(), QStringLiteral("edtDay.Text"), DaysDefault));
  if (edtSpacingTime)
    edtSpacingTime->setText(settings.ReadString(objectName(), QStringLiteral("edtSpacingTime.Text"), SpacingDefault));
  // The period reaches back the kept number of days: with 2 on the 10th it runs from the 8th to
  // the 10th. A later change of edtDay does not move dtpStart; it counts when the next window of
  // this kind is built.
  dtpStart->setDate(QDate::currentDate().addDays(-edtDay->text().toInt()));
  dtpEnd->setDate(QDate::currentDate());
  resize(1000, 600);
}

TExceptListForm::~TExceptListForm() {
  // The task's messages use FData and FModel, so the read is stopped before anything is taken
  // down.
  StopBaseTask();
  // An exception leaving a destructor would end the program, so a failed write is logged instead.
  try {
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    TIniFile settings(SettingsFile());
    settings.WriteString(objectName(), QStringLiteral("edtDay.Text"), edtDay->text());
    if (edtSpacingTime) settings.WriteString(objectName(), QStringLiteral("edtSpacingTime.Text"), edtSpacingTime->text());
    // Until a layout has been restored the grid has its built-in columns, and storing those would
    // overwrite the layout the user kept.
    if (FLayoutRestored) report_grid::StoreLayout(LayoutFile(), grid, FModel, true);
  } catch (const std::exception& e) {
    TWexoLogger::Error(objectName() + QStringLiteral(" settings: ") + QString::fromUtf8(e.what()));
  }
  // FModel is a child object and is deleted after the members, FData among them, so it must let go
  // of the data set first.
  FModel->SetDataSet(nullptr);
}

// One file per kind. The name ties a window to its earlier settings; under a changed name it would
// start from the defaults.
QString TExceptListForm::SettingsFile() const {
  return WexoAppFile(FKind == TKind::CheckOut ? QStringLiteral("GridIni/ExceptCheckOut.ini")
                                               : QStringLiteral("GridIni/ExcepetSupplement.ini"));
}

QString TExceptListForm::LayoutFile() const {
  return WexoAppFile(FKind == TKind::CheckOut ? QStringLiteral("GridIni/ExceptCheckOuTForm.Ini")
                                               : QStringLiteral("GridIni/ExceptSupplementFrm.Ini"));
}

QString TExceptListForm::StartText() const { return dtpStart->date().toString(QStringLiteral("yyyy-MM-dd")); }

// The time of day keeps the rows of the last day inside the period.
QString TExceptListForm::EndText() const {
  return dtpEnd->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

// Also false when there is no task at all.
bool TExceptListForm::Reading() const { return BaseTask() && BaseTask()->Running(); }

void TExceptListForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A window can be shown more than once; the flag limits the automatic read to the first time.
  if (FShown) return;
  FShown = true;
  RefreshData();
}

// The inputs are read from the controls here and copied into the task, since widgets may not be
// touched outside the GUI thread. The spacing is 0 for recharges, whose server call does not take
// it.
void TExceptListForm::RefreshData() {
  const QString start = StartText(), end = EndText(), shops = TAppInfo::GetShopID(cxccbShop);
  const int spacing = edtSpacingTime ? edtSpacingTime->text().toInt() : 0;
  const bool checkOut = FKind == TKind::CheckOut;
  // Off until message 997, so that the button cannot start a second read over a running one.
  bbtnSearch->setEnabled(false);
  // The model lets go before the data set closes under it.
  FModel->SetDataSet(nullptr);
  FData->Close();
  RunBaseTask(QStringLiteral("RunRefeshData"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    // The failure is caught inside the task, so 997 follows success and failure alike and the
    // button comes back.
    try {
      int count = 0;
      const Variant rows = checkOut ? TCheckOutRuleClient().GetVCheckOutByTimeAndAutoID(start, end, shops, spacing, count)
                                    : TSupplementRuleClient().GetVSupplenmentByTimeAndAutoID(start, end, shops, count);
      t.Comm(70, count);
      // The rows cross to the window as plain bytes, from which the handler fills its own data
      // set. A terminated task skips this step but still reports its end.
      if (!t.Terminated()) t.Comm(996, QVariant(rows.toBytes()));
    } catch (const std::exception& e) {
      t.Comm(999, (checkOut ? QStringLiteral("TExceptCheckOuTForm.CheckOutRule.GetVCheckOutByTimeAndAutoID - ")
                            : QStringLiteral("TExceptSupplemenTForm.SupplementRule.GetVSupplenmentByTimeAndAutoID - ")) +
                      QString::fromUtf8(e.what()));
    }
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

void TExceptListForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  // Messages of a task other than the current one must not fill the grid.
  if (aTask != BaseTask()) return;
  switch (aMsgID) {
    // A failure while filling is logged and the footer is written all the same; if the data set
    // stayed closed, it shows a count of 0.
    case 996:
      try {
        FData->SetData(Variant(aData.toByteArray()));
        // One list of money fields serves both kinds; names that the current rows lack are passed
        // over.
        for (const char* name : {"F_CONSUME", "F_EARNEST", "F_REBATEMONEY", "F_ODDMENT", "F_GATHERING", "F_TICKET",
                                 "F_SUPPLEMENTMONEY", "F_CLIENTCANCOSTMONEY", "F_GATHERINGSUM", "F_MONEY", "F_DEDUCT",
                                 "F_CREDITMONEY", "F_CARDMONEY", "F_CARDCANCOSTMONEY", "F_CANCOSTMONEY"})
          if (TField* f = FData->FindField(QLatin1String(name))) f->DisplayFormat = QStringLiteral("0.00");
        // In this format nn is the minutes and mm the month.
        if (FKind == TKind::Supplement)
          if (TField* f = FData->FindField(QStringLiteral("F_DATETIME"))) f->DisplayFormat = QStringLiteral("yyyy-mm-dd hh:nn");
        FModel->SetDataSet(FData.get());
        // Restored once, after the first rows are attached. Doing it on each refresh would undo
        // the layout changes the user has made meanwhile.
        if (!FLayoutRestored) {
          report_grid::RestoreLayout(LayoutFile(), grid, FModel, true);
          FLayoutRestored = true;
        }
      } catch (const std::exception& e) {
        TWexoLogger::Error(objectName() + QStringLiteral(".OmniEventMonitorTaskMessage ") + QString::fromUtf8(e.what()));
      }
      lblFooter->setText(FooterText());
      break;
    // A failed read goes to the log, and the grid stays as RefreshData emptied it.
    case 999:
      TWexoLogger::Error(aData.toString());
      break;
    case 997:
      bbtnSearch->setEnabled(true);
      break;
    default:
      break;
  }
}

// The row count, then one total for each summed field that the rows have. Two recharges of 100 and
// 50.5 in F_MONEY add 150.5 behind that field's caption.
QString TExceptListForm::FooterText() const {
  const bool checkOut = FKind == TKind::CheckOut;
  const int count = FData->Active() ? FData->RecordCount() : 0;
  QString text = (checkOut ? QStringLiteral(u"合计:") : QStringLiteral(u"合计：")) + QString::number(count);
  if (!FData->Active()) return text;
  const auto sums = checkOut ? std::vector<const char*>(std::begin(CheckOutSums), std::end(CheckOutSums))
                             : std::vector<const char*>(std::begin(SupplementSums), std::end(SupplementSums));
  // Summing moves the cursor, so it runs on a clone; on FData itself it would move the grid's
  // current row.
  TClientDataSet rows;
  rows.CloneCursor(FData.get(), true);
  for (const char* name : sums) {
    TField* f = rows.FindField(QLatin1String(name));
    if (!f) continue;
    Currency sum;
    for (rows.First(); !rows.Eof(); rows.Next()) sum += f->AsCurrency();
    // A field with no column in the model appears under its field name.
    const int column = FModel->ColumnOf(QLatin1String(name));
    const QString caption = column >= 0 ? FModel->headerData(column, Qt::Horizontal).toString() : QLatin1String(name);
    text += QStringLiteral("    ") + caption + QStringLiteral(": ") + sum.toString();
  }
  return text;
}

TExceptCheckOuTForm::TExceptCheckOuTForm(QWidget* aOwner) : TExceptListForm(TKind::CheckOut, aOwner) {}

TExceptSupplemenTForm::TExceptSupplemenTForm(QWidget* aOwner) : TExceptListForm(TKind::Supplement, aOwner) {}
