// The module graph the build writes (module_graph.txt) and the check of
// every quoted #include of the project's sources against it.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TModuleNode {
  QString name;
  QString folder;     // relative to the source root, "src/foundation/shared"
  QStringList deps;   // modules and outside libraries, as declared
};

class TModuleGraph {
 public:
  // Lines "name<TAB>folder<TAB>dep dep ..."; raises std::runtime_error on a
  // malformed line or a module declared twice.
  static TModuleGraph Parse(const QString& text);
  static TModuleGraph Read(const QString& file);

  const std::vector<TModuleNode>& Modules() const { return FModules; }
  const TModuleNode* Find(const QString& name) const;
  // The module whose folder holds the path (relative to the root); the
  // deepest folder wins, so a sub-folder library owns its files.
  const TModuleNode* Owner(const QString& path) const;
  // Everything the module may use: its declared dependencies and theirs,
  // outside libraries included; the module itself is not in it.
  QSet<QString> Reach(const QString& name) const;
  // Each cycle of project modules once, as "a -> b -> a".
  QStringList Cycles() const;

 private:
  std::vector<TModuleNode> FModules;
};

// Every quoted #include under the modules' folders below root that names a
// header of another module the including module does not declare among its
// own dependencies (reaching it through them is not enough), as
// "file:line: includes "x/y.h": a does not use b". A generated server
// header "srv/<domain>/<name>.h" belongs to the modules of srvOwners
// (SrvHeaderOwners); its includer is one of them or declares one, else
// "a does not use b or c" (or "no module defines its rules"). Without
// srvOwners those headers go unchecked.
QStringList IncludeViolations(const TModuleGraph& graph, const QString& root,
                              const QHash<QString, QStringList>& srvOwners = {});

// The modules whose sources below root define a method of each generated
// rule class ("... srv::TCheckOutRule::Save(" outside a line comment), by
// class.
QHash<QString, QSet<QString>> RuleClassDefiners(const TModuleGraph& graph, const QString& root);

// The owners of each generated server header below generatedRoot
// ("srv/frontdesk/check_out_rule.h"): the modules whose sources below root
// define a method of a rule class the header declares
// ("... srv::TCheckOutRule::Save(").
QHash<QString, QStringList> SrvHeaderOwners(const TModuleGraph& graph, const QString& root,
                                            const QString& generatedRoot);

// Calls aLine with the path (from root), number and text of every line of the
// module's own files below root that match aNameFilters (a sub-folder
// library's files are not its own).
void ForEachModuleLine(const TModuleGraph& graph, const TModuleNode& module, const QString& root,
                       const QStringList& aNameFilters,
                       const std::function<void(const QString& aFile, int aLine, const QString& aText)>& aLine);
