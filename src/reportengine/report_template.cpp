/*
 * Converts a report template between its object form and XML, and looks up its parts by name.
 * TReader walks the XML as a forward-only stream and throws EReportError at the first fault; ToXml
 * and WriteObject produce the same elements, leaving out some values that the reader fills in by
 * default. The two name tables serve both directions, so writer and reader must change together.
 * FromXml takes over the result only after a complete read, and LoadFromFile and SaveToFile add
 * the file access.
 */
#include "reportengine/report_template.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// ToXml writes this number and Read refuses a higher one; equal or lower numbers are read by the
// same code.
constexpr int kFormatVersion = 1;
const QString kRoot = QStringLiteral("WexoReport");

// Name is stored in the kind attribute of template files, so changing one makes existing files
// fail as having an unknown band kind. Caption only feeds BandKindCaption.
struct TKindName {
  TBandKind Kind;
  const char* Name;
  const char16_t* Caption;
};
constexpr TKindName BandKinds[] = {
    {TBandKind::ReportTitle, "ReportTitle", u"报表标题"}, {TBandKind::PageHeader, "PageHeader", u"页眉"},
    {TBandKind::MasterData, "MasterData", u"主数据"},     {TBandKind::DetailData, "DetailData", u"明细数据"},
    {TBandKind::GroupHeader, "GroupHeader", u"分组头"},   {TBandKind::GroupFooter, "GroupFooter", u"分组尾"},
    {TBandKind::Summary, "Summary", u"报表合计"},         {TBandKind::PageFooter, "PageFooter", u"页脚"},
};

struct TObjectName {
  TObjectKind Kind;
  const char* Element;
  const char16_t* Caption;
};
constexpr TObjectName ObjectKinds[] = {
    {TObjectKind::Text, "Text", u"文本"},          {TObjectKind::Picture, "Picture", u"图片"},
    {TObjectKind::Line, "Line", u"直线"},          {TObjectKind::Rectangle, "Rect", u"矩形"},
    {TObjectKind::Barcode, "Barcode", u"条形码"},  {TObjectKind::QRCode, "QRCode", u"二维码"},
};

void Attr(QXmlStreamWriter& w, const char* name, QStringView value) {
  w.writeAttribute(QString::fromLatin1(name), value.toString());
}

// Gives the shortest text that reads back as the same double, with a point as the decimal sign
// whatever the locale; 0.2 becomes "0.2", not a long run of digits.
QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// The inverse of the frame loop in ReadObject: left and bottom give "left,bottom", and all four
// collapse to "all".
QString frameText(unsigned frame) {
  if ((frame & fsAll) == fsAll) return QStringLiteral("all");
  QStringList sides;
  if (frame & fsLeft) sides << QStringLiteral("left");
  if (frame & fsTop) sides << QStringLiteral("top");
  if (frame & fsRight) sides << QStringLiteral("right");
  if (frame & fsBottom) sides << QStringLiteral("bottom");
  return sides.join(u',');
}

// Reading: every fault becomes one message naming the file and the line.
class TReader {
 public:
  TReader(const QByteArray& xml, const QString& source) : x(xml), FSource(source) {}

  // Attributes can be read only while the stream stands on a start tag, so each branch takes them
  // before it skips or descends. Each must also leave the stream at its element's end tag, or the
  // next readNextStartElement would answer for the wrong level.
  TReportTemplate Read() {
    // Text that isn't XML at all also ends up here, because no start element is found. A missing
    // or non-numeric version counts as foreign too, not as damage.
    if (!x.readNextStartElement() || x.name() != kRoot) Foreign();
    bool ok = false;
    const int version = x.attributes().value(QLatin1StringView("version")).toInt(&ok);
    if (!ok) Foreign();
    if (version > kFormatVersion)
      throw EReportError(QStringLiteral(u"报表模板“%1”由较新版本的程序制作（格式 %2），本程序无法打开。")
                             .arg(FSource)
                             .arg(version));
    TReportTemplate t;
    t.Title = x.attributes().value(QLatin1StringView("title")).toString();
    while (x.readNextStartElement()) {
      if (x.name() == u"Print") {
        t.Copies = std::max(1, Int("copies", 1));
        t.Collate = Bool("collate", true);
        x.skipCurrentElement();
      } else if (x.name() == u"DataSets") {
        while (x.readNextStartElement()) {
          Expect(u"DataSet");
          TReportDataSetDef d;
          d.Name = Text("name");
          d.Master = Text("master");
          d.MasterFields = Text("masterFields");
          d.DetailFields = Text("detailFields");
          if (d.Name.isEmpty()) Fault(QStringLiteral(u"数据集没有名称"));
          t.DataSets.push_back(d);
          x.skipCurrentElement();
        }
      } else if (x.name() == u"Variables") {
        while (x.readNextStartElement()) {
          Expect(u"Variable");
          TReportVariableDef v{Text("name"), Text("value")};
          if (v.Name.isEmpty()) Fault(QStringLiteral(u"变量没有名称"));
          t.Variables.push_back(v);
          x.skipCurrentElement();
        }
      } else if (x.name() == u"Page") {
        t.Pages.push_back(ReadPage());
      } else {
        Fault(QStringLiteral(u"未知的元素 <%1>").arg(x.name().toString()));
      }
    }
    // readNextStartElement answers false both at an end tag and on broken XML, so the loop above
    // ends quietly in either case and the error has to be asked for here.
    if (x.hasError()) Fault(x.errorString());
    if (t.Pages.empty()) Fault(QStringLiteral(u"模板没有页面"));
    return t;
  }

 private:
  // Lengths default to an A4 sheet in millimetres with 10 mm margins. A height of 0 is accepted, a
  // width of 0 is not.
  TReportPage ReadPage() {
    TReportPage p;
    p.Width = Real("width", 210);
    p.Height = Real("height", 297);
    p.Landscape = Text("orientation") == u"landscape";
    p.MarginLeft = Real("left", 10);
    p.MarginTop = Real("top", 10);
    p.MarginRight = Real("right", 10);
    p.MarginBottom = Real("bottom", 10);
    if (p.Width <= 0 || p.Height < 0) Fault(QStringLiteral(u"页面尺寸不正确"));
    while (x.readNextStartElement()) {
      Expect(u"Band");
      TReportBand b;
      const QString kind = Text("kind");
      bool known = false;
      for (const TKindName& k : BandKinds)
        if (kind == QLatin1StringView(k.Name)) {
          b.Kind = k.Kind;
          known = true;
        }
      if (!known) Fault(QStringLiteral(u"未知的区域类型“%1”").arg(kind));
      b.Name = Text("name");
      b.Height = Real("height", 5);
      b.DataSet = Text("dataset");
      b.Condition = Text("condition");
      b.StartNewPage = Bool("newPage", false);
      while (x.readNextStartElement()) b.Objects.push_back(ReadObject());
      p.Bands.push_back(std::move(b));
    }
    return p;
  }

  TReportObject ReadObject() {
    TReportObject o;
    bool known = false;
    for (const TObjectName& k : ObjectKinds)
      if (x.name() == QLatin1StringView(k.Element)) {
        o.Kind = k.Kind;
        known = true;
      }
    if (!known) Fault(QStringLiteral(u"未知的对象 <%1>").arg(x.name().toString()));
    o.Name = Text("name");
    o.Rect = QRectF(Real("left", 0), Real("top", 0), Real("width", 0), Real("height", 0));
    // With no font attribute the family of a new TReportObject stands; without the check, Text
    // would replace it with an empty string.
    if (x.attributes().hasAttribute(QLatin1StringView("font"))) o.Font.Family = Text("font");
    o.Font.Size = Real("size", o.Font.Size);
    o.Font.Bold = Bool("bold", false);
    o.Font.Italic = Bool("italic", false);
    o.Font.Underline = Bool("underline", false);
    const QString align = Text("align");
    // Unknown alignment words fall back to left, and to top below, whereas an unknown frame side
    // is a fault.
    o.HAlign = align == u"center" ? THAlign::Center : align == u"right" ? THAlign::Right : THAlign::Left;
    const QString valign = Text("valign");
    o.VAlign = valign == u"center" ? TVAlign::Center : valign == u"bottom" ? TVAlign::Bottom : TVAlign::Top;
    o.WordWrap = Bool("wrap", true);
    o.Stretch = Bool("stretch", false);
    // Sides may come with spaces, in any order or repeated, since each only sets bits: "left, top"
    // gives fsLeft and fsTop. An absent attribute yields no parts and leaves the frame as it was.
    for (const QString& side : Text("frame").split(u',', Qt::SkipEmptyParts)) {
      const QString s = side.trimmed();
      if (s == u"all") o.Frame |= fsAll;
      else if (s == u"left") o.Frame |= fsLeft;
      else if (s == u"top") o.Frame |= fsTop;
      else if (s == u"right") o.Frame |= fsRight;
      else if (s == u"bottom") o.Frame |= fsBottom;
      else Fault(QStringLiteral(u"未知的边框“%1”").arg(s));
    }
    o.FrameWidth = Real("frameWidth", 0.2);
    o.Format = Text("format");
    if (x.attributes().hasAttribute(QLatin1StringView("color"))) {
      o.Color = QColor::fromString(Text("color"));
      if (!o.Color.isValid()) Fault(QStringLiteral(u"颜色不正确"));
    }
    if (x.attributes().hasAttribute(QLatin1StringView("fill"))) {
      o.FillColor = QColor::fromString(Text("fill"));
      if (!o.FillColor.isValid()) Fault(QStringLiteral(u"颜色不正确"));
    }
    if (x.attributes().hasAttribute(QLatin1StringView("symbology"))) o.Symbology = Text("symbology");
    // Moves the stream to the object's end tag, so the attributes have to be read before this; a
    // nested element raises an error, which the next line reports.
    const QString body = x.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (x.hasError()) Fault(x.errorString());
    if (o.Kind == TObjectKind::Picture) {
      // An empty body is a picture object without an image. Otherwise it must be Base64 of a PNG,
      // and the result is brought to one pixel format whatever the PNG used.
      if (!body.trimmed().isEmpty() &&
          !o.Picture.loadFromData(QByteArray::fromBase64(body.trimmed().toLatin1()), "PNG"))
        Fault(QStringLiteral(u"图片数据不正确"));
      if (!o.Picture.isNull()) o.Picture = o.Picture.convertToFormat(QImage::Format_ARGB32);
    } else if (!body.isEmpty()) {
      o.Lines = body.split(u'\n');
    }
    return o;
  }

  void Expect(QStringView name) {
    if (x.name() != name) Fault(QStringLiteral(u"未知的元素 <%1>").arg(x.name().toString()));
  }
  QString Text(const char* name) { return x.attributes().value(QLatin1StringView(name)).toString(); }
  // The fallback covers only a missing attribute. One that is present but empty or malformed is a
  // fault, so a damaged number doesn't turn into a default. Int works the same way.
  double Real(const char* name, double fallback) {
    if (!x.attributes().hasAttribute(QLatin1StringView(name))) return fallback;
    bool ok = false;
    const double v = x.attributes().value(QLatin1StringView(name)).toDouble(&ok);
    if (!ok) Fault(QStringLiteral(u"%1 不是数字").arg(QLatin1StringView(name)));
    return v;
  }
  int Int(const char* name, int fallback) {
    if (!x.attributes().hasAttribute(QLatin1StringView(name))) return fallback;
    bool ok = false;
    const int v = x.attributes().value(QLatin1StringView(name)).toInt(&ok);
    if (!ok) Fault(QStringLiteral(u"%1 不是整数").arg(QLatin1StringView(name)));
    return v;
  }
  bool Bool(const char* name, bool fallback) {
    if (!x.attributes().hasAttribute(QLatin1StringView(name))) return fallback;
    // Only the exact word "true" counts; "True" and "1" read as false, even where the fallback is
    // true.
    return x.attributes().value(QLatin1StringView(name)) == u"true";
  }
  [[noreturn]] void Foreign() {
    throw EReportError(QStringLiteral(u"“%1”不是本系统的报表模板，无法打开。请用报表设计器重新制作这个模板。").arg(FSource));
  }
  [[noreturn]] void Fault(const QString& what) {
    throw EReportError(
        QStringLiteral(u"报表模板“%1”已损坏（第 %2 行）：%3").arg(FSource).arg(x.lineNumber()).arg(what));
  }

  QXmlStreamReader x;
  QString FSource;
};

void WriteObject(QXmlStreamWriter& w, const TReportObject& o) {
  // A default object to compare with, so that unchanged values stay out of the file. FrameWidth is
  // left out when it equals this default, and the reader then supplies 0.2; the two have to agree
  // for the width to survive a round trip.
  const TReportObject d;
  for (const TObjectName& k : ObjectKinds)
    if (k.Kind == o.Kind) w.writeStartElement(QString::fromLatin1(k.Element));
  Attr(w, "name", o.Name);
  Attr(w, "left", num(o.Rect.left()));
  Attr(w, "top", num(o.Rect.top()));
  Attr(w, "width", num(o.Rect.width()));
  Attr(w, "height", num(o.Rect.height()));
  // Font, alignment, wrapping and format are stored for text objects only; for other kinds they
  // read back as defaults.
  if (o.Kind == TObjectKind::Text) {
    Attr(w, "font", o.Font.Family);
    Attr(w, "size", num(o.Font.Size));
    if (o.Font.Bold) Attr(w, "bold", u"true");
    if (o.Font.Italic) Attr(w, "italic", u"true");
    if (o.Font.Underline) Attr(w, "underline", u"true");
    if (o.HAlign != THAlign::Left) Attr(w, "align", o.HAlign == THAlign::Center ? u"center" : u"right");
    if (o.VAlign != TVAlign::Top) Attr(w, "valign", o.VAlign == TVAlign::Center ? u"center" : u"bottom");
    if (!o.WordWrap) Attr(w, "wrap", u"false");
    if (o.Stretch) Attr(w, "stretch", u"true");
    if (!o.Format.isEmpty()) Attr(w, "format", o.Format);
  } else if (o.Kind == TObjectKind::Barcode) {
    Attr(w, "symbology", o.Symbology);
  }
  if (o.Frame) Attr(w, "frame", frameText(o.Frame));
  if (o.FrameWidth != d.FrameWidth) Attr(w, "frameWidth", num(o.FrameWidth));
  // HexArgb keeps the alpha channel, which the plain name() form would drop.
  if (o.Color != d.Color) Attr(w, "color", o.Color.name(QColor::HexArgb));
  if (o.FillColor.isValid()) Attr(w, "fill", o.FillColor.name(QColor::HexArgb));
  if (o.Kind == TObjectKind::Picture) {
    if (!o.Picture.isNull()) {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      o.Picture.save(&buffer, "PNG");
      w.writeCharacters(QString::fromLatin1(png.toBase64()));
    }
  } else if (!o.Lines.isEmpty()) {
    w.writeCharacters(o.Lines.join(u'\n'));
  }
  w.writeEndElement();
}

}  // namespace

QString BandKindName(TBandKind kind) {
  for (const TKindName& k : BandKinds)
    if (k.Kind == kind) return QString::fromLatin1(k.Name);
  return {};
}

QString BandKindCaption(TBandKind kind) {
  for (const TKindName& k : BandKinds)
    if (k.Kind == kind) return QString::fromUtf16(k.Caption);
  return {};
}

QString ObjectKindCaption(TObjectKind kind) {
  for (const TObjectName& k : ObjectKinds)
    if (k.Kind == kind) return QString::fromUtf16(k.Caption);
  return {};
}

TReportObject* TReportTemplate::FindObject(const QString& name) {
  // as_const selects the const overload; without it this would call itself without end. Casting
  // the const away is legal because this object isn't const.
  return const_cast<TReportObject*>(std::as_const(*this).FindObject(name));
}

// Answers the first match in page, band and object order, ignoring case; an empty name matches the
// first unnamed object. The pointer leads into the template's own containers, so don't keep it
// across changes to them or a FromXml.
const TReportObject* TReportTemplate::FindObject(const QString& name) const {
  for (const TReportPage& p : Pages)
    for (const TReportBand& b : p.Bands)
      for (const TReportObject& o : b.Objects)
        if (o.Name.compare(name, Qt::CaseInsensitive) == 0) return &o;
  return nullptr;
}

TReportBand* TReportTemplate::FindBand(const QString& name) {
  for (TReportPage& p : Pages)
    for (TReportBand& b : p.Bands)
      if (b.Name.compare(name, Qt::CaseInsensitive) == 0) return &b;
  return nullptr;
}

TReportDataSetDef* TReportTemplate::FindDataSet(const QString& name) {
  for (TReportDataSetDef& d : DataSets)
    if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

TReportVariableDef* TReportTemplate::FindVariable(const QString& name) {
  for (TReportVariableDef& v : Variables)
    if (v.Name.compare(name, Qt::CaseInsensitive) == 0) return &v;
  return nullptr;
}

// Tries prefix1, prefix2 and so on until no band or object on the pages has the name, ignoring
// case. With "Text1" and "text3" in use, the prefix "Text" gives "Text2", so gaps are filled
// first. Data sets and variables aren't considered.
QString TReportTemplate::UniqueName(const QString& prefix) const {
  for (int n = 1;; ++n) {
    const QString name = prefix + QString::number(n);
    bool used = false;
    for (const TReportPage& p : Pages)
      for (const TReportBand& b : p.Bands) {
        if (b.Name.compare(name, Qt::CaseInsensitive) == 0) used = true;
        for (const TReportObject& o : b.Objects)
          if (o.Name.compare(name, Qt::CaseInsensitive) == 0) used = true;
      }
    if (!used) return name;
  }
}

// The reader builds a separate template that is assigned at the end, so when Read throws, this
// template keeps its old content. sourceName only appears in error messages.
void TReportTemplate::FromXml(const QByteArray& xml, const QString& sourceName) {
  TReader reader(xml, sourceName);
  *this = reader.Read();
}

QByteArray TReportTemplate::ToXml() const {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(1);
  w.writeStartDocument();
  w.writeStartElement(kRoot);
  Attr(w, "version", QString::number(kFormatVersion));
  Attr(w, "title", Title);
  w.writeStartElement(QStringLiteral("Print"));
  Attr(w, "copies", QString::number(Copies));
  Attr(w, "collate", Collate ? u"true" : u"false");
  w.writeEndElement();
  if (!DataSets.empty()) {
    w.writeStartElement(QStringLiteral("DataSets"));
    for (const TReportDataSetDef& d : DataSets) {
      w.writeStartElement(QStringLiteral("DataSet"));
      Attr(w, "name", d.Name);
      // The field lists are written only along with a master; without one they aren't stored.
      if (!d.Master.isEmpty()) {
        Attr(w, "master", d.Master);
        Attr(w, "masterFields", d.MasterFields);
        Attr(w, "detailFields", d.DetailFields);
      }
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  if (!Variables.empty()) {
    w.writeStartElement(QStringLiteral("Variables"));
    for (const TReportVariableDef& v : Variables) {
      w.writeStartElement(QStringLiteral("Variable"));
      Attr(w, "name", v.Name);
      Attr(w, "value", v.Value);
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  for (const TReportPage& p : Pages) {
    w.writeStartElement(QStringLiteral("Page"));
    Attr(w, "width", num(p.Width));
    Attr(w, "height", num(p.Height));
    Attr(w, "orientation", p.Landscape ? u"landscape" : u"portrait");
    Attr(w, "left", num(p.MarginLeft));
    Attr(w, "top", num(p.MarginTop));
    Attr(w, "right", num(p.MarginRight));
    Attr(w, "bottom", num(p.MarginBottom));
    for (const TReportBand& b : p.Bands) {
      w.writeStartElement(QStringLiteral("Band"));
      Attr(w, "kind", BandKindName(b.Kind));
      Attr(w, "name", b.Name);
      Attr(w, "height", num(b.Height));
      if (!b.DataSet.isEmpty()) Attr(w, "dataset", b.DataSet);
      if (!b.Condition.isEmpty()) Attr(w, "condition", b.Condition);
      if (b.StartNewPage) Attr(w, "newPage", u"true");
      for (const TReportObject& o : b.Objects) WriteObject(w, o);
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

void TReportTemplate::LoadFromFile(const QString& path) {
  QFile f(path);
  if (!f.exists()) throw EReportError(QStringLiteral(u"找不到报表模板“%1”。").arg(path));
  if (!f.open(QIODevice::ReadOnly))
    throw EReportError(QStringLiteral(u"无法打开报表模板“%1”：%2").arg(path, f.errorString()));
  FromXml(f.readAll(), path);
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed open or
// write leaves an existing template as it was. The conditions short-circuit, so commit isn't
// reached after such a failure.
void TReportTemplate::SaveToFile(const QString& path) const {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(ToXml()) < 0 || !f.commit())
    throw EReportError(QStringLiteral(u"无法保存报表模板“%1”：%2").arg(path, f.errorString()));
}
