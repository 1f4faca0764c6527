/*
 * Turns one row of the room snapshot or hand-tag list into the finished look of a tile, without
 * painting anything. ReadTileRow copies the columns as text, and BuildTileFace derives the tile
 * state from the line counts, then picks colour, texts and counters from that state, the settings
 * and the context. Later steps in BuildTileFace deliberately override earlier ones, so their order
 * decides which mark wins. It keeps no state between calls: the same row, settings and context
 * give an equal face.
 */
#include "roomboard/room_tile.h"

#include <QDateTime>

#include "foundation/shared/shared_routines.h"
#include "foundation/board_fields.h"
#include "roomboard/consume_state.h"

using namespace BoardFields;

namespace {

// Reads whole numbers first and then decimals, cutting the fraction: "3" and " 3.7 " both give 3.
// Empty or non-numeric text gives 0, so callers can't tell it from a stored zero.
int ToInt(const QString& t) {
  bool ok = false;
  const int v = t.trimmed().toInt(&ok);
  if (ok) return v;
  const double d = t.trimmed().toDouble(&ok);
  return ok ? int(d) : 0;
}

bool IsOne(const QString& t) { return ToInt(t) == 1; }

// Without a start time the result is 0, which leaves the stored minutes unadjusted.
int MinutesSince(std::optional<TDateTime> from, TDateTime now) { return from ? DiffMinutes(*from, now, 0) : 0; }

QFont TilePixelFont(const QString& family, int px, bool bold) {
  QFont f(family);
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

}  // namespace

// The returned values follow the member order of TTileFonts: Number, Guest, State, Join, Counter.
// Free tiles use grey for plain text, as white would vanish on their white default background.
TTileFonts DefaultTileFonts(TTileFontSet set) {
  const bool free = set == TTileFontSet::Free;
  const QColor plain = free ? QColor(128, 128, 128) : QColor(255, 255, 255);
  QColor state(128, 128, 128);
  switch (set) {
    case TTileFontSet::CheckIn: state = QColor(0, 255, 0); break;
    case TTileFontSet::Do: state = QColor(255, 255, 255); break;
    case TTileFontSet::Checkout: state = QColor(128, 0, 0); break;
    case TTileFontSet::Finish: state = QColor(0, 0, 255); break;
    case TTileFontSet::Free: break;
  }
  return {{TilePixelFont(QStringLiteral("Arial"), 24, true), plain},
          {TilePixelFont(QStringLiteral("Arial"), 13, false), plain},
          {TilePixelFont(QStringLiteral("LiSu"), 19, true), state},
          {TilePixelFont(QStringLiteral("Arial"), 19, false), QColor(0, 0, 255)},
          {TilePixelFont(QStringLiteral("Arial"), 19, false), QColor(255, 255, 0)}};
}

TTileFont DefaultNamedFont() { return {TilePixelFont(QStringLiteral("SimSun"), 11, true), QColor(128, 0, 128)}; }

TTileRow ReadTileRow(TTileKind kind, const TClientDataSet* ds) {
  auto t = [&](const char* name) { return Text(ds, QString::fromLatin1(name)); };
  TTileRow r;
  r.ShowID = kind == TTileKind::Room ? t("F_ROOMSHOWID") : t("F_SHOWID");
  r.ID = kind == TTileKind::Room ? t("F_ROOMID") : t("F_ID");
  r.State = t("F_State");
  r.CheckIn = t("F_CheckIn");
  r.NoDoAmount = t("F_NODOAMOUNT");
  r.OverAmount = t("F_OVERAMOUNT");
  r.IsPriorCheckout = t("F_ISPRIORCHECKOUT");
  r.TeaBillStr = t("F_TEABILLSTR");
  r.DepurateStr = t("F_DEPURATESTR");
  r.StatePlus = t("F_StatePlus");
  r.JoinID = t("F_JOINID");
  r.Amount = t("F_AMOUNT");
  r.Remark = t("F_Remark");
  r.RoomTypeName = t("F_ROOMTYPENAME");
  r.DestineInfo = t("F_DESTINEINFO");
  r.IsRemindStop = t("F_ISREMINDSTOP");
  r.IsAudioMuting = t("F_ISAUDIOMUTING");
  r.WaitNamedID = t("F_WAITNAMEDID");
  r.WorkerStr = t("F_WORKERSTR");
  r.WorkerVancacyStr = t("F_WorkerVancacyStr");
  r.RoomAwokeTime = t("F_RoomAwokeTime");
  r.NoDoTime = t("F_NODOTIME");
  r.EndDateTime = t("F_ENDDATETIME");
  r.CheckoutMinutes = t("F_CHECKOUTMINUTES");
  r.Vacancy = t("F_VANCACY");
  r.PrepayState = t("F_PREPAYSTATE");
  r.Awoke = t("F_Awoke");
  r.Activated = t("F_ACTIVATED");
  return r;
}

// An unknown or empty state counts as free. TileFontSet tests the same words, so a new state must
// be added to both or its colour and fonts will disagree.
QColor TileStateColor(const QString& s, const TTileSettings& st) {
  if (s == u"使用中" || s == u"占用") return st.RoomCheckInColor;
  if (s == u"已结账") return st.RoomCheckoutColor;
  if (s == u"未点单") return st.RoomDoColor;
  if (s == u"已完成") return st.RoomFinishColor;
  return st.RoomFreeColor;
}

TTileFontSet TileFontSet(const QString& s) {
  if (s == u"使用中" || s == u"占用") return TTileFontSet::CheckIn;
  if (s == u"已结账") return TTileFontSet::Checkout;
  if (s == u"未点单") return TTileFontSet::Do;
  if (s == u"已完成") return TTileFontSet::Finish;
  return TTileFontSet::Free;
}

TTileFace BuildTileFace(TTileKind kind, const TTileRow& r, const TTileSettings& st, const TTileContext& c) {
  const bool room = kind == TTileKind::Room;
  TTileFace f;
  f.Number = r.ShowID;
  QString s = r.State;
  // A stored "已完成" is worked out again from the counts on the plain board, but taken as it stands
  // on the filter board.
  const bool busy = s == u"使用中" || s == u"未点单" || s == u"占用" || (!c.FilterBoard && s == u"已完成");
  if (busy) {
    const int checkIn = ToInt(r.CheckIn);
    // CheckIn 0 or an open NoDoAmount wins over the finished test: CheckIn 3, NoDoAmount 1,
    // OverAmount 3 gives "未点单". CheckIn 2, NoDoAmount 0, OverAmount 2 gives "已完成". With CheckIn 3,
    // NoDoAmount 0, OverAmount 1 the stored state stays and the line reads CheckInCaption.
    if (checkIn == 0 || ToInt(r.NoDoAmount) > 0) {
      s = QStringLiteral("未点单");
      f.StateLine = st.DoCaption;
    } else if (ToInt(r.OverAmount) == checkIn) {
      s = QStringLiteral("已完成");
      f.StateLine = st.FinishCaption;
    } else {
      f.StateLine = st.CheckInCaption;
    }
    // Replaces the words only; state, fonts and colour stay as derived above.
    if (IsOne(r.IsPriorCheckout)) f.StateLine = QStringLiteral("预结账");
    if (room)
      f.Extra = r.TeaBillStr;
    else if (!r.TeaBillStr.isEmpty())
      f.Extra = QStringLiteral("(送:") + r.TeaBillStr + QLatin1Char(')');
  } else if (s == u"已结账") {
    if (room) f.Extra = r.DepurateStr;
    f.StateLine = st.CheckoutCaption;
  } else if (c.FilterBoard && s == u"已完成") {
    f.StateLine = IsOne(r.IsPriorCheckout) ? QStringLiteral("预结账") : st.FinishCaption;
  } else {
    if (room) f.Extra = r.DepurateStr;
    f.StateLine = st.FreeCaption;
  }
  f.State = s;
  f.Fonts = TileFontSet(s);
  f.Join = r.JoinID;
  f.Mute = room && IsOne(r.IsAudioMuting);

  // The test for an empty group keeps tiles without a group from matching each other and all
  // looking selected.
  const bool selected = c.Selected || (!c.SelectJoinID.isEmpty() && c.SelectJoinID == f.Join);
  if (c.CallBlink)
    f.Background = c.CallColor;
  else if (selected)
    f.Background = st.RoomSelectColor;
  else
    f.Background = TileStateColor(s, st);
  // StatePlus takes over the state line on both boards. Its colour beats call and selection on the
  // plain board, but on the filter board it shows only on a free tile that is neither selected nor
  // blinking.
  if (room && !r.StatePlus.isEmpty()) {
    f.StateLine = r.StatePlus;
    if (!c.FilterBoard || (s == u"空闲" && !selected && !c.CallBlink)) f.Background = st.RoomStatePlusColor;
  }
  // Set after the colours above, so a booked free room is pale green even when selected or
  // blinking.
  if (room && s == u"空闲" && !r.DestineInfo.isEmpty()) f.Background = QColor(154, 255, 154);
  // The call text comes after StatePlus and therefore replaces it for the blink.
  if (c.CallBlink && c.CallText) {
    f.StateLine = *c.CallText;
    f.StateLineInFreeFont = true;
  }
  if (!room) {
    // With ActivateOn off each hand tag counts as activated. Otherwise the column must hold
    // exactly "1"; "1.0" would not do, unlike the IsOne fields.
    f.Activated = !c.ActivateOn || r.Activated == u"1";
    if (c.FilterBoard && !f.Activated && !selected) f.Background = QColor(128, 128, 128);
  }

  if (room) {
    f.Guests = r.Amount;
    if (c.FilterBoard && !r.Remark.isEmpty()) f.Guests += QLatin1Char(' ') + r.Remark;
    if (st.ShowRoomType && !r.RoomTypeName.isEmpty()) f.RoomType = r.RoomTypeName.left(1);
    if (!r.DestineInfo.isEmpty()) f.Destine = r.DestineInfo + QStringLiteral("约");
    if (IsOne(r.IsRemindStop)) f.Stop = QStringLiteral("停");
    if (st.ShowPrepayState) {
      const int p = ToInt(r.PrepayState);
      // 1 gives picture 1, 2 and 3 give picture 2, and other values, including empty text, give
      // none.
      f.PrepayPicture = p == 1 ? 1 : (p == 2 || p == 3 ? 2 : 0);
    }
  }
  f.Named = CleanWaitNamedID(r.WaitNamedID);

  // The minute counter.
  const int sinceSnapshot = MinutesSince(c.SnapshotTime, c.Now);
  if (s == u"使用中" || s == u"占用") {
    if (room) {
      if (!r.RoomAwokeTime.isEmpty()) {
        // The stored minutes count down only when WorkerStr is filled, has no "@" and
        // WorkerVancacyStr is empty. A RoomAwokeTime of 30 with a snapshot 4 minutes old shows 26,
        // and 3 would show -1; otherwise the stored text is shown unchanged.
        const bool running = !r.WorkerStr.contains(QLatin1Char('@')) && !r.WorkerStr.isEmpty() &&
                             r.WorkerVancacyStr.isEmpty();
        f.Counter = running ? QString::number(ToInt(r.RoomAwokeTime) - sinceSnapshot) : r.RoomAwokeTime;
      }
    } else if (c.UseReceiveTime) {
      f.Counter = c.ElapsedText;
      f.CounterAtLeft5 = true;
    } else {
      f.Counter = r.Awoke;
    }
  } else if (s == u"未点单" && !r.NoDoTime.isEmpty()) {
    // Waiting time counts up instead: NoDoTime 10 and a snapshot 4 minutes old show 14.
    f.Counter = QString::number(ToInt(r.NoDoTime) + sinceSnapshot);
  } else if (s == u"已完成" && room && !r.EndDateTime.isEmpty()) {
    // Measured from the end time to c.Now, so the snapshot's age plays no part. A text in another
    // format leaves the counter empty.
    const QDateTime end = QDateTime::fromString(r.EndDateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (end.isValid()) f.Counter = QString::number(DiffMinutes(TDateTime::fromQDateTime(end), c.Now, 0));
  } else if (c.FilterBoard && s == u"已结账" && room && !r.CheckoutMinutes.isEmpty()) {
    f.Counter = QStringLiteral("脏:") + r.CheckoutMinutes;
  }

  if (st.ShowVacancy) {
    // Rooms show the stored text; hand tags show a number above zero, so "2" becomes "缺2" and "0"
    // shows nothing.
    if (room && !r.Vacancy.isEmpty())
      f.Vacancy = r.Vacancy;
    else if (!room && ToInt(r.Vacancy) > 0)
      f.Vacancy = QStringLiteral("缺") + QString::number(ToInt(r.Vacancy));
  }
  if (!room && c.Locked) f.Lock = QStringLiteral("锁");
  return f;
}
