/*
 * Free functions that forward a question or notice to the given Prompter.
 */
#include "app/prompter.h"

bool ConfirmYesNo(Prompter &prompter, const QString &message)
{
    return prompter.confirmYesNo(message);
}

void ShowNotice(Prompter &prompter, const QString &message)
{
    prompter.showNotice(message);
}
