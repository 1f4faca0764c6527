/*
 * Resolves archive names against ExcelSavePath, copies a template into place, and opens or deletes
 * the result, with a message when opening or deleting fails. OpenMemberArchive ties the steps
 * together: it derives a name from the current record, looks it up, lets NewFile copy the template
 * if nothing is found, then calls OpenFile. Lookups try two places while new files go to Folder()
 * alone, which is one of those two, so a fresh copy is found again.
 */
#include "members/forms/excel_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "members/primary_key.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

TExcelFile::TExcelFile() : ExcelSavePath(SystemParameter.ExcelSavePath) {}

std::function<bool(const QString&)>& TExcelFile::OpenDocument() {
  static std::function<bool(const QString&)> open = [](const QString& aPath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(aPath));
  };
  return open;
}

// A relative folder is taken under the program folder; "\" separators are
// accepted.
QString TExcelFile::Folder() const {
  const QString path = QDir::fromNativeSeparators(QString(ExcelSavePath).replace(u'\\', u'/'));
  if (QDir::isAbsolutePath(path)) return QDir::cleanPath(path);
  return QDir::cleanPath(WexoAppPath() + path);
}

QString TExcelFile::FindFile(const QString& aFile) const {
  const QString path = QDir::fromNativeSeparators(QString(ExcelSavePath).replace(u'\\', u'/'));
  // For a relative folder this is the place NewFile writes to. An absolute folder is reached by
  // the second try, which for a relative one depends on the working directory.
  const QString underProgram = QDir::cleanPath(WexoAppPath() + path + u'/' + aFile);
  if (QFileInfo(underProgram).isFile()) return underProgram;
  const QString asNamed = QDir::cleanPath(path + u'/' + aFile);
  if (QFileInfo(asNamed).isFile()) return asNamed;
  return {};
}

// The result is false for an existing file too, so a caller that also accepts existing files has
// to call FindFile first, as OpenMemberArchive does.
bool TExcelFile::NewFile(const QString& aModelFile, const QString& aFile, bool aIsAwoke) {
  const QDir folder(Folder());
  // Template and target are checked before the question, so the user is not asked about a copy
  // that cannot be made.
  if (!QFileInfo(folder.filePath(aModelFile)).isFile()) return false;
  if (QFileInfo::exists(folder.filePath(aFile)) || !aIsAwoke) return false;
  if (!AppAsk(QStringLiteral(u"该会员没有档案文件，要新建吗？"))) return false;
  // QFile::copy refuses an existing target.
  return QFile::copy(folder.filePath(aModelFile), folder.filePath(aFile));
}

void TExcelFile::OpenFile(const QString& aFile) {
  const QString path = FindFile(aFile);
  if (path.isEmpty()) {
    AppInfo(QStringLiteral(u"文件丢失,请检查!"));
    return;
  }
  if (!OpenDocument()(path)) AppInfo(QStringLiteral(u"发生错误,可能是没有安装Excel或文件丢失!"));
}

void TExcelFile::DeleteFile(const QString& aFile) {
  const QString path = FindFile(aFile);
  if (path.isEmpty()) return;
  if (!QFile::remove(path)) AppInfo(QStringLiteral(u"删除失败，可能文件已经被打开，请检查！"));
}

void OpenMemberArchive(const TClientDataSet& aVClient) {
  if (!aVClient.Active() || aVClient.IsEmpty()) return;
  TExcelFile excel;
  // The card id and name come from the member record: MemberFileName keeps
  // the archive a plain name inside the archive folder.
  const QString name =
      MemberFileName(aVClient.FieldByName(QStringLiteral("F_ID"))->AsString(),
                     aVClient.FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral(".xls"));
  // An existing archive is opened as it is.
  if (!excel.FindFile(name).isEmpty() || excel.NewFile(QStringLiteral("000.xls"), name, true))
    excel.OpenFile(name);
}
