// The cashier window's stored options: the check boxes of TCashFormState and
// the ticked goods classes, in "GridIni\CashForm.ini" beside the program,
// and the bill grid's columns in "GridIni\CashForm-Detail.ini". A damaged
// file is reported, deleted and the defaults kept.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

struct TCashFormState;

// A column of a grid as the operator arranged it: by field name, in view
// order.
struct TCashColumnLayout {
  QString Name;  // upper-case field name
  int Width = 0;
  bool Visible = true;
};

struct TCashFormOptions {
  // The file's full path.
  static QString FileName();
  // Reads the options into aState and the ticked classes; false (after the
  // messages) when the file was damaged.
  static bool Load(TCashFormState& aState, QStringList& oGoodsTypes);
  static void Save(const TCashFormState& aState, const QStringList& aGoodsTypes);

  // The bill grid: one section per column, named by its field, with Index
  // (its place), Width and Visible ("1"/"0").
  static QString DetailFileName();
  static bool LoadDetail(QList<TCashColumnLayout>& oColumns);
  static void SaveDetail(const QList<TCashColumnLayout>& aColumns);
};
