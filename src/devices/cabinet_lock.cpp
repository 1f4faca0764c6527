/*
 * Gives access to the locker-card issuer through a replaceable source, with a scriptable simulated
 * issuer as the default. ReadLockerCardId picks the device by lock type and reduces its answer to
 * whether a card id was obtained. TLockerCardReading serialises readings with one process-wide
 * mutex plus a per-thread mark, which lets a nested reading on the same thread be turned away
 * instead of blocking.
 */
#include "devices/cabinet_lock.h"

#include "devices/hand_brand_dispenser.h"
#include "foundation/wexo_errors.h"

namespace {

TCabinetLockSource& Source() {
  static TCabinetLockSource source;
  return source;
}

std::mutex& ReadingLock() {
  static std::mutex lock;
  return lock;
}

thread_local bool ThreadReading = false;

}  // namespace

bool TSimulatedCabinetLock::ReadCardId(QString& aCardID) {
  ++Readings;
  if (!FFailure.isEmpty()) {
    // The reason is copied and cleared before the throw, so a scripted failure hits one reading
    // and the next one works normally.
    const QString reason = FFailure;
    FFailure.clear();
    throw EWexoException(reason);
  }
  if (FCard.isEmpty()) return false;
  aCardID = FCard;
  return true;
}

void TSimulatedCabinetLock::FailNextWrites(const QStringList& aReasons) { FWriteFailures << aReasons; }

// A scripted failure first; a write needs a card on the reader.
bool TSimulatedCabinetLock::Write(const QString& aWhat, QString& aMessage) {
  if (!FWriteFailures.isEmpty()) {
    aMessage = FWriteFailures.takeFirst();
    return false;
  }
  if (FCard.isEmpty()) {
    aMessage = CabinetLockNoCardText;
    return false;
  }
  aMessage.clear();
  Written << aWhat + FCard;
  return true;
}

bool TSimulatedCabinetLock::IssuingCards(QString& aMessage) { return Write(QStringLiteral("issue:"), aMessage); }

bool TSimulatedCabinetLock::CollectCards(QString& aMessage) { return Write(QStringLiteral("collect:"), aMessage); }

void TSimulatedCabinetLock::Reset() {
  FLibrary = true;
  FCard.clear();
  FFailure.clear();
  FWriteFailures.clear();
  Readings = 0;
  Written.clear();
}

TSimulatedCabinetLock* SimulatedCabinetLock() {
  static TSimulatedCabinetLock lock;
  return &lock;
}

TCabinetLockSource SetCabinetLockSource(TCabinetLockSource aSource) {
  // The previous source is handed back so that the caller can restore it later.
  TCabinetLockSource old = std::move(Source());
  Source() = std::move(aSource);
  return old;
}

// An empty source selects the simulated issuer. A source that returns nullptr is treated like a
// library that did not load.
TCabinetLock::TCabinetLock() : FDevice(Source() ? Source()() : SimulatedCabinetLock()) {
  if (!FDevice || !FDevice->LibraryLoaded()) throw EWexoException(CabinetLockLoadFailedText);
}

bool TCabinetLock::ReadCardId(QString& aCardID) { return FDevice->ReadCardId(aCardID); }
bool TCabinetLock::IssuingCards(QString& aMessage) { return FDevice->IssuingCards(aMessage); }
bool TCabinetLock::CollectCards(QString& aMessage) { return FDevice->CollectCards(aMessage); }

bool ReadLockerCardId(int aLockType, QString& aCardID) {
  aCardID.clear();
  if (aLockType == 0) {
    TCabinetLock lock;
    // Drops anything the device may have written to the id before answering false, since the
    // result below is judged by the id alone.
    if (!lock.ReadCardId(aCardID)) aCardID.clear();
  } else {
    RF003ReadCardID(aCardID);
  }
  return !aCardID.isEmpty();
}

TLockerCardReading::TLockerCardReading() {
  // The mutex is not recursive, so locking it again on the same thread must be avoided. The nested
  // object stays unacquired and its destructor then releases nothing; another thread waits at the
  // lock instead.
  if (ThreadReading) return;
  ReadingLock().lock();
  ThreadReading = true;
  FAcquired = true;
}

// Must run on the thread that constructed the object, because both the mutex and the mark belong
// to that thread.
TLockerCardReading::~TLockerCardReading() {
  if (!FAcquired) return;
  ThreadReading = false;
  ReadingLock().unlock();
}

// Tells about the calling thread alone; a reading on another thread does not show here.
bool TLockerCardReading::Busy() { return ThreadReading; }
