/*
 * Works out the minutes texts of consume lines and carries marks from them to the queue and hand
 * rows of a room board. ApplyConsumeMarks reads each line into a TConsumeLineTimes, has
 * CalcConsumeTimes work out texts and numbers, writes the texts back and then marks the matching
 * queue and hand rows from the numbers. ApplyTeaBillMinutes fills one more hand column from the
 * tea bills. Columns filled through RaiseTo, and F_AWOKE of the queue, only rise, so values
 * already in the rows count.
 */
#include "roomboard/consume_state.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "foundation/board_fields.h"
#include "roomboard/room_board_filter.h"
#include "serverlink/cds_dssm.h"

using namespace BoardFields;

namespace {

double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

int WholeMinutes(TDateTime a, TDateTime b) { return DiffMinutes(a, b, 0); }

// These values stand in the technician column for a wish (male, female, anyone) and not for a
// person; ApplyConsumeMarks counts such lines as vacancies.
bool IsPseudoWorker(const QString& id) {
  return id == u"男" || id == u"女" || id == u"随意";
}

// The items of a comma list (empty ones dropped).
QStringList Items(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

// A number column that may be empty: none, or its value.
std::optional<double> MaybeNumber(const TClientDataSet* ds, const QString& name) {
  // Blank or unreadable text gives no value, which keeps it apart from a real 0.
  const QString t = Text(ds, name).trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

// Raises a minutes column to v when it is empty or smaller.
void RaiseTo(TClientDataSet* ds, const QString& name, int v) {
  // The row must already be in edit. Lines of 10, 25 and 15 minutes leave 25; an empty column
  // takes even 0 or a negative value.
  const std::optional<double> old = MaybeNumber(ds, name);
  if (!old || *old < v) SetInt(ds, name, v);
}

}  // namespace

QString ShortNumberText(double aValue) {
  const double v = Round4(aValue);
  // This also catches a tiny negative such as -0.00001, which rounds to minus zero and would print
  // with its sign.
  if (v == 0) return QStringLiteral("0");
  // Trailing zeros and then a bare point dropped ("\\.?0+$" without a
  // pattern compiled per call).
  QString t = QString::number(v, 'f', 4);
  // 12.5000 becomes 12.5 and 100.0000 becomes 100: the point stops the loop, so zeros of the whole
  // part stay.
  qsizetype n = t.size();
  while (n > 0 && t[n - 1] == u'0') --n;
  if (n < t.size() && n > 0 && t[n - 1] == u'.') --n;
  t.truncate(n);
  return t;
}

TConsumeTimesResult CalcConsumeTimes(const TConsumeLineTimes& l, TDateTime now, int aConsumeAwokeTime,
                                     bool aIsUseStopClock) {
  TConsumeTimesResult r;
  if (l.StartTimes >= 1 && l.Start) {
    const double d = l.UnitMinutes;
    const double a = l.Amount;
    double rem;
    QString marker;
    if (l.End) {
      marker = QStringLiteral("完成");
      const int ran = WholeMinutes(*l.Start, *l.End);
      // An ended line ignores Delay. A stop-clock line counts one unit whatever its amount; for
      // another line, 2 units of 45 minutes that ran 80 leave 10.
      rem = l.StopClockLine ? d - ran : Round4(a * d) - ran;
    } else {
      // Two units of 45 minutes begun 60 minutes ago with a delay of 10 leave 90 - 60 + 10 = 40. A
      // start still ahead adds the minutes until then, so the result can exceed the full length.
      if (*l.Start <= now)
        rem = Round4(a * d) - WholeMinutes(*l.Start, now) + l.Delay;
      else
        rem = WholeMinutes(now, *l.Start) + Round4(a * d) + l.Delay;
      if (rem <= aConsumeAwokeTime) marker = QStringLiteral("催");
    }
    rem = Round4(rem);
    QString n;
    // One digit gets two spaces and two digits get one, so whole numbers from 1 to 999 line up at
    // three places.
    if (rem > 0 && rem < 10)
      n = QStringLiteral("  ") + ShortNumberText(rem);
    else if (rem >= 10 && rem < 100)
      n = QStringLiteral(" ") + ShortNumberText(rem);
    else if (aIsUseStopClock && rem > 3000)
      n = QStringLiteral("正在停钟");
    else
      n = ShortNumberText(rem);
    // 催 follows the number and 完成 precedes it; a negative number with 催 also gets three leading
    // spaces.
    if (marker == u"催")
      r.CostTimes = (rem < 0 ? QStringLiteral("   ") : QString()) + n + marker;
    else
      r.CostTimes = marker + n;
    r.WorkerCostTimes = r.CostTimes;
    r.HasRemaining = true;
    r.Remaining = rem;
  } else if (l.StartTimes >= 1) {
    // A timed line not yet started shows its wait instead. HasWaiting tells a wait of 0 minutes
    // from a missing entry date.
    if (l.Enter) {
      r.Waiting = WholeMinutes(*l.Enter, now);
      r.HasWaiting = true;
      r.CostTimes = QString::number(r.Waiting);
    }
    if (l.WorkerEnter) r.WorkerCostTimes = QString::number(WholeMinutes(*l.WorkerEnter, now));
  }
  if (r.CostTimes.isEmpty()) r.CostTimes = QStringLiteral("无");
  if (r.WorkerCostTimes.isEmpty()) r.WorkerCostTimes = QStringLiteral("无");
  return r;
}

QString CleanWaitNamedID(const QString& aText) {
  QString t = aText;
  // The marks must go first: "12,@,15" becomes "12,,15", and only then can the doubled comma
  // shrink to give "12,15".
  t.remove(QLatin1Char('@'));
  t.remove(QLatin1Char('+'));
  t.replace(QStringLiteral(",,"), QStringLiteral(","), Qt::CaseInsensitive);
  return t;
}

QString ElapsedDaysHoursText(int m) {
  // 1505 minutes are 1 day and 65 minutes, shown as 1天01:05; below one day the day part is left
  // out.
  const int days = m / 1440;
  const int rest = m % 1440;
  return (days > 0 ? QString::number(days) + QStringLiteral("天") : QString()) +
         QStringLiteral("%1:%2").arg(rest / 60, 2, 10, QLatin1Char('0')).arg(rest % 60, 2, 10, QLatin1Char('0'));
}

void ApplyConsumeMarks(TClientDataSet* cons, TClientDataSet* queue, TClientDataSet* hand,
                       const TConsumeMarkOptions& o) {
  if (!IsOpen(cons)) return;
  const bool queueOpen = IsOpen(queue);
  const bool handOpen = IsOpen(hand) && o.ListsHandBrands;
  const QString queueFilter = queueOpen && queue->Filtered() ? queue->Filter() : QString();
  const bool queueFiltered = queueOpen && queue->Filtered();
  const bool handFiltered = handOpen && hand->Filtered();
  // Filters come off because Locate does not find hidden rows, and an edit under a filter can drop
  // the current row out of the walk.
  if (queueFiltered) queue->SetFiltered(false);
  if (handFiltered) hand->SetFiltered(false);
  const bool consFiltered = cons->Filtered();
  if (consFiltered) cons->SetFiltered(false);
  const QStringList defaultGoods = UnquotedItems(o.FormatDefaultGoodsForSql);
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
  TClientDataSet* periods = CdsDSSM ? CdsDSSM->cdsGoodsTime() : nullptr;

  EachRow(cons, [&] {
    TConsumeLineTimes l;
    l.StartTimes = Number(cons, QStringLiteral("F_StartTimes"));
    l.Start = Date(cons, QStringLiteral("F_STARTDATETIME"));
    l.End = Date(cons, QStringLiteral("F_ENDDATETIME"));
    l.Enter = Date(cons, QStringLiteral("F_ENTERDATETIME"));
    l.WorkerEnter = Date(cons, QStringLiteral("F_WORKERENTERDATETIME"));
    l.Amount = cons->FindField(QStringLiteral("F_AMOUNT")) && !Text(cons, QStringLiteral("F_AMOUNT")).isEmpty()
                   ? Number(cons, QStringLiteral("F_AMOUNT"))
                   : 1.0;
    l.Delay = Int(cons, QStringLiteral("F_DELAY"));
    const QString goodsID = Text(cons, QStringLiteral("F_GOODSID"));
    l.StopClockLine = goodsID == u"StopClock";
    // The unit length depends on the time of day the line started. A line not started needs none,
    // as CalcConsumeTimes reads it only for started ones.
    if (l.StartTimes >= 1 && l.Start) {
      try {
        l.UnitMinutes = GetGoodsStartTimes(goodsID, l.Start->toTimeString(), goods, periods);
      } catch (const std::exception&) {
        l.UnitMinutes = 0;  // a goods list without the column: the line's own length
      }
      // Without a positive length from the goods list, the line's own F_StartTimes serves as the
      // minutes.
      if (l.UnitMinutes <= 0) l.UnitMinutes = int(l.StartTimes);
    }
    const TConsumeTimesResult t = CalcConsumeTimes(l, o.Now, o.ConsumeAwokeTime, o.IsUseStopClock);

    cons->Edit();
    Set(cons, QStringLiteral("F_CostTimes"), t.CostTimes);
    Set(cons, QStringLiteral("F_WORKERCOSTTIMES"), t.WorkerCostTimes);
    if (cons->FindField(QStringLiteral("F_Sum")))
      Set(cons, QStringLiteral("F_Sum"),
          ShortNumberText(Number(cons, QStringLiteral("F_Price")) * Number(cons, QStringLiteral("F_AMOUNT"))));
    if (cons->FindField(QStringLiteral("F_FEMALEAMOUNT")))
      SetInt(cons, QStringLiteral("F_FEMALEAMOUNT"),
             Int(cons, QStringLiteral("F_PERSONTOTALAMOUNT")) - Int(cons, QStringLiteral("F_MALEAMOUNT")));
    cons->Post();

    const QString worker = Text(cons, QStringLiteral("F_WORKERID"));
    const QString headship = Text(cons, QStringLiteral("F_HEADSHIPID"));
    bool waitsNamed = false;
    // This begins as the wait since F_ENTERDATETIME. For an unstarted line with a technician and
    // an open queue it becomes the wait since F_WORKERENTERDATETIME, or 0 without that date.
    // F_NODOTIME of the hand row later takes whichever value is left here.
    int w = t.Waiting;
    bool hasW = t.HasWaiting;
    if (!worker.isEmpty() && !l.End && l.StartTimes >= 1 && queueOpen) {
      const bool matched = queue->Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), {Variant(worker), Variant(headship)});
      if (!l.Start) {
        w = l.WorkerEnter ? WholeMinutes(*l.WorkerEnter, o.Now) : 0;
        hasW = true;
        waitsNamed = o.IsShowWaitNamedID && Int(cons, QStringLiteral("F_ISNAMED")) == 1;
        const bool noOut = !Date(cons, QStringLiteral("F_OUTDATETIME"));
        auto mark = [&] {
          const std::optional<double> awoke = MaybeNumber(queue, QStringLiteral("F_AWOKE"));
          // Several lines may name one technician, and the longest wait stays. F_ISNOCHECKOUT is
          // set only by a line that raises the wait.
          if (!awoke || *awoke < w) {
            SetInt(queue, QStringLiteral("F_AWOKE"), w);
            if (noOut) SetInt(queue, QStringLiteral("F_ISNOCHECKOUT"), 1);
          }
        };
        if (matched) {
          queue->Edit();
          SetInt(queue, QStringLiteral("F_ISDRAWQUEUESTATE"), 1);
          mark();
          queue->Post();
        } else if (!UnquotedItems(o.MinisterCostHeadShipIds).contains(headship) &&
                   queue->Locate(QStringLiteral("F_WORKERID"), Variant(worker))) {
          // The technician has no row in the line's job title, so another of his rows takes the
          // wait, but not F_ISDRAWQUEUESTATE. Titles in MinisterCostHeadShipIds get no such
          // substitute.
          queue->Edit();
          mark();
          queue->Post();
        }
      } else if (matched) {
        queue->Edit();
        SetInt(queue, QStringLiteral("F_ISDRAWQUEUESTATE"), 1);
        queue->Post();
      }
    }

    const QString tag = Text(cons, QStringLiteral("F_HandBrandID"));
    // This return ends the work on one line only; the walk goes on with the next.
    if (!handOpen || tag.isEmpty() || !hand->Locate(QStringLiteral("F_ID"), Variant(tag))) return;
    hand->Edit();
    if (!Text(cons, QStringLiteral("F_PRIORCHECKOUTID")).isEmpty()) SetInt(hand, QStringLiteral("F_ISPRIORCHECKOUT"), 1);
    if (IsPseudoWorker(worker)) {
      const QString id = Text(cons, QStringLiteral("F_CONSUMEWORKERID"));
      const QString ids = Text(hand, QStringLiteral("F_VANCACYIDS"));
      // Each id counts once: 7, 7 and 8 give ",7,8" and a count of 2. Items drops the empty piece
      // before the leading comma.
      if (!Items(ids).contains(id)) {
        Set(hand, QStringLiteral("F_VANCACYIDS"), ids + QLatin1Char(',') + id);
        SetInt(hand, QStringLiteral("F_VANCACY"), Int(hand, QStringLiteral("F_VANCACY")) + 1);
      }
    }
    // With a nonzero type each dated line overwrites F_Awoke, so the last one walked decides. With
    // 0 the largest remaining time wins, rounded up (12.2 gives 13), and waits of default goods go
    // to F_NODOTIME.
    if (o.AworkTimeType != 0) {
      if (const auto opened = Date(cons, QStringLiteral("F_DATETIME")))
        SetInt(hand, QStringLiteral("F_Awoke"), WholeMinutes(*opened, o.Now));
    } else if (l.StartTimes > 0) {
      if (l.Start && !l.End && t.HasRemaining)
        RaiseTo(hand, QStringLiteral("F_Awoke"), int(std::ceil(t.Remaining)));
      else if (!l.Start && !l.End && hasW && defaultGoods.contains(goodsID))
        RaiseTo(hand, QStringLiteral("F_NODOTIME"), w);
    }
    if (waitsNamed) {
      // The list holds the shown number, not the internal id, and names a technician once even
      // when several lines wait for him.
      const QString shown = GetWorkerIDByArchivesID(worker);
      const QString named = Text(hand, QStringLiteral("F_WAITNAMEDID"));
      if (!shown.isEmpty() && !Items(named).contains(shown))
        Set(hand, QStringLiteral("F_WAITNAMEDID"), named.isEmpty() ? shown : named + QLatin1Char(',') + shown);
    }
    hand->Post();
  });

  // Filters return only after the last Locate and edit; the queue gets its saved text back before
  // its filter is switched on.
  if (consFiltered) cons->SetFiltered(true);
  if (queueFiltered) {
    queue->SetFilter(queueFilter);
    queue->SetFiltered(true);
  }
  if (handFiltered) hand->SetFiltered(true);
}

void ApplyTeaBillMinutes(TClientDataSet* hand, TClientDataSet* tea, TDateTime now) {
  if (!IsOpen(hand) || !IsOpen(tea)) return;
  const bool filtered = hand->Filtered();
  if (filtered) hand->SetFiltered(false);
  EachRow(hand, [&] {
    // Stays empty when there is no tea bill or no start date, and so clears a text left from
    // before.
    QString text;
    if (tea->Locate(QStringLiteral("F_HANDBRANDID"), Variant(Text(hand, QStringLiteral("F_ID")))))
      if (const auto start = Date(tea, QStringLiteral("F_STARTDATETIME")))
        text = QString::number(WholeMinutes(*start, now));
    // Rows whose text has not changed are skipped, which spares them an edit and a post.
    if (text == Text(hand, QStringLiteral("F_TEABILLSTR"))) return;
    hand->Edit();
    Set(hand, QStringLiteral("F_TEABILLSTR"), text);
    hand->Post();
  });
  if (filtered) hand->SetFiltered(true);
}
