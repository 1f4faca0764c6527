// Fixture of the server-address tests: a temporary program folder with its
// "System.ini", a temporary folder of its own as the process's temp folder
// (it must be empty again after every test), the relay web service on a
// loopback port under a base path, the relay table T_CLIENT in a SQLite
// file, and the scripted answerer for the boxes.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "platform/ini_file.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/relay_web_peer.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class RelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    SetWexoAppPath(FDir.path());
    Ini = FDir.path() + QStringLiteral("/System.ini");
    TempDir = FDir.path() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(TempDir));
    FHadTmp = qEnvironmentVariableIsSet("TMPDIR");
    FSavedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", TempDir.toLocal8Bit());
    ASSERT_TRUE(Peer.Start());

    RelayDb = FDir.path() + QStringLiteral("/relay.db");
    ResetRelay(true);
  }

  void TearDown() override {
    Peer.Stop();
    ExpectNoTemporaryFile();
    if (FHadTmp)
      qputenv("TMPDIR", FSavedTmp);
    else
      qunsetenv("TMPDIR");
    SetWexoAppPath(QString());
  }

  // A relay web service and relay table without clients, the boxes
  // forgotten; rebuilt: the table made again and [Transfer] written again.
  void ResetRelay(bool rebuilt = false) {
    Peer.Reset();
    Dialogs.Clear();
    if (!rebuilt) {
      RelaySql(QStringLiteral("delete from T_CLIENT"));
      return;
    }
    RelaySql(QStringLiteral("drop table if exists T_CLIENT"));
    RelaySql(
        QStringLiteral("create table T_CLIENT (F_ClientID varchar(20), F_Password varchar(20), "
                       "F_IP varchar(100), F_LastDateTime datetime)"));
    SetTransfer(QStringLiteral("relay-sql.example"), RelayDb);
  }
  void ExpectNoTemporaryFile() const {
    const QStringList left = QDir(TempDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << "a temporary file remains: " << left.join(u',').toStdString();
  }

  static QString Enc(const QString& plain) { return TWexoSystem::ZarnEncry(plain, SettingsKey()); }
  // "System.ini" is written whole by the fixture (a plain write is much
  // faster than a key-by-key rewrite, and the tests set many keys).
  void Plain(const QString& section, const QString& key, const QString& value) {
    FIni[section][key] = value;
    WriteIni();
  }
  void Enciphered(const QString& section, const QString& key, const QString& value) {
    Plain(section, key, Enc(value));
  }
  // [Transfer] for the SQLite stand-in of the relay database.
  void SetTransfer(const QString& server, const QString& dbs) {
    FIni[QStringLiteral("Transfer")] = {
        {QStringLiteral("Driver"), QStringLiteral("QSQLITE")},
        {QStringLiteral("SERVER"), Enc(server)},
        {QStringLiteral("DBS"), Enc(dbs)},
        {QStringLiteral("User"), Enc(QStringLiteral("sa"))},
        {QStringLiteral("PWD"), Enc(QStringLiteral("relay-pass"))},
    };
    WriteIni();
  }
  // An address section; type < 0 leaves Type out.
  void SetSection(const QString& sign, int type, const QString& file, const QString& file1,
                  const QString& path, const QString& path1 = QString(),
                  const QString& id = QStringLiteral("C001"), const QString& pwd = QStringLiteral("pw1")) {
    QMap<QString, QString>& keys = FIni[sign];
    keys = {
        {QStringLiteral("File"), file},      {QStringLiteral("File1"), file1},
        {QStringLiteral("ID"), Enc(id)},     {QStringLiteral("PWD"), Enc(pwd)},
        {QStringLiteral("Path"), Enc(path)}, {QStringLiteral("Path1"), Enc(path1)},
    };
    if (type >= 0) keys[QStringLiteral("Type")] = QString::number(type);
    WriteIni();
  }

  // Runs statements on the relay database; false with the error on failure.
  bool RelaySql(const QString& sql, const QVariantList& values = {}) const {
    bool ok = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("relay-fixture"));
      db.setDatabaseName(RelayDb);
      if (db.open()) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        ok = q.exec();
        EXPECT_TRUE(ok) << q.lastError().text().toStdString();
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("relay-fixture"));
    return ok;
  }
  void AddRelayClient(const QString& id, const QString& pwd, const QVariant& ip) const {
    RelaySql(QStringLiteral("insert into T_CLIENT (F_ClientID, F_Password, F_IP) values (?, ?, ?)"),
             {id, pwd, ip});
  }
  // F_IP and F_LastDateTime of a client ("<none>" when there is no row).
  QStringList RelayRow(const QString& id) const {
    QStringList row{QStringLiteral("<none>")};
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("relay-fixture"));
      db.setDatabaseName(RelayDb);
      if (db.open()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select F_IP, F_LastDateTime from T_CLIENT where F_ClientID = ?"));
        q.addBindValue(id);
        if (q.exec() && q.next()) row = {q.value(0).toString(), q.value(1).toString()};
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("relay-fixture"));
    return row;
  }

  // The boxes shown so far: "box:<text>" and "input:<prompt>".
  QStringList Shown() const {
    QStringList out;
    for (const auto& call : Dialogs.Calls()) {
      if (call.kind == TDialogAnswerer::Kind::MessageBox) {
        EXPECT_EQ(call.caption, QStringLiteral(u"岚舟软件提示"));
        EXPECT_EQ(call.flags, 0x40u);
        out << QStringLiteral("box:") + call.text;
      } else if (call.kind == TDialogAnswerer::Kind::InputQuery) {
        EXPECT_EQ(call.caption, QStringLiteral(u"岚舟软件"));
        EXPECT_TRUE(call.value.isEmpty()) << "an input box starts empty";
        out << QStringLiteral("input:") + call.text;
      }
    }
    return out;
  }
  // The paths the relay web service was asked for.
  std::vector<std::string> Asked() const {
    std::vector<std::string> out;
    for (const auto& r : Peer.Requests()) out.push_back(r.path);
    return out;
  }
  // A relay address at which nobody answers.
  static QString DeadUrl() {
    TRelayWebPeer probe("/relay");
    if (!probe.Start()) return QString();
    const QString url = probe.BaseUrl();
    probe.Stop();
    return url;
  }

  TDialogAnswerer Dialogs;
  TRelayWebPeer Peer{"/relay/v1"};
  QString Ini;
  QString TempDir;
  QString RelayDb;

 private:
  void WriteIni() const {
    QByteArray text;
    for (auto section = FIni.begin(); section != FIni.end(); ++section) {
      text += '[' + section.key().toUtf8() + "]\r\n";
      for (auto key = section->begin(); key != section->end(); ++key)
        text += key.key().toUtf8() + '=' + key.value().toUtf8() + "\r\n";
    }
    QFile file(Ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }

  QMap<QString, QMap<QString, QString>> FIni;
  QTemporaryDir FDir;
  bool FHadTmp = false;
  QByteArray FSavedTmp;
};
