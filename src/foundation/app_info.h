// TAppInfo: the accessor of the workstation's local settings files in the
// program folder. It keeps nothing: every property opens its file, reads or
// writes one key and closes it again, so a read sees what another window or
// program wrote a moment before and a write is on disk when it returns.
// Create one where needed; any number may exist, on any thread.
#pragma once
#include <QString>
#include <climits>
#include <span>
#include <type_traits>

#include "foundation/app_info_keys.h"

class QObject;

enum class TSettingKind { Text, Integer, FlagIsOne, FlagNonZero };
enum class TSettingAccess { R, RW };
// The settings files, relative to the program folder.
enum class TSettingFile { System, SMSSetup, MonitorSetup, DisplayScreen, LDTMain, ATTForm, Version };

struct TSettingRange {
  int Min, Max;
};
constexpr TSettingRange Between(int lo, int hi) { return {lo, hi}; }
constexpr TSettingRange AnyValue{INT_MIN, INT_MAX};

// One row of the key table.
struct TSettingKey {
  const char* Property;
  TSettingKind Kind;
  TSettingFile File;
  const char* Section;
  const char* Key;
  const char* Default;  // UTF-8
  TSettingRange Range;  // integers
  const char* Choices;  // texts: "a|b|c" or nullptr
  TSettingAccess Access;
};

enum class TAppInfoKey {
#define WEXO_KEY_ENUM(Name, ...) Name,
  WEXO_APP_INFO_KEYS(WEXO_KEY_ENUM)
#undef WEXO_KEY_ENUM
};

// Every row, in the order of TAppInfoKey.
std::span<const TSettingKey> AppInfoKeyTable();
const TSettingKey& AppInfoKeyRow(TAppInfoKey key);
// "system.ini", "SMSSetup.ini", "GridIni/LDTMain.ini", ...
QString SettingFileName(TSettingFile file);

template <TSettingKind K>
using TSettingValue = std::conditional_t<K == TSettingKind::Text, QString,
                                         std::conditional_t<K == TSettingKind::Integer, int, bool>>;

// The current server connection; the server link fills it when it connects.
// The password stays in memory only.
struct TDSConnInfo {
  QString ChannelName;
  QString DSHostname;
  QString DSPort;
  QString DSUserName;
  QString DSPassword;
};

// Process-wide values, set by start-up and login and read everywhere.
extern TDSConnInfo CurrentConnInfo;
extern QString UserPopedom;      // the logged-in operator's rights string
extern QString DefaultShopList;  // quoted shop ids of the operator's shop group
extern QString UserShopID;       // the logged-in operator's shop
extern QString LoginUserName;    // the logged-in operator's name
extern QString CurrentMonth;     // the shop's current accounting month
extern QString CurrentShopID;    // the shop of this workstation
extern QString ComputerPopedom;  // this workstation's rights string
extern QString ClockNamedText;   // copies of the system parameters ClockNamed
extern QString ClockRankText;    // and ClockRank
extern QString ComputerShopID;      // the shop of this workstation in the server's computer list
extern QString RoomStateFreshTime;  // the server's last refresh of the room-state snapshot

class TAppInfo {
 public:
  TAppInfo();

  const QString& AppPath() const { return FAppPath; }  // ends with "/"
  const QString& AppName() const { return FAppName; }
  const QString& SystemFile() const { return FSystemFile; }
  // The full path of a settings file.
  QString FilePath(TSettingFile file) const;

  // Generic access by table row. A getter applies the row's default, range
  // and accepted texts; a setter raises the ini file's error when the file
  // cannot be written.
  QString ReadText(TAppInfoKey key) const;
  int ReadInteger(TAppInfoKey key) const;
  bool ReadFlag(TAppInfoKey key) const;
  void WriteText(TAppInfoKey key, const QString& value) const;
  void WriteInteger(TAppInfoKey key, int value) const;
  void WriteFlag(TAppInfoKey key, bool value) const;

  template <TSettingKind K>
  TSettingValue<K> Read(TAppInfoKey key) const {
    if constexpr (K == TSettingKind::Text)
      return ReadText(key);
    else if constexpr (K == TSettingKind::Integer)
      return ReadInteger(key);
    else
      return ReadFlag(key);
  }
  template <TSettingKind K>
  void Write(TAppInfoKey key, const TSettingValue<K>& value) const {
    if constexpr (K == TSettingKind::Text)
      WriteText(key, value);
    else if constexpr (K == TSettingKind::Integer)
      WriteInteger(key, value);
    else
      WriteFlag(key, value);
  }

  // One getter per row, and a setter Set<Name> per read/write row.
#define WEXO_SETTER_R(Name, Kind)
#define WEXO_SETTER_RW(Name, Kind)                                       \
  void Set##Name(const TSettingValue<TSettingKind::Kind>& value) const { \
    Write<TSettingKind::Kind>(TAppInfoKey::Name, value);                 \
  }
#define WEXO_ACCESSORS(Name, Kind, File, Section, Key, Default, Range, Choices, Access)                  \
  TSettingValue<TSettingKind::Kind> Name() const { return Read<TSettingKind::Kind>(TAppInfoKey::Name); } \
  WEXO_SETTER_##Access(Name, Kind)
  WEXO_APP_INFO_KEYS(WEXO_ACCESSORS)
#undef WEXO_ACCESSORS
#undef WEXO_SETTER_RW
#undef WEXO_SETTER_R

  // "System.ini" [HQ] AutoUpLoadTime, empty when missing.
  QString GetAutoUpLoadTime() const { return AutoUpLoadTime(); }

  // aShopID in single quotes; DefaultShopList when aShopID is empty.
  static QString GetShopID(const QString& aShopID);
  // The quoted short descriptions (shop ids) of the checked items of a
  // TCheckComboBox, joined by ","; DefaultShopList when nothing is checked
  // or the component is of another kind.
  static QString GetShopID(const QObject* aComPonent);
  // Makes sure the folder FilePath of the program folder exists; raises
  // EWexoException when it cannot be created.
  static void CheckConfigureFile(const QString& FilePath);
  // Any value of "System.ini"; empty when missing.
  static QString GetSystemIniNodeValue(const QString& aNodeName, const QString& aSubNodeName);
  // "System.ini" [FingerPrints] Device (0 and more: a fingerprint device is
  // used) and UpdateWhen.
  static int GetUseFingerDev();
  static bool GetUpdateWhen();
  static void SetShopValue() {}
  static bool CheckCanLogin() { return true; }

 private:
  QString FAppPath;
  QString FAppName;
  QString FSystemFile;
};

// The key of the string cipher of stored values: "System.ini" [Cipher]
// SettingsKey, "quirm" when missing or empty.
QString SettingsKey();
