// The rules of the clock statistics detail window without a window: the
// counts of the clocks read, the "latest clock only" filter, the computed
// minutes of a row, the manual end and the change of a clock's type.
#pragma once
#include <QString>
#include <QStringList>

class TClientDataSet;

struct TClockCounts {
  int Named = 0, Rank = 0, Added = 0, Running = 0, Completed = 0;
  int Total() const { return Running + Completed; }
};

// Counts every row; with onlyLastOne, *lastIDs gets per technician (unfilled
// slots left out) the F_ID of his row with the latest F_STARTDATETIME.
TClockCounts CountClocks(TClientDataSet& rows, bool onlyLastOne, QStringList* lastIDs);
// "F_ID in ('a','b')" of the remembered rows; empty for none.
QString LastClockFilter(const QStringList& ids);
// The grid's sorting: an index named aName over the sorted columns' fields,
// the descending ones sorting down; no fields: the rows' own order.
void SortDetailRows(TClientDataSet& rows, const QStringList& fields, const QStringList& descending, const QString& name);
// Adds the computed F_REALYMinutes, F_GlomMinutes and F_XIANGYINGSHICHANG
// to a closed dataset before its first load.
void AddClockMinuteFields(TClientDataSet& rows);

// The manual end and the type change of the current row. Each asks, calls
// the server and answers true when it changed the row (the caller then
// refreshes); every message goes through the message box.
class TStatisticsDetailCommands {
 public:
  explicit TStatisticsDetailCommands(TClientDataSet& rows) : FRows(rows) {}
  // "手工结束", right 233.
  bool EndClockNow();
  // "加班", "优钟" or "正常", right 233.
  bool ChangeType(const QString& newType);
  // The turns the row counts as newType: amount x the item's turns, then
  // the turn rules of the rotation statistics for its job title and kind.
  int TurnsForType(const QString& newType);
  // "修改员工(&C)": the checks only.
  void CheckChangeWorker();

 private:
  bool Allowed();
  TClientDataSet& FRows;
};
