// TWexoAppInfo: the database and server-connection keys of "System.ini" in
// the program folder, some stored through the string cipher, and the two
// resolved server addresses of the process. Like TAppInfo it keeps no file
// open: every accessor opens the file, reads or writes one key, closes it.
#pragma once
#include <QObject>
#include <QString>

#include "foundation/app_info.h"

// How a key is stored in the file.
enum class TStoredForm { Plain, Enciphered };
// What a getter does when reading or deciphering fails.
enum class TReadFailure { Raise, UseDefault };

struct TWexoSettingKey {
  const char* Property;
  TSettingKind Kind;  // Text or Integer
  const char* Section;
  const char* Key;
  const char* Default;  // UTF-8; also for an enciphered key that is missing or empty
  TStoredForm Stored;
  TReadFailure OnFailure;
  TSettingAccess Access;
};

// clang-format off
#define WEXO_WEXO_APP_INFO_KEYS(X) \
  X(DataBaseType, Integer, "DataBase", "Type", "0", Plain, Raise, R) \
  /* 1: [DataBase] File holds the server address enciphered */ \
  X(Encry, Integer, "DataBase", "Encry", "0", Plain, Raise, R) \
  X(DBUserName, Text, "DataBase", "UserName", "SYSDBA", Enciphered, UseDefault, R) \
  /* no password is built in: the installer sets it */ \
  X(DBPassword, Text, "DataBase", "Password", "", Enciphered, UseDefault, R) \
  X(AutoBakDataBase, Integer, "DataBase", "AutoBak", "1", Plain, Raise, RW) \
  X(BakPath, Text, "DataBase", "BakPath", "Bak", Plain, Raise, R) \
  X(BakPath1, Text, "DataBase", "BakPath1", "", Plain, Raise, R) \
  X(DSUserName, Text, "DataSnap", "UserName", "", Plain, UseDefault, R) \
  X(DSPassword, Text, "DataSnap", "Password", "", Plain, UseDefault, R) \
  X(ShopID, Text, "Shop", "ID", "", Enciphered, Raise, R) \
  X(ClientID, Text, "Client", "ID", "", Enciphered, UseDefault, R) \
  X(AutoUpLoadTime, Text, "HQ", "AutoUpLoadTime", "", Plain, Raise, R) \
  X(AutoUpdate, Integer, "AutoUpdate", "AutoUpdate", "0", Plain, Raise, RW) \
  X(MDIStyle, Integer, "Form", "IsMDI", "2", Plain, Raise, RW)
// clang-format on

enum class TWexoAppInfoKey {
#define WEXO_KEY_ENUM(Name, ...) Name,
  WEXO_WEXO_APP_INFO_KEYS(WEXO_KEY_ENUM)
#undef WEXO_KEY_ENUM
};

std::span<const TWexoSettingKey> WexoAppInfoKeyTable();
const TWexoSettingKey& WexoAppInfoKeyRow(TWexoAppInfoKey key);

// Process-wide resolved addresses: the application server's (still
// enciphered when [DataBase] Encry is 1) and the head office's.
extern QString DataBaseFile;
extern QString HQDataBaseFile;

// The server address resolver of the server link, which installs it at
// start-up. aIniFile is the full path of "System.ini"; aSign the section.
class TDataBaseFileResolver {
 public:
  virtual ~TDataBaseFileResolver() = default;
  virtual QString GetDataBaseFileName(const QString& aIniFile, const QString& aSign,
                                      bool aIsUpdateRemoteIP) = 0;
  virtual QString GetDataBaseFileNameNoMsgbox(const QString& aIniFile, const QString& aSign,
                                              bool aIsUpdateRemoteIP, QString& oMessage) = 0;
  virtual void GetTransferDataBaseInfo(const QString& aIniFile, QString& oDBS, QString& oUser, QString& oPWD,
                                       QString& oServer) = 0;
  virtual bool GetCanConnectServer(const QString& aIniFile, const QString& aSign) = 0;
  virtual bool GetCanConnectServerNoMsgbox(const QString& aIniFile, const QString& aSign,
                                           QString& oMessage) = 0;
  virtual QString GetLocalInternetIP(const QString& aIniFile, const QString& aSign) = 0;
  virtual QString GetLocalInternetIPNoMsgbox(const QString& aIniFile, const QString& aSign,
                                             QString& oMessage) = 0;

  // Installs the resolver (not owned) and answers the one it replaced.
  static TDataBaseFileResolver* Install(TDataBaseFileResolver* resolver);
  // The resolver in force; raises std::logic_error when none is installed.
  static TDataBaseFileResolver& Current();
};

class TWexoAppInfo : public QObject {
 public:
  explicit TWexoAppInfo(QObject* aOwner = nullptr);

  const QString& AppPath() const { return FAppPath; }  // ends with "/"
  const QString& AppName() const { return FAppName; }
  QString SystemFile() const;

  // Generic access by table row.
  QString ReadText(TWexoAppInfoKey key) const;
  int ReadInteger(TWexoAppInfoKey key) const;
  void WriteInteger(TWexoAppInfoKey key, int value) const;

#define WEXO_SETTER_R(Name, Kind)
#define WEXO_SETTER_RW(Name, Kind) \
  void Set##Name(int value) const { WriteInteger(TWexoAppInfoKey::Name, value); }
#define WEXO_GETTER_Text(Name) \
  QString Name() const { return ReadText(TWexoAppInfoKey::Name); }
#define WEXO_GETTER_Integer(Name) \
  int Name() const { return ReadInteger(TWexoAppInfoKey::Name); }
#define WEXO_ACCESSORS(Name, Kind, Section, Key, Default, Stored, OnFailure, Access) \
  WEXO_GETTER_##Kind(Name) WEXO_SETTER_##Access(Name, Kind)
  WEXO_WEXO_APP_INFO_KEYS(WEXO_ACCESSORS)
#undef WEXO_ACCESSORS
#undef WEXO_GETTER_Integer
#undef WEXO_GETTER_Text
#undef WEXO_SETTER_RW
#undef WEXO_SETTER_R

  QString GetAutoUpLoadTime() const { return AutoUpLoadTime(); }

  // The last resolved server address (the process-wide DataBaseFile).
  QString DataBaseFile() const;
  // Stores value as [DataBase] File; the process-wide address stays.
  void SetDataBaseFile(const QString& value) const;

  // Resolve [DataBase] (or [HQ]) through the installed resolver into the
  // process-wide addresses.
  void SetDataBaseFileName(bool aIsUpdateRemoteIP) const;
  void SetDataBaseFileNameNoMsgbox(bool aIsUpdateRemoteIP, QString& oMessage) const;
  void SetHQDataBaseFileName() const;
  void GetTransferDataBaseInfo(QString& oDBS, QString& oUser, QString& oPWD, QString& oServer) const;
  bool GetCanConnectServer(const QString& aSign) const;
  bool GetCanConnectServerNoMsgbox(const QString& aSign, QString& oMessage) const;
  QString GetLocalInternetIP(const QString& aSign) const;
  QString GetLocalInternetIPNoMsgbox(const QString& aSign, QString& oMessage) const;

  // The program's file version as "major.minor.release.build"; false and
  // an empty oVersion when the program has no version.
  bool GetVersion(QString& oVersion) const;

 private:
  QString FAppPath;
  QString FAppName;
};
