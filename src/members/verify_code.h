// The SMS verification code of a member operation: issued, expiring and
// checked; the plain code is never kept. The windows that send it and ask
// for it are above (the admin's verify-code dialog, the card payment).
#pragma once
#include <QString>
#include <functional>

#include "platform/date_time.h"

struct TCVCode {
  QString Telephone;
  QString ID;
  QString VCode;       // the code enciphered
  QString EncryedStr;  // id + telephone + extra, enciphered
  TDateTime DateTime;

  void Clear();
  void Init(const QString& aTelephone, const QString& aID, const QString& aExtra);
  void NewCode(QString& oCode);
  bool IsValid() const;
  // An entry (enciphered) for member aID; on success oMessage is the extra
  // text of Init, else the refusal.
  bool Verify(const QString& aID, const QString& aEncipheredEntry, QString& oMessage);

  // The GUID text the code is drawn from and the clock; tests replace them.
  static void SetGuidSource(std::function<QString()> aSource);
  static void SetClock(std::function<TDateTime()> aClock);
  static TDateTime Now();
};

// The code of a GUID text: its first five digits (all when fewer); empty
// when it has none.
QString DigitsOfGuid(const QString& aGuid);
