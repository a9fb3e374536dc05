#pragma once

// What bkbin returns to the shell.
inline constexpr int kExitSuccess = 0;
// Some file was refused, skipped, unreadable or, for info, not a valid BK-BIN
// file; or standard output or standard error could not be written.
inline constexpr int kExitFileProblem = 1;
// The command line itself was wrong; no file was touched.
inline constexpr int kExitUsage = 2;
