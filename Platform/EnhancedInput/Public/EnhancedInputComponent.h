// UEnhancedInputComponent: the input component that receives Enhanced Input action
// events. BindAction ties a handler to one trigger event of one action; the handler
// may take nothing, the action's value, or the whole action instance. Each processed
// frame the player input fires every binding whose event the action fired that frame,
// component by component from the top of the stack: a frame that fires both Started
// and Triggered calls the Started bindings first. A binding to an object that is gone
// is never called; bindings of a null action never fire. The classic key, touch and
// axis bindings of UInputComponent work alongside.
#pragma once

#include "CoreMinimal.h"
#include "Components/InputComponent.h"
#include "Delegates/Delegate.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputTriggers.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <memory>

#include "EnhancedInputComponent.generated.h"

DECLARE_DELEGATE(FEnhancedInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FEnhancedInputActionHandlerValueSignature, const FInputActionValue&);
DECLARE_DELEGATE_OneParam(FEnhancedInputActionHandlerInstanceSignature, const FInputActionInstance&);

struct ENHANCEDINPUT_API FEnhancedInputActionEventBinding : FInputBindingHandle
{
    FEnhancedInputActionEventBinding(const UInputAction* InAction, ETriggerEvent InTriggerEvent)
        : Action(InAction), TriggerEvent(InTriggerEvent)
    {
    }
    virtual ~FEnhancedInputActionEventBinding() = default;

    const UInputAction* GetAction() const { return Action.Get(); }
    ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
    // Calls the handler when its object still exists.
    virtual void Execute(const FInputActionInstance& ActionData) const = 0;
    // Whether the handler belongs to that object (a gone object still matches).
    virtual bool IsBoundToObject(const void* Object) const = 0;

private:
    TWeakObjectPtr<const UInputAction> Action;
    ETriggerEvent TriggerEvent = ETriggerEvent::None;
};

template <typename TSignature>
struct TEnhancedInputActionEventDelegateBinding : FEnhancedInputActionEventBinding
{
    using FEnhancedInputActionEventBinding::FEnhancedInputActionEventBinding;

    void Execute(const FInputActionInstance& ActionData) const override
    {
        if constexpr (std::is_same_v<TSignature, FEnhancedInputActionHandlerSignature>)
        {
            Delegate.ExecuteIfBound();
        }
        else if constexpr (std::is_same_v<TSignature, FEnhancedInputActionHandlerValueSignature>)
        {
            Delegate.ExecuteIfBound(ActionData.GetValue());
        }
        else
        {
            Delegate.ExecuteIfBound(ActionData);
        }
    }
    bool IsBoundToObject(const void* Object) const override { return Delegate.IsBoundToObject(Object); }

    TSignature Delegate;
};

// Polls an action's value each frame without a handler (GetBoundActionValue).
struct ENHANCEDINPUT_API FEnhancedInputActionValueBinding
{
    FEnhancedInputActionValueBinding() = default;
    explicit FEnhancedInputActionValueBinding(const UInputAction* InAction) : Action(InAction) {}

    const UInputAction* GetAction() const { return Action.Get(); }
    FInputActionValue GetValue() const { return Value; }

private:
    friend class UEnhancedPlayerInput;

    TWeakObjectPtr<const UInputAction> Action;
    FInputActionValue Value;
};

UCLASS(transient)
class ENHANCEDINPUT_API UEnhancedInputComponent : public UInputComponent
{
    GENERATED_BODY()

public:
    template <class UserClass>
    FEnhancedInputActionEventBinding&
    BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
               typename FEnhancedInputActionHandlerSignature::template TMethodPtr<UserClass> Func)
    {
        return BindObjectHandler<FEnhancedInputActionHandlerSignature>(Action, TriggerEvent, Object, Func);
    }
    template <class UserClass>
    FEnhancedInputActionEventBinding&
    BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
               typename FEnhancedInputActionHandlerValueSignature::template TMethodPtr<UserClass> Func)
    {
        return BindObjectHandler<FEnhancedInputActionHandlerValueSignature>(Action, TriggerEvent, Object, Func);
    }
    template <class UserClass>
    FEnhancedInputActionEventBinding&
    BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
               typename FEnhancedInputActionHandlerInstanceSignature::template TMethodPtr<UserClass> Func)
    {
        return BindObjectHandler<FEnhancedInputActionHandlerInstanceSignature>(Action, TriggerEvent, Object, Func);
    }

    template <typename FunctorType>
    FEnhancedInputActionEventBinding& BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                            FunctorType&& Lambda)
    {
        auto& Binding = AddEventBinding<FEnhancedInputActionHandlerValueSignature>(Action, TriggerEvent);
        Binding.Delegate.BindLambda(std::forward<FunctorType>(Lambda));
        return Binding;
    }
    template <typename FunctorType>
    FEnhancedInputActionEventBinding& BindActionInstanceLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                               FunctorType&& Lambda)
    {
        auto& Binding = AddEventBinding<FEnhancedInputActionHandlerInstanceSignature>(Action, TriggerEvent);
        Binding.Delegate.BindLambda(std::forward<FunctorType>(Lambda));
        return Binding;
    }

    FEnhancedInputActionValueBinding& BindActionValue(const UInputAction* Action);
    // The value of the last processed frame; zero when the action is not bound with BindActionValue.
    FInputActionValue GetBoundActionValue(const UInputAction* Action) const;

    const TArray<std::unique_ptr<FEnhancedInputActionEventBinding>>& GetActionEventBindings() const
    {
        return EnhancedActionEventBindings;
    }
    TArray<FEnhancedInputActionValueBinding>& GetActionValueBindings() { return EnhancedActionValueBindings; }
    const FEnhancedInputActionEventBinding* FindActionEventBinding(uint32 Handle) const;

    bool RemoveActionEventBinding(int32 BindingIndex);
    bool RemoveBindingByHandle(uint32 Handle);
    void ClearActionEventBindings();
    void ClearActionValueBindings();
    // Removes every action event binding whose handler belongs to Owner.
    void ClearBindingsForObject(const UObject* Owner);

    // Also removes the action event and value bindings.
    virtual void ClearActionBindings() override;
    virtual bool HasBindings() const override;

private:
    template <typename TSignature>
    TEnhancedInputActionEventDelegateBinding<TSignature>& AddEventBinding(const UInputAction* Action,
                                                                          ETriggerEvent TriggerEvent)
    {
        CheckBindingArguments(Action, TriggerEvent);
        auto Binding = std::make_unique<TEnhancedInputActionEventDelegateBinding<TSignature>>(Action, TriggerEvent);
        SetBindingHandle(*Binding, MakeBindingHandle());
        auto& Result = *Binding;
        EnhancedActionEventBindings.Add(std::move(Binding));
        return Result;
    }
    template <typename TSignature, class UserClass, class FuncType>
    FEnhancedInputActionEventBinding& BindObjectHandler(const UInputAction* Action, ETriggerEvent TriggerEvent,
                                                        UserClass* Object, FuncType Func)
    {
        auto& Binding = AddEventBinding<TSignature>(Action, TriggerEvent);
        BindIfObject(Binding.Delegate, Object, Func);
        return Binding;
    }
    // Logs a null action or the None event (neither ever fires).
    void CheckBindingArguments(const UInputAction* Action, ETriggerEvent TriggerEvent) const;

    TArray<std::unique_ptr<FEnhancedInputActionEventBinding>> EnhancedActionEventBindings;
    TArray<FEnhancedInputActionValueBinding> EnhancedActionValueBindings;
};
