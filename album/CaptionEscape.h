#pragma once

#include <QChar>
#include <QString>

// A caption stands in a string literal of the caption script of the album's
// pages (the builder's preview and the player's pages alike): this is how a
// caption, or a caption style value, is written into it.

// Each of the 20 characters " # % & ' ( ) / < > @ [ \ ] ^ ` { | } ~, and each
// character that would end the script's line (EndsScriptLine), becomes a
// character reference "&#code;"; every other character stays.
QString EscapeCaption(const QString& text);

// Whether a character would end the line of a script that holds it in a
// string literal: the control characters, a lone carriage return among them,
// and the line and paragraph separators U+2028 and U+2029.
bool EndsScriptLine(QChar c);
