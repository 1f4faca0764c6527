// Card bytes as upper-case hexadecimal text.
#pragma once
#include <QByteArray>
#include <QString>

inline QString CardHex(const QByteArray& aBytes) { return QString::fromLatin1(aBytes.toHex().toUpper()); }
