/*
 * Keeps an in-memory dataset of field expressions, each with a tick, and shows it as a checkable
 * list under a plain text formula. The ticks live in the dataset and the list is a filtered view
 * of it. Ticking carries data from the list to the dataset and on to the text; checking goes from
 * the text to the dataset and back to the list. Code that sets ticks itself blocks the list's
 * signals, because a tick signal rewrites the formula.
 */
#include "reportengine/report_assistant_form.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/client_data_set.h"
#include "platform/message_box_host.h"

namespace {
// The QPointer turns null by itself when the owner destroys the form, so the next Instance call
// builds a new window instead of returning a dangling pointer.
QPointer<TReportAssistantForm>& Slot() {
  static QPointer<TReportAssistantForm> form;
  return form;
}
// Operator and bracket characters: a piece holding one is no field name,
// and they end a dataset name scanned backwards.
const QString OperatorChars = QStringLiteral("[].-+*%\\/");
}  // namespace

TReportAssistantForm* TReportAssistantForm::Instance(QWidget* owner) {
  if (!Slot()) Slot() = new TReportAssistantForm(owner);
  return Slot();
}

TReportAssistantForm* TReportAssistantForm::Existing() { return Slot(); }

void TReportAssistantForm::ShowFor(QWidget* owner, TClientDataSet* aCds, const QString& aCdsName) {
  // Read before Instance, which creates the window. When the window already exists aCds is not
  // added; further datasets come in through AddCds.
  const bool created = Existing() == nullptr;
  TReportAssistantForm* a = Instance(owner);
  if (created) a->AddCds(aCds, aCdsName);
  a->show();
}

TReportAssistantForm::TReportAssistantForm(QWidget* owner)
    : QDialog(owner), FFields(std::make_unique<TClientDataSet>(QStringLiteral("cdsFieldName"))) {
  setObjectName(QStringLiteral("ReportAssistantForm"));
  setWindowTitle(QStringLiteral(u"报表设计助手"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  FFields->FieldDefs().Add(QStringLiteral("F_Index"), ftInteger);
  FFields->FieldDefs().Add(QStringLiteral("F_Name"), ftString, 500);
  FFields->FieldDefs().Add(QStringLiteral("F_Checked"), ftInteger);
  FFields->CreateDataSet();
  // Entries run in F_Index order, so both the list and the composed formula follow the order in
  // which fields were added.
  FFields->SetIndexFieldNames(QStringLiteral("F_Index"));

  edtFilter = new QLineEdit(this);
  bbtnFilter = new QPushButton(QStringLiteral(u"过滤"), this);
  lblFieldCount = new QLabel(QStringLiteral("0"), this);
  bbtnCheckContent = new QPushButton(QStringLiteral(u"校验公式"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  rchedtContent = new QTextEdit(this);
  rchedtContent->setAcceptRichText(false);
  clbSetup = new QListWidget(this);
  clbSetup->setFlow(QListView::TopToBottom);
  clbSetup->setWrapping(true);
  clbSetup->setResizeMode(QListView::Adjust);
  clbSetup->setUniformItemSizes(true);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral(u"字段"), this));
  bar->addWidget(edtFilter, 1);
  bar->addWidget(bbtnFilter);
  bar->addWidget(new QLabel(QStringLiteral(u"字段数:"), this));
  bar->addWidget(lblFieldCount);
  bar->addStretch();
  bar->addWidget(bbtnCheckContent);
  bar->addWidget(bbtnReturn);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(rchedtContent);
  split->addWidget(clbSetup);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(split, 1);

  pmRich = new QMenu(rchedtContent);
  pmRich->addAction(QStringLiteral(u"复制所有"), this, [this] {
    rchedtContent->selectAll();
    rchedtContent->copy();
  });
  pmRich->addAction(QStringLiteral(u"复制"), rchedtContent, &QTextEdit::copy);
  pmRich->addAction(QStringLiteral(u"粘贴"), rchedtContent, &QTextEdit::paste);
  pmRich->addAction(QStringLiteral(u"全选"), rchedtContent, &QTextEdit::selectAll);
  rchedtContent->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(rchedtContent, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmRich->popup(rchedtContent->viewport()->mapToGlobal(p)); });

  connect(bbtnFilter, &QPushButton::clicked, this, &TReportAssistantForm::RefreshFieldList);
  connect(bbtnCheckContent, &QPushButton::clicked, this, &TReportAssistantForm::CheckFormula);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  // itemChanged also fires for ticks set by code, which is why RefreshFieldList and CheckFormula
  // block clbSetup while they set them.
  connect(clbSetup, &QListWidget::itemChanged, this, [this] { BuildFormulaFromChecks(); });
  resize(900, 600);
}

TReportAssistantForm::~TReportAssistantForm() = default;

void TReportAssistantForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TReportAssistantForm::AddCds(TClientDataSet* aCds, const QString& aCdsName) {
  if (!aCds) return;
  // The numbering below counts on from all entries, so the filter must be off: with 3 entries
  // listed, the next field gets F_Index 4.
  FFields->SetFiltered(false);
  for (TField* f : aCds->FieldList()) {
    const QString quoted = u'"' + f->FieldName() + u'"';
    FFields->AppendRecord({Variant(FFields->RecordCount() + 1),
                           Variant(aCdsName.isEmpty() ? quoted : aCdsName + u'.' + quoted), Variant(0)});
  }
  RefreshFieldList();
}

void TReportAssistantForm::RefreshFieldList() {
  // Without the block the first setCheckState would run BuildFormulaFromChecks, which clears the
  // user's formula while the list is still half filled.
  const QSignalBlocker block(clbSetup);
  clbSetup->clear();
  const QString filter = edtFilter->text();
  FFields->SetFiltered(false);
  if (!filter.isEmpty()) {
    // The text as typed; a quote in it is part of the text.
    FFields->SetFilter(QStringLiteral("F_Name like '%") + QString(filter).replace(u'\'', QStringLiteral("''")) +
                       QStringLiteral("%'"));
    // The filter stays on after this method, so the count and the loop see the matching entries,
    // and other methods switch it off before they search.
    FFields->SetFiltered(true);
  }
  lblFieldCount->setText(QString::number(FFields->RecordCount()));
  for (FFields->First(); !FFields->Eof(); FFields->Next()) {
    auto* item = new QListWidgetItem(FFields->FieldByName(QStringLiteral("F_Name"))->AsString(), clbSetup);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(FFields->FieldByName(QStringLiteral("F_Checked"))->AsInteger() == 1 ? Qt::Checked : Qt::Unchecked);
  }
}

void TReportAssistantForm::BuildFormulaFromChecks() {
  rchedtContent->clear();
  // With the filter left on, ticked entries outside it would drop out of the formula.
  FFields->SetFiltered(false);
  for (int i = 0; i < clbSetup->count(); ++i) {
    const QListWidgetItem* item = clbSetup->item(i);
    // Only the listed entries are written back; those hidden by the filter text keep the F_Checked
    // they had.
    if (!FFields->Locate(QStringLiteral("F_Name"), Variant(item->text()))) continue;
    FFields->Edit();
    FFields->FieldByName(QStringLiteral("F_Checked"))->SetAsInteger(item->checkState() == Qt::Checked ? 1 : 0);
    FFields->Post();
  }
  QStringList checked;
  for (FFields->First(); !FFields->Eof(); FFields->Next())
    if (FFields->FieldByName(QStringLiteral("F_Checked"))->AsInteger() == 1)
      checked << FFields->FieldByName(QStringLiteral("F_Name"))->AsString();
  // Ticks on "F_A" and "F_B" give "F_A"+"F_B", quotes included.
  rchedtContent->setPlainText(checked.join(u'+'));
}

// Merging changes the text colour alone. A red range also becomes the selection, so after several
// faults the one coloured last is selected.
void TReportAssistantForm::Colour(int aStart, int aLength, bool aRed) {
  QTextCursor c(rchedtContent->document());
  c.setPosition(aStart);
  c.setPosition(aStart + aLength, QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(aRed ? Qt::red : Qt::black);
  c.mergeCharFormat(f);
  if (aRed) rchedtContent->setTextCursor(c);
}

void TReportAssistantForm::CheckFormula() {
  const QString text = rchedtContent->toPlainText();
  // Takes away the red of an earlier check before new marks are set.
  Colour(0, int(text.size()), false);
  rchedtContent->setFocus();
  FFields->SetFiltered(false);
  int errors = 0;
  const QStringList pieces = text.split(u'"');
  qsizetype at = 0;  // where the current piece starts
  // The 1 stands for the quote that split removed. For cdsMain."F_X"+"F_Y" the pieces are cdsMain.
  // at 0, F_X at 9, + at 13, F_Y at 15 and an empty one at 19. The step uses the old k, so it must
  // come before ++k.
  for (qsizetype k = 0; k < pieces.size(); at += pieces[k].size() + 1, ++k) {
    const QString& piece = pieces[k];
    if (piece.isEmpty() || std::any_of(piece.begin(), piece.end(), [](QChar c) { return OperatorChars.contains(c); }))
      continue;
    QString candidate = u'"' + piece + u'"';
    // The reference at this piece's own place (between its quotes), so that
    // each place is read with its own dataset name.
    const bool enclosed = k > 0 && k + 1 < pieces.size();
    // A piece without a quote on both sides has no place of its own and is searched for in quoted
    // form; -1 then fails the test below.
    const qsizetype place = enclosed ? at - 1 : text.indexOf(candidate);
    if (place > 0 && text[place - 1] == u'.') {
      // Goes back to the operator before the dataset name. In the example above the quote is at 8
      // and the dot at 7, so from ends at 0 and the candidate becomes cdsMain."F_X".
      qsizetype from = place - 1;
      while (from > 0 && !OperatorChars.contains(text[from - 1])) --from;
      candidate = text.mid(from, place - from) + candidate;
    }
    // A space is no operator, so in "F_Y" + cdsMain."F_X" the scan also takes the blank after the
    // plus; Locate needs the name without it.
    candidate = candidate.trimmed();
    if (FFields->Locate(QStringLiteral("F_Name"), Variant(candidate))) {
      FFields->Edit();
      FFields->FieldByName(QStringLiteral("F_Checked"))->SetAsInteger(1);
      FFields->Post();
      // A tick signal here would replace the formula being checked. The entry may also be filtered
      // out of the list, in which case just its record is ticked.
      const QSignalBlocker block(clbSetup);
      for (QListWidgetItem* item : clbSetup->findItems(candidate, Qt::MatchExactly | Qt::MatchCaseSensitive))
        item->setCheckState(Qt::Checked);
    } else {
      const qsizetype first = text.indexOf(candidate);
      // An unquoted F_X is looked up as "F_X", which the text does not contain: it counts as a
      // fault but nothing is coloured.
      if (first >= 0) Colour(int(first), int(candidate.size()), true);
      ++errors;
    }
  }
  // Curly single and double quotes. Each of the four counts once, at its first place, however
  // often it occurs.
  for (const QChar mark : {QChar(0x2018), QChar(0x2019), QChar(0x201D), QChar(0x201C)}) {
    const qsizetype first = text.indexOf(mark);
    if (first < 0) continue;
    Colour(int(first), 1, true);
    rchedtContent->setFocus();
    ++errors;
  }
  if (errors > 0)
    TMessageBoxHost::Current().MessageBox(this, QStringLiteral(u"经检测，有【 %1 】处错误！").arg(errors),
                                          QStringLiteral(u"岚舟软件提示"), MB::OK | MB::ICONINFORMATION);
}
