// The menu items of the report windows of one grid and their twins, each
// with its right (0: none).
#include <QStringList>
#include <functional>

#include "foundation/module_registry.h"
#include "reports/reports_module.h"
#include "reports/deleted_data_log_form.h"
#include "reports/member_course_forms.h"
#include "reports/minister_report_forms.h"
#include "reports/operation_log_forms.h"
#include "reports/room_log_forms.h"
#include "reports/service_report_forms.h"
#include "reports/settlement_report_forms.h"
#include "reports/ticket_detail_form.h"
#include "reports/trade_no_browse_form.h"

namespace {

// Makes an opener for a window class of its own. The form lives on the stack under the caller's
// widget, so each call starts with a fresh window, and its destructor runs as soon as exec()
// returns.
template <class TForm>
std::function<void(QWidget*)> Modal() {
  return [](QWidget* aOwner) {
    TForm form(aOwner);
    form.exec();
  };
}

// Makes an opener for a window that is described by data alone. The function pointer is kept, not
// its result, so the definition is built anew at each opening and anything it computes is current
// then.
std::function<void(QWidget*)> Modal(TReportDefinition (*aDefinition)()) {
  return [aDefinition](QWidget* aOwner) { ShowReportWindow(aDefinition(), aOwner); };
}

}  // namespace

// Turns the table into registry commands, one for each row. The form of Modal decides the kind of
// window: Modal<TForm>() takes a class, Modal(&Function) a definition.
void RegisterReportWindowCommands(TModuleRegistry& aRegistry) {
  // A row may name several items, which then share one right and one opener. The first row, for
  // example, gives mmiClientMonthSettlement and its pop-up twin right 22 and the same form.
  const struct {
    QStringList items;
    int right;
    std::function<void(QWidget*)> open;
  } commands[] = {
      {{"mmiClientMonthSettlement", "pmmiClientMonthSettlement"}, 22, Modal<TClientMonthSettlementReportForm>()},
      {{"pmmiClientSettlementReport"}, 150, Modal(&ClientSettlementReportDefinition)},
      {{"mmiEverySingleDay", "pmmiEverySingleDay1"}, 22, Modal<TEverySingleDayForm>()},
      {{"mmiLoginLog"}, 12, Modal(&LoginLogDefinition)},
      {{"N79"}, 192, Modal<TTempLoginReporTForm>()},
      {{"mmiReportPrintLog"}, 275, Modal<TReportPrintLogForm>()},
      {{"mmiConsumeChangeLog"}, 0, Modal(&ConsumeChangeLogDefinition)},
      {{"mmiPromoteClientLog"}, 289, Modal(&PromoteClientLogDefinition)},
      {{"mmiDepurateReport"}, 234, Modal(&DepurateReportDefinition)},
      {{"mmiDepurateEfficiency"}, 234, Modal(&DepurateEfficiencyDefinition)},
      {{"N97"}, 234, Modal(&RoomCallReportDefinition)},
      {{"N98"}, 234, Modal(&RoomCallEfficiencyDefinition)},
      {{"mmiGratistConsume"}, 234, Modal(&TeabillDetailDefinition)},
      {{"mmiTeaBill"}, 234, Modal(&TeabillEfficiencyDefinition)},
      {{"mmiDelBusiness"}, 274, Modal<TBusinessDeleteDataLogForm>()},
      {{"pmiCheckoutTicketBrowseFrm"}, 145, Modal<TCheckoutTicketDetailForm>()},
      // Offered under 报表管理 › 会员分析.
      {{"mmiClientCourse"}, 167, Modal<TClientCourseForm>()},
      {{"N81"}, 167, Modal<TMenberByTimeBrowseForm>()},
      {{"mmiMemberAmount"}, 37, Modal(&MemberAmountDefinition)},
      {{"mmiRoomLog"}, 144, Modal<TRoomLogForm>()},
      {{"mmiCheckCheckoutCodeBrowseForm"}, 22, Modal(&PayOrderDefinition)},
      {{"mmiTradeNoBrowse"}, 261, Modal<TTradeNoBrowseForm>()},
      {{"mmiMinisterReport"}, 31, Modal(&MinisterDetailDefinition)},
      {{"mmiMinisterStatistics"}, 31, Modal(&MinisterStatisticsDefinition)},
      {{"N58"}, 0, Modal<TMinisterAnalysisForm>()},
      {{"mmiMinisterName"}, 0, Modal<TMinisterAnalysis2Form>()},
      {{"mmiRoomCheckLog"}, 31, Modal(&RoomCheckLogDefinition)},
      // The main window starts the viewer itself when it is there.
      {{"NExceptionLogViewer"}, 0, Modal<TDownloadLogViewerForm>()},
  };
  for (const auto& c : commands) {
    TMenuCommand command;
    command.Right = c.right;
    // The table ends with this function, so the opener is copied into the command. What it
    // captured is at most a function pointer, which stays valid.
    command.Open = c.open;
    aRegistry.AddMenuCommand(c.items, command);
  }
}
