// The cashier window's stored options: the check boxes of TCashFormState and
// the ticked goods classes, in "GridIni\CashForm.ini" beside the program.
// A damaged file is reported, deleted and the defaults kept.
#pragma once
#include <QString>
#include <QStringList>

struct TCashFormState;

struct TCashFormOptions {
  // The file's full path.
  static QString FileName();
  // Reads the options into aState and the ticked classes; false (after the
  // messages) when the file was damaged.
  static bool Load(TCashFormState& aState, QStringList& oGoodsTypes);
  static void Save(const TCashFormState& aState, const QStringList& aGoodsTypes);
};
