// TIniFile: the original's ini files. Section and key names match without
// regard to letter case; comments, blank and unknown lines survive a
// rewrite. Files are GBK text, or UTF-8 when they start with a byte-order
// mark (and are written back the same way). Each call reads the file as it
// is on disk and each write is on disk when it returns; a read never
// creates the file.
//
// As on the original's file system, the file name itself matches without
// regard to letter case: "system.ini" opens an existing "System.ini"; a
// backslash in the name separates folders as a slash does.
// Keys and values are trimmed of blanks and tabs, and a value enclosed in a
// pair of double or single quotes reads without them. A write replaces the
// file through a temporary file, so a crash leaves the old or the new file,
// and keeps the file's line endings (CRLF for a new file). Writers of one
// file in this process are serialised.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);
  const QString& FileName() const { return FFileName; }

  QString ReadString(const QString& section, const QString& ident, const QString& def) const;
  // The text parsed as a whole decimal (or "$", "0x" hex) number; def when the
  // key is missing or the text is not a number.
  int ReadInteger(const QString& section, const QString& ident, int def) const;
  // The original's ReadBool: def when missing, otherwise the integer value != 0.
  bool ReadBool(const QString& section, const QString& ident, bool def) const;
  double ReadFloat(const QString& section, const QString& ident, double def) const;

  // Create file, section and key as needed. Raise std::runtime_error with the
  // file name when the file cannot be written. A line break in a value is
  // written as a blank, so that the value cannot add lines to the file.
  void WriteString(const QString& section, const QString& ident, const QString& value);
  void WriteInteger(const QString& section, const QString& ident, int value);
  void WriteBool(const QString& section, const QString& ident, bool value);  // "1" / "0"
  void WriteFloat(const QString& section, const QString& ident, double value);

  // As the original: a section exists when it holds at least one key.
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;        // key names
  QStringList ReadSectionValues(const QString& section) const;  // "key=value" lines
  void DeleteKey(const QString& section, const QString& ident);
  void EraseSection(const QString& section);

  // The original's number parsing (StrToIntDef) and float text (FloatToStr).
  static bool ParseInteger(const QString& text, int* value);
  static QString FloatToText(double value);

  // Reads keep a parsed copy of each file, used while the file's identity,
  // size and time stamps are unchanged and those stamps are older than the
  // file system's time resolution. A test moves the cache's clock ahead to
  // make fresh files count as old.
  static void SetCacheClockOffsetForTest(int seconds);

 private:
  friend class TIniWriteBatch;
  QString FFileName;
  QString FPath;  // absolute
};

// Writes of many keys made as one: they are kept in order until Commit
// (none without it), which reads the file once, makes each write as
// TIniFile's would and replaces the file once (a window's settings are a
// hundred keys, each write of TIniFile a read, a parse and a flushed file).
class TIniWriteBatch {
 public:
  explicit TIniWriteBatch(const QString& fileName);

  void WriteString(const QString& section, const QString& ident, const QString& value);
  void WriteInteger(const QString& section, const QString& ident, int value);
  void WriteBool(const QString& section, const QString& ident, bool value);
  void WriteFloat(const QString& section, const QString& ident, double value);
  // Raises std::runtime_error with the file name when the file cannot be
  // written; nothing of the batch is written then.
  void Commit();

 private:
  struct TValue {
    QString section, ident, value;
  };
  TIniFile FFile;
  std::vector<TValue> FValues;
};
