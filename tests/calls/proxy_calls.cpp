/*
 * Finds the server methods a program calls from the symbols its archives leave undefined, and
 * reports those the caller's check rejects. ProgramArchives walks the module graph to a list of
 * archives, AddProxyCalls merges the calls of one archive into a map shared by all of them, and
 * UnservedCalls filters that map. The binaries decide what is called; CallingFiles only searches
 * the sources for where. An unreadable graph, a missing archive or a failed nm throws, so it
 * cannot pass as a program without calls.
 */
#include "tests/calls/proxy_calls.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

#include "signatures/method_signature.h"

using namespace Qt::Literals::StringLiterals;

// Follows the uses breadth first from aProgram, which is itself left out of the result: a caller
// that wants the program's own objects adds them.
QList<TModuleArchive> ProgramArchives(const QString& aGraphFile, const QString& aBinaryRoot,
                                      const QString& aProgram) {
  QFile f(aGraphFile);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + aGraphFile.toStdString());
  std::map<QString, std::pair<QString, QStringList>> graph;  // module -> folder, uses
  for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList cols = line.split(u'\t');
    if (cols.size() < 2) continue;
    graph[cols[0]] = {cols[1], cols.value(2).split(u' ', Qt::SkipEmptyParts)};
  }
  if (!graph.count(aProgram)) throw std::runtime_error("no module " + aProgram.toStdString());
  QList<TModuleArchive> out;
  QSet<QString> seen{aProgram};
  QStringList todo = graph[aProgram].second;
  while (!todo.isEmpty()) {
    const QString m = todo.takeFirst();
    // A module used by two others is queued twice but added once; the same check ends a cycle in
    // the graph.
    if (seen.contains(m) || !graph.count(m)) continue;  // outside libraries are no modules
    seen.insert(m);
    const auto& [folder, uses] = graph[m];
    out.append({m, folder, aBinaryRoot + u'/' + folder + u"/lib"_s + m + u".a"_s});
    todo += uses;
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.module < b.module; });
  return out;
}

void AddProxyCalls(const QString& aNm, const TModuleArchive& aArchive, TCalls& aCalls) {
  if (!QFileInfo::exists(aArchive.archive))
    throw std::runtime_error("no archive " + aArchive.archive.toStdString());
  QProcess nm;
  nm.start(aNm, {u"--undefined-only"_s, u"--demangle"_s, aArchive.archive});
  // The wait also fails when nm cannot be started or runs past two minutes.
  if (!nm.waitForFinished(120000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0)
    throw std::runtime_error("nm failed on " + aArchive.archive.toStdString() + ": " +
                             nm.readAllStandardError().toStdString());
  // Needs the demangled names: a line "U TUserRuleClient::Login(" yields the class TUserRule and
  // the method Login.
  static const QRegularExpression ref(uR"(^\s*U (T\w+)Client::(\w+)\()"_s, QRegularExpression::MultilineOption);
  const QString out = QString::fromUtf8(nm.readAllStandardOutput());
  for (auto it = ref.globalMatch(out); it.hasNext();) {
    const auto m = it.next();
    const QString cls = m.captured(1), method = m.captured(2);
    if (!Signatures::Find(cls, method)) continue;
    QStringList& modules = aCalls[cls + u'.' + method];
    // nm lists the references of each object file, so one module can name the same method many
    // times.
    if (!modules.contains(aArchive.module)) modules << aArchive.module;
  }
}

// A match of text, not of code: the proxy's name and the method before a bracket may stand
// anywhere in the file, comments included.
QStringList CallingFiles(const QString& aSourceRoot, const QString& aFolder, const QStringList& aOtherFolders,
                         const QString& aClass, const QString& aMethod) {
  const QRegularExpression call(u"\\b"_s + aMethod + uR"(\s*\()"_s);
  const QString proxy = aClass + u"Client"_s;
  QStringList files;
  QDirIterator it(aSourceRoot + u'/' + aFolder, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = path.mid(aSourceRoot.size() + 1);
    bool other = false;
    // With aFolder src/members, files under src/members/forms are left to that module if it is
    // listed; the added slash keeps a folder like src/members/forms2 apart.
    for (const QString& o : aOtherFolders)
      if (o != aFolder && o.startsWith(aFolder + u'/') && rel.startsWith(o + u'/')) other = true;
    if (other) continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    if (text.contains(proxy) && text.contains(call)) files << rel;
  }
  files.sort();
  return files;
}

QStringList UnservedCalls(const TCalls& aCalls, const std::function<bool(const QString&)>& aServed,
                          const QStringList& aAllowed, const QString& aSourceRoot,
                          const QList<TModuleArchive>& aArchives) {
  QStringList folders;
  for (const auto& a : aArchives) folders << a.folder;
  QStringList out;
  for (const auto& [name, modules] : aCalls) {
    if (aServed(name) || aAllowed.contains(name)) continue;
    const QString cls = name.section(u'.', 0, 0), method = name.section(u'.', 1);
    QStringList files;
    for (const auto& a : aArchives)
      if (modules.contains(a.module)) files += CallingFiles(aSourceRoot, a.folder, folders, cls, method);
    out << name + u"  (modules: "_s + modules.join(u", "_s) + u"; files: "_s + files.join(u", "_s) + u')';
  }
  return out;
}
