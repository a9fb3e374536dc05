#pragma once

// Opens the About window modally (creating it on first use, centred over the
// main window) and repaints the main window when it has closed.
void ShowAboutWindow();
