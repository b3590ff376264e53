// UInputComponent: an actor's classic input bindings: key events (BindKey), touches
// (BindTouch), named actions and axes of the player input's mappings (BindAction,
// BindAxis) and raw axis keys (BindAxisKey). The player controller's input stack holds
// the components that receive input; each frame the player input walks it from the
// top (the last pushed) and fires every binding whose event happened this frame, once
// per occurrence. A binding that consumes its input (the default) hides the key from
// components further down the stack; a component with bBlockInput hides everything.
// Bindings to an object hold it weakly: once it is gone they are never called.
// Game thread only.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Delegates/Delegate.h"
#include "InputCoreTypes.h"
#include "Math/Vector.h"
#include "InputComponent.generated.h"

DECLARE_DELEGATE(FInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FInputActionHandlerWithKeySignature, FKey);
DECLARE_DELEGATE_OneParam(FInputAxisHandlerSignature, float);
DECLARE_DELEGATE_TwoParams(FInputTouchHandlerSignature, ETouchIndex::Type, FVector);

// A key and the modifier keys that must be held with it.
struct FInputChord
{
    FInputChord() = default;
    FInputChord(const FKey InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
        : Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
    {
    }

    FKey Key;
    bool bShift = false;
    bool bCtrl = false;
    bool bAlt = false;
    bool bCmd = false;
};

// Identifies one binding of a component, for removal.
struct FInputBindingHandle
{
    uint32 GetHandle() const { return Handle; }

protected:
    uint32 Handle = 0;
    friend class UInputComponent;
};

struct FInputBinding : FInputBindingHandle
{
    // Hides the key from components further down the stack.
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
};

struct FInputKeyBinding : FInputBinding
{
    FInputKeyBinding() = default;
    FInputKeyBinding(const FInputChord InChord, const EInputEvent InKeyEvent) : Chord(InChord), KeyEvent(InKeyEvent) {}

    FInputChord Chord;
    EInputEvent KeyEvent = IE_Pressed;
    // One of the two is bound; the second passes the key.
    FInputActionHandlerSignature KeyDelegate;
    FInputActionHandlerWithKeySignature KeyWithKeyDelegate;
};

struct FInputTouchBinding : FInputBinding
{
    FInputTouchBinding() = default;
    explicit FInputTouchBinding(const EInputEvent InKeyEvent) : KeyEvent(InKeyEvent) {}

    // IE_Pressed when a finger goes down, IE_Released when it lifts, IE_Repeat when it moves.
    EInputEvent KeyEvent = IE_Pressed;
    // Receives the finger and its location: X and Y in viewport pixels, Z 1 while touching.
    FInputTouchHandlerSignature TouchDelegate;
};

struct FInputActionBinding : FInputBinding
{
    FInputActionBinding() = default;
    FInputActionBinding(const FName InActionName, const EInputEvent InKeyEvent)
        : ActionName(InActionName), KeyEvent(InKeyEvent)
    {
    }

    FName GetActionName() const { return ActionName; }

    FName ActionName;
    EInputEvent KeyEvent = IE_Pressed;
    FInputActionHandlerSignature ActionDelegate;
    FInputActionHandlerWithKeySignature ActionWithKeyDelegate;
};

struct FInputAxisBinding : FInputBinding
{
    FInputAxisBinding() = default;
    explicit FInputAxisBinding(const FName InAxisName) : AxisName(InAxisName) {}

    FName AxisName;
    // Called every frame with the axis value, zero included.
    FInputAxisHandlerSignature AxisDelegate;
    // The value of the last processed frame.
    float AxisValue = 0.0f;
};

struct FInputAxisKeyBinding : FInputBinding
{
    FInputAxisKeyBinding() = default;
    explicit FInputAxisKeyBinding(const FKey InAxisKey) : AxisKey(InAxisKey) {}

    FKey AxisKey;
    FInputAxisHandlerSignature AxisDelegate;
    float AxisValue = 0.0f;
};

UCLASS(transient, config = Input)
class ENGINE_API UInputComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UInputComponent();

    TArray<FInputKeyBinding> KeyBindings;
    TArray<FInputTouchBinding> TouchBindings;
    TArray<FInputAxisBinding> AxisBindings;
    TArray<FInputAxisKeyBinding> AxisKeyBindings;

    // Components of higher priority are processed first among those pushed together.
    int32 Priority = 0;
    // Nothing below this component in the stack receives input.
    bool bBlockInput = false;

    // A key or chord event: IE_Pressed, IE_Released or IE_Repeat. An invalid key is
    // logged; the binding is still made (and never fires).
    template <class UserClass>
    FInputKeyBinding& BindKey(const FKey Key, const EInputEvent KeyEvent, UserClass* Object,
                              typename FInputActionHandlerSignature::template TMethodPtr<UserClass> Func)
    {
        return BindKey(FInputChord(Key), KeyEvent, Object, Func);
    }
    template <class UserClass>
    FInputKeyBinding& BindKey(const FInputChord Chord, const EInputEvent KeyEvent, UserClass* Object,
                              typename FInputActionHandlerSignature::template TMethodPtr<UserClass> Func)
    {
        FInputKeyBinding& Binding = AddKeyBinding(FInputKeyBinding(Chord, KeyEvent));
        BindIfObject(Binding.KeyDelegate, Object, Func);
        return Binding;
    }
    template <class UserClass>
    FInputKeyBinding& BindKey(const FKey Key, const EInputEvent KeyEvent, UserClass* Object,
                              typename FInputActionHandlerWithKeySignature::template TMethodPtr<UserClass> Func)
    {
        FInputKeyBinding& Binding = AddKeyBinding(FInputKeyBinding(FInputChord(Key), KeyEvent));
        BindIfObject(Binding.KeyWithKeyDelegate, Object, Func);
        return Binding;
    }

    // Any finger; the handler gets the finger and the location in viewport pixels.
    template <class UserClass>
    FInputTouchBinding& BindTouch(const EInputEvent KeyEvent, UserClass* Object,
                                  typename FInputTouchHandlerSignature::template TMethodPtr<UserClass> Func)
    {
        FInputTouchBinding& Binding = AddTouchBinding(FInputTouchBinding(KeyEvent));
        BindIfObject(Binding.TouchDelegate, Object, Func);
        return Binding;
    }

    // A named action of the player input's action mappings (UPlayerInput::AddActionMapping).
    template <class UserClass>
    FInputActionBinding& BindAction(const FName ActionName, const EInputEvent KeyEvent, UserClass* Object,
                                    typename FInputActionHandlerSignature::template TMethodPtr<UserClass> Func)
    {
        FInputActionBinding& Binding = AddActionBinding(FInputActionBinding(ActionName, KeyEvent));
        BindIfObject(Binding.ActionDelegate, Object, Func);
        return Binding;
    }
    template <class UserClass>
    FInputActionBinding& BindAction(const FName ActionName, const EInputEvent KeyEvent, UserClass* Object,
                                    typename FInputActionHandlerWithKeySignature::template TMethodPtr<UserClass> Func)
    {
        FInputActionBinding& Binding = AddActionBinding(FInputActionBinding(ActionName, KeyEvent));
        BindIfObject(Binding.ActionWithKeyDelegate, Object, Func);
        return Binding;
    }

    // A named axis of the player input's axis mappings; read it with GetAxisValue.
    FInputAxisBinding& BindAxis(const FName AxisName);
    template <class UserClass>
    FInputAxisBinding& BindAxis(const FName AxisName, UserClass* Object,
                                typename FInputAxisHandlerSignature::template TMethodPtr<UserClass> Func)
    {
        FInputAxisBinding& Binding = BindAxis(AxisName);
        BindIfObject(Binding.AxisDelegate, Object, Func);
        return Binding;
    }
    FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey);
    template <class UserClass>
    FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey, UserClass* Object,
                                      typename FInputAxisHandlerSignature::template TMethodPtr<UserClass> Func)
    {
        FInputAxisKeyBinding& Binding = BindAxisKey(AxisKey);
        BindIfObject(Binding.AxisDelegate, Object, Func);
        return Binding;
    }

    // The value the last processed frame gave; 0 for an axis that is not bound here.
    float GetAxisValue(const FName AxisName) const;
    float GetAxisKeyValue(const FKey AxisKey) const;

    int32 GetNumActionBindings() const { return ActionBindings.Num(); }
    FInputActionBinding& GetActionBinding(int32 BindingIndex) { return ActionBindings[BindingIndex]; }
    void RemoveActionBinding(int32 BindingIndex);
    bool RemoveActionBindingForHandle(uint32 Handle);
    // Removes the named action bindings; subclasses also remove their own action bindings.
    virtual void ClearActionBindings();
    // Sets the values of the axis bindings back to 0.
    virtual void ClearBindingValues();
    virtual bool HasBindings() const;

protected:
    FInputKeyBinding& AddKeyBinding(FInputKeyBinding&& Binding);
    FInputTouchBinding& AddTouchBinding(FInputTouchBinding&& Binding);
    FInputActionBinding& AddActionBinding(FInputActionBinding&& Binding);
    uint32 MakeBindingHandle() { return ++LastBindingHandle; }
    static void SetBindingHandle(FInputBindingHandle& Binding, uint32 InHandle) { Binding.Handle = InHandle; }

    // A null object is logged and leaves the delegate unbound.
    template <class DelegateType, class UserClass, class FuncType>
    void BindIfObject(DelegateType& Delegate, UserClass* Object, FuncType Func)
    {
        if (Object && Func)
        {
            Delegate.BindUObject(Object, Func);
        }
        else
        {
            LogNullBinding();
        }
    }
    void LogNullBinding() const;

    TArray<FInputActionBinding> ActionBindings;

private:
    uint32 LastBindingHandle = 0;
};
