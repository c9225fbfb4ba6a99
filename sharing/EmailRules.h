#pragma once

#include "HtmlMessage.h"

#include <QSize>
#include <QString>
#include <optional>

// The rules of the Email dialog and its contact dialog that need no window:
// what they accept, what they show of the attachment, and when they offer to
// make a picture smaller.

inline constexpr int kLongestRecipients = 500;
inline constexpr int kLongestSubject = 50;
inline constexpr int kLongestMessage = 200;
inline constexpr int kLongestContactField = 100;
// Above this many pixels on either side a picture attachment is offered a resize.
inline constexpr int kLargestPlainAttachmentSide = 1024;

// The first of the Email dialog's checks that its fields fail, in the order
// the user meets them: To, Subject, Message, each empty then too long.
std::optional<MessageText> CheckEmailFields(const QString& recipients, const QString& subject,
                                            const QString& messageText);

// The first check the contact's fields fail: name empty, name too long,
// name holding a control character, the same three for the address, then
// address without "@".
std::optional<MessageText> CheckContactFields(const QString& name, const QString& email);

// The attachment's size as the dialog shows it ("512B", "34KB"), "unknown"
// when its size cannot be read.
QString AttachmentSizeText(const QString& path);

// Whether the attachment is a picture that can be edited: a path of at
// least five characters ending in ".jpg", ".gif", ".bmp" or ".png".
bool CanEditAttachment(const QString& path);

// "1600 x 1200"; sides below 1 show as 0.
QString ResolutionText(QSize size);

// Whether "Email" first offers to resize the attachment: a picture (judged
// by the name it is sent under) wider or higher than 1024 pixels.
bool OffersResize(const QString& attachmentPath, const QString& attachmentName, QSize size);
inline constexpr char kResizeQuestion[] =
    "Would you like to resize your picture?    \nResolution 1024 x 768 or less is recommended "
    "for picture attachments.    ";

// "<<----": the To text with the address added after a ";", or nothing when
// the To text holds the address already (anywhere, as part of another one too).
std::optional<QString> RecipientsWithAddress(const QString& recipients, const QString& address);

// The two refusals of an address that is there already; one text serves
// both boxes.
QString AlreadyInContactsText(const QString& email);
QString AlreadyInRecipientsText(const QString& email);
