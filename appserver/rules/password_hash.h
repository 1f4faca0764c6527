// Operator passwords as salted PBKDF2-HMAC-SHA256 hashes, stored as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
#pragma once
#include <QString>
#include <cstdint>

QString HashPassword(const QString& password);
// False for a stored text that is not such a hash.
bool VerifyPassword(const QString& password, const QString& stored);
// The password checks made in this process so far.
uint64_t PasswordCheckCount();
