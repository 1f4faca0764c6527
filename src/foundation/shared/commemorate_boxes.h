// The boxes under an important-date list: the current row's name, date
// ("yyyy-MM-dd"), message and remark.
#pragma once

class QLineEdit;
class TClientDataSet;

struct TCommemorateBoxes {
  QLineEdit* Name;
  QLineEdit* Date;
  QLineEdit* Message;
  QLineEdit* Remark;
};

// The current row in the boxes; all empty when there is no row.
void ShowCommemorateRow(TClientDataSet& aRows, const TCommemorateBoxes& aBoxes);
// The boxes, trimmed, into the current row (an unreadable date clears it);
// nothing while there is no row or the name box is disabled.
void WriteCommemorateRow(TClientDataSet& aRows, const TCommemorateBoxes& aBoxes);
