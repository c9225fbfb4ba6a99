/*
 * Builds the texts through PercentOfEntry, so text and entry number agree.
 */
#include "PercentList.h"

QStringList PercentListTexts() {
    QStringList texts;
    for (int entry = 0; entry < kPercentEntries; ++entry)
        texts << QString::number(PercentOfEntry(entry)) + u'%';
    return texts;
}
