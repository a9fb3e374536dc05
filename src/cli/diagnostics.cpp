// Diagnostics: log or silence (-q), "==> PATH <==" headers, problem and
// warning lines, usage errors.
#include "bkbin.h"

Diagnostics::Diagnostics(std::ostream &out, std::ostream &err, bool quiet)
    : out_(out), err_(err), quiet_(quiet)
{
}

void Diagnostics::FileHeader(const std::string &path)
{
    if (quiet_)
        return;
    out_ << (headerWritten_ ? "\n==> " : "==> ") << path << " <==\n";
    headerWritten_ = true;
}

void Diagnostics::Problem(const std::string &path, const std::string &reason)
{
    if (json_)
        json_->Add(JsonObject().AddString(jsonKey_, path).AddString("error", reason).Text());
    Finding(path, reason);
}

void Diagnostics::Finding(const std::string &path, const std::string &reason)
{
    problems_ = true;
    ErrorLine(path + ": " + reason);
}

void Diagnostics::EchoProblemsInto(JsonOutput &json, const char *key)
{
    json_ = &json;
    jsonKey_ = key;
}

void Diagnostics::Warning(const std::string &path, const std::string &text)
{
    ErrorLine(path + ": warning: " + text);
}

void Diagnostics::ErrorLine(const std::string &text)
{
    out_.flush(); // the log lines that led to the message come before it
    err_ << kProgramName << ": " << text << '\n';
    err_.flush();
}

int ReportUsageError(std::ostream &err, const std::string &message)
{
    if (!message.empty())
        err << kProgramName << ": " << message << '\n';
    err << "Try '" << kProgramName << " --help' for more information.\n";
    err.flush();
    return kExitUsage;
}
