// A busy shop's past, made from a seed: checked-out bills with their lines,
// technicians and commissions, payments by type, member bills, recharges
// with the technicians who sold them, attendance records and rewards, as
// the checkout and the staff windows save them. The reports read it.
#pragma once
#include <QString>
#include <cstdint>

#include "platform/date_time.h"

class TDatabase;

struct TDemoHistoryOptions {
  QString shopId = QStringLiteral("001");
  TDateTime firstDay;  // the first business day (date only)
  int days = 90;
  int billsPerDay = 40;
  int linesPerBill = 3;
  uint32_t seed = 20240501;
  QString userName = QStringLiteral("收银员");
  // Put into every generated key, so that a second history of the same
  // database does not clash with the first.
  QString keyPrefix;
};

struct TDemoHistoryResult {
  int bills = 0, lines = 0, recharges = 0, attendances = 0, rewards = 0;
};

// Needs the shop's technicians (T_WORKER with a job title), goods and pay
// types; adds members when the shop has fewer than 30. One transaction.
TDemoHistoryResult GenerateDemoHistory(TDatabase& db, const TDemoHistoryOptions& options);
