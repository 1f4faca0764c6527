// The items of a comma list of ids, each plain or in single quotes (a
// doubled quote inside stands for one): blanks, empty items and repeats
// dropped.
#pragma once
#include <QString>
#include <QStringList>

inline QStringList UnquotedList(const QString& text) {
  QStringList items;
  for (const QString& part : text.split(u',')) {
    QString s = part.trimmed();
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\''))
      s = s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")).trimmed();
    if (!s.isEmpty() && !items.contains(s)) items << s;
  }
  return items;
}
