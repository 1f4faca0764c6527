// The therapy side's editors: the acupoints "穴位管理" over the shared list
// CdsDSSM.cdsPoint, and the therapy plans "理疗方案" whose point, meridian,
// body-part and channel fields are picked as comma lists. Grid editors of
// the set-up shape.
#pragma once
#include <QString>

#include "admin/grid_editor_form.h"

class QLineEdit;

class TPointBrowseForm : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TPointBrowseForm(QWidget* aOwner = nullptr);

 protected:
  // The shared list is read again, so that no unsaved edit stays in it.
  void done(int aResult) override;
};

class TCaseHistoryfrom : public TGridEditorForm {
  Q_OBJECT

 public:
  explicit TCaseHistoryfrom(QWidget* aOwner = nullptr);

  // The ellipsis of a picked field: the names chosen in the field's list
  // ("null" from the picker leaves the field, an empty choice clears it).
  void Pick(const QString& aField);

  QLineEdit* edtMasterPoint;
  QLineEdit* edtCostarPoint;
  QLineEdit* edtAdjustPoint;
  QLineEdit* edtMeridian;
  QLineEdit* edtBodyParts;
  QLineEdit* edtAcupuncturePoint;
};
