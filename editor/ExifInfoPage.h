#pragma once

#include "ExifSummary.h"

#include <QString>
#include <vector>

// The extended picture information page: a table of what the EXIF block
// says, or "Not Available" when there is nothing to say.

struct ExifInfoRow {
    QString label;
    QString valueHtml; // camera texts already escaped
    friend bool operator==(const ExifInfoRow&, const ExifInfoRow&) = default;
};

// The rows of a summary whose EXIF block was read, in page order; each row
// only where the summary holds its value.
std::vector<ExifInfoRow> ExifInfoRows(const ExifSummary& summary);

// help.htm: the rows with the "Print Info" link, or, without rows, "Not
// Available" in the middle of the page.
QString ExifInfoPageText(const std::vector<ExifInfoRow>& rows);
