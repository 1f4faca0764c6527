#include "appserver/rules/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <stdexcept>

namespace {

constexpr int Iterations = 120000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
const QString Scheme = QStringLiteral("pbkdf2-sha256");

QByteArray Derive(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray pw = password.toUtf8();
  QByteArray out(HashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                        int(salt.size()), iterations, EVP_sha256(), HashBytes,
                        reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("PBKDF2 failed");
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
