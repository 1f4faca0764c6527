#include "platform/finger_cipher.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <stdexcept>

namespace {

QByteArray Utf16Le(const QString& aText) {
  QByteArray bytes;
  bytes.reserve(aText.size() * 2);
  for (const QChar c : aText) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  return bytes;
}

QString FromUtf16Le(const QByteArray& aBytes) {
  QString text;
  text.reserve(aBytes.size() / 2);
  for (qsizetype i = 0; i + 1 < aBytes.size(); i += 2)
    text.append(QChar(char16_t(uchar(aBytes[i]) | (uchar(aBytes[i + 1]) << 8))));
  return text;
}

struct TCipherContext {
  EVP_CIPHER_CTX* Ctx = EVP_CIPHER_CTX_new();
  ~TCipherContext() { EVP_CIPHER_CTX_free(Ctx); }
};

QByteArray RunFingerCipher(const QString& aKey, const QByteArray& aInput, bool aEncrypt) {
  unsigned char key[SHA256_DIGEST_LENGTH];
  const QByteArray keyBytes = Utf16Le(aKey);
  SHA256(reinterpret_cast<const unsigned char*>(keyBytes.constData()), size_t(keyBytes.size()), key);
  unsigned char iv[16] = {};
  int n = 0;
  {
    TCipherContext ecb;
    const unsigned char zero[16] = {};
    if (EVP_EncryptInit_ex(ecb.Ctx, EVP_aes_256_ecb(), nullptr, key, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ecb.Ctx, 0) != 1 || EVP_EncryptUpdate(ecb.Ctx, iv, &n, zero, 16) != 1)
      throw std::runtime_error("fingerprint cipher failed");
  }
  TCipherContext cfb;
  QByteArray out(aInput.size(), '\0');
  if (EVP_CipherInit_ex(cfb.Ctx, EVP_aes_256_cfb8(), nullptr, key, iv, aEncrypt ? 1 : 0) != 1)
    throw std::runtime_error("fingerprint cipher failed");
  n = 0;
  if (!aInput.isEmpty() &&
      EVP_CipherUpdate(cfb.Ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                       reinterpret_cast<const unsigned char*>(aInput.constData()), int(aInput.size())) != 1)
    throw std::runtime_error("fingerprint cipher failed");
  return out;
}

}  // namespace

QString TFingerHasher::Encrypt(const QString& aFingerPrint) const {
  if (aFingerPrint.isEmpty()) return QString();
  return QString::fromLatin1(RunFingerCipher(FKey, Utf16Le(aFingerPrint), true).toBase64());
}

QString TFingerHasher::Decrypt(const QString& aFingerPrint) const {
  if (aFingerPrint.isEmpty()) return QString();
  return FromUtf16Le(RunFingerCipher(FKey, QByteArray::fromBase64(aFingerPrint.toLatin1()), false));
}
