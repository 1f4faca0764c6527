// Team PK rules: the clock kinds an item rule names, the shared goods list's
// names and ids, and the rows an item rule save appends.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/currency.h"

class TClientDataSet;

// "排钟", "点钟", "加钟", "加班".
QStringList PkClockTypes();
// The shared goods list (cdsVGoods): a name by id and the first id by name,
// empty when not found.
QString SharedGoodsName(const QString& aID);
QString SharedGoodsID(const QString& aName);
// One rule row per selected name found in the shared goods list, in list
// order, each with a new id of aNewID.
void AppendGoodsScoreRows(TClientDataSet& aRules, const QStringList& aNames, const QString& aClockType,
                          const QString& aShopID, Currency aScore, const std::function<QString()>& aNewID);

// ---- The PK board ----

// The board's default period: the business day (aStart to aEnd, past
// midnight when aStart >= aEnd) now belongs to and the seven before it.
std::pair<QDateTime, QDateTime> PkDefaultPeriod(const QDateTime& aNow, const QTime& aStart, const QTime& aEnd);
// The recalculation's day windows from the typed start aFrom to aTo: one
// per business day, texts "yyyy-MM-dd HH:mm:ss"; the first starts at aFrom.
std::vector<std::pair<QString, QString>> PkDayWindows(const QDateTime& aFrom, const QDateTime& aTo, const QTime& aStart,
                                                      const QTime& aEnd);

// The event list's shading: the colour changes where the team name does.
class TPkShading {
 public:
  // RGB(153, 217, 234) on odd counts, RGB(239, 228, 176) on even.
  unsigned Rgb(const QString& aTeamName);

 private:
  QString FValue;
  int FCount = 0;
};

struct TPkChartSeries {
  QString Team;
  std::vector<std::pair<QDate, double>> Points;
};
// One series per team of aTeams (F_ID, F_NAME) in its order that has totals
// (F_TeamName, F_SumScore, f_datetime).
std::vector<TPkChartSeries> PkChartSeries(TClientDataSet& aTeams, TClientDataSet& aTotals);

// "重新计算": the daily rows of each window of the period stored in one save
// (they replace the period's rows); false when no team scored or the save
// failed.
bool RecalcTeamDailyScore(const QString& aFrom, const QString& aTo, const QString& aShopID, TClientDataSet& aTeams,
                          const QTime& aStart, const QTime& aEnd, QString& oMessage);
