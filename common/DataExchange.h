#pragma once

class QLineEdit;

// The class library's exchange of an integer edit, as the dialogs were
// written against it. Text that is no integer shows "Please enter an
// integer." and leaves the value as it was; an integer outside the range is
// stored, then "Please enter an integer between LOWER and UPPER." is shown.
// True only when the value was stored and lies in the range.
bool ExchangeInteger(const QLineEdit* edit, int lower, int upper, int* value);

// The same for a number with a fraction: "Please enter a number." and
// "Please enter a number between LOWER and UPPER." (the bounds as %g gives them).
bool ExchangeFloat(const QLineEdit* edit, double lower, double upper, double* value);
