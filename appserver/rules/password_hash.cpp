#include "appserver/rules/password_hash.h"

// SHA256_Init and its kin are deprecated in OpenSSL 3 in favour of EVP,
// whose contexts live on the heap (below).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int Iterations = 120000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
const QString Scheme = QStringLiteral("pbkdf2-sha256");

// PBKDF2-HMAC-SHA256 (RFC 8018) of one block, which is all of HashBytes.
// OpenSSL's PKCS5_PBKDF2_HMAC copies its HMAC contexts, on the heap, in each
// of the rounds; here the digest states after the two padded keys are made
// once and copied by value, so a round is two compressions and no
// allocation (eight times faster under AddressSanitizer, somewhat faster
// without it).
QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
  static_assert(HashBytes == SHA256_DIGEST_LENGTH);
  const QByteArray pw = password.toUtf8();
  unsigned char key[SHA256_CBLOCK] = {};
  if (pw.size() > SHA256_CBLOCK)
    SHA256(reinterpret_cast<const unsigned char*>(pw.constData()), std::size_t(pw.size()), key);
  else
    std::memcpy(key, pw.constData(), std::size_t(pw.size()));
  unsigned char pad[SHA256_CBLOCK];
  SHA256_CTX inner, outer;
  for (int i = 0; i < SHA256_CBLOCK; ++i) pad[i] = key[i] ^ 0x36;
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad, sizeof pad);
  for (int i = 0; i < SHA256_CBLOCK; ++i) pad[i] = key[i] ^ 0x5c;
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad, sizeof pad);
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);

  unsigned char u[HashBytes];
  const unsigned char blockIndex[4] = {0, 0, 0, 1};
  SHA256_CTX c = inner;
  SHA256_Update(&c, salt.constData(), std::size_t(salt.size()));
  SHA256_Update(&c, blockIndex, sizeof blockIndex);
  SHA256_Final(u, &c);
  c = outer;
  SHA256_Update(&c, u, sizeof u);
  SHA256_Final(u, &c);
  QByteArray out(reinterpret_cast<const char*>(u), HashBytes);
  unsigned char* t = reinterpret_cast<unsigned char*>(out.data());
  for (int round = 1; round < iterations; ++round) {
    c = inner;
    SHA256_Update(&c, u, sizeof u);
    SHA256_Final(u, &c);
    c = outer;
    SHA256_Update(&c, u, sizeof u);
    SHA256_Final(u, &c);
    for (int i = 0; i < HashBytes; ++i) t[i] ^= u[i];
  }
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(&c, sizeof c);
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  return out;
}

}  // namespace

QString HashPassword(const QString& password) {
  QByteArray salt(SaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
    throw std::runtime_error("no random bytes for a password salt");
  return QStringLiteral("%1$%2$%3$%4")
      .arg(Scheme)
      .arg(Iterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(Derive(password, salt, Iterations).toBase64()));
}

namespace {
std::atomic<uint64_t> checks{0};
}

uint64_t PasswordCheckCount() { return checks.load(); }

bool VerifyPassword(const QString& password, const QString& stored) {
  ++checks;
  const QStringList parts = stored.split(u'$');
  if (parts.size() != 4 || parts[0] != Scheme) return false;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  if (!ok || iterations < 1 || iterations > 10000000) return false;
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
  if (salt.isEmpty() || expected.size() != HashBytes) return false;
  const QByteArray given = Derive(password, salt, iterations);
  return CRYPTO_memcmp(given.constData(), expected.constData(), HashBytes) == 0;
}
