// Tokens of the script language.
#pragma once
#include <QString>
#include <vector>

#include "platform/script/script_tree.h"

namespace wscript {

enum class Tok {
  End, Ident, Keyword, IntLit, RealLit, StrLit, Sym
};

struct Token {
  Tok kind = Tok::End;
  QString text;   // folded name or keyword, symbol, or the string's value
  QString raw;    // the name as written
  int64_t i = 0;
  double d = 0;
  int line = 1, col = 1;
};

// The whole text as tokens, ending with Tok::End; ECompile on a bad token.
std::vector<Token> Tokenize(const QString& text);

}  // namespace wscript
