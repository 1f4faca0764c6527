// TClientUsedStat: the member usage statistics run as the statistics
// window drives it: one server object for its life, so that a stop reaches
// the run it started; the start and end of a run in the change log.
#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "platform/variant.h"

class TClientUsedStatRuleClient;

// The text's items (split at ","), empty ones skipped, each in single
// quotes, joined with ",".
QString QuoteIdList(const QString& aText);

class TClientUsedStat {
 public:
  TClientUsedStat();
  ~TClientUsedStat();
  TClientUsedStat(const TClientUsedStat&) = delete;
  TClientUsedStat& operator=(const TClientUsedStat&) = delete;

  // Logs the start, runs the statistics of the current shop over the
  // period (blocking until the server's run returns) and logs the end;
  // the server's answer.
  bool Start(const QDate& aStartDate, const QDate& aEndDate);
  void Stop();
  // The runs logged from the start date up to and including the end date.
  Variant LoadLog(const QDate& aStartDate, const QDate& aEndDate, const QString& aShopID);

  QString MinisterHeadShipID, FormatDefaultTeaType;

 private:
  std::unique_ptr<TClientUsedStatRuleClient> FRule;
};
