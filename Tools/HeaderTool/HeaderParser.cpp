/*
 * Turns the text of one header into an FHeaderFile in two passes. The tokenizer splits the source
 * into a flat token list and sets the #include lines aside; the parser then walks that list with a
 * single cursor, looks for reflection macros and reads the declaration behind each one. It is no
 * C++ parser: what is not behind a macro is stepped over, with brackets skipped as balanced
 * groups. Errors are collected and parsing goes on, so one run can report several. ParseHeader
 * ties the passes together and also checks that the header's own generated include is present and
 * comes last.
 */
#include "HeaderModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace HeaderTool
{
    namespace
    {
        // String covers character literals too. Punct is one character, with "::" as the single
        // exception.
        enum class ETokenType
        {
            Identifier,
            Number,
            String,
            Punct,
        };

        // Text is the exact source spelling, quotes included for literals, and Line is where the
        // token starts.
        struct FToken
        {
            ETokenType Type;
            std::string Text;
            int Line;
        };

        // Path is the text between the delimiters; whether it was quoted or in angle brackets is
        // not kept.
        struct FInclude
        {
            std::string Path;
            int Line;
        };

        // The cast matters: std::isalpha is undefined for negative values, which a plain char can
        // hold for bytes outside ASCII.
        bool IsIdentStart(char C)
        {
            return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
        }

        bool IsIdentChar(char C)
        {
            return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
        }

        // Comments and preprocessor lines are dropped; #include lines are remembered.
        void Tokenize(const std::string& Src, std::vector<FToken>& Tokens, std::vector<FInclude>& Includes)
        {
            size_t I = 0;
            int Line = 1;
            // True while only blanks or comments have been seen since the newline. A '#' starts a
            // directive only then, so one in the middle of a line becomes an ordinary token.
            bool bLineStart = true;
            const size_t N = Src.size();
            while (I < N)
            {
                const char C = Src[I];
                if (C == '\n')
                {
                    ++Line;
                    ++I;
                    bLineStart = true;
                    continue;
                }
                if (std::isspace(static_cast<unsigned char>(C)))
                {
                    ++I;
                    continue;
                }
                if (C == '/' && I + 1 < N && Src[I + 1] == '/')
                {
                    // Stops at the newline without consuming it, so that the branch above counts
                    // the line and sets bLineStart again.
                    while (I < N && Src[I] != '\n')
                    {
                        ++I;
                    }
                    continue;
                }
                if (C == '/' && I + 1 < N && Src[I + 1] == '*')
                {
                    I += 2;
                    while (I + 1 < N && !(Src[I] == '*' && Src[I + 1] == '/'))
                    {
                        // Adds one per newline inside the comment; without it the positions of all
                        // later errors would be too low.
                        Line += Src[I] == '\n';
                        ++I;
                    }
                    // Steps over the closing mark. For an unclosed comment this lands beyond N,
                    // which simply ends the outer loop.
                    I += 2;
                    continue;
                }
                // The whole directive is taken out of the token stream, so macro definitions
                // cannot be mistaken for declarations. Conditions are not evaluated: the code in
                // both branches of an #if is tokenized.
                if (C == '#' && bLineStart)
                {
                    // Line moves on when the directive is continued, so the starting line is saved
                    // for the include record.
                    const int DirectiveLine = Line;
                    std::string Directive;
                    while (I < N && Src[I] != '\n')
                    {
                        // A backslash before the newline joins the next line to this directive.
                        // Both characters are dropped, but the line is still counted.
                        if (Src[I] == '\\' && I + 1 < N && Src[I + 1] == '\n')
                        {
                            I += 2;
                            ++Line;
                            continue;
                        }
                        Directive += Src[I++];
                    }
                    // Starts behind the '#' and skips blanks, so "#  include" is recognised too. P
                    // ends at Directive.size() at most, a position compare() accepts without
                    // throwing.
                    size_t P = 1;
                    while (P < Directive.size() && std::isspace(static_cast<unsigned char>(Directive[P])))
                    {
                        ++P;
                    }
                    if (Directive.compare(P, 7, "include") == 0)
                    {
                        // For #include "A/B.h" this stores A/B.h. An include given through a macro
                        // has no delimiter, so Open and then Close are npos and nothing is
                        // recorded.
                        const size_t Open = Directive.find_first_of("\"<", P + 7);
                        const size_t Close =
                            Open == std::string::npos ? Open : Directive.find_first_of("\">", Open + 1);
                        if (Close != std::string::npos)
                        {
                            Includes.push_back({Directive.substr(Open + 1, Close - Open - 1), DirectiveLine});
                        }
                    }
                    continue;
                }
                // Reached only by real tokens; blanks, comments and directives have already gone
                // back to the top of the loop.
                bLineStart = false;
                if (IsIdentStart(C))
                {
                    size_t J = I;
                    while (J < N && IsIdentChar(Src[J]))
                    {
                        ++J;
                    }
                    Tokens.push_back({ETokenType::Identifier, Src.substr(I, J - I), Line});
                    I = J;
                    continue;
                }
                if (std::isdigit(static_cast<unsigned char>(C)))
                {
                    size_t J = I;
                    // Loose on purpose of shape: 0x1F, 1.5f and 1'000 each become one token. The
                    // apostrophe has to be accepted here, or the one in 1'000 would open a
                    // character literal.
                    while (J < N && (IsIdentChar(Src[J]) || Src[J] == '.' || Src[J] == '\''))
                    {
                        ++J;
                    }
                    Tokens.push_back({ETokenType::Number, Src.substr(I, J - I), Line});
                    I = J;
                    continue;
                }
                if (C == '"' || C == '\'')
                {
                    size_t J = I + 1;
                    while (J < N && Src[J] != C)
                    {
                        // A backslash takes the next character with it, so an escaped quote does
                        // not end the literal.
                        J += Src[J] == '\\' ? 2 : 1;
                    }
                    // Both quotes stay in the text; Unquote removes them where the value is
                    // needed. When the closing quote is missing, substr stops at the end of the
                    // source and the outer loop ends.
                    Tokens.push_back({ETokenType::String, Src.substr(I, J + 1 - I), Line});
                    I = J + 1;
                    continue;
                }
                // Joined into one token so that a test for ":" finds base lists, access labels and
                // bit-fields but not qualified names.
                if (C == ':' && I + 1 < N && Src[I + 1] == ':')
                {
                    Tokens.push_back({ETokenType::Punct, "::", Line});
                    I += 2;
                    continue;
                }
                // Every other character stands alone, so ">>" gives two tokens. ClassifyType
                // relies on this to peel nested templates such as TArray<TObjectPtr<UFoo>> one
                // bracket at a time.
                Tokens.push_back({ETokenType::Punct, std::string(1, C), Line});
                ++I;
            }
        }

        // Makes specifier keys independent of case, so the names they are compared with must be in
        // lower case. The lambda takes unsigned char because std::tolower is undefined for
        // negative values.
        std::string Lower(std::string S)
        {
            std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return (char)std::tolower(C); });
            return S;
        }

        // Strips the first and last character when the text begins with a quote. Escapes inside
        // stay as written, and unquoted text comes back unchanged.
        std::string Unquote(const std::string& S)
        {
            if (S.size() >= 2 && (S.front() == '"' || S.front() == '\''))
            {
                return S.substr(1, S.size() - 2);
            }
            return S;
        }

        // One entry of a macro's argument list. "Config = Game" gives Key "Config" and Value
        // "Game"; a bare "Abstract" leaves Value empty.
        struct FSpecifier
        {
            std::string Key;
            std::string Value;
        };

        // The second letter must be a capital, which separates a prefix from an ordinary word:
        // "FVector" has the prefix F, "Foo" does not. The size test comes first because Name[1] is
        // read.
        bool IsUpperPrefixed(const std::string& Name, char Prefix)
        {
            return Name.size() > 1 && Name[0] == Prefix && std::isupper(static_cast<unsigned char>(Name[1]));
        }

        // "AActor" becomes "Actor" and "UFoo" becomes "Foo", while "Engine" stays whole because
        // its second letter is small. Only one letter is removed.
        std::string StripPrefix(const std::string& Name)
        {
            if (Name.size() > 1 && std::strchr("UAFE", Name[0]) && std::isupper(static_cast<unsigned char>(Name[1])))
            {
                return Name.substr(1);
            }
            return Name;
        }

        // Walks the tokens with the one cursor Pos, which all methods share and move forward. The
        // Parse methods for declarations start with Pos at the macro name and leave it behind what
        // they consumed, also after an error, so that the caller resumes from there. Results go
        // straight into Out.
        class FParser
        {
        public:
            FParser(const std::string& InPath, const std::vector<FToken>& InTokens, FHeaderFile& InOut,
                    FDiagnostics& InDiagnostics)
                : Path(InPath), Tokens(InTokens), Out(InOut), Diagnostics(InDiagnostics)
            {
            }

            // The top level of the header. Tokens other than the known macros are stepped over one
            // at a time, so ordinary classes and functions cost nothing but the walk.
            void Run()
            {
                while (Pos < Tokens.size())
                {
                    const FToken& T = Tokens[Pos];
                    if (T.Type == ETokenType::Identifier)
                    {
                        if (T.Text == "UCLASS")
                        {
                            // No ++Pos is needed before the continue: ParseSpecifiers moves past
                            // the macro name in every case, so the loop makes progress even when
                            // the parse fails at once.
                            ParseClass(false);
                            continue;
                        }
                        if (T.Text == "USTRUCT")
                        {
                            ParseClass(true);
                            continue;
                        }
                        if (T.Text == "UENUM")
                        {
                            ParseEnum();
                            continue;
                        }
                        if (T.Text == "UINTERFACE" || T.Text == "UDELEGATE")
                        {
                            // Reports and then falls through to ++Pos, so the declaration behind
                            // the macro is walked over like plain code.
                            Error(T.Line, T.Text + " is not supported");
                        }
                        else if (T.Text == "UPROPERTY" || T.Text == "UFUNCTION")
                        {
                            // ParseBody consumes these macros inside a reflected type, so meeting
                            // one here means that it stands outside such a body.
                            Error(T.Line, T.Text + " outside a reflected class or struct");
                        }
                        else if (T.Text == "GENERATED_BODY" || T.Text == "GENERATED_UCLASS_BODY" ||
                                 T.Text == "GENERATED_USTRUCT_BODY")
                        {
                            Error(T.Line, T.Text + " outside a reflected class or struct");
                        }
                    }
                    ++Pos;
                }
            }

        private:
            void Error(int Line, const std::string& Message) { Diagnostics.Error(Path, Line, Message); }

            // Returns null beyond the last token. IsPunct and IsIdent build on this and answer
            // false there, so they can be asked about any offset without a bounds check.
            const FToken* Peek(size_t Offset = 0) const
            {
                return Pos + Offset < Tokens.size() ? &Tokens[Pos + Offset] : nullptr;
            }
            bool IsPunct(size_t Offset, const char* Text) const
            {
                const FToken* T = Peek(Offset);
                return T && T->Type == ETokenType::Punct && T->Text == Text;
            }
            bool IsIdent(size_t Offset, const char* Text) const
            {
                const FToken* T = Peek(Offset);
                return T && T->Type == ETokenType::Identifier && T->Text == Text;
            }
            int LineHere() const
            {
                // At the end of the input the last token's line is the best place to report; an
                // empty list gives 1.
                return Pos < Tokens.size() ? Tokens[Pos].Line : (Tokens.empty() ? 1 : Tokens.back().Line);
            }

            // Pos at '(' or '{': moves past the matching close.
            void SkipBalanced()
            {
                // Copied as text because Pos moves on. Just this one kind of bracket is counted,
                // others pass as plain tokens: "{ a { b } }" takes Depth through 1, 2, 1, 0.
                const std::string Open = Tokens[Pos].Text;
                const std::string Close = Open == "(" ? ")" : (Open == "{" ? "}" : "]");
                int Depth = 0;
                while (Pos < Tokens.size())
                {
                    // Pos advances before the test, so on return it is already behind the closing
                    // bracket. Without a matching close it runs to the end of the tokens.
                    const FToken& T = Tokens[Pos++];
                    if (T.Type != ETokenType::Punct)
                    {
                        continue;
                    }
                    if (T.Text == Open)
                    {
                        ++Depth;
                    }
                    else if (T.Text == Close && --Depth == 0)
                    {
                        return;
                    }
                }
            }

            // At the macro name: reads MACRO( key, key = value, meta = (...) ).
            std::vector<FSpecifier> ParseSpecifiers()
            {
                std::vector<FSpecifier> Result;
                // This unconditional step is what guarantees progress in Run and ParseBody.
                ++Pos;
                if (!IsPunct(0, "("))
                {
                    // The empty list lets the caller go on as if the macro had no arguments, with
                    // Pos on the token that follows the macro name.
                    Error(LineHere(), "expected '(' after the reflection macro");
                    return Result;
                }
                ++Pos;
                while (Pos < Tokens.size() && !IsPunct(0, ")"))
                {
                    FSpecifier Spec;
                    // A key made of several tokens is joined without blanks.
                    while (Pos < Tokens.size() && !IsPunct(0, ",") && !IsPunct(0, ")") && !IsPunct(0, "="))
                    {
                        if (IsPunct(0, "("))
                        {
                            // A parenthesised group is skipped whole. Otherwise a comma or ')'
                            // inside it would be taken for the end of the entry or of the macro.
                            SkipBalanced();
                            continue;
                        }
                        Spec.Key += Tokens[Pos++].Text;
                    }
                    if (IsPunct(0, "="))
                    {
                        ++Pos;
                        while (Pos < Tokens.size() && !IsPunct(0, ",") && !IsPunct(0, ")"))
                        {
                            if (IsPunct(0, "("))
                            {
                                // The value in meta = (ClampMin = "0") is skipped, so the entry
                                // becomes Key "meta" with an empty Value. Nothing inside such a
                                // group reaches the model.
                                SkipBalanced();
                                continue;
                            }
                            // Quotes are removed so that Config = Game and Config = "Game" give
                            // the same value.
                            Spec.Value += Unquote(Tokens[Pos++].Text);
                        }
                    }
                    // Two commas in a row produce an entry with no key, which is dropped.
                    if (!Spec.Key.empty())
                    {
                        Result.push_back(Spec);
                    }
                    if (IsPunct(0, ","))
                    {
                        ++Pos;
                    }
                }
                // Steps over ')'. If the tokens ran out first, Pos ends one beyond Tokens.size(),
                // so bounds checks must compare with < and not with !=.
                ++Pos;
                return Result;
            }

            // Reads a UCLASS or USTRUCT from the macro to the closing brace of the body. Problems
            // with the head of the declaration give up early and store nothing; problems with
            // prefix, base or body are reported, but the type is stored all the same.
            void ParseClass(bool bStruct)
            {
                const int MacroLine = Tokens[Pos].Line;
                std::vector<FSpecifier> Specs = ParseSpecifiers();
                FClassDecl Class;
                Class.bIsStruct = bStruct;
                Class.Line = MacroLine;
                // USTRUCT specifiers are read only to move Pos past them; they set nothing.
                if (!bStruct)
                {
                    ApplyClassSpecifiers(Specs, Class);
                }
                // Either keyword is accepted after either macro. The macro decides the kind, not
                // the keyword.
                if (!(IsIdent(0, "class") || IsIdent(0, "struct")))
                {
                    Error(MacroLine,
                          std::string(bStruct ? "USTRUCT" : "UCLASS") + " must be followed by a class or struct");
                    return;
                }
                ++Pos;
                // [API_MACRO] Name [final]
                while (Peek() && Peek()->Type == ETokenType::Identifier)
                {
                    // The last identifier other than "final" wins: "class GAME_API UFoo final"
                    // passes through GAME_API and ends with CppName "UFoo". This is how an export
                    // macro is ignored without knowing its name.
                    if (Peek()->Text != "final")
                    {
                        Class.CppName = Peek()->Text;
                        Class.Line = Peek()->Line;
                    }
                    ++Pos;
                }
                // Happens when the keyword is followed directly by punctuation, as with an unnamed
                // struct.
                if (Class.CppName.empty())
                {
                    Error(MacroLine, "expected the name of the reflected type");
                    return;
                }
                if (IsPunct(0, ":"))
                {
                    ++Pos;
                    // Access and virtual keywords come before the base name and would otherwise be
                    // joined to it.
                    while (IsIdent(0, "public") || IsIdent(0, "protected") || IsIdent(0, "private") ||
                           IsIdent(0, "virtual"))
                    {
                        ++Pos;
                    }
                    // Only the first base is recorded: ": public UObject, public IFoo" gives
                    // "UObject". The loop after it skips the remaining bases up to the brace.
                    while (Pos < Tokens.size() && !IsPunct(0, ",") && !IsPunct(0, "{"))
                    {
                        Class.SuperCppName += Tokens[Pos++].Text;
                    }
                    while (Pos < Tokens.size() && !IsPunct(0, "{"))
                    {
                        ++Pos;
                    }
                }
                // A forward declaration ends up here, since its ';' stands where the body should
                // begin.
                if (!IsPunct(0, "{"))
                {
                    Error(Class.Line, "expected the body of " + Class.CppName);
                    return;
                }
                const bool bPrefixOk =
                    bStruct ? IsUpperPrefixed(Class.CppName, 'F')
                            : (IsUpperPrefixed(Class.CppName, 'U') || IsUpperPrefixed(Class.CppName, 'A'));
                // Reported without returning, so the errors inside the body show up in the same
                // run.
                if (!bPrefixOk)
                {
                    Error(Class.Line, Class.CppName + ": a reflected " + (bStruct ? "struct" : "class") +
                                          " needs the prefix " + (bStruct ? "F" : "U or A"));
                }
                // A USTRUCT may stand without a base; a UCLASS may not.
                if (!bStruct && Class.SuperCppName.empty())
                {
                    Error(Class.Line, Class.CppName + " must derive from a reflected class");
                }
                ParseBody(Class);
                // ParseBody sets BodyLine when it meets the macro, so this check has to come after
                // it.
                if (Class.BodyLine == 0)
                {
                    Error(Class.Line, Class.CppName + " has no GENERATED_BODY()");
                }
                // Stored even after the errors above. ParseHeader still returns false for them,
                // and its check for the generated include depends on finding the type in this
                // list.
                Out.Classes.push_back(std::move(Class));
            }

            // Maps class specifiers to flags. Specifiers that switch something on go to
            // ClassFlags; negative ones, such as Placeable or NotEditInlineNew, go to
            // ClearedInheritedFlags. An unknown key matches no branch and is ignored without an
            // error.
            void ApplyClassSpecifiers(const std::vector<FSpecifier>& Specs, FClassDecl& Class)
            {
                using namespace Flags;
                for (const FSpecifier& Spec : Specs)
                {
                    const std::string Key = Lower(Spec.Key);
                    if (Key == "abstract")
                        Class.ClassFlags |= CLASS_Abstract;
                    else if (Key == "config")
                    {
                        // Config carries two facts: Config=Game sets the flag and also keeps
                        // "Game" as ConfigName.
                        Class.ClassFlags |= CLASS_Config;
                        Class.ConfigName = Spec.Value;
                    }
                    else if (Key == "defaultconfig")
                        Class.ClassFlags |= CLASS_DefaultConfig;
                    else if (Key == "globaluserconfig")
                        Class.ClassFlags |= CLASS_GlobalUserConfig;
                    else if (Key == "perobjectconfig")
                        Class.ClassFlags |= CLASS_PerObjectConfig;
                    else if (Key == "configdonotcheckdefaults")
                        Class.ClassFlags |= CLASS_ConfigDoNotCheckDefaults;
                    else if (Key == "transient")
                        Class.ClassFlags |= CLASS_Transient;
                    else if (Key == "nonTransient" || Key == "nontransient")
                        Class.ClearedInheritedFlags |= CLASS_Transient;
                    else if (Key == "notplaceable")
                        Class.ClassFlags |= CLASS_NotPlaceable;
                    else if (Key == "placeable")
                        Class.ClearedInheritedFlags |= CLASS_NotPlaceable;
                    else if (Key == "defaulttoinstanced")
                        Class.ClassFlags |= CLASS_DefaultToInstanced;
                    else if (Key == "editinlinenew")
                        Class.ClassFlags |= CLASS_EditInlineNew;
                    else if (Key == "noteditinlinenew")
                        Class.ClearedInheritedFlags |= CLASS_EditInlineNew;
                    else if (Key == "collapsecategories")
                        Class.ClassFlags |= CLASS_CollapseCategories;
                    else if (Key == "const")
                        Class.ClassFlags |= CLASS_Const;
                    else if (Key == "minimalapi")
                        Class.ClassFlags |= CLASS_MinimalAPI;
                    else if (Key == "hidedropdown")
                        Class.ClassFlags |= CLASS_HideDropDown;
                    else if (Key == "deprecated")
                        Class.ClassFlags |= CLASS_Deprecated;
                    else if (Key == "within")
                        Class.WithinName = StripPrefix(Spec.Value);
                    // BlueprintType, Blueprintable, ClassGroup, meta, hidecategories and the
                    // other display specifiers only matter to an editor.
                }
            }

            // Reads the members of one type, starting with Pos at '{' and ending behind the
            // matching '}'. Access follows the labels as they come, because each property and
            // function takes the value in force at its macro.
            void ParseBody(FClassDecl& Class)
            {
                // The C++ defaults for struct and class. They follow the macro, not the keyword.
                EAccess Access = Class.bIsStruct ? EAccess::Public : EAccess::Private;
                ++Pos;
                while (Pos < Tokens.size())
                {
                    const FToken& T = Tokens[Pos];
                    if (T.Type == ETokenType::Punct)
                    {
                        // Nested braces are skipped as a whole just below, so a '}' seen here
                        // closes the type itself.
                        if (T.Text == "}")
                        {
                            ++Pos;
                            return;
                        }
                        // Skips function bodies, parameter lists and the bodies of nested types. A
                        // "public:" inside a nested type therefore does not change Access for the
                        // outer one.
                        if (T.Text == "{" || T.Text == "(")
                        {
                            SkipBalanced();
                            continue;
                        }
                        ++Pos;
                        continue;
                    }
                    if (T.Type != ETokenType::Identifier)
                    {
                        ++Pos;
                        continue;
                    }
                    // The ':' must follow directly. In the head of a nested "struct X : public Y"
                    // the word is followed by a name and is not taken for a label.
                    if ((T.Text == "public" || T.Text == "protected" || T.Text == "private") && IsPunct(1, ":"))
                    {
                        Access = T.Text == "public" ? EAccess::Public
                                                    : (T.Text == "protected" ? EAccess::Protected : EAccess::Private);
                        Pos += 2;
                        continue;
                    }
                    if (T.Text == "GENERATED_BODY" || T.Text == "GENERATED_UCLASS_BODY" ||
                        T.Text == "GENERATED_USTRUCT_BODY")
                    {
                        // Reported but not fatal; the later macro overwrites what the first one
                        // set.
                        if (Class.BodyLine != 0)
                        {
                            Error(T.Line, Class.CppName + " has a second " + T.Text);
                        }
                        Class.BodyLine = T.Line;
                        Class.bLegacyBody = T.Text == "GENERATED_UCLASS_BODY";
                        if (Class.bLegacyBody)
                        {
                            // With GENERATED_UCLASS_BODY the initializer constructor counts as
                            // present, even if the header does not spell it out.
                            Class.bHasInitializerConstructor = true;
                        }
                        ++Pos;
                        // The brackets are optional here; when present, they are skipped together
                        // with their contents.
                        if (IsPunct(0, "("))
                        {
                            SkipBalanced();
                        }
                        if (!Class.bIsStruct)
                        {
                            // For a class the macro itself changes the access: members after
                            // GENERATED_UCLASS_BODY count as public, after the other forms as
                            // private, until the next label. A struct keeps its section.
                            Access = Class.bLegacyBody ? EAccess::Public : EAccess::Private;
                        }
                        continue;
                    }
                    if (T.Text == "UPROPERTY")
                    {
                        ParseProperty(Class, Access);
                        continue;
                    }
                    if (T.Text == "UFUNCTION")
                    {
                        ParseFunction(Class, Access);
                        continue;
                    }
                    if (T.Text == "UCLASS" || T.Text == "USTRUCT" || T.Text == "UENUM")
                    {
                        Error(T.Line,
                              T.Text + " inside " + Class.CppName + ": nested reflected types are not supported");
                        // Only the macro name is stepped over. Its arguments and the nested type's
                        // body are then skipped as balanced groups, so nothing in them is added to
                        // the outer class.
                        ++Pos;
                        continue;
                    }
                    // Matches "UFoo(const FObjectInitializer" in the tokens. It has to be tested
                    // at the name, because the parameter list is skipped as soon as the '(' is
                    // reached.
                    if (T.Text == Class.CppName && IsPunct(1, "(") && IsIdent(2, "const") &&
                        IsIdent(3, "FObjectInitializer"))
                    {
                        Class.bHasInitializerConstructor = true;
                    }
                    ++Pos;
                }
                // Reached only when the tokens run out before the closing brace. It is reported at
                // the class, since the place where the brace is missing cannot be known.
                Error(Class.Line, Class.CppName + ": the body does not end");
            }

            // Tokens of one declaration, up to ';' (not included); a function body ends it too.
            std::vector<FToken> TakeDeclaration(bool bFunction, bool& bHadBody)
            {
                // Pos is moved past the whole declaration before the caller examines it, so a
                // caller that rejects it can just return and ParseBody goes on with the next
                // member.
                std::vector<FToken> Decl;
                bHadBody = false;
                // Counts open parentheses. A ';' or '{' inside them does not end the declaration,
                // so a default argument of "{}" is not mistaken for a function body.
                int Paren = 0;
                while (Pos < Tokens.size())
                {
                    const FToken& T = Tokens[Pos];
                    if (T.Type == ETokenType::Punct)
                    {
                        if (T.Text == ";" && Paren == 0)
                        {
                            ++Pos;
                            return Decl;
                        }
                        // A missing ';' at the end of the type. The '}' is left in place because
                        // ParseBody needs it to see where the type ends.
                        if (T.Text == "}" && Paren == 0)
                        {
                            return Decl;
                        }
                        if (T.Text == "{" && Paren == 0)
                        {
                            // For a function the brace opens the body, which ends the declaration
                            // and is not copied. A ';' after it is left for ParseBody to step
                            // over.
                            if (bFunction)
                            {
                                SkipBalanced();
                                bHadBody = true;
                                return Decl;
                            }
                            // For a property the brace is an initialiser. Its tokens are copied
                            // and reading goes on to the ';', so "int32 Count{5};" yields int32
                            // Count { 5 } and ParseProperty can cut it at the '{'.
                            const size_t Start = Pos;
                            SkipBalanced();
                            Decl.insert(Decl.end(), Tokens.begin() + static_cast<long>(Start),
                                        Tokens.begin() + static_cast<long>(Pos));
                            continue;
                        }
                        if (T.Text == "(")
                        {
                            ++Paren;
                        }
                        else if (T.Text == ")")
                        {
                            --Paren;
                        }
                    }
                    Decl.push_back(T);
                    ++Pos;
                }
                return Decl;
            }

            // Puts a blank only between two neighbouring identifiers, where one is needed to keep
            // them apart: "unsigned int", but "TArray<int32>" and "UFoo*".
            static std::string JoinType(const std::vector<FToken>& Type)
            {
                std::string Text;
                for (size_t I = 0; I < Type.size(); ++I)
                {
                    const std::string& S = Type[I].Text;
                    const bool bNeedSpace =
                        I > 0 && Type[I - 1].Type == ETokenType::Identifier && Type[I].Type == ETokenType::Identifier;
                    if (bNeedSpace)
                    {
                        Text += ' ';
                    }
                    Text += S;
                }
                return Text;
            }

            // Decides the property kind from the C++ type; false (with Why) for types
            // the reflection cannot describe.
            bool ClassifyType(std::vector<FToken> Type, FPropertyType& Out, std::string& Why, bool bAllowArray = true)
            {
                // These keywords do not change the kind, so "const class UFoo*" is classified like
                // "UFoo*". Removing them first lets the tests below count tokens.
                std::vector<FToken> Clean;
                for (const FToken& T : Type)
                {
                    if (T.Type == ETokenType::Identifier &&
                        (T.Text == "class" || T.Text == "struct" || T.Text == "enum" || T.Text == "const" ||
                         T.Text == "mutable" || T.Text == "typename"))
                    {
                        continue;
                    }
                    Clean.push_back(T);
                }
                // Set before any test, because the error messages below quote it.
                Out.CppText = JoinType(Clean);
                if (Clean.empty())
                {
                    Why = "missing type";
                    return false;
                }
                // A qualified name counts by its last part (UE::Math::X is not used here).
                std::string Head = Clean[0].Text;
                // A name with a scope in front, such as A::FFoo, is refused even if its last part
                // would be known on its own.
                if (Clean.size() >= 3 && Clean[1].Text == "::" && Clean[0].Type == ETokenType::Identifier)
                {
                    Why = "unknown property type '" + Out.CppText + "' (qualified names are not reflected)";
                    return false;
                }
                if (Clean.size() == 1 && Clean[0].Type == ETokenType::Identifier)
                {
                    // Built once, on the first use. "int" and "int32" map to the same kind.
                    static const std::map<std::string, EPropertyKind> Simple = {
                        {"bool", EPropertyKind::Bool},     {"uint8", EPropertyKind::Byte},
                        {"int32", EPropertyKind::Int},     {"int", EPropertyKind::Int},
                        {"int64", EPropertyKind::Int64},   {"float", EPropertyKind::Float},
                        {"double", EPropertyKind::Double}, {"FString", EPropertyKind::Str},
                        {"FName", EPropertyKind::Name},    {"FText", EPropertyKind::Text}};
                    auto It = Simple.find(Head);
                    // This lookup has to come before the prefix rule below; otherwise FString,
                    // FName and FText would be classed as structs named "String", "Name" and
                    // "Text".
                    if (It != Simple.end())
                    {
                        Out.Kind = It->second;
                        return true;
                    }
                    // Whether such a struct exists is not checked here; the prefix alone decides.
                    // The same holds for the enum and object names below.
                    if (IsUpperPrefixed(Head, 'F'))
                    {
                        Out.Kind = EPropertyKind::Struct;
                        Out.RefName = StripPrefix(Head);
                        return true;
                    }
                    if (IsUpperPrefixed(Head, 'E'))
                    {
                        Out.Kind = EPropertyKind::Enum;
                        // An enum keeps its full name, E included, unlike structs and classes.
                        Out.RefName = Head;
                        return true;
                    }
                    Why = "unknown property type '" + Out.CppText + "'";
                    return false;
                }
                // Exactly a name and one '*'. A pointer to a struct such as FVector* or a double
                // pointer passes all branches and is refused at the end.
                if (Clean.size() == 2 && Clean[1].Text == "*" &&
                    (IsUpperPrefixed(Head, 'U') || IsUpperPrefixed(Head, 'A')))
                {
                    // UClass* is a reference to a class rather than to an object, with Object as
                    // the meta class, so every class fits.
                    if (Head == "UClass")
                    {
                        Out.Kind = EPropertyKind::Class;
                        Out.RefName = "Object";
                    }
                    else
                    {
                        Out.Kind = EPropertyKind::Object;
                        Out.RefName = StripPrefix(Head);
                    }
                    return true;
                }
                // The smallest match is Name < X >, four tokens. Because only the outermost pair
                // is removed, TArray<TObjectPtr<UFoo>> leaves the four tokens TObjectPtr < UFoo >
                // as its argument.
                if (Clean.size() >= 4 && Clean[1].Text == "<" && Clean.back().Text == ">")
                {
                    std::vector<FToken> Inner(Clean.begin() + 2, Clean.end() - 1);
                    // Stays empty for an argument of several tokens. The prefix tests then fail,
                    // so such an argument can be accepted only by the TArray branch.
                    const std::string InnerName = Inner.size() == 1 ? Inner[0].Text : std::string();
                    const bool bObjectArg = IsUpperPrefixed(InnerName, 'U') || IsUpperPrefixed(InnerName, 'A');
                    if (Head == "TObjectPtr" && bObjectArg)
                    {
                        Out.Kind = InnerName == "UClass" ? EPropertyKind::Class : EPropertyKind::Object;
                        Out.RefName = InnerName == "UClass" ? "Object" : StripPrefix(InnerName);
                        Out.bObjectWrapper = true;
                        return true;
                    }
                    if (Head == "TSubclassOf" && bObjectArg)
                    {
                        Out.Kind = EPropertyKind::Class;
                        Out.RefName = StripPrefix(InnerName);
                        Out.bObjectWrapper = true;
                        return true;
                    }
                    if (Head == "TWeakObjectPtr" && bObjectArg)
                    {
                        Out.Kind = EPropertyKind::WeakObject;
                        Out.RefName = StripPrefix(InnerName);
                        return true;
                    }
                    if (Head == "TEnumAsByte" && IsUpperPrefixed(InnerName, 'E'))
                    {
                        Out.Kind = EPropertyKind::Byte;
                        Out.RefName = InnerName;
                        return true;
                    }
                    if (Head == "TArray")
                    {
                        // The recursive call below passes false, so an array as the element of an
                        // array is refused and the recursion goes one level deep at most.
                        if (!bAllowArray)
                        {
                            Why = "arrays of arrays are not supported";
                            return false;
                        }
                        auto InnerType = std::make_shared<FPropertyType>();
                        // On failure Why already names the element type, which is the part the
                        // user has to change, and is passed on as it is.
                        if (!ClassifyType(Inner, *InnerType, Why, false))
                        {
                            return false;
                        }
                        Out.Kind = EPropertyKind::Array;
                        Out.Inner = InnerType;
                        return true;
                    }
                }
                // Catches the rest, for example TMap<FName, int32> or TObjectPtr with an argument
                // that lacks the U or A prefix.
                Why = "unknown property type '" + Out.CppText + "'";
                return false;
            }

            // Reads one UPROPERTY and adds it to the class. After any error the property is left
            // out, but ParseBody goes on with the next member.
            void ParseProperty(FClassDecl& Class, EAccess Access)
            {
                using namespace Flags;
                const int Line = Tokens[Pos].Line;
                std::vector<FSpecifier> Specs = ParseSpecifiers();
                bool bHadBody = false;
                // The declaration is taken before anything is checked, so every return below
                // leaves Pos behind it.
                std::vector<FToken> Decl = TakeDeclaration(false, bHadBody);

                uint64_t PropFlags = 0;
                bool bSkip = false;
                for (const FSpecifier& Spec : Specs)
                {
                    const std::string Key = Lower(Spec.Key);
                    // The Visible specifiers are the Edit ones plus CPF_EditConst. In both groups
                    // the DefaultsOnly form adds CPF_DisableEditOnInstance and the InstanceOnly
                    // form CPF_DisableEditOnTemplate. Keys that match nothing, such as Category,
                    // are ignored.
                    if (Key == "visibleanywhere")
                        PropFlags |= CPF_Edit | CPF_EditConst;
                    else if (Key == "visibledefaultsonly")
                        PropFlags |= CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance;
                    else if (Key == "visibleinstanceonly")
                        PropFlags |= CPF_Edit | CPF_EditConst | CPF_DisableEditOnTemplate;
                    else if (Key == "editanywhere")
                        PropFlags |= CPF_Edit;
                    else if (Key == "editdefaultsonly")
                        PropFlags |= CPF_Edit | CPF_DisableEditOnInstance;
                    else if (Key == "editinstanceonly")
                        PropFlags |= CPF_Edit | CPF_DisableEditOnTemplate;
                    else if (Key == "blueprintreadonly")
                        PropFlags |= CPF_BlueprintVisible | CPF_BlueprintReadOnly;
                    else if (Key == "blueprintreadwrite")
                        PropFlags |= CPF_BlueprintVisible;
                    else if (Key == "transient")
                        PropFlags |= CPF_Transient;
                    else if (Key == "config")
                        PropFlags |= CPF_Config;
                    else if (Key == "globalconfig")
                        PropFlags |= CPF_Config | CPF_GlobalConfig;
                    else if (Key == "instanced")
                        PropFlags |= CPF_PersistentInstance | CPF_ExportObject | CPF_InstancedReference;
                    else if (Key == "savegame")
                        PropFlags |= CPF_SaveGame;
                    else if (Key == "advanceddisplay")
                        PropFlags |= CPF_AdvancedDisplay;
                    else if (Key == "blueprintassignable" || Key == "blueprintcallable")
                        bSkip = true; // multicast delegates are native-only here
                }
                // Left out without an error. This must come before the type is classified, which
                // would reject a delegate type as unknown.
                if (bSkip)
                {
                    return;
                }
                switch (Access)
                {
                case EAccess::Public:
                    PropFlags |= CPF_NativeAccessSpecifierPublic;
                    break;
                case EAccess::Protected:
                    PropFlags |= CPF_NativeAccessSpecifierProtected;
                    break;
                case EAccess::Private:
                    PropFlags |= CPF_NativeAccessSpecifierPrivate;
                    break;
                }

                // Cut the default member initialiser.
                size_t End = Decl.size();
                // Depth of template brackets. Within them a comma separates arguments, so
                // TMap<FName, int32> does not count as two declarators.
                int Angle = 0;
                for (size_t I = 0; I < Decl.size(); ++I)
                {
                    const FToken& T = Decl[I];
                    if (T.Type != ETokenType::Punct)
                    {
                        continue;
                    }
                    if (T.Text == "<")
                        ++Angle;
                    else if (T.Text == ">")
                        --Angle;
                    else if (Angle == 0 && (T.Text == "=" || T.Text == "{"))
                    {
                        // The first '=' or '{' ends the scan, so what the initialiser contains is
                        // not tested: "float X = FMath::Max(1, 2)" does not trip over its
                        // parentheses or comma.
                        End = I;
                        break;
                    }
                    else if (Angle == 0 && T.Text == ":")
                    {
                        // A single ':' can only be a bit-field width here, since "::" is a token
                        // of its own.
                        Error(T.Line, "bit-field properties are not supported; use bool");
                        return;
                    }
                    else if (Angle == 0 && (T.Text == "[" || T.Text == "("))
                    {
                        Error(T.Line, "UPROPERTY must declare a data member (no C arrays or functions)");
                        return;
                    }
                    else if (Angle == 0 && T.Text == ",")
                    {
                        Error(T.Line, "declare one property per UPROPERTY");
                        return;
                    }
                }
                Decl.resize(End);
                // A type and a name are needed, so two tokens at least, with the name last now
                // that the initialiser is gone.
                if (Decl.size() < 2 || Decl.back().Type != ETokenType::Identifier)
                {
                    Error(Line, "UPROPERTY must be followed by a member declaration");
                    return;
                }
                for (const FToken& T : Decl)
                {
                    if (T.Type == ETokenType::Identifier && T.Text == "static")
                    {
                        // ClassifyType does not drop "static", so without this check the user
                        // would get a less clear message about an unknown type.
                        Error(T.Line, "static members cannot be reflected properties");
                        return;
                    }
                }
                FPropertyDecl Property;
                Property.Name = Decl.back().Text;
                Property.Line = Decl.back().Line;
                // What remains after the name is taken off is the type.
                Decl.pop_back();
                std::string Why;
                if (!ClassifyType(Decl, Property.Type, Why))
                {
                    Error(Property.Line, Class.CppName + "::" + Property.Name + ": " + Why);
                    return;
                }
                // Known only after classification, which is why this flag is added last.
                if (Property.Type.bObjectWrapper)
                {
                    PropFlags |= CPF_UObjectWrapper;
                }
                Property.Flags = PropFlags;
                Class.Properties.push_back(std::move(Property));
            }

            // Reads one UFUNCTION. Only functions without parameters are accepted; anything else
            // is reported and left out, and ParseBody goes on behind it.
            void ParseFunction(FClassDecl& Class, EAccess Access)
            {
                using namespace Flags;
                const int Line = Tokens[Pos].Line;
                std::vector<FSpecifier> Specs = ParseSpecifiers();
                bool bHadBody = false;
                std::vector<FToken> Decl = TakeDeclaration(true, bHadBody);
                // Tested after the declaration has been taken, so that its tokens are not read
                // again as members.
                if (Class.bIsStruct)
                {
                    Error(Line, "UFUNCTION in a USTRUCT is not supported");
                    return;
                }
                FFunctionDecl Function;
                Function.Line = Line;
                // Every reflected function starts as native; the specifiers and the declaration
                // add the other bits.
                uint32_t FunctionFlags = FUNC_Native;
                for (const FSpecifier& Spec : Specs)
                {
                    const std::string Key = Lower(Spec.Key);
                    if (Key == "blueprintcallable")
                        FunctionFlags |= FUNC_BlueprintCallable;
                    else if (Key == "blueprintpure")
                        FunctionFlags |= FUNC_BlueprintCallable | FUNC_BlueprintPure;
                    else if (Key == "exec")
                        FunctionFlags |= FUNC_Exec;
                    else if (Key == "blueprintimplementableevent" || Key == "blueprintnativeevent" || Key == "server" ||
                             Key == "client" || Key == "netmulticast" || Key == "reliable" || Key == "unreliable")
                    {
                        Error(Line, "UFUNCTION(" + Spec.Key + ") is not supported");
                        return;
                    }
                }
                // [static|virtual|inline|FORCEINLINE]* ReturnType Name ( params ) [const] [override|final] [= 0]
                size_t Open = 0;
                // The first '(' opens the parameter list, and the identifier right before it is
                // the function's name.
                while (Open < Decl.size() && !(Decl[Open].Type == ETokenType::Punct && Decl[Open].Text == "("))
                {
                    ++Open;
                }
                // Also refuses a declaration with no '(' at all, such as a data member behind
                // UFUNCTION. Open == 0 has to be tested before Decl[Open - 1] is read.
                if (Open == 0 || Open >= Decl.size() || Decl[Open - 1].Type != ETokenType::Identifier)
                {
                    Error(Line, "UFUNCTION must be followed by a function declaration");
                    return;
                }
                Function.Name = Decl[Open - 1].Text;
                bool bVirtual = false;
                std::vector<FToken> ReturnType;
                // The bound I + 1 < Open leaves the name out. What is not a known keyword belongs
                // to the return type; '&' is dropped, so "const FString& GetName()" is recorded as
                // returning an FString.
                for (size_t I = 0; I + 1 < Open; ++I)
                {
                    const std::string& S = Decl[I].Text;
                    if (S == "static")
                        Function.bStatic = true;
                    else if (S == "virtual")
                        bVirtual = true;
                    else if (S == "inline" || S == "FORCEINLINE" || S == "FORCENOINLINE" || S == "explicit")
                        continue;
                    else if (S == "&")
                        continue;
                    else
                        ReturnType.push_back(Decl[I]);
                }
                // Starts behind the '(' and therefore with Depth 1. A nested ')' only lowers the
                // depth and stays in Params; the one that reaches 0 ends the list.
                size_t Close = Open + 1;
                int Depth = 1;
                std::vector<FToken> Params;
                while (Close < Decl.size())
                {
                    const FToken& T = Decl[Close];
                    if (T.Type == ETokenType::Punct && T.Text == "(")
                        ++Depth;
                    else if (T.Type == ETokenType::Punct && T.Text == ")" && --Depth == 0)
                        break;
                    Params.push_back(T);
                    ++Close;
                }
                // "()" and "(void)" both count as no parameters.
                if (!(Params.empty() || (Params.size() == 1 && Params[0].Text == "void")))
                {
                    Error(Line, Class.CppName + "::" + Function.Name +
                                    ": reflected functions with parameters are not supported");
                    return;
                }
                // Looks at what follows the parameter list. An override is virtual even when the
                // keyword is not written; other tokens, such as "= 0", have no effect.
                for (size_t I = Close + 1; I < Decl.size(); ++I)
                {
                    const std::string& S = Decl[I].Text;
                    if (S == "const")
                        FunctionFlags |= FUNC_Const;
                    else if (S == "override")
                        bVirtual = true;
                }
                // FUNC_Final stands for "not virtual" here, so static functions get it as well.
                if (!bVirtual)
                {
                    FunctionFlags |= FUNC_Final;
                }
                if (Function.bStatic)
                {
                    FunctionFlags |= FUNC_Static;
                }
                FunctionFlags |= Access == EAccess::Public
                                     ? FUNC_Public
                                     : (Access == EAccess::Protected ? FUNC_Protected : FUNC_Private);
                // A plain "void" leaves bHasReturn false. A declaration with no return type at all
                // goes on to ClassifyType, which reports a missing type.
                if (!(ReturnType.size() == 1 && ReturnType[0].Text == "void"))
                {
                    std::string Why;
                    if (!ClassifyType(ReturnType, Function.Return, Why))
                    {
                        Error(Line, Class.CppName + "::" + Function.Name + ": return " + Why);
                        return;
                    }
                    Function.bHasReturn = true;
                }
                Function.Flags = FunctionFlags;
                Class.Functions.push_back(std::move(Function));
            }

            // Reads one UENUM up to the closing brace and an optional ';'. An error returns
            // without storing the enum, and Run resumes scanning at the token where it stopped.
            void ParseEnum()
            {
                const int MacroLine = Tokens[Pos].Line;
                // The specifiers are not used; the call is needed to move Pos past them.
                ParseSpecifiers();
                FEnumDecl Enum;
                Enum.Line = MacroLine;
                if (IsIdent(0, "namespace"))
                {
                    Error(MacroLine, "namespaced UENUMs are not supported; use enum class");
                    return;
                }
                if (!IsIdent(0, "enum"))
                {
                    Error(MacroLine, "UENUM must be followed by an enum");
                    return;
                }
                ++Pos;
                // Replaces the struct's default of EnumClass, which holds only if "class" or
                // "struct" follows.
                Enum.Form = EEnumForm::Regular;
                if (IsIdent(0, "class") || IsIdent(0, "struct"))
                {
                    Enum.Form = EEnumForm::EnumClass;
                    ++Pos;
                }
                if (!Peek() || Peek()->Type != ETokenType::Identifier)
                {
                    Error(MacroLine, "expected the enum's name");
                    return;
                }
                Enum.Name = Tokens[Pos].Text;
                // From here on errors point at the name instead of the macro.
                Enum.Line = Tokens[Pos].Line;
                ++Pos;
                if (IsPunct(0, ":"))
                {
                    ++Pos;
                    while (Pos < Tokens.size() && !IsPunct(0, "{"))
                    {
                        // Words are joined with a blank between them: ": uint8" gives "uint8" and
                        // ": unsigned char" gives "unsigned char".
                        Enum.UnderlyingType += (Enum.UnderlyingType.empty() ? "" : " ") + Tokens[Pos++].Text;
                    }
                }
                // A forward declaration stops here, at its ';'.
                if (!IsPunct(0, "{"))
                {
                    Error(Enum.Line, Enum.Name + ": expected the enumerators");
                    return;
                }
                ++Pos;
                while (Pos < Tokens.size() && !IsPunct(0, "}"))
                {
                    if (Peek()->Type != ETokenType::Identifier)
                    {
                        Error(Tokens[Pos].Line, Enum.Name + ": expected an enumerator");
                        return;
                    }
                    Enum.Entries.push_back(Tokens[Pos++].Text);
                    // Skips the initialiser and UMETA up to the next ',' or '}' outside brackets.
                    // In "A = F(1, 2), B" the first comma is met at depth 1 and passed over, the
                    // second at depth 0 and ends the entry.
                    int Depth = 0;
                    while (Pos < Tokens.size())
                    {
                        if (IsPunct(0, "(") || IsPunct(0, "{"))
                            ++Depth;
                        else if (IsPunct(0, ")") || (IsPunct(0, "}") && Depth > 0))
                            --Depth;
                        else if (Depth == 0 && (IsPunct(0, ",") || IsPunct(0, "}")))
                            break;
                        ++Pos;
                    }
                    // The comma is optional, so the last enumerator may be written with or without
                    // one.
                    if (IsPunct(0, ","))
                    {
                        ++Pos;
                    }
                }
                ++Pos;
                if (IsPunct(0, ";"))
                {
                    ++Pos;
                }
                Out.Enums.push_back(std::move(Enum));
            }

            // References, not copies: the path, the token list and the outputs must outlive the
            // parser. Tokens must not change meanwhile, because methods hold references to its
            // elements while Pos moves.
            const std::string& Path;
            const std::vector<FToken>& Tokens;
            FHeaderFile& Out;
            FDiagnostics& Diagnostics;
            size_t Pos = 0;
        };
    } // namespace

    // Fills Out from one header and returns true if this call added no error. Classes and Enums
    // are appended to and not cleared first, so Out should be empty on entry.
    bool ParseHeader(const std::string& Path, const std::string& Source, FHeaderFile& Out, FDiagnostics& Diagnostics)
    {
        // Diagnostics may already hold errors from other headers, so success is judged by whether
        // the count has grown, not by whether the list is empty.
        const size_t ErrorsBefore = Diagnostics.Errors.size();
        Out.Path = Path;
        // Both kinds of slash count as separators. "Source/Foo.h" gives File "Foo.h" and BaseName
        // "Foo"; only the last extension is cut, so "Foo.Bar.h" gives "Foo.Bar".
        const size_t Slash = Path.find_last_of("/\\");
        const std::string File = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
        const size_t Dot = File.find_last_of('.');
        Out.BaseName = Dot == std::string::npos ? File : File.substr(0, Dot);

        std::vector<FToken> Tokens;
        std::vector<FInclude> Includes;
        Tokenize(Source, Tokens, Includes);

        const std::string Generated = Out.BaseName + ".generated.h";
        // Stays 0 until the header's own generated include is seen, and so also tells the loop
        // whether a later include comes too late.
        int GeneratedLine = 0;
        for (const FInclude& Include : Includes)
        {
            // The path must match exactly; with a directory in front it is treated as one that
            // belongs to another header.
            if (Include.Path == Generated)
            {
                GeneratedLine = Include.Line;
            }
            else if (GeneratedLine != 0)
            {
                Diagnostics.Error(Path, Include.Line,
                                  "#include after \"" + Generated + "\"; it must be the last include");
            }
            else if (Include.Path.size() > 12 &&
                     Include.Path.compare(Include.Path.size() - 12, 12, ".generated.h") == 0)
            {
                Diagnostics.Error(Path, Include.Line,
                                  "\"" + Include.Path + "\" does not belong to this header; expected \"" + Generated +
                                      "\"");
            }
        }

        FParser Parser(Path, Tokens, Out, Diagnostics);
        Parser.Run();
        // A header without reflected types needs no generated include. This has to run after the
        // parser, which fills the two lists; the error points at the first class or, failing that,
        // the first enum.
        if (GeneratedLine == 0 && (!Out.Classes.empty() || !Out.Enums.empty()))
        {
            const int Line = !Out.Classes.empty() ? Out.Classes[0].Line : Out.Enums[0].Line;
            Diagnostics.Error(Path, Line, "reflected types need #include \"" + Generated + "\"");
        }
        return Diagnostics.Errors.size() == ErrorsBefore;
    }
} // namespace HeaderTool
