/*
 * Works out the states, minutes, counts and texts that the room, technician, tea and notice
 * screens show. The functions keep no state between calls, and those that need the time take it as
 * an argument. Both room state functions start from PriorCorrected, and RoomTileMinutes expects
 * the drawn state rather than the raw one. For technicians, ApplyLineToWorker first folds the
 * order lines one by one into Awoke and IsWorker; WorkerStateNames and CountWorker then read those
 * fields, so the lines must be applied before names or counters are made.
 */
#include "monitors/monitor_rules.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole minutes between two times, never negative.
int WholeMinutes(TDateTime aFrom, TDateTime aTo) {
  return aTo <= aFrom ? 0 : int(TDateTime::MinutesBetween(aFrom, aTo));
}

// The small subtraction keeps floating-point residue from adding a minute: 30.0000000001 gives 30,
// while 30.2 gives 31.
int CeilMinutes(double aMinutes) { return int(std::ceil(aMinutes - 1e-9)); }

const char16_t* const kSlotSuffixes[] = {u" (一)", u" (二)", u" (三)"};

}  // namespace

QString MonitorSlotSuffix(int aSlot) {
  return aSlot >= 1 && aSlot <= 3 ? QString::fromUtf16(kSlotSuffixes[aSlot - 1]) : QString();
}

int MonitorSlotOfCaption(const QString& aCaption) {
  for (int slot = 1; slot <= 3; ++slot)
    if (aCaption.endsWith(MonitorSlotSuffix(slot))) return slot;
  return 0;
}

QString RoomMonitorCaption(int aSlot) { return MonitorProductTitle + MonitorSlotSuffix(aSlot); }
QString TeaMonitorCaption(int aSlot) { return QStringLiteral(u"茶水扩展屏") + MonitorSlotSuffix(aSlot); }

QString MonitorLayoutFile(const QString& aCaption) {
  return MonitorLayoutFolder + QLatin1Char('\\') + aCaption + QStringLiteral(".Ini");
}

// With two displays, index 1 takes the second one and a layout file with the number in its name.
// Index 5 falls back to the first display and index 0 but keeps the unnumbered file. A negative
// index is kept as it is, with no geometry set.
TMonitorPlacement PlaceOnDisplay(int aIndex, const std::vector<QRect>& aDisplays, const QString& aStem) {
  TMonitorPlacement p;
  const QString plain = MonitorLayoutFolder + QLatin1Char('\\') + aStem + QStringLiteral(".Ini");
  p.MonitorIndex = aIndex;
  p.StoreFile = plain;
  if (aIndex < 0) return p;  // a negative number places nothing
  if (size_t(aIndex) < aDisplays.size()) {
    p.Geometry = aDisplays[size_t(aIndex)];
    p.StoreFile = MonitorLayoutFolder + QLatin1Char('\\') + aStem + QString::number(aIndex) + QStringLiteral(".Ini");
    return p;
  }
  if (!aDisplays.empty()) p.Geometry = aDisplays.front();
  p.MonitorIndex = 0;
  return p;
}

// A number outside 5 to 1800 is not clamped to the nearer limit: "3", "2000" and plain text all
// give 30.
int RefreshSecondsOfBox(const QString& aText) {
  bool ok = false;
  const int n = aText.trimmed().toInt(&ok);
  return ok && n >= 5 && n <= 1800 ? n : 30;
}

int TileColumns(int aWidth, int aTileWidth) {
  if (aTileWidth <= 0) return 1;
  return std::max(1, aWidth / aTileWidth);
}

int TileRows(int aTiles, int aColumns) {
  if (aColumns <= 0) aColumns = 1;
  // Rounds up so that a part-filled row counts: 10 tiles in 4 columns give (10 + 3) / 4 = 3 rows.
  // No tiles still give one row.
  return std::max(1, (aTiles + aColumns - 1) / aColumns);
}

// ---- Rooms ------------------------------------------------------------

namespace {
// A settled room with PriorCheckout set is judged by its lines instead: none gives 未点单, all
// finished gives 已完成, otherwise 占用. Other rooms keep their state.
QString PriorCorrected(const TMonitorRoom& r) {
  if (r.State == u"已结账" && r.PriorCheckout) {
    if (r.CheckIn != 0) return r.OverAmount == r.CheckIn ? QStringLiteral(u"已完成") : QStringLiteral(u"占用");
    return QStringLiteral(u"未点单");
  }
  return r.State;
}
}  // namespace

QString RoomColourState(const TMonitorRoom& r) {
  QString state = PriorCorrected(r);
  // The server marks every room with an open bill 使用中: its lines tell
  // whether nothing is ordered, a line waits or all are finished, as on
  // the room board.
  if (state == u"占用" || state == u"使用中") {
    if (r.CheckIn != 0) {
      // A waiting line is tested before the finished count, so it wins even if OverAmount equals
      // CheckIn. With neither, the room keeps the state it came with.
      if (r.NoDoAmount > 0)
        state = QStringLiteral(u"未点单");
      else if (r.OverAmount == r.CheckIn)
        state = QStringLiteral(u"已完成");
    } else {
      state = QStringLiteral(u"未点单");
    }
  } else if (state == u"空闲" && r.Taken) {
    state = QStringLiteral(u"空闲占用");
  }
  return state;
}

// Unlike the colour, the drawn state ignores NoDoAmount. A 使用中 room with CheckIn 3, OverAmount 1
// and NoDoAmount 1 is coloured as 未点单 but drawn as 使用中.
QString RoomDrawState(const TMonitorRoom& r) {
  QString state = PriorCorrected(r);
  if (state == u"占用" || state == u"未点单" || state == u"使用中" || state == u"已完成") {
    if (r.CheckIn != 0 && r.OverAmount == r.CheckIn)
      state = QStringLiteral(u"已完成");
    else if (r.CheckIn == 0)
      state = QStringLiteral(u"未点单");
  }
  if (state == u"空闲" && r.Taken) state = QStringLiteral(u"空闲占用");
  return state;
}

TRoomWorkerItem RoomWorkerItem(const QString& aItem, int aIdLength) {
  TRoomWorkerItem item;
  QString text = aItem;
  item.NotStarted = text.contains(QLatin1Char('@'));
  text.remove(QLatin1Char('@'));
  // The plus sign gets a place of its own, so the id keeps its full length: "@A0012+" with length
  // 3 becomes "012+" and is marked NotStarted. A length of 0 or less keeps the whole text.
  const int keep = std::max(0, aIdLength) + (text.contains(QLatin1Char('+')) ? 1 : 0);
  item.Text = aIdLength <= 0 ? text : text.right(keep);
  return item;
}

int WorkersPerLine(const QString& aText) {
  bool ok = false;
  const int n = aText.trimmed().toInt(&ok);
  return ok && n >= 1 ? n : 3;
}

// AwokeMinutes was true at aFreshTime, so the time since then is taken off: 20 read at 10:00 shows
// 15 at 10:05, and it can go below zero. Finished rooms count upwards from their end instead.
std::optional<int> RoomTileMinutes(const TMonitorRoom& r, const QString& aDrawState, TDateTime aFreshTime, TDateTime aNow) {
  if ((aDrawState == u"占用" || aDrawState == u"使用中") && r.AwokeMinutes)
    return *r.AwokeMinutes - WholeMinutes(aFreshTime, aNow);
  if (aDrawState == u"已完成" && r.EndDateTime) return WholeMinutes(*r.EndDateTime, aNow);
  return std::nullopt;
}

QString TRoomCounters::UseText() const { return QStringLiteral(u"使用:") + QString::number(Total - Free - Hurry); }
QString TRoomCounters::FreeText() const { return QStringLiteral(u"空闲:") + QString::number(Free); }
QString TRoomCounters::CuiText() const { return QStringLiteral(u"催钟:") + QString::number(Hurry); }

// Minute doubles as a marker: -9 means no unfinished timed line, -8 that the latest booked end has
// passed. A room whose timed lines have not started gets no entry, and one whose only open line
// has started with StartTimes 0 gets both markers. Since the markers are negative, the ascending
// sort puts them before the rooms still counting down.
std::vector<TVacancyEntry> BuildRoomVacancy(const QStringList& aRooms, const std::vector<TVacancyLine>& aLines,
                                            TDateTime aNow) {
  std::vector<TVacancyEntry> out;
  for (const QString& room : aRooms) {
    if (room.isEmpty()) continue;
    bool timedOpen = false, started = false;
    TDateTime latest;
    for (const TVacancyLine& l : aLines) {
      if (l.ShowId != room || l.End) continue;
      if (l.StartTimes > 0) timedOpen = true;
      if (!l.Start) continue;
      // Minutes booked, to the nearest whole minute, halves to even.
      const double booked = std::nearbyint(l.StartTimes * l.Amount);
      const TDateTime end = l.Start->IncMinute(int64_t(booked));
      if (!started || end > latest) latest = end;
      started = true;
    }
    if (!timedOpen) out.push_back({room, -9, aNow});
    if (started) out.push_back({room, aNow >= latest ? -8 : WholeMinutes(aNow, latest), aNow});
  }
  std::stable_sort(out.begin(), out.end(), [](const TVacancyEntry& a, const TVacancyEntry& b) { return a.Minute < b.Minute; });
  return out;
}

// Counts down between loads from the entry's own time: 12 built at 10:00 reads 7 at 10:05. The
// markers must be tested first, or they would be treated as minutes.
QString VacancyCellText(const TVacancyEntry& e, TDateTime aNow) {
  if (e.Minute == -9) return QStringLiteral(u"已完成");
  if (e.Minute == -8) return QStringLiteral(u"未下钟");
  const int left = e.Minute - WholeMinutes(e.At, aNow);
  return left < 1 ? QStringLiteral(u"未下钟") : QString::number(left);
}

// ---- Technicians ------------------------------------------------------

TWorkerStateNames WorkerStateNames(const TMonitorWorker& w, int aConsumeAwokeTime, bool aDestineCombine) {
  const QString hung = QStringLiteral(u"挂牌");
  switch (w.State) {
    case 1:
      return {QStringLiteral(u"待钟"), QStringLiteral(u"待钟")};
    case 2: {
      QString name = QStringLiteral(u"上钟");
      // Without Awoke no line has set a time, so the name stays 上钟. With aConsumeAwokeTime 10 and
      // IsWorker "1", 8 minutes left gives 催钟 and 11 does not. CountWorker repeats these tests, so
      // change both together or the counters will disagree with the names.
      if (w.Awoke) {
        if (w.IsWorker == u"0" || w.IsWorker == u"2")
          name = QStringLiteral(u"未起钟");
        else if (w.IsWorker == u"1" && aConsumeAwokeTime >= *w.Awoke)
          name = QStringLiteral(u"催钟");
      }
      return {name, name};
    }
    case 4:
      return {QStringLiteral(u"休息"), hung};
    case 5:
      return {QStringLiteral(u"加班"), hung};
    case 6:
      return {aDestineCombine ? QStringLiteral(u"预约") : hung, hung};
    default:  // 3, above 6, and 0 or below
      return {hung, hung};
  }
}

QString WorkerTurnText(const TMonitorWorker& w, const TTurnTextOptions& o) {
  QString text;
  if (o.ShowTurns) {
    const int n = w.NoNamedAmount;
    // The numbers 1 to 10 become circled and 11 to 20 parenthesised characters, which lie in
    // separate Unicode ranges and so need separate offsets. Zero turns write nothing; 3 turns with
    // 2 named give "③+2".
    if (n >= 1 && n <= 10)
      text = QChar(char16_t(0x2460 + n - 1));
    else if (n >= 11 && n <= 20)
      text = QChar(char16_t(0x247E + n - 11));
    else if (n > 20)
      text = QString::number(n);
    const int named = w.NamedAmount + (o.NamedClockWithAddClockUseType == 0 ? w.AddClockAndNamed : 0);
    if (named > 0) text += QLatin1Char('+') + QString::number(named);
  }
  if (o.ShowAmerce && w.AmerceAmount != 0) text += QLatin1Char('(') + QString::number(w.AmerceAmount) + QLatin1Char(')');
  if (o.MarkMen && w.Sex == u"男") text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral(u"男");
  return text;
}

QString WorkerRoomText(const TMonitorWorker& w) {
  if (w.WaitRoomId.isEmpty()) return w.RoomId;
  return w.RoomId.isEmpty() ? w.WaitRoomId : w.RoomId + QStringLiteral(u"→") + w.WaitRoomId;
}

// Rounds up, so 60 seconds give 1 minute and 61 give 2. Nothing left is an empty result, which
// BuildCuiStrip shows as 0.
std::optional<int> RemainMinutes(int aSeconds) {
  if (aSeconds <= 0) return std::nullopt;
  return (aSeconds + 59) / 60;
}

// The meaning depends on the line. A started line gives booked minutes left: 2 units of 45 begun
// 30 minutes ago with Delay 5 leave 90 - 30 + 5 = 65, negative once overrun. An unstarted,
// unfinished line gives the minutes since Enter, counting up. StartTimes is cut to a whole number
// first, and 0 or less gives no result.
std::optional<double> LineMinutes(const TMonitorLine& l, TDateTime aNow) {
  const int n = int(l.StartTimes);
  if (n <= 0) return std::nullopt;
  if (l.Start) {
    const double booked = l.Amount * l.UnitMinutes;
    if (l.End) return booked - WholeMinutes(*l.Start, *l.End);
    if (aNow >= *l.Start) return booked - WholeMinutes(*l.Start, aNow) + l.Delay;
    return booked + WholeMinutes(aNow, *l.Start) + l.Delay;
  }
  if (l.End) return l.Amount * n;
  return l.Enter ? double(WholeMinutes(*l.Enter, aNow)) : 0.0;
}

void ApplyLineToWorker(const TMonitorLine& l, TMonitorWorker& w, TDateTime aNow) {
  const std::optional<double> r = LineMinutes(l, aNow);
  if (!r) return;
  if (l.End) {
    if (!w.EndDateTime || *w.EndDateTime < *l.End) w.EndDateTime = l.End;
    return;
  }
  QString label = l.RoomLabel;
  // Matched before 点 is added, because the marked label would no longer equal RoomId. An empty
  // label counts as a match, so a bare 点 is never written as a room.
  const bool same = label.isEmpty() || label.split(QLatin1Char(',')).contains(w.RoomId);
  if (l.Named) label += QStringLiteral(u"点");
  if (l.Start) {
    if (!same && w.RoomId.isEmpty()) w.RoomId = label;
    // The started line with the most time left decides: 12 minutes, then 30, leaves Awoke at 30.
    // CurEndDateTime is derived from the rounded Awoke and so must be set after it.
    if (!w.Awoke || *r > *w.Awoke) {
      w.Awoke = CeilMinutes(*r);
      w.IsWorker = QStringLiteral("1");
      if (!w.StartDateTime || *w.StartDateTime > *l.Start) w.StartDateTime = l.Start;
      w.CurEndDateTime = aNow.IncMinute(*w.Awoke);
    }
    return;
  }
  if (!same && w.WaitRoomId.isEmpty()) w.WaitRoomId = label;
  const int waited = l.WorkerEnter ? WholeMinutes(*l.WorkerEnter, aNow) : 0;
  // Waiting minutes share Awoke with remaining minutes; IsWorker tells which it holds, "1" for
  // remaining and "0" or "2" for waiting.
  if (!w.Awoke || waited > *w.Awoke) {
    w.Awoke = waited;
    w.IsWorker = l.Out ? QStringLiteral("0") : QStringLiteral("2");
  }
}

// Count the workers with CountWorker first, as its two totals are subtracted here: "12" with Hurry
// 2 and NotStarted 3 shows 7.
QString TWorkerCounters::WorkText(const QString& aWorkCount) const {
  const int work = aWorkCount.isEmpty() ? 0 : aWorkCount.toInt();
  return QStringLiteral(u"上钟:") + QString::number(work - Hurry - NotStarted);
}
QString TWorkerCounters::CuiText() const { return QStringLiteral(u"催钟:") + QString::number(Hurry); }
QString TWorkerCounters::NoWorkerText() const { return QStringLiteral(u"未起钟:") + QString::number(NotStarted); }

void CountWorker(const TMonitorWorker& w, int aConsumeAwokeTime, TWorkerCounters& c) {
  if (w.State != 2 || !w.Awoke) return;
  if (w.IsWorker == u"0" || w.IsWorker == u"2")
    ++c.NotStarted;
  else if (w.IsWorker == u"1" && aConsumeAwokeTime >= *w.Awoke)
    ++c.Hurry;
}

int CuiStripCount(const QString& aText) {
  bool ok = false;
  const int n = aText.trimmed().toInt(&ok);
  return ok ? n : 10;
}

std::vector<TCuiEntry> BuildCuiStrip(const std::vector<TMonitorWorker>& aWorkers, int aCount) {
  std::vector<TCuiEntry> out;
  if (aCount == 0) return out;
  std::vector<const TMonitorWorker*> sorted;
  for (const TMonitorWorker& w : aWorkers) sorted.push_back(&w);
  // Sorts pointers, leaving the caller's vector in its order. Each sex is then picked from the
  // same sorted list, so men come first and each group starts with the least time left.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TMonitorWorker* a, const TMonitorWorker* b) { return a->RemainSecond < b->RemainSecond; });
  for (const char16_t* sex : {u"男", u"女"}) {
    for (const TMonitorWorker* w : sorted) {
      if (w->Sex != QString::fromUtf16(sex) || w->State != 2) continue;
      out.push_back({w->WorkerId, w->Sex, RemainMinutes(w->RemainSecond).value_or(0)});
      if (aCount == 1) break;
    }
  }
  return out;
}

// ---- Notices and spoken texts ------------------------------------------

QString FormatPercentS(const QString& aFormat, const QStringList& aValues) {
  QString out;
  int next = 0;
  for (qsizetype i = 0; i < aFormat.size(); ++i) {
    if (aFormat[i] == QLatin1Char('%') && i + 1 < aFormat.size() && aFormat[i + 1] == QLatin1Char('s')) {
      out += next < aValues.size() ? aValues[next] : QString();
      ++next;
      ++i;
    } else {
      out += aFormat[i];
    }
  }
  return out;
}

QString NoticeText(const TNoticeInput& in) {
  // The order of the steps sets the precedence: cleaning requests replace the notice and greeting,
  // while the not-started text goes in front of whichever remains.
  QString text;
  if (in.Reception) {
    const QString greeting = in.ClientBirthDay.isEmpty() ? QString() : FormatPercentS(in.ClientGreeting, {in.ClientBirthDay});
    text = in.NoticesDeputy.isEmpty() ? greeting : in.NoticesDeputy + QString(6, QLatin1Char(' ')) + greeting;
  } else {
    const QString greeting = in.WorkerBirthDay.isEmpty() ? QString() : FormatPercentS(in.WorkerGreeting, {in.WorkerBirthDay});
    text = in.NoticesMain.isEmpty() ? greeting : in.NoticesMain + QString(4, QLatin1Char(' ')) + greeting;
  }
  if (in.ShowDepurate && !in.Cleanings.empty()) {
    QStringList requests;
    for (const auto& c : in.Cleanings)
      requests << (in.DepurateByWorker ? FormatPercentS(in.DepurateByWorkerText, {c.Workers, c.Room})
                                       : FormatPercentS(in.DepurateText, {c.Room}));
    const QString joined = requests.join(QLatin1Char(','));
    if (!joined.isEmpty()) text = joined;
  }
  if (in.ShowNotStarted && !in.NotStarted.isEmpty())
    text = FormatPercentS(in.NotStartedText, {in.NotStarted.join(QLatin1Char(','))}) + QLatin1Char(' ') + text;
  // Trimming also removes the padding left when a notice has no greeting, or the space when
  // nothing follows the not-started text.
  return text.trimmed();
}

QString WorkerBirthdayNames(const std::vector<std::pair<QString, QString>>& aIdAndNames, const QString& aMark,
                            const QString& aSeparator) {
  QString out;
  for (const auto& [id, name] : aIdAndNames) {
    QString one = aMark;
    one.replace(QStringLiteral(u"[工号]"), id);
    one.replace(QStringLiteral(u"[姓名]"), name);
    out += aSeparator + one;
  }
  if (!aSeparator.isEmpty() && out.startsWith(aSeparator)) out.remove(0, aSeparator.size());
  return out;
}

// Due on the first call and from 60 whole minutes on. A clock set back counts as 0 minutes, so it
// does not trigger a load.
bool NoticesDue(std::optional<TDateTime> aLastLoad, TDateTime aNow) {
  return !aLastLoad || WholeMinutes(*aLastLoad, aNow) > 59;
}

TDateTime SpeakDeadline(int aCount, TDateTime aNewest, int aSingleSeconds, int aSumSeconds) {
  // Widened before multiplying so that a large count cannot overflow int. Four messages of 10
  // seconds with a limit of 30 end 30 seconds after the newest.
  const qint64 d = std::min<qint64>(qint64(aCount) * aSingleSeconds, aSumSeconds);
  return aNewest.IncSecond(d);
}

// ---- Tea lists --------------------------------------------------------

QDate TeaBusinessDay(const QString& aStart, const QString& aEnd, TDateTime aNow) {
  const QTime s = QTime::fromString(aStart, QStringLiteral("HH:mm:ss"));
  const QTime e = QTime::fromString(aEnd, QStringLiteral("HH:mm:ss"));
  const QDateTime now = aNow.toQDateTime();
  // A start at or after the end means the day runs past midnight. With 10:00:00 to 02:00:00, 01:30
  // still belongs to yesterday and 03:00 to today. Times that don't parse fall back to the
  // calendar date.
  if (s.isValid() && e.isValid() && s >= e) return now.time() > e ? now.date() : now.date().addDays(-1);
  return now.date();
}

QString QuotedItems(const QStringList& aItems) {
  QStringList quoted;
  // Quotes inside a value are doubled, since a single one would end the SQL literal early: O'Neil
  // becomes 'O''Neil'.
  for (const QString& i : aItems) quoted << QLatin1Char('\'') + QString(i).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
  return quoted.join(QLatin1Char(','));
}

// An empty list means no restriction, and testing for it avoids "in ()", which is not valid SQL.
// The neutral 1=1 is dropped once areas are given.
QString TeaRoomFilter(const QStringList& aFloors, const QStringList& aAreas) {
  QString filter = aFloors.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("F_FLOORAUTOID in (") + QuotedItems(aFloors) + QLatin1Char(')');
  if (!aAreas.isEmpty()) {
    const QString areas = QStringLiteral("F_ROOMAREANAME in (") + QuotedItems(aAreas) + QLatin1Char(')');
    filter = filter == u"1=1" ? areas : filter + QStringLiteral(" and ") + areas;
  }
  return filter;
}

std::vector<int> TeaListBands(const QStringList& aRooms) {
  std::vector<int> out;
  int count = 1;
  QString value;
  for (const QString& room : aRooms) {
    const QString previous = value;
    value = room.trimmed();
    // Only neighbours are compared, so rooms A, A, B, A give bands 1, 1, 2, 3. The test for an
    // empty previous value keeps the first row in band 1.
    if (value != previous && !previous.isEmpty()) ++count;
    out.push_back(count);
  }
  return out;
}

QString TeaMinutesText(int n, bool aUsedTime) {
  if (aUsedTime && n == -1) return QStringLiteral(u"无");
  // Exactly 60 stays in minutes; 61 becomes 1小时1分钟 and 120 becomes 2小时0分钟.
  if (n <= 60) return QString::number(n) + QStringLiteral(u"分钟");
  return QString::number(n / 60) + QStringLiteral(u"小时") + QString::number(n % 60) + QStringLiteral(u"分钟");
}

QString TeaTimeText(std::optional<TDateTime> aTime, int aFormat, TDateTime aNow) {
  // A missing time shows the current one, not a blank. In the format nn stands for minutes, as mm
  // is the month.
  const TDateTime t = aTime.value_or(aNow);
  return t.FormatDateTime(aFormat == 1 ? QStringLiteral("hh:nn") : QStringLiteral("mm-dd hh:nn"));
}
