#pragma once

#include <ostream>
#include <string>

// The name every message of the program starts with.
inline constexpr const char *kProgramName = "bkbin";

// What a command says besides its product: log lines for people on standard
// output (none under -q), and on standard error one line per problem file
// and per warning, each naming its file. Shared by all commands.
class Diagnostics {
public:
    Diagnostics(std::ostream &out, std::ostream &err, bool quiet);
    Diagnostics(const Diagnostics &) = delete;
    Diagnostics &operator=(const Diagnostics &) = delete;

    // Where log lines go: standard output, or nowhere under -q.
    std::ostream &Log() { return quiet_ ? silent_ : out_; }
    bool Quiet() const { return quiet_; }

    // Starts a file's part of the log with "==> PATH <==", as head does when
    // it shows several files; a blank line sets it off from the file before.
    void FileHeader(const std::string &path);
    // "bkbin: PATH: REASON" for a file that was refused, skipped or failed.
    void Problem(const std::string &path, const std::string &reason);
    // "bkbin: PATH: warning: TEXT" for something done as asked but likely unwanted.
    void Warning(const std::string &path, const std::string &text);

private:
    void ErrorLine(const std::string &text);

    std::ostream &out_;
    std::ostream &err_;
    std::ostream silent_{nullptr};
    bool quiet_;
    bool headerWritten_ = false;
};

// Reports a usage error ("bkbin: MESSAGE" and where to find help) and returns
// the usage exit status. An empty message adds only the hint, after a message
// getopt_long has already printed.
int ReportUsageError(std::ostream &err, const std::string &message);
