// Small source trees the architecture tests plant their faults in.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes text to root/rel, making its folders.
inline void WriteFixtureFile(const QString& root, const QString& rel, const QByteArray& text) {
  const QString path = root + u'/' + rel;
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}
