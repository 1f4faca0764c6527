// The rules of the office lists that need no window: a notice's expiry and
// who may delete it, the notice saves' failure test, and the reminder
// schemes' room lists. Widget free: office_forms.h is thin above.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/currency.h"
#include "platform/date_time.h"

inline const QString NoticeUnchangedText = QStringLiteral(u"内容没有改变无需保存");
inline const QString NoticeDeleteFailedText = QStringLiteral(u"删除失败请检查！");
inline const QString NoticePublishFailedText = QStringLiteral(u"发布失败！，请检查！");

// A notice has expired once its end has come.
inline bool NoticeExpired(const TDateTime& aEnd, const TDateTime& aNow) { return aNow.value() >= aEnd.value(); }

// What "删除(&D)" does with a notice: an expired one goes at once, a valid
// one of the operator's own after a question, another's valid one is
// refused.
enum class TNoticeDeletion { AtOnce, Ask, Refuse };
TNoticeDeletion NoticeDeletion(bool aExpired, const QString& aAuthor, const QString& aOperator);
QString NoticeDeleteQuestion(const QString& aTitle);
QString NoticeDeleteRefusal(const QString& aTitle);
QString NoticeExpiredPublishText(const QString& aTitle);

// The notices' saves fail on an error count above 0 and on -1.
inline bool NoticeSaveFailed(int aErrorCount) { return aErrorCount > 0 || aErrorCount == -1; }

// The reminder kinds by F_TYPE; an unknown kind shows nothing.
const QStringList& RemindKindTexts();
QString RemindKindText(int aType);
// F_ROOMID of the checked rooms: each id in single quotes, joined by ",".
QString QuotedRoomList(const QStringList& aIds);
// The ids of a stored F_ROOMID, in its order.
QStringList RoomListIds(const QString& aList);

class TClientDataSet;
// Whether the category aTypeID already lists aKey in aKeyField (every row
// of the dataset, whatever its filter).
bool CategoryHolds(TClientDataSet* aEntries, const QString& aKeyField, const QString& aTypeID, const QString& aKey);

// The notice list's fields (cdsNotice): F_ISSHOW (已发布) shows "是" for 1,
// else "否"; F_TYPE (公告类别) 1 "店内通知", 0 "客户广告", 2 "前台通知",
// else nothing; the calculated F_STATE is "已过期" once F_ENDTIME has
// passed, else "正常" (a notice without an end never expires). Persistent,
// so that they stay whatever packet is set.
void SetUpNoticeList(TClientDataSet& aList);

// The current operator's petty cash of the business day, 0 when none; set
// by the petty-cash window, read by the shift hand-over report.
extern Currency CurrentImprestMoney;

// An entry of the income and expense book: an expense ("支出") is stored
// negative; an entry over several days carries the amount per day, over
// the whole days between the two dates + 1 (either order).
inline const QString ExpenseKind = QStringLiteral(u"支出");
Currency SignedAccountAmount(Currency aTyped, const QString& aKind);
Currency DailyAccountAmount(Currency aAmount, const TDateTime& aStart, const TDateTime& aEnd);
// The list's period: empty ends are open, a reversed period is swapped.
void AccountListPeriod(QString& aStart, QString& aEnd);

// The file store's size limit: the size in whole kilobytes (the rest
// dropped) may reach aLimitKB (FileManageSize).
inline bool FileWithinLimit(qint64 aBytes, qint64 aLimitKB) { return aBytes / 1024 <= aLimitKB; }
// The name a stored file is proposed under: its plain file name only.
QString PlainFileName(const QString& aStoredName);
