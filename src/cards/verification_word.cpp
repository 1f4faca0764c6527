#include "cards/verification_word.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

QString MakeVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aKey) {
  const QByteArray text = aClientID.trimmed().toUtf8() + '|' + aMoney.trimmed().toUtf8();
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(text, aKey.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool CheckVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aWord, const QString& aKey) {
  return !aWord.isEmpty() && MakeVerificationWord(aClientID, aMoney, aKey) == aWord.trimmed().toLower();
}
