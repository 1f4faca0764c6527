#include "appserver/rules/members/member_search.h"

#include "appserver/database.h"

namespace {

bool HasNonDigit(const QString& aText) {
  for (const QChar c : aText)
    if (c < u'0' || c > u'9') return true;
  return false;
}

}  // namespace

MemberSearch::TNarrowing MemberSearch::Candidates(const TDatabase& db, const QStringList& texts,
                                                  const QString& cardNumber) {
  const bool sqlite = db.Dialect().DialectKind() == TSqlDialect::Kind::SQLite;
  QStringList longTexts, shortTexts;
  for (const QString& t : texts) {
    const qsizetype length = t.toUcs4().size();
    // Digits alone are in most members' numbers: no index part for them.
    if (length == 0 || (length < 3 && !HasNonDigit(t))) return {};
    QStringList& to = length >= 3 ? longTexts : shortTexts;
    if (!to.contains(t)) to << t;
  }
  // PostgreSQL's trigram indexes serve the LIKE conditions themselves.
  if (texts.isEmpty() || (!sqlite && !longTexts.isEmpty())) return {};
  TNarrowing n;
  QStringList parts;
  if (!longTexts.isEmpty()) {
    QStringList phrases;
    for (QString t : longTexts) phrases << u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
    parts << QStringLiteral("SELECT k.F_CLIENTKEY FROM T_CLIENTSEARCHKEY k WHERE k.F_KEY IN "
                            "(SELECT rowid FROM T_CLIENTSEARCH WHERE T_CLIENTSEARCH MATCH ?)");
    n.params.emplace_back(phrases.join(QStringLiteral(" OR ")));
  }
  if (!shortTexts.isEmpty()) {
    // The empty part marks a member with a value too long for the table.
    QStringList marks;
    for (const QString& t : shortTexts) {
      marks << QStringLiteral("lower(?)");
      n.params.emplace_back(t);
    }
    parts << QStringLiteral("SELECT F_CLIENTKEY FROM T_CLIENTGRAM WHERE F_GRAM IN (%1, '')")
                 .arg(marks.join(QStringLiteral(", ")));
  }
  if (!cardNumber.isEmpty()) {
    // SQLite's statistics of a column that is mostly empty would have it
    // scan the members rather than look the id up.
    parts << QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_ID = ?")
          << QStringLiteral("SELECT F_ID FROM T_CLIENT %1WHERE F_INTERNALCARDID = ?")
                 .arg(sqlite ? QStringLiteral("INDEXED BY IX_CLIENT_INTERNALCARD ") : QString());
    n.params.emplace_back(cardNumber);
    n.params.emplace_back(cardNumber);
  }
  n.condition = QStringLiteral("c.F_ID IN (%1)").arg(parts.join(QStringLiteral(" UNION ")));
  return n;
}
