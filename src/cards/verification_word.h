// The member balance check value (T_CLIENT.F_VerificationWord): a keyed
// hash of the member id and the balance text, so that a balance changed
// outside the program no longer matches. Callers pass SettingsKey().
#pragma once
#include <QString>

QString MakeVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aKey);
bool CheckVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aWord, const QString& aKey);
