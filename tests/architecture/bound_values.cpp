#include "bound_values.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The names the rules give their lists of bound values.
const QRegularExpression Appended(QStringLiteral(R"([,(]\s*&?\s*(values|aValues|oValues|params|p|args)\s*\))"));
// The reads that take the whole list once the text is built.
// A copy of the list taken while the expression is evaluated.
const QRegularExpression Copied(QStringLiteral(R"(\bBoundValues\s*\(\s*(values|aValues|oValues|params|p|args)\s*\))"));
const QRegularExpression Reader(QStringLiteral(R"(\b(Exec|Scalar|Query|ReadRows|ReadStatement|PlainRows|Read)\s*\()"));
const QRegularExpression LineComment(QStringLiteral(R"(//[^\n]*)"));
const QRegularExpression Literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));

qsizetype Appends(const QString& aCode) {
  qsizetype n = 0;
  for (auto m = Appended.globalMatch(aCode); m.hasNext(); m.next()) ++n;
  return n;
}

}  // namespace

QStringList TwiceBoundStatements(const QString& root) {
  QStringList found;
  QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    // Texts emptied (their marks and semicolons are no code), comments gone.
    QString code = QString::fromUtf8(f.readAll());
    code.replace(Literal, QStringLiteral("\"\""));
    code.replace(LineComment, QString());
    qsizetype from = 0;
    while (from < code.size()) {
      qsizetype end = code.indexOf(u';', from);
      if (end < 0) end = code.size();
      const QString statement = code.mid(from, end - from);
      if (statement.contains(u'+')) {
        // A choice (a ? b : c) evaluates one of its sides only.
        qsizetype appended = Appends(statement);
        const qsizetype ask = statement.indexOf(u'?');
        if (ask >= 0) {
          qsizetype colon = ask;
          do colon = statement.indexOf(u':', colon + 1);
          while (colon >= 0 && colon + 1 < statement.size() && statement[colon + 1] == u':' && (colon += 1));
          if (colon > ask)
            appended = Appends(statement.left(ask)) +
                       std::max(Appends(statement.mid(ask, colon - ask)), Appends(statement.mid(colon)));
        }
        qsizetype readers = 0;
        for (auto m = Reader.globalMatch(statement); m.hasNext(); m.next()) ++readers;
        // A list copied beside an append in one expression may be copied
        // before it.
        qsizetype copied = 0;
        for (auto m = Copied.globalMatch(statement); m.hasNext(); m.next()) ++copied;
        if (appended - readers >= 2 || (copied > 0 && appended - copied > 0))
          found << QDir(root).relativeFilePath(path) + u':' + QString::number(code.left(from).count(u'\n') + 1);
      }
      from = end + 1;
    }
  }
  found.sort();
  return found;
}
