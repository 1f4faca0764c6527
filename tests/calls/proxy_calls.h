// The server methods a program's code calls: the proxy members
// (T<Class>Client::<Method>) that its libraries' object files reference
// without defining, as nm lists them.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

struct TModuleArchive {
  QString module;   // wexo_members_forms
  QString folder;   // src/members/forms
  QString archive;  // <build>/src/members/forms/libwexo_members_forms.a
};

// The program's modules and those they use, from the module graph the build
// writes (name, folder and uses a line, tab-separated), each with its archive.
QList<TModuleArchive> ProgramArchives(const QString& aGraphFile, const QString& aBinaryRoot,
                                      const QString& aProgram);

// "TClass.Method" of every proxy member the archive references, with the
// modules that reference it; members that are no declared server method
// (the proxy base's own) are left out.
using TCalls = std::map<QString, QStringList>;
void AddProxyCalls(const QString& aNm, const TModuleArchive& aArchive, TCalls& aCalls);

// The called methods that aServed rejects and no allowance names, each
// "TClass.Method  (modules: …; files: …)" with the source files of those
// modules that name the method.
QStringList UnservedCalls(const TCalls& aCalls, const std::function<bool(const QString&)>& aServed,
                          const QStringList& aAllowed, const QString& aSourceRoot,
                          const QList<TModuleArchive>& aArchives);

// The source files under aFolder (not its sub-folders that are modules of
// their own) that call aMethod on a proxy of aClass's header.
QStringList CallingFiles(const QString& aSourceRoot, const QString& aFolder, const QStringList& aOtherFolders,
                         const QString& aClass, const QString& aMethod);
