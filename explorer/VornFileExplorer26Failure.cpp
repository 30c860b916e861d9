// The explorer's failure and refusal messages, made in one place.
#include "explorer/VornFileExplorer26Failure.h"

#include "platform/vcl/FileNames.h"
#include "platform/vcl/AppServices.h"

#include <cstring>

namespace vorn {

namespace {

// The system's text for an errno, in the locale's 8-bit encoding, hence fromLocal8Bit. The QString
// copies it at once, because a later strerror call may overwrite the buffer. Zero still yields a
// text, so callers of the kinds that show a reason must pass the real errno.
QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Takes the raw subject, since DisplayName is applied here; passing a name already converted would
// convert it twice.
QString quoted(const QString& subject) { return "\"" + vcl::DisplayName(subject) + "\""; }

enum class Box { Error, Information, Plain };

struct Presentation {
    Box box;
    bool beep;
};

// Box and beep depend on the kind alone, never on the subject or error. The kinds that are not
// listed (CantStart, the folder and file read failures and so on) fall to the default, an error
// box without a beep, and so does a newly added kind until it gets its own case.
Presentation presentationOf(TFailure failure)
{
    switch (failure) {
    case TFailure::NotAValidDrive: return {Box::Information, false};
    case TFailure::NoDiskInDrive:
    case TFailure::NotFound:
    case TFailure::InvalidCharacters: return {Box::Plain, true};
    case TFailure::InvalidDirectoryName: return {Box::Error, true};
    case TFailure::AlreadyExists:
    case TFailure::CantAddDrives:
    case TFailure::FoldersNotCutOrCopied:
    case TFailure::NoFilesSelected:
    case TFailure::ListReadOnly:
    case TFailure::ItemReadOnly: return {Box::Plain, false};
    default: return {Box::Error, false};
    }
}

}  // namespace

// Builds the text without showing anything. Only the three kinds that append reason() read error,
// and only CantStart reads operation; the others ignore them. With CantStart, operation "Open" and
// a subject displayed as a.txt, the result is "ERROR - Can't Open file  a.txt", with two spaces
// before the name.
QString FailureText(TFailure failure, const QString& subject, int error, const QString& operation)
{
    const QString shown = vcl::DisplayName(subject);
    switch (failure) {
    case TFailure::CantStart: return "ERROR - Can't " + operation + " file  " + shown;
    case TFailure::NotAValidDrive: return QStringLiteral("Not a valid Drive ID");
    case TFailure::NoDiskInDrive:
        // Uses subject itself rather than shown, and names the drive twice.
        return "ERROR - There is no disk in Drive " + subject + "\n                or Drive " + subject +
               " is not ready";
    case TFailure::AlreadyExists: return "ERROR - " + quoted(subject) + " already exists !";
    case TFailure::NotFound: return "ERROR - " + shown + "\n                not found";
    case TFailure::CantReadFolder: return "ERROR - Can't read folder  " + shown + "\n" + reason(error);
    case TFailure::CantCreateFolder: return "ERROR - Can't create folder  " + shown + "\n" + reason(error);
    case TFailure::CantFindFolder: return "ERROR - Can't find folder  " + shown;
    case TFailure::CantReadFile: return "ERROR - Can't read file  " + shown + "\n" + reason(error);
    case TFailure::CantSetAttributes: return "ERROR - Can't set attributes of file  " + shown;
    case TFailure::InvalidFolderName: return "ERROR - " + quoted(subject) + " is not a valid folder name";
    case TFailure::InvalidFileName: return "ERROR - " + quoted(subject) + " is not a valid file name";
    case TFailure::InvalidDirectoryName: return "Error - Invalid Directory Name\n" + shown;
    case TFailure::InvalidCharacters: return QStringLiteral("ERROR - Folder Name contains invalid characters");
    case TFailure::CantAddDrives: return QStringLiteral("ERROR - Can't add drives");
    case TFailure::FoldersNotCutOrCopied:
        return QStringLiteral("ERROR - Folders can't be cut or copied \n                in this component");
    case TFailure::NoFilesSelected: return QStringLiteral("No file(s) selected");
    case TFailure::ListReadOnly: return QStringLiteral("It's ReadOnly! ");
    case TFailure::ItemReadOnly: return QStringLiteral("It's ReadOnly");
    case TFailure::TooLargeForClipboard:
        return "ERROR - " + quoted(subject) + " is too large for the Clipboard (more than 16 MB)";
    case TFailure::NotAPicture: return "ERROR - " + quoted(subject) + " is not a picture";
    case TFailure::NotATextFile: return "ERROR - " + quoted(subject) + " is not a text file";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a kind without a text; at run time such a kind would
    // give an empty message.
    return {};
}

// Joins the two tables: presentationOf picks the box and beep, FailureText the words. A new kind
// therefore needs an entry in both. The beep has the error sound even when the box is plain, as
// for NotFound.
void ReportFailure(TFailure failure, const QString& subject, int error, const QString& operation)
{
    const Presentation presentation = presentationOf(failure);
    if (presentation.beep)
        vcl::MessageBeep(vcl::MB_ICONERROR);
    const QString text = FailureText(failure, subject, error, operation);
    switch (presentation.box) {
    case Box::Error: vcl::MessageDlg(text, vcl::mtError, {vcl::mbOK}); break;
    case Box::Information: vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK}); break;
    case Box::Plain: vcl::ShowMessage(text); break;
    }
}

}  // namespace vorn
