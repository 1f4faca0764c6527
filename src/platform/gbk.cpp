#include "platform/gbk.h"

#include <QStringConverter>
#include <QTextCodec>

namespace {
QTextCodec* codec() {
  static QTextCodec* const c = QTextCodec::codecForName("GBK");
  return c;
}
}  // namespace

namespace Gbk {
QByteArray encode(const QString& text) {
  QTextCodec::ConverterState state(QTextCodec::DefaultConversion);
  QByteArray out;
  out.reserve(text.size() * 2);
  // Encode per character so that each one GBK lacks gives exactly one '?'.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      out.append(char(c.unicode()));
      continue;
    }
    qsizetype n = (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    const QString one = text.mid(i, n);
    i += n - 1;
    if (n == 2 || !codec()->canEncode(one)) {
      out.append('?');
      continue;
    }
    out.append(codec()->fromUnicode(one));
  }
  return out;
}

QString decode(const QByteArray& bytes) { return codec()->toUnicode(bytes); }

bool canEncode(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isSurrogate() || (c.unicode() >= 0x80 && !codec()->canEncode(c))) return false;
  }
  return true;
}
}  // namespace Gbk
