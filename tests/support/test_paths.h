// Folders of the build tree that tests read or write, found from the test
// executable's place (<build>/tests/<suite>/<executable>): no absolute path
// is compiled in, so a clone at another path compiles to the same objects.
#pragma once
#include <QString>

// <build>/<relative>
QString TestBuildPath(const QString& relative);
// The report templates the build copies to <build>/bin/Report.
QString TestReportDir();
