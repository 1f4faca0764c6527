// The column layout of a report grid in "GridIni" beside the program: per
// column (by its caption) the width, whether it is hidden and its place.
// Restored when the window is made and again after every reload of the
// grid's model, stored when the window goes. A file that cannot be read is
// deleted after telling the operator; one that cannot be deleted either is
// shown in the file manager. Several grids of a window may share one file,
// each in its own section.
#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QTableView;

class TGridLayoutFile : public QObject {
  Q_OBJECT

 public:
  // aFile relative to the program folder, "GridIni/…"; aSection: the
  // grid's section in it. The grid must have its model.
  TGridLayoutFile(QTableView* aGrid, const QString& aFile, const QString& aSection = QStringLiteral("Columns"));
  ~TGridLayoutFile() override;

  // Reads the file (none: the grid keeps its layout); false when it could
  // not be read.
  bool Load();
  void Apply();
  // A grid without columns (nothing loaded yet) keeps what the file holds.
  void Save();
  QString Path() const;
  // "还原表格": deletes the file; the window stores no layout when it goes,
  // so the next one shows the grid's own layout.
  void Reset();

  // Opens the file manager on a file; tests replace it.
  static std::function<void(const QString& aFile)>& ShowInFileManager();

 private:
  void Write(QAbstractItemModel& aModel);
  struct TColumn {
    int Width = 0;
    bool Hidden = false;
    int Place = -1;
  };
  QTableView* FGrid;
  QString FFile;
  QString FSection;
  QHash<QString, TColumn> FColumns;
  bool FSaveOff = false;
};
