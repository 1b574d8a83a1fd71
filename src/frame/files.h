// General opening and closing of sequential files, and file names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

// Opens unit on path+name+extension. status: OLD, READ (read-only), APPEND
// (positioned at the end), NEW or PRINT (an existing file is first kept as
// name.bak), SCRATCH, UNKNOWN. form: FORMATTED, UNFORMATTED or
// IEEE-UNFORMATTED, optionally followed by "=" and a record length of up to
// four digits. iostat receives the open's I/O status; an unknown status word
// gives 45 and opens nothing.
void OPNGEN(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat);
// OPNGEN with the status word taken as a 10-character field.
void OPNFIL(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat);
// OPNGEN with OLD opened read-only (as READ).
void OPNRED(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, std::string_view form, int& iostat);
// Formatted OPNGEN; NEW is opened as PRINT.
void OPNFMT(int unit, std::string_view path, std::string_view name, std::string_view extension,
            std::string_view status, int& iostat);

// Close the unit keeping its file; iostat is the close's status.
void CLSUNT(int unit, int& iostat);
void CLSFIL(int unit, int& iostat);
void CLSEND(int unit, int& iostat);
void CLSIOS(int unit, int& iostat);

// result := path, name and extension joined without their trailing blanks.
void CATNAM(std::string_view path, std::string_view name, std::string_view extension, CharRef result);
// Renames oldName to newName, replacing an existing newName. status: 0 done,
// 1 oldName does not exist, -1 rename failed, -2 a name over 255 characters.
void RENFIL(std::string_view oldName, std::string_view newName, int& status);
// Opens made outside the record I/O layer (the storage library's named
// files) tell OpenFailureReasons what went wrong: the move of an existing
// file to ".bak" that failed with the system error err, and the system error
// of the open itself. Each call replaces the kept one; err 0 keeps nothing.
void NoteRenameFailure(std::string_view from, std::string_view to, int err);
void NoteOpenFailure(std::string_view fileName, int err);
// Why the last open of fileName failed with iostat, in lines a user can act
// on beside the status text: the move of an existing file to ".bak" that
// failed before a NEW or PRINT open of OPNGEN or before the storage library
// made the file ("Cannot rename A to A.bak: " and the system's reason), or
// the missing folder of a file that is not found or could not be opened
// ("No folder <name>"), or the system's reason where the status text leaves
// it open (FILE NAME SPECIFICATION ERROR, OPEN FAILURE). The system error is
// the one NoteOpenFailure kept for fileName, else rio::last_open_errno().
// Empty when there is nothing to add.
std::vector<std::string> OpenFailureReasons(std::string_view fileName, int iostat);
// The run's scratch-name prefix: TMPDIR + "/", user name (or TMP), last four
// digits of the process id. Built once, then kept.
void SCRNAM(CharRef result);
// Forgets the scratch-name prefix, so that the next SCRNAM builds it again
// (for tests that change TMPDIR).
void reset_scratch_prefix();
// Identification hook before interface, load and series files are opened; does nothing.
void FILIDN(std::string_view operation, std::string_view kind, std::string_view pathPrefix,
            std::string_view fullName);
