// TJsonValue: a JSON value whose objects keep their pairs in the order they
// were added or read, as the cloud services expect them on the wire. A
// number keeps the text it was read or written as.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class TJsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  TJsonValue() = default;  // null
  TJsonValue(bool value);
  TJsonValue(int value);
  TJsonValue(qint64 value);
  TJsonValue(double value);  // shortest text that reads back the same
  TJsonValue(const QString& value);
  TJsonValue(const char* value);  // UTF-8 text
  static TJsonValue NumberText(const QString& text);  // text must be a JSON number
  static TJsonValue MakeArray();
  static TJsonValue MakeObject();

  Kind kind() const { return FKind; }
  bool IsNull() const { return FKind == Kind::Null; }
  bool IsBool() const { return FKind == Kind::Bool; }
  bool IsNumber() const { return FKind == Kind::Number; }
  bool IsString() const { return FKind == Kind::String; }
  bool IsArray() const { return FKind == Kind::Array; }
  bool IsObject() const { return FKind == Kind::Object; }

  bool AsBool() const { return FBool; }
  double AsDouble() const;  // of a number; 0 otherwise
  // The number as an integer; false when it is no number or not whole.
  bool ToInt64(qint64* value) const;
  const QString& AsString() const { return FText; }  // a string's text; a number's text
  // The text form: a string without quotes, a number as written, null, true
  // and false as those words, arrays and objects as JSON.
  QString Text() const;

  // Arrays and objects.
  int Count() const { return int(FItems.size()); }
  const TJsonValue& At(int index) const { return FItems[size_t(index)]; }
  TJsonValue& At(int index) { return FItems[size_t(index)]; }
  void Append(TJsonValue value);
  // Objects: the pair's name; a later Add of a name already there adds a
  // second pair, as the original library does.
  const QString& NameAt(int index) const { return FNames[size_t(index)]; }
  void Add(const QString& name, TJsonValue value);
  const TJsonValue* Find(const QString& name) const;  // the first pair of the name
  // The value at a path of names and indexes ("data.token", "rows[0].id");
  // null when something on the way is missing.
  const TJsonValue* FindPath(const QString& path) const;

  QByteArray ToJson() const;
  // Null when text is not one JSON value (blanks around it allowed).
  static std::optional<TJsonValue> Parse(const QByteArray& text);

  bool operator==(const TJsonValue& other) const;

 private:
  void Write(QByteArray& out) const;
  Kind FKind = Kind::Null;
  bool FBool = false;
  QString FText;  // string value or number text
  std::vector<TJsonValue> FItems;
  std::vector<QString> FNames;  // objects: one per item
};
