#pragma once

// The overwrite question. Shows it modally (creating the window on first use)
// and returns true when the user refused ("Нет").
bool ShowOverwriteQuestion();
