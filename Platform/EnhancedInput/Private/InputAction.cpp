/*
 * Starts an action instance at a zero value, typed Boolean when no action is given.
 */
#include "InputAction.h"

FInputActionInstance::FInputActionInstance(const UInputAction* InSourceAction)
    : SourceAction(InSourceAction),
      Value(InSourceAction ? InSourceAction->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector)
{
}
