// UObject: the base of every engine object. Objects are made with NewObject (or
// CreateDefaultSubobject inside a constructor), live in an outer (a package at the
// top) and are freed only by the garbage collector: an object stays alive while a
// root, a reflected reference or a reported reference reaches it. A plain pointer
// member does not keep anything alive. MarkAsGarbage asks for an object to go:
// IsValid() turns false at once, reflected references to it are cleared by the next
// collection and the collection destroys it (BeginDestroy, FinishDestroy, destructor).
// Path names: "/Script/Pkg.Class", "/Game/Dir/Asset.Asset", a subobject of a
// top-level asset "Asset:Sub", deeper ones "Asset:Sub.Inner".
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectBase.h"

class FReferenceCollector;
class UFunction;
class UWorld;

class COREUOBJECT_API UObject : public UObjectBase
{
public:
    using Super = UObject;
    using ThisClass = UObject;
    static UClass* StaticClass();
    static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }

    UObject();
    explicit UObject(const FObjectInitializer& ObjectInitializer);
    ~UObject() override;

    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    FString GetName() const;
    void GetName(FString& OutName) const;
    FString GetPathName(const UObject* StopOuter = nullptr) const;
    // "ClassName PathName".
    FString GetFullName(const UObject* StopOuter = nullptr) const;
    // The top-level package this object lives in.
    UPackage* GetPackage() const;
    UPackage* GetOutermost() const { return GetPackage(); }
    UObject* GetTypedOuter(const UClass* Target) const;
    template <typename T>
    T* GetTypedOuter() const
    {
        return static_cast<T*>(GetTypedOuter(T::StaticClass()));
    }
    // True when SomeOuter is somewhere up this object's outer chain.
    bool IsIn(const UObject* SomeOuter) const;

    bool IsA(const UClass* SomeBase) const;
    template <typename T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }

    bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
    bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
    void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
    void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
    EObjectFlags GetMaskedFlags(EObjectFlags Mask = RF_AllFlags) const { return ObjectFlags & Mask; }
    bool HasAnyInternalFlags(EInternalObjectFlags Flags) const;

    // A class default object, an archetype, or anything inside one.
    bool IsTemplate(EObjectFlags TemplateTypes = (EObjectFlags)(RF_ArchetypeObject | RF_ClassDefaultObject)) const;
    bool IsDefaultSubobject() const;

    void MarkAsGarbage();
    void ClearGarbage();
    bool IsGarbage() const;
    bool IsUnreachable() const;

    void AddToRoot();
    void RemoveFromRoot();
    bool IsRooted() const;

    // The world this object belongs to; objects outside the Engine have none.
    virtual UWorld* GetWorld() const;

    // Runs right after the constructor, once the object is fully built.
    virtual void PostInitProperties();
    virtual void PostLoad() {}
    // The first step of destruction; overrides must call Super::BeginDestroy().
    virtual void BeginDestroy();
    virtual bool IsReadyForFinishDestroy() { return true; }
    // The last step before the destructor; overrides must call Super::FinishDestroy().
    virtual void FinishDestroy();
    bool ConditionalBeginDestroy();
    bool ConditionalFinishDestroy();

    // Classes that hold references the reflection does not see report them here;
    // declare the same static in the subclass and call Super's.
    static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

    UFunction* FindFunction(FName InName) const;
    UFunction* FindFunctionChecked(FName InName) const;
    // Calls a reflected function with its parameter block (the return value included).
    virtual void ProcessEvent(UFunction* Function, void* Parms);

    // Only inside this object's constructor: the subobject gets this object as outer.
    template <class TReturnType>
    TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
    {
        UClass* ReturnType = TReturnType::StaticClass();
        return static_cast<TReturnType*>(
            CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, /*bIsRequired =*/true, bTransient));
    }
    template <class TReturnType, class TClassToConstructByDefault>
    TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
    {
        return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, TReturnType::StaticClass(),
                                                                TClassToConstructByDefault::StaticClass(),
                                                                /*bIsRequired =*/true, bTransient));
    }
    UObject* CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
                                    bool bIsRequired, bool bIsTransient);
    UObject* GetDefaultSubobjectByName(FName ToFind) const;
};

// Non-null, not marked as garbage and not being collected.
COREUOBJECT_API bool IsValid(const UObject* Test);

#include "UObject/UObjectGlobals.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Class.h"
