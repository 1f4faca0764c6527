// TICardContent: the member content a card carries in card mode, 19 text
// lines joined by CR (no line end after the last): 0 card number (the
// member id), 1 name, 2 plain password, 3/4/5 goods, service and overall
// rebate, 6 balance, 7/8/9 last consumption time, shop and amount, 10 the
// member's shop, 11 goods rebate 1, 12/13/14 service rebates 1 to 3,
// 15/16/17 last recharge time, shop and amount, 18 points.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TClientDataSet;

namespace TICardContent {

constexpr int LineCount = 19;
// The enciphered content's limit (the free area of a 4442 card) and the
// content key's.
constexpr int MaxBytes = 224;
constexpr int MaxKeyBytes = 8;

QStringList Split(const QString& aContent);
QString Join(const QStringList& aLines);
// Fewer than 10 lines: unreadable.
bool IsReadable(const QStringList& aLines);
// A 10-line content gets lines 10 to 17 (empty, four "100", two empty,
// "0"), an 18-line one line 18 "0"; answers true when lines were added
// (the content is then to be written back).
bool Complete(QStringList& ioLines);
// The content of a card that holds only its number.
QStringList NumberOnly(const QString& aCardID);
// A new card's content for a member row at aClient's cursor (the table's
// defaults where a field is missing or empty); line 2 is aPlainPassword.
QStringList ForMember(const TClientDataSet& aClient, const QString& aPlainPassword);

// The length record: the 4 ASCII digits of L + 1000; reading counts every
// non-digit byte as "1". Answers L.
QByteArray LengthRecord(int aLength);
int ReadLengthRecord(const QByteArray& a4);
// The Mifare blocks of a content of aLength bytes: from block 4 on, the
// sector trailers skipped.
std::vector<int> ContentBlocks(int aLength);
// The content key: the first 8 bytes (GBK) of the key text, zero-padded.
QByteArray CipherKey(const QString& aKeyText);

}  // namespace TICardContent
