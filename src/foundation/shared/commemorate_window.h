// The base of a window over someone's important dates: the four boxes under
// the list, enabled together; Esc puts the focus back in the name box and
// Enter moves it on.
#pragma once
#include "foundation/base_form.h"
#include "foundation/shared/commemorate_boxes.h"

class QLineEdit;
class TDataSetModel;

class TCommemorateWindow : public TBaseForm {
  Q_OBJECT

 public:
  using TBaseForm::TBaseForm;

  QLineEdit *edtName = nullptr, *edtDate = nullptr, *edtMessage = nullptr, *edtRemark = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  TCommemorateBoxes Boxes() const { return {edtName, edtDate, edtMessage, edtRemark}; }
  void SetEditing(bool aOn);
  // The boxes enabled only on a row that has a name.
  void EditNamedRow(TClientDataSet& aRows);
  // A read-only model of the rows' 名称, 提醒日期, 消息 and 备注.
  TDataSetModel* NewDatesModel(TClientDataSet* aRows);
};
