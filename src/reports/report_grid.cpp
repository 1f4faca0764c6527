/*
 * Works on a grid and its TDataSetModel as a pair: sorting, storing and restoring the layout,
 * copying, exporting, printing and choosing columns. The grid supplies widths and hidden columns,
 * the model supplies fields and texts, and a column number means the same column in both. What
 * must outlast a read, in the layout file or in the chooser, is kept by field name instead of by
 * number. The last two functions serve the background read: ReadHeadAndSums sends the packets from
 * the task, and ReadWholeSums unpacks a packet of sums.
 */
#include "reports/report_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <xlsxwriter.h>
#include <algorithm>
#include <future>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"

namespace report_grid {

namespace {
const QString Caption = QStringLiteral("岚舟软件提示");
}

// Both texts of a pair are copied into QStrings, so the literals need not outlive the call.
std::vector<std::pair<QString, QString>> ColumnList(std::initializer_list<std::pair<const char*, const char16_t*>> aList) {
  std::vector<std::pair<QString, QString>> c;
  for (const auto& [f, caption] : aList) c.emplace_back(QString::fromLatin1(f), QString::fromUtf16(caption));
  return c;
}

void AddSortIndex(TClientDataSet* aDataSet, const QString& aFields, const QString& aDescFields) {
  // Runs over a copy, because DeleteIndex changes the list being walked. Afterwards the new index
  // is the only definition, which is why SortByHeader can look at the last one.
  for (const TIndexDef& d : std::vector<TIndexDef>(aDataSet->IndexDefs())) aDataSet->DeleteIndex(d.Name);
  // Index names are unique: the time and a counter.
  static int counter = 0;
  // At 09:05:07.123 the first call gives "0905071231"; the counter keeps two calls within one
  // millisecond apart.
  const QString name = QTime::currentTime().toString(QStringLiteral("HHmmsszzz")) + QString::number(++counter);
  aDataSet->AddIndex(name, aFields, 0, aDescFields);
  aDataSet->SetIndexName(name);
}

// The grid is the connection's context, so the connection ends with the grid; the model must live
// as long as the grid does.
void SortByHeader(QTableView* aGrid, TDataSetModel* aModel) {
  QObject::connect(aGrid->horizontalHeader(), &QHeaderView::sectionClicked, aGrid, [aModel](int column) {
    TField* f = aModel->FieldAt(column);
    TClientDataSet* ds = aModel->DataSet();
    // A click before any data is read does nothing.
    if (!f || !ds || !ds->Active()) return;
    // True only when the current index sorts ascending by exactly this one field. Clicking F_NAME
    // three times therefore gives ascending, descending, ascending, and clicking another header
    // starts ascending again. An index over several fields never equals one field name, so it also
    // leads to ascending.
    const bool desc = ds->IndexFieldNames().isEmpty() && !ds->IndexName().isEmpty() && !ds->IndexDefs().empty() &&
                      ds->IndexDefs().back().Fields == f->FieldName() && ds->IndexDefs().back().DescFields.isEmpty();
    AddSortIndex(ds, f->FieldName(), desc ? f->FieldName() : QString());
  });
}

TPlace PlaceOf(QTableView* aGrid, TClientDataSet* aData) {
  // A closed dataset or a negative record number gives row 0, which PutBack takes as nothing to
  // restore.
  return {aData->Active() ? std::max(aData->RecNo(), 0) : 0, aGrid->verticalScrollBar()->value()};
}

void PutBack(QTableView* aGrid, TClientDataSet* aData, const TPlace& aPlace) {
  // For row 0 or 1 the scroll position is not restored either. A row beyond the new data is
  // dropped: place 40 in a list of 30 rows leaves the grid where the read put it.
  if (aPlace.row <= 1 || !aData->Active() || aPlace.row > aData->RecordCount()) return;
  aData->SetRecNo(aPlace.row);
  // Set after the record, so that it overrides any scrolling caused by the move.
  aGrid->verticalScrollBar()->setValue(aPlace.scroll);
}

void StoreLayout(const QString& aFile, QTableView* aGrid, TDataSetModel* aModel, bool aFilter) {
  // Without columns there is nothing to describe, and returning here keeps the layout stored
  // earlier.
  if (aFile.isEmpty() || aModel->columnCount() == 0) return;
  QDir().mkpath(QFileInfo(aFile).path());
  TIniFile ini(aFile);
  for (int c = 0; c < aModel->columnCount(); ++c) {
    TField* f = aModel->FieldAt(c);
    if (!f) continue;
    // Qt reports width 0 for a hidden column; RestoreLayout takes 0 as no stored width.
    ini.WriteInteger(f->FieldName(), QStringLiteral("Width"), aGrid->columnWidth(c));
    ini.WriteBool(f->FieldName(), QStringLiteral("Visible"), !aGrid->isColumnHidden(c));
  }
  // An empty text is written when the dataset is not filtered, so that a filter stored earlier
  // does not come back.
  if (aFilter && aModel->DataSet())
    ini.WriteString(QStringLiteral("Grid"), QStringLiteral("Filter"),
                    aModel->DataSet()->Filtered() ? aModel->DataSet()->Filter() : QString());
  if (TGridColumnFilter* f = TGridColumnFilter::Of(aGrid)) f->Store(ini);
}

void FitColumns(QTableView* aGrid, TDataSetModel* aModel) {
  // The default width serves as the mark of an untouched column, so stored widths must be restored
  // before this runs. Hidden columns report 0 and are passed over as well.
  const int standard = aGrid->horizontalHeader()->defaultSectionSize();
  for (int c = 0; c < aModel->columnCount(); ++c) {
    if (aGrid->columnWidth(c) != standard) continue;
    // The first rows are enough: the texts of a column are alike.
    int width = WidthToShow(aGrid->horizontalHeader(), aModel->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < std::min(aModel->rowCount(), 50); ++r)
      width = std::max(width, WidthToShow(aGrid, aModel->index(r, c).data().toString()));
    // With a default of 100, a text needing 180 gets 180, one needing 450 gets 300, and one
    // needing 60 leaves the column at 100.
    if (width > standard) aGrid->setColumnWidth(c, std::min(width, FitLimit * standard));
  }
}

// Works through the model's fields, so the columns must already be there when it is called. A
// missing file leaves the grid as it is.
void RestoreLayout(const QString& aFile, QTableView* aGrid, TDataSetModel* aModel, bool aFilter) {
  if (aFile.isEmpty() || !QFile::exists(aFile)) return;
  TIniFile ini(aFile);
  for (int c = 0; c < aModel->columnCount(); ++c) {
    TField* f = aModel->FieldAt(c);
    if (!f) continue;
    const int width = ini.ReadInteger(f->FieldName(), QStringLiteral("Width"), 0);
    if (width > 0) aGrid->setColumnWidth(c, width);
    // A field without an entry, such as one new to the data, is shown.
    aGrid->setColumnHidden(c, !ini.ReadBool(f->FieldName(), QStringLiteral("Visible"), true));
  }
  TClientDataSet* ds = aModel->DataSet();
  const QString filter = aFilter ? ini.ReadString(QStringLiteral("Grid"), QStringLiteral("Filter"), QString()) : QString();
  if (!filter.isEmpty() && ds) {
    // A stored filter may no longer suit the data, for instance when it names a field this read
    // lacks. If the dataset raises an error over it, the filter text is emptied and the rest of
    // the layout still applies.
    try {
      ds->SetFilter(filter);
      ds->SetFiltered(true);
    } catch (const std::exception&) {
      ds->SetFilter(QString());
    }
  }
  if (TGridColumnFilter* f = TGridColumnFilter::Of(aGrid)) f->Load(ini);
}

bool AskRestore(const QString& aFile) {
  // The second button, No, is the default, so pressing Enter keeps the layout.
  if (AppMessageBox(QStringLiteral("你真的要还原表格吗？\r还原后窗体会自动关闭!"), Caption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return false;
  if (!aFile.isEmpty() && QFile::exists(aFile)) QFile::remove(aFile);
  return true;
}

void CopyRows(QTableView* aGrid, TDataSetModel* aModel) {
  QStringList lines;
  QStringList head;
  for (int c = 0; c < aModel->columnCount(); ++c)
    if (!aGrid->isColumnHidden(c)) head << aModel->headerData(c, Qt::Horizontal).toString();
  lines << head.join(u'\t');
  // Qt returns only rows selected across their whole width, so a grid that selects single cells
  // would copy just the heading line.
  for (const QModelIndex& r : aGrid->selectionModel()->selectedRows()) {
    QStringList cells;
    for (int c = 0; c < aModel->columnCount(); ++c)
      if (!aGrid->isColumnHidden(c)) cells << aModel->index(r.row(), c).data().toString();
    lines << cells.join(u'\t');
  }
  QApplication::clipboard()->setText(lines.join(u'\n'));
  AppMessageBox(QStringLiteral("复制数据成功,请打开 Excel 或 记事本 进行[粘贴]"), Caption, MB::OK | MB::ICONINFORMATION);
}

void ExportToExcel(QWidget* aParent, QTableView* aGrid, TDataSetModel* aModel, const QString& aDefaultName) {
  QString file = TMessageBoxHost::Current().SaveFileName(aParent, QString(), aDefaultName,
                                                         QStringLiteral("Excel文件(*.xls)|*.xls"));
  // A file dialog can change the process's current folder. It is set back to the program folder
  // before the test below, so that a cancelled dialog is covered too.
  QDir::setCurrent(WexoAppPath());
  TClientDataSet* ds = aModel->DataSet();
  if (file.isEmpty() || !ds || !ds->Active()) return;
  // Written as a workbook of today's format.
  if (file.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) file += u'x';
  lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
  if (!book) return;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  int col = 0;
  // Model numbers of the exported columns; their position here is the sheet column. With the
  // second of three columns hidden it holds 0 and 2, which land in sheet columns 0 and 1.
  std::vector<int> columns;
  for (int c = 0; c < aModel->columnCount(); ++c)
    if (aModel->FieldAt(c) && !aGrid->isColumnHidden(c)) {
      worksheet_write_string(sheet, 0, lxw_col_t(col++), aModel->FieldAt(c)->DisplayLabel().toUtf8().constData(), nullptr);
      columns.push_back(c);
    }
  // Rows come from the dataset, counted from 0; sheet row 0 holds the captions, hence r + 1.
  for (int r = 0; r < ds->RecordCount(); ++r)
    for (size_t i = 0; i < columns.size(); ++i) {
      TField* f = aModel->FieldAt(columns[i]);
      const Variant v = ds->ValueAt(r, f->Index());
      const TFieldType t = f->DataType();
      // Numeric fields are written as numbers so the workbook can calculate with them. An empty
      // one takes the text branch instead of becoming 0, and other types, dates included, are
      // written as their display text.
      if (!v.isEmptyOrNull() && (t == ftInteger || t == ftBCD || t == ftCurrency || t == ftFloat || t == ftLargeint))
        worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(i), v.toDouble(), nullptr);
      else
        worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(i), ds->DisplayTextAt(r, f->Index()).toUtf8().constData(), nullptr);
    }
  // libxlsxwriter assembles and writes the file only here, and frees the book with its sheets.
  workbook_close(book);
}

// Captions, cells and title are escaped, so that a "<" or "&" in the data prints as text instead
// of being read as markup.
QString GridHtml(QTableView* aGrid, TDataSetModel* aModel, const QString& aTitle) {
  QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
  if (!aTitle.isEmpty()) html += QStringLiteral("<h3 align=\"center\">") + aTitle.toHtmlEscaped() + QStringLiteral("</h3>");
  html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
  std::vector<int> columns;
  for (int c = 0; c < aModel->columnCount(); ++c)
    if (!aGrid->isColumnHidden(c)) {
      columns.push_back(c);
      html += QStringLiteral("<th>") + aModel->headerData(c, Qt::Horizontal).toString().toHtmlEscaped() + QStringLiteral("</th>");
    }
  html += QStringLiteral("</tr>\n");
  for (int r = 0; r < aModel->rowCount(); ++r) {
    html += QStringLiteral("<tr>");
    for (int c : columns)
      html += QStringLiteral("<td>") + aModel->index(r, c).data().toString().toHtmlEscaped() + QStringLiteral("</td>");
    html += QStringLiteral("</tr>\n");
  }
  return html + QStringLiteral("</table></body></html>\n");
}

void PrintGrid(QWidget* aParent, QTableView* aGrid, TDataSetModel* aModel, const QString& aTitle,
               QPageSize::PageSizeId aPage) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(aPage));
  if (!aTitle.isEmpty()) printer.setDocName(aTitle);
  printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
  // Declared after the printer it points to, so it is destroyed first.
  QPrintPreviewDialog preview(&printer, aParent);
  // The preview asks for painting when it opens and again after a change of page settings, so the
  // document is built anew each time from the grid as it then stands.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, aParent, [aGrid, aModel, aTitle](QPrinter* p) {
    QTextDocument doc;
    doc.setHtml(GridHtml(aGrid, aModel, aTitle));
    doc.print(p);
  });
  preview.exec();
}

// Works in two ways, fixed by whether aColumns is empty: by column number straight on the grid, or
// by field name through FHidden. The grid must already have its model in the second case, since
// the reset signals are connected here once.
TColumnChooser::TColumnChooser(QTableView* aGrid, QWidget* aParent, std::vector<std::pair<QString, QString>> aColumns)
    : QGroupBox(QStringLiteral("请选择要查看/打印的列"), aParent), FGrid(aGrid), FColumns(std::move(aColumns)) {
  setObjectName(QStringLiteral("pnlSetup"));
  auto* setup = new QVBoxLayout(this);
  clbSetup = new QListWidget(this);
  clbSetup->setObjectName(QStringLiteral("clbSetup"));
  clbSetup->setFlow(QListView::TopToBottom);
  clbSetup->setWrapping(true);
  clbSetup->setResizeMode(QListView::Adjust);
  setup->addWidget(clbSetup);
  auto* buttons = new QHBoxLayout;
  btnSetupOk = new QPushButton(QStringLiteral("确定"), this);
  btnSetupCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addStretch();
  buttons->addWidget(btnSetupOk);
  buttons->addWidget(btnSetupCancel);
  setup->addLayout(buttons);
  hide();
  connect(btnSetupOk, &QPushButton::clicked, this, [this] {
    if (FColumns.empty()) {
      // List row i stands for model column i, so the columns must not change between ShowColumns
      // and this click.
      for (int i = 0; i < clbSetup->count(); ++i) FGrid->setColumnHidden(i, clbSetup->item(i)->checkState() != Qt::Checked);
    } else {
      // List row i stands for FColumns[i]. A column the present data lacks is still noted in
      // FHidden and takes effect when a later read brings it.
      for (int i = 0; i < clbSetup->count() && i < int(FColumns.size()); ++i) {
        const QString name = FColumns[size_t(i)].first.toUpper();
        if (clbSetup->item(i)->checkState() == Qt::Checked)
          FHidden.remove(name);
        else
          FHidden.insert(name);
      }
      ApplyHidden();
    }
    hide();
  });
  // Nothing needs undoing, because ShowColumns builds the list afresh.
  connect(btnSetupCancel, &QPushButton::clicked, this, &QWidget::hide);
  if (QAbstractItemModel* m = FGrid->model(); m && !FColumns.empty()) {
    // A reset (the grid emptied for a read) would show every column again.
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, &TColumnChooser::TakeHidden);
    // Qt calls slots in the order they were connected. The grid took the model earlier, so its
    // header has already rebuilt its columns when this hides them.
    connect(m, &QAbstractItemModel::modelReset, this, &TColumnChooser::ApplyHidden);
  }
}

// Columns can also be hidden outside the chooser, as RestoreLayout does, so the grid's present
// state is taken over first. Names of fields the model does not hold keep their entry, which
// carries the choice across a read without them.
void TColumnChooser::TakeHidden() {
  auto* m = qobject_cast<TDataSetModel*>(FGrid->model());
  if (!m) return;
  for (int c = 0; c < m->columnCount(); ++c)
    if (TField* f = m->FieldAt(c)) {
      if (FGrid->isColumnHidden(c))
        FHidden.insert(f->FieldName().toUpper());
      else
        FHidden.remove(f->FieldName().toUpper());
    }
}

// Shows as well as hides: a field whose name is not in FHidden becomes visible.
void TColumnChooser::ApplyHidden() {
  auto* m = qobject_cast<TDataSetModel*>(FGrid->model());
  if (!m) return;
  for (int c = 0; c < m->columnCount(); ++c)
    if (TField* f = m->FieldAt(c)) FGrid->setColumnHidden(c, FHidden.contains(f->FieldName().toUpper()));
}

void TColumnChooser::ShowColumns() {
  clbSetup->clear();
  const auto add = [this](const QString& aCaption, bool aShown) {
    // An item made with the list as its parent adds itself to it, and the list deletes it on
    // clear.
    auto* item = new QListWidgetItem(aCaption, clbSetup);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(aShown ? Qt::Checked : Qt::Unchecked);
  };
  if (!FColumns.empty()) {
    // Without this, a column hidden elsewhere since the last reset would appear ticked.
    TakeHidden();
    for (const auto& [field, caption] : FColumns) add(caption, !FHidden.contains(field.toUpper()));
  } else if (QAbstractItemModel* m = FGrid->model()) {
    for (int i = 0; i < m->columnCount(); ++i) add(m->headerData(i, Qt::Horizontal).toString(), !FGrid->isColumnHidden(i));
  }
  show();
}

void ReadHeadAndSums(TTaskContext& aTask, const std::function<QByteArray()>& aHead,
                     const std::function<QByteArray()>& aSums, const QString& aSumsFailure, int aHeadMsg,
                     int aSumsMsg) {
  std::future<QByteArray> sums;
  // aSums runs beside aHead on another thread, so the two must not share anything unguarded.
  // Without aSums the future stays invalid and only the head is sent.
  if (aSums) sums = std::async(std::launch::async, aSums);
  // Sent before waiting for the sums, so the rows can be shown while the totals are still being
  // computed.
  aTask.Comm(aHeadMsg, aHead());  // on a failure the future's end waits for the sums
  if (!sums.valid()) return;
  try {
    // Waits for the thread and raises here whatever aSums threw.
    QByteArray packet = sums.get();
    if (!aTask.Terminated()) aTask.Comm(aSumsMsg, packet);
  } catch (const std::exception& e) {
    // A failure here does not end the task with an error: the head has already gone out, and only
    // the sums are reported as failed.
    aTask.Comm(999, aSumsFailure + QString::fromUtf8(e.what()));
  }
}

// oCount keeps its old value when the row has no F_COUNT. A row of F_COUNT 120 and two other
// fields sets it to 120 and calls aSum twice. The fields belong to the local dataset, so aSum must
// not keep references to them.
bool ReadWholeSums(const QByteArray& aPacket, int& oCount, const std::function<void(const TField&)>& aSum) {
  TClientDataSet sums;
  sums.SetData(Variant(aPacket));
  if (sums.RecordCount() != 1) return false;
  for (const TField* f : sums.FieldList())
    if (f->FieldName() == u"F_COUNT")
      oCount = f->AsInteger();
    else
      aSum(*f);
  return true;
}

}  // namespace report_grid
