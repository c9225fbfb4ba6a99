/*
 * Turns an EXIF summary into the information page in two steps. A table of rules decides which
 * rows appear and formats their values, then the page builder wraps the finished rows in HTML.
 * Camera texts are decoded and escaped in the first step, because the second inserts labels and
 * values as they are.
 */
#include "ExifInfoPage.h"

#include "HtmlEscape.h"
#include "SmallDialogPages.h"

#include <QStringDecoder>
#include <optional>
#include <span>

namespace {

std::optional<QString> strictUtf8(QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. The decoder converts only when its result is turned into a QString, so the error
    // check has to come after that line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A camera's text is bytes of no stated encoding: UTF-8 when they read as
// UTF-8, else Latin-1, which older cameras and tools wrote (a "©" as one
// byte). A text that filled its field may end in a UTF-8 character the
// field cut in two, which is dropped. Latin-1's control characters show as
// "?", as the reader shows the other control bytes.
template <std::size_t N> QString cameraText(const char (&field)[N]) {
    const QByteArrayView bytes(field, qsizetype(qstrnlen(field, N)));
    if (const auto text = strictUtf8(bytes))
        return HtmlEscape(*text);
    // Only a text of N - 1 bytes counts as having filled its field; a shorter one with bad UTF-8
    // goes straight to Latin-1.
    if (bytes.size() == qsizetype(N) - 1) {
        // Walks back to the last lead byte, at most three bytes, since a cut four-byte character
        // has no more left. A 31-byte make ending in E2 82 stops at cut 2, where E2 promises 3
        // bytes, so both are dropped and the first 29 are decoded. If the last character is
        // complete, the error lies elsewhere and the whole text is read as Latin-1.
        for (qsizetype cut = 1; cut <= 3 && cut < bytes.size(); ++cut) {
            const uchar lead = uchar(bytes[bytes.size() - cut]);
            if ((lead & 0xC0) == 0x80)
                continue;
            const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length > cut) {
                if (const auto text = strictUtf8(bytes.first(bytes.size() - cut)))
                    return HtmlEscape(*text);
            }
            break;
        }
    }
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = u'?';
    }
    return HtmlEscape(text);
}

QString formatted(const char* format, float value) {
    return QString::asprintf(format, double(value));
}

// A number's name in a table indexed from 1; an empty text outside it.
QString nameOf(std::span<const char* const> names, int number) {
    // Exposure program 2 gives names[1], "auto". A number past the table, such as 9, still gets
    // its row, with an empty value.
    if (number < 1 || number > int(names.size()))
        return QString();
    return QLatin1String(names[std::size_t(number - 1)]);
}

constexpr const char* kExposurePrograms[] = {
    "manual",   "auto",   "aperture priority", "shutter priority",
    "creative", "action", "portrait mode",     "landscape mode"};
constexpr const char* kQualities[] = {"basic", "normal", "fine"};

// Decides the model row as well, so a model without a make is not shown.
bool hasMake(const ExifSummary& s) {
    return s.cameraMake[0] != '\0';
}
// The unit is the divisor in both resolution rows, so a zero must not get through. With a
// resolution of 118 and 0.3937 inches per unit, the row reads 299.7.
bool hasResolution(const ExifSummary& s) {
    return s.resolutionUnit != 0 && s.xResolution != 0 && s.yResolution != 0;
}

struct RowRule {
    const char* label;
    bool (*shown)(const ExifSummary&);
    // Called only after shown has returned true; the text it returns must be ready for HTML.
    QString (*value)(const ExifSummary&);
};

const RowRule kRows[] = {
    {"Manufacturer: ", hasMake, [](const ExifSummary& s) { return cameraText(s.cameraMake); }},
    {"Model: ", hasMake, [](const ExifSummary& s) { return cameraText(s.cameraModel); }},
    {"Resolution X(dpi): ", hasResolution,
     [](const ExifSummary& s) { return formatted("%5.1f", s.xResolution / s.resolutionUnit); }},
    {"Resolution Y(dpi): ", hasResolution,
     [](const ExifSummary& s) { return formatted("%5.1f", s.yResolution / s.resolutionUnit); }},
    {"Flash Used: ", [](const ExifSummary&) { return true; },
     [](const ExifSummary& s) { return QString::fromLatin1(s.flashUsed ? "Yes" : "No"); }},
    {"Focal Length: ", [](const ExifSummary& s) { return s.focalLength != 0; },
     [](const ExifSummary& s) { return formatted("%4.1f mm", s.focalLength); }},
    {"Exposure Time: ", [](const ExifSummary& s) { return s.exposureTime != 0; },
     [](const ExifSummary& s) { return formatted("%6.3f sec", s.exposureTime); }},
    {"Aperture: ", [](const ExifSummary& s) { return s.apertureFNumber != 0; },
     [](const ExifSummary& s) { return formatted("f/%3.1f", s.apertureFNumber); }},
    {"Exposure: ", [](const ExifSummary& s) { return s.exposureProgram != 0; },
     [](const ExifSummary& s) { return nameOf(kExposurePrograms, s.exposureProgram); }},
    {"Image Quality: ", [](const ExifSummary& s) { return s.compressionLevel != 0; },
     [](const ExifSummary& s) { return nameOf(kQualities, s.compressionLevel); }},
};

} // namespace

std::vector<ExifInfoRow> ExifInfoRows(const ExifSummary& summary) {
    std::vector<ExifInfoRow> rows;
    for (const RowRule& rule : kRows) {
        if (rule.shown(summary))
            rows.push_back({QLatin1String(rule.label), rule.value(summary)});
    }
    return rows;
}

QString ExifInfoPageText(const std::vector<ExifInfoRow>& rows) {
    QString page = PreviewPageHead() + QStringLiteral("<center>");
    // ExifInfoRows gives at least the flash row, so this branch is for a caller that passes an
    // empty list of its own.
    if (rows.empty()) {
        page += QStringLiteral("<table border=\"0\" bordercolor=\"black\" cellpadding=\"0\" "
                               "cellspacing=\"0\" height=\"100%\" width=\"100%\">"
                               "<tr><td align=\"center\"><font color=\"black\" size=\"5\" "
                               "face=\"Verdana\"><b>Not Available</b></font></td></tr></table>");
    } else {
        page += QStringLiteral("<table border=\"3\" bordercolor=\"black\" cellpadding=\"3\" "
                               "cellspacing=\"2\">");
        for (const ExifInfoRow& row : rows) {
            page += QStringLiteral("<tr><td align=\"left\"><font color=\"black\" size=\"2\" "
                                   "face=\"Verdana\"><b>") +
                    row.label +
                    QStringLiteral("</b></font></td><td align=\"left\"><font color=\"navy\" "
                                   "size=\"2\" face=\"Verdana\"><b>") +
                    row.valueHtml + QStringLiteral("</b></font></td></tr>");
        }
        page += QStringLiteral("</table><p><br><A HREF=\"javascript:window.print()\"><font "
                               "color=\"green\" size=\"4\" face=\"Arial\"><b>Print "
                               "Info</b></font></A><p>");
    }
    page += QStringLiteral("</center></body></html>");
    return page;
}
