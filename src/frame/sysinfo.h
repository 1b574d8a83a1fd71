// System identification and installation settings of the run.
//
// Each item of the system (computer, user, processor, operating system, host
// number) is fetched at its first request and kept for the rest of the run.
// The installation settings come from the text file named by the environment
// variable ORVEX_SETTINGS, read at the first lookup: lines of a key in column
// 1, a blank and values separated by blanks; a line beginning with a blank
// continues the values of the line above; "NAME:tail" lines serve GET-TAIL.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/text.h"

constexpr int kMaxSettingLines = 2000;

// The installation settings: count lines of 70 characters.
struct ConfigurationTable {
  bool loaded = false;
  int count = 0;
  TextTable<70, kMaxSettingLines> lines;  // 1-based
};
extern ConfigurationTable gConfigurationTable;

// Fills the settings table from the file named by ORVEX_SETTINGS (empty
// table when it is not set or cannot be read); blank lines are left out,
// longer lines cut at 70 characters, lines past 2000 dropped.
void LoadSettings();

// Value of an environment variable, blank when it is not set.
void ENVGET(std::string_view name, CharRef value);
// The user name (20 characters).
void USRNAM(CharRef name);
// The process id (its low 31 bits).
void PROCID(int& id);
// The host number (0 or positive).
void HOSTNO(int& host);
// Computer name, processor type, operating-system text and account (always
// blank here), each cut or blank-padded to the field.
void CMPNAM(CharRef text);
void CPUTYP(CharRef text);
void OSVERS(CharRef text);
void ACCNAM(CharRef text);
// True when the setting LETTER-CASE is "UPPER".
bool LETCAS();
// Installation text (first INSTALLATION value, a blank and the computer
// name), processor text, host number, operating-system text and letter-case
// switch.
void SYSIDN(CharRef installation, CharRef processor, CharRef osText, int& host, bool& upperCase);
// User name, account and the run's batch test.
void USRIDN(CharRef user, CharRef account, bool& batch);
// Stored text of a command-line argument: status 0 with a text, 1 not given
// or no text, 2 ambiguous name, -99 out of memory, -4 text cut to the field.
void ARGGET(std::string_view name, CharRef value, int& status);
// Settings lookup: the values of key into values (maxCount texts of
// valueLength characters one after the other), their number in foundCount.
// Modes "GET" (key line and continuation lines), "IDENTS" (first word of
// every line beginning with key) and "GET-TAIL" (text behind "key:"). Value
// slots left blank are set to ",".
void CFGGET(std::string_view mode, std::string_view key, char* values, int valueLength, int maxCount,
            int& foundCount);
// The n-th blank-separated word of a line; blank when it has fewer words.
void WRDGET(std::string_view line, int n, CharRef word);

// Host number from the hardware addresses of the network interfaces: the
// last interface's address a0..a5 gives (a3 AND 7F hex)*2**24 + a2*2**16 +
// a5*2**8 + a4; with none (or 0) the year and month yyyymm.
int HostNumberFrom(const std::vector<std::array<unsigned char, 6>>& addresses, int yyyymm);

// Back to the process-start state: nothing fetched, settings not read.
void reset_sysinfo_state();
