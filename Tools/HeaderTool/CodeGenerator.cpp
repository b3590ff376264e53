#include "HeaderModel.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

namespace HeaderTool
{
    namespace
    {
        std::string Sanitize(const std::string& S)
        {
            std::string Out;
            for (char C : S)
            {
                Out += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
            }
            return Out;
        }

        std::string FileId(const std::string& Module, const std::string& Base)
        {
            return "FID_" + Sanitize(Module) + "_" + Sanitize(Base) + "_h";
        }

        std::string Hex(uint64_t Value)
        {
            char Buffer[32];
            std::snprintf(Buffer, sizeof(Buffer), "0x%016llxull", static_cast<unsigned long long>(Value));
            return Buffer;
        }

        std::string Hex32(uint32_t Value)
        {
            char Buffer[32];
            std::snprintf(Buffer, sizeof(Buffer), "0x%08xu", Value);
            return Buffer;
        }

        const char* KindName(EPropertyKind Kind)
        {
            switch (Kind)
            {
            case EPropertyKind::Bool:
                return "Bool";
            case EPropertyKind::Byte:
                return "Byte";
            case EPropertyKind::Int:
                return "Int";
            case EPropertyKind::Int64:
                return "Int64";
            case EPropertyKind::Float:
                return "Float";
            case EPropertyKind::Double:
                return "Double";
            case EPropertyKind::Str:
                return "Str";
            case EPropertyKind::Name:
                return "Name";
            case EPropertyKind::Text:
                return "Text";
            case EPropertyKind::Enum:
                return "Enum";
            case EPropertyKind::Struct:
                return "Struct";
            case EPropertyKind::Object:
                return "Object";
            case EPropertyKind::Class:
                return "Class";
            case EPropertyKind::WeakObject:
                return "WeakObject";
            case EPropertyKind::Array:
                return "Array";
            }
            return "Int";
        }

        std::string Text(const std::string& S)
        {
            return S.empty() ? std::string("nullptr") : "TEXT(\"" + S + "\")";
        }

        std::string StructsName(const FClassDecl& Class)
        {
            return (Class.bIsStruct ? "Z_Construct_UScriptStruct_" : "Z_Construct_UClass_") + Class.CppName +
                   "_Statics";
        }

        std::string PrefixLess(const std::string& Name)
        {
            if (Name.size() > 1 && (Name[0] == 'U' || Name[0] == 'A' || Name[0] == 'F') &&
                std::isupper(static_cast<unsigned char>(Name[1])))
            {
                return Name.substr(1);
            }
            return Name;
        }

        // Writes the parameter block of one property (and its element's first).
        // TypeExpr names the C++ type in the generated code.
        void EmitPropertyParams(std::ostringstream& Decl, std::ostringstream& Def, const std::string& Statics,
                                const std::string& ParamsName, const FPropertyType& Type, const std::string& Name,
                                const std::string& OffsetExpr, uint64_t PropFlags, const std::string& TypeExpr,
                                const std::string& What, std::string& OutInnerRef)
        {
            std::string InnerRef = "nullptr";
            std::string ArrayOps = "nullptr";
            if (Type.Kind == EPropertyKind::Array)
            {
                const std::string InnerName = ParamsName + "_Inner";
                const std::string InnerType = "typename " + TypeExpr + "::ElementType";
                std::string Unused;
                uint64_t InnerFlags = Type.Inner->bObjectWrapper ? Flags::CPF_UObjectWrapper : 0;
                std::ostringstream InnerDef;
                Decl << "    static const UECodeGen::FPropertyParams " << InnerName << ";\n";
                Decl << "    static_assert(UECodeGen::MatchesPropertyKind<" << InnerType
                     << ">(UECodeGen::EPropertyGenKind::" << KindName(Type.Inner->Kind) << "), \"" << What
                     << ": the element type is not what the header tool read\");\n";
                Def << "const UECodeGen::FPropertyParams " << Statics << "::" << InnerName
                    << " = {UECodeGen::EPropertyGenKind::" << KindName(Type.Inner->Kind) << ", " << Text(Name) << ", "
                    << Text(Type.Inner->CppText) << ", 0, (EPropertyFlags)" << Hex(InnerFlags) << ", "
                    << Text(Type.Inner->RefName) << ", &TPropertyValueOps<" << InnerType
                    << ">::Ops, nullptr, nullptr};\n";
                InnerRef = "&" + Statics + "::" + InnerName;
                ArrayOps = "&TScriptArrayOps<" + TypeExpr + ">::Ops";
            }
            Decl << "    static_assert(UECodeGen::MatchesPropertyKind<" << TypeExpr
                 << ">(UECodeGen::EPropertyGenKind::" << KindName(Type.Kind) << "), \"" << What
                 << " is not what the header tool read\");\n";
            std::ostringstream Entry;
            Entry << "{UECodeGen::EPropertyGenKind::" << KindName(Type.Kind) << ", " << Text(Name) << ", "
                  << Text(Type.CppText) << ", " << OffsetExpr << ", (EPropertyFlags)" << Hex(PropFlags) << ", "
                  << Text(Type.RefName) << ", &TPropertyValueOps<" << TypeExpr << ">::Ops, " << ArrayOps << ", "
                  << InnerRef << "}";
            OutInnerRef = Entry.str();
        }

        void EmitClass(std::ostringstream& Out, const FClassDecl& Class, const std::string& Package,
                       const std::set<std::string>& ModuleStructs)
        {
            const std::string Statics = StructsName(Class);
            std::ostringstream Decl;
            std::ostringstream Def;

            std::vector<std::string> PropertyEntries;
            for (const FPropertyDecl& Property : Class.Properties)
            {
                const std::string TypeExpr = "decltype(T::" + Property.Name + ")";
                std::string Entry;
                EmitPropertyParams(Decl, Def, Statics, "Prop_" + Property.Name, Property.Type, Property.Name,
                                   "(int32)offsetof(T, " + Property.Name + ")", Property.Flags, TypeExpr,
                                   Class.CppName + "::" + Property.Name, Entry);
                PropertyEntries.push_back(Entry);
            }

            std::vector<std::string> FunctionEntries;
            for (const FFunctionDecl& Function : Class.Functions)
            {
                const std::string Call = Function.bStatic ? "T::" + Function.Name + "()"
                                                          : "static_cast<T*>(Context)->" + Function.Name + "()";
                std::string ReturnRef = "nullptr";
                Decl << "    static void exec_" << Function.Name << "(UObject* Context, void* Parms)\n    {\n";
                if (Function.bHasReturn)
                {
                    const std::string R = "R_" + Function.Name;
                    Decl << "        *static_cast<" << R << "*>(Parms) = " << Call << ";\n    }\n";
                    Decl << "    using " << R << " = std::remove_cvref_t<decltype(std::declval<T&>()." << Function.Name
                         << "())>;\n";
                    const uint64_t ReturnFlags = Flags::CPF_Parm | Flags::CPF_OutParm | Flags::CPF_ReturnParm |
                                                 (Function.Return.bObjectWrapper ? Flags::CPF_UObjectWrapper : 0);
                    std::string Entry;
                    EmitPropertyParams(Decl, Def, Statics, "Return_" + Function.Name, Function.Return, "ReturnValue",
                                       "0", ReturnFlags, R, Class.CppName + "::" + Function.Name + " return value",
                                       Entry);
                    Decl << "    static const UECodeGen::FPropertyParams Return_" << Function.Name << ";\n";
                    Def << "const UECodeGen::FPropertyParams " << Statics << "::Return_" << Function.Name << " = "
                        << Entry << ";\n";
                    ReturnRef = "&" + Statics + "::Return_" + Function.Name;
                }
                else
                {
                    Decl << "        (void)Parms;\n";
                    if (Function.bStatic)
                    {
                        Decl << "        (void)Context;\n";
                    }
                    Decl << "        " << Call << ";\n    }\n";
                }
                FunctionEntries.push_back("{" + Text(Function.Name) + ", (EFunctionFlags)" + Hex32(Function.Flags) +
                                          ", &" + Statics + "::exec_" + Function.Name + ", " + ReturnRef + "}");
            }

            Out << "struct " << Statics << "\n{\n    using T = " << Class.CppName << ";\n";
            Out << Decl.str();
            if (!PropertyEntries.empty())
            {
                Out << "    static const UECodeGen::FPropertyParams Properties[" << PropertyEntries.size() << "];\n";
            }
            if (!FunctionEntries.empty())
            {
                Out << "    static const UECodeGen::FFunctionParams Functions[" << FunctionEntries.size() << "];\n";
            }
            if (Class.bIsStruct)
            {
                Out << "    static const UECodeGen::FStructParams StructParams;\n";
            }
            else
            {
                const std::string Args = Class.bHasInitializerConstructor ? "(Initializer)" : "()";
                Out << "    template <typename U>\n    static void Construct(const FObjectInitializer& Initializer)\n  "
                       "  {\n"
                    << "        (void)Initializer;\n        new (static_cast<void*>(Initializer.GetObj())) U" << Args
                    << ";\n    }\n";
                Out << "    template <typename U>\n    static constexpr UClass::ClassConstructorType "
                       "GetConstructor()\n    {\n"
                    << "        if constexpr (std::is_abstract_v<U>)\n        {\n            return nullptr;\n        "
                       "}\n"
                    << "        else\n        {\n            return &Construct<U>;\n        }\n    }\n";
                Out << "    static const UECodeGen::FClassParams ClassParams;\n";
            }
            Out << "};\n";
            Out << Def.str();
            if (!PropertyEntries.empty())
            {
                Out << "const UECodeGen::FPropertyParams " << Statics << "::Properties[" << PropertyEntries.size()
                    << "] = {\n";
                for (const std::string& Entry : PropertyEntries)
                {
                    Out << "    " << Entry << ",\n";
                }
                Out << "};\n";
            }
            if (!FunctionEntries.empty())
            {
                Out << "const UECodeGen::FFunctionParams " << Statics << "::Functions[" << FunctionEntries.size()
                    << "] = {\n";
                for (const std::string& Entry : FunctionEntries)
                {
                    Out << "    " << Entry << ",\n";
                }
                Out << "};\n";
            }
            const std::string Props = PropertyEntries.empty() ? "nullptr" : Statics + "::Properties";
            const std::string Funcs = FunctionEntries.empty() ? "nullptr" : Statics + "::Functions";
            if (Class.bIsStruct)
            {
                const bool bSuperIsStruct = !Class.SuperCppName.empty() && ModuleStructs.count(Class.SuperCppName);
                Out << "const UECodeGen::FStructParams " << Statics << "::StructParams = {"
                    << Text(PrefixLess(Class.CppName)) << ", " << Text(Package) << ", "
                    << (bSuperIsStruct ? "&" + Class.SuperCppName + "::StaticStruct" : std::string("nullptr"))
                    << ", &TPropertyValueOps<T>::Ops, " << Props << ", " << PropertyEntries.size() << "};\n";
                Out << "UScriptStruct* " << Class.CppName << "::StaticStruct()\n{\n"
                    << "    static UScriptStruct* Struct = UECodeGen::ConstructNativeStruct(" << Statics
                    << "::StructParams);\n"
                    << "    return Struct;\n}\n";
                Out << "static UECodeGen::FRegisterCompiledInInfo Z_Register_" << Class.CppName << "(&" << Class.CppName
                    << "::StaticStruct);\n\n";
                return;
            }
            Out << "const UECodeGen::FClassParams " << Statics << "::ClassParams = {" << Text(PrefixLess(Class.CppName))
                << ", TEXT(\"" << Class.CppName.substr(0, 1) << "\"), " << Text(Package) << ", &T::Super::StaticClass, "
                << "(int32)sizeof(T), (int32)alignof(T), (EClassFlags)" << Hex32(Class.ClassFlags) << ", (EClassFlags)"
                << Hex32(Class.ClearedInheritedFlags) << ", " << Text(Class.ConfigName) << ", "
                << Text(Class.WithinName) << ", GetConstructor<T>(), &T::AddReferencedObjects, " << Props << ", "
                << PropertyEntries.size() << ", " << Funcs << ", " << FunctionEntries.size() << "};\n";
            Out << "UClass* " << Class.CppName << "::StaticClass()\n{\n"
                << "    static UClass* Class = UECodeGen::ConstructNativeClass(" << Statics << "::ClassParams);\n"
                << "    return Class;\n}\n";
            Out << "static UECodeGen::FRegisterCompiledInInfo Z_Register_" << Class.CppName << "(&" << Class.CppName
                << "::StaticClass);\n\n";
        }

        void EmitEnum(std::ostringstream& Out, const FEnumDecl& Enum, const std::string& Package)
        {
            Out << "template <>\nUEnum* StaticEnum<" << Enum.Name << ">()\n{\n";
            if (!Enum.Entries.empty())
            {
                Out << "    static const UECodeGen::FEnumEntryParams Entries[] = {\n";
                for (const std::string& Entry : Enum.Entries)
                {
                    Out << "        {" << Text(Entry) << ", (int64)" << Enum.Name << "::" << Entry << "},\n";
                }
                Out << "    };\n";
            }
            const char* Form = Enum.Form == EEnumForm::EnumClass
                                   ? "EnumClass"
                                   : (Enum.Form == EEnumForm::Namespaced ? "Namespaced" : "Regular");
            Out << "    static const UECodeGen::FEnumParams Params = {" << Text(Enum.Name) << ", " << Text(Package)
                << ", UEnum::ECppForm::" << Form << ", " << (Enum.Entries.empty() ? "nullptr" : "Entries") << ", "
                << Enum.Entries.size() << "};\n";
            Out << "    static UEnum* Enum = UECodeGen::ConstructNativeEnum(Params);\n    return Enum;\n}\n";
            Out << "static UECodeGen::FRegisterCompiledInInfo Z_Register_" << Enum.Name << "(&StaticEnum<" << Enum.Name
                << ">);\n\n";
        }
    } // namespace

    std::string GenerateHeader(const FHeaderFile& Header, const std::string& ModuleName, const std::string& PackageName)
    {
        const std::string Id = FileId(ModuleName, Header.BaseName);
        std::ostringstream Out;
        Out << "// Generated by the header tool from " << Header.BaseName << ".h; do not edit.\n";
        Out << "#include \"UObject/ObjectMacros.h\"\n\n";
        Out << "#ifdef CURRENT_FILE_ID\n#undef CURRENT_FILE_ID\n#endif\n";
        Out << "#define CURRENT_FILE_ID " << Id << "\n\n";
        for (const FClassDecl& Class : Header.Classes)
        {
            const std::string Statics = StructsName(Class);
            const std::string Macro = Id + "_" + std::to_string(Class.BodyLine) +
                                      (Class.bLegacyBody ? "_GENERATED_BODY_LEGACY" : "_GENERATED_BODY");
            Out << "#define " << Macro << " \\\n";
            if (Class.bIsStruct)
            {
                if (!Class.SuperCppName.empty())
                {
                    Out << "    using Super = " << Class.SuperCppName << "; \\\n";
                }
                Out << "    friend struct " << Statics << "; \\\n";
                Out << "    static UScriptStruct* StaticStruct();\n\n";
                continue;
            }
            Out << "public: \\\n";
            Out << "    using Super = " << Class.SuperCppName << "; \\\n";
            Out << "    using ThisClass = " << Class.CppName << "; \\\n";
            Out << "    static UClass* StaticClass(); \\\n";
            Out << "    static const TCHAR* StaticPackage() { return TEXT(\"" << PackageName << "\"); } \\\n";
            Out << "    friend struct " << Statics << "; \\\n";
            if (Class.bLegacyBody)
            {
                Out << "    " << Class.CppName << "(const FObjectInitializer& ObjectInitializer); \\\n";
                Out << "public:\n\n";
            }
            else
            {
                Out << "private:\n\n";
            }
        }
        for (const FEnumDecl& Enum : Header.Enums)
        {
            if (Enum.UnderlyingType.empty())
            {
                continue;
            }
            Out << "enum " << (Enum.Form == EEnumForm::EnumClass ? "class " : "") << Enum.Name << " : "
                << Enum.UnderlyingType << ";\n";
            Out << "template <>\nUEnum* StaticEnum<" << Enum.Name << ">();\n\n";
        }
        return Out.str();
    }

    std::string GenerateModuleCpp(const std::vector<FHeaderFile>& Headers, const std::string& ModuleName,
                                  const std::string& PackageName)
    {
        std::set<std::string> ModuleStructs;
        for (const FHeaderFile& Header : Headers)
        {
            for (const FClassDecl& Class : Header.Classes)
            {
                if (Class.bIsStruct)
                {
                    ModuleStructs.insert(Class.CppName);
                }
            }
        }
        std::ostringstream Out;
        Out << "// Generated by the header tool for the module " << ModuleName << "; do not edit.\n";
        Out << "#include \"UObject/GeneratedCppIncludes.h\"\n";
        for (const FHeaderFile& Header : Headers)
        {
            Out << "#include \"" << Header.Path << "\"\n";
        }
        Out << "\n#include <cstddef>\n#include <type_traits>\n#include <utility>\n\n";
        Out << "// Reflected members are reached through the friend each GENERATED_BODY declares.\n";
        Out << "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n";
        Out << "namespace UECodeGen = UE::CoreUObject::Private;\n\n";
        for (const FHeaderFile& Header : Headers)
        {
            for (const FEnumDecl& Enum : Header.Enums)
            {
                EmitEnum(Out, Enum, PackageName);
            }
        }
        for (const FHeaderFile& Header : Headers)
        {
            for (const FClassDecl& Class : Header.Classes)
            {
                EmitClass(Out, Class, PackageName, ModuleStructs);
            }
        }
        return Out.str();
    }
} // namespace HeaderTool
