// TWexoAppInfo: plain and enciphered keys of "System.ini", the resolved
// addresses and the program's version.
#include <QCoreApplication>

#include "foundation/wexo_app_info.h"
#include "foundation/wexo_system.h"
#include "platform/zarn_des.h"
#include "program_folder.h"

namespace {

QString AppInfoUtf8(const char* text) { return QString::fromUtf8(text); }
QString Cipher(const QString& plain, const QString& key = "quirm") {
  return TWexoSystem::ZarnEncry(plain, key);
}

class WexoAppInfoTest : public ProgramFolderTest {
 protected:
  void Store(const char* section, const char* key, const QString& value) {
    Ini("System.ini").WriteString(AppInfoUtf8(section), AppInfoUtf8(key), value);
  }
};

TEST_F(WexoAppInfoTest, EveryKeyReadsItsDefaultWithoutTheFile) {
  const TWexoAppInfo info;
  const auto table = WexoAppInfoKeyTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const TWexoSettingKey& row = table[i];
    SCOPED_TRACE(row.Property);
    const auto key = static_cast<TWexoAppInfoKey>(i);
    if (row.Kind == TSettingKind::Text)
      EXPECT_EQ(info.ReadText(key), AppInfoUtf8(row.Default));
    else
      EXPECT_EQ(info.ReadInteger(key), AppInfoUtf8(row.Default).toInt());
  }
  EXPECT_EQ(info.DBUserName(), "SYSDBA");
  EXPECT_EQ(info.AutoBakDataBase(), 1);
  EXPECT_EQ(info.BakPath(), "Bak");
  EXPECT_EQ(info.MDIStyle(), 2);
  EXPECT_EQ(info.DataBaseType(), 0);
  EXPECT_EQ(info.ShopID(), QString());
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(WexoAppInfoTest, PlainKeysAndSetters) {
  const TWexoAppInfo info;
  Store("DataBase", "Type", "3");
  Store("DataBase", "BakPath", "D:/backup");
  Store("DataBase", "BakPath1", "E:/backup");
  Store("DataSnap", "UserName", "dsuser");
  Store("DataSnap", "Password", "dspass");
  Store("HQ", "AutoUpLoadTime", "23:00:00");
  EXPECT_EQ(info.DataBaseType(), 3);
  EXPECT_EQ(info.BakPath(), "D:/backup");
  EXPECT_EQ(info.BakPath1(), "E:/backup");
  EXPECT_EQ(info.DSUserName(), "dsuser");
  EXPECT_EQ(info.DSPassword(), "dspass");
  EXPECT_EQ(info.GetAutoUpLoadTime(), "23:00:00");
  info.SetAutoBakDataBase(0);
  info.SetAutoUpdate(1);
  info.SetMDIStyle(1);
  EXPECT_EQ(Ini("System.ini").ReadString("DataBase", "AutoBak", ""), "0");
  EXPECT_EQ(Ini("System.ini").ReadString("AutoUpdate", "AutoUpdate", ""), "1");
  EXPECT_EQ(Ini("System.ini").ReadString("Form", "IsMDI", ""), "1");
  EXPECT_EQ(info.AutoBakDataBase(), 0);
}

TEST_F(WexoAppInfoTest, SettersCreateTheFile) {
  TWexoAppInfo().SetMDIStyle(0);
  EXPECT_TRUE(Exists("system.ini"));
  EXPECT_EQ(TWexoAppInfo().MDIStyle(), 0);
}

TEST_F(WexoAppInfoTest, EncipheredKeysDecipherWithTheSettingsKey) {
  Store("Shop", "ID", Cipher("001"));
  Store("Client", "ID", Cipher(QStringLiteral(u"客户A12")));
  Store("DataBase", "UserName", Cipher("admin"));
  Store("DataBase", "Password", Cipher("secret"));
  const TWexoAppInfo info;
  EXPECT_EQ(info.ShopID(), "001");
  EXPECT_EQ(info.ClientID(), QStringLiteral(u"客户A12"));
  EXPECT_EQ(info.DBUserName(), "admin");
  EXPECT_EQ(info.DBPassword(), "secret");
  // Values an installation wrote with its own key, once that key is set.
  Store("Cipher", "SettingsKey", "shopkey");
  EXPECT_NE(info.ShopID(), "001");
  Store("Shop", "ID", Cipher("002", "shopkey"));
  EXPECT_EQ(info.ShopID(), "002");
}

TEST_F(WexoAppInfoTest, BadEncipheredValues) {
  const TWexoAppInfo info;
  Store("DataBase", "UserName", "");
  Store("DataBase", "Password", "");
  EXPECT_EQ(info.DBUserName(), "SYSDBA");
  EXPECT_EQ(info.DBPassword(), QString());
  Store("DataBase", "UserName", "not hex");
  Store("Client", "ID", "zz");
  Store("Shop", "ID", "xyz1");
  EXPECT_EQ(info.DBUserName(), "SYSDBA");
  EXPECT_EQ(info.ClientID(), QString());
  try {
    (void)info.ShopID();
    ADD_FAILURE() << "no error";
  } catch (const EZarnDesError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"错误：不是十六进制的字符串！"));
  }
}

class FakeResolver : public TDataBaseFileResolver {
 public:
  FakeResolver() { FPrevious = Install(this); }
  ~FakeResolver() override { Install(FPrevious); }
  QString GetDataBaseFileName(const QString& aIniFile, const QString& aSign,
                              bool aIsUpdateRemoteIP) override {
    Calls << QStringLiteral("%1|%2|%3").arg(aIniFile, aSign).arg(aIsUpdateRemoteIP);
    return aSign == "HQ" ? QStringLiteral("hq.example:211") : QStringLiteral("server.example:211");
  }
  QString GetDataBaseFileNameNoMsgbox(const QString& aIniFile, const QString& aSign, bool aIsUpdateRemoteIP,
                                      QString& oMessage) override {
    oMessage = QStringLiteral(u"下载失败");
    return GetDataBaseFileName(aIniFile, aSign, aIsUpdateRemoteIP);
  }
  void GetTransferDataBaseInfo(const QString&, QString& oDBS, QString& oUser, QString& oPWD,
                               QString& oServer) override {
    oDBS = "relay";
    oUser = "u";
    oPWD = "p";
    oServer = "s";
  }
  bool GetCanConnectServer(const QString&, const QString& aSign) override { return aSign == "DataBase"; }
  bool GetCanConnectServerNoMsgbox(const QString&, const QString&, QString& oMessage) override {
    oMessage = "m";
    return false;
  }
  QString GetLocalInternetIP(const QString&, const QString&) override { return "203.0.113.5"; }
  QString GetLocalInternetIPNoMsgbox(const QString&, const QString&, QString& oMessage) override {
    oMessage = "m";
    return QString();
  }
  QStringList Calls;

 private:
  TDataBaseFileResolver* FPrevious;
};

TEST_F(WexoAppInfoTest, ResolvedAddressesAreProcessWideAndLeaveTheFile) {
  const QString savedFile = DataBaseFile, savedHQ = HQDataBaseFile;
  FakeResolver resolver;
  Store("DataBase", "File", "10.1.1.1:211");
  const TWexoAppInfo info;
  info.SetDataBaseFileName(true);
  info.SetHQDataBaseFileName();
  EXPECT_EQ(resolver.Calls, QStringList({info.SystemFile() + "|DataBase|1", info.SystemFile() + "|HQ|0"}));
  EXPECT_EQ(DataBaseFile, "server.example:211");
  EXPECT_EQ(HQDataBaseFile, "hq.example:211");
  EXPECT_EQ(TWexoAppInfo().DataBaseFile(), "server.example:211");
  EXPECT_EQ(Ini("System.ini").ReadString("DataBase", "File", ""), "10.1.1.1:211");
  // Writing the property stores the key and leaves the resolved address.
  info.SetDataBaseFile("10.2.2.2:211");
  EXPECT_EQ(Ini("System.ini").ReadString("DataBase", "File", ""), "10.2.2.2:211");
  EXPECT_EQ(info.DataBaseFile(), "server.example:211");

  QString message;
  info.SetDataBaseFileNameNoMsgbox(false, message);
  EXPECT_EQ(message, QStringLiteral(u"下载失败"));
  QString dbs, user, pwd, server;
  info.GetTransferDataBaseInfo(dbs, user, pwd, server);
  EXPECT_EQ(QStringList({dbs, user, pwd, server}), QStringList({"relay", "u", "p", "s"}));
  EXPECT_TRUE(info.GetCanConnectServer("DataBase"));
  EXPECT_FALSE(info.GetCanConnectServer("HQ"));
  EXPECT_EQ(info.GetLocalInternetIP("DataBase"), "203.0.113.5");
  DataBaseFile = savedFile;
  HQDataBaseFile = savedHQ;
}

TEST_F(WexoAppInfoTest, ResolvingWithoutAResolverIsAProgrammingError) {
  EXPECT_THROW(TWexoAppInfo().SetDataBaseFileName(false), std::logic_error);
}

TEST(WexoAppInfoVersion, FileVersionOfTheProgram) {
  const QString saved = QCoreApplication::applicationVersion();
  struct Case {
    const char* version;
    bool ok;
    const char* text;
  };
  const Case cases[] = {
      {"3.2.1.77", true, "3.2.1.77"}, {"0.1.0", true, "0.1.0.0"}, {"7", true, "7.0.0.0"}, {"", false, ""},
      {"1.2.3.4.5", false, ""},       {"1.70000", false, ""},     {"1.x", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    QCoreApplication::setApplicationVersion(AppInfoUtf8(c.version));
    QString version = "stale";
    EXPECT_EQ(TWexoAppInfo().GetVersion(version), c.ok);
    EXPECT_EQ(version, AppInfoUtf8(c.text));
  }
  QCoreApplication::setApplicationVersion(saved);
}

TEST(WexoAppInfoOwner, OwnerFreesTheComponent) {
  QObject owner;
  auto* info = new TWexoAppInfo(&owner);
  EXPECT_EQ(info->parent(), &owner);
  EXPECT_TRUE(info->AppPath().endsWith(u'/'));
}

}  // namespace

namespace {

class SettingsFolderTest : public ProgramFolderTest {
 protected:
  void Write(const QString& aFile, const QByteArray& aText, int aAgeSeconds = 0) {
    QDir().mkpath(QFileInfo(Path(aFile)).path());
    QFile f(Path(aFile));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aText);
    f.flush();
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-aAgeSeconds), QFileDevice::FileModificationTime));
  }
  QByteArray Read(const QString& aFile) {
    QFile f(Path(aFile));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
};

// Layouts saved under an earlier spelling of a settings folder are found
// under the one spelling: moved once, the newer copy of a file both hold
// kept, nothing else touched.
TEST_F(SettingsFolderTest, OtherSpellingsAreMovedIntoTheOneFolder) {
  Write("Gridini/DestineFromView.Ini", "destine");
  Write("gridIni/RoomState.ini", "old board", 3600);
  Write("GridIni/RoomState.ini", "board");
  Write("gridIni/Sub/Deep.ini", "deep");
  Write("GridIni/Main.ini", "main", 3600);
  Write("gridini/Main.ini", "newer main", 60);
  Write("BackgroundGridIni/I2DCodeForm.INI", "scanner");
  Write("LocalData/x.ini", "local");
  MergeSettingsFolderSpellings();
  EXPECT_EQ(Read("GridIni/DestineFromView.Ini"), "destine");
  EXPECT_EQ(Read("GridIni/RoomState.ini"), "board");
  EXPECT_EQ(Read("GridIni/Sub/Deep.ini"), "deep");
  EXPECT_EQ(Read("GridIni/Main.ini"), "newer main");
  EXPECT_EQ(Read("BackgroundGridini/I2DCodeForm.INI"), "scanner");
  EXPECT_EQ(Read("LocalData/x.ini"), "local");
  EXPECT_EQ(Entries(), (QStringList{"BackgroundGridini", "GridIni", "LocalData"}));
  MergeSettingsFolderSpellings();  // a second run changes nothing
  EXPECT_EQ(Read("GridIni/Main.ini"), "newer main");
}

}  // namespace
