// TSatisfyCardAward: what a scanned satisfaction card earns its technician
// (a commission on the service, or the shop's satisfaction item on the
// open bill), the day's log file of every result, and the browser's rows.
// No window: the browser and the scanner sit above it.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/date_time.h"

struct TSatisfyLogLine {
  QString Time;
  QStringList Columns;
};

class TSatisfyCardAward {
 public:
  TSatisfyCardAward();

  TClientDataSet cdsGoods{QStringLiteral("cdsGoods")};        // the sellable items
  TClientDataSet cdsSatisfy{QStringLiteral("cdsSatisfy")};    // the browser's rows
  // The date format of the log's file name (the system's short date).
  QString DateFormat = QString::fromUtf16(TDateTime::ShortDateFormat);
  std::function<TDateTime()> Now = [] { return TDateTime::Now(); };
  // Each log line as it is written (the browser's log list).
  std::function<void(const QString& aTime, const QString& aMessage)> OnLog;

  // A scanned code: a satisfaction card awards; any other code is ignored.
  // True when it was a satisfaction card.
  bool HandleCode(const QString& aText);
  void GetDateByTwoCode(const QString& aConsumeWorkerID, const QString& aWorker, bool aIsStatisticCard);
  void AddConsumeIntoCash(const QString& aConsumeWorkerID, const QString& aWorkerID, bool aIsNamed);
  static QString GetHeadShipIdByWorkerID(const QString& aArchivesID);

  // The browser: items, then the technician lines of the period with a
  // commission; aAllOperators: every operator's (right 18).
  void Load(const QString& aStart, const QString& aEnd, const QString& aShops, bool aAllOperators);

  QString LogFileName() const;  // "" when the date format holds "/"
  // Appends the line; false (told) when the date format has "/".
  bool WriteLog(const QString& aMessage);
  std::vector<TSatisfyLogLine> ReadLog() const;

 private:
  void Log(const QString& aConsumeWorkerID, const QString& aWorker, const QString& aText);
};
