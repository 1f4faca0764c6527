/*
 * Reads and edits ini text as a list of lines with an index of sections and keys built over it.
 * Reads go through Load, which hands out a shared, read-only parsed document from a process-wide
 * cache checked against the file's stamp. Writes go through Modify: under a lock for the path it
 * parses the file anew, lets a callback edit the lines, and saves only when the callback reports a
 * change. Lookups use case-folded names, and the first of several equal names wins. Edits change
 * lines, so the index must be rebuilt with Reindex before the next lookup.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/gbk.h"

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

// Text of blanks alone gives an empty string, since b stops at e and the second loop then has
// nothing to do.
QString Trim(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.mid(b, e - b).toString();
}

// The index keys are folded names, so each lookup in them must fold its name the same way.
QString Fold(const QString& name) { return name.toCaseFolded(); }

// A value enclosed in a pair of quotes reads without them.
QString Unquote(const QString& value) {
  // A lone quote character is its own front and back, so the size check keeps it as it is; a pair
  // with nothing between gives an empty string.
  if (value.size() >= 2) {
    const QChar q = value.front();
    if ((q == u'"' || q == u'\'') && value.back() == q) return value.mid(1, value.size() - 2);
  }
  return value;
}

// Names and values stay on their one line.
QString OneLine(QString text) {
  // Each break character becomes one blank, so a CRLF pair turns into two.
  for (QChar& c : text)
    if (c == u'\r' || c == u'\n') c = u' ';
  return text;
}

// Expects trimmed text: a leading blank would hide the comment sign.
bool IsComment(const QString& trimmed) { return trimmed.startsWith(u';') || trimmed.startsWith(u'#'); }

// One "name=value" line inside a section; line is its position in TIniDoc::lines and goes stale as
// soon as lines are inserted or removed before it.
struct TIniKey {
  QString name;
  QString value;  // trimmed, quotes kept
  int line;
};

// A header line and what follows it up to the next header. Repeated keys all stay in keys, while
// index leads to the first of them.
struct TIniSection {
  QString name;
  int header;
  int end;  // one past the section's last line
  std::vector<TIniKey> keys;
  QHash<QString, int> index;  // folded name -> first key of that name
};

// lines and raw run in parallel and must keep the same length; sections and index are derived from
// lines by Reindex. A new document is an empty file in GBK with CRLF line ends.
struct TIniDoc {
  bool bom = false;
  bool crlf = true;
  QStringList lines;
  // Each line's bytes as read, written back as they were unless the line
  // was edited (none then), so that a write leaves the bytes of other lines
  // alone, text that is not valid GBK or UTF-8 included.
  std::vector<std::optional<QByteArray>> raw;
  std::vector<TIniSection> sections;
  QHash<QString, int> index;  // folded name -> first section of that name

  // The pointer leads into sections, so it is good only until the next Reindex.
  const TIniSection* Find(const QString& section) const {
    const auto it = index.constFind(Fold(section));
    return it == index.constEnd() ? nullptr : &sections[*it];
  }
  // Looks only in the first section of that name; a key that stands just in a later section of the
  // same name is not found.
  const TIniKey* FindKey(const QString& section, const QString& ident) const {
    const TIniSection* s = Find(section);
    if (!s) return nullptr;
    const auto it = s->index.constFind(Fold(ident));
    return it == s->index.constEnd() ? nullptr : &s->keys[*it];
  }

  // Dropping the raw bytes makes Serialize encode the new text; with them kept, the old line would
  // be written again.
  void SetLine(int i, const QString& text) {
    lines[i] = text;
    raw[size_t(i)].reset();
  }
  void InsertLine(int i, const QString& text) {
    lines.insert(i, text);
    raw.insert(raw.begin() + i, std::nullopt);
  }
  void RemoveLines(int i, int n) {
    lines.remove(i, n);
    raw.erase(raw.begin() + i, raw.begin() + i + n);
  }

  // Rebuilds everything derived from lines. Sections are entered into the index from last to first
  // because insert replaces an earlier entry: with sections 0 and 3 of one name, 3 goes in first
  // and 0 then takes its place.
  void Reindex() {
    sections.clear();
    index.clear();
    for (int i = 0; i < lines.size(); ++i) {
      const QString t = Trim(lines[i]);
      if (t.startsWith(u'[')) {
        // Each section starts with its end at the end of the file; the next header moves it back
        // to its own line.
        if (!sections.empty()) sections.back().end = i;
        const qsizetype close = t.indexOf(u']');
        // For "[Main] x" the bracket is found at 5, so mid(1, 4) gives "Main". Without a closing
        // bracket the rest of the line is the name.
        TIniSection s{Trim(close < 0 ? QStringView(t).mid(1) : QStringView(t).mid(1, close - 1)),
                      i,
                      int(lines.size()),
                      {},
                      {}};
        sections.push_back(std::move(s));
        continue;
      }
      // Text before the first header belongs to no section and cannot be looked up, but it stays
      // in lines and is written back.
      if (sections.empty() || t.isEmpty() || IsComment(t)) continue;
      const qsizetype eq = t.indexOf(u'=');
      // A line without "=" or with nothing before it is no key; it too survives only as a line.
      if (eq <= 0) continue;
      TIniKey k{Trim(QStringView(t).left(eq)), Trim(QStringView(t).mid(eq + 1)), i};
      if (k.name.isEmpty()) continue;
      TIniSection& s = sections.back();
      const QString folded = Fold(k.name);
      if (!s.index.contains(folded)) s.index.insert(folded, int(s.keys.size()));
      s.keys.push_back(std::move(k));
    }
    // The first section of a name is the one that counts.
    for (int i = int(sections.size()) - 1; i >= 0; --i) index.insert(Fold(sections[i].name), i);
  }
};

const QByteArray kBom("\xEF\xBB\xBF");

TIniDoc Parse(const QByteArray& bytes) {
  TIniDoc doc;
  doc.bom = bytes.startsWith(kBom);
  // One CRLF anywhere selects CRLF for the whole file on writing; plain line feeds are kept only
  // when no CRLF occurs. A file without a line break counts as CRLF.
  doc.crlf = bytes.contains("\r\n") || !bytes.contains('\n');
  // Lines are cut in the bytes: neither encoding has a '\n' inside a character.
  const QByteArray body = doc.bom ? bytes.mid(3) : bytes;
  if (!body.isEmpty()) {
    QList<QByteArray> pieces = body.split('\n');
    // A final line break leaves an empty last piece that is no line: "a\n" splits into "a" and "".
    // Serialize ends every line with a break, so keeping it would add an empty line at each write.
    if (pieces.back().isEmpty()) pieces.removeLast();
    for (QByteArray& l : pieces) {
      if (l.endsWith('\r')) l.chop(1);
      doc.lines << (doc.bom ? QString::fromUtf8(l) : Gbk::decode(l));
      // The move empties l, so it has to come after the decoding.
      doc.raw.emplace_back(std::move(l));
    }
  }
  doc.Reindex();
  return doc;
}

// Untouched lines go out as their stored bytes, edited ones in the document's encoding. The last
// line gets a line end as well, even if the file had none there.
QByteArray Serialize(const TIniDoc& doc) {
  const QByteArray eol = doc.crlf ? QByteArray("\r\n") : QByteArray("\n");
  QByteArray out = doc.bom ? kBom : QByteArray();
  for (int i = 0; i < doc.lines.size(); ++i) {
    const std::optional<QByteArray>& raw = doc.raw[size_t(i)];
    out += raw ? *raw : doc.bom ? doc.lines[i].toUtf8() : Gbk::encode(doc.lines[i]);
    out += eol;
  }
  return out;
}

// --- file names that match without regard to letter case ---

bool Exists(const QString& path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// The existing file that path names in any letter case, found component by
// component; *found false gives the best path to create.
QString Resolve(const QString& path, bool* found) {
  *found = true;
  // An exact match wins, and the folders are listed only when there is none.
  if (Exists(path)) return path;
  // Every part is joined with a leading slash, so the path has to be absolute; FPath is.
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  QString cur;
  for (int i = 0; i < parts.size(); ++i) {
    const QString exact = cur + u'/' + parts[i];
    if (Exists(exact)) {
      cur = exact;
      continue;
    }
    QString match;
    // When several entries differ only in letter case, the first one listed is taken.
    const QStringList entries =
        QDir(cur.isEmpty() ? QStringLiteral("/") : cur)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
      if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
        match = e;
        break;
      }
    if (match.isEmpty()) {
      *found = false;
      // The parts found so far keep their spelling on disk and the rest is added as given: with a
      // folder /data/Ini, "/data/ini/new.ini" gives "/data/Ini/new.ini".
      for (int j = i; j < parts.size(); ++j) cur += u'/' + parts[j];
      return cur;
    }
    cur += u'/' + match;
  }
  return cur;
}

// --- reading, with a cache that a change on disk invalidates at once ---

struct TStamp {
  // Device and inode tell a file replaced by a rename from the old one, even when size and times
  // agree.
  dev_t dev;
  ino_t ino;
  off_t size;
  timespec mtime;
  // Also moves when a program edits the file and then sets mtime back.
  timespec ctime;
  bool operator==(const TStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

TStamp StampOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

// Serves two kinds of entries: under a file's path its bytes and parsed document, and under
// kResolved plus a path the result of a name search, with no document and the folder's stamp.
struct TCacheEntry {
  TStamp stamp;
  // A file changed within the file system's time resolution of its reading
  // may change again without a new time stamp; such an entry is checked
  // against the bytes on disk.
  bool trusted;
  QByteArray bytes;
  std::shared_ptr<const TIniDoc> doc;
  // Entries of a file name in another letter case (stamp of its folder):
  // the file that it names, empty when none.
  QString resolved;
};

constexpr int kCacheSize = 128;
constexpr time_t kRacySeconds = 2;

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
QHash<QString, TCacheEntry>& Cache() {
  static QHash<QString, TCacheEntry> c;
  return c;
}

// Both times must lie more than kRacySeconds before the reading. With a stamp of second 100, a
// reading in second 102 is not trusted (102 < 102 fails), one in second 103 is.
bool Trusted(const TStamp& stamp, const timespec& readAt) {
  return stamp.mtime.tv_sec + kRacySeconds < readAt.tv_sec &&
         stamp.ctime.tv_sec + kRacySeconds < readAt.tv_sec;
}

std::atomic<int> gClockOffset{0};

timespec Now() {
  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  now.tv_sec += gClockOffset.load();
  return now;
}

// A full cache is emptied as a whole when a new key arrives. Documents in use outlive this, as
// their readers hold a shared pointer.
void Remember(const QString& key, const TStamp& stamp, const timespec& readAt, QByteArray bytes,
              std::shared_ptr<const TIniDoc> doc, const QString& resolved = QString()) {
  std::lock_guard<std::mutex> lock(CacheMutex());
  auto& cache = Cache();
  if (cache.size() >= kCacheSize && !cache.contains(key)) cache.clear();
  cache.insert(key, TCacheEntry{stamp, Trusted(stamp, readAt), std::move(bytes), std::move(doc), resolved});
}

// Returns a copy made under the lock, because another thread may replace or clear the entry right
// afterwards.
std::optional<TCacheEntry> Cached(const QString& key) {
  std::lock_guard<std::mutex> lock(CacheMutex());
  const auto it = Cache().constFind(key);
  if (it == Cache().constEnd()) return std::nullopt;
  return *it;
}

enum class TReadResult { Ok, Missing, Failed };

// Reads the file as it is now; *stamp belongs to the bytes read.
TReadResult ReadFile(const QString& real, QByteArray* bytes, TStamp* stamp) {
  const int fd = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_CLOEXEC);
  // A folder missing on the way counts as a missing file; other errors are failures, which Modify
  // must not take for an empty file.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? TReadResult::Missing : TReadResult::Failed;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return TReadResult::Failed;
  }
  bytes->resize(qsizetype(st.st_size));
  qsizetype got = 0;
  for (;;) {
    // Room is also needed to see the end, which only a read of 0 bytes tells: for 100 bytes the
    // first read fills the buffer, it grows to 4196, the next read returns 0 and the final resize
    // cuts it back to 100.
    if (got == bytes->size()) bytes->resize(got + 4096);  // grew meanwhile
    const ssize_t n = ::read(fd, bytes->data() + got, size_t(bytes->size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return TReadResult::Failed;
    }
    if (n == 0) break;
    got += n;
  }
  bytes->resize(got);
  // Taken after the last read, so the stamp covers a change of the file that came while it was
  // being read.
  if (::fstat(fd, &st) == 0) *stamp = StampOf(st);
  ::close(fd);
  return TReadResult::Ok;
}

// File entries are keyed by absolute paths, which start with a slash, so this prefix keeps the two
// kinds of keys apart.
const QString kResolved = QStringLiteral("resolved:");

// The file's content, or nullptr for a missing or unreadable file.
std::shared_ptr<const TIniDoc> Load(const QString& path) {
  QString real = path;
  struct stat st;
  if (::stat(QFile::encodeName(real).constData(), &st) != 0) {
    // Which file a name in another letter case means stays known while its
    // folder is unchanged.
    struct stat dirSt;
    const bool dirKnown = ::stat(QFile::encodeName(QFileInfo(path).path()).constData(), &dirSt) == 0;
    const auto hit = dirKnown ? Cached(kResolved + path) : std::nullopt;
    // Creating, removing or renaming an entry changes the folder's times, which ends the validity
    // of the remembered name. An empty resolved is a remembered miss and spares searching again
    // for a file that is not there.
    if (hit && hit->trusted && hit->stamp == StampOf(dirSt)) {
      real = hit->resolved;
    } else {
      // The clock is read before the search; taken afterwards, a slow search could make a fresh
      // stamp look old enough to trust.
      const timespec now = Now();
      bool found;
      real = Resolve(path, &found);
      if (!found) real.clear();
      if (dirKnown) Remember(kResolved + path, StampOf(dirSt), now, {}, nullptr, real);
    }
    // The stat is repeated because st still lacks the data of the resolved file, which may also
    // have gone since the name was remembered.
    if (real.isEmpty() || ::stat(QFile::encodeName(real).constData(), &st) != 0) return nullptr;
  }
  const std::optional<TCacheEntry> hit = Cached(real);
  // The usual way out: one stat and no reading.
  if (hit && hit->trusted && hit->stamp == StampOf(st)) return hit->doc;
  // Taken before the file is read, for the same reason as above. An entry not trusted yet is read
  // again on each Load until its stamp is old enough.
  const timespec now = Now();
  QByteArray bytes;
  TStamp stamp{};
  if (ReadFile(real, &bytes, &stamp) != TReadResult::Ok) return nullptr;
  // Unchanged bytes need no new parse.
  std::shared_ptr<const TIniDoc> doc =
      hit && hit->doc && hit->bytes == bytes ? hit->doc : std::make_shared<const TIniDoc>(Parse(bytes));
  Remember(real, stamp, now, std::move(bytes), doc);
  return doc;
}

// --- writing ---

std::shared_ptr<std::mutex> LockFor(const QString& path) {
  static std::mutex mapMutex;
  static QHash<QString, std::shared_ptr<std::mutex>> locks;
  std::lock_guard<std::mutex> lock(mapMutex);
  auto& m = locks[Fold(path)];
  if (!m) m = std::make_shared<std::mutex>();
  return m;
}

// Ends in an exception for the caller of the write; Modify also uses it when the existing file
// cannot be read.
[[noreturn]] void WriteError(const QString& path) {
  throw std::runtime_error(
      QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path)).toStdString());
}

// Reads the file afresh, lets change edit it and, when it did, replaces the
// file through a temporary one (written to disk before the rename, so that
// a crash leaves either file whole).
void Modify(const QString& path, const std::function<bool(TIniDoc&)>& change) {
  const auto fileLock = LockFor(path);
  std::lock_guard<std::mutex> lock(*fileLock);
  bool found;
  // Done inside the lock, so that a second writer finds the file the first one has just created
  // instead of choosing a path of its own.
  const QString real = Resolve(path, &found);
  TIniDoc doc;
  if (found) {
    QByteArray bytes;
    TStamp stamp{};
    const TReadResult r = ReadFile(real, &bytes, &stamp);
    // Going on with an empty document here would replace the whole file by the one new value.
    if (r == TReadResult::Failed) WriteError(real);
    // A file that vanished after Resolve leaves doc empty and is created anew.
    if (r == TReadResult::Ok) doc = Parse(bytes);
  }
  // Nothing changed means no write, so the file and its time stamps stay as they are.
  if (!change(doc)) return;
  const QByteArray bytes = Serialize(doc);
  QSaveFile out(real);
  // Without a successful commit QSaveFile leaves the target file untouched.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) WriteError(real);
  struct stat st;
  // The stamp is fresh, so this entry is normally not trusted yet; the next Load reads the bytes,
  // finds them equal and reuses the document without parsing.
  const timespec now = Now();
  if (::stat(QFile::encodeName(real).constData(), &st) == 0)
    // What the file holds now: a character the encoding lacks reads as written.
    Remember(real, StampOf(st), now, bytes, std::make_shared<const TIniDoc>(Parse(bytes)));
}

}  // namespace

// Only works out the path and touches no file. A relative name is fixed to the working directory
// of this moment.
TIniFile::TIniFile(const QString& fileName)
    : FFileName(fileName),
      // The original's paths may use backslashes ("GridIni\\LDTMain.ini").
      FPath(QDir::cleanPath(QFileInfo(QString(fileName).replace(u'\\', u'/')).absoluteFilePath())) {}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
  // doc has to stay alive while k is used, since k points into it.
  const auto doc = Load(FPath);
  const TIniKey* k = doc ? doc->FindKey(section, ident) : nullptr;
  return k ? Unquote(k->value) : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int def) const {
  int v;
  // The empty default does not parse as a number, so a missing key and an empty value both give
  // def.
  return ParseInteger(ReadString(section, ident, QString()), &v) ? v : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
  // Text that is no integer, such as "true", gives def as well.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& ident, double def) const {
  const QString text = Trim(ReadString(section, ident, QString()));
  if (text.isEmpty()) return def;
  bool ok = false;
  const double v = text.toDouble(&ok);
  // Infinities and NaN are refused, so the "INF" and "NAN" that FloatToText writes read back as
  // def.
  return ok && std::isfinite(v) ? v : def;
}

namespace {

// One WriteString on the document; false when it holds the value already.
bool WriteValue(TIniDoc& doc, const QString& section, const QString& ident, const QString& value) {
  // Cleaned the way Reindex reads names, so that the lookup finds what an earlier write stored; a
  // line break left in would split the entry in two.
  const QString sec = Trim(OneLine(section)), key = Trim(OneLine(ident)), val = OneLine(value);
  const TIniSection* s = doc.Find(sec);
  if (!s) {
    doc.InsertLine(int(doc.lines.size()), QLatin1Char('[') + sec + QLatin1Char(']'));
    doc.InsertLine(int(doc.lines.size()), key + QLatin1Char('=') + val);
  } else if (const TIniKey* k = doc.FindKey(sec, key)) {
    // The key keeps its spelling from the file. The whole line is compared, so "Width = 5" written
    // with 5 becomes "Width=5" and counts as a change.
    const QString line = k->name + QLatin1Char('=') + val;
    if (doc.lines[k->line] == line) return false;
    doc.SetLine(k->line, line);
  } else {
    // After the section's last key or other content line, before the
    // blank and comment lines that lead to the next section.
    int at = s->header + 1;
    for (int i = s->end - 1; i > s->header; --i) {
      const QString t = Trim(doc.lines[i]);
      if (!t.isEmpty() && !IsComment(t)) {
        at = i + 1;
        break;
      }
    }
    doc.InsertLine(at, key + QLatin1Char('=') + val);
  }
  // Line numbers and pointers into sections are out of date after the edit; the next write of a
  // batch looks names up again.
  doc.Reindex();
  return true;
}

QString BoolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  Modify(FPath, [&](TIniDoc& doc) { return WriteValue(doc, section, ident, value); });
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, BoolText(value));
}

void TIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
  WriteString(section, ident, FloatToText(value));
}

TIniWriteBatch::TIniWriteBatch(const QString& fileName) : FFile(fileName) {}

void TIniWriteBatch::WriteString(const QString& section, const QString& ident, const QString& value) {
  FValues.push_back({section, ident, value});
}

void TIniWriteBatch::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

void TIniWriteBatch::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, BoolText(value));
}

void TIniWriteBatch::WriteFloat(const QString& section, const QString& ident, double value) {
  WriteString(section, ident, TIniFile::FloatToText(value));
}

void TIniWriteBatch::Commit() {
  if (FValues.empty()) return;
  Modify(FFile.FPath, [&](TIniDoc& doc) {
    bool changed = false;
    // WriteValue stands first in the "||" on purpose: with changed in front, the writes after the
    // first change would be skipped.
    for (const TValue& v : FValues) changed = WriteValue(doc, v.section, v.ident, v.value) || changed;
    return changed;
  });
  // Reached only when Modify did not throw, so after a failure the values are still there for
  // another Commit.
  FValues.clear();
}

bool TIniFile::SectionExists(const QString& section) const {
  const auto doc = Load(FPath);
  const TIniSection* s = doc ? doc->Find(section) : nullptr;
  return s && !s->keys.empty();
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
  const auto doc = Load(FPath);
  return doc && doc->FindKey(section, ident);
}

// Lists names in file order, a repeated one once with its first spelling. Sections without keys
// are listed too, although SectionExists denies them.
QStringList TIniFile::ReadSections() const {
  QStringList out;
  const auto doc = Load(FPath);
  if (!doc) return out;
  for (int i = 0; i < int(doc->sections.size()); ++i)
    if (doc->index.value(Fold(doc->sections[i].name)) == i) out << doc->sections[i].name;
  return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList out;
  const auto doc = Load(FPath);
  const TIniSection* s = doc ? doc->Find(section) : nullptr;
  if (!s) return out;
  for (int i = 0; i < int(s->keys.size()); ++i)
    if (s->index.value(Fold(s->keys[i].name)) == i) out << s->keys[i].name;
  return out;
}

// Quotes around values are removed here as in ReadString, so the lines may differ from those in
// the file.
QStringList TIniFile::ReadSectionValues(const QString& section) const {
  QStringList out;
  const auto doc = Load(FPath);
  const TIniSection* s = doc ? doc->Find(section) : nullptr;
  if (!s) return out;
  for (int i = 0; i < int(s->keys.size()); ++i)
    if (s->index.value(Fold(s->keys[i].name)) == i)
      out << s->keys[i].name + QLatin1Char('=') + Unquote(s->keys[i].value);
  return out;
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
  Modify(FPath, [&](TIniDoc& doc) {
    const TIniSection* s = doc.Find(section);
    if (!s) return false;
    const QString folded = Fold(ident);
    // Every line of that name goes: if only the first did, the next duplicate would become the
    // key's value.
    std::vector<int> doomed;
    for (const TIniKey& k : s->keys)
      if (Fold(k.name) == folded) doomed.push_back(k.line);
    if (doomed.empty()) return false;
    // From the bottom up, as a removal shifts the lines below it but not the numbers still to
    // come.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) doc.RemoveLines(*it, 1);
    doc.Reindex();
    return true;
  });
}

void TIniFile::EraseSection(const QString& section) {
  Modify(FPath, [&](TIniDoc& doc) {
    const QString folded = Fold(section);
    bool changed = false;
    // Erases all sections of the name, last first, so that the line numbers of the earlier ones
    // stay right without a Reindex in between.
    for (int i = int(doc.sections.size()) - 1; i >= 0; --i) {
      const TIniSection& s = doc.sections[i];
      if (Fold(s.name) != folded) continue;
      // The range runs to the next header, so comments and blank lines just above that header go
      // too.
      doc.RemoveLines(s.header, s.end - s.header);
      changed = true;
    }
    if (changed) doc.Reindex();
    return changed;
  });
}

void TIniFile::SetCacheClockOffsetForTest(int seconds) { gClockOffset.store(seconds); }

// Accepts leading blanks, one sign and a hex prefix, in this order: "-$10" gives -16. Trailing
// blanks make it fail, and *value is set only on success.
bool TIniFile::ParseInteger(const QString& text, int* value) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i] == u' ') ++i;
  bool neg = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) neg = text[i++] == u'-';
  bool hex = false;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // No digit follows: empty text, a sign alone or a bare prefix.
  if (i == n) return false;
  quint64 v = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    int d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      return false;
    // The range check after each digit keeps v within 32 bits, so this step cannot overflow 64
    // bits however long the text is.
    v = v * (hex ? 16 : 10) + quint64(d);
    // Hex spans the full 32 bits (as the original's "$FFFFFFFF" = -1).
    if (v > (hex ? 0xFFFFFFFFull : (neg ? 0x80000000ull : 0x7FFFFFFFull))) return false;
  }
  // Negating as unsigned avoids signed overflow: "-2147483648" has u = 0x80000000, and 0 - u is
  // the same bits, the smallest int.
  const quint32 u = quint32(v);
  *value = int(neg ? 0u - u : u);
  return true;
}

QString TIniFile::FloatToText(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Catches negative zero as well, which is written without a sign.
  if (value == 0) return QStringLiteral("0");
  // Fifteen significant digits; fixed notation from 1E-5 up to fifteen
  // integer digits, otherwise "1.5E20" / "1E-7".
  const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±XX
  const qsizetype ePos = e.indexOf(u'e');
  QString digits = e.left(ePos).remove(u'.');
  // The exponent is taken after rounding to fifteen digits, so a value that rounds up to 1E15 is
  // written in that form.
  const int exp = e.mid(ePos + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
  QString out = value < 0 ? QStringLiteral("-") : QString();
  if (exp >= 15 || exp < -5) {
    out += digits.left(1);
    if (digits.size() > 1) out += u'.' + digits.mid(1);
    out += u'E' + QString::number(exp);
  } else if (exp >= 0) {
    // Whole numbers get their cut zeros back: 1500 has digits "15" and exp 3, so two zeros follow.
    // 1234.5 has "12345" and splits after four digits.
    if (digits.size() <= exp + 1) {
      out += digits + QString(exp + 1 - digits.size(), u'0');
    } else {
      out += digits.left(exp + 1) + u'.' + digits.mid(exp + 1);
    }
  } else {
    // 0.00012 has digits "12" and exp -4, so three zeros come between the point and the digits.
    out += QStringLiteral("0.") + QString(-exp - 1, u'0') + digits;
  }
  return out;
}
