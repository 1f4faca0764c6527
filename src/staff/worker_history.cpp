/*
 * Works out a worker's seniority and gathers his row and histories for display. One of the two
 * load methods has to find the worker first: LoadHistories and LeaveDays read his keys from
 * FWorker and do nothing, or answer 0, while it is empty. Loading another worker does not touch
 * the histories, so they show the previous one until LoadHistories runs.
 */
#include "staff/worker_history.h"

#include <cmath>

#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/staff/expenses_rule_client.h"
#include "proxies/staff/hortative_rule_client.h"
#include "proxies/staff/talk_rule_client.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_redeploy_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "proxies/staff/worker_study_rule_client.h"
#include "serverlink/cds_dssm.h"

int WorkerSeniorityMonths(const QDate& aStart, const QDate& aEnd, double aLeaveDays) {
  if (!aStart.isValid() || aStart < QDate(1900, 1, 1) || !aEnd.isValid()) return 0;
  // Also the cut-off rule for a SycCalMode outside 0 to 3.
  int cutType = SycDateTypeNextMonth;
  switch (ShopParameter.SycCalMode) {
    case 0: cutType = SycDateTypeNonce; break;
    case 1: cutType = SycDateTypeNonceMonth; break;
    case 2: cutType = SycDateTypeNextMonth; break;
    case 3: cutType = SycDateTypeHalfMonth; break;
    default: break;
  }
  QDate reference = aEnd;
  // Part days count as whole ones: 2.5 leave days move the end date back by 3.
  if (ShopParameter.SycIsUseLeaveDay && aLeaveDays > 0) reference = reference.addDays(-qint64(std::ceil(aLeaveDays)));
  const TDateTime cutoff = GetMonthCutoffDate(
      cutType, ShopParameter.SycCalHalfMonthDay,
      TDateTime::EncodeDate(reference.year(), reference.month(), reference.day()));
  // Only complete average months count: 365 days / 30.4375 is 11.99 and gives 11, while 366 days
  // give 12. A start after the cut-off comes out negative and is raised to 0.
  const double months = (cutoff - TDateTime::EncodeDate(aStart.year(), aStart.month(), aStart.day())) / 30.4375;
  return std::max(0, int(std::floor(months)));
}

TWorkerHistory::TWorkerHistory() : FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))) {
  // The order must match THistory, whose values index FHistories.
  const char* names[] = {"cdsVLeave", "cdsRedeploy", "cdsStudy", "cdsHortative", "cdsConsume", "cdsExpenses", "cdsTalk"};
  for (int i = 0; i < HistoryCount; ++i) FHistories[i] = std::make_unique<TClientDataSet>(QString::fromLatin1(names[i]));
}

TWorkerHistory::~TWorkerHistory() = default;

bool TWorkerHistory::LoadByNumber(const QString& aNumber) {
  const QString archive = GetWorkerArchivesID(aNumber.trimmed());
  if (archive.isEmpty()) return false;
  const Variant packet = TWorkerRuleClient().GetByID(archive);
  // The packet is tried in a scratch set first, so a worker who is not found leaves the one in
  // FWorker in place.
  TClientDataSet found(QStringLiteral("cdsFind"));
  found.SetData(packet);
  if (found.IsEmpty()) return false;
  FWorker->SetData(packet);
  return true;
}

bool TWorkerHistory::LoadByArchives(const QString& aArchivesID) {
  if (aArchivesID.trimmed().isEmpty()) return false;
  const Variant packet = TWorkerRuleClient().GetByArchivesId(aArchivesID.trimmed());
  TClientDataSet found(QStringLiteral("cdsFind"));
  found.SetData(packet);
  if (found.IsEmpty()) return false;
  FWorker->SetData(packet);
  return true;
}

void TWorkerHistory::LoadHistories(const QString& aStart, const QString& aEnd, bool aAll) {
  if (!FWorker->Active() || FWorker->IsEmpty()) return;
  const QString w = FWorker->FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString();
  FHistories[Leave]->SetData(TWorkerLeaveRuleClient().GetByWorkerIDAndDate(w, aStart, aEnd));
  FHistories[Redeploy]->SetData(TWorkerRedeployRuleClient().GetByArchivesIdAndDate(w, aStart, aEnd));
  FHistories[Study]->SetData(TWorkerStudyRuleClient().GetVByWorkerIDAndDate(w, aStart, aEnd));
  FHistories[Hortative]->SetData(THortativeRuleClient().GetVByWorkerIDAndDate(w, aStart, aEnd));
  FHistories[Consume]->SetData(TConsumeRuleClient().GetVByWorkerIDAndDate(w, aStart, aEnd));
  // Expenses and Talk keep their earlier rows when aAll is false.
  if (!aAll) return;
  FHistories[Expenses]->SetData(TExpensesRuleClient().GetDataByWorkerID(w, aStart, aEnd));
  FHistories[Talk]->SetData(TTalkRuleClient().GetDataByWorkerID(w, aStart, aEnd));
}

void TWorkerHistory::FilterLeave(bool aCountedOnly) {
  TClientDataSet& leave = *FHistories[Leave];
  if (!leave.Active()) return;
  // Switched off first, so that all rows return when no limit is wanted.
  leave.SetFiltered(false);
  if (!aCountedOnly) return;
  leave.SetFilter(QStringLiteral("F_ISLEAVE = 1"));
  leave.SetFiltered(true);
}

double TWorkerHistory::LeaveDays() const {
  TClientDataSet* leave = CdsDSSM ? CdsDSSM->cdsVLeave() : nullptr;
  if (!leave || !leave->Active() || !FWorker->Active() || FWorker->IsEmpty()) return 0;
  // Looks up by worker number, not archives id, and in the shared list, so neither the loaded date
  // range nor FilterLeave affects the result.
  const Variant v = leave->Lookup(QStringLiteral("F_WORKERID"), FWorker->FieldByName(QStringLiteral("F_ID"))->AsVariant(),
                                  QStringLiteral("F_DAYCONT"));
  return v.isEmptyOrNull() ? 0 : v.toDouble();
}
