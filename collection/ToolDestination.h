#pragma once

#include "HtmlMessage.h"

#include <QString>
#include <optional>

class QWidget;

// What Transfer Pictures, Acquire Pictures and Smart Archive share about
// the folder they write into.

// A tool's default destination: its fixed root, "\" and today's date name,
// and the folder it falls back to when a chosen one takes no files.
struct ToolDestination {
    QString destination;
    QString fallback;
};

// Makes the fixed root (each of its folders, as far as they are missing)
// and the dated folder in it. The dated folder becomes the fallback too
// when it is there afterwards; else the fallback is the root.
ToolDestination MakeDatedDestination(const QString& root);

// Whether a folder takes new files: the probe "_.orv" is written there and
// removed again. A file of that name that is already there is left alone.
bool DestinationTakesFiles(const QString& destination);

// "E:\ can not be used as destination.<p>The drive or media is read only.   "
QString ReadOnlyDestinationText(const QString& destination);

// Set Destination: the folder picker with this title, then the probe. A
// folder that takes no files is refused with the read-only message and the
// fallback is the destination instead. Nothing when the picker was
// cancelled or the path cannot be kept.
std::optional<QString> ChooseDestination(const QString& pickerTitle, const QString& fallback);

// Delete Pictures of a destination folder. The question says how many
// pictures go and where the folder lies on this machine; a folder without
// pictures gets the tool's failure text and no question. The folder is said
// to be emptied only when no picture is left. True when the user said Yes
// and the pictures were deleted as far as they could be.
bool DeleteDestinationPictures(const QString& folder, const MessageText& failed);

// Rename ... Pictures: the prefix asked for in the New Picture Name dialog,
// which watches the drive of `watched`; empty after Cancel.
QString AskPrefix(QWidget* parent, const QString& watched);

// The folder a Smart Archive run writes into: the destination itself, unless
// an earlier archive is there (its Log.txt or numbered copies). Then a
// folder beside it, "07-04-2005 (2)", "(3)", ..., or for a drive root the
// dated folder in it, so no run replaces another. It is not made here.
QString ArchiveRunFolder(const QString& destination);
// Whether a folder holds an earlier archive.
bool HoldsArchive(const QString& folder);
