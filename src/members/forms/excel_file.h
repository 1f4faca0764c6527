// The member archive workbooks: one spreadsheet per member,
// copied from the template "000.xls" of the archive folder (the system
// parameter ExcelSavePath) and opened in the system's spreadsheet program.
// The program writes nothing into a workbook.
#pragma once
#include <QString>
#include <functional>

class TClientDataSet;

class TExcelFile {
 public:
  TExcelFile();  // ExcelSavePath from the system parameter

  QString ExcelSavePath;

  // Makes aFile from the template aModelFile after the question, when the
  // template exists, aFile does not and aIsAwoke is set.
  bool NewFile(const QString& aModelFile, const QString& aFile, bool aIsAwoke);
  // Opens an archive ("文件丢失,请检查!" when it is not there).
  void OpenFile(const QString& aFile);
  // Deletes an archive (nothing when it is not there).
  void DeleteFile(const QString& aFile);

  // The archive found as OpenFile looks for it: under the program folder
  // first, then as the folder names it; empty when neither exists.
  QString FindFile(const QString& aFile) const;

  // The desktop's "open this document" facility; tests replace it. Answers whether the program started.
  static std::function<bool(const QString&)>& OpenDocument();

 private:
  QString Folder() const;  // the folder as NewFile uses it
};

// The member browser's "Excel档案" on the current row: the archive named by
// card id + name (a plain file name), made from the template when missing,
// then opened. An archive that exists already is opened without question.
void OpenMemberArchive(const TClientDataSet& aVClient);
