/*
 * Zero-pads month and day and joins them with hyphens, which folder names allow.
 */
#include "CDateFolderName.h"

#include "system/System.h"

CDateFolderName::CDateFolderName()
    : text_(host::system::now().toString(QStringLiteral("MM-dd-yyyy"))) {}
