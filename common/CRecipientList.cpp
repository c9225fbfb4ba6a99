/*
 * Splits the text at each ";", so "a;;b" gives three entries, while an empty text gives none
 * instead of one empty entry.
 */
#include "CRecipientList.h"

CRecipientList::CRecipientList(const QString& text) {
    if (text.isEmpty())
        return;
    addresses_ = text.split(u';', Qt::KeepEmptyParts);
}
