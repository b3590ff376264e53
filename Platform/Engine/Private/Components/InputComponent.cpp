/*
 * Collects input bindings in one array per kind and answers axis queries from the values stored in
 * them. Each add method stamps a fresh handle on the binding, moves it into its array and returns
 * a reference to the stored element. Axis values are only read and zeroed here.
 */
#include "Components/InputComponent.h"

UInputComponent::UInputComponent() {}

FInputKeyBinding& UInputComponent::AddKeyBinding(FInputKeyBinding&& Binding)
{
    // An unknown key is reported but still stored, because the method has to return a reference to
    // a real element.
    if (!Binding.Chord.Key.IsValid())
    {
        UE_LOG(LogInput, Warning, TEXT("%s: BindKey with unknown key \"%s\"; the binding never fires"), *GetName(),
               *Binding.Chord.Key.ToString());
    }
    // The handle has to be set before the move, since Binding is moved from afterwards.
    SetBindingHandle(Binding, MakeBindingHandle());
    // The reference points into the array's storage, so a later add or removal can invalidate it;
    // keep the handle to find a binding again.
    return KeyBindings[KeyBindings.Add(std::move(Binding))];
}

FInputTouchBinding& UInputComponent::AddTouchBinding(FInputTouchBinding&& Binding)
{
    SetBindingHandle(Binding, MakeBindingHandle());
    return TouchBindings[TouchBindings.Add(std::move(Binding))];
}

FInputActionBinding& UInputComponent::AddActionBinding(FInputActionBinding&& Binding)
{
    if (Binding.ActionName.IsNone())
    {
        UE_LOG(LogInput, Warning, TEXT("%s: BindAction without an action name; the binding never fires"), *GetName());
    }
    SetBindingHandle(Binding, MakeBindingHandle());
    return ActionBindings[ActionBindings.Add(std::move(Binding))];
}

FInputAxisBinding& UInputComponent::BindAxis(const FName AxisName)
{
    FInputAxisBinding Binding(AxisName);
    SetBindingHandle(Binding, MakeBindingHandle());
    return AxisBindings[AxisBindings.Add(std::move(Binding))];
}

FInputAxisKeyBinding& UInputComponent::BindAxisKey(const FKey AxisKey)
{
    if (!AxisKey.IsValid())
    {
        UE_LOG(LogInput, Warning, TEXT("%s: BindAxisKey with unknown key \"%s\"; it always reads 0"), *GetName(),
               *AxisKey.ToString());
    }
    FInputAxisKeyBinding Binding(AxisKey);
    SetBindingHandle(Binding, MakeBindingHandle());
    return AxisKeyBindings[AxisKeyBindings.Add(std::move(Binding))];
}

float UInputComponent::GetAxisValue(const FName AxisName) const
{
    // The first match wins: when an axis name is bound twice, the value of the earlier binding is
    // returned. An unbound name reads 0.
    const FInputAxisBinding* Binding =
        AxisBindings.FindByPredicate([AxisName](const FInputAxisBinding& Axis) { return Axis.AxisName == AxisName; });
    return Binding ? Binding->AxisValue : 0.0f;
}

float UInputComponent::GetAxisKeyValue(const FKey AxisKey) const
{
    const FInputAxisKeyBinding* Binding = AxisKeyBindings.FindByPredicate([&AxisKey](const FInputAxisKeyBinding& Axis)
                                                                          { return Axis.AxisKey == AxisKey; });
    return Binding ? Binding->AxisValue : 0.0f;
}

void UInputComponent::RemoveActionBinding(int32 BindingIndex)
{
    if (!ActionBindings.IsValidIndex(BindingIndex))
    {
        UE_LOG(LogInput, Warning, TEXT("%s: RemoveActionBinding: no binding %d"), *GetName(), BindingIndex);
        return;
    }
    // Later bindings move down by one: after removing index 1 of three, the old index 2 becomes 1.
    // Handles do not shift.
    ActionBindings.RemoveAt(BindingIndex);
}

bool UInputComponent::RemoveActionBindingForHandle(uint32 Handle)
{
    return ActionBindings.RemoveAll([Handle](const FInputActionBinding& Binding)
                                    { return Binding.GetHandle() == Handle; }) > 0;
}

void UInputComponent::ClearActionBindings()
{
    ActionBindings.Reset();
}

void UInputComponent::ClearBindingValues()
{
    // Only the values are zeroed; the bindings and their handles stay.
    for (FInputAxisBinding& Binding : AxisBindings)
    {
        Binding.AxisValue = 0.0f;
    }
    for (FInputAxisKeyBinding& Binding : AxisKeyBindings)
    {
        Binding.AxisValue = 0.0f;
    }
}

bool UInputComponent::HasBindings() const
{
    return !KeyBindings.IsEmpty() || !TouchBindings.IsEmpty() || !AxisBindings.IsEmpty() ||
           !AxisKeyBindings.IsEmpty() || !ActionBindings.IsEmpty();
}

void UInputComponent::LogNullBinding() const
{
    UE_LOG(LogInput, Warning, TEXT("%s: binding without an object or a function; it is never called"), *GetName());
}
