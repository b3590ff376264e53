/*
 * Keeps two lists of bindings for enhanced input actions: event bindings, which hold a handler to
 * call, and value bindings, which hold the latest value of an action for polling. Nothing is
 * evaluated here: UEnhancedPlayerInput::FireBindings writes the value bindings and runs the event
 * bindings, finding each of those again by its handle. An event binding can be removed by index,
 * by handle or by bound object, and both lists can be cleared whole.
 */
#include "EnhancedInputComponent.h"

#include "EnhancedInputModule.h"

FEnhancedInputActionValueBinding& UEnhancedInputComponent::BindActionValue(const UInputAction* Action)
{
    if (!Action)
    {
        UE_LOG(LogEnhancedInput, Warning, TEXT("%s: BindActionValue without an action; it always reads zero"),
               *GetName());
    }
    for (FEnhancedInputActionValueBinding& Binding : EnhancedActionValueBindings)
    {
        if (Action && Binding.GetAction() == Action)
        {
            return Binding;
        }
    }
    // One entry serves every caller that asks for the same action. A null action matches no entry,
    // so each such call adds one more.
    return EnhancedActionValueBindings[EnhancedActionValueBindings.Emplace(Action)];
}

FInputActionValue UEnhancedInputComponent::GetBoundActionValue(const UInputAction* Action) const
{
    // The value is the one stored when FireBindings last reached this component. An action without
    // a binding reads as zero of its own type.
    for (const FEnhancedInputActionValueBinding& Binding : EnhancedActionValueBindings)
    {
        if (Action && Binding.GetAction() == Action)
        {
            return Binding.GetValue();
        }
    }
    return FInputActionValue(Action ? Action->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
}

const FEnhancedInputActionEventBinding* UEnhancedInputComponent::FindActionEventBinding(uint32 Handle) const
{
    for (const std::unique_ptr<FEnhancedInputActionEventBinding>& Binding : EnhancedActionEventBindings)
    {
        if (Binding->GetHandle() == Handle)
        {
            return Binding.get();
        }
    }
    return nullptr;
}

bool UEnhancedInputComponent::RemoveActionEventBinding(int32 BindingIndex)
{
    if (!EnhancedActionEventBindings.IsValidIndex(BindingIndex))
    {
        return false;
    }
    EnhancedActionEventBindings.RemoveAt(BindingIndex);
    return true;
}

bool UEnhancedInputComponent::RemoveBindingByHandle(uint32 Handle)
{
    const int32 Removed =
        EnhancedActionEventBindings.RemoveAll([Handle](const std::unique_ptr<FEnhancedInputActionEventBinding>& Binding)
                                              { return Binding->GetHandle() == Handle; });
    // The base component's bindings are tried only when no event binding had this handle.
    return Removed > 0 || RemoveActionBindingForHandle(Handle);
}

void UEnhancedInputComponent::ClearActionEventBindings()
{
    EnhancedActionEventBindings.Reset();
}

void UEnhancedInputComponent::ClearActionValueBindings()
{
    EnhancedActionValueBindings.Reset();
}

void UEnhancedInputComponent::ClearBindingsForObject(const UObject* Owner)
{
    EnhancedActionEventBindings.RemoveAll([Owner](const std::unique_ptr<FEnhancedInputActionEventBinding>& Binding)
                                          { return Binding->IsBoundToObject(Owner); });
}

void UEnhancedInputComponent::ClearActionBindings()
{
    Super::ClearActionBindings();
    ClearActionEventBindings();
    ClearActionValueBindings();
}

bool UEnhancedInputComponent::HasBindings() const
{
    return Super::HasBindings() || !EnhancedActionEventBindings.IsEmpty() || !EnhancedActionValueBindings.IsEmpty();
}

// Only warns and cannot stop the caller. Neither kind of binding can fire: a null action has no
// instance, and None shares no flag with the fired events.
void UEnhancedInputComponent::CheckBindingArguments(const UInputAction* Action, ETriggerEvent TriggerEvent) const
{
    if (!Action)
    {
        UE_LOG(LogEnhancedInput, Warning, TEXT("%s: BindAction without an action; the binding never fires"),
               *GetName());
    }
    if (TriggerEvent == ETriggerEvent::None)
    {
        UE_LOG(LogEnhancedInput, Warning,
               TEXT("%s: BindAction for %s with trigger event None; the binding never fires"), *GetName(),
               Action ? *Action->GetName() : TEXT("no action"));
    }
}
