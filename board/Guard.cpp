/*
 * Builds the report text that Guard shows when a numbered step fails, ending with the request to
 * send a screenshot to the support address.
 */
#include "board/Guard.h"

#include "content/Publisher.h"

QString composeReport(const QString &description, const QString &handlerLiteral, int step)
{
    return description + QStringLiteral("\r\n") + handlerLiteral + QStringLiteral("at line ")
        + QString::number(step) + QStringLiteral("\r\r")
        + QStringLiteral("Please email screenshot of this message to ")
        + QString::fromLatin1(content::kSupportAddress);
}
