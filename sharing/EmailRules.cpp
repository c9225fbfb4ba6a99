/*
 * Decides what the Email and contact dialogs accept and builds the short texts they show. The
 * field checks hand a table to FirstFailingField, which stops at the first failure; for them an
 * empty optional means acceptance. The attachment helpers work from a name, a path or a pixel size
 * given by the caller. Nothing is kept between calls.
 */
#include "EmailRules.h"

#include "FieldChecks.h"
#include "PictureNames.h"
#include "PictureSizeText.h"
#include "files/Files.h"

std::optional<MessageText> CheckEmailFields(const QString& recipients, const QString& subject,
                                            const QString& messageText) {
    // The limits count QString's UTF-16 units and include the limit itself: a To text of 500
    // passes, 501 is refused. These entries set no third message, so line breaks in the message
    // text are accepted.
    return FirstFailingField({
        {&recipients,
         kLongestRecipients,
         {"Please enter To Address first.", "Please enter To Address first.    "},
         {"To Address is too long. Max size is 500 characters.",
          "To Address is too long. Max size is 500 characters.    "}},
        {&subject,
         kLongestSubject,
         {"Please enter Email Subject first.", "Please enter Email Subject first.    "},
         {"Email Subject is too long. Max size is 50 characters.",
          "Email Subject is too long. Max size is 50 characters.    "}},
        {&messageText,
         kLongestMessage,
         {"Please enter Email Message first.", "Please enter Email Message first.    "},
         {"Email Message is too long. Max size is 200 characters.",
          "Email Message is too long. Max size is 200 characters.    "}},
    });
}

std::optional<MessageText> CheckContactFields(const QString& name, const QString& email) {
    // contacts.ini keeps a contact on two lines, which a tab pasted into a
    // field would break as much as a line break.
    if (auto failing = FirstFailingField({
            {&name,
             kLongestContactField,
             {"Please enter Contact Name first.", "Please enter Contact Name first.    "},
             {"Contact Name is too long. Max size is 100 characters.",
              "Contact Name is too long. Max size is 100 characters.    "},
             {"Contact Name cannot include tabs, line breaks or other control characters.",
              "Contact Name cannot include tabs, line breaks or other control characters.    "}},
            {&email,
             kLongestContactField,
             {"Please enter Contact Email first.", "Please enter Contact Email first.    "},
             {"Contact Email is too long. Max size is 100 characters.",
              "Contact Email is too long. Max size is 100 characters.    "},
             {"Contact Email cannot include tabs, line breaks or other control characters.",
              "Contact Email cannot include tabs, line breaks or other control characters.    "}},
        }))
        return failing;
    // Reached only when both fields passed the table, so an empty address gets the request to
    // enter one, not this message.
    if (!email.contains(u'@'))
        return MessageText{"Contact Email is not valid.", "Contact Email is not valid.    "};
    return std::nullopt;
}

QString AttachmentSizeText(const QString& path) {
    const host::Result<host::files::FileInfo> info = host::files::fileInfo(path);
    if (!info)
        return QStringLiteral("unknown");
    return PictureSizeText(info->size);
}

bool CanEditAttachment(const QString& path) {
    // Five is one character plus a four-character ending: "a.jpg" has 5 and meets the length test,
    // ".jpg" has 4 and does not.
    return path.size() >= 5 && IsPictureFileName(path);
}

QString ResolutionText(QSize size) {
    // A default QSize is -1 by -1 and shows as "0 x 0".
    return QStringLiteral("%1 x %2").arg(std::max(0, size.width())).arg(std::max(0, size.height()));
}

bool OffersResize(const QString& attachmentPath, const QString& attachmentName, QSize size) {
    // Both limits are strict: 1024 x 1024 gives no offer, 1025 x 10 does.
    return !attachmentPath.isEmpty() && IsPictureFileName(attachmentName) &&
           (size.width() > kLargestPlainAttachmentSide ||
            size.height() > kLargestPlainAttachmentSide);
}

std::optional<QString> RecipientsWithAddress(const QString& recipients, const QString& address) {
    // Letter case counts here, and an empty address is contained in any text, so it is never
    // added.
    if (recipients.contains(address))
        return std::nullopt;
    // "a@x" and "b@x" give "a@x;b@x". A text already ending in ";" gets a second one, and
    // SendEmail skips the blank piece between them.
    return recipients.isEmpty() ? address : recipients + u';' + address;
}

QString AlreadyInContactsText(const QString& email) {
    return email + QStringLiteral(" is already in your contacts.");
}

QString AlreadyInRecipientsText(const QString& email) {
    return email + QStringLiteral(" is already in your To: list.");
}
