// The text of a PDF the tests wrote, as pdftotext lays it out.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Empty when pdftotext fails; oFinished tells whether it ended within 30 s.
inline QString PdfLayoutText(const QString& aPath, bool& oFinished) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), aPath, QStringLiteral("-")});
  oFinished = p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
