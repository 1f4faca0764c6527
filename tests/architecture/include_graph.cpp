/*
 * Turns the build's tab-separated module list into a graph, answers questions about it, and
 * compares the source tree with it. Parse fills FModules, and Owner, Reach and Cycles work from
 * that list. ForEachModuleLine is the common file walk: it hands source lines to a callback, and
 * Owner decides which files count as a module's own. IncludeViolations uses it to test quoted
 * includes against declared dependencies. For generated headers it needs a map of owners, so
 * SrvHeaderOwners, which relies on RuleClassDefiners, has to run first.
 */
#include "include_graph.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <functional>
#include <map>
#include <stdexcept>

TModuleGraph TModuleGraph::Parse(const QString& text) {
  TModuleGraph g;
  int n = 0;
  for (const QString& raw : text.split(u'\n')) {
    // Blank lines are counted too, so the number in the message is the line of the file.
    ++n;
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    // Splits the raw line, not the trimmed one: a module without dependencies ends in a tab, and
    // trimming that away would leave two columns and a false error.
    const QStringList cols = raw.split(u'\t');
    if (cols.size() != 3 || cols[0].trimmed().isEmpty() || cols[1].trimmed().isEmpty())
      throw std::runtime_error(QStringLiteral("module graph line %1 is malformed").arg(n).toStdString());
    TModuleNode m{cols[0].trimmed(), cols[1].trimmed(), cols[2].split(u' ', Qt::SkipEmptyParts)};
    if (g.Find(m.name)) throw std::runtime_error(("module declared twice: " + m.name).toStdString());
    g.FModules.push_back(m);
  }
  return g;
}

TModuleGraph TModuleGraph::Read(const QString& file) {
  QFile f(file);
  // Raises instead of returning an empty graph, in which the checks would find nothing to complain
  // of.
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + file).toStdString());
  return Parse(QString::fromUtf8(f.readAll()));
}

// The pointer leads into FModules and lasts no longer than this graph's list. Other code here
// compares such pointers to tell modules apart.
const TModuleNode* TModuleGraph::Find(const QString& name) const {
  for (const TModuleNode& m : FModules)
    if (m.name == name) return &m;
  return nullptr;
}

const TModuleNode* TModuleGraph::Owner(const QString& path) const {
  const TModuleNode* best = nullptr;
  for (const TModuleNode& m : FModules)
    if (path.startsWith(m.folder + u'/') && (!best || m.folder.size() > best->folder.size())) best = &m;
  return best;
}

QSet<QString> TModuleGraph::Reach(const QString& name) const {
  QSet<QString> seen;
  std::function<void(const QString&)> walk = [&](const QString& n) {
    const TModuleNode* m = Find(n);
    // An outside library has no node: its name is already in the result, and the walk ends there.
    if (!m) return;
    for (const QString& d : m->deps)
      if (!seen.contains(d)) {
        // Marked before the walk goes deeper, so that a cycle can't recurse for ever.
        seen.insert(d);
        walk(d);
      }
  };
  walk(name);
  // In a cycle the walk comes back to its starting module and adds it.
  seen.remove(name);
  return seen;
}

QStringList TModuleGraph::Cycles() const {
  // Depth-first search; a back edge closes a cycle, reported from its
  // smallest name so that each cycle is named once.
  std::map<QString, int> state;  // 0 new, 1 on the path, 2 done
  QStringList path;
  QSet<QString> found;
  std::function<void(const QString&)> visit = [&](const QString& n) {
    state[n] = 1;
    path << n;
    if (const TModuleNode* m = Find(n))
      for (const QString& d : m->deps) {
        if (!Find(d)) continue;
        if (state[d] == 1) {
          // The path from d to its end is the cycle. With path b, c, a and d = b, the smallest
          // name is at index 2, the rotation gives a, b, c, and the result reads "a -> b -> c ->
          // a".
          QStringList cycle = path.mid(path.indexOf(d));
          const auto first = std::min_element(cycle.begin(), cycle.end()) - cycle.begin();
          std::rotate(cycle.begin(), cycle.begin() + first, cycle.end());
          cycle << cycle.first();
          found.insert(cycle.join(QStringLiteral(" -> ")));
        } else if (state[d] == 0) {
          visit(d);
        }
      }
    // Leaves the path before being marked done, so state 1 holds exactly for the names on the
    // current path.
    path.removeLast();
    state[n] = 2;
  };
  // One start may not reach the whole graph, so each module still new begins a search of its own.
  for (const TModuleNode& m : FModules)
    if (state[m.name] == 0) visit(m.name);
  QStringList out(found.begin(), found.end());
  out.sort();
  return out;
}

namespace {

// The module a quoted include names: the file beside the including one
// when it is there, else the path as written from src/ or from the source
// root (both are include folders of every library), else from appserver/
// (a rule's "rules/<module>/x.h").
const TModuleNode* IncludedModule(const TModuleGraph& g, const QString& root, const QString& fromDir,
                                  const QString& include) {
  // Owner compares plain prefixes, so ".." must be resolved first: "../core/x.h" from src/goods
  // becomes src/core/x.h.
  if (QFileInfo::exists(root + u'/' + fromDir + u'/' + include))
    return g.Owner(QDir::cleanPath(fromDir + u'/' + include));
  if (const TModuleNode* m = g.Owner(QStringLiteral("src/") + include)) return m;
  if (const TModuleNode* m = g.Owner(include)) return m;
  if (QFileInfo::exists(root + QStringLiteral("/appserver/") + include)) return g.Owner(QStringLiteral("appserver/") + include);
  return nullptr;
}

}  // namespace

void ForEachModuleLine(const TModuleGraph& graph, const TModuleNode& module, const QString& root,
                       const QStringList& aNameFilters,
                       const std::function<void(const QString& aFile, int aLine, const QString& aText)>& aLine) {
  QDirIterator it(root + u'/' + module.folder, aNameFilters, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString rel = file.mid(root.size() + 1);
    // Compares addresses, so the module passed in must be an element of this very graph, not a
    // copy.
    if (graph.Owner(rel) != &module) continue;  // a sub-folder library's file
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) continue;
    QTextStream in(&f);
    for (int n = 1; !in.atEnd(); ++n) aLine(rel, n, in.readLine());
  }
}

QStringList IncludeViolations(const TModuleGraph& graph, const QString& root,
                              const QHash<QString, QStringList>& srvOwners) {
  static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
  QStringList out;
  for (const TModuleNode& m : graph.Modules()) {
    const QSet<QString> declared(m.deps.begin(), m.deps.end());
    ForEachModuleLine(graph, m, root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                      [&](const QString& rel, int n, const QString& line) {
                        const auto match = includeLine.match(line);
                        if (!match.hasMatch()) return;
                        const QString include = match.captured(1);
                        // Generated headers are judged by who defines their rules, not by folder.
                        // One owner that is the includer itself or a declared dependency is
                        // enough.
                        if (!srvOwners.isEmpty() && include.startsWith(QStringLiteral("srv/"))) {
                          const QStringList owners = srvOwners.value(include);
                          for (const QString& o : owners)
                            if (o == m.name || declared.contains(o)) return;
                          out << QStringLiteral("%1:%2: includes \"%3\": %4")
                                     .arg(rel)
                                     .arg(n)
                                     .arg(include, owners.isEmpty()
                                                       ? QStringLiteral("no module defines its rules")
                                                       : m.name + QStringLiteral(" does not use ") +
                                                             owners.join(QStringLiteral(" or ")));
                          return;
                        }
                        const TModuleNode* target = IncludedModule(graph, root, QFileInfo(rel).path(), include);
                        // An include that no module owns is passed over, as are a module's own
                        // headers.
                        if (!target || target == &m || declared.contains(target->name)) return;
                        out << QStringLiteral("%1:%2: includes \"%3\": %4 does not use %5")
                                   .arg(rel)
                                   .arg(n)
                                   .arg(include, m.name, target->name);
                      });
  }
  return out;
}

QHash<QString, QSet<QString>> RuleClassDefiners(const TModuleGraph& graph, const QString& root) {
  // For "srv::TCheckOutRule::Save(" this captures TCheckOutRule. Lines are matched singly, so the
  // name and its opening bracket must share one.
  static const QRegularExpression definition(QStringLiteral(R"re(\bsrv::(\w+)\s*::\s*\w+\s*\()re"));
  QHash<QString, QSet<QString>> definers;  // class -> modules
  for (const TModuleNode& m : graph.Modules())
    ForEachModuleLine(graph, m, root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                      [&](const QString&, int, const QString& line) {
                        if (line.trimmed().startsWith(QStringLiteral("//"))) return;
                        auto it = definition.globalMatch(line);
                        while (it.hasNext()) definers[it.next().captured(1)].insert(m.name);
                      });
  return definers;
}

QHash<QString, QStringList> SrvHeaderOwners(const TModuleGraph& graph, const QString& root,
                                            const QString& generatedRoot) {
  static const QRegularExpression classLine(QStringLiteral(R"re(^class (\w+) : public TServerRule\b)re"));
  // Reads all module sources, so it is done once, ahead of the loop over headers.
  const QHash<QString, QSet<QString>> definers = RuleClassDefiners(graph, root);
  QHash<QString, QStringList> out;
  const QString srvRoot = generatedRoot + QStringLiteral("/srv");
  QDirIterator it(srvRoot, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) continue;
    QSet<QString> owners;
    QTextStream in(&f);
    while (!in.atEnd()) {
      const auto match = classLine.match(in.readLine());
      if (match.hasMatch()) owners.unite(definers.value(match.captured(1)));
    }
    QStringList sorted(owners.begin(), owners.end());
    sorted.sort();
    // The key has the form an include is written in, "srv/...". A header without definers is still
    // entered, with an empty list, which IncludeViolations reports as having no module for its
    // rules.
    out.insert(file.mid(generatedRoot.size() + 1), sorted);
  }
  return out;
}
