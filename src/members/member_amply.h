// The member overview without its window: the period of the history, the
// background task "LoadDataSource" with its thirteen reads (a failed read
// is message 999 and the next read goes on), the balance log's computed
// columns and the jumps from a balance row to its business record.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/currency.h"

class TClientDataSet;
class TTaskContext;

namespace MemberAmply {

enum : int {
  MsgConsume = 20,
  MsgMemberByTime = 21,
  MsgSupplement = 22,
  MsgSupplementByTime = 23,
  MsgCheckOut = 24,
  MsgArrearage = 25,
  MsgCardChange = 26,
  MsgSMSFee = 27,
  MsgCaseHistory = 28,
  MsgIntegral = 29,
  MsgMoneyLog = 30,
  MsgCredit = 31,
  MsgStateLog = 32,
  MsgPickList = 40,  // not a message: the drop-down's structure
  MsgFinish = 997,
  MsgStart = 998,
  MsgFailed = 999
};

// The loaded period: "yyyy-MM-dd 00:00:00" of the start (2000-01-01 when
// unchecked) to "yyyy-MM-dd 23:59:59" of the end (today when unchecked).
struct TRange {
  QString Start, End;
};
TRange Range(bool aStartChecked, const QDate& aStart, bool aEndChecked, const QDate& aEnd, const QDate& aToday);

// The task body: 998, the reads in the window's order as packets, 999 for
// each failed read, 997 at the end.
void LoadMemberHistory(TTaskContext& aTask, const QString& aStart, const QString& aEnd, const QString& aClientID,
                       const QString& aShopID);

// The balance log's computed fields F_IN ("借"), F_OUT ("贷") and F_REMARK,
// added to the empty dataset before its packet is loaded.
void AddMoneyLogFields(TClientDataSet& aLog);
struct TBalanceMove {
  bool HasIn = false, HasOut = false;
  Currency In, Out;
  QString Remark;
};
TBalanceMove BalanceMove(Currency aOld, Currency aCur, const QString& aAction, const QString& aOldText,
                         const QString& aCurText);

// What a balance row leads to, by its trimmed action.
struct TJump {
  enum TKind { None, CardChange, Supplement, IntegralChange, UploadLog, Takings, Credit };
  TKind Kind = None;
  int Right = 0, OrRight = 0;
  QString Filter;  // the list's filter
  QDateTime From, To;
};
TJump DetailJump(const TClientDataSet& aLog);
// The camera item's caption ("" hidden), its rights, the actions of its
// filter and its action type (0: nothing happens).
struct TCamera {
  QString Caption;
  int Right = 0, OrRight = 0, ActionType = 0;
  QStringList Actions;
};
TCamera CameraOf(const QString& aAction);

// The record structure of a dataset of the cloud path (the header with
// aMsg 0, the drop-down with MsgPickList, else a history's message), as an
// empty packet: the cloud's rows
// fill the fields of these names.
QByteArray CloudStructure(int aMsg);
// An empty packet of the fields named in aFields, apart by blanks, each
// "name" (text), "name:m" (money), "name:d" (date-time) or "name:i".
QByteArray RecordStructure(const char* aFields);
// The cloud answer's array of a history, "" for those the cloud lacks (SMS
// fees, treatment history).
QString CloudArrayName(int aMsg);

// The drop-down of several members matching a search: the list's fields of
// aMatches (the server's rows or the cloud's, loaded on CloudStructure of
// MsgPickList), the card type's name looked up by F_CARDTYPEID in aCardTypes
// (the row's own name when the list lacks the type).
void PickList(TClientDataSet& aMatches, TClientDataSet* aCardTypes, TClientDataSet& oList);

// The photo file of a member: the photo folder + the stored path; a path
// that leaves the folder gives "".
QString PhotoFile(const QString& aPhotoFolder, const QString& aPhotoPath);
// The member's photo kept on the server (T_MEMBERIMAGE) written to aFile,
// its folder made; false when the server keeps none.
bool FetchPhoto(const QString& aMemberID, const QString& aFile);

}  // namespace MemberAmply
