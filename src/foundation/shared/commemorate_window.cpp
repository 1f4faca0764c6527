/*
 * Gives windows with important-date boxes their shared keyboard handling, enabling of the boxes
 * and read-only list model.
 */
#include "foundation/shared/commemorate_window.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

void TCommemorateWindow::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) {
    // Escape goes back to the name box and is consumed here, so the base window does not see it.
    if (edtName->isEnabled()) edtName->setFocus();
    return;
  }
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

void TCommemorateWindow::SetEditing(bool aOn) {
  for (QLineEdit* e : {edtName, edtDate, edtMessage, edtRemark}) e->setEnabled(aOn);
}

void TCommemorateWindow::EditNamedRow(TClientDataSet& aRows) {
  // An empty list or a row without a name disables the boxes, and WriteCommemorateRow writes
  // nothing while the name box is disabled.
  SetEditing(!aRows.IsEmpty() && !aRows.FieldByName(QStringLiteral("F_NAME"))->AsString().isEmpty());
}

TDataSetModel* TCommemorateWindow::NewDatesModel(TClientDataSet* aRows) {
  // The window is the model's parent and frees it.
  auto* model = new TDataSetModel(aRows, this);
  model->SetReadOnly(true);
  model->SetColumns({{QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                     {QStringLiteral("F_DATE"), QStringLiteral(u"提醒日期")},
                     {QStringLiteral("F_MESSAGE"), QStringLiteral(u"消息")},
                     {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  return model;
}
