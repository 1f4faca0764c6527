/*
 * Keeps the window's option boxes, goods classes and grid columns in two ini files under the
 * program folder. A load reads into local copies and hands them to the caller once the whole file
 * has been accepted, so a rejected file leaves the caller's values as they were. A missing file
 * counts as success and changes nothing. Both loads send a damaged file through ReportDamaged,
 * which deletes it so that the next start finds none. Saves gather their values in a
 * TIniWriteBatch and end with Commit.
 */
#include "checkout/cash_form_options.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "checkout/cash_form_state.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/grid_layout_file.h"
#include "platform/ini_file.h"

namespace {

const QString Section = QStringLiteral("CashForm");

// Pairs an ini key with a member pointer, so that Load and Save walk one table. A state field
// without a row here is neither read nor written.
struct TBox {
  const char* Key;
  bool TCashFormState::*Field;
};
const TBox Boxes[] = {
    {"cbCheckOutPrint", &TCashFormState::cbCheckOutPrint},   {"cbInputWorker", &TCashFormState::cbInputWorker},
    {"cbCloseAfterSave", &TCashFormState::cbCloseAfterSave}, {"cbInputReceive", &TCashFormState::cbInputReceive},
    {"cbViewCard", &TCashFormState::cbViewCard},             {"chkIsRoomCheckout", &TCashFormState::chkIsRoomCheckout},
};

// Reports a damaged options file and deletes it.
void ReportDamaged(const QString& aFile, const QString& aName) {
  AppMessageBox(QStringLiteral(u"加载配置文件GridIni\\%1失败，请关闭并重新打开开单界面！").arg(aName), AppCaption,
                MB::ICONINFORMATION);
  // A directory may stand where the file belongs and needs a recursive removal. The condition is
  // true when the removal that was chosen failed.
  if (QFileInfo(aFile).isDir() ? !QDir(aFile).removeRecursively() : !QFile::remove(aFile)) {
    AppMessageBox(QStringLiteral(u"删除配置文件GridIni\\%1失败，请手动删除").arg(aName), AppCaption, MB::ICONINFORMATION);
    // The file shown in the file manager, for the cashier to delete it.
    if (TGridLayoutFile::ShowInFileManager()) TGridLayoutFile::ShowInFileManager()(aFile);
  }
}

// A whole number of the file; false when the text is none.
bool ReadNumber(const TIniFile& aIni, const QString& aSection, const QString& aKey, int& oValue) {
  bool ok = false;
  // A missing key reads as empty text, which toInt rejects, so absence and non-numeric text both
  // give false.
  oValue = aIni.ReadString(aSection, aKey, QString()).trimmed().toInt(&ok);
  return ok;
}

}  // namespace

QString TCashFormOptions::FileName() { return WexoAppPath() + QStringLiteral("/GridIni/CashForm.ini"); }

bool TCashFormOptions::Load(TCashFormState& aState, QStringList& oGoodsTypes) {
  const QString file = FileName();
  if (!QFileInfo::exists(file)) return true;
  bool damaged = !QFileInfo(file).isFile();
  // Starting from a copy of the state lets the final assignment keep the fields that Boxes does
  // not cover.
  TCashFormState read = aState;
  QStringList types;
  if (!damaged) {
    try {
      const TIniFile ini(file);
      for (const TBox& b : Boxes) {
        // The present value serves as the default, so a key missing from the file keeps the box as
        // it is and passes the check below.
        const QString v = ini.ReadString(Section, QLatin1String(b.Key), read.*b.Field ? QStringLiteral("1") : QStringLiteral("0"));
        if (v != u"0" && v != u"1") damaged = true;
        read.*b.Field = v == u"1";
      }
      const QString list = ini.ReadString(Section, QStringLiteral("GoodsType1"), QString());
      // Splitting an empty text would give one empty name, so the list stays empty instead.
      if (!list.isEmpty()) types = list.split(u'|');
    } catch (const std::exception&) {
      damaged = true;
    }
  }
  if (!damaged) {
    aState = read;
    oGoodsTypes = types;
    return true;
  }
  ReportDamaged(file, QStringLiteral("CashForm.ini"));
  return false;
}

void TCashFormOptions::Save(const TCashFormState& aState, const QStringList& aGoodsTypes) {
  QDir().mkpath(WexoAppPath() + QStringLiteral("/GridIni"));
  // A directory in the file's place is left alone here; the next Load reports and removes it.
  if (QFileInfo(FileName()).isDir()) return;
  TIniWriteBatch ini(FileName());
  for (const TBox& b : Boxes) ini.WriteBool(Section, QLatin1String(b.Key), aState.*b.Field);
  ini.WriteString(Section, QStringLiteral("GoodsType1"), aGoodsTypes.join(u'|'));
  ini.Commit();
}

QString TCashFormOptions::DetailFileName() { return WexoAppPath() + QStringLiteral("/GridIni/CashForm-Detail.ini"); }

bool TCashFormOptions::LoadDetail(QList<TCashColumnLayout>& oColumns) {
  const QString file = DetailFileName();
  if (!QFileInfo::exists(file)) return true;
  bool damaged = !QFileInfo(file).isFile();
  QList<std::pair<int, TCashColumnLayout>> read;
  if (!damaged) {
    try {
      const TIniFile ini(file);
      for (const QString& section : ini.ReadSections()) {
        TCashColumnLayout c;
        c.Name = section.toUpper();
        int index = 0, visible = 1;
        // All three numbers must be present in a section; one bad section rejects the whole
        // layout. Index itself has no range check, as it serves for sorting alone.
        if (!ReadNumber(ini, section, QStringLiteral("Index"), index) ||
            !ReadNumber(ini, section, QStringLiteral("Width"), c.Width) ||
            !ReadNumber(ini, section, QStringLiteral("Visible"), visible) || c.Width < 0 || (visible != 0 && visible != 1)) {
          damaged = true;
          break;
        }
        c.Visible = visible == 1;
        read.append({index, c});
      }
    } catch (const std::exception&) {
      damaged = true;
    }
  }
  if (damaged) {
    ReportDamaged(file, QStringLiteral("CashForm-Detail.ini"));
    return false;
  }
  // Gaps and duplicates in Index are harmless: sections with 5, 0, 5 come out as the second, the
  // first, the third, because the stable sort keeps equal ones in reading order.
  std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  oColumns.clear();
  for (const auto& r : read) oColumns << r.second;
  return true;
}

void TCashFormOptions::SaveDetail(const QList<TCashColumnLayout>& aColumns) {
  QDir().mkpath(WexoAppPath() + QStringLiteral("/GridIni"));
  const QString file = DetailFileName();
  if (QFileInfo(file).isDir()) return;
  // Starting from no file keeps sections of columns that are no longer in the list from coming
  // back at the next load.
  QFile::remove(file);
  TIniWriteBatch ini(file);
  for (int i = 0; i < aColumns.size(); ++i) {
    const TCashColumnLayout& c = aColumns[i];
    ini.WriteInteger(c.Name, QStringLiteral("Index"), i);
    ini.WriteInteger(c.Name, QStringLiteral("Width"), c.Width);
    ini.WriteInteger(c.Name, QStringLiteral("Visible"), c.Visible ? 1 : 0);
  }
  ini.Commit();
}
