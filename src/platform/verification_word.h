// The member balance check value (T_CLIENT.F_VerificationWord): the check
// text "[WexoClientID:" id ",Money:" money "]" scrambled with the check key,
// as upper-case hexadecimal. The cloud member service, every workstation
// and the application server make and check the same values, so a balance
// changed in the database without a new value no longer checks. Making and
// checking must use the same money text form (Currency::toString).
#pragma once
#include <QString>

QString MakeVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aKey);
// True when aWord unscrambles to the check text of aClientID and aMoney.
bool CheckVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aWord,
                           const QString& aKey);

// Every pass XORs each byte of the text with one key byte, in key order.
QString ScrambleCheckText(const QString& aPlain, const QString& aKey);
// Empty for a text of odd length.
QString UnscrambleCheckText(const QString& aStored, const QString& aKey);
// Every character as two upper-case hexadecimal digits (more above 255).
QString TextToHexText(const QString& aText);
// An odd length gets "0" appended; every pair is one character code.
// Raises EConvertError for a pair that is not hexadecimal.
QString HexTextToText(const QString& aHex);

// The check key an installation uses when its settings name none.
QString DefaultVerificationKey();
