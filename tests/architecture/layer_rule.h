// The layers of the module graph: each module's layer as the build writes
// it (module_layers.txt) and the rule that a module's declared dependencies
// name only modules of its own layer or of the layers below it.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

class TModuleGraph;

// Lines "name<TAB>layer"; raises std::runtime_error on a malformed line, a
// module given two layers or a layer the rule does not know.
QHash<QString, QString> ParseModuleLayers(const QString& aText);
QHash<QString, QString> ReadModuleLayers(const QString& aFile);

// Every project module without a layer ("a has no layer") and every
// dependency on a project module of a layer a module may not use, as
// "a (engine) uses b (window)". Low to high: core, base, link, engine,
// window, shell, app; the server's modules (server) use only the core and
// each other.
QStringList LayerViolations(const TModuleGraph& aGraph, const QHash<QString, QString>& aLayers);
