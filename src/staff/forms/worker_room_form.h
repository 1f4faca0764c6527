// TWorkerRoomForm "技师房编辑": the technician rooms of the ticked shops,
// codes numbered by the window per shop list, names and shops edited in
// place and saved as one delta.
#pragma once
#include "admin/grid_editor_form.h"

class QLabel;
class TCheckComboBox;

class TWorkerRoomForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TWorkerRoomForm(QWidget* aOwner = nullptr);
  ~TWorkerRoomForm() override;

  TCheckComboBox* clcbShop;
  QLabel* lblCount;
  QLineEdit* edtName;
  QComboBox* cbbShop;

 private:
  QString FNextCode;
  int FCountListener = 0;
};
