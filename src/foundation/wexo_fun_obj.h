// TWexoFunObj: the general utilities of the client foundation (files and
// folders, network addresses, number and text conversions, date
// arithmetic). Operations that only make sense on the original desktop
// system (registry, shell, window messages, display modes, shutdown) are
// not provided.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

class TDateTime;

class TWexoFunObj {
 public:
  // ---- Files and folders (folder results end with "/") ----
  static QString WorkPath();
  static QString WindowsTempPath();
  // The user's application-data folder followed by OwnerName, created when missing.
  static QString GetOwnerPath(const QString& OwnerName);
  // Copies the file's bytes into a new destination (an existing one is replaced).
  static bool CopyFile(const QString& SrcFile, const QString& DstFile);
  static qint64 GetFileSize(const QString& FileName);  // -1 when missing
  static QDateTime GetFileDate(const QString& FileName);
  static bool SetFileDate(const QString& FileName, const QDateTime& DT);
  // True when the folder exists or could be made with its parents (true for "").
  static bool MakeDir(const QString& Dir);
  // Deletes Dir with everything in it.
  static bool Deltree(const QString& Dir);
  // Total size of the files of Path, with its subfolders when SubDir is set.
  static qint64 GetDirSize(const QString& Path, bool SubDir);
  // Names (without folder) of the files of path matching *.ext.
  static QStringList GetFileList(const QString& path, const QString& ext);
  // Of the files matching a wildcard spec ("folder/*.bak"), the only one or
  // the one written longest ago (the first found on a tie); "" when none.
  static QString GetOldFileName(const QString& FileSpec);
  // A file holding only the UTF-16 little-endian byte-order mark.
  static bool CreateUnicodeTextFile(const QString& FileName);

  // ---- System ----
  static QString GetComputerName();
  static QString GetWindowsUserName();
  static QString GetLocalIP();     // the first IPv4 address of this computer
  static QString GetLocalAllIP();  // all of them, one per line

  // ---- Addresses ----
  static bool IsValidEmail(const QString& S);
  // The address as a 32-bit number in network byte order (the first part in
  // the lowest byte); 0xFFFFFFFF when not an address.
  static uint32_t IPToInt(const QString& IP);
  // Dotted text, lowest byte first, or highest byte first when Reverse.
  static QString IntToIP(uint32_t IP, bool Reverse);
  static bool IsValidIP(const QString& IP);
  static QString GetBroadCastIP(const QString& IP);
  static bool IsBroadCaseIP(const QString& IP);
  static void DecodeIP(const QString& ip, int& n1, int& n2, int& n3, int& n4);

  // ---- Conversions ----
  static QString GetGuidID();  // "{...}"
  static QString Space(int Count);
  static int HexToInt(const QString& Str);  // 0 when not hexadecimal
  static QString IntToHex(int64_t Value, int Digits);
  // Each pair of hexadecimal digits becomes the character of that code.
  static QString StrToHex(const QString& AStr);
  // Each character's low byte as two hexadecimal digits.
  static QString HexToStr(const QString& AStr);
  static QString IntToBin(uint32_t TheVal, int Count);
  static int64_t BinToInt(const QString& s);
  static QString HexToBin(const QString& AStr);
  static int Max(int a, int b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static uint32_t IntHighToLow(uint32_t Value);
  static uint32_t MakeFcc(QChar ch0, QChar ch1, QChar ch2, QChar ch3);
  static uint32_t MakeFcc(const QString& s);  // 0 for fewer than 4 characters
  static double SRound(double f, int i);
  static QString Replace(const QString& str, const QString& s1, const QString& s2, bool casesensitive);
  static QString Padl(const QString& SourceStr, int Len, QChar Ch);
  // The text between the first "(" and the first ")".
  static QString GetSTRList(const QString& SrcStr);
  // Replaces each "%s" in turn by the next parameter.
  static QString MsgFormat(const QString& aMsg, const QStringList& aParams);

  // ---- Dates ----
  static uint32_t DateTimeToIntTime(const TDateTime& dt);
  static TDateTime IntTimeToDateTime(uint32_t iTime);
  // Seconds since 1970-01-01 UTC of the local time dt, and back.
  static int64_t DateTimeTotime_t(const TDateTime& dt);
  static TDateTime time_tToDateTime(int64_t iTime);
  static int SMonthDays(bool mIsLeapYear, int Month);  // a month outside 1..12 counts as 1
  static int SDaysOFMonth(int Year, int Month);
};
