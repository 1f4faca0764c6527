// siggen: turns server-method signature files into the workstation's proxy
// classes and the application server's signature table, so that both
// programs are made from one text and cannot drift apart.
//
// A signature file (.sig) holds, line by line:
//   # a comment
//   class TConsumeRule                       (proxy class: TConsumeRuleClient)
//   Save(aAllData: packet; out oErrorCount: int32; out oMessage: text; aIsSaveReceiveData: bool)
//   UpdateState(aAutoID: text; aState: text; out oMessage: text): bool
//   GetServerDateTime(): datetime
//   served by TConsumeCheckoutRule           (the methods below it, to the next
//                                             such line or class: of that C++ class)
// Kinds: text, int32 (integer), bool (Boolean), money (currency), datetime
// (date-time), double (real), packet, dataset, stringlist (string list).
// Modes: none (input), out, var. Backticks are ignored; the colon between a
// parameter's name and kind may be left out.
//
// Usage: siggen --client <input.sig> <out.h> <out.cpp>
//        siggen --table <input.sig> <out_sig.cpp>
//        siggen --server <input.sig> <include path of out.h> <out.h> <out_register.inc>
//        siggen --check <input.sig>...   (every output made and dropped)
//
// The server side is a header declaring, per class, srv::<class> with one
// member function per method, and a registration unit that adds every
// method some rule defines to the server's registry. A rule is written as
// the out-of-class definition of that member; a method nobody defines is
// left out of the registry (its reference is weak and resolves to null).
// The methods after a "served by" line are members of that other generated
// class, for a rule folder of its own; they are served, called and checked
// under the class's name as the others are.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// One parameter as parse() leaves it: all three fields are filled, and a dataset or stringlist
// comes only with mode "var". The generators rely on this and do not check it again.
struct Param {
  QString name;
  QString kind;  // canonical kind
  QString mode;  // "in", "out", "var"
};

// A method belongs to two names at once: the enclosing Class::server, under which it is called and
// listed, and rule, the C++ class that implements it. The two differ only below a "served by"
// line.
struct Method {
  QString name;
  QString rule;  // the generated C++ class that serves it
  QList<Param> params;
  QString result;  // canonical kind or empty
  int line = 0;
};

// rules starts with server itself and grows by one name per "served by" line, so it is not empty
// and its last entry is the class that takes the next method read.
struct Class {
  QString server;  // server rule class name
  QStringList rules;  // the generated C++ classes serving it: server, then each "served by"
  QList<Method> methods;
};

[[noreturn]] void fail(const QString& file, int line, const QString& what) {
  std::fprintf(stderr, "%s:%d: error: %s\n", qPrintable(file), line, qPrintable(what));
  std::exit(1);
}

// Folds the spellings of a kind into one key: "Date-Time" and "date time" both become "datetime",
// and "Integer" becomes "int32". An unknown kind gives an empty string, which the callers must
// test for and report. A new kind needs an entry here and in cppType(), resultType() or
// valueType(), and kindEnum().
QString canonicalKind(QString k) {
  k = k.trimmed().toLower();
  k.remove(QLatin1Char(' '));
  k.remove(QLatin1Char('-'));
  static const QHash<QString, QString> map = {
      {"text", "text"},         {"int32", "int32"},       {"integer", "int32"},   {"bool", "bool"},
      {"boolean", "bool"},      {"money", "money"},       {"currency", "money"},  {"datetime", "datetime"},
      {"double", "double"},     {"real", "double"},       {"packet", "packet"},   {"dataset", "dataset"},
      {"stringlist", "stringlist"}};
  return map.value(k);
}

// The names end up as C++ identifiers in the generated text, so class and parameter names are held
// to ASCII letters, digits and underscores, with no leading digit. Method names meet the same
// pattern inside methodRe.
bool isIdent(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(s).hasMatch();
}

// Reads the file in one pass, stopping at the first error, and returns the classes in file order
// with their methods in file order. The line being read belongs to the last class in the list and
// to the last name in its rules. Whatever comes back is valid for every generator, which therefore
// have no error paths of their own.
QList<Class> parse(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) fail(path, 0, QStringLiteral("cannot read the file"));
  QList<Class> classes;
  // Holds the names of "class" and "served by" lines alike, over the whole file, since
  // serverHeader() makes a class in namespace srv out of each.
  QSet<QString> classNames;
  // Names used in the current class. It is emptied at a "class" line but not at "served by",
  // because all those methods are still called under the one class name and must differ there.
  // This also rules out overloads, so the generated &srv::Class::Method has a single meaning.
  QSet<QString> methodNames;
  // Remembers where each "served by" line stood, for the check after the loop, when the line
  // number has moved on.
  QHash<QString, int> servedByLine;
  int lineNo = 0;
  // Captures the name, the text between the brackets and the optional result. For
  // "UpdateState(aState: text): bool" these are "UpdateState", "aState: text" and "bool"; without
  // a result the third capture is empty.
  static const QRegularExpression methodRe(
      QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\)\\s*(?::\\s*(.+))?$"));
  while (!f.atEnd()) {
    ++lineNo;
    QString line = QString::fromUtf8(f.readLine());
    line.remove(QLatin1Char('`'));
    // A '#' starts a comment wherever it stands, so a signature may carry one at its end. Cutting
    // comes before trimming, which then also drops the blanks left in front of it.
    const int hash = line.indexOf(QLatin1Char('#'));
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith(QStringLiteral("class "))) {
      const QString name = line.mid(6).trimmed();
      if (!isIdent(name)) fail(path, lineNo, QStringLiteral("malformed class name '%1'").arg(name));
      if (classNames.contains(name)) fail(path, lineNo, QStringLiteral("class %1 declared twice").arg(name));
      classNames.insert(name);
      // The class is its own first rule, so methods that come before any "served by" line are
      // served by the class itself.
      classes.append(Class{name, {name}, {}});
      methodNames.clear();
      continue;
    }
    if (line.startsWith(QStringLiteral("served by "))) {
      const QString name = line.mid(10).trimmed();
      if (classes.isEmpty()) fail(path, lineNo, QStringLiteral("'served by' before any 'class' line"));
      if (!isIdent(name)) fail(path, lineNo, QStringLiteral("malformed class name '%1'").arg(name));
      if (classNames.contains(name)) fail(path, lineNo, QStringLiteral("class %1 declared twice").arg(name));
      classNames.insert(name);
      // Only the rule changes here: no new Class is begun, and the methods that follow are still
      // appended to the current one.
      classes.last().rules.append(name);
      servedByLine.insert(name, lineNo);
      continue;
    }
    if (classes.isEmpty()) fail(path, lineNo, QStringLiteral("method before any 'class' line"));
    const auto m = methodRe.match(line);
    if (!m.hasMatch()) fail(path, lineNo, QStringLiteral("malformed signature '%1'").arg(line));
    Method method;
    method.name = m.captured(1);
    method.rule = classes.last().rules.last();
    method.line = lineNo;
    if (methodNames.contains(method.name))
      fail(path, lineNo, QStringLiteral("method %1.%2 declared twice").arg(classes.last().server, method.name));
    methodNames.insert(method.name);
    const QString result = m.captured(3).trimmed();
    // "none" and a dash may be written for a method without a result. They leave method.result
    // empty, which the generators turn into void.
    if (!result.isEmpty() && result != QStringLiteral("none") && result != QStringLiteral("—")) {
      method.result = canonicalKind(result);
      if (method.result.isEmpty()) fail(path, lineNo, QStringLiteral("unknown result kind '%1'").arg(result));
      // resultType() has no C++ type for the object kinds, so a result of one would be generated
      // with an empty type name.
      if (method.result == QStringLiteral("dataset") || method.result == QStringLiteral("stringlist"))
        fail(path, lineNo, QStringLiteral("an object kind cannot be a result"));
    }
    QString params = m.captured(2).trimmed();
    if (params == QStringLiteral("—")) params.clear();
    QSet<QString> paramNames;
    if (!params.isEmpty()) {
      // Semicolons separate the parameters, so one after the last parameter leaves an empty piece,
      // which fails below as a parameter without a kind.
      for (QString p : params.split(QLatin1Char(';'))) {
        p = p.trimmed();
        Param param;
        param.mode = QStringLiteral("in");
        // The mode must be taken off first: in "out oMessage text", which has no colon, the first
        // blank would otherwise split off "out" as the name.
        if (p.startsWith(QStringLiteral("out "))) {
          param.mode = QStringLiteral("out");
          p = p.mid(4).trimmed();
        } else if (p.startsWith(QStringLiteral("var "))) {
          param.mode = QStringLiteral("var");
          p = p.mid(4).trimmed();
        }
        QString name, kind;
        // With a colon the name is what stands before it; without one the first blank divides the
        // two, so "aFlag bool" reads as "aFlag: bool". Blanks inside the kind do no harm, as
        // canonicalKind() removes them.
        const int colon = p.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
          name = p.left(colon).trimmed();
          kind = p.mid(colon + 1);
        } else {
          const int sp = p.indexOf(QLatin1Char(' '));
          if (sp < 0) fail(path, lineNo, QStringLiteral("parameter '%1' has no kind").arg(p));
          name = p.left(sp).trimmed();
          kind = p.mid(sp + 1);
        }
        if (!isIdent(name)) fail(path, lineNo, QStringLiteral("malformed parameter name '%1'").arg(name));
        if (paramNames.contains(name)) fail(path, lineNo, QStringLiteral("parameter %1 named twice").arg(name));
        paramNames.insert(name);
        param.name = name;
        param.kind = canonicalKind(kind);
        if (param.kind.isEmpty()) fail(path, lineNo, QStringLiteral("unknown kind '%1'").arg(kind.trimmed()));
        // The object kinds travel as pointers the callee may replace. cppType() has no input form
        // for them, and the proxy sends them as well as fetching them, which is what "var" means.
        const bool object = param.kind == QStringLiteral("dataset") || param.kind == QStringLiteral("stringlist");
        if (object && param.mode != QStringLiteral("var"))
          fail(path, lineNo, QStringLiteral("object parameter %1 must be var").arg(name));
        method.params.append(param);
      }
    }
    classes.last().methods.append(method);
  }
  if (classes.isEmpty()) fail(path, lineNo, QStringLiteral("no class declared"));
  // A "served by" name without methods would only produce an empty class, so it is taken as an
  // error in the file. mid(1) leaves out the class's own name, which may stay without methods when
  // all of them are served by others.
  for (const Class& c : classes)
    for (const QString& rule : c.rules.mid(1))
      if (std::none_of(c.methods.begin(), c.methods.end(), [&](const Method& m) { return m.rule == rule; }))
        fail(path, servedByLine.value(rule), QStringLiteral("'served by %1' serves no method").arg(rule));
  return classes;
}

// Inputs become plain values or const references, while "out" and "var" share the non-const
// reference form. The objects are references to pointers, "TClientDataSet*&", so that a method can
// put another object in place of the one it was given.
QString cppType(const Param& p) {
  static const QHash<QString, QString> in = {
      {"text", "const QString&"}, {"int32", "int"},          {"bool", "bool"},
      {"money", "Currency"},      {"datetime", "TDateTime"}, {"double", "double"},
      {"packet", "const Variant&"}};
  static const QHash<QString, QString> ref = {
      {"text", "QString&"},      {"int32", "int&"},         {"bool", "bool&"},
      {"money", "Currency&"},    {"datetime", "TDateTime&"}, {"double", "double&"},
      {"packet", "Variant&"},    {"dataset", "TClientDataSet*&"}, {"stringlist", "QStringList*&"}};
  return p.mode == QStringLiteral("in") ? in.value(p.kind) : ref.value(p.kind);
}

// Maps an empty kind to void. The object kinds are missing here on purpose of the rule in parse();
// valueType() handles them before it calls this.
QString resultType(const QString& kind) {
  static const QHash<QString, QString> map = {{"text", "QString"},   {"int32", "int"},
                                              {"bool", "bool"},      {"money", "Currency"},
                                              {"datetime", "TDateTime"}, {"double", "double"},
                                              {"packet", "Variant"}};
  return kind.isEmpty() ? QStringLiteral("void") : map.value(kind);
}

// The rule header, the proxy header and the proxy source all take their parameter lists from here,
// which keeps declaration and definition alike. "aAllData: packet; out oErrorCount: int32" gives
// "const Variant& aAllData, int& oErrorCount".
QString signatureOf(const Method& m) {
  QStringList ps;
  for (const Param& p : m.params) ps << cppType(p) + QLatin1Char(' ') + p.name;
  return ps.join(QStringLiteral(", "));
}

// An empty kind, a method without a result, becomes TDBXKind::Unknown in the tables.
QString kindEnum(const QString& kind) {
  static const QHash<QString, QString> map = {
      {"text", "Text"},     {"int32", "Int32"},   {"bool", "Bool"},       {"money", "Money"},
      {"datetime", "DateTime"}, {"double", "Double"}, {"packet", "Packet"}, {"dataset", "DataSet"},
      {"stringlist", "StringList"}};
  return QStringLiteral("TDBXKind::") + (kind.isEmpty() ? QStringLiteral("Unknown") : map.value(kind));
}

void writeFile(const QString& path, const QString& text) {
  // Leave an unchanged file alone so that dependants are not rebuilt.
  QFile old(path);
  // Both the reading and the writing are done without text translation, so the comparison sees the
  // very line ends that would be written. A file that does not exist yet fails to open and goes on
  // to be written.
  if (old.open(QIODevice::ReadOnly) && QString::fromUtf8(old.readAll()) == text) return;
  // Releases the old file before the same path is opened for truncation.
  old.close();
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail(path, 0, QStringLiteral("cannot write the file"));
  f.write(text.toUtf8());
}


bool isObject(const Param& p) { return p.kind == QStringLiteral("dataset") || p.kind == QStringLiteral("stringlist"); }

// The C++ type a value of the kind is decoded into on the server.
QString valueType(const QString& kind) {
  // The object kinds give a bare pointer type here, whose trailing '*' serverRegistration() cuts
  // off again for its holder.
  if (kind == QStringLiteral("dataset")) return QStringLiteral("TClientDataSet*");
  if (kind == QStringLiteral("stringlist")) return QStringLiteral("QStringList*");
  return resultType(kind);
}

// Makes the file name fit for use inside C++ names: "consume-rule.v2.sig" gives "consume_rule_v2".
// It ends the names RegisterServerRules_... and SignatureFile_..., so signature files of one
// program need names that still differ after this replacement.
QString fileId(const QString& input) {
  return QFileInfo(input).completeBaseName().replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
}

// Writes one C++ class for each entry of rules, not for each Class, so a class with two "served
// by" lines gives three.
QString serverHeader(const QList<Class>& classes, const QString& source) {
  QString h;
  QTextStream hs(&h);
  hs << "// Made by siggen from " << source << "; edit that file, not this one.\n"
     << "// Each method is defined by its rule: bool srv::TClass::Method(...) { ... }.\n"
     << "#pragma once\n#include \"appserver/server_rule.h\"\n#include \"platform/currency.h\"\n"
     << "#include \"platform/date_time.h\"\n#include \"platform/variant.h\"\n\n"
     << "class TClientDataSet;\n\n"
     << "// The registration unit marks the methods weak (see rule_registry.h).\n"
     << "#ifndef WEXO_SERVER_METHOD\n#define WEXO_SERVER_METHOD\n#endif\n\nnamespace srv {\n\n";
  for (const Class& c : classes)
    for (const QString& rule : c.rules) {
      // The inherited constructors are what lets the registration unit build a rule from its
      // context alone. ServerClassName holds the name the methods are called under, also in a
      // "served by" class whose own name is different.
      hs << "class " << rule << " : public TServerRule {\n public:\n"
         << "  using TServerRule::TServerRule;\n"
         << "  static constexpr const char16_t* ServerClassName = u\"" << c.server << "\";\n\n";
      // Each method goes into the one class named by its rule; rule names are unique in the file,
      // so none is declared twice.
      for (const Method& m : c.methods)
        if (m.rule == rule)
          hs << "  WEXO_SERVER_METHOD " << resultType(m.result) << " " << m.name << "(" << signatureOf(m)
             << ");\n";
      hs << "};\n\n";
    }
  hs << "}  // namespace srv\n";
  return h;
}

// Produces three layers that refer to each other by name: a Call_ function per method that unpacks
// the values and runs the rule, a Params_ array per method that describes them, and one function
// that registers both. The order matters, as the last uses names from the first two.
QString serverRegistration(const QList<Class>& classes, const QString& source, const QString& header,
                           const QString& id) {
  QString cpp;
  QTextStream cs(&cpp);
  cs << "// Made by siggen from " << source << "; edit that file, not this one.\n"
     << "#include \"" << header << "\"\n#include \"appserver/rule_registry.h\"\n"
     << "#include \"signatures/method_signature.h\"\n\nnamespace {\n\n";
  for (const Class& c : classes) {
    for (const Method& m : c.methods) {
      // The vector v holds the parameters at their positions in the signature and the result, if
      // there is one, right after them. A method with neither does not touch v, hence the
      // maybe_unused.
      cs << "void Call_" << m.rule << "_" << m.name
         << "([[maybe_unused]] TRuleContext& ctx, [[maybe_unused]] std::vector<TDBXValue>& v) {\n";
      QStringList args;
      for (int i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        const QString t = valueType(p.kind);
        // An object is kept in a TObjectArg, whose template argument is the type without its
        // pointer star, and the rule gets the holder's pointer "now" by reference. If the rule
        // puts another object there, the write-back below sees the new one.
        if (isObject(p)) {
          cs << "  RuleBinding::TObjectArg<" << t.chopped(1) << "> a" << i << "(v[" << i << "]);\n";
          args << QStringLiteral("a%1.now").arg(i);
        } else {
          // Inputs are const locals. The others must stay modifiable, because the rule takes them
          // by non-const reference.
          cs << "  " << (p.mode == QStringLiteral("in") ? "const " : "") << t << " a" << i
             << " = RuleBinding::Kind<" << t << ">::Get(v[" << i << "]);\n";
          args << QStringLiteral("a%1").arg(i);
        }
      }
      cs << "  srv::" << m.rule << " rule(ctx);\n  ";
      // For a method with a result the call is wrapped in Put(...), and the extra closing bracket
      // below hangs on the same condition. UpdateState with three parameters and a bool gives
      // "RuleBinding::Kind<bool>::Put(v[3], rule.UpdateState(a0, a1, a2));".
      if (!m.result.isEmpty())
        cs << "RuleBinding::Kind<" << resultType(m.result) << ">::Put(v[" << m.params.size() << "], ";
      cs << "rule." << m.name << "(" << args.join(QStringLiteral(", ")) << ")" << (m.result.isEmpty() ? "" : ")")
         << ";\n";
      // Copies the "out" and "var" values back, which can only happen once the rule has run. args
      // has exactly one entry per parameter, so the same index serves both lists.
      for (int i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        if (p.mode == QStringLiteral("in")) continue;
        cs << "  RuleBinding::Kind<" << valueType(p.kind) << ">::Put(v[" << i << "], " << args[i] << ");\n";
      }
      cs << "}\n\n";
    }
  }
  for (const Class& c : classes) {
    for (const Method& m : c.methods) {
      cs << "const TParamSignature Params_" << c.server << "_" << m.name << "[] = {";
      // C++ has no arrays of size zero, so a method without parameters gets one dummy entry. The
      // count registered with the array is still 0.
      if (m.params.isEmpty()) cs << "{nullptr, TDBXKind::Unknown, TParamMode::In}";
      for (int i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        const QString mode = p.mode == "in" ? "In" : p.mode == "out" ? "Out" : "Var";
        cs << (i ? ", " : "") << "{u\"" << p.name << "\", " << kindEnum(p.kind) << ", TParamMode::" << mode << "}";
      }
      cs << "};\n";
    }
  }
  cs << "\n}  // namespace\n\n"
     << "// Adds the methods that a rule defines; the others answer as not implemented.\n"
     << "void RegisterServerRules_" << id << "(TRuleRegistry& r) {\n";
  // The registry entry carries the class's name for callers, while the test and the Call_ function
  // use the rule's name. Defined() is asked when the generated function runs, so the set of
  // methods depends on what was linked in.
  for (const Class& c : classes)
    for (const Method& m : c.methods)
      cs << "  if (RuleBinding::Defined(&srv::" << m.rule << "::" << m.name << "))\n    r.AddDeclared({u\""
         << c.server << "\", u\"" << m.name << "\", Params_" << c.server << "_" << m.name << ", "
         << m.params.size() << ", " << kindEnum(m.result) << "}, &Call_" << m.rule << "_" << m.name << ");\n";
  cs << "}\n";
  return cpp;
}

// The proxy class header of the workstation.
QString clientHeader(const QList<Class>& classes, const QString& source) {
  QString h;
  QTextStream hs(&h);
  hs << "// Made by siggen from " << source << "; edit that file, not this one.\n"
     << "#pragma once\n#include \"serverlink/proxy_base.h\"\n\n";
  // The proxy takes no notice of "served by": all methods of a class, whichever rule serves them,
  // are members of one proxy class named after the server class.
  for (const Class& c : classes) {
    const QString cls = c.server + QStringLiteral("Client");
    hs << "class " << cls << " : public TDSAdminClient {\n public:\n"
       << "  // Borrows a pooled connection; the other form runs on the caller's.\n"
       << "  " << cls << "() = default;\n"
       << "  " << cls << "(TDBXConnection* ADBXConnection, bool AInstanceOwner)\n"
       << "      : TDSAdminClient(ADBXConnection, AInstanceOwner) {}\n"
       << "  ~" << cls << "() override;\n"
       << "  static constexpr const char16_t* ServerClassName = u\"" << c.server << "\";\n\n";
    for (const Method& m : c.methods)
      hs << "  " << resultType(m.result) << " " << m.name << "(" << signatureOf(m) << ");\n";
    hs << "\n private:\n";
    // One command pointer per method, null until a call. The generated method hands it to
    // PrepareCommand and the destructor to FreeCommand, so the three loops over the methods must
    // name it alike.
    for (const Method& m : c.methods) hs << "  TDBXCommand* F" << m.name << "Command = nullptr;\n";
    hs << "};\n\n";
  }
  return h;
}

// The proxy classes' methods, which include the header by its file name.
QString clientSource(const QList<Class>& classes, const QString& source, const QString& headerName) {
  QString cpp;
  QTextStream cs(&cpp);
  cs << "// Made by siggen from " << source << "; edit that file, not this one.\n"
     << "#include \"" << headerName << "\"\n\n#include \"serverlink/proxy_call.h\"\n\n";
  for (const Class& c : classes) {
    const QString cls = c.server + QStringLiteral("Client");
    cs << cls << "::~" << cls << "() {\n";
    for (const Method& m : c.methods) cs << "  FreeCommand(F" << m.name << "Command);\n";
    cs << "}\n\n";
    for (const Method& m : c.methods) {
      cs << resultType(m.result) << " " << cls << "::" << m.name << "(" << signatureOf(m) << ") {\n";
      // Every generated method follows one order: clear the outputs, prepare the command, set the
      // inputs, execute, fetch the outputs, report, return the result. ClearOut is for "out" only,
      // since a "var" parameter still holds a value to be sent.
      for (const Param& p : m.params)
        if (p.mode == QStringLiteral("out")) cs << "  ProxyCall::ClearOut(" << p.name << ");\n";
      cs << "  TDBXCommand* c = PrepareCommand(F" << m.name << "Command, u\"" << c.server << "." << m.name
         << "\");\n";
      // The index counts all parameters, including those skipped, because it is the position in
      // the signature. In Save(aAllData; out oErrorCount; out oMessage; aIsSaveReceiveData) the
      // values set are 0 and 3, and those fetched are 1 and 2.
      for (int i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        if (p.mode == QStringLiteral("out")) continue;
        cs << "  ProxyCall::Set" << (p.mode == QStringLiteral("var") && (p.kind == "dataset" || p.kind == "stringlist") ? "Object" : "")
           << "(*this, c, " << i << ", " << p.name << ");\n";
      }
      cs << "  c->ExecuteUpdate();\n";
      for (int i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        if (p.mode == QStringLiteral("in")) continue;
        const bool object = p.kind == "dataset" || p.kind == "stringlist";
        cs << "  ProxyCall::Get" << (object ? "Object" : "") << "(*this, c, " << i << ", " << p.name << ");\n";
      }
      // A save's error count and text: the text as the operator reads it.
      const auto outParam = [&m](const char* kind, std::initializer_list<const char*> names) -> QString {
        // Goes through the parameters first and the accepted names second, so if a method has both
        // oMessage and oErrorMsg, the one declared earlier is taken. Kind and mode must fit too;
        // otherwise the answer is empty.
        for (const Param& p : m.params)
          if (p.mode == QStringLiteral("out") && p.kind == QLatin1String(kind))
            for (const char* n : names)
              if (p.name == QLatin1String(n)) return p.name;
        return QString();
      };
      // These names are matched exactly, including case. Renaming such a parameter in a signature
      // file still builds, but the proxy then no longer calls Answered().
      const QString errorCount = outParam("int32", {"oErrorCount"});
      const QString errorText = outParam("text", {"oMessage", "oErrorMsg"});
      // Needs both values, and comes after the fetch loop because only then do they hold the
      // server's answer.
      if (!errorCount.isEmpty() && !errorText.isEmpty())
        cs << "  ProxyCall::Answered(" << errorCount << ", " << errorText << ");\n";
      // The result sits one place after the last parameter, the same place where the server's
      // Call_ function puts it.
      if (!m.result.isEmpty())
        cs << "  return ProxyCall::Result<" << resultType(m.result) << ">(c, " << m.params.size() << ");\n";
      cs << "}\n\n";
    }
  }
  return cpp;
}

// The signature table that both programs check calls against.
QString signatureTable(const QList<Class>& classes, const QString& source, const QString& id) {
  QString sig;
  QTextStream ss(&sig);
  ss << "// Made by siggen from " << source << "; edit that file, not this one.\n"
     << "#include \"signatures/method_signature.h\"\n\nnamespace {\n";
  for (const Class& c : classes) {
    for (const Method& m : c.methods) {
      // The class name is part of the array's name because two classes of one file may have
      // methods of the same name.
      ss << "const TParamSignature p_" << c.server << "_" << m.name << "[] = {";
      if (m.params.isEmpty()) ss << "{nullptr, TDBXKind::Unknown, TParamMode::In}";
      for (int i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        const QString mode = p.mode == "in" ? "In" : p.mode == "out" ? "Out" : "Var";
        ss << (i ? ", " : "") << "{u\"" << p.name << "\", " << kindEnum(p.kind) << ", TParamMode::" << mode << "}";
      }
      ss << "};\n";
    }
  }
  // Names of the file's own, so that the tables build together in one unit.
  ss << "const TMethodSignature methods_" << id << "[] = {\n";
  // One row per method, in file order, pointing at its parameter array and giving the true count,
  // which is 0 where the array has only the dummy entry.
  for (const Class& c : classes)
    for (const Method& m : c.methods)
      ss << "    {u\"" << c.server << "\", u\"" << m.name << "\", p_" << c.server << "_" << m.name << ", "
         << m.params.size() << ", " << kindEnum(m.result) << "},\n";
  ss << "};\n";
  // The table records the signature file's name and its number of rows. It lies in the unnamed
  // namespace and is reached from outside only through the SignatureFile_ function.
  ss << "const TSignatureFile file_" << id << "{u\"" << source << "\", methods_" << id << ", sizeof(methods_" << id
     << ") / sizeof(methods_" << id << "[0])};\n"
     << "}  // namespace\n\n"
     << "// Referenced from the generated index so that the linker keeps it.\n"
     << "const TSignatureFile& SignatureFile_" << id << "() { return file_" << id << "; }\n";
  return sig;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Each mode demands its exact number of arguments, counting the program's name; only --check
  // takes a list, of at least one file. Anything else prints the usage and exits with 2, which a
  // caller can tell from the 1 of a faulty signature file.
  const bool client = args.size() == 5 && args[1] == QStringLiteral("--client");
  const bool table = args.size() == 4 && args[1] == QStringLiteral("--table");
  const bool server = args.size() == 6 && args[1] == QStringLiteral("--server");
  const bool check = args.size() >= 3 && args[1] == QStringLiteral("--check");
  if (!client && !table && !server && !check) {
    std::fprintf(stderr, "usage: siggen --client <input.sig> <out.h> <out.cpp>\n"
                         "       siggen --table <input.sig> <out_sig.cpp>\n"
                         "       siggen --server <input.sig> <include path of out.h> <out.h> <out_register.inc>\n"
                         "       siggen --check <input.sig>...\n");
    return 2;
  }
  if (check) {
    // Every output of every file is made and dropped: a file that the
    // build would refuse fails here with the same message.
    for (int i = 2; i < args.size(); ++i) {
      const QList<Class> classes = parse(args[i]);
      const QString source = QFileInfo(args[i]).fileName();
      clientHeader(classes, source);
      clientSource(classes, source, QStringLiteral("check_client.h"));
      signatureTable(classes, source, fileId(args[i]));
      serverHeader(classes, source);
      serverRegistration(classes, source, QStringLiteral("srv/check.h"), fileId(args[i]));
    }
    return 0;
  }
  const QString input = args[2];
  // The whole input is parsed before anything is written, so an error in it leaves earlier outputs
  // as they were.
  const QList<Class> classes = parse(input);
  // Only the bare file name goes into the generated text, so the result does not vary with the
  // directory the build runs in, and writeFile() can recognise it as unchanged.
  const QString source = QFileInfo(input).fileName();
  // args[3] is not a file to write here but the text of the #include line in the registration
  // unit; it must lead the compiler to the header written to args[4].
  if (server) {
    writeFile(args[4], serverHeader(classes, source));
    writeFile(args[5], serverRegistration(classes, source, args[3], fileId(input)));
  } else if (client) {
    writeFile(args[3], clientHeader(classes, source));
    // The source includes its header by file name alone, so the two outputs belong in one
    // directory or the header's must be on the include path.
    writeFile(args[4], clientSource(classes, source, QFileInfo(args[3]).fileName()));
  } else {
    writeFile(args[3], signatureTable(classes, source, fileId(input)));
  }
  return 0;
}
