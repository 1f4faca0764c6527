/*
 * Saves the column widths, hidden flags and places of a grid to an ini section and puts them back.
 * Load parses the section into FColumns and Apply sets the grid from it, at once and again after
 * each reset of the model. Save reads the grid itself, not FColumns, so it stores what the
 * operator has changed since. After Reset the object saves nothing more.
 */
#include "foundation/grid_layout_file.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"

namespace {

// The file as the operator reads it: "GridIni\…".
QString Shown(const QString& file) { return QString(file).replace(u'/', u'\\'); }

}  // namespace

TGridLayoutFile::TGridLayoutFile(QTableView* aGrid, const QString& aFile, const QString& aSection)
    : QObject(aGrid), FGrid(aGrid), FFile(aFile), FSection(aSection) {
  // Only the model present now is watched; one set on the grid later would need its own
  // connection.
  if (QAbstractItemModel* m = FGrid->model()) connect(m, &QAbstractItemModel::modelReset, this, [this] { Apply(); });
}

TGridLayoutFile::~TGridLayoutFile() = default;

QString TGridLayoutFile::Path() const { return QDir(WexoAppPath()).filePath(FFile); }

std::function<void(const QString&)>& TGridLayoutFile::ShowInFileManager() {
  static std::function<void(const QString&)> show = [](const QString& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
  };
  return show;
}

// An entry "120,0,2" under a caption means width 120, not hidden, third place. One entry with
// other than three whole numbers, or with a negative width, rejects the entire file.
bool TGridLayoutFile::Load() {
  FColumns.clear();
  const QString path = Path();
  if (!QFile::exists(path)) return true;
  bool ok = QFileInfo(path).isReadable();
  if (ok) {
    const TIniFile ini(path);
    const QStringList keys = ini.ReadSection(FSection);
    for (const QString& key : keys) {
      const QStringList parts = ini.ReadString(FSection, key, QString()).split(u',');
      bool w = false, h = false, p = false;
      TColumn c;
      if (parts.size() == 3) {
        c.Width = parts[0].toInt(&w);
        c.Hidden = parts[1].toInt(&h) != 0;
        c.Place = parts[2].toInt(&p);
      }
      if (!(w && h && p) || c.Width < 0) {
        ok = false;
        break;
      }
      FColumns.insert(key, c);
    }
  }
  if (ok) {
    Apply();
    return true;
  }
  FColumns.clear();
  AppMessageBox(QStringLiteral(u"加载配置文件") + Shown(FFile) + QStringLiteral(u"失败，请关闭并重新打开界面！"), AppCaption,
                MB::ICONINFORMATION);
  // A rejected file left in place would fail again at the next opening.
  if (!QFile::remove(path)) {
    AppMessageBox(QStringLiteral(u"删除配置文件") + Shown(FFile) + QStringLiteral(u"失败，请手动删除"), AppCaption,
                  MB::ICONINFORMATION);
    if (ShowInFileManager()) ShowInFileManager()(path);
  }
  return false;
}

void TGridLayoutFile::Apply() {
  QAbstractItemModel* m = FGrid->model();
  if (!m || FColumns.isEmpty()) return;
  QHeaderView* header = FGrid->horizontalHeader();
  std::vector<std::pair<int, int>> places;  // wanted place, logical column
  for (int col = 0; col < m->columnCount(); ++col) {
    const auto it = FColumns.constFind(m->headerData(col, Qt::Horizontal).toString());
    if (it == FColumns.constEnd()) continue;
    // Qt reports width 0 for a hidden column, so 0 can be what Write stored. Setting it would
    // leave the column without width once it is shown again.
    if (it->Width > 0) FGrid->setColumnWidth(col, it->Width);
    FGrid->setColumnHidden(col, it->Hidden);
    if (it->Place >= 0) places.push_back({it->Place, col});
  }
  // Placing from left to right keeps finished places intact, as each later move starts further
  // right. With A, B, C wanted at 2, 0, 1 the steps give B,A,C, then B,C,A, and A already stands
  // at 2.
  std::sort(places.begin(), places.end());
  for (const auto& [place, col] : places)
    if (place < header->count()) header->moveSection(header->visualIndex(col), place);
}

// FSaveOff stays set for the life of the object; otherwise the next Save would write the file
// again.
void TGridLayoutFile::Reset() {
  FColumns.clear();
  FSaveOff = true;
  QFile::remove(Path());
}

void TGridLayoutFile::Save() {
  QAbstractItemModel* m = FGrid->model();
  if (!m || FSaveOff || m->columnCount() == 0) return;
  // Windows store it as they close: a folder that cannot be written loses
  // the layout, never the window.
  try {
    Write(*m);
  } catch (const std::exception&) {
  }
}

void TGridLayoutFile::Write(QAbstractItemModel& model) {
  QAbstractItemModel* m = &model;
  QDir().mkpath(QFileInfo(Path()).absolutePath());
  TIniFile ini(Path());
  // Clears entries of captions the grid no longer has; the sections of other grids in the file
  // stay.
  ini.EraseSection(FSection);
  QHeaderView* header = FGrid->horizontalHeader();
  for (int col = 0; col < m->columnCount(); ++col) {
    const QString caption = m->headerData(col, Qt::Horizontal).toString();
    // The caption is the key by which Apply finds the column again, so one without a caption is
    // not stored.
    if (caption.isEmpty()) continue;
    ini.WriteString(FSection, caption,
                    QStringLiteral("%1,%2,%3")
                        .arg(FGrid->columnWidth(col))
                        .arg(FGrid->isColumnHidden(col) ? 1 : 0)
                        .arg(header->visualIndex(col)));
  }
}
