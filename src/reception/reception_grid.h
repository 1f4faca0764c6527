// A read-only grid over a dataset for the reception windows: a table view
// with its model and the cursor kept in step. The dataset must outlive the
// grid: a window that owns its datasets deletes its grids first.
#pragma once
#include <QByteArray>
#include <QMap>
#include <QTableView>
#include <functional>

class TClientDataSet;
class TIniWriteBatch;
class TDataSetModel;

class TReceptionGrid : public QTableView {
 public:
  TReceptionGrid(const QString& aName, TClientDataSet* aDataSet, QWidget* aParent);
  TDataSetModel* Model() const { return FModel; }
  // After the dataset's fields changed (captions, visibility), which no
  // notice tells; rows and values it follows by itself. With the same
  // fields the columns keep their widths, places and hiding, also when the
  // model is rebuilt by itself.
  void Reload();
  // A background per row (0x00BBGGRR), or -1 for the default; the row is
  // the view's, read with ValueAt.
  void SetRowColor(std::function<int(TClientDataSet*, int)> aColor);

 private:
  bool ShowsTheSameFields() const;
  TDataSetModel* FModel;
  QByteArray FKeptHeader;  // the header while the model is rebuilt
};

// A row background (0x00BBGGRR, -1 the default) on any grid over a
// dataset model.
void SetGridRowColor(QTableView* aGrid, TDataSetModel* aModel, std::function<int(TClientDataSet*, int)> aColor);

// Widens each shown column narrower than its caption or cells to fit them,
// at most to aCap pixels; wider columns keep their width.
void WidenColumnsToContents(QTableView* aGrid, int aCap = 320);

// The column layout of a grid over a dataset, by field name (place, width,
// hidden), kept in an ini file with one section per field. Take it from
// the grid before its dataset is reloaded and Apply it after.
class TGridLayout {
 public:
  void Read(const QString& aIniPath);
  void Write(const QString& aIniPath) const;
  // The same keys into a batch of the window's own settings file.
  void Write(TIniWriteBatch& aIni) const;
  void Take(QTableView* aGrid, TDataSetModel* aModel);
  void Apply(QTableView* aGrid, TDataSetModel* aModel) const;
  bool IsEmpty() const { return FColumns.isEmpty(); }

 private:
  struct TColumn {
    int Index = 0;
    int Width = 0;
    bool Visible = true;
  };
  QMap<QString, TColumn> FColumns;
};
