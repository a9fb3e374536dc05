#pragma once

// A reason from the core in the user's language: its pattern translated
// (under the context "Reason"), then its arguments put in, as the English
// text is made.

#include "typed_reason.h"

#include <QString>

#include <exception>

QString ReasonText(const Reason &reason);
// What an error that stopped an action says: a ReasonError's reason in the
// user's language, any other error's own text.
QString ErrorText(const std::exception &error);
