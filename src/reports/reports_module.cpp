/*
 * Fills the given registry with menu commands, functions for other callers and one job; a window
 * is built only when one of the stored lambdas runs. The commands of the first table go through
 * OpenReport, which shows one form class in a different report kind each time. The other commands
 * build their form on the stack and run it modally, so its state ends with the call. Callers
 * holding a record or a bill come in through function members filled here, which set the period
 * and filter before the window shows. The job builds the report form of the first table unseen and
 * keeps it until its next run.
 */
#include "reports/reports_module.h"

#include <QDateTimeEdit>
#include <QPointer>
#include <QStringList>

#include "foundation/module_registry.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/bill_consume_detail.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "reports/account_sum_report_form.h"
#include "reports/client_stride_consume_form.h"
#include "reports/check_out_analysis_form.h"
#include "reports/client_analysis_form.h"
#include "reports/clock_analysis_form.h"
#include "reports/consume_detail_report_form.h"
#include "reports/custom_browse_form.h"
#include "reports/data_upload_log_browse_form.h"
#include "reports/invoice_manage_form.h"
#include "reports/member_journal_windows.h"
#include "reports/consume_worker_report_form.h"
#include "reports/goods_sale_report_form.h"
#include "reports/log_browse_forms.h"
#include "reports/room_usage_report_form.h"
#include "reports/supplement_browse_form.h"
#include "reports/taking_report_form.h"
#include "reports/taking_detail_report_form.h"
#include "reports/worker_price_report_form.h"
#include "reports/ladder_worker_deduct_form.h"
#include "reports/update_report_file_forms.h"
#include "reports/visit_analysis_form.h"
#include "reports/worker_consume_detail_form.h"
#include "reports/worker_queue_log_browse_form.h"
#include "reports/worker_sale_report_form.h"

namespace {

// The window of the last command, freed when it closes.
QPointer<TWorkerSaleReporTForm> WorkerSaleReporTForm;

// Shows the shared report form in the kind asked for. The form is on the heap and owns its own end
// through WA_DeleteOnClose, while the QPointer follows it and turns null when it is destroyed.
void OpenReport(TPrintModal aKind) {
  auto* form = new TWorkerSaleReporTForm(nullptr);
  form->setAttribute(Qt::WA_DeleteOnClose);
  WorkerSaleReporTForm = form;
  // The kind goes in before exec(), because the one form class serves all the reports and has to
  // know which to show when it opens.
  form->SetPrintModal(aKind);
  // The flag is added to the present state, so other window state bits are kept.
  form->setWindowState(form->windowState() | Qt::WindowMaximized);
  // This has to stay the last use of form: with WA_DeleteOnClose set, the object may be gone when
  // exec() returns.
  form->exec();
}

// The invisible takings window of the daily hand-over SMS; the job frees
// the last one when it runs the next time.
QPointer<TWorkerSaleReporTForm> DailySmsForm;

// Runs the takings report without showing it. There is neither a parent nor an exec(), so the form
// is still alive when this function returns and DailySmsForm is the only handle to it.
void SendDailyHandOverSms() {
  // Frees the form of the run before. On the first run the pointer is null, and deleting null does
  // nothing.
  delete DailySmsForm.data();
  auto* form = new TWorkerSaleReporTForm(nullptr);
  DailySmsForm = form;
  // No shop checked: the shop group's list is used.
  if (form->cxccbShop->isEnabled())
    for (int i = 0; i < form->cxccbShop->ItemCount(); ++i) form->cxccbShop->SetChecked(i, false);
  // The SMS flag is set before the kind, so it already holds when SetPrintModal runs for the
  // takings report.
  form->SetIsAutoSendSMS(true);
  form->SetPrintModal(cTakingReport);
}

// A journal window shown maximised and modal by its menu items (aRight
// tested by the registry).
template <class TForm>
void AddMaximisedJournal(TModuleRegistry& aRegistry, const QStringList& aItems, int aRight) {
  // The form class comes in through the template argument, so the lambda needs no capture and only
  // the items and the right differ between calls.
  TMenuCommand command;
  command.Right = aRight;
  command.Open = [](QWidget* aOwner) {
    TForm form(aOwner);
    // Set before exec(), so the window is maximised from the moment it appears.
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
  };
  aRegistry.AddMenuCommand(aItems, command);
}

}  // namespace

// Each command is built in a local TMenuCommand and handed over with its item names. The lambdas
// outlive this function, so they hold copies of what they need, such as a kind or a mode, and must
// not refer to the local tables.
void RegisterReportsModule(TModuleRegistry& aRegistry) {
  // Report kinds with their items and rights. A kind may stand in more than one row: mmiHandOver1
  // and mmiHandOver both open cHandOverReport with right 141.
  const struct {
    QStringList items;
    TPrintModal kind;
    int right;
  } commands[] = {
      {{"mmiUByUser", "pmmiUByUser"}, cReportByWorker, 140},
      {{"mmiUByDate", "pmmiUByDate"}, cReportByDate, 140},
      {{"mmiUTotal", "pmmiUTotal"}, cTotalReport, 140},
      {{"mmiGeneralDayReport", "pmmiGeneralDayReport"}, cTakingReport, 22},
      {{"mmiMJingLi", "pmmiMJingLi"}, cProfitAnalysisReport, 22},
      {{"mmiHandOver1", "pmmiHandOver"}, cHandOverReport, 141},
      {{"mmiHandOver"}, cHandOverReport, 141},
      {{"mmiDestineDayCount"}, cDestineDailyReport, 22},
      {{"mmiUMingXi", "pmmiUMingXi"}, cWorkerDetail, 140},
      {{"mmiUxinshui", "pmmiUxinshui"}, cWorkerPayReport, 140},
      {{"mmiVOneDayReport", "pmmiVOneDayReport"}, cClientOnDayConsume, 63},
      {{"mmiClientPercentage", "pmmiClientPercentage"}, cClientPercentage, 63},
      {{"mmiUWorkerOrder", "pmmiUWorkerOrder"}, cWorkerOrder, 140},
      {{"mmiUWorkerOrderGood", "pmmiUWorkerOrderGood"}, cWorkerOrderGood, 140},
      {{"mmiUWorkerOrderService", "pmmiUWorkerOrderService"}, cWorkerOrderService, 140},
      {{"mmiUWorkerOrderNoService", "pmmiUWorkerOrderNoService"}, cWorkerOrderNoService, 140},
      {{"mmiUWorkerOrderSupplement", "pmmiUWorkerOrderSupplement"}, cWorkerOrderSupplement, 140},
      {{"mmiShopCheckOut", "pmmiShopCheckOut"}, cShopCheckOut, 150},
      {{"pmmiHandOverToTal"}, cHandOverTotalReport, 141},
      {{"mmiTakingDaily", "pmmiTakingDaily"}, cTakingDaily, 5},
      {{"mmiWorkerCheckReport", "pmmiWorkerCheckReport"}, cWorkerCheckReport, 140},
      {{"pmmiN83", "pmmiReportForGoodsType"}, cReportByGoodsType, 22},
      {{"pmmiN84", "pmmiReportForGoodsType1"}, cReportByGoodsType1, 22},
      {{"pmmiN86", "pmmiWorkerCrossReport"}, cWorkerCrossReport, 140},
      {{"mmiTakingDailyByUserID", "pmmiTakingDailyByUserID"}, cTakingDailyByUserID, 141},
  };
  for (const auto& c : commands) {
    TMenuCommand command;
    command.Right = c.right;
    // Copied out of the row because the lambda runs long after the table is gone; a captured
    // reference to c would dangle.
    const TPrintModal kind = c.kind;
    // The owner is ignored, since OpenReport builds its form without a parent.
    command.Open = [kind](QWidget*) { OpenReport(kind); };
    aRegistry.AddMenuCommand(c.items, command);
  }
  AddMaximisedJournal<TSupplementBrowseForm>(aRegistry, {QStringLiteral("mmiSupplement"), QStringLiteral("pmmiSupplement")}, 8);
  AddMaximisedJournal<TTakingReporTForm>(aRegistry, {QStringLiteral("mmiTakingReport"), QStringLiteral("pmmiMLiuShui")}, 60);
  TMenuCommand changeLog;
  changeLog.Right = 90;
  // Unlike the two journals above, this one is run without the maximised state, so it does not go
  // through AddMaximisedJournal.
  changeLog.Open = [](QWidget* aOwner) {
    TDataUpLoadLogBrowseForm form(aOwner);
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiDataUpLoadLog")}, changeLog);
  // A member's balance row opens the journal on its record.
  TMemberJournalWindows& journals = aRegistry.Fill<TMemberJournalWindows>();
  // Opens the journal on a given period and filter. The dates have to be set before LoadData so
  // that the read covers them; the filter then narrows the rows that were read.
  journals.Supplements = [](QWidget* aOwner, const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter) {
    TSupplementBrowseForm form(aOwner);
    form.dbdtehStart->setDateTime(aFrom);
    form.dbdtehEnd->setDateTime(aTo);
    form.LoadData();
    form.cdsVSupplement()->SetFilter(aFilter);
    form.cdsVSupplement()->SetFiltered(true);
    form.exec();
  };
  // Opens the takings journal on a given period and filter and tells the caller whether there was
  // anything to show.
  journals.Takings = [](QWidget* aOwner, const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter) {
    TTakingReporTForm form(aOwner);
    // Lets a load already under way in the new form finish first, so that it does not run into the
    // search started below.
    form.WaitForLoad();
    form.dbdtehStart->setDateTime(aFrom);
    form.dbdtehEnd->setDateTime(aTo);
    form.SearchCheckOut();
    // Waits for the rows of the search. Without it the filter and the test for emptiness could
    // work on rows that have not arrived yet.
    form.WaitForLoad();
    form.cdsCheckOut()->SetFilter(aFilter);
    form.cdsCheckOut()->SetFiltered(true);
    // Tested after filtering: if the period has 20 rows but none passes the filter, the result is
    // false and no window appears. True comes back only after the user has closed the window.
    if (form.cdsCheckOut()->IsEmpty()) return false;
    form.exec();
    return true;
  };
  // Takes a filter but no period, so the form keeps the dates it starts with.
  journals.UploadLog = [](QWidget* aOwner, const QString& aFilter) {
    TDataUpLoadLogBrowseForm form(aOwner);
    form.cdsDataUpLoadLog()->SetFilter(aFilter);
    form.cdsDataUpLoadLog()->SetFiltered(true);
    form.exec();
  };
  TMenuCommand invoices;
  // Right is not assigned for this command, so it keeps the default of TMenuCommand.
  invoices.Open = [](QWidget* aOwner) {
    TInvoiceManageForm form(aOwner);
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("pmmiInvoiceManage")}, invoices);
  TMenuCommand journal;
  journal.Right = 140;
  // The owner is not used here, nor in many of the commands below: their forms are built without a
  // parent and rely on exec() alone to be modal.
  journal.Open = [](QWidget*) {
    TConsumeWorkerReporTForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiCounsumeWorker"), QStringLiteral("pmmiCounsumeWorker")}, journal);
  TMenuCommand detail;
  detail.Right = 61;
  detail.Open = [](QWidget*) {
    TConsumeDetailReporTForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiConsumeDetailReport"), QStringLiteral("pmmiConsumeDetailReport")}, detail);
  // Uses the form of the menu command above, but ShowBill hands it the period, the shops and the
  // bill number before it opens, so it starts on that one bill.
  aRegistry.Fill<TBillConsumeDetail>().Show = [](const QDateTime& aStart, const QDateTime& aEnd,
                                                 const QStringList& aShopIDs, const QString& aCheckOutID) {
    TConsumeDetailReporTForm form;
    form.ShowBill(aStart, aEnd, aShopIDs, aCheckOutID);
    form.exec();
  };
  // Three menu entries for one form, told apart by the number given to SetShowType. Choosing
  // mmiGoodsConsumeStat, for example, ends in SetShowType(2).
  for (const auto& [items, mode] : {std::pair{QStringList{QStringLiteral("mmiGoodsConsumeDetail"), QStringLiteral("pmmiGoodsConsumeDetail")}, 1},
                                    std::pair{QStringList{QStringLiteral("mmiGoodsConsumeStat"), QStringLiteral("pmmiGoodsConsumeStat")}, 2},
                                    std::pair{QStringList{QStringLiteral("mmiGoodsConsumeFilterDetail"), QStringLiteral("pmmiGoodsConsumeFilterDetail")}, 3}}) {
    TMenuCommand goods;
    goods.Right = 62;
    // A plain copy is needed: C++17 does not let a lambda capture the structured binding itself,
    // and the list behind it is gone after the loop.
    const int showType = mode;
    goods.Open = [showType](QWidget*) {
      // The parameter is read at each opening, not at registration, so the choice between the two
      // forms follows its value at that moment. Both take the same show type.
      if (ShopParameter.IsUseRURMode) {
        TGoodsSaleReporTWithRoomAreaForm form;
        form.SetShowType(showType);
        form.exec();
        // Ends the command here; otherwise the plain form would open as soon as the one with room
        // areas is closed.
        return;
      }
      TGoodsSaleReporTForm form;
      form.SetShowType(showType);
      form.exec();
    };
    aRegistry.AddMenuCommand(items, goods);
  }
  TMenuCommand rooms;
  rooms.Right = 27;
  rooms.Open = [](QWidget*) {
    TRoomUsageReporTForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiRoomUsage")}, rooms);
  TMenuCommand queueLog;
  queueLog.Right = 144;
  queueLog.Open = [](QWidget*) {
    TWorkerQueueLogBrowseForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerQueueLogBrowse")}, queueLog);
  TMenuCommand clearings;
  clearings.Right = 20;
  clearings.Open = [](QWidget*) {
    TClearHistoryBrowseForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiClearHistoryBrowse")}, clearings);
  TMenuCommand reminders;
  reminders.Right = 31;
  reminders.Open = [](QWidget*) {
    TRemindNotesForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiRemindNotes")}, reminders);
  TMenuCommand cardStops;
  cardStops.Right = 186;
  // The only command in this function with a refusal text of its own. It tells the user that the
  // right to stop cards is missing and that the query is therefore not possible.
  cardStops.Refusal = QStringLiteral("对不起，您没有停卡操作权限，您无法进行查询！");
  cardStops.Open = [](QWidget*) {
    TClientStateChangeLogForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("pmmiClientStateChangeLog")}, cardStops);
  // No right, as the system management menu has it.
  TMenuCommand reportFiles;
  reportFiles.Open = [](QWidget*) {
    TUpdateReportFileManageForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("pmmiUpdateReportFileManage")}, reportFiles);
  TMenuCommand stride;
  stride.Right = 149;
  stride.Open = [](QWidget*) {
    TClientStrideConsumeForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientStrideConsume"), QStringLiteral("pmmiClientStrideConsume")}, stride);
  TMenuCommand clockCheck;
  clockCheck.Right = 140;
  clockCheck.Open = [](QWidget*) {
    TWorkerConsumeDetailForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("pmiWorkerConsumeDetail")}, clockCheck);
  TMenuCommand prices;
  prices.Right = 140;
  prices.Open = [](QWidget*) {
    TWorkerPriceReportilForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiWorkerPriceReport"), QStringLiteral("pmmiWorkerPriceReport")}, prices);
  // One form in three report types, each with a menu item and its pop-up twin. All three need
  // right 140, so the table has no column for it.
  const struct {
    const char *item, *popup;
    TLadderWorkerSaleReportType type;
  } ladders[] = {{"N73", "N68", TLadderWorkerSaleReportType::WorkerSale},
                 {"N74", "N71", TLadderWorkerSaleReportType::WorkerCash},
                 {"N76", "N75", TLadderWorkerSaleReportType::ServiceType}};
  for (const auto& l : ladders) {
    TMenuCommand ladder;
    ladder.Right = 140;
    // The init-capture copies the type out of the row, so the lambda does not depend on the table.
    ladder.Open = [type = l.type](QWidget*) {
      TLadderWorkerDeducTForm form;
      form.SetLadderWorkerSaleReportType(type);
      form.exec();
    };
    aRegistry.AddMenuCommand({QString::fromLatin1(l.item), QString::fromLatin1(l.popup)}, ladder);
  }
  TMenuCommand categories;
  categories.Right = 5;
  categories.Open = [](QWidget*) {
    TTakingDetailReporTForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiMZongHe"), QStringLiteral("pmmiMZongHe")}, categories);
  TMenuCommand accountSums;
  accountSums.Right = 72;
  accountSums.Open = [](QWidget*) {
    TAccountSumReporTForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiAcocuntCount")}, accountSums);
  TMenuCommand customQueries;
  customQueries.Right = 142;
  customQueries.Open = [](QWidget*) {
    TCustomBrowseForm form;
    // Shows the window maximised first; exec() then runs the modal loop on the window that is
    // already visible.
    form.showMaximized();
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiCostomReport"), QStringLiteral("pmmiCostomReport")}, customQueries);
  TMenuCommand clocks;
  clocks.Right = 63;
  clocks.Open = [](QWidget*) {
    TClockAnalysisForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("pmiClockAnalysis")}, clocks);
  // The charts: main menu item, its twin in the analysis pop-up, kind, right.
  const struct {
    // The kind is a text that goes unchanged to SetShowType, so its spelling and case must match
    // what the form expects. The rights differ within the table: the first five rows need 63, the
    // last six need 6.
    const char *item, *popup, *kind;
    int right;
  } visits[] = {{"mmiVisitAnalysisByHour", "N11", "Hour", 63},         {"mmiVisitAnalysisByWeek", "N12", "WeekDay", 63},
                {"mmiVisitAnalysisByMonth", "N13", "Month", 63},       {"mmiVisitAnalysisByYear", "N14", "Year", 63},
                {"mmiCheckOutAnalysisByEffect", "N23", "Effect", 63},  {"mmiVisitAnalysisByShop", "pmmiN78", "F_SHOPID", 6},
                {"mmiVisitAnalysisByAge", "pmmiN79", "Age", 6},        {"mmiVisitAnalysisBySex", "pmmiN80", "F_SEX", 6},
                {"mmiVisitAnalysisBySource", "pmmiN81", "F_SOURCENAME", 6}, {"mmiVisitAnalysisByCardType", "N27", "F_CARDTYPENAME", 6},
                {"mmiVisitAnalysisByArea", "pmmiN82", "F_AREANAME", 6}};
  for (const auto& v : visits) {
    TMenuCommand chart;
    chart.Right = v.right;
    // Makes a QString of its own from the row, so the kind stays valid after this function
    // returns.
    chart.Open = [kind = QString::fromLatin1(v.kind)](QWidget*) {
      TVisitAnalysisForm form;
      form.SetShowType(kind);
      form.exec();
    };
    aRegistry.AddMenuCommand({QString::fromLatin1(v.item), QString::fromLatin1(v.popup)}, chart);
  }
  // The same pattern for the other chart form, with right 63 for both rows. The kind need not
  // repeat the item's name: mmiCheckOutAnalysisMonth asks for "Day".
  const struct {
    const char *item, *popup, *kind;
  } takings[] = {{"mmiCheckOutAnalysisMonth", "N39", "Day"}, {"mmiCheckOutAnalysisWeek", "N40", "WeekDay"}};
  for (const auto& t : takings) {
    TMenuCommand chart;
    chart.Right = 63;
    chart.Open = [kind = QString::fromLatin1(t.kind)](QWidget*) {
      TCheckOutAnalysisForm form;
      form.SetShowType(kind);
      form.exec();
    };
    aRegistry.AddMenuCommand({QString::fromLatin1(t.item), QString::fromLatin1(t.popup)}, chart);
  }
  TMenuCommand memberFrequency;
  memberFrequency.Right = 63;
  memberFrequency.Open = [](QWidget*) {
    TClientAnalysisForm form;
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiClientFrequencyAnalysis"), QStringLiteral("pmmiClientFrequencyAnalysis")},
                           memberFrequency);
  // This command is registered twice below, so a change to its right or its form reaches the menu
  // item, the pop-up item and the reminder label alike.
  TMenuCommand visitors;
  visitors.Right = 63;
  visitors.Open = [](QWidget* aOwner) {
    TClientVisitorsAnalysisForm form(aOwner);
    form.exec();
  };
  aRegistry.AddMenuCommand({QStringLiteral("mmiVCallIn"), QStringLiteral("pmmiVCallIn")}, visitors);
  // The reminder "会员高频率消费提醒" is another way into it, with its right.
  aRegistry.AddMenuCommand({QStringLiteral("lblClientVisitiorsAnalysis")}, visitors);
  // Ties the SMS run to the hand-over point of the main form. The context is not needed, because
  // the function keeps its state in DailySmsForm.
  aRegistry.AddJob(TMainFormPoint::HandOverJob, [](TMainFormContext&) { SendDailyHandOverSms(); });
  // Adds the commands of the one-grid windows to the same registry, so callers of this function
  // need not do it themselves.
  RegisterReportWindowCommands(aRegistry);
}
