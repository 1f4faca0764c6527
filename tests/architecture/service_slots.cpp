/*
 * Collects the service slots declared in the module headers and compares them with the slots the
 * program fills and with the table of the architecture page. DeclaredSlots feeds both
 * SlotViolations, which lists the mismatches, and ExpectedSlotRows, whose rows have the same form
 * as those DocumentedSlots reads from the page. CodeNaming is a separate search for a text in the
 * modules' code, with one file or folder exempt, and HandWrittenNotAvailable applies it to one
 * fixed phrase.
 */
#include "service_slots.h"

#include <QRegularExpression>
#include <map>

#include "include_graph.h"

std::vector<TDeclaredSlot> DeclaredSlots(const TModuleGraph& aGraph, const QString& aRoot) {
  // WEXO_LATER_SERVICE_SLOT(TBoardPhone, "devices") gives "LATER_", "TBoardPhone" and "devices".
  // The match starts at the line's beginning, so a commented or #define line is no declaration.
  static const QRegularExpression slot(
      QStringLiteral(R"re(^\s*WEXO_(LATER_)?SERVICE_SLOT\(\s*([A-Za-z_][A-Za-z0-9_:]*)\s*(?:,\s*"([^"]*)")?\s*\))re"));
  std::vector<TDeclaredSlot> out;
  for (const TModuleNode& m : aGraph.Modules())
    ForEachModuleLine(aGraph, m, aRoot, {QStringLiteral("*.h")}, [&](const QString& rel, int n, const QString& line) {
      const auto match = slot.match(line);
      if (!match.hasMatch()) return;
      QString later = match.captured(3);
      // An empty Later means "filled now", so a later mark that names no subsystem gets "?" to
      // stay recognisable.
      if (!match.captured(1).isEmpty() && later.isEmpty()) later = QStringLiteral("?");
      out.push_back({match.captured(2), m.name, later, QStringLiteral("%1:%2").arg(rel).arg(n)});
    });
  return out;
}

QStringList SlotViolations(const std::vector<TDeclaredSlot>& aDeclared, const std::vector<TFilledSlot>& aFilled) {
  // Both maps point into the arguments, which must not change during the call.
  std::map<QString, const TFilledSlot*> filled;
  for (const TFilledSlot& f : aFilled) filled[f.Name] = &f;
  std::map<QString, const TDeclaredSlot*> declared;
  QStringList out;
  for (const TDeclaredSlot& d : aDeclared) {
    if (declared.count(d.Name)) out << QStringLiteral("%1: slot %2 declared twice").arg(d.Where, d.Name);
    declared[d.Name] = &d;
    const auto it = filled.find(d.Name);
    if (d.Later.isEmpty() && it == filled.end())
      out << QStringLiteral("%1: slot %2 of %3 has no filler").arg(d.Where, d.Name, d.Module);
    // Nothing waits for a later subsystem: the module with the work fills
    // the slot, or the slot goes.
    if (!d.Later.isEmpty())
      out << (it != filled.end() ? QStringLiteral("%1: slot %2 is marked for later (%3) but %4 fills it")
                                       .arg(d.Where, d.Name, d.Later, it->second->Filler)
                                 : QStringLiteral("%1: slot %2 is marked for later (%3)").arg(d.Where, d.Name, d.Later));
  }
  // One filling can give two lines: undeclared, and without a filler.
  for (const TFilledSlot& f : aFilled) {
    if (!declared.count(f.Name)) out << QStringLiteral("slot %1 is filled by %2 but no header declares it").arg(f.Name, f.Filler);
    if (f.Filler.isEmpty()) out << QStringLiteral("slot %1 is filled outside a module's registration").arg(f.Name);
  }
  return out;
}

QStringList DocumentedSlots(const QString& aArchitecturePage) {
  // The name must stand in backticks, which keeps the table's heading and ruler rows out; in the
  // other two columns they are optional and dropped.
  static const QRegularExpression row(QStringLiteral(R"re(^\|\s*`([^`]+)`\s*\|\s*`?([^|`]+?)`?\s*\|\s*`?([^|`]+?)`?\s*\|)re"));
  QStringList out;
  bool inSection = false;
  for (const QString& line : aArchitecturePage.split(u'\n')) {
    // Each heading line sets the flag anew, so the next heading of any level ends the section.
    if (line.startsWith(u'#')) inSection = line.trimmed() == QStringLiteral("### Service slots");
    if (!inSection) continue;
    const auto m = row.match(line);
    if (m.hasMatch()) out << m.captured(1) + u' ' + m.captured(2) + u' ' + m.captured(3);
  }
  out.sort();
  return out;
}

QStringList ExpectedSlotRows(const std::vector<TDeclaredSlot>& aDeclared, const std::vector<TFilledSlot>& aFilled) {
  std::map<QString, QString> filler;
  for (const TFilledSlot& f : aFilled) filler[f.Name] = f.Filler;
  QStringList out;
  // A slot without a filler still gets a row, with nothing after the module.
  for (const TDeclaredSlot& d : aDeclared)
    out << d.Name + u' ' + d.Module + u' ' + (d.Later.isEmpty() ? filler[d.Name] : QStringLiteral("later: ") + d.Later);
  out.sort();
  return out;
}

QStringList CodeNaming(const TModuleGraph& aGraph, const QString& aRoot, const QString& aText,
                       const QString& aAllowed) {
  // A trailing "/" exempts a whole folder by prefix; otherwise the path must be equal.
  const auto allowed = [&](const QString& rel) {
    return aAllowed.endsWith(u'/') ? rel.startsWith(aAllowed) : rel == aAllowed;
  };
  QStringList out;
  for (const TModuleNode& m : aGraph.Modules())
    ForEachModuleLine(aGraph, m, aRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                      [&](const QString& rel, int n, const QString& line) {
                        const int comment = line.indexOf(QStringLiteral("//"));
                        const QString code = comment < 0 ? line : line.left(comment);
                        if (code.contains(aText) && !allowed(rel))
                          out << QStringLiteral("%1:%2").arg(rel).arg(n);
                      });
  out.sort();
  return out;
}

QStringList HandWrittenNotAvailable(const TModuleGraph& aGraph, const QString& aRoot) {
  // The phrase is searched without its closing "!", so a copy with other punctuation is found too.
  return CodeNaming(aGraph, aRoot, QStringLiteral(u"该功能暂未开放"),
                    QStringLiteral("src/foundation/module_registry.h"));
}
