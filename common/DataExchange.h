#pragma once

class QLineEdit;

// The class library's exchange of an integer edit, as the dialogs were
// written against it. Text that is no integer shows "Please enter an
// integer." and leaves the value as it was; an integer outside the range is
// stored, then "Please enter an integer between LOWER and UPPER." is shown.
// True only when the value was stored and lies in the range.
bool ExchangeInteger(const QLineEdit* edit, int lower, int upper, int* value);
