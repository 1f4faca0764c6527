// Simulated member cards and the simulated reader libraries that work on
// them, as the real cards behave: a contactless 1 KB card of 16 sectors of
// 4 blocks whose trailers hold key A, the access bytes and key B, read and
// written only in the sector last authenticated; a 256-byte contact card
// with a 3-byte security code and an error counter that counts down on a
// wrong code, is reset by a right one and locks the card at 0; magnetic
// tracks 1 to 3. One card, or none, lies on the reader; a card may live in
// memory only or in a file of its own, written back after every change.
// Every library call is appended to the reader's trace.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "cards/card_libraries.h"

struct TSimulatedCard {
  enum TKind { Mifare, Contact4442, Magnetic };
  TKind Kind = Mifare;
  quint32 Serial = 0;
  QByteArray Memory;        // 1024 bytes (Mifare) or 256 (4442)
  QByteArray SecurityCode;  // 4442: 3 bytes
  int ErrorCounter = 3;     // 4442: wrong codes left
  std::array<QByteArray, 3> Tracks;
  QString FileName;  // empty: in memory only

  // Blank cards as they come from the factory: every trailer with the
  // transport key as key A and B (and the access bytes FF 07 80 69), a
  // 4442 card with the code FF FF FF and the data bytes 0xFF.
  static std::shared_ptr<TSimulatedCard> BlankMifare(quint32 aSerial);
  static std::shared_ptr<TSimulatedCard> BlankContact();
  static std::shared_ptr<TSimulatedCard> BlankMagnetic();

  // Mifare: the 16 bytes of a block, and writes of one.
  QByteArray Block(int aBlock) const { return Memory.mid(aBlock * 16, 16); }
  void SetBlock(int aBlock, const QByteArray& a16);
  // Mifare: every trailer with these keys (6 bytes each).
  void SetAllKeys(const QByteArray& aKeyA, const QByteArray& aKeyB);

  // The card as a text file and back; false when the file cannot be read
  // or holds no card.
  bool Save() const;
  static std::shared_ptr<TSimulatedCard> Load(const QString& aFileName);
};

class TSimulatedCardReader {
 public:
  // Puts the card on the reader (null: takes it off).
  void PutCard(std::shared_ptr<TSimulatedCard> aCard);
  // Puts the card of the file on the reader; false (nothing on it) when the
  // file holds no card.
  bool PutCardFile(const QString& aFileName);
  TSimulatedCard* Card() const { return FCard.get(); }
  std::shared_ptr<TSimulatedCard> SharedCard() const { return FCard; }
  // The card is taken off after this many more successful writes to it
  // (the operator pulls it away in the middle); -1: never.
  void TakeCardAfterWrites(int aWrites) { FWritesLeft = aWrites; }
  // Takes the card, clears the trace and the interruption.
  void Reset();

  QStringList Trace;

  // ---- what the simulated libraries use ----
  void Call(const QString& aText) { Trace << aText; }
  // Mifare: authenticates the sector with key A or B; 0 or a failure code.
  int Authenticate(int aSector, bool aKeyB, const QByteArray& aKey);
  int ReadBlock(int aBlock, QByteArray& oData);
  int WriteBlock(int aBlock, const QByteArray& aData);
  int AuthSector() const { return FAuthSector; }
  // After every change of the card.
  void Changed();
  bool HasCard(TSimulatedCard::TKind aKind) const { return FCard && FCard->Kind == aKind; }
  // 4442: the code presented last was right.
  bool ContactUnlocked = false;

 private:
  std::shared_ptr<TSimulatedCard> FCard;
  int FAuthSector = -1;
  int FWritesLeft = -1;
};

TSimulatedCardReader& SimulatedCardReader();

// The simulated libraries over SimulatedCardReader().
TCardLibraries SimulatedCardLibraries();

// Failure codes of the simulated libraries.
namespace SimulatedCardCode {
constexpr int NoCard = 1;
constexpr int NotAuthenticated = 2;
constexpr int WrongKey = 4;
constexpr int Locked = 5;
constexpr int BadArgument = 6;
}  // namespace SimulatedCardCode
