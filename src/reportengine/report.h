// TReport: a template with its datasets and variables bound, prepared into
// laid-out pages that print on a named printer or are written as PDF. It
// needs no window; the preview and the designer are windows over it.
//
// Texts hold [expressions]: a field of a bound dataset ([F_NAME],
// [cdsConsume.F_NAME], [cdsConsume."F_NAME"]), a variable ([现金]), the
// built-ins Page, TotalPages, Line, Date, Time and Now, numbers, 'texts',
// + - * / ( ), comparisons, IIF(c, a, b) and the totals SUM(x), COUNT(),
// AVG(x), MIN(x), MAX(x), each with an optional data band name last. A
// total in a group footer covers the group's rows, in a page footer the
// rows on the page, anywhere else all rows of the data band.
#pragma once
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/variant.h"
#include "reportengine/report_template.h"

class TClientDataSet;
class QPagedPaintDevice;
class QPrinter;

struct TPreparedObject {
  const TReportObject* Source = nullptr;  // look and kind
  QRectF Rect;                            // on the page, margins included
  QString Text;                           // text objects: the lines joined by '\n'; codes: the code
};

struct TPreparedPage {
  QSizeF Size;  // paper, in millimetres
  std::vector<TPreparedObject> Objects;
};

class TPreparedReport {
 public:
  std::vector<TPreparedPage> Pages;
  std::shared_ptr<const TReportTemplate> Template;  // what the objects point into
  QString Title;

  int PageCount() const { return int(Pages.size()); }
  // Every object of that name, in page order.
  std::vector<const TPreparedObject*> Find(const QString& name) const;
  // The texts of a page, in layout order.
  QStringList PageTexts(int page) const;
};

class TReport {
 public:
  TReport();
  ~TReport();
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;

  // Loading replaces the template only when the file reads cleanly.
  void LoadFromFile(const QString& path);
  void SaveToFile(const QString& path);
  QString FileName() const { return FFileName; }
  void SetFileName(const QString& path) { FFileName = path; }
  TReportTemplate& Template() { return FTemplate; }
  const TReportTemplate& Template() const { return FTemplate; }
  void SetTemplate(const TReportTemplate& t);

  // Text objects by name (letter case ignored).
  TReportObject* FindObject(const QString& name) { return FTemplate.FindObject(name); }
  bool HasMemo(const QString& name) const;
  QStringList MemoLines(const QString& name) const;
  void SetMemoLines(const QString& name, const QStringList& lines);
  // Replaces the first line (adds it to an empty text); false without the object.
  bool SetMemoFirstLine(const QString& name, const QString& line);
  bool SetMemoText(const QString& name, const QString& text);

  // Variables: set values win over the template's.
  void SetVariable(const QString& name, const Variant& value);
  Variant Variable(const QString& name) const;
  void ClearVariables();

  // Datasets by the names the template uses (not owned; they must outlive
  // the preparing). A bound dataset the template does not list is added.
  void BindDataSet(const QString& name, TClientDataSet* dataSet);
  void UnbindDataSets();
  TClientDataSet* DataSet(const QString& name) const;
  std::vector<std::pair<QString, TClientDataSet*>> DataSets() const;
  void SetMasterDetail(const QString& detail, const QString& master, const QString& masterFields,
                       const QString& detailFields);

  // Progress while preparing and printing long reports: called with the
  // pages made so far; a false answer stops with "报表已取消".
  bool ShowProgress = true;
  std::function<bool(int pages)> OnProgress;

  // Lays out the pages; raises EReportError naming the object whose
  // expression fails. The datasets' cursors do not move.
  const TPreparedReport& Prepare();
  const TPreparedReport* Prepared() const { return FPrepared.get(); }
  std::shared_ptr<const TPreparedReport> PreparedShared() const { return FPrepared; }

  // The prepared report (prepared now when it is not) as PDF.
  void ExportPdf(const QString& path);
  // Printing: the named printer, the default one when the name is not
  // installed; copies 0 takes the template's, as does its collation. With
  // no printer at all the pages go to a PDF in NoPrinterPdfFolder(), or,
  // when none is set, "这台电脑没有安装打印机。" is raised.
  QString PrinterName;
  void Print(int copies = 0);
  void Print(int copies, bool collate);
  // Prints on a device set up by the caller (a printer or a PDF writer).
  void PrintTo(QPagedPaintDevice& device, int copies, bool collate);

 private:
  TReportTemplate FTemplate;
  QString FFileName;
  struct Binding;
  std::vector<std::pair<QString, TClientDataSet*>> FDataSets;
  std::vector<std::pair<QString, Variant>> FVariables;
  std::shared_ptr<const TPreparedReport> FPrepared;
};

// The printer a name selects: itself when installed, else the default
// printer (empty when there is none).
QString ResolvePrinterName(const QString& name);
// The printers the print system lists, and its default printer (empty
// when there is none).
QStringList PrintSystemPrinterNames();
QString PrintSystemDefaultPrinter();
// Pages in print order: collated 1..n, 1..n; otherwise each page copies times.
std::vector<int> PrintOrder(int pages, int copies, bool collate);
// The folder of the PDFs printed on a computer without a printer (empty:
// printing there fails), and the last file written to it.
void SetNoPrinterPdfFolder(const QString& folder);
QString NoPrinterPdfFolder();
QString LastNoPrinterPdf();
// Writes prepared pages as PDF.
void WritePdf(const TPreparedReport& report, const QString& path);
// Paints one prepared page with its top left corner at origin (device pixels).
class QPainter;
void PaintPreparedPage(QPainter& painter, const TPreparedPage& page, QPointF origin, double dotsPerMm);
