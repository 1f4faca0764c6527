// The report template: pages, bands and named objects, its datasets with
// their master-detail links, variables and print settings, read from and
// written to our XML form (docs/REPORT_FORMAT.md). Lengths are millimetres.
#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// A template that cannot be read, prepared or printed; the text is the
// operator's message.
class EReportError : public std::runtime_error {
 public:
  explicit EReportError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

enum class TBandKind { ReportTitle, PageHeader, MasterData, DetailData, GroupHeader, GroupFooter, Summary, PageFooter };
enum class TObjectKind { Text, Picture, Line, Rectangle, Barcode, QRCode };

enum TFrameSide : unsigned { fsLeft = 1, fsTop = 2, fsRight = 4, fsBottom = 8, fsAll = 15 };
enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Center, Bottom };

struct TReportFont {
  QString Family = QStringLiteral(u"宋体");
  double Size = 9;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool operator==(const TReportFont&) const = default;
};

struct TReportObject {
  TObjectKind Kind = TObjectKind::Text;
  QString Name;
  QRectF Rect;  // within its band
  // Text: lines with [expressions]; barcode and QR code: the first line is
  // the code (expressions allowed).
  QStringList Lines;
  TReportFont Font;
  THAlign HAlign = THAlign::Left;
  TVAlign VAlign = TVAlign::Top;
  bool WordWrap = true;
  bool Stretch = false;  // the band grows to the whole text
  unsigned Frame = 0;    // TFrameSide bits; a rectangle always has all four
  double FrameWidth = 0.2;
  QString Format;  // FormatFloat mask for numbers, FormatDateTime for dates
  QColor Color = Qt::black;
  QColor FillColor;  // text: the box filled behind the text; invalid: none
  QString Symbology = QStringLiteral("Code128");  // barcodes: Code128, Code39, EAN13
  QImage Picture;

  bool operator==(const TReportObject&) const = default;
};

struct TReportBand {
  TBandKind Kind = TBandKind::MasterData;
  QString Name;
  double Height = 5;
  QString DataSet;    // data bands
  QString Condition;  // group headers: the expression whose change starts a group
  bool StartNewPage = false;
  std::vector<TReportObject> Objects;
  bool operator==(const TReportBand&) const = default;
};

struct TReportPage {
  double Width = 210;
  double Height = 297;  // 0: a roll, as long as its content
  bool Landscape = false;
  double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
  std::vector<TReportBand> Bands;
  bool operator==(const TReportPage&) const = default;
  // The paper as printed: width and height swapped in landscape.
  double PaperWidth() const { return Landscape ? Height : Width; }
  double PaperHeight() const { return Landscape ? Width : Height; }
};

// A dataset the template prints from; a detail names its master and the
// fields that link them (";"-separated, in pairs).
struct TReportDataSetDef {
  QString Name;
  QString Master;
  QString MasterFields;
  QString DetailFields;
  bool operator==(const TReportDataSetDef&) const = default;
};

struct TReportVariableDef {
  QString Name;
  QString Value;  // the value while the program sets none
  bool operator==(const TReportVariableDef&) const = default;
};

struct TReportTemplate {
  QString Title;
  std::vector<TReportPage> Pages;
  std::vector<TReportDataSetDef> DataSets;
  std::vector<TReportVariableDef> Variables;
  int Copies = 1;
  bool Collate = true;

  bool operator==(const TReportTemplate&) const = default;

  TReportObject* FindObject(const QString& name);
  const TReportObject* FindObject(const QString& name) const;
  TReportBand* FindBand(const QString& name);
  TReportDataSetDef* FindDataSet(const QString& name);
  TReportVariableDef* FindVariable(const QString& name);
  // A name no object or band carries yet: prefix + the first free number.
  QString UniqueName(const QString& prefix) const;

  // Reading refuses anything that is not our template ("… 不是本系统的报表模板")
  // and leaves *this unchanged on every failure. sourceName names the file
  // in messages.
  void FromXml(const QByteArray& xml, const QString& sourceName);
  QByteArray ToXml() const;
  void LoadFromFile(const QString& path);
  // Replaces the file only once the new one is complete.
  void SaveToFile(const QString& path) const;
};

QString BandKindName(TBandKind kind);         // "MasterData" …
QString BandKindCaption(TBandKind kind);      // "主数据" …
QString ObjectKindCaption(TObjectKind kind);  // "文本" …
// The unit in which the bill settings window shows and takes margins
// (whole numbers of it).
constexpr double MarginUnitMm = 0.2778;
