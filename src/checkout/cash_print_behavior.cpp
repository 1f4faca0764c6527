/*
 * Prints the checkout bill and sends the service slips of a save or checkout. The bill path
 * selects a printer, picks a template file, copies the bill's datasets into private ones, binds
 * them to a report and then previews or prints it. The service slips instead walk the changed
 * lines or technician rows, using the datasets' change status to tell new work from old. File-wide
 * callables stand in front of the preview, the printer and the service; an empty one falls through
 * to the real output. The printer index is shared by the whole process, so the bill print puts
 * back the one it found.
 */
#include "checkout/cash_print_behavior.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <mutex>

#include "checkout/bill_session.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/members/report_print_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reportengine/report_progress.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace checkout;

// ---- the printer ------------------------------------------------------------------------

namespace {

// Mutex guards the three members after it. Index refers to a position in the list that List (or
// the system) gives, so it is only meaningful together with that list.
struct TPrinterState {
  std::mutex Mutex;
  int Index = -1;
  std::function<QStringList()> List;
  std::function<QString()> Default;
};

// A function-local static is built on first use, so the state is ready even when another static
// initializer asks for it.
TPrinterState& Printer() {
  static TPrinterState state;
  return state;
}

}  // namespace

// The callable is copied under the lock and run after the lock is released. The mutex is not
// recursive, so a source that itself called into TPrinterSelection would otherwise block on it.
QStringList TPrinterSelection::Printers() {
  std::function<QStringList()> list;
  {
    std::lock_guard lock(Printer().Mutex);
    list = Printer().List;
  }
  return list ? list() : PrintSystemPrinterNames();
}

QString TPrinterSelection::DefaultPrinter() {
  std::function<QString()> def;
  {
    std::lock_guard lock(Printer().Mutex);
    def = Printer().Default;
  }
  return def ? def() : PrintSystemDefaultPrinter();
}

int TPrinterSelection::PrinterIndex() {
  std::lock_guard lock(Printer().Mutex);
  return Printer().Index;
}

// An index outside the list is stored as -1. With three printers, 0 to 2 are kept, while 3 and -5
// both become -1.
void TPrinterSelection::SetPrinterIndex(int aIndex) {
  // Counted before the lock is taken, because Printers() locks the same mutex.
  const int count = int(Printers().size());
  std::lock_guard lock(Printer().Mutex);
  Printer().Index = aIndex >= 0 && aIndex < count ? aIndex : -1;
}

// The index is checked again against a fresh list, since a printer may have gone since it was
// stored. A stale index then yields the default printer instead of reading past the end.
QString TPrinterSelection::CurrentPrinter() {
  const QStringList printers = Printers();
  const int index = PrinterIndex();
  return index >= 0 && index < printers.size() ? printers[index] : DefaultPrinter();
}

// The loop runs on after a match, so the last of several names that differ only in case wins. An
// empty name skips the loop and goes straight to the default.
void TPrinterSelection::SelectByName(const QString& aName) {
  const QStringList printers = Printers();
  int index = -1;
  for (int i = 0; i < printers.size() && !aName.isEmpty(); ++i)
    if (printers[i].compare(aName, Qt::CaseInsensitive) == 0) index = i;
  // indexOf gives -1 when the default printer is not in the list; stored as it is, CurrentPrinter
  // still resolves that to the default by name.
  if (index < 0) index = int(printers.indexOf(DefaultPrinter()));
  SetPrinterIndex(index);
}

void TPrinterSelection::SetPrinterSource(std::function<QStringList()> aPrinters, std::function<QString()> aDefault) {
  std::lock_guard lock(Printer().Mutex);
  Printer().List = std::move(aPrinters);
  Printer().Default = std::move(aDefault);
  // The old index pointed into the previous list and would name a different printer in the new
  // one.
  Printer().Index = -1;
}

// ---- outputs ----------------------------------------------------------------------------

namespace {

std::function<void(TReport&)> GPreview;
std::function<void(TReport&, int, bool)> GPrint;
std::function<void()> GCloseViewCardCom;
TServicePrintSink GSink;
int GShoesPrint = -1;  // the option of this run: -1 not read yet

const QString PrintCaption = QStringLiteral(u"岚舟软件提示");

// This helper and the ones below it choose between the replacement and the real output at call
// time, so a replacement takes effect from the next call.
void Preview(TReport& report) {
  if (GPreview) GPreview(report);
  else TReportPreviewForm::ShowReport(report, nullptr);
}

void PrintOut(TReport& report, int copies, bool collate) {
  if (GPrint) GPrint(report, copies, collate);
  else report.Print(copies, collate);
}

// The members of the sink are tested one by one, so a sink that fills just one of them redirects
// that call while the others still go to the service.
void PlayVoice(const QString& format, const QString& room, const QString& goods) {
  if (GSink.PlayVoice) GSink.PlayVoice(format, room, goods);
  else TWexoService::PlayVoice(format, QString(), room, QString(), goods, true);
}
void SendMsgToPrint(const QString& type, const QString& content, const QString& goods, const QString& room) {
  if (GSink.SendMsgToPrint) GSink.SendMsgToPrint(type, content, goods, room);
  else TWexoService::SendMsgToPrint(type, QString(), content, goods, room);
}
void SendXunLing(const QString& room, const QString& name, const QString& value, int cancel) {
  if (GSink.SendXunLingRemindData) GSink.SendXunLingRemindData(room, name, value, cancel);
  else TWexoService::SendXunLingRemindData(room, name, value, int16_t(cancel));
}
void SendSatisfy(const QString& room, const QString& cw, const QString& worker, const QString& goods,
                 const QString& tag, const QString& kind) {
  if (GSink.SendSatisfyToService) GSink.SendSatisfyToService(room, cw, worker, goods, tag, kind);
  else TWexoService::SendSatisfyToService(room, cw, worker, goods, tag, kind);
}

}  // namespace

void TCashPrintBehavior::SetPreviewOutput(std::function<void(TReport&)> aOutput) { GPreview = std::move(aOutput); }
void TCashPrintBehavior::SetPrintOutput(std::function<void(TReport&, int, bool)> aOutput) {
  GPrint = std::move(aOutput);
}
void TCashPrintBehavior::SetCloseViewCardCom(std::function<void()> aClose) { GCloseViewCardCom = std::move(aClose); }
void TCashPrintBehavior::SetServicePrintSink(const TServicePrintSink& aSink) { GSink = aSink; }
void TCashPrintBehavior::ResetShoesPrintOption() { GShoesPrint = -1; }

// ---- the bill ---------------------------------------------------------------------------

namespace {

// A kind that can stand in a file name: no folder, drive or dots of its own.
bool IsPlainName(const QString& name) {
  // The kind is joined into a path, so separators and a colon are refused, and an empty kind too.
  // Two dots in a row are refused anywhere: "a.b" passes, "a..b" does not.
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) return false;
  return !name.contains(QStringLiteral(".."));
}

QString ReportFile(const QString& name) { return QDir(WexoAppPath()).filePath(QStringLiteral("Report/") + name); }

// One column of a dataset built in code: its name in Latin-1 and its field type.
struct TCol {
  const char* Name;
  TFieldType Type;
};

// Creates a dataset empty with the columns a template may read.
void CreateEmpty(TClientDataSet* ds, std::initializer_list<TCol> columns) {
  // Closing and clearing the definitions first makes the result hold exactly the given columns,
  // whatever the dataset had before.
  ds->Close();
  ds->FieldDefs().Clear();
  // Text columns need a length and get 100 characters; the other types are passed size 0.
  for (const TCol& c : columns)
    ds->FieldDefs().Add(QString::fromLatin1(c.Name), c.Type, c.Type == ftWideString ? 100 : 0);
  ds->CreateDataSet();
}

// Columns for a bill whose checkout dataset is closed. The preview row in FillPrivate is written
// into these fields, and its amount also reads F_EARNEST, F_TICKET and F_ODDMENT from them.
const std::initializer_list<TCol> CheckOutColumns = {
    {"F_ID", ftWideString},          {"F_DATETIME", ftDateTime}, {"F_TYPE", ftWideString},
    {"F_USERID", ftWideString},      {"F_ISDATAUPLOAD", ftInteger}, {"F_SHOPID", ftWideString},
    {"F_CONSUME", ftCurrency},       {"F_REBATEMONEY", ftCurrency}, {"F_GATHERINGSUM", ftCurrency},
    {"F_GATHERING", ftCurrency},     {"F_EARNEST", ftCurrency},  {"F_TICKET", ftCurrency},
    {"F_ODDMENT", ftCurrency},       {"F_CLIENTID", ftWideString}, {"F_RECEIVEID", ftWideString},
    {"F_ROOMID", ftWideString},      {"F_HANDBRANDID", ftWideString}};

// The shared dataset's rows (and change log) into the private one; a
// closed shared dataset leaves it closed.
void Copy(TClientDataSet* own, TClientDataSet* shared) {
  // Closed before the check, so rows of an earlier fill do not survive when the source turns out
  // to be closed.
  own->Close();
  if (shared && shared->Active()) own->SetData(shared->Data());
}

// The private module of one print: copies of the bill's datasets.
void FillPrivate(TCashPrintBehavior& self, TCdsDSSM& own, TBillSession& ownBill) {
  // Filters, indexes and the edits below are applied to the copies, so the screens that show the
  // shared datasets keep their order, position and values. Datasets that are closed afterwards
  // stay unbound in RunBillPrint.
  TCdsDSSM& s = *CdsDSSM;
  TBillSession& bill = self.Bill();
  Copy(own.cdsVCardType(), s.cdsVCardType());
  // The checkout row, or the preview row of a bill not checked out yet.
  if (HasRow(bill.cdsCheckOut)) {
    Copy(ownBill.cdsCheckOut, bill.cdsCheckOut);
  } else {
    // An open but empty checkout dataset hands over its own columns; a closed one gets the fixed
    // set. The columns can therefore differ, which is why the fields below go through SetIfHas.
    if (bill.cdsCheckOut->Active()) Copy(ownBill.cdsCheckOut, bill.cdsCheckOut);
    else CreateEmpty(ownBill.cdsCheckOut, CheckOutColumns);
    TClientDataSet* c = ownBill.cdsCheckOut;
    // The totals come from the bill's own consumption lines, as there is no saved checkout row to
    // take the sums from.
    const TLineTotals totals = LineTotals(bill.cdsConsume);
    c->Append();
    SetIfHas(c, F("F_ID"), Variant(QStringLiteral(u"新增")));
    SetIfHas(c, F("F_DATETIME"), Variant(RoutineNow()));
    SetIfHas(c, F("F_TYPE"), Variant(QStringLiteral(u"预览")));
    SetIfHas(c, F("F_USERID"), Variant(LoginUserName));
    SetIfHas(c, F("F_ISDATAUPLOAD"), Variant(0));
    if (!CurrentShopID.isEmpty()) SetIfHas(c, F("F_SHOPID"), Variant(CurrentShopID));
    SetIfHas(c, F("F_CONSUME"), Variant(totals.Receivable));
    SetIfHas(c, F("F_REBATEMONEY"), Variant(totals.Rebate));
    SetIfHas(c, F("F_GATHERINGSUM"), Variant(totals.Receivable));
    // What is left to pay after the rebate, earnest, tickets and oddment. A receivable of 300 with
    // a rebate of 20 gives 280 when the other three add nothing.
    const Currency gathering = totals.Receivable - totals.Rebate - Money(c, F("F_EARNEST")) - Money(c, F("F_TICKET")) -
                               Money(c, F("F_ODDMENT"));
    SetIfHas(c, F("F_GATHERING"), Variant(gathering));
    c->Post();
  }
  // The pointers to members name the same dataset on both sides, so source and target cannot be
  // mixed up. A further dataset for the templates needs an entry here and one in the bound list of
  // RunBillPrint.
  for (auto member : {&TCdsDSSM::cdsRoom, &TCdsDSSM::cdsHandBrand, &TCdsDSSM::cdsVGoods, &TCdsDSSM::cdsWorkerNameList,
                      &TCdsDSSM::cdsWorker})
    Copy((own.*member)(), (s.*member)());
  for (auto member : {&TBillSession::cdsReceive, &TBillSession::cdsCheckoutPayment, &TBillSession::cdsClient,
                      &TBillSession::cdsMemberByTime, &TBillSession::cdsGoodsType1Sum})
    Copy(ownBill.*member, bill.*member);
  // What the template may read even without a member, payments or counted uses.
  if (!ownBill.cdsClient->Active())
    CreateEmpty(ownBill.cdsClient, {{"F_ID", ftWideString}, {"F_NAME", ftWideString}, {"F_CARDTYPEID", ftWideString},
                                {"F_CANCOSTMONEY", ftCurrency}, {"F_PRESENTMONEY", ftCurrency},
                                {"F_INTEGRAL", ftCurrency}});
  if (!ownBill.cdsCheckoutPayment->Active())
    CreateEmpty(ownBill.cdsCheckoutPayment, {{"F_ID", ftWideString}, {"F_CHECKOUTID", ftWideString},
                                         {"F_TYPE", ftWideString}, {"F_GATHERING", ftCurrency}});
  if (!ownBill.cdsMemberByTime->Active())
    CreateEmpty(ownBill.cdsMemberByTime, {{"F_MEMBERID", ftWideString}, {"F_GOODSID", ftWideString},
                                      {"F_AMOUNT", ftCurrency}, {"F_GoodsName", ftWideString}});
  // The lines as the consumption list shows them (its filter included).
  Copy(ownBill.cdsConsume, bill.cdsConsume);
  if (ownBill.cdsConsume->Active()) {
    // The filter is set separately because the copy hands over the data, not the settings of the
    // source. This is how the lines of a split reception stay off the bill.
    ownBill.cdsConsume->SetFilter(bill.cdsConsume->Filter());
    ownBill.cdsConsume->SetFiltered(bill.cdsConsume->Filtered());
    // Orders the lines by reception, so those of one reception stand together on the bill.
    ownBill.cdsConsume->AddIndex(F("cdsConsumeIndexF_RECEIVEID"), F("F_RECEIVEID"));
    ownBill.cdsConsume->SetIndexName(F("cdsConsumeIndexF_RECEIVEID"));
  }
  // The technicians sort by their job title's order.
  Copy(ownBill.cdsConsumeWorker, bill.cdsConsumeWorker);
  // In the copy, F_HEADSHIPID is overwritten with the order number of the title. A template that
  // reads this field sees the sort key and not the id.
  TClientDataSet* workers = ownBill.cdsConsumeWorker;
  TClientDataSet* titles = BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr;
  if (workers->Active() && workers->FindField(F("F_HEADSHIPID")) && titles && titles->Active() &&
      titles->FindField(F("F_ORDERINDEX"))) {
    // The lookups run on a cursor of its own, so the shared title list keeps its current row.
    TClientDataSet lookup;
    lookup.CloneCursor(titles, true);
    for (workers->First(); !workers->Eof(); workers->Next()) {
      const Variant order = lookup.Lookup(F("F_ID"), Variant(Str(workers, F("F_HEADSHIPID"))), F("F_ORDERINDEX"));
      // A title without an order number keeps its id as the sort key.
      if (order.isEmptyOrNull()) continue;
      workers->Edit();
      // The field is text and sorts character by character, where "10" would come before "9".
      // Padded to ten places they become 0000000010 and 0000000009 and sort as numbers.
      Set(workers, F("F_HEADSHIPID"), Variant(order.toString().rightJustified(10, u'0')));
      workers->Post();
    }
  }
  // The index is added after the loop because F_HEADSHIPID is part of its key. With the index
  // already active, each edit could move the row and make the walk skip or repeat technicians.
  if (workers->Active()) {
    workers->AddIndex(F("cdsConsumeWorkerIndex2"), F("F_CONSUMEID;F_HEADSHIPID"));
    workers->SetIndexName(F("cdsConsumeWorkerIndex2"));
  }
}

// Report variables: every pay kind, the paid amount or "0".
void SetPayVariables(TReport& report, TClientDataSet* payments) {
  // Collects the kinds that were paid, so that the two passes below do not overwrite their amounts
  // with "0".
  QStringList paid;
  for (payments->First(); !payments->Eof(); payments->Next()) {
    const QString kind = Str(payments, F("F_TYPE"));
    report.SetVariable(kind, Variant(Money(payments, F("F_GATHERING")).toString()));
    paid << kind;
  }
  TClientDataSet* kinds = BaseDSSM ? BaseDSSM->cdsT_CHECKOUTTYPE : nullptr;
  QStringList kindIDs;
  if (kinds && kinds->Active()) {
    TClientDataSet list;
    // Walked on a clone, which leaves the current row of the shared kind list alone.
    list.CloneCursor(kinds, true);
    for (list.First(); !list.Eof(); list.Next()) {
      const QString name = Str(&list, F("F_NAME"));
      kindIDs << Str(&list, F("F_ID"));
      if (!paid.contains(name)) report.SetVariable(name, Variant(QStringLiteral("0")));
    }
  }
  // These three names get a value even when the kind list is closed, so a template that mentions
  // them finds a variable.
  for (const QString& kind : {QStringLiteral(u"现金"), QStringLiteral(u"储值卡"), QStringLiteral(u"银行卡")})
    if (!paid.contains(kind) && !kindIDs.contains(kind)) report.SetVariable(kind, Variant(QStringLiteral("0")));
}

// The rooms (or hand tags) of every reception as the guest knows them,
// joined by " ": the shown number the reception carries, else the one of the
// list by id, else the id itself.
QString ShownJoined(TClientDataSet* receive, const QString& idField, const QString& showField, TClientDataSet* list) {
  // Receptions are not merged: two in the same room print its number twice. With shown numbers
  // "101" and none, the second having an id listed as "102", the result is "101 102".
  QStringList values;
  if (receive->Active() && receive->FindField(idField))
    for (receive->First(); !receive->Eof(); receive->Next()) {
      const QString id = Str(receive, idField);
      QString shown = receive->FindField(showField) ? Str(receive, showField) : QString();
      // The list is asked only when the reception carries no shown number of its own, so the
      // number stored with the reception wins over the list.
      if (shown.isEmpty() && !id.isEmpty() && list && list->Active() && list->FindField(F("F_SHOWID")))
        shown = list->Lookup(F("F_ID"), Variant(id), F("F_SHOWID")).toString();
      values << (shown.isEmpty() ? id : shown);
    }
  return values.join(u' ').trimmed();
}

// Prints (or previews) the bill from the private module; a checking print
// without its print-count object is refused with a message.
void RunBillPrint(TCdsDSSM& own, TBillSession& ownBill, const QString& file, bool aIsPreview, const QString& aMemoGathering,
                  const QString& aMemoChange, const QString& aType, int aPrintPages) {
  // Everything is set on the report before Prepare: datasets, link, memos and variables. The
  // preview leaves before Prepare and gets the report with its values set.
  TReport report;
  report.LoadFromFile(file);
  // The names on the left are those the templates use for their datasets, so renaming one here
  // breaks the templates that refer to it.
  const std::pair<const char*, TClientDataSet*> bound[] = {
      {"cdsVCardType", own.cdsVCardType()},   {"cdsCheckOut", ownBill.cdsCheckOut},
      {"cdsRoom", own.cdsRoom()},             {"cdsHandBrand", own.cdsHandBrand()},
      {"cdsVGoods", own.cdsVGoods()},         {"cdsWorkerNameList", own.cdsWorkerNameList()},
      {"cdsWorker", own.cdsWorker()},         {"cdsReceive", ownBill.cdsReceive},
      {"cdsConsume", ownBill.cdsConsume},       {"cdsClient", ownBill.cdsClient},
      {"cdsConsumeWorker", ownBill.cdsConsumeWorker}, {"cdsMemberByTime", ownBill.cdsMemberByTime},
      {"cdsCheckoutPayment", ownBill.cdsCheckoutPayment}, {"cdsGoodsType1Sum", ownBill.cdsGoodsType1Sum}};
  for (const auto& [name, ds] : bound)
    if (ds->Active()) report.BindDataSet(QString::fromLatin1(name), ds);
  // Ties each technician row to its line, F_ID to F_CONSUMEID, so the technicians print under the
  // line they served. The index set in FillPrivate begins with the same F_CONSUMEID.
  if (ownBill.cdsConsume->Active() && ownBill.cdsConsumeWorker->Active())
    report.SetMasterDetail(F("cdsConsumeWorker"), F("cdsConsume"), F("F_ID"), F("F_CONSUMEID"));

  // Taken from the private copy; for a bill not checked out yet this is the placeholder text of
  // the preview row.
  const QString checkoutID = Str(ownBill.cdsCheckOut, F("F_ID"));
  if (ShopParameter.IsUseReportPrintCount) {
    // A checking print does not write to the print log, so it does not raise the count of later
    // real prints.
    if (aIsPreview) {
      if (!report.HasMemo(F("PrintCount"))) {
        AppMessageBox(QStringLiteral(u"如果开启报表打印次数,在核对打印时报表里必须存在[PrintCount]字段!"), PrintCaption,
                      MB::ICONINFORMATION);
        return;
      }
      report.SetMemoText(F("PrintCount"), QStringLiteral(u"核对打印"));
    } else {
      TReportPrintRuleClient client;
      // Logged before the report goes out, so the count covers prints that fail afterwards as
      // well. The first print leaves the memo as the template has it; from the second on, n = 2
      // gives "第2次打印".
      const int n = client.AddPrintLog(CurrentShopID, F("CheckOutID"), QString(), checkoutID, LoginUserName);
      if (n > 1 && report.HasMemo(F("PrintCount")))
        report.SetMemoText(F("PrintCount"), QStringLiteral(u"第") + QString::number(n) + QStringLiteral(u"次打印"));
    }
  }
  report.SetMemoFirstLine(F("MemoGathering"), aMemoGathering);
  SetPayVariables(report, ownBill.cdsCheckoutPayment);
  report.SetMemoFirstLine(F("MemoChange"), aMemoChange);
  SetReportShopInfo(report);
  report.SetMemoText(F("MemoRoomID"), ShownJoined(ownBill.cdsReceive, F("F_ROOMID"), F("F_ROOMSHOWID"), own.cdsRoom()));
  report.SetMemoText(F("MemoHandBrandID"),
                     ShownJoined(ownBill.cdsReceive, F("F_HANDBRANDID"), F("F_HANDBRANDSHOWID"), own.cdsHandBrand()));
  // Credit ("挂账") comes from the caller, since the checkout row may carry another kind. For the
  // rest the row decides, and an empty kind leaves the template's own text.
  const QString kind = aType == u"挂账" ? aType : Str(ownBill.cdsCheckOut, F("F_TYPE"));
  if (!kind.isEmpty()) report.SetMemoText(F("MemoCheckOutType"), kind);
  if (aIsPreview) {
    Preview(report);
    return;
  }
  report.ShowProgress = ShopParameter.IsShowProgressByCheckout;
  // Declared after the report it refers to, so it is destroyed first, also when Prepare or the
  // print throws.
  std::unique_ptr<TReportProgressWindow> progress;
  if (report.ShowProgress) progress = std::make_unique<TReportProgressWindow>(report, nullptr);
  // Read here and not passed in: PrintCheckOut has selected the printer before and puts the old
  // one back once this returns.
  report.PrinterName = TPrinterSelection::CurrentPrinter();
  report.Prepare();
  // A page count of zero or less still prints one copy.
  PrintOut(report, std::max(1, aPrintPages), true);
}

}  // namespace

QString TCashPrintBehavior::CheckOutTemplate(const QString& aType, bool aIsViewCard) {
  if (aIsViewCard) return ReportFile(QStringLiteral("ViewCard.frf"));
  // Without CheckOut1.frf the stored-value kind goes on through the steps below like any other
  // kind.
  if (aType == StoredValueCard && QFileInfo::exists(ReportFile(QStringLiteral("CheckOut1.frf"))))
    return ReportFile(QStringLiteral("CheckOut1.frf"));
  if (IsPlainName(aType)) {
    // For the kind "现金" this looks for Report/CheckOut现金.frf.
    const QString own = ReportFile(QStringLiteral("CheckOut") + aType + QStringLiteral(".frf"));
    if (QFileInfo::exists(own)) return own;
  }
  // The last resort is returned without asking whether it exists; loading it is left to the
  // caller.
  return ReportFile(QStringLiteral("CheckOut.frf"));
}

void TCashPrintBehavior::PrintCheckOut(bool aIsPreview, const QString& aMemoGathering, const QString& aMemoChange,
                                       const QString& aType, int aPrintPages, const QString& SplitReceiveID,
                                       bool IsViewCardPrint) {
  CHECKOUT_TRACE("TCashPrintBehavior.PrintCheckOut");
  // The printer of this print, and the one selected before it afterwards.
  struct TPrinterBack {
    // Read when printerBack is built, which has to be before SelectByName changes the index. The
    // destructor then restores it on a normal end, a refused print or an exception.
    int Index = TPrinterSelection::PrinterIndex();
    ~TPrinterBack() { TPrinterSelection::SetPrinterIndex(Index); }
  } printerBack;
  {
    TAppInfo info;
    TPrinterSelection::SelectByName(IsViewCardPrint ? info.ViewCardPrinter() : info.CheckOutPrinter());
  }
  TBillSession& bill = Bill();
  // Has to run before FillPrivate, which copies cdsGoodsType1Sum into the private bill.
  Bill().Calc().CalcGoodsType1Sum();
  if (bill.cdsConsumeWorker->Active()) ClearFilter(bill.cdsConsumeWorker);
  // The split reception's lines stay off the list after the print too.
  if (!SplitReceiveID.isEmpty() && bill.cdsConsume->Active())
    SetFilterOn(bill.cdsConsume, F("F_ReceiveID <> ") + Quoted(SplitReceiveID));
  // The kind comes from the saved checkout row, not from aType. A bill without that row passes an
  // empty kind, which is no plain name and so ends at CheckOut.frf.
  const QString file =
      CheckOutTemplate(HasRow(bill.cdsCheckOut) ? Str(bill.cdsCheckOut, F("F_TYPE")) : QString(), IsViewCardPrint);
  if (IsViewCardPrint && GCloseViewCardCom) GCloseViewCardCom();
  // Both private modules live for this call alone; RunBillPrint binds the report to them, so they
  // must outlast it.
  TCdsDSSM own;
  TBillSession ownBill(TBillSession::Copy);
  FillPrivate(*this, own, ownBill);
  try {
    RunBillPrint(own, ownBill, file, aIsPreview, aMemoGathering, aMemoChange, aType, aPrintPages);
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    // This one message is swallowed, and the compare is made in lower case so that its spelling in
    // capitals does not matter. Other errors are shown with their text.
    if (message.toLower() != u"printer is not currently printing")
      AppMessageBox(QStringLiteral(u"打印帐单出错，请检查打印机是否正确:") + message, PrintCaption, MB::ICONINFORMATION);
  }
}

// ---- service prints ---------------------------------------------------------------------

namespace {

// The quantity a line adds to the bill in this save: all of an inserted
// line or of a line whose goods changed, the rise of a changed amount;
// 0 when nothing was added.
int NewQuantity(TClientDataSet* line) {
  const TUpdateStatus status = line->UpdateStatus();
  const Currency amount = Money(line, F("F_AMOUNT"));
  if (status == usInserted) return int(amount.round());
  if (status != usModified) return 0;
  TField* goods = line->FindField(F("F_GOODSID"));
  TField* amountField = line->FindField(F("F_AMOUNT"));
  const Variant oldGoods = goods ? goods->OldValue() : Variant::Null();
  // With other goods on the line the old amount says nothing about the new goods, so the whole
  // amount counts. An old null compares as empty text.
  if (goods && (oldGoods.isEmptyOrNull() ? QString() : oldGoods.toString()) != goods->AsString()) return int(amount.round());
  const Variant old = amountField ? amountField->OldValue() : Variant::Null();
  // A line saved without an amount counts as zero before, so its whole present amount is the rise.
  const Currency before = old.isEmptyOrNull() ? Currency() : old.toCurrency();
  return amount > before ? int((amount - before).round()) : 0;
}

// A field of the line's reception (the current reception when the line's
// is not found).
QString ReceptionOf(TCashPrintBehavior& self, TClientDataSet* line, const QString& field) {
  TClientDataSet* receive = self.Bill().cdsReceive;
  if (!receive->Active() || !receive->FindField(field)) return QString();
  // Searched on a clone, so the reception selected on screen stays selected.
  TClientDataSet all;
  all.CloneCursor(receive, true);
  if (all.Locate(F("F_ID"), Variant(Str(line, F("F_RECEIVEID"))))) return Str(&all, field);
  return Str(receive, field);
}

// Answers an empty string for a closed dataset, a missing field, no match and a null result alike;
// callers treat all four as "not known". The lookup runs on a clone and does not move the dataset.
QString FindText(TClientDataSet* ds, const QString& key, const QString& value, const QString& result) {
  if (!ds || !ds->Active() || !ds->FindField(key) || !ds->FindField(result)) return QString();
  TClientDataSet all;
  all.CloneCursor(ds, true);
  const Variant v = all.Lookup(key, Variant(value), result);
  return v.isEmptyOrNull() ? QString() : v.toString();
}

// Calls slip(line, quantity) for each line of a listed goods class with a
// new quantity; answers whether any line had one.
bool ForNewLines(TCashPrintBehavior& self, const QString& aClassIDs, const std::function<void(TClientDataSet*, int)>& slip) {
  TClientDataSet* line = self.FillClone();
  ClearFilter(Goods());
  // Whole ids are compared, so class "1" does not match "10". The pieces are not trimmed, so the
  // option must list its ids without blanks around the commas.
  const QStringList classes = aClassIDs.split(u',');
  bool found = false;
  for (line->First(); !line->Eof(); line->Next()) {
    const int quantity = NewQuantity(line);
    if (quantity <= 0) continue;
    // Set before the class is looked at, so a new line outside the listed classes counts here too,
    // although it gets no slip.
    found = true;
    const QString goodsClass = FindText(Goods(), F("F_ID"), Str(line, F("F_GOODSID")), F("F_GOODSTYPE1ID"));
    if (!goodsClass.isEmpty() && classes.contains(goodsClass)) slip(line, quantity);
  }
  return found;
}

}  // namespace

void TCashPrintBehavior::PrintChargeTea() {
  CHECKOUT_TRACE("TCashPrintBehavior.PrintChargeTea");
  QString bellRoom;
  // The slip runs once per matching line: first the voice call, then the printed slip, both with
  // the room of that line's own reception.
  const bool found = ForNewLines(*this, ShopParameter.ChargeTeaPrintGoodsTypeIDs, [&](TClientDataSet* line, int quantity) {
    const QString goodsID = Str(line, F("F_GOODSID"));
    const QString room = ReceptionOf(*this, line, F("F_ROOMSHOWID")), tag = ReceptionOf(*this, line, F("F_HANDBRANDSHOWID"));
    const QString name = FindText(Goods(), F("F_ID"), goodsID, F("F_Name"));
    PlayVoice(SpeakOption.TeaAworkToSpeak, room, goodsID);
    SendMsgToPrint(QStringLiteral(u"茶水"),
                   TWexoService::EncTeaPrintXMLStr(room, tag, name, QString(), quantity, LoginUserName), goodsID,
                   ReceptionOf(*this, line, F("F_ROOMID")));
  });
  // The reminder goes out at most once per save, however many lines were new.
  if (!found) return;
  TClientDataSet* receive = Bill().cdsReceive;
  // Uses the room of the current reception, while the slips above look up the reception of each
  // line.
  SendXunLing(receive->Active() ? Str(receive, F("F_ROOMID")) : QString(), QStringLiteral(u"送茶水"), F("F"), 0);
}

void TCashPrintBehavior::PrintChargeConsumeSpice() {
  CHECKOUT_TRACE("TCashPrintBehavior.PrintChargeConsumeSpice");
  // Unlike the tea slips, this needs no voice call and no reminder, so the answer of ForNewLines
  // is not used.
  ForNewLines(*this, ShopParameter.ChargeConsumeSpicePrintGoodsTypeIDs, [&](TClientDataSet* line, int quantity) {
    const QString goodsID = Str(line, F("F_GOODSID"));
    // The slip has place for one technician; of several on the line, the one the lookup finds is
    // named.
    const QString worker =
        FindText(Bill().cdsConsumeWorker, F("F_CONSUMEID"), Str(line, F("F_ID")), F("F_SHOWWORKERID"));
    const QString tag = GetHandBrandShowID(ReceptionOf(*this, line, F("F_HANDBRANDID")));
    const QString name = FindText(Goods(), F("F_ID"), goodsID, F("F_Name"));
    SendMsgToPrint(QStringLiteral(u"药水"),
                   TWexoService::EncConsumeSpicePrintXMLStr(ReceptionOf(*this, line, F("F_ROOMSHOWID")), name, QString(),
                                                            quantity, worker, tag, QString()),
                   goodsID, ReceptionOf(*this, line, F("F_ROOMID")));
  });
}

void TCashPrintBehavior::PrintSatisfyCard() {
  CHECKOUT_TRACE("TCashPrintBehavior.PrintSatisfyCard");
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  // With no pending change no technician can have been swapped, so the rows need not be walked.
  // Like NewQuantity, this depends on a change log that is not merged yet.
  if (ShopParameter.IsUseSatisfyCard != 1 || !workers->Active() || workers->ChangeCount() == 0) return;
  TControlsOff consumeOff(Consume()), workersOff(workers);
  TClientDataSet rows;
  rows.CloneCursor(workers, true);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Cards are for a technician replaced on a saved row; a newly inserted row gets none.
    if (rows.UpdateStatus() != usModified) continue;
    TField* worker = rows.FindField(F("F_WORKERID"));
    // All rows share the same columns, so a missing field ends the whole walk.
    if (!worker) return;
    const Variant old = worker->OldValue();
    // The row may be modified in some other field; without a change of technician there is no
    // card.
    if ((old.isEmptyOrNull() ? QString() : old.toString()) == worker->AsString()) continue;
    QString goods, named, tag, consumeWorkerID;
    TWorkerQueueRuleClient client;
    // A refusal by the service ends the run: cards already sent stay sent, and the remaining rows
    // get none.
    if (!client.GetSatisfyCardDataByConsumeWorkerID(CurrentShopID, QString(), Str(&rows, F("F_ID")), true, goods,
                                                    named, tag, consumeWorkerID))
      return;
    // The row stores the archive id of the technician; the name list translates it into the F_ID
    // that is sent.
    const QString number =
        FindText(CdsDSSM->cdsWorkerNameList(), F("F_ARCHIVESID"), worker->AsString(), F("F_ID"));
    const QString kind = named != u"0" ? QStringLiteral(u"点钟") : QStringLiteral(u"排钟");
    // From the technician row to its line, from the line to its reception, and from there to the
    // room. A gap in the chain gives an empty string that the next lookup takes as its value.
    const QString receiveID = FindText(Consume(), F("F_ID"), Str(&rows, F("F_CONSUMEID")), F("F_RECEIVEID"));
    const QString roomID = FindText(Bill().cdsReceive, F("F_ID"), receiveID, F("F_ROOMID"));
    QString room = FindText(CdsDSSM->cdsRoom(), F("F_ID"), roomID, F("F_SHOWID"));
    // When the room list does not know the room, the number carried by the reception is used.
    if (room.isEmpty()) room = FindText(Bill().cdsReceive, F("F_ID"), receiveID, F("F_ROOMSHOWID"));
    SendSatisfy(room, consumeWorkerID, number, goods, tag, kind);
  }
}

void TCashPrintBehavior::PrintShoesCheckout(const QString& CheckOutID, const QString& RoomShowID,
                                            const QString& HandbrandShowID) {
  CHECKOUT_TRACE("TCashPrintBehavior.PrintShoesCheckout");
  // The file is read on the first call and the answer kept as 0 or 1, so a later change in
  // System.ini has no effect until the option is reset.
  if (GShoesPrint < 0) {
    TIniFile ini(QDir(WexoAppPath()).filePath(QStringLiteral("System.ini")));
    // A missing entry is written with its default, so it can be found and switched on in the file.
    if (!ini.ValueExists(F("Option"), F("IsShoesPrintCheckout")))
      ini.WriteBool(F("Option"), F("IsShoesPrintCheckout"), false);
    GShoesPrint = ini.ReadBool(F("Option"), F("IsShoesPrintCheckout"), false) ? 1 : 0;
  }
  if (GShoesPrint != 1) return;
  TClientDataSet slipRows(QStringLiteral("cdsCheckoutShoesPrint"));
  TClientDataSet* slip = &slipRows;
  CreateEmpty(slip, {{"F_CHECKOUTID", ftWideString}, {"F_ROOMID", ftWideString}, {"F_HANDBRANDID", ftWideString},
                     {"F_DATETIME", ftDateTime}});
  // The values go in by position and must follow the order of the columns above.
  slip->AppendRecord({Variant(CheckOutID), Variant(RoomShowID), Variant(HandbrandShowID), Variant(RoutineNow())});
  TReport report;
  report.LoadFromFile(ReportFile(QStringLiteral("ServicePrintCheckOutData.fr3")));
  report.BindDataSet(F("cdsCheckoutShoesPrint"), slip);
  // The printer is named on the report directly, so the process-wide selection is neither used nor
  // changed.
  report.PrinterName = TAppInfo().CheckOutPrinter();
  report.Prepare();
  PrintOut(report, 1, true);
}
