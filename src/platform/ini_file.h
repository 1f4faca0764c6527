// TIniFile: the original's ini files. Section and key names match without
// regard to letter case; comments, blank and unknown lines survive a
// rewrite. Files are GBK text, or UTF-8 when they start with a byte-order
// mark (and are written back the same way). Each call reads the file as it
// is on disk and each write is on disk when it returns; a read never
// creates the file.
#pragma once
#include <QString>
#include <QStringList>

class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);
  const QString& FileName() const { return FFileName; }

  QString ReadString(const QString& section, const QString& ident, const QString& def) const;
  // The text parsed as a whole decimal (or "0x" hex) number; def when the key
  // is missing or the text is not a number.
  int ReadInteger(const QString& section, const QString& ident, int def) const;
  // The original's ReadBool: def when missing, otherwise the integer value != 0.
  bool ReadBool(const QString& section, const QString& ident, bool def) const;
  double ReadFloat(const QString& section, const QString& ident, double def) const;

  // Create file, section and key as needed. Raise std::runtime_error with the
  // file name when the file cannot be written.
  void WriteString(const QString& section, const QString& ident, const QString& value);
  void WriteInteger(const QString& section, const QString& ident, int value);
  void WriteBool(const QString& section, const QString& ident, bool value);  // "1" / "0"
  void WriteFloat(const QString& section, const QString& ident, double value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;        // key names
  QStringList ReadSectionValues(const QString& section) const;  // "key=value" lines
  void DeleteKey(const QString& section, const QString& ident);
  void EraseSection(const QString& section);

 private:
  QString FFileName;
};
