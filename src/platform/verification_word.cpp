/*
 * Builds a check text from a client id and a money text, turns it into hexadecimal, and runs one
 * XOR pass over it for each key byte. Checking undoes the passes and compares plain texts. Both
 * directions take the text from CheckText, so its exact layout is part of the stored value, and a
 * changed character there makes existing words fail.
 */
#include "platform/verification_word.h"

#include "platform/date_time.h"

namespace {

QString CheckText(const QString& aClientID, const QString& aMoney) {
  return QStringLiteral("[WexoClientID:") + aClientID + QStringLiteral(",Money:") + aMoney + u']';
}

int PairValue(const QString& aHex, int aAt) {
  bool ok = false;
  const int v = aHex.mid(aAt, 2).toInt(&ok, 16);
  if (!ok)
    throw EConvertError(
        QStringLiteral("'%1' is not a valid integer value").arg(aHex.mid(aAt, 2)).toStdString());
  return v;
}

// Every digit pair of aHex XORed with aKeyByte.
QString XorPairs(const QString& aHex, int aKeyByte) {
  // Works on whole pairs; a single digit left at the end is dropped.
  QString out;
  out.reserve(aHex.size());
  for (int i = 0; i + 1 < aHex.size(); i += 2)
    out += QStringLiteral("%1").arg(PairValue(aHex, i) ^ aKeyByte, 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

}  // namespace

QString TextToHexText(const QString& aText) {
  QString out;
  for (const QChar c : aText) out += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

QString HexTextToText(const QString& aHex) {
  const QString h = aHex.size() % 2 ? aHex + u'0' : aHex;
  QString out;
  for (int i = 0; i < h.size(); i += 2) out += QChar(char16_t(PairValue(h, i)));
  return out;
}

QString ScrambleCheckText(const QString& aPlain, const QString& aKey) {
  QString d = TextToHexText(aPlain);
  const QString k = TextToHexText(aKey);
  // With text "A" and key "B" the pair 41 XOR 42 gives "03".
  for (int i = 0; i < k.size() / 2; ++i) d = XorPairs(d, PairValue(k, 2 * i));
  return d;
}

QString UnscrambleCheckText(const QString& aStored, const QString& aKey) {
  if (aStored.size() % 2) return QString();
  const QString k = TextToHexText(aKey);
  QString d = aStored;
  // XOR undoes itself, so the same pass with the same key byte takes the scrambling back.
  for (int i = k.size() / 2 - 1; i >= 0; --i) d = XorPairs(d, PairValue(k, 2 * i));
  return HexTextToText(d);
}

QString MakeVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aKey) {
  return ScrambleCheckText(CheckText(aClientID, aMoney), aKey);
}

bool CheckVerificationWord(const QString& aClientID, const QString& aMoney, const QString& aWord,
                           const QString& aKey) {
  // An odd-length word unscrambles to an empty text, which cannot equal the check text, so the
  // answer is false; a pair that is not hexadecimal raises EConvertError instead. Comparing plain
  // texts also accepts a word in lower-case digits.
  return UnscrambleCheckText(aWord, aKey) == CheckText(aClientID, aMoney);
}

QString DefaultVerificationKey() { return QStringLiteral("lzWxo"); }
