#include "reason_text.h"

#include <QCoreApplication>

QString ErrorText(const std::exception &error)
{
    if (const auto *withReason = dynamic_cast<const ReasonError *>(&error))
        return ReasonText(withReason->Why());
    return QString::fromUtf8(error.what());
}

QString ReasonText(const Reason &reason)
{
    std::vector<std::string> args = reason.args;
    for (const Reason &inner : reason.inner)
        args.push_back(ReasonText(inner).toStdString());
    const QString pattern = QCoreApplication::translate(kReasonContext, ReasonPattern(reason.code));
    return QString::fromStdString(FillIn(pattern.toStdString(), args));
}
