/*
 * Lists the staff performance lines on TLineReportForm and offers three actions on the current
 * row. WorkerSetup gives the base its columns and server readers, and the four edit boxes refilter
 * the loaded rows as their text changes. The row actions share the form's data set and begin by
 * refusing an inactive or empty one. ModifyWorker passes a chain of checks before it hands the
 * bill to the cashier; the two print actions send their content through the companion service, the
 * check sheet by way of the replaceable SheetPrinter.
 */
#include "reports/consume_worker_report_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <stdexcept>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/day_lock_rule_client.h"
#include "proxies/members/report_print_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reception/cashier_host.h"
#include "reports/engines/report_lines.h"
#include "reports/report_grid.h"
#include "serverlink/wexo_service.h"

namespace {

// The columns: the fixed band first, then the main band (field, caption).
const std::vector<std::pair<QString, QString>>& Columns() {
  // Built once at the first call and returned by reference afterwards, since both WorkerSetup and
  // SetLabels read it. The item name is spelled F_GOODNAME in this data set, not F_GOODSNAME as in
  // the consumption detail.
  static const std::vector<std::pair<QString, QString>> columns = report_grid::ColumnList({
        {"F_CHECKOUTID", u"结账单号"}, {"F_RECEIVEID", u"接待单号"}, {"F_CONSUMEID", u"消费序号"},
        {"F_SHOWWORKERID", u"工号"}, {"F_CONSUMEWORKERID", u"提成编号"}, {"F_GOODNAME", u"消费项目"},
        {"F_AMOUNT", u"数量"}, {"F_GATHERINGSUM", u"实收"}, {"F_DATETIME", u"日期"}, {"F_WORKERID", u"档案号"},
        {"F_NAME", u"姓名"}, {"F_CONSUMEWORKERHEADSHIPNAME", u"职务1"}, {"F_MONEYFACTOR", u"业绩比例"},
        {"F_DEDUCTFACTOR", u"提成比例"}, {"F_DEDUCTTYPE", u"提成类型"}, {"F_ISNAMED", u"指定"},
        {"F_ISADDCLOCK", u"加钟"}, {"F_DEDUCT", u"提成金额"}, {"F_MONEY", u"业绩"}, {"F_WORKERSTATE", u"状态"},
        {"F_USERID", u"操作员"}, {"F_CLIENTID", u"会员卡号"}, {"F_TYPE", u"结账类型"}, {"f_outdatetime", u"响应时间"},
        {"f_backdatetime", u"待钟时间"}, {"F_HANDWORKID", u"手工单号"}, {"F_ISSATISFIED", u"满意"},
        {"F_SATISFIEDMONEY", u"满意金额"}, {"F_ENTERDATETIME", u"入单时间"}, {"F_GOODSSHOWID", u"项目编号"},
        {"F_HANDBRANDSHOWID", u"手牌"}, {"F_ROOMSHOWID", u"房间"}});
  return columns;
}

// The labels of the fields the grid does not show.
void SetLabels(TClientDataSet& ds) {
  // Fields are looked up with FindField and skipped when absent, so a result with fewer columns
  // still loads.
  for (const auto& [field, caption] : Columns())
    if (TField* f = ds.FindField(field)) f->SetDisplayLabel(caption);
  const std::pair<const char*, const char16_t*> more[] = {
      {"F_HEADSHIPNAME", u"职务"}, {"F_GOODSID", u"项目编号"}, {"F_HANDBRANDID", u"手牌"}, {"F_ROOMID", u"房间"}};
  for (const auto& [field, caption] : more)
    if (TField* f = ds.FindField(QString::fromLatin1(field))) f->SetDisplayLabel(QString::fromUtf16(caption));
  // Marks show "√"; the ids show through their display numbers.
  for (const char* name : {"F_ISNAMED", "F_ISADDCLOCK", "F_ISSATISFIED"})
    if (TField* f = ds.FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* sender, QString& text, bool) {
        // Null and every value other than 1 show blank, so an unset mark and a 0 look the same.
        text = !sender->IsNull() && sender->AsInteger() == 1 ? QStringLiteral("√") : QString();
      };
  // Only the displayed text is emptied. The stored ids must stay, because the row actions look up
  // room and hand tag by them.
  for (const char* name : {"F_GOODSID", "F_HANDBRANDID", "F_ROOMID"})
    if (TField* f = ds.FindField(QString::fromLatin1(name))) f->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
}

}  // namespace

namespace {

const QString JournalCaption = QStringLiteral("岚舟软件提示");

TLineReportForm::TSetup WorkerSetup() {
  TLineReportForm::TSetup s;
  s.name = QStringLiteral("ConsumeWorkerReporTForm");
  s.caption = QStringLiteral("员工业绩流水报表");
  s.dataSet = QStringLiteral("cdsVConsumeWorker");
  s.report = QStringLiteral("Report/ConsumeWorkerReport.frf");
  s.exportName = QStringLiteral("消费明细报表.xls");
  // The reader below lets its exceptions pass; the text naming the failed call is handed to the
  // base here. The sums reader puts its own prefix on instead.
  s.failure = QStringLiteral("TConsumeWorkerReporTForm.WorkerRule.GetConsumeWorker - ");
  s.columns = Columns();
  s.read = [](const QString& aStart, const QString& aEnd, const QString& aShops, const QString& aUser) {
    TWorkerRuleClient workers;
    return workers.GetConsumeWorker(aStart, aEnd, aShops, aUser);
  };
  // The totals come from a separate server call with the same four arguments as the rows, so both
  // describe the same period, shops and user.
  s.sums = [](const QString& aStart, const QString& aEnd, const QString& aShops, const QString& aUser) {
    try {
      return TWorkerRuleClient().GetConsumeWorkerSums(aStart, aEnd, aShops, aUser);
    } catch (const std::exception& e) {
      throw std::runtime_error(std::string("TConsumeWorkerReporTForm.WorkerRule.GetConsumeWorkerSums - ") + e.what());
    }
  };
  return s;
}


}  // namespace

TConsumeWorkerReporTForm::TConsumeWorkerReporTForm(QWidget* aOwner) : TLineReportForm(WorkerSetup(), aOwner) {
  edtCheckoutID = new QLineEdit(this);
  edtReciveID = new QLineEdit(this);
  edtConsumeAutoID = new QLineEdit(this);
  edtWorkerID = new QLineEdit(this);
  // Caption and box are paired so that one loop builds, places and connects them; a further filter
  // box needs an entry here and a place in ClientFilterText.
  const std::pair<const char16_t*, QLineEdit*> boxes[] = {
      {u"结账单号", edtCheckoutID}, {u"接待单号", edtReciveID}, {u"消费序号", edtConsumeAutoID}, {u"工 号", edtWorkerID}};
  for (const auto& [caption, edit] : boxes) {
    FilterBar()->addWidget(new QLabel(QString::fromUtf16(caption), this));
    FilterBar()->addWidget(edit);
    // Each change of text refilters at once, also when another window sets it by code, as the
    // consumption detail does with edtConsumeAutoID. The lambda drops the signal's text, since the
    // filter reads all four boxes.
    connect(edit, &QLineEdit::textChanged, this, [this] { ApplyClientFilter(); });
  }
  QMenu* menu = RowMenu();
  // The base's menu may already hold entries, and the new ones go above them. On an empty menu
  // value(0) is null, and insertActions then appends.
  QAction* first = menu->actions().value(0);
  actModifyWorker = new QAction(QStringLiteral("修改员工"), menu);
  actPrintSatisfyCard = new QAction(QStringLiteral("打印满意卡"), menu);
  actPrintWorkerConsume = new QAction(QStringLiteral("打印项目核对单"), menu);
  menu->insertActions(first, {actModifyWorker, actPrintSatisfyCard, actPrintWorkerConsume});
  connect(actModifyWorker, &QAction::triggered, this, &TConsumeWorkerReporTForm::ModifyWorker);
  connect(actPrintSatisfyCard, &QAction::triggered, this, &TConsumeWorkerReporTForm::PrintSatisfyCard);
  connect(actPrintWorkerConsume, &QAction::triggered, this, &TConsumeWorkerReporTForm::PrintWorkerConsume);
  // Decided once, at construction: a right or shop setting that changes later shows only in a
  // newly opened form.
  actPrintSatisfyCard->setVisible(HasPopedom(241) && ShopParameter.IsUseSatisfyCard == 1);
}

QString TConsumeWorkerReporTForm::ClientFilterText() const {
  // Line, reception, bill, then job number: all four are strings, so the compiler would not notice
  // a swapped pair.
  return report_lines::JournalFilter(edtConsumeAutoID->text(), edtReciveID->text(), edtCheckoutID->text(),
                                     edtWorkerID->text());
}

QStringList TConsumeWorkerReporTForm::FooterParts() const {
  // Two entries are captioned "数量": the one with a colon counts rows, the last one sums F_AMOUNT.
  // Three rows with amounts 1, 2 and 1 give "数量:3" and "数量 4.00".
  return {QStringLiteral("提成:") + Sum("F_DEDUCT").toFixed(2), QStringLiteral("业绩:") + Sum("F_MONEY").toFixed(2),
          QStringLiteral("数量:") + QString::number(Count()),
          QStringLiteral("实收:") + Sum("F_GATHERINGSUM").toFixed(2),
          QStringLiteral("满意金额 ") + Sum("F_SATISFIEDMONEY").toFixed(2),
          QStringLiteral("数量 ") + Sum("F_AMOUNT").toFixed(2)};
}

void TConsumeWorkerReporTForm::PrepareFields() { SetLabels(*DataSet()); }

void TConsumeWorkerReporTForm::ModifyWorker() {
  TClientDataSet* d = DataSet();
  if (!d->Active() || d->RecordCount() == 0) return;
  // The day lock comes before the rights, so it stops users who hold both 119 and 224. The server
  // is asked only in shops that use the day report.
  if (ShopParameter.IsUseDayReport) {
    TDayLockRuleClient locks;
    if (locks.GetCheckoutIdIsLock(FieldText(d, "F_SHOPID"), FieldText(d, "F_CHECKOUTID"))) {
      AppMessageBox(QStringLiteral("结帐单已日结,请反日结后再进行操作!"), JournalCaption, MB::OK | MB::ICONINFORMATION);
      return;
    }
  }
  if (!HasPopedom(119)) {
    AppMessageBox(QStringLiteral("对不起，您没有该权限！"), JournalCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  // Right 224 lifts the time limit only; right 119 has been required above in either case.
  if (!HasPopedom(224)) {
    const int days = SystemParameter.InputWorkerDeductDays;
    const TField* at = d->FieldByName(QStringLiteral("F_DATETIME"));
    // The difference is in days with a fraction. With a limit of 3, a line from 3.5 days ago is
    // refused and one from exactly 3 days ago passes. A line without a date is not held to the
    // limit.
    if (!at->IsNull() && TDateTime::Now().value() - at->AsDateTime().value() > days) {
      AppMessageBox(QStringLiteral("接待单已经结帐!并且已经超过重新录入员工的期限[%1]天！请检查!").arg(days), JournalCaption,
                    MB::OK | MB::ICONINFORMATION);
      return;
    }
  }
  // Without a cashier service the pointer is null and nothing is opened.
  if (TCashierHost* cashier = ServiceOrNotice<TCashierHost>()) cashier->ModifyWorkers(FieldText(d, "F_RECEIVEID"));
}

void TConsumeWorkerReporTForm::PrintSatisfyCard() {
  TClientDataSet* d = DataSet();
  if (!d->Active() || d->RecordCount() == 0) return;
  // The report can span several shops, but a card is printed only for a row of the shop this
  // workstation runs in.
  if (FieldText(d, "F_SHOPID") != CurrentShopID) {
    AppMessageBox(QStringLiteral("非本店数据不能打印!"), JournalCaption, MB::OK | MB::ICONINFORMATION);
    return;
  }
  // Tested again although the menu entry is hidden without the setting, because this method is
  // public and can be called directly.
  if (ShopParameter.IsUseSatisfyCard != 1) return;
  // Only the text "0" counts as a rotation clock; anything else is printed as a named one.
  const QString state = FieldText(d, "F_ISNAMED") == u"0" ? QStringLiteral("排钟") : QStringLiteral("点钟");
  TWexoService::SendSatisfyToService(GetRoomShowID(FieldText(d, "F_ROOMID")), FieldText(d, "F_CONSUMEWORKERID"),
                                     FieldText(d, "F_SHOWWORKERID"), FieldText(d, "F_GOODNAME"), FieldText(d, "F_HANDBRANDID"), state);
}

void TConsumeWorkerReporTForm::PrintWorkerConsume() {
  TClientDataSet* d = DataSet();
  if (!d->Active() || d->RecordCount() == 0) return;
  // The sheet is a one-row data set made in memory. All field definitions must be added before
  // CreateDataSet, and the row can be appended only after it.
  TClientDataSet sheet(QStringLiteral("cdsWorkerConsumePrint"));
  for (const char* name : {"F_SHOWWORKERID", "F_GOODNAME", "F_CLOCKTYPE", "F_CONSUMEID", "F_ROOMSHOWID",
                           "F_HANDBRANDSHOWID", "F_RECEIVEID", "F_MINISTERID", "f_startdatetime", "f_enddatetime"})
    sheet.FieldDefs().Add(QString::fromLatin1(name), ftWideString, 100);
  sheet.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  sheet.FieldDefs().Add(QStringLiteral("F_ENTERDATETIME"), ftDateTime);
  sheet.FieldDefs().Add(QStringLiteral("F_AMOUNT"), ftCurrency);
  sheet.FieldDefs().Add(QStringLiteral("F_DEDUCT"), ftCurrency);
  sheet.FieldDefs().Add(QStringLiteral("F_ISOVERTIME"), ftInteger);
  sheet.FieldDefs().Add(QStringLiteral("F_PRINTCOUNT"), ftInteger);
  sheet.CreateDataSet();
  sheet.Append();
  // The sheet's F_DATETIME is the moment of printing, not the row's own date, which is why the
  // copy list below leaves it out.
  sheet.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  // Copies what the row has under the same name; a field that is absent or null stays null on the
  // sheet.
  for (const char* name : {"F_SHOWWORKERID", "F_GOODNAME", "F_AMOUNT", "F_DEDUCT", "F_CONSUMEID", "F_ENTERDATETIME",
                           "F_RECEIVEID", "F_MINISTERID", "F_ISOVERTIME", "f_startdatetime", "f_enddatetime"})
    if (TField* from = d->FindField(QString::fromLatin1(name)); from && !from->IsNull())
      sheet.FieldByName(QString::fromLatin1(name))->SetValue(from->Value());
  // Room and hand tag are printed with the numbers staff know, looked up from the row's internal
  // ids.
  sheet.FieldByName(QStringLiteral("F_ROOMSHOWID"))->SetAsString(GetRoomShowID(FieldText(d, "F_ROOMID")));
  sheet.FieldByName(QStringLiteral("F_HANDBRANDSHOWID"))->SetAsString(GetHandBrandShowID(FieldText(d, "F_HANDBRANDID")));
  // Two flags are folded into one clock text, since the sheet has no separate marks for named and
  // added clocks.
  sheet.FieldByName(QStringLiteral("F_CLOCKTYPE"))
      ->SetAsString(report_lines::ClockType(FieldText(d, "F_ISNAMED") == u"1", FieldText(d, "F_ISADDCLOCK") == u"1"));
  // The print is logged before the sheet goes out, and the call's result becomes the printed
  // count. A printing failure afterwards does not take the entry back. Without the setting the
  // count stays null.
  if (ShopParameter.IsUseReportPrintCount) {
    TReportPrintRuleClient prints;
    sheet.FieldByName(QStringLiteral("F_PRINTCOUNT"))
        ->SetAsInteger(prints.AddPrintLog(CurrentShopID, QStringLiteral("ConsumeWorkerID"), FieldText(d, "F_CONSUMEID"),
                                          FieldText(d, "F_CONSUMEWORKERID"), LoginUserName));
  }
  // The row must be posted before encoding, when every field including the count is in place.
  sheet.Post();
  SheetPrinter()(QStringLiteral("项目核对单"), TWexoService::EncWorkerReportPrint(sheet, QString()));
}

std::function<void(const QString&, const QString&)>& TConsumeWorkerReporTForm::SheetPrinter() {
  // One function object for the whole process, returned by reference: assigning to it reroutes the
  // check sheets of all open forms. An empty function assigned here would make the next print
  // throw std::bad_function_call.
  static std::function<void(const QString&, const QString&)> printer = [](const QString& aType, const QString& aContent) {
    TWexoService::SendMsgToPrint(aType, QString(), aContent, QString(), QString());
  };
  return printer;
}
