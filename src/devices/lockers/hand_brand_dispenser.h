// The hand-tag card dispenser: issues the locker cards of hand tags, alone
// or bound to a cabinet box, and collects them. Six routines wrap the
// dispenser library's six entries (TRF003Library); their messages are for
// the caller to show, except the missing library and a device that cannot
// be opened, which they show themselves. No dispenser library exists on
// this platform: "System.ini" [RF003] Simulated 1 (or a test's source)
// puts the simulated dispenser behind the interface, otherwise the library
// is reported missing.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// The library's entries (RF003Reader.dll), with their result codes.
class TRF003Library {
 public:
  virtual ~TRF003Library() = default;
  virtual int OpenReader(int aMode) = 0;                        // 1 and more: ready
  virtual int ReadRFID(QByteArray& oRFID, int aMode) = 0;       // 4 bytes; 0: read
  virtual int SetCard(const QByteArray& aRFID, int aMode) = 0;  // 0: issued
  virtual int SetCardWithBoxID(const QByteArray& aRFID, const QByteArray& aBox, QByteArray& oResult) = 0;
  virtual int ClearCard(const QByteArray& aRFID, int aMode) = 0;                       // 0: collected
  virtual int MakeQrCode(int aMode, const QByteArray& aBox, QByteArray& oResult) = 0;  // 22: made
};

// Set once the device was opened; cleared only by a failed opening.
extern bool DispenserReady;

// The simulated dispenser: one card (4 bytes, given as 8 hexadecimal
// digits) or none lies in it; scripted result codes fail the next issues
// and collections.
class TSimulatedHandBrandDispenser : public TRF003Library {
 public:
  int OpenReader(int aMode) override;
  int ReadRFID(QByteArray& oRFID, int aMode) override;
  int SetCard(const QByteArray& aRFID, int aMode) override;
  int SetCardWithBoxID(const QByteArray& aRFID, const QByteArray& aBox, QByteArray& oResult) override;
  int ClearCard(const QByteArray& aRFID, int aMode) override;
  int MakeQrCode(int aMode, const QByteArray& aBox, QByteArray& oResult) override;

  // The card lying in the dispenser (empty: none).
  void PutCard(const QString& aCardID);
  // The next issues and collections answer these codes, one each.
  void FailNextIssues(const QList<int>& aCodes);
  // The opening answers this (1: ready).
  int OpenResult = 1;
  void Reset();

  // What was issued (card id, or card id + "@" + the box bytes as four
  // hexadecimal digits), in order, and how many issues and collections
  // reached the device.
  QStringList Issued;
  int Tries = 0;
  QStringList Collected;

 private:
  int Take(const QByteArray& aRFID, QStringList& aList, const QString& aWhat);
  QByteArray FCard, FLastCollected;
  std::deque<int> FFailures;
};

TSimulatedHandBrandDispenser* SimulatedHandBrandDispenser();

// The library in use: the installed source's, else the simulated one when
// the setting asks for it, else none (missing). Installing an empty source
// goes back to the setting; answers the source it replaced.
using TRF003LibrarySource = std::function<TRF003Library*()>;
TRF003LibrarySource SetRF003LibrarySource(TRF003LibrarySource aSource);
TRF003Library* RF003Library();

bool RF003OpenReader();
// Empty when no card could be read.
void RF003ReadCardID(QString& aCardID);
bool RF003SetCard(const QString& aCardID, QString& aMessage);
bool RF003SetCardWithBoxID(const QString& aCardID, const QString& aBoxID, QString& aMessage);
// An empty aCardID accepts any card.
bool RF003ClearCard(const QString& aCardID, QString& aMessage);
bool RF003ClearCardAndMakeQrCode(const QString& aCardID, const QString& aBoxID, QString& aMessage,
                                 QString& aQrCode);

// The box bytes of a box number ("12" gives 00 12); false for a number that
// is not hexadecimal.
bool DispenserBoxBytes(const QString& aBoxID, QByteArray& oBytes);
// The QR code text the simulated dispenser makes for a box and card.
QString SimulatedBoxQrCode(const QByteArray& aBox, const QByteArray& aRFID);

inline const QString DispenserLibraryFile = QStringLiteral("RF003Reader.dll");
// A box number that is not hexadecimal.
inline const QString DispenserBoxIDText = QStringLiteral(u"柜号格式错误");
