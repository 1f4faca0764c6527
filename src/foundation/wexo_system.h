// TWexoSystem: the stateless utility component of the client foundation.
// Windows create it for one use or call its members directly.
#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>

class Currency;
class TDateTime;

// The program's own date and time formats: dates and times travel as text in
// these forms. CheckDateFormat sets them for the whole process.
struct TWexoFormatSettings {
  QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  QString LongTimeFormat = QStringLiteral("HH:mm:ss");
};
TWexoFormatSettings WexoFormatSettings();

class TWexoSystem {
 public:
  // ---- String cipher wrappers (ZarnEncry, ZarnDecry) ----------------------
  // Kept here by the cipher's owner; see zarn_des.h.
  // AStr and AKey go to GBK bytes; the result is TZarnDes's lower-case hex
  // text. Callers pass SettingsKey() (app_info.h) for stored values. Raises
  // EZarnDesError "错误：最后一个字符为空！" for a text ending with U+0000.
  static QString ZarnEncry(const QString& AStr, const QString& AKey);
  // Hex text back to the plain text (GBK bytes decoded). Raises
  // EZarnDesError "错误：不是十六进制的字符串！" on a non-hex digit.
  static QString ZarnDecry(const QString& AStr, const QString& AKey);
  // ---- end of the string cipher wrappers ----------------------------------

  // The workstation's machine identifier: the same non-empty text on every
  // call (the system's machine id, else the host's unique id or name),
  // computed once a process.
  static QString GetSerialNumber();

  // Sets the program's short date format to "yyyy-MM-dd" and its time format
  // to "HH:mm:ss" when they differ. Never raises.
  static void CheckDateFormat();

  // The value in Chinese capital characters: money with 圆/角/分/厘/毫 and a
  // closing 整, a plain number with 点 before its decimals. Raises
  // std::out_of_range for more than 13 integer digits.
  static QString GetCapitalWord(double aWord, bool aIsMoney);
  static QString GetCapitalWord(const Currency& aWord, bool aIsMoney);

  // The pinyin spell code of the text (see spell_code.h for the mode flags).
  static QString MakeSpellCode(const QString& stText, int iMode, int iCount);

  // The Chinese lunar date of a day (see lunar_calendar.h).
  static void GetLunarYearMonthDay(const QDate& InDate, int& iLunarYear, int& iLunarMonth, int& iLunarDay);
  static void GetLunarYearMonthDay(const TDateTime& InDate, int& iLunarYear, int& iLunarMonth,
                                   int& iLunarDay);

  // Voice prompts from the wave files of the folder "sound" of the program
  // folder, played one after the other; any error ends the prompt silently.
  // aWord and aStrDateTime are GBK bytes.
  static void PlayFile(const QString& aFileName);
  static void PlayWord(const QByteArray& aWord);
  static void PlayDateTime(const QByteArray& aStrDateTime);

  // Copies the local database file to the backup folders of "System.ini"
  // under today's date and removes the copy made aDays days earlier.
  static void AutoBackupDatabase(int aDays);

  // Firewall entries are the system administrator's on this platform: both
  // calls leave the firewall as it is.
  static void AddPortToFirewall(const QString& aEntryName, int aPortNumber);
  static void AddApplicationToFirewall(const QString& aEntryName, const QString& aApplicationPathAndExe);
};
