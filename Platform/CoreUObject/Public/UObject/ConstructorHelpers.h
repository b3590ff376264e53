// Finders for constructors: FObjectFinder<T> loads a fixed asset by path once and
// keeps it rooted, so the usual "static FObjectFinder" in a constructor hands the
// same object to every later construction. A path nothing provides gives null
// (Succeeded() false) and a logged warning. FClassFinder does the same for classes.
#pragma once

#include "CoreTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

namespace ConstructorHelpers
{
    namespace Private
    {
        COREUOBJECT_API UObject* FindOrLoadObject(const UClass* Class, const TCHAR* PathName);
        COREUOBJECT_API UClass* FindOrLoadClass(const UClass* BaseClass, const TCHAR* PathName);
    } // namespace Private

    template <class T>
    struct FObjectFinder
    {
        TObjectPtr<T> Object;

        explicit FObjectFinder(const TCHAR* ObjectToFind)
            : Object(static_cast<T*>(Private::FindOrLoadObject(T::StaticClass(), ObjectToFind)))
        {
        }
        bool Succeeded() const { return Object != nullptr; }
    };

    template <class T>
    struct FObjectFinderOptional
    {
        explicit FObjectFinderOptional(const TCHAR* InObjectToFind) : ObjectToFind(InObjectToFind) {}
        T* Get()
        {
            if (!bSearched)
            {
                bSearched = true;
                Object = static_cast<T*>(Private::FindOrLoadObject(T::StaticClass(), ObjectToFind));
            }
            return Object;
        }
        bool Succeeded() { return Get() != nullptr; }

    private:
        T* Object = nullptr;
        const TCHAR* ObjectToFind;
        bool bSearched = false;
    };

    template <class T>
    struct FClassFinder
    {
        TSubclassOf<T> Class;

        explicit FClassFinder(const TCHAR* ClassToFind) : Class(Private::FindOrLoadClass(T::StaticClass(), ClassToFind))
        {
        }
        bool Succeeded() const { return Class.Get() != nullptr; }
    };
} // namespace ConstructorHelpers
