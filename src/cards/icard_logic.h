// Routines of the member cards over the server: the card content of a card
// that holds only its number, built from the member record, and a
// consumption card's open orders.
#pragma once
#include <QString>
#include <QStringList>

class TICCardLogic {
 public:
  // ioItems holds the card number read; for a member the server knows,
  // true with the 19 content lines (line 2 the member's plain password).
  // Server errors pass to the caller.
  static bool OnlyIDToMeneySave(QStringList& ioItems);
};

class TICardReader;

// Reads a member card's content as the card windows do: with the content
// key of the system parameter CardPassword, else OldCardPassword; with
// IsSaveDataToICCard 2 a card that holds only its number gets its content
// from the member record. A 10- or 18-line content is completed. oToWrite:
// the content is to be written back. False with oMessage when nothing
// usable was read ("读储值卡错误,请检查!", "会员不存在,请检查!").
// oFromNumber (when given): the content came from the member record of a
// card that holds only its number, so its balance is the system's.
bool ReadMemberCardContent(TICardReader& aReader, QStringList& oLines, bool& oToWrite, QString& oMessage,
                           bool* oFromNumber = nullptr);
// A card that held only its number (oFromNumber): the operator confirms
// that the old system kept the balance the system holds for it ("yes").
bool ConfirmNumberCardBalance(const QStringList& aLines);
// The content key of a stored system parameter (CardPassword,
// OldCardPassword).
QString CardContentKey(const QString& aStored);

// True when every order of the consumption card is checked out.
bool IsExpenseCardAllCheckedOut(const QString& aCardID);
// True when the server turned the card's open orders into one checkout
// without error.
bool CheckOutExpenseCardOrders(const QString& aCardID);
