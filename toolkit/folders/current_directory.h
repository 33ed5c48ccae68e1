#pragma once

#include <string>

// The process's current directory, which is the skin folder in use. Paths are the operating
// system's bytes, whatever their encoding.

// The absolute path the operating system reports: no trailing separator except for "/".
std::string currentDirectory();

// Makes the folder current (a relative path resolves against the current directory). Raises
// EInOutError with the text for the failure, and then the current directory is unchanged.
void enterDirectory(const std::string &path);

// The input/output error's text for a failed folder change.
std::string inOutErrorText(int errorNumber);
