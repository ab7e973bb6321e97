#pragma once
// The program's texts: the numbered string table and the fixed texts that have no number.
// Every layer takes its user-visible texts from here, so each text exists in one place only.

#include <string_view>
#include <vector>

namespace tw {

// Numbers of the string table.
enum TextId : int {
    kTextSelectDrive = 61204,
    kTextInsufficientMemory = 61207,
    kTextWriteProtected = 61208,
    kTextFolderReadOnly = 61209,
    kTextConfirmWrite = 61210,
    kTextFileReadOnly = 61211,
    kTextAlreadyRunning = 61212,
    kTextNoDataOnDrive = 61214,
    kTextIncompatibleVersion = 61215,
    kTextUnused = 61216,
    kTextNotCustomized = 61217,
    kTextColumnType = 61218,
    kTextColumnName = 61219,
    kTextColumnUnits = 61220,
    kTextSelectPackageHint = 61231,
    kTextChooseFolder = 61232,
    kTextIncompatibleFormat = 61233,
    kTextExitUnwritten = 61234,
    kTextLanguageMismatch = 61235,
    kTextProfileKey = 61236,
    kTextAskEject = 61238,
    kTextEjected = 61239,
    kTextInsufficientCustomUnits = 61240,
    kTextCouldNotEject = 61241,
    kTextNecessaryFilesMissing = 61242,
    kTextInvalidCustomData = 61243,
    kTextMustUpdate = 61244,
    kTextVersionFormatNumber = 61247,
    kTextSameFolderExists = 61248,
    kTextBuildLanguage = 61249,
    kTextSpaceRemaining = 61253,
    kTextTipDrivePath = 61254,
    kTextTipTrash = 61255,
    kTextTipAddButton = 61256,
    kTextInsufficientFpUnits = 61258,
    kTextMediaLabel = 61260,
    kTextMediaLabelOther = 61261,
    kTextWriteFailedBroken = 61262,
    kTextExtraRootFiles = 61263,
};

// The text with number `id`; empty for a number the table does not hold.
std::string_view Text(int id);

// The numbers of the texts that the program shows as messages, in order.
std::vector<int> MessageTextIds();

// Texts without a number.
namespace texts {
inline constexpr std::string_view kTitle = "Tailwright 2";
inline constexpr std::string_view kLoad2Error = "Load2 Error";
inline constexpr std::string_view kNowCustomizing = "Now Customizing........";
inline constexpr std::string_view kProgressWindow = "Progress Window";
inline constexpr std::string_view kGameModeChoiceTitle = "Game mode choice";
inline constexpr std::string_view kGameModeChoiceQuestion = "Which number do you wish to use for this Game Mode?";
inline constexpr std::string_view kGameModeNumber = "Game Mode No.";
inline constexpr std::string_view kGameMode1 = "Game Mode 1";
inline constexpr std::string_view kGameMode2 = "Game Mode 2";
inline constexpr std::string_view kGameMode3 = "Game Mode 3";
inline constexpr std::string_view kDrivePath = "Drive Path";
inline constexpr std::string_view kFolder = "Folder";
inline constexpr std::string_view kBrowse = "Browse..";
inline constexpr std::string_view kFlashpodContents = "Flashpod Contents";
inline constexpr std::string_view kGameModeCustomData = "Game Mode Custom Data";
inline constexpr std::string_view kFreeUnits = "Free Custom/FP Units";
inline constexpr std::string_view kFlashpodStatus = "Flashpod Status";
inline constexpr std::string_view kCustomDataList = "Custom Data List";
inline constexpr std::string_view kCustomDataDescription = "Custom Data Description";
inline constexpr std::string_view kWrite = "Write";
inline constexpr std::string_view kUndo = "Undo";
inline constexpr std::string_view kMenuFile = "&File";
inline constexpr std::string_view kMenuWrite = "&Write to Flashpod";
inline constexpr std::string_view kMenuUndo = "&Undo";
inline constexpr std::string_view kMenuOpenLocation = "&Open Custom Data Location";
inline constexpr std::string_view kMenuOpenReadme = "Open &Readme.txt";
inline constexpr std::string_view kMenuExit = "E&xit";
inline constexpr std::string_view kMenuHelp = "&Help";
inline constexpr std::string_view kMenuHelpTopics = "&Help Topics";
inline constexpr std::string_view kMenuAbout = "&About Tailwright2...";
// The About box's caption; its first line is this text, a space and the program's version.
inline constexpr std::string_view kAboutCaption = "Tailwright Version";
inline constexpr std::string_view kLegalNotice = "Copyright \u00a9 2026 VEXA. All rights reserved.";
inline constexpr std::string_view kSoulVersionFormat = "KAVO SOUL ver %d";
inline constexpr std::string_view kCustomVersionFormat = "CUSTOM ver %d";
inline constexpr std::string_view kByteSuffix = " byte";
// The help window.
inline constexpr std::string_view kHelpTitle = "Tailwright 2 Help";
inline constexpr std::string_view kHelpContents = "Contents";
inline constexpr std::string_view kHelpBack = "Back";
inline constexpr std::string_view kHelpForward = "Forward";
// Asked by Ctrl+N, which starts the form over, while there are unwritten edits (as 61234 is by Exit).
inline constexpr std::string_view kStartOverUnwritten =
    "Custom Data has not been written to the Flashpod. Do you still wish to start over?";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";
// Diagnostic lines (platform/DiagnosticLog.h).
inline constexpr std::string_view kDeleteTreeSuccess = "success\n";
// Diagnostic lines on standard output.
inline constexpr std::string_view kEjectWrongDriveType = "Cannot eject.  Drive type is incorrect.\n";
// %c stands for the drive: its letter on Windows, its mount point elsewhere.
inline constexpr std::string_view kEjectedSafely = "Media in Drive %c has been ejected safely.\n";
inline constexpr std::string_view kSafelyRemovable = "Media in Drive %c can be safely removed.\n";
// What the next open says of a write that was interrupted (the program or the PC stopped, the
// Flashpod was pulled), and of a write that another copy of the program is carrying out.
inline constexpr std::string_view kWriteRecoveredNew =
    "A write to the Flashpod was interrupted. It has now been completed: the Flashpod holds the new Custom Data.";
inline constexpr std::string_view kWriteRecoveredOld =
    "A write to the Flashpod was interrupted before it was complete. It has been undone: the Flashpod holds its Custom "
    "Data as before.";
inline constexpr std::string_view kWriteRecoveryFailed =
    "A write to the Flashpod was interrupted, and the Flashpod could not be put in order. Nothing has been changed. "
    "Please try again; if this message appears again, contact your local KAVO Helpdesk.";
// Followed by the file's path.
inline constexpr std::string_view kMediaFileUnreadable =
    "A file on the Flashpod is not a regular file or is too large, and cannot be read: ";
// Followed by the link's path.
inline constexpr std::string_view kMediaHoldsLink =
    "This Flashpod holds a link to somewhere else, which Tailwright 2 does not follow. Please remove it: ";
inline constexpr std::string_view kMediaInUse =
    "Another write to this Flashpod is in progress. Please wait until it has finished.";
// The program's own demo Flashpod, as the drive chooser names it; its label above the contents
// ends with the short form.
inline constexpr std::string_view kDemoFlashpod = "Demo Flashpod";
inline constexpr std::string_view kDemoLabelSuffix = " (Demo)";
// Followed by the path of the file that could not be written.
inline constexpr std::string_view kDemoFlashpodFailed = "The demo Flashpod could not be made. This file could not be written: ";
// The drive chooser's row for a folder chosen with a folder chooser.
inline constexpr std::string_view kOtherFolder = "Other folder...";
}  // namespace texts

}  // namespace tw
