#pragma once

#include <string>

// The load-address dialog: shows defaultText selected for editing, returns the
// field's text when the dialog closes, then repaints the main window.
std::string AskAddress(const std::string &defaultText);
