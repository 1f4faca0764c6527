/*
 * Builds and wires the windows that edit data set rows: an editor with grid, key box and edit
 * group, a list that leaves editing to a callback, and layout helpers for other forms. In the
 * editor, input travels from a control through TEditGroup::Write and the form's Guard into the
 * data set. Data set events come back through listeners to ShowRow and ShowKey, which refresh the
 * controls from the current row. Those refreshes must not look like input, or they would write
 * back what they just read. The listeners and models point at the data set, so they have to be
 * detached before it is destroyed.
 */
#include "admin/grid_editor_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

namespace {

QPushButton* Button(QWidget* owner, QHBoxLayout* row, const char* name, const char16_t* caption) {
  return CommandButton(owner, row, name, QString::fromUtf16(caption));
}

}  // namespace

// Runs a command from a Qt slot, where an exception must not escape into the event loop. A
// std::exception is shown and gives false; anything else thrown passes through.
bool RunShowingFailure(const std::function<void()>& aCommand) {
  try {
    aCommand();
    return true;
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
    return false;
  }
}

// Fills the lower part of an import window. The widgets become children of aOwner, so Qt deletes
// them; the out parameters are only for the caller's use. Space is shared 2 to 1 between the grid
// and the two read-only memos.
void LayImportBody(QWidget* aOwner, QVBoxLayout* aRoot, QHBoxLayout* aBar, QProgressBar*& oProgress, QTableView*& oGrid,
                   QPlainTextEdit*& oTaken, QPlainTextEdit*& oFailed) {
  oProgress = new QProgressBar(aOwner);
  oProgress->hide();
  aBar->addWidget(oProgress, 1);
  // While the progress bar is hidden it takes no room, and this stretch keeps the buttons to the
  // left.
  aBar->addStretch();
  oGrid = new QTableView(aOwner);
  aRoot->addWidget(oGrid, 2);
  auto* memos = new QHBoxLayout();
  aRoot->addLayout(memos, 1);
  oTaken = new QPlainTextEdit(aOwner);
  oFailed = new QPlainTextEdit(aOwner);
  for (QPlainTextEdit* m : {oTaken, oFailed}) {
    m->setReadOnly(true);
    memos->addWidget(m);
  }
}

// The row comes back without a parent layout; the caller must add it to one, which then owns it.
QHBoxLayout* PeriodRow(QWidget* aOwner, QWidget* aStartBox, QWidget* aStart, QWidget* aEndBox,
                       QWidget* aEnd) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : {aStartBox, aStart}) row->addWidget(w);
  row->addWidget(new QLabel(QStringLiteral("-->"), aOwner));
  for (QWidget* w : {aEndBox, aEnd}) row->addWidget(w);
  return row;
}

// Creates the two buttons but connects neither; the caller wires oSave and oClose.
QHBoxLayout* SaveReturnRow(QWidget* aOwner, QPushButton*& oSave, QPushButton*& oClose) {
  auto* row = new QHBoxLayout;
  oSave = CommandButton(aOwner, row, "bbtnSave", QStringLiteral(u"保存(&S)"));
  oClose = CommandButton(aOwner, row, "bbtnClose", QStringLiteral(u"返回(&R)"));
  row->addStretch();
  return row;
}

// The object name makes the button reachable through findChild. The click is left for the caller
// to connect.
QPushButton* CommandButton(QWidget* aOwner, QHBoxLayout* aRow, const char* aName, const QString& aCaption) {
  auto* b = new QPushButton(aCaption, aOwner);
  b->setObjectName(QString::fromLatin1(aName));
  aRow->addWidget(b);
  return b;
}

// Starts hidden; the form shows it for a moment after a save.
QFrame* SavedHintPanel(QWidget* aOwner) {
  auto* panel = new QFrame(aOwner);
  panel->setObjectName(QStringLiteral("pnlAWoke"));
  panel->setFrameShape(QFrame::Box);
  (new QHBoxLayout(panel))->addWidget(new QLabel(SavedHintText, panel));
  panel->hide();
  return panel;
}

QTableView* EditorGrid(QWidget* owner, TDataSetModel* model, const QString& name) {
  auto* g = new QTableView(owner);
  g->setObjectName(name);
  g->setModel(model);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->horizontalHeader()->setStretchLastSection(true);
  KeepGridColumns(g, model);
  // Has to follow setModel, which gives the view a new selection model; a connection made earlier
  // would hang on the old one.
  QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                   [model](const QModelIndex& current) {
                     // An invalid index, as after a model reset, is ignored so that the data set's
                     // row stays. The comparison ends the echo when the grid is merely following a
                     // move made in the data set.
                     if (current.isValid() && current.row() != model->CurrentRow()) model->SetCurrentRow(current.row());
                   });
  return g;
}

TGridEditorForm::TGridEditorForm(TClientDataSet* aDataSet, TEditorVariant aVariant, const QString& aTableName,
                                 QWidget* aOwner)
    : TBaseForm(aOwner), FEditor(std::make_unique<TMasterDataEditor>(aDataSet, std::move(aVariant))),
      FModel(new TDataSetModel(aDataSet, this)), FTableName(aTableName) {
  auto* buttons = new QHBoxLayout;
  bbtnAdd = Button(this, buttons, "bbtnAdd", u"新增(&A)");
  bbtnDelete = Button(this, buttons, "bbtnDelete", u"删除(&D)");
  bbtnSave = Button(this, buttons, "bbtnSave", u"保存(&S)");
  bbtnRefresh = Button(this, buttons, "bbtnRefresh", u"刷新(&F)");
  bbtnCancel = Button(this, buttons, "bbtnCancel", u"取消(&C)");
  // Made only when a table name is given, since the key change service needs it; the connect
  // further down tests the pointer for that reason.
  if (!aTableName.isEmpty()) bbtnChangeID = Button(this, buttons, "bbtnChangeID", u"改编号(&P)");
  bbtnClose = Button(this, buttons, "bbtnClose", u"返回(&R)");
  buttons->addStretch();
  edtKey = new QLineEdit(this);
  edtKey->setObjectName(QStringLiteral("edtKey"));
  edtKey->setReadOnly(true);
  auto* keyRow = new QHBoxLayout;
  keyRow->addWidget(new QLabel(QStringLiteral(u"编号"), this));
  keyRow->addWidget(edtKey);
  keyRow->addStretch();
  pnlAWoke = new QFrame(this);
  pnlAWoke->setObjectName(QStringLiteral("pnlAWoke"));
  pnlAWoke->setFrameShape(QFrame::Box);
  auto* hint = new QLabel(SavedHintText, pnlAWoke);
  (new QHBoxLayout(pnlAWoke))->addWidget(hint);
  pnlAWoke->hide();
  // Writes of the group run through this form's Guard, so a failing one is shown and the key box
  // refreshed. No Enter filter is passed.
  gbEdit = new TEditGroup(aDataSet, [this](const std::function<void()>& aWrite) { Guard(aWrite); }, nullptr, this);
  grid = EditorGrid(this, FModel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addLayout(keyRow);
  top->addWidget(pnlAWoke);
  top->addWidget(gbEdit);
  top->addWidget(grid);

  TMasterDataEditor& e = *FEditor;
  // The editor has no windows of its own for its messages: it reports refusals and saves through
  // these two callbacks, and the form decides how they look.
  e.Refused = [](const QString& aText, bool aError) {
    AppMessageBox(aText, AppCaption, aError ? MB::ICONERROR : MB::ICONINFORMATION);
  };
  e.SavedNotice = [this] {
    // The variant chooses between the red hint, which does not interrupt typing, and a box that
    // must be answered.
    if (FEditor->Variant().Saved == TSavedNotice::HintPanel)
      ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds);
    else
      AppMessageBox(SavedBoxText, AppCaption, MB::ICONINFORMATION);
    if (FEditor->Variant().FocusAddAfterSave) bbtnAdd->setFocus();
  };
  // After adding, the focus goes where typing starts: the key box if the key may be typed, else
  // the first usable control of the group.
  connect(bbtnAdd, &QPushButton::clicked, this, [this] {
    Guard([this] { FEditor->Add(); });
    if (FEditor->KeyEditable())
      edtKey->setFocus();
    else
      gbEdit->FocusFirst();
  });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Guard([this] { FEditor->Delete(); }); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Guard([this] { FEditor->SaveData(); }); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Guard([this] { FEditor->LoadData(); }); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { Guard([this] { FEditor->Cancel(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  if (bbtnChangeID)
    connect(bbtnChangeID, &QPushButton::clicked, this, [this] {
      // Without the service or its Show nothing can have changed, so the reload is skipped. After
      // the change window the rows are read again, as the key on screen may be out of date.
      if (const auto* change = ServiceOrNotice<TChangePrimaryKeyService>(); change && change->Show)
        change->Show(this, FTableName, FEditor->Variant().KeyField, edtKey->text(), windowTitle());
      else
        return;
      Guard([this] { FEditor->LoadData(); });
    });
  // textEdited fires for typing but not for setText, so ShowKey can fill the box without coming
  // back here.
  connect(edtKey, &QLineEdit::textEdited, this, [this](const QString& aText) {
    TClientDataSet* ds = FEditor->DataSet();
    if (!FEditor->KeyEditable() || !ds->Active()) return;
    // A field can be set only in edit or insert state; a row just added is already in one and is
    // left so.
    if (ds->State() == dsBrowse) ds->Edit();
    ds->FieldByName(FEditor->Variant().KeyField)->SetAsString(aText);
  });
  // Registered after edtKey and gbEdit exist, because ShowKey uses both and may be called on the
  // next data event. The handle is kept for removal in the destructor.
  FListener = aDataSet->AddListener([this](TDataEvent, TField*) { ShowKey(); });
  // Enter moves to the next control, from the grid too; the key goes on.
  if (FEditor->Variant().EnterMovesOn) SetEnterMovesOn();
}

// The order of destruction matters here: FOwned may free the data set as a member, before Qt
// deletes the child widgets. So the listener and the model are detached first, and gbEdit is
// deleted by hand because its own destructor still calls the data set.
TGridEditorForm::~TGridEditorForm() {
  FEditor->DataSet()->RemoveListener(FListener);
  FModel->SetDataSet(nullptr);
  delete gbEdit;
}

TCheckComboBox* TGridEditorForm::AddShopCheckRow() {
  auto* shops = new TCheckComboBox(this);
  shops->setObjectName(QStringLiteral("clcbShop"));
  FillShopCheckCombo(shops);
  AddFilterRow(QStringLiteral(u"店号"), shops);
  return shops;
}

// Inserts at index 1, right under the buttons, so a later row lands above an earlier one: adding X
// and then Y gives buttons, Y, X, key row. The cast relies on the constructor's QVBoxLayout being
// the form's layout.
void TGridEditorForm::AddFilterRow(const QString& aCaption, QWidget* aBox) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(aCaption, this));
  row->addWidget(aBox);
  row->addStretch();
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, row);
}

// Hands the editor's data set over to the form. Call it only for one created with new that nobody
// else frees.
void TGridEditorForm::OwnDataSet() { FOwned.reset(FEditor->DataSet()); }

// Shows an empty key when the data set is closed or has no rows. It runs on data events and after
// guarded commands, so it must stay cheap and change nothing in the data set.
void TGridEditorForm::ShowKey() {
  TClientDataSet* ds = FEditor->DataSet();
  const QString key = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(FEditor->Variant().KeyField)->AsString() : QString();
  // Setting the same text again would throw the text cursor to the end while the user types in the
  // middle of the key.
  if (edtKey->text() != key) edtKey->setText(key);
  edtKey->setReadOnly(!FEditor->KeyEditable());
  gbEdit->ShowRow();
}

// ShowKey runs after a failed command too, which puts the controls back to what the data set
// really holds.
void TGridEditorForm::Guard(const std::function<void()>& aCommand) {
  RunShowingFailure(aCommand);
  ShowKey();
}

// ---- TEditGroup ----

TEditGroup::TEditGroup(TClientDataSet* aData, std::function<void(const std::function<void()>&)> aGuard,
                       QObject* aEnterFilter, QWidget* aOwner)
    : QGroupBox(QStringLiteral(u"信息编辑"), aOwner), FData(aData), FGuard(std::move(aGuard)),
      FEnterFilter(aEnterFilter), FLayout(new QFormLayout(this)) {
  setObjectName(QStringLiteral("gbEdit"));
  // An empty group stays out of sight; AddControl shows it with the first control.
  hide();
  FListener = FData->AddListener([this](TDataEvent, TField*) { ShowRow(); });
}

// The listener captures this, so it must go with the group; the data set therefore has to outlive
// the group.
TEditGroup::~TEditGroup() { FData->RemoveListener(FListener); }

// Copies the current row into the bound controls. With no row, or a field the data set lacks, f is
// null and the control is emptied and disabled.
void TEditGroup::ShowRow() {
  const bool rows = FData->Active() && !FData->IsEmpty();
  for (const TBound& b : FBound) {
    const TField* f = rows ? FData->FindField(b.Field) : nullptr;
    // A field with an edit format shows it (dates and times of day).
    const QString text = !f ? QString() : f->EditFormat.isEmpty() ? f->AsString() : f->Text();
    if (b.Check) {
      // Only the exact ticked text counts: with "1" as Ticked, a field holding "0", nothing or any
      // other text shows unticked.
      const bool ticked = f && f->AsString() == b.Ticked;
      if (b.Check->isChecked() != ticked) b.Check->setChecked(ticked);
      b.Check->setEnabled(f != nullptr && b.Allowed);
    } else if (b.Date) {
      // The earliest day stands for no date (shown empty).
      const QDate day = f && !f->IsNull() ? f->AsDateTime().toQDate() : b.Date->minimumDate();
      if (b.Date->date() != day) {
        // Unlike the user-only signals the other controls use, dateChanged also fires for setDate.
        // Unblocked, merely showing another row would write its date back and put it into edit
        // state.
        const QSignalBlocker quiet(b.Date);
        b.Date->setDate(day);
      }
      b.Date->setEnabled(f != nullptr && b.Allowed);
    } else if (b.Edit) {
      // The comparison keeps the cursor position during typing. It also spares the box's modified
      // flag, which setText clears and editingFinished relies on.
      if (b.Edit->text() != text) b.Edit->setText(text);
      b.Edit->setEnabled(f != nullptr && b.Allowed);
    } else if (b.Text) {
      if (b.Combo->currentText() != text) b.Combo->setCurrentText(text);
      b.Combo->setEnabled(f != nullptr && b.Allowed);
    } else {
      // No value shows the list's empty choice where it has one, so that
      // the arrow keys step on from it.
      int index = -1;
      if (f && !f->IsNull() && !text.isEmpty()) {
        // A value missing from the list gives -1, so the box shows no choice at all instead of a
        // wrong one.
        index = b.Combo->findData(text);
      } else {
        for (int i = 0; i < b.Combo->count() && index < 0; ++i)
          if (b.Combo->itemData(i).toString().isEmpty()) index = i;
      }
      if (b.Combo->currentIndex() != index) b.Combo->setCurrentIndex(index);
      b.Combo->setEnabled(f != nullptr && b.Allowed);
    }
  }
}

// The common way from a control into a field. Without a current row the input is dropped.
void TEditGroup::Write(const QString& aField, const std::function<void(TField*)>& aWrite) {
  if (!FData->Active() || FData->IsEmpty()) return;
  // Captures the arguments by reference, so a guard must run it before returning and never store
  // it.
  const auto write = [this, &aField, &aWrite] {
    if (FData->State() == dsBrowse) FData->Edit();
    aWrite(FData->FieldByName(aField));
  };
  if (FGuard)
    FGuard(write);
  else
    write();
  // Brings the control back in line with the field, both when the field formats the value
  // differently and when the guard caught a failed write.
  ShowRow();
}

QLineEdit* TEditGroup::BindEdit(const char* aName, const QString& aCaption, const QString& aField) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QLatin1String(aName));
  AddControl(aCaption, edit);
  FBound.push_back({edit, nullptr, aField, true});
  // A date or time reads whole only once typed to its end: it is written
  // when it shows as the box will show it, or when the box is left (a text
  // that is no date or time is refused then); other fields as they are typed.
  const auto isMoment = [this, aField] {
    const TField* f = FData->FindField(aField);
    return f && (f->DataType() == ftDate || f->DataType() == ftTime || f->DataType() == ftDateTime);
  };
  // Uses the field without a null test; callers must have had true from isMoment first.
  const auto parse = [this, aField](const QString& aText, TDateTime& oValue) {
    const TField* f = FData->FindField(aField);
    return f->DataType() == ftDate   ? TDateTime::TryStrToDate(aText, &oValue)
           : f->DataType() == ftTime ? TDateTime::TryStrToTime(aText, &oValue)
                                     : TDateTime::TryStrToDateTime(aText, &oValue);
  };
  connect(edit, &QLineEdit::textEdited, this, [this, aField, isMoment, parse](const QString& aText) {
    // Other fields take the text with each keystroke, so the row is up to date without leaving the
    // box.
    if (!isMoment()) {
      Write(aField, [&aText](TField* f) { f->SetText(aText); });
      return;
    }
    const TField* f = FData->FindField(aField);
    TDateTime value;
    if (!parse(aText, value)) return;
    const QString shown = !f->EditFormat.isEmpty() ? value.FormatDateTime(f->EditFormat)
                          : f->DataType() == ftDate ? value.toDateString()
                          : f->DataType() == ftTime ? value.toTimeString()
                                                    : value.toString();
    // On the way to 2024-1-15 the text 2024-1-1 already reads as a date. With a format padded to
    // two digits it would show as 2024-01-01, which differs, so nothing is written yet; 2024-01-15
    // matches and is.
    if (shown == aText) Write(aField, [&aText](TField* f) { f->SetText(aText); });
  });
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, aField, isMoment, parse] {
    // A box that was left without typing is skipped, so passing through with Tab does not put the
    // row into edit state.
    if (!isMoment() || !edit->isModified()) return;
    // Cleared before anything else, because the message box below takes the focus and can make
    // editingFinished fire again; the second call then ends at the test above.
    edit->setModified(false);
    const QString text = edit->text().trimmed();
    const TField* f = FData->FindField(aField);
    TDateTime value;
    // Empty text is not refused but passed on to the field, which is how a date or time is
    // removed.
    const bool ok = text.isEmpty() || parse(text, value);
    if (!ok) {
      // Puts the stored value back before the message, so the refused text is gone once the box is
      // answered.
      ShowRow();
      AppMessageBox(f->DataType() == ftDate ? QStringLiteral(u"日期格式不正确，请重新输入！")
                                            : QStringLiteral(u"时间格式不正确，请重新输入！"),
                    AppCaption, MB::ICONINFORMATION);
      return;
    }
    Write(aField, [&text](TField* f) { f->SetText(text); });
  });
  ShowRow();
  return edit;
}

// The caller adds the items, with the field's value as item data, after this returns; they are
// matched to the row at the next ShowRow.
QComboBox* TEditGroup::BindCombo(const char* aName, const QString& aCaption, const QString& aField) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QLatin1String(aName));
  AddControl(aCaption, combo);
  FBound.push_back({nullptr, combo, aField, true});
  // activated fires for a choice by the user, not for setCurrentIndex, so ShowRow does not write
  // back.
  connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, aField](int aIndex) {
    const QVariant value = aIndex >= 0 ? combo->itemData(aIndex) : QVariant();
    Write(aField, [&value](TField* f) {
      // An item without data clears the field to null, while one with an empty string as data
      // stores that empty string.
      if (value.isValid())
        f->SetAsString(value.toString());
      else
        f->Clear();
    });
  });
  ShowRow();
  return combo;
}

QComboBox* TEditGroup::BindTextBox(const char* aName, const QString& aCaption, const QString& aField) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QLatin1String(aName));
  combo->setEditable(true);
  AddControl(aCaption, combo);
  // The last value marks the combo as a text box: ShowRow then compares the visible text and does
  // not look up item data.
  FBound.push_back({nullptr, combo, aField, true, true});
  const auto write = [this, aField](const QString& aText) {
    Write(aField, [&aText](TField* f) { f->SetText(aText); });
  };
  // Two signals cover the two ways of input, picking from the list and typing. Neither fires when
  // ShowRow sets the text.
  connect(combo, &QComboBox::textActivated, this, write);
  connect(combo->lineEdit(), &QLineEdit::textEdited, this, write);
  ShowRow();
  return combo;
}

QCheckBox* TEditGroup::BindCheck(const char* aName, const QString& aCaption, const QString& aField,
                                 const QString& aTicked, const QString& aClear) {
  auto* box = new QCheckBox(aCaption, this);
  box->setObjectName(QLatin1String(aName));
  // The caption stands on the box itself, so the form row gets an empty label.
  AddControl(QString(), box);
  TBound bound{nullptr, nullptr, aField};
  bound.Check = box;
  bound.Ticked = aTicked;
  FBound.push_back(bound);
  // clicked, not toggled: toggled would also fire for the setChecked in ShowRow and write while
  // showing.
  connect(box, &QCheckBox::clicked, this, [this, aField, aTicked, aClear](bool aChecked) {
    const QString value = aChecked ? aTicked : aClear;
    Write(aField, [&value](TField* f) { f->SetAsString(value); });
  });
  ShowRow();
  return box;
}

QDateEdit* TEditGroup::BindDate(const char* aName, const QString& aCaption, const QString& aField) {
  auto* date = new QDateEdit(this);
  date->setObjectName(QLatin1String(aName));
  date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  date->setCalendarPopup(true);
  // The minimum stands for no date, so 1900-01-01 cannot be entered as a real day: choosing it
  // clears the field.
  date->setMinimumDate(QDate(1900, 1, 1));
  // Qt shows a special text for the minimum only if the text is not empty, hence the single blank.
  date->setSpecialValueText(QStringLiteral(" "));
  AddControl(aCaption, date);
  TBound bound{nullptr, nullptr, aField};
  bound.Date = date;
  FBound.push_back(bound);
  connect(date, &QDateEdit::dateChanged, this, [this, date, aField](const QDate& aDay) {
    Write(aField, [date, &aDay](TField* f) {
      if (aDay == date->minimumDate())
        f->Clear();
      else
        f->SetAsDateTime(TDateTime::fromQDate(aDay));
    });
  });
  ShowRow();
  return date;
}

// The permission is stored with the binding because ShowRow sets the enabled state anew on data
// events; a plain setEnabled(false) from outside would be undone by the next one. A control is
// usable only when allowed and when its field exists in a current row.
void TEditGroup::SetAllowed(QWidget* aControl, bool aAllowed) {
  for (TBound& b : FBound)
    if (b.Edit == aControl || b.Combo == aControl || b.Check == aControl || b.Date == aControl) b.Allowed = aAllowed;
  ShowRow();
}

// Goes through the controls in the order they were bound; if none is usable the focus stays where
// it is.
void TEditGroup::FocusFirst() {
  for (const TBound& b : FBound) {
    QWidget* w = b.Check ? static_cast<QWidget*>(b.Check)
                 : b.Date ? static_cast<QWidget*>(b.Date)
                 : b.Edit ? static_cast<QWidget*>(b.Edit)
                          : static_cast<QWidget*>(b.Combo);
    // isHidden is true only for a control hidden explicitly, as by SetRowVisible. isVisible would
    // also reject the controls of a window not yet on screen.
    if (w && w->isEnabled() && !w->isHidden()) {
      w->setFocus();
      return;
    }
  }
}

// Hides the caption together with the control, which hiding the control alone would leave behind.
void TEditGroup::SetRowVisible(QWidget* aControl, bool aVisible) { FLayout->setRowVisible(aControl, aVisible); }

void TEditGroup::AddControl(const QString& aCaption, QWidget* aControl) {
  aControl->setParent(this);
  FLayout->addRow(aCaption, aControl);
  // Lets the form that passed the filter see the control's key events first, for instance to move
  // on with Enter.
  if (FEnterFilter) aControl->installEventFilter(FEnterFilter);
  show();
}

// ---- TGoodsChoiceDelegate ----

TGoodsChoiceDelegate::TGoodsChoiceDelegate(std::function<TClientDataSet*()> aGoods, QStringList aItemFields,
                                           QString aShownField, QObject* aParent)
    : QStyledItemDelegate(aParent), FGoods(std::move(aGoods)), FItemFields(std::move(aItemFields)),
      FShownField(std::move(aShownField)) {}

// Shows the goods' field in place of the stored id; the model's value stays the id. When the list
// is closed, the id is unknown or the field is empty, the id itself is shown.
QString TGoodsChoiceDelegate::displayText(const QVariant& aValue, const QLocale& aLocale) const {
  // The data set is fetched through the function on each call, so it may be created or replaced
  // after the delegate.
  TClientDataSet* goods = FGoods ? FGoods() : nullptr;
  const QString id = aValue.toString();
  // Painted for every cell: a lookup, which leaves the list's cursor be.
  if (!FShownField.isEmpty() && !id.isEmpty() && goods && goods->Active()) {
    const Variant shown = goods->Lookup(QStringLiteral("F_ID"), Variant(id), FShownField);
    if (!shown.isEmptyOrNull() && !shown.toString().isEmpty()) return shown.toString();
  }
  return QStyledItemDelegate::displayText(aValue, aLocale);
}

QWidget* TGoodsChoiceDelegate::createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* box = new QComboBox(aParent);
  // An empty first entry lets the user take the goods out again, and index 0 is what setEditorData
  // falls back to.
  box->addItem(QString(), QString());
  TClientDataSet* goods = FGoods ? FGoods() : nullptr;
  if (!goods || !goods->Active()) return box;
  TClientDataSet copy;
  // The clone keeps the goods list's current row in place while the choices are read.
  copy.CloneCursor(goods, true);
  for (copy.First(); !copy.Eof(); copy.Next()) {
    QStringList parts;
    // Joins the fields found into the caption and skips missing ones: values 12 and Wash give "12
    // Wash", with F_ID as the data behind it.
    for (const QString& name : FItemFields)
      if (const TField* f = copy.FindField(name)) parts << f->AsString();
    box->addItem(parts.join(QLatin1Char(' ')), copy.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  return box;
}

void TGoodsChoiceDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const {
  auto* box = static_cast<QComboBox*>(aEditor);
  // findData gives -1 for an id that is not in the list; max turns that into 0, the empty entry.
  box->setCurrentIndex(std::max(0, box->findData(aIndex.data(Qt::EditRole).toString())));
}

void TGoodsChoiceDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const {
  // Stores the entry's data, the id, and not the caption the user saw.
  aModel->setData(aIndex, static_cast<QComboBox*>(aEditor)->currentData(), Qt::EditRole);
}

// ---- TListEditForm ----

TListEditForm::TListEditForm(TClientDataSet* aDataSet, const QString& aKeyField, QWidget* aOwner)
    : TBaseForm(aOwner), FData(aDataSet), FKeyField(aKeyField), FModel(new TDataSetModel(aDataSet, this)) {
  // The grid only shows rows here; changes are made in the window that the Edit callback opens.
  FModel->SetReadOnly(true);
  auto* buttons = new QHBoxLayout;
  bbtnAdd = Button(this, buttons, "bbtnAdd", u"新增(&A)");
  bbtnEdit = Button(this, buttons, "bbtnEdit", u"修改(&E)");
  bbtnDelete = Button(this, buttons, "bbtnDelete", u"删除(&D)");
  bbtnRefresh = Button(this, buttons, "bbtnRefresh", u"刷新(&F)");
  bbtnClose = Button(this, buttons, "bbtnClose", u"返回(&R)");
  buttons->addStretch();
  grid = EditorGrid(this, FModel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addWidget(grid);
  connect(bbtnAdd, &QPushButton::clicked, this, &TListEditForm::AddRecord);
  connect(bbtnEdit, &QPushButton::clicked, this, &TListEditForm::EditRecord);
  connect(bbtnDelete, &QPushButton::clicked, this, &TListEditForm::DeleteRecord);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TListEditForm::LoadData);
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // A double click counts as the edit button, so a form that disables the button blocks this way
  // as well.
  connect(grid, &QTableView::doubleClicked, this, [this] {
    if (bbtnEdit->isEnabled()) EditRecord();
  });
}

// The model is a child that Qt deletes after the members, so it has to let go of the data set
// before FOwned can free it.
TListEditForm::~TListEditForm() { FModel->SetDataSet(nullptr); }

void TListEditForm::OwnDataSet() { FOwned.reset(FData); }

// Reads the rows again through the Read callback, then lets Loaded finish them. Without Read the
// data set stays closed. The current row is not kept; callers that need it locate it again.
void TListEditForm::LoadData() {
  FData->DisableControls();
  FData->Close();
  try {
    if (Read) FData->SetData(Read());
    if (Loaded) Loaded(FData);
  } catch (...) {
    // Releases the controls before the exception goes on, or the grid would no longer follow the
    // data set.
    FData->EnableControls();
    throw;
  }
  FData->EnableControls();
}

void TListEditForm::AddRecord() {
  // An empty key tells the callback that a new record is wanted.
  if (Edit) Edit(this, QString());
  LoadData();
  FData->Last();
}

void TListEditForm::EditRecord() {
  if (!FData->Active() || FData->IsEmpty()) {
    if (!EmptyEditText.isEmpty()) AppMessageBox(EmptyEditText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // Taken before the window opens, as LoadData closes the data set and loses the current row; the
  // Locate below uses it to return there.
  const QString key = FData->FieldByName(FKeyField)->AsString();
  if (Edit) Edit(this, key);
  LoadData();
  FData->Locate(FKeyField, ::Variant(key));
}

// The record is removed through the Remove callback first, and the local row goes only when that
// reports success. With no callback, or a refusal, the row stays and the failure text is shown
// with the callback's message.
void TListEditForm::DeleteRecord() {
  if (!FData->Active() || FData->IsEmpty()) {
    if (!EmptyDeleteText.isEmpty()) AppMessageBox(EmptyDeleteText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  // In both styles the second button is the default, so pressing Enter by habit does not delete.
  const bool yes = Question == TDeleteQuestion::YesNo
                       ? AppMessageBox(QuestionText ? QuestionText() : QStringLiteral(u"您真的要删除该记录吗？"), AppCaption,
                                       MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES
                       : AppMessageBox(QStringLiteral(u"确认要删除数据吗？"), QStringLiteral(u"警告"),
                                       MB::OKCANCEL | MB::ICONWARNING | MB::DEFBUTTON2) == ID::OK;
  if (!yes) return;
  const QString key = FData->FieldByName(FKeyField)->AsString();
  QString message;
  if (Remove && Remove(key, message)) {
    // The record is already gone at its source, so the local delete is kept out of the change log
    // and cannot be sent as a change later. The former setting is restored afterwards.
    const bool logging = FData->LogChanges;
    FData->LogChanges = false;
    FData->Delete();
    FData->LogChanges = logging;
  } else {
    AppMessageBox(DeleteFailedText + message, AppCaption, MB::ICONERROR);
  }
}

void ShopIdItems(QComboBox* aBox, bool aWithNames) {
  aBox->clear();
  // The empty entry is the one ShowRow selects for a field without a value when the box is bound
  // with BindCombo. It is there even if the shops are not loaded.
  aBox->addItem(QString(), QString());
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (!shops || !shops->Active()) return;
  for (shops->First(); !shops->Eof(); shops->Next()) {
    const QString id = shops->FieldByName(QStringLiteral("F_ID"))->AsString();
    // The id is the data in both forms, so the caption can change without touching what is stored.
    aBox->addItem(aWithNames ? id + u' ' + shops->FieldByName(QStringLiteral("F_NAME"))->AsString() : id, id);
  }
}

void ShopNameItems(QComboBox* aBox) {
  // Appends without clearing, so call it once per box.
  aBox->addItem(QString(), QString());
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (!shops || !shops->Active()) return;
  TClientDataSet copy;
  // Walking a clone leaves the current row of the shared shop list as it was.
  copy.CloneCursor(shops, true);
  for (copy.First(); !copy.Eof(); copy.Next())
    aBox->addItem(copy.FieldByName(QStringLiteral("F_NAME"))->AsString(), copy.FieldByName(QStringLiteral("F_ID"))->AsString());
}
