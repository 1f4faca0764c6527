#include "table_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// The code of a source text with its comments blanked, lines kept.
QString WithoutComments(const QString& text) {
  QString out = text;
  bool inString = false;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const QChar c = out[i];
    if (inString) {
      if (c == u'\\') ++i;
      else if (c == u'"') inString = false;
      continue;
    }
    if (c == u'"') {
      // A raw string keeps its quotes as they are: skip to its end.
      if (i > 0 && out[i - 1] == u'R') {
        const qsizetype open = out.indexOf(u'(', i);
        const QString close = u')' + out.mid(i + 1, open - i - 1) + u'"';
        const qsizetype end = out.indexOf(close, open);
        i = end < 0 ? out.size() : end + close.size() - 1;
        continue;
      }
      inString = true;
    } else if (c == u'/' && i + 1 < out.size() && out[i + 1] == u'/') {
      while (i < out.size() && out[i] != u'\n') out[i++] = u' ';
    } else if (c == u'/' && i + 1 < out.size() && out[i + 1] == u'*') {
      for (; i < out.size() && !(out[i] == u'*' && i + 1 < out.size() && out[i + 1] == u'/'); ++i)
        if (out[i] != u'\n') out[i] = u' ';
      if (i + 1 < out.size()) out[i] = out[i + 1] = u' ';
    }
  }
  return out;
}

int LineOf(const QString& text, qsizetype pos) { return int(text.left(pos).count(u'\n')) + 1; }

}  // namespace

std::vector<TTableWrite> ForeignTableWrites(const QString& rulesRoot, const std::map<QString, QString>& owners) {
  static const QRegularExpression sql(
      QStringLiteral(R"re(\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM|REPLACE\s+INTO)\s+"?(T_\w+))re"),
      QRegularExpression::CaseInsensitiveOption);
  // A delta list or a table's operator fields up to its closing ");", and a literal table handed to an
  // apply or a dialect's upsert (the call's first argument, or either branch
  // of a choice).
  static const QRegularExpression deltaList(QStringLiteral(R"re(\b(?:TDeltaTables|TOperatorFields)\s+\w+\s*\(([^;]*)\);)re"));
  static const QRegularExpression applyCall(QStringLiteral(R"re(\b(?:ApplyDelta|SaveDelta|Upsert)\s*\(([^,;]*))re"));
  static const QRegularExpression literal(QStringLiteral(R"re(u?"(T_\w+)")re"), QRegularExpression::CaseInsensitiveOption);
  std::vector<TTableWrite> out;
  const QDir root(rulesRoot);
  for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    QStringList files = QDir(root.filePath(folder)).entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
      QFile f(root.filePath(folder + u'/' + file));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString code = WithoutComments(QString::fromUtf8(f.readAll()));
      const qsizetype first = qsizetype(out.size());
      QSet<QString> seen;  // "<line> T_X": once per line
      // A name of a delta list or an apply that no schema creates is a
      // packet's key the rule maps to its table itself.
      auto add = [&](qsizetype pos, const QString& name, bool sql) {
        const QString table = name.toUpper();
        const int line = LineOf(code, pos);
        const auto it = owners.find(table);
        if (it == owners.end() && !sql) return;
        const QString owner = it == owners.end() ? QString() : it->second;
        if (owner == folder || seen.contains(QString::number(line) + u' ' + table)) return;
        seen.insert(QString::number(line) + u' ' + table);
        out.push_back({QStringLiteral("%1/%2:%3").arg(folder, file).arg(line), line, folder, table, owner});
      };
      for (auto it = sql.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        add(m.capturedStart(1), m.captured(1), true);
      }
      for (const QRegularExpression* re : {&deltaList, &applyCall})
        for (auto it = re->globalMatch(code); it.hasNext();) {
          const auto m = it.next();
          for (auto t = literal.globalMatch(m.captured(1)); t.hasNext();) {
            const auto n = t.next();
            add(m.capturedStart(1) + n.capturedStart(1), n.captured(1), false);
          }
        }
      std::stable_sort(out.begin() + first, out.end(),
                       [](const TTableWrite& a, const TTableWrite& b) { return a.line < b.line; });
    }
  }
  return out;
}

QStringList TableWriterViolations(const std::vector<TTableWrite>& writes, const QStringList& allowed) {
  QStringList out;
  for (const TTableWrite& w : writes) {
    if (allowed.contains(w.folder + u' ' + w.table)) continue;
    out << (w.owner.isEmpty() ? QStringLiteral("%1: writes %2, which no schema folder creates").arg(w.where, w.table)
                              : QStringLiteral("%1: writes %2 of %3").arg(w.where, w.table, w.owner));
  }
  return out;
}
