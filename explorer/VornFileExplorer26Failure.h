// The explorer's failure and refusal messages: their texts are made in one function, and each is
// shown in the box (and with the beep) it has always had.
//
// `subject` is the path or name concerned as the file system has it (shown by vcl::DisplayName;
// a volume's root as it is), `error` an errno where the text carries the system's reason, and
// `operation` the verb of a program start ("Open", "Find").
#pragma once

#include <QString>

namespace vorn {

enum class TFailure {
    CantStart,              // "ERROR - Can't <operation> file  <subject>"
    NotAValidDrive,         // "Not a valid Drive ID"
    NoDiskInDrive,          // "ERROR - There is no disk in Drive <root> ... is not ready", with the beep
    AlreadyExists,          // "ERROR - "<name>" already exists !"
    NotFound,               // "ERROR - <path>" and "not found" on the next line, with the beep
    CantReadFolder,         // "ERROR - Can't read folder  <folder>" and the reason
    CantCreateFolder,       // "ERROR - Can't create folder  <path>" and the reason
    CantFindFolder,         // "ERROR - Can't find folder  <folder>"
    CantReadFile,           // "ERROR - Can't read file  <name>" and the reason
    CantSetAttributes,      // "ERROR - Can't set attributes of file  <name>"
    InvalidFolderName,      // "ERROR - "<name>" is not a valid folder name"
    InvalidFileName,        // "ERROR - "<name>" is not a valid file name"
    InvalidDirectoryName,   // "Error - Invalid Directory Name" and the name, with the beep
    InvalidCharacters,      // "ERROR - Folder Name contains invalid characters", with the beep
    CantAddDrives,          // "ERROR - Can't add drives"
    FoldersNotCutOrCopied,  // "ERROR - Folders can't be cut or copied" ... "in this component"
    NoFilesSelected,        // "No file(s) selected"
    ListReadOnly,           // "It's ReadOnly! " (the list refuses new folders)
    ItemReadOnly,           // "It's ReadOnly" (the list refuses a rename)
    TooLargeForClipboard,   // "ERROR - "<name>" is too large for the Clipboard (more than 16 MB)"
    NotAPicture,            // "ERROR - "<name>" is not a picture"
    NotATextFile,           // "ERROR - "<name>" is not a text file"
};

// The text of a failure.
QString FailureText(TFailure failure, const QString& subject = {}, int error = 0, const QString& operation = {});

// Shows a failure through the application services: its beep, then its box (an error box with OK,
// an information box, or a plain message).
void ReportFailure(TFailure failure, const QString& subject = {}, int error = 0, const QString& operation = {});

}  // namespace vorn
