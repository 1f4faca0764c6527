// Renewing the members' balance check values from the balances stored now:
// one member by card number, or every member of the chosen shops.
#pragma once
#include <QString>
#include <QStringList>

namespace VerificationRenewal {

// False with the refusal in oMessage: no such member, or the save failed.
bool RenewOne(const QString& aClientID, QString& oMessage);
// The card numbers of the shops' members (a quoted comma list).
QStringList ClientIDs(const QString& aShops);

}  // namespace VerificationRenewal
