#pragma once

#include "money/cents.h"

#include <QStringView>
#include <optional>

// The value of what is typed in an amount's calculator: decimal numbers ("." or "," as the
// point), + - * /, unary minus and parentheses, worked out exactly and rounded half away from
// zero to cents. Nothing when the text is not such an expression, divides by zero or goes
// beyond what an amount can hold.
std::optional<Cents> Calculate(QStringView expression);
