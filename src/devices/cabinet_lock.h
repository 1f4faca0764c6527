// The locker-card issuer ("Reader.dll" beside the program on the shop's
// machines). Its library cannot exist here: the issuer in use comes from a
// replaceable source, and the one built in is a simulated issuer that tests
// load with a card, or take away, library included.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

class TCabinetLockDevice {
 public:
  virtual ~TCabinetLockDevice() = default;
  // Whether the device library could be loaded.
  virtual bool LibraryLoaded() const = 0;
  // The id of the locker card on the reader (16 hexadecimal digits); false
  // when none lies there.
  virtual bool ReadCardId(QString& aCardID) = 0;
  // Writes the card on the reader for its locker / clears it; false with
  // the device's reason in aMessage.
  virtual bool IssuingCards(QString& aMessage) = 0;
  virtual bool CollectCards(QString& aMessage) = 0;
};

class TSimulatedCabinetLock : public TCabinetLockDevice {
 public:
  bool LibraryLoaded() const override { return FLibrary; }
  bool ReadCardId(QString& aCardID) override;
  bool IssuingCards(QString& aMessage) override;
  bool CollectCards(QString& aMessage) override;

  void SetLibrary(bool aPresent) { FLibrary = aPresent; }
  void PutCard(const QString& aCardID) { FCard = aCardID; }
  void TakeCard() { FCard.clear(); }
  // A reading that raises (the device answered garbage).
  void FailNextReading(const QString& aReason) { FFailure = aReason; }
  // The next issues / collections fail with these reasons, one each.
  void FailNextWrites(const QStringList& aReasons);
  void Reset();
  int Readings = 0;
  // What was written, in order: "issue:" or "collect:" and the card on the
  // reader (empty when none lay there).
  QStringList Written;

 private:
  bool Write(const QString& aWhat, QString& aMessage);
  bool FLibrary = true;
  QString FCard;
  QString FFailure;
  QStringList FWriteFailures;
};

TSimulatedCabinetLock* SimulatedCabinetLock();

using TCabinetLockSource = std::function<TCabinetLockDevice*()>;
TCabinetLockSource SetCabinetLockSource(TCabinetLockSource aSource);

inline const QString CabinetLockLoadFailedText = QStringLiteral(u"加载失败,请检查Reader.dll文件是否存在!");
// The simulated reader's own failure text: nothing lies on it.
inline const QString CabinetLockNoCardText = QStringLiteral(u"感应区没有卡");

// The driver, made per reading: its creation raises EWexoException
// CabinetLockLoadFailedText when the library is missing.
class TCabinetLock {
 public:
  TCabinetLock();
  bool ReadCardId(QString& aCardID);
  bool IssuingCards(QString& aMessage);
  bool CollectCards(QString& aMessage);

 private:
  TCabinetLockDevice* FDevice;
};

// The card on the shop's locker reader by CabinetLockType: 0 the
// locker-card issuer, any other type the hand-tag card dispenser. False
// when no card lies there; a failing device raises.
bool ReadLockerCardId(int aLockType, QString& aCardID);

// One locker-card reading at a time in the process: a reading holds the
// lock and marks its thread busy; a timer tick of the same thread that
// comes while the mark is set (a message box of the reading is open) gets
// no second reading.
class TLockerCardReading {
 public:
  TLockerCardReading();
  ~TLockerCardReading();
  TLockerCardReading(const TLockerCardReading&) = delete;
  TLockerCardReading& operator=(const TLockerCardReading&) = delete;
  // False when this thread is reading already; nothing is held then.
  bool Acquired() const { return FAcquired; }
  static bool Busy();

 private:
  bool FAcquired = false;
};
