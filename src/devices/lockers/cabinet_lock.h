// The locker-card issuer ("Reader.dll" beside the program on the shop's
// machines). Its library cannot exist here: the issuer in use comes from a
// replaceable source, and the one built in is a simulated issuer that tests
// load with a card, or take away, library included.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

// The issuer library's three calls, each on a buffer of 10 bytes and 0 on
// success: FK issues the card on the reader (8 bytes card id, then 2 bytes
// locker number), MD takes it back (the same 10 bytes), ReadID reads the
// card's id (8 bytes).
class TCabinetLockDevice {
 public:
  static constexpr int BufferSize = 10;
  virtual ~TCabinetLockDevice() = default;
  // Whether the device library could be loaded.
  virtual bool LibraryLoaded() const = 0;
  virtual int FK(unsigned char* aBuffer) = 0;
  virtual int MD(unsigned char* aBuffer) = 0;
  virtual int ReadID(unsigned char* aBuffer) = 0;
};

class TSimulatedCabinetLock : public TCabinetLockDevice {
 public:
  bool LibraryLoaded() const override { return FLibrary; }
  int FK(unsigned char* aBuffer) override;
  int MD(unsigned char* aBuffer) override;
  int ReadID(unsigned char* aBuffer) override;

  void SetLibrary(bool aPresent) { FLibrary = aPresent; }
  // A card of 16 hexadecimal digits (shorter ones are padded with leading
  // zeros) for the locker of 4 hexadecimal digits; an empty one takes the
  // card away.
  void PutCard(const QString& aCardID, const QString& aLocker = QStringLiteral("0001"));
  void TakeCard() { FCard.clear(); }
  // A reading that raises (the device answered garbage).
  void FailNextReading(const QString& aReason) { FFailure = aReason; }
  // The next aCount issues / collections fail.
  void FailNextWrites(int aCount) { FWriteFailures += aCount; }
  // Present, no card, no scripted failure.
  void Reset();
  int Readings = 0;
  // What was written, in order: "issue:" or "collect:" and the card on the
  // reader.
  QStringList Written;

 private:
  int Write(const QString& aWhat, unsigned char* aBuffer);
  // Missing until the simulated devices are connected (the device control
  // socket) or a test resets it.
  bool FLibrary = false;
  QByteArray FCard;  // 10 bytes while a card lies on the reader
  QString FFailure;
  int FWriteFailures = 0;
};

TSimulatedCabinetLock* SimulatedCabinetLock();

using TCabinetLockSource = std::function<TCabinetLockDevice*()>;
TCabinetLockSource SetCabinetLockSource(TCabinetLockSource aSource);

inline const QString CabinetLockLoadFailedText = QStringLiteral(u"加载失败,请检查Reader.dll文件是否存在!");

// The driver, made per reading: its creation raises EWexoException
// CabinetLockLoadFailedText when the library is missing.
class TCabinetLock {
 public:
  TCabinetLock();
  // The card's 16 hexadecimal digits; false and empty when the reading fails.
  bool ReadCardId(QString& aCardID);
  // "卡ID: <card>    柜号: <locker>" on success, "发卡失败" / "收卡失败" else.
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
