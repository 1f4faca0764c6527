/*
 * Shows one member's important dates in a grid and edits the current one in four boxes below it.
 * FDates holds the rows and does the loading, adding, saving and deleting. Shown copies the
 * current row into the boxes, and WriteRow puts them back when a box is left. SetClientId loads
 * the rows the other commands work on, so it comes first.
 */
#include "members/forms/commemorate_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/commemorate_boxes.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

TCommemorateForm::TCommemorateForm(QWidget* aOwner) : TCommemorateWindow(aOwner) {
  setWindowTitle(QStringLiteral(u"重要提醒管理"));
  auto* root = new QVBoxLayout(this);
  FModel = NewDatesModel(&FDates.Rows());
  grid = EditorGrid(this, FModel);
  root->addWidget(grid, 1);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  root->addWidget(lblCount);
  auto* form = new QFormLayout();
  root->addLayout(form);
  for (auto [e, caption, length] : {std::tuple{&edtName, u"名称：", 50}, std::tuple{&edtDate, u"提醒日期：", 0},
                                    std::tuple{&edtMessage, u"消息：", 100}, std::tuple{&edtRemark, u"备注：", 100}}) {
    *e = new QLineEdit(this);
    // Length 0 marks the date box, which is bounded by its input mask; a maximum of 0 would let no
    // character in.
    if (length) (*e)->setMaxLength(length);
    form->addRow(QString::fromUtf16(caption), *e);
    connect(*e, &QLineEdit::editingFinished, this, [this] { WriteRow(); });
  }
  edtDate->setInputMask(QStringLiteral("9999-99-99; "));
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  bar->addStretch();
  btnAdd = CommandButton(this, bar, "btnAdd", QStringLiteral(u"新增(&A)"));
  btnDelete = CommandButton(this, bar, "btnDelete", QStringLiteral(u"删除(&D)"));
  btnSave = CommandButton(this, bar, "btnSave", QStringLiteral(u"保存(&S)"));
  btnReturn = CommandButton(this, bar, "btnReturn", QStringLiteral(u"返回(&E)"));
  SetEditing(false);
  connect(grid, &QTableView::clicked, this, [this] { RowClicked(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  resize(560, 460);
}

TCommemorateForm::~TCommemorateForm() {
  // Focus leaves the boxes while they go: nothing is written then.
  for (QLineEdit* e : {edtName, edtDate, edtMessage, edtRemark}) disconnect(e, nullptr, this, nullptr);
  // FDates is a member and is destroyed before the child grid, so the model must let go of its
  // rows first.
  FModel->SetDataSet(nullptr);
}

void TCommemorateForm::SetClientId(const QString& aClientId) {
  FDates.Load(aClientId);
  Shown();
}

// The list's count and the current row in the boxes.
void TCommemorateForm::Shown() {
  FModel->Refresh();
  TClientDataSet& d = FDates.Rows();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(d.Active() ? d.RecordCount() : 0));
  ShowCommemorateRow(d, Boxes());
}

void TCommemorateForm::WriteRow() { WriteCommemorateRow(FDates.Rows(), Boxes()); }

void TCommemorateForm::RowClicked() {
  Shown();
  EditNamedRow(FDates.Rows());
}

void TCommemorateForm::Add() {
  if (!FDates.Add()) return;
  SetEditing(true);
  Shown();
  edtName->setFocus();
}

void TCommemorateForm::Save() {
  btnSave->setEnabled(false);
  // Takes over a box that still has the focus and has not reported its text yet.
  WriteRow();
  const QString message = FDates.Save();
  btnSave->setEnabled(true);
  // Success is recognised by this exact text from FDates.Save, so the wording must stay the same
  // in both places. Another text is shown as an error, and an empty one shows no message.
  const bool saved = message == u"保存成功！";
  if (saved) {
    Shown();
    SetEditing(false);
  } else {
    // Only the grid is refreshed, so the boxes keep what was typed and editing stays on.
    FModel->Refresh();
  }
  if (!message.isEmpty()) AppMessageBox(message, AppCaption, saved ? MB::ICONINFORMATION : MB::ICONERROR);
}

void TCommemorateForm::Delete() {
  TClientDataSet& d = FDates.Rows();
  if (!d.Active() || d.IsEmpty()) return;
  // The second button, No, is the default, so a hasty Enter deletes nothing.
  if (AppMessageBox(QStringLiteral(u"您确定要删除名称【%1】的重要提醒吗？\r\n").arg(d.FieldByName(QStringLiteral("F_NAME"))->AsString()),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  const QString message = FDates.DeleteCurrent();
  if (!message.isEmpty()) AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
  Shown();
}
