/*
 * Supplies the office windows with decisions and texts that need no widget: plain values go in,
 * and a verdict, a message, a list or an amount comes out. Two functions work on a data set
 * instead. CategoryHolds searches a clone of it, while SetUpNoticeList installs fields and
 * handlers that run later, when rows are calculated or shown. CurrentImprestMoney is the one
 * changeable value kept here, and other code reads and writes it directly.
 */
#include "admin/office_setup.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/dssm_fields.h"

#include <utility>

Currency CurrentImprestMoney;

// Expiry is tested first, so the author plays no part for an expired notice. Otherwise the two
// names must match exactly, case included.
TNoticeDeletion NoticeDeletion(bool aExpired, const QString& aAuthor, const QString& aOperator) {
  if (aExpired) return TNoticeDeletion::AtOnce;
  return aAuthor == aOperator ? TNoticeDeletion::Ask : TNoticeDeletion::Refuse;
}

QString NoticeDeleteQuestion(const QString& aTitle) {
  return QStringLiteral(u"此公告还没过期！\n您真的要删除【") + aTitle + QStringLiteral(u"】公告吗？");
}

QString NoticeDeleteRefusal(const QString& aTitle) {
  return QStringLiteral(u"公告：【") + aTitle + QStringLiteral(u"】还没有过期！\n需要发布人本人才能删除");
}

QString NoticeExpiredPublishText(const QString& aTitle) {
  return QStringLiteral(u"公告【") + aTitle +
         QStringLiteral(u"】结束时间已过期！\n想继续发布！请把结束时间修改成有效日期再发布！\n或者请检查您的系统时间是否有效");
}

// The position in this list is the stored kind, so reordering the texts would relabel existing
// schemes.
const QStringList& RemindKindTexts() {
  static const QStringList texts{QStringLiteral(u"茶水提醒"), QStringLiteral(u"打扫提醒"), QStringLiteral(u"催单提醒")};
  return texts;
}

// The range check must precede at(), which may not be given an index outside the list: 2 gives
// "催单提醒", 3 and -1 give an empty string.
QString RemindKindText(int aType) { return aType >= 0 && aType < RemindKindTexts().size() ? RemindKindTexts().at(aType) : QString(); }

QString QuotedRoomList(const QStringList& aIds) {
  QStringList quoted;
  for (const QString& id : aIds) quoted << u'\'' + id + u'\'';
  return quoted.join(u',');
}

// Reverses QuotedRoomList but also takes unquoted ids: "'3', 5,''" gives 3 and 5, because blanks
// are trimmed and an empty pair of quotes is dropped.
QStringList RoomListIds(const QString& aList) {
  QStringList ids;
  for (QString item : aList.split(u',', Qt::SkipEmptyParts)) {
    item = item.trimmed();
    if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\'')) item = item.mid(1, item.size() - 2);
    if (!item.isEmpty()) ids << item;
  }
  return ids;
}

bool CategoryHolds(TClientDataSet* aEntries, const QString& aKeyField, const QString& aTypeID, const QString& aKey) {
  if (!aEntries->Active()) return false;
  TClientDataSet all;
  // Walking a clone leaves the caller's current row where it is.
  all.CloneCursor(aEntries, true);
  // With the filter on, an entry hidden from the list would be missed and could be added twice.
  all.SetFiltered(false);
  for (all.First(); !all.Eof(); all.Next())
    if (all.FieldByName(QStringLiteral("F_TYPEID"))->AsString() == aTypeID && all.FieldByName(aKeyField)->AsString() == aKey)
      return true;
  return false;
}

Currency SignedAccountAmount(Currency aTyped, const QString& aKind) { return aKind == ExpenseKind ? -aTyped : aTyped; }

// Times are cut off first, so only calendar dates count. 300 from 1 to 3 March gives 2 days
// between and 300 / 3 = 100; equal dates divide by 1.
Currency DailyAccountAmount(Currency aAmount, const TDateTime& aStart, const TDateTime& aEnd) {
  const int64_t days = TDateTime::DaysBetween(aStart.DatePart(), aEnd.DatePart());
  return aAmount / int64_t(days + 1);
}

void AccountListPeriod(QString& aStart, QString& aEnd) {
  aStart = aStart.trimmed();
  aEnd = aEnd.trimmed();
  if (aStart.isEmpty()) aStart = QStringLiteral("1900-01-01 00:00:00");
  if (aEnd.isEmpty()) aEnd = QStringLiteral("3000-01-01 00:00:00");
  TDateTime s, e;
  // Slashes become dashes only in these copies, so the caller keeps its own spelling. If either
  // end does not parse, nothing is swapped.
  const QString sn = QString(aStart).replace(u'/', u'-'), en = QString(aEnd).replace(u'/', u'-');
  if (TDateTime::TryStrToDateTime(sn, &s) && TDateTime::TryStrToDateTime(en, &e) && s.value() > e.value()) std::swap(aStart, aEnd);
}

// Both kinds of slash count as separators: "a\b/c.txt" gives "c.txt". A name ending in a slash,
// "." or ".." gives an empty string, which the caller must handle.
QString PlainFileName(const QString& aStoredName) {
  QString name = aStoredName;
  name.replace(u'\\', u'/');
  name = name.mid(name.lastIndexOf(u'/') + 1);
  if (name == QStringLiteral("..") || name == QStringLiteral(".")) name.clear();
  return name;
}

void SetUpNoticeList(TClientDataSet& aList) {
  AddDataFields(&aList, "F_ISSHOW:i;F_TYPE:i");
  TField* shown = aList.FieldByName(QStringLiteral("F_ISSHOW"));
  TField* type = aList.FieldByName(QStringLiteral("F_TYPE"));
  shown->SetDisplayLabel(QStringLiteral(u"已发布"));
  type->SetDisplayLabel(QStringLiteral(u"公告类别"));
  aList.AddField(QStringLiteral("F_STATE"), ftWideString, 0, fkCalculated)
      ->SetDisplayLabel(QStringLiteral("F_STATE"));
  aList.OnCalcFields = [](TClientDataSet* aData) {
    TField* state = aData->FindField(QStringLiteral("F_STATE"));
    if (!state) return;
    const TField* end = aData->FindField(QStringLiteral("F_ENDTIME"));
    // The null test comes before the date is read, so a missing end is not taken for a very early
    // one.
    const bool expired = end && !end->IsNull() && end->AsDateTime() < TDateTime::Now();
    state->SetAsString(expired ? QStringLiteral(u"已过期") : QStringLiteral(u"正常"));
  };
  shown->OnGetText = [](TField* aSender, QString& aText, bool) {
    aText = FieldIsOne(aSender) ? QStringLiteral(u"是") : QStringLiteral(u"否");
  };
  type->OnGetText = [](TField* aSender, QString& aText, bool) {
    aText.clear();
    // A null would otherwise read as 0 and show as "客户广告".
    if (aSender->IsNull()) return;
    switch (aSender->AsInteger()) {
      case 1:
        aText = QStringLiteral(u"店内通知");
        break;
      case 0:
        aText = QStringLiteral(u"客户广告");
        break;
      case 2:
        aText = QStringLiteral(u"前台通知");
        break;
      default:
        break;
    }
  };
}
