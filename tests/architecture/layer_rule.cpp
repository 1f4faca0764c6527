/*
 * Checks that modules depend only on layers open to their own. ParseModuleLayers turns text into a
 * map from module to layer, and LayerViolations holds the graph's direct dependencies against it.
 * Both rest on Allowed, whose keys are the legal layer names and whose values are the layers each
 * may use.
 */
#include "layer_rule.h"

#include <QFile>
#include <stdexcept>

#include "include_graph.h"

namespace {

// The layers each layer may use.
const QHash<QString, QStringList>& Allowed() {
  static const QHash<QString, QStringList> allowed = [] {
    const QStringList ladder{QStringLiteral("core"),   QStringLiteral("base"),  QStringLiteral("link"),
                             QStringLiteral("engine"), QStringLiteral("window"), QStringLiteral("shell"),
                             QStringLiteral("app")};
    QHash<QString, QStringList> out;
    // The slice includes the layer itself: engine, at index 3, may use core, base, link and
    // engine.
    for (qsizetype i = 0; i < ladder.size(); ++i) out.insert(ladder[i], ladder.mid(0, i + 1));
    // Stands off the ladder: no ladder layer lists server, so not even app may use it.
    out.insert(QStringLiteral("server"), {QStringLiteral("core"), QStringLiteral("server")});
    return out;
  }();
  return allowed;
}

}  // namespace

QHash<QString, QString> ParseModuleLayers(const QString& aText) {
  QHash<QString, QString> out;
  int n = 0;
  for (const QString& raw : aText.split(u'\n')) {
    ++n;
    if (raw.trimmed().isEmpty()) continue;
    const QStringList cols = raw.split(u'\t');
    // Refusing unknown layer names here keeps a misspelt one from reaching the look-up in
    // LayerViolations, where it would allow nothing.
    if (cols.size() != 2 || cols[0].trimmed().isEmpty() || !Allowed().contains(cols[1].trimmed()))
      throw std::runtime_error(QStringLiteral("module layer line %1 is malformed").arg(n).toStdString());
    if (out.contains(cols[0].trimmed()))
      throw std::runtime_error(("module given two layers: " + cols[0].trimmed()).toStdString());
    out.insert(cols[0].trimmed(), cols[1].trimmed());
  }
  return out;
}

QHash<QString, QString> ReadModuleLayers(const QString& aFile) {
  QFile f(aFile);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + aFile).toStdString());
  return ParseModuleLayers(QString::fromUtf8(f.readAll()));
}

QStringList LayerViolations(const TModuleGraph& aGraph, const QHash<QString, QString>& aLayers) {
  QStringList out;
  for (const TModuleNode& m : aGraph.Modules()) {
    const QString layer = aLayers.value(m.name);
    if (layer.isEmpty()) {
      out << m.name + QStringLiteral(" has no layer");
      continue;
    }
    for (const QString& d : m.deps) {
      if (!aGraph.Find(d)) continue;  // an outside library
      const QString used = aLayers.value(d);
      // A dependency without a layer is passed over, since it gets its own message as a module.
      if (!used.isEmpty() && !Allowed().value(layer).contains(used))
        out << QStringLiteral("%1 (%2) uses %3 (%4)").arg(m.name, layer, d, used);
    }
  }
  out.sort();
  return out;
}
