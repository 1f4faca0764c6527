#include "platform/gbk.h"

#include <QTextCodec>

namespace {
QTextCodec* codec() {
  static QTextCodec* const c = QTextCodec::codecForName("GBK");
  return c;
}

bool isPlainAscii(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

bool endsInLoneHighSurrogate(const QString& text) { return !text.isEmpty() && text.back().isHighSurrogate(); }
}  // namespace

namespace Gbk {
QByteArray encode(const QString& text) {
  if (isPlainAscii(text)) return text.toLatin1();
  // The codec gives one '?' per character it cannot encode, a surrogate pair
  // included, but keeps a high surrogate at the very end waiting for its pair.
  QTextCodec::ConverterState state;
  QByteArray out = codec()->fromUnicode(text.constData(), text.size(), &state);
  if (endsInLoneHighSurrogate(text)) out.append('?');
  return out;
}

QString decode(const QByteArray& bytes) {
  QTextCodec::ConverterState state;
  QString out = codec()->toUnicode(bytes.constData(), bytes.size(), &state);
  // A lead byte at the end is kept waiting for its trail byte: feed a byte
  // that cannot trail so that it comes out as U+FFFD, then drop that byte.
  QString tail = codec()->toUnicode("\n", 1, &state);
  tail.chop(1);
  out += tail;
  return out;
}

bool canEncode(const QString& text) {
  if (isPlainAscii(text)) return true;
  QTextCodec::ConverterState state;
  codec()->fromUnicode(text.constData(), text.size(), &state);
  return state.invalidChars == 0 && !endsInLoneHighSurrogate(text);
}
}  // namespace Gbk
