#pragma once

// A reason from the core in the user's language: its pattern translated
// (under the context "Reason"), then its arguments put in, as the English
// text is made.

#include "reason.h"

#include <QString>

QString ReasonText(const Reason &reason);
