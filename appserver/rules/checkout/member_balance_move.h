// A member's stored value moved by the checkout rules inside the caller's
// write transaction, each move with its row in T_MONEYLOG.
#pragma once
#include <QString>
#include <QVariant>

#include "platform/currency.h"

class TDatabase;

struct TMemberMoney {
  QString id, name;
  Currency balance;
};

// The member's stored balance and name; false when there is no such member.
bool ReadMemberMoney(TDatabase& db, const QString& id, TMemberMoney& m);

// One balance change of the member with its row in T_MONEYLOG (dated now,
// the server's time as stored) and the check value renewed for the new
// balance; a zero change does nothing.
void MoveBalance(TDatabase& db, TMemberMoney& m, Currency change, const QString& action, const QString& keyID,
                 const QString& shop, const QString& user, const QVariant& now);
