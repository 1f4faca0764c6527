// TFingerHasher: the cipher of stored reader templates. A template text is
// enciphered as its UTF-16LE bytes under AES-256 in CFB-8 mode, the key the
// SHA-256 of the key string's UTF-16LE bytes, the initial vector the AES
// encryption of a zero block; the cipher text is written in Base64. Every
// call starts again from that vector.
#pragma once
#include <QString>

// The key string every workstation of a server shares (System.ini
// [FingerPrints] TemplateKey, 32 ASCII characters).
inline const QString DefaultFingerTemplateKey = QStringLiteral("58207316495082731649508273164950");

class TFingerHasher {
 public:
  explicit TFingerHasher(QString aKey = DefaultFingerTemplateKey) : FKey(std::move(aKey)) {}
  QString Encrypt(const QString& aFingerPrint) const;
  // A text that is no Base64 deciphers to whatever its bytes give.
  QString Decrypt(const QString& aFingerPrint) const;

 private:
  QString FKey;
};
